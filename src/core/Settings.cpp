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
    Settings s;
    int *values[] = {&s.autoscuola, &s.stampa, &s.scelta, &s.avanzaQ, &s.audioAut};
    for (int i = 0; i < 5; ++i)
        *values[i] = leadingNumber(SettingsStore::read(QString::fromLatin1(kKeys[i])));
    const QString voice = SettingsStore::read(kVoceSint);
    if (!voice.isEmpty())
        s.voceSint = leadingNumber(voice) == 1 ? 1 : 0;
    const QString rate = SettingsStore::read(kVelVoce);
    if (!rate.isEmpty())
        s.velVoce = leadingNumber(rate);
    return s;
}

void Settings::write() const
{
    const int values[] = {autoscuola, stampa, scelta, avanzaQ, audioAut};
    for (int i = 0; i < 5; ++i)
        SettingsStore::write(QString::fromLatin1(kKeys[i]), values[i] != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    if (voceSint >= 0)
        SettingsStore::write(kVoceSint, voceSint != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    SettingsStore::write(kVelVoce, QString::number(rateChoice()));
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
