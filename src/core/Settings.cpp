#include "core/Settings.h"

#include "core/LeadingNumber.h"
#include "platform/SettingsStore.h"

namespace {

const char *const kKeys[] = {"Autoscuola", "Stampa", "Scelta", "AvanzaQ", "AudioAut"};

} // namespace

Settings Settings::read()
{
    Settings s;
    int *values[] = {&s.autoscuola, &s.stampa, &s.scelta, &s.avanzaQ, &s.audioAut};
    for (int i = 0; i < 5; ++i)
        *values[i] = leadingNumber(SettingsStore::read(QString::fromLatin1(kKeys[i])));
    return s;
}

void Settings::write() const
{
    const int values[] = {autoscuola, stampa, scelta, avanzaQ, audioAut};
    for (int i = 0; i < 5; ++i)
        SettingsStore::write(QString::fromLatin1(kKeys[i]), values[i] != 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

SettingsBoxes SettingsBoxes::of(const Settings &s)
{
    SettingsBoxes b;
    b.autoC = s.drivingSchool();
    b.stampaC = s.stampa != 0;
    b.sceltaC = s.scelta > 0;
    b.avanzaQ = s.autoAdvance();
    b.audioAut = s.autoNarration();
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
    return s;
}
