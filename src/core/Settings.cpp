/*
 * Converts the stored per-user strings into Settings and back, and converts Settings to and from
 * the settings form's boxes. kKeys fixes the order of the five switches, which read() and write()
 * both pair by position with their value arrays.
 */
#include "core/Settings.h"

#include "core/LeadingNumber.h"
#include "platform/SettingsStore.h"

namespace {

const char *const kKeys[] = {"Autoscuola", "Stampa", "Scelta", "AvanzaQ", "AudioAut"};

const QString kVoceSint = QStringLiteral("VoceSint");
const QString kVelVoce = QStringLiteral("VelVoce");

} // namespace

Settings Settings::read()
{
    QStringList keys;
    for (const char *key : kKeys)
        keys.append(QString::fromLatin1(key));
    // The stored list is read by position: 0 to 4 the switches in kKeys order, 5 VoceSint, 6
    // VelVoce.
    keys << kVoceSint << kVelVoce;
    const QStringList stored = SettingsStore::read(keys);

    Settings s;
    int *values[] = {&s.autoscuola, &s.stampa, &s.scelta, &s.avanzaQ, &s.audioAut};
    for (int i = 0; i < 5; ++i)
        *values[i] = leadingNumber(stored.at(i));
    const QString &voice = stored.at(5);
    // An empty VoceSint keeps -1, so syntheticVoice() falls back to the driving-school default;
    // any text not read as 1 becomes 0.
    if (!voice.isEmpty())
        s.voceSint = leadingNumber(voice) == 1 ? 1 : 0;
    const QString &rate = stored.at(6);
    // An empty rate keeps 1; any other number is kept as read and later narrowed by rateChoice().
    if (!rate.isEmpty())
        s.velVoce = leadingNumber(rate);
    return s;
}

void Settings::write() const
{
    const auto flag = [](int value) { return value != 0 ? QStringLiteral("1") : QStringLiteral("0"); };
    const int values[] = {autoscuola, stampa, scelta, avanzaQ, audioAut};
    QList<QPair<QString, QString>> stored;
    for (int i = 0; i < 5; ++i)
        stored.append({QString::fromLatin1(kKeys[i]), flag(values[i])});
    // At -1 the key is left out, so the default by driving school keeps applying after a save.
    if (voceSint >= 0)
        stored.append({kVoceSint, flag(voceSint)});
    // rateChoice() turns, for example, 7 into 1, so only "0", "1" or "2" is ever written.
    stored.append({kVelVoce, QString::number(rateChoice())});
    SettingsStore::write(stored);
}

SpeechRate Settings::speechRate() const
{
    switch (rateChoice()) {
    case 0:
        return SpeechRate::Slow;
    case 2:
        return SpeechRate::Fast;
    default:
        return SpeechRate::Normal;
    }
}

SettingsBoxes SettingsBoxes::of(const Settings &s)
{
    SettingsBoxes b;
    b.autoC = s.drivingSchool();
    b.stampaC = s.stampa != 0;
    // Tested as > 0 like askForPrinter(), so a stored -1 shows unchecked.
    b.sceltaC = s.scelta > 0;
    b.avanzaQ = s.autoAdvance();
    b.audioAut = s.autoNarration();
    b.voceSint = s.syntheticVoice();
    b.velVoce = s.rateChoice();
    return b;
}

Settings SettingsBoxes::settings() const
{
    Settings s;
    s.autoscuola = autoC ? 1 : 0;
    s.stampa = stampaC ? 1 : 0;
    s.scelta = sceltaC ? 1 : 0;
    s.avanzaQ = avanzaQ ? 1 : 0;
    s.audioAut = audioAut ? 1 : 0;
    s.voceSint = voceSint ? 1 : 0;
    s.velVoce = velVoce;
    return s;
}
