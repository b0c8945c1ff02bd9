#pragma once

#include "platform/Speech.h"

// The per-user switches, read afresh from the settings store each time a screen needs
// them. Each stored value is a string; a switch is read as the number the string begins
// with ("1abc" is 1; missing or not a number is 0), and the rules below say which
// values mean on. Beside the five switches of the settings form, two more set the
// desktop's voice for the statements that have no recording.
struct Settings
{
    int autoscuola = 0; // "Autoscuola": a driving school's classroom computer
    int stampa = 0;     // "Stampa": the review screen's print button in a driving school
    int scelta = 0;     // "Scelta": the print dialog in a driving school
    int avanzaQ = 0;    // "AvanzaQ": move on after an answer
    int audioAut = 0;   // "AudioAut": read each statement aloud when shown
    int voceSint = -1;  // "VoceSint": 1 on, 0 off; -1 never stored
    int velVoce = 1;    // "VelVoce": 0 slow, 1 normal, 2 fast

    static Settings read();
    // Writes the five keys, each "0" or "1" by whether its value is not 0, in the
    // order Autoscuola, Stampa, Scelta, AvanzaQ, AudioAut; then VoceSint as "0" or "1"
    // (unless it was never stored and is still -1) and VelVoce as "0", "1" or "2".
    void write() const;

    bool drivingSchool() const { return autoscuola != 0; }
    // The main menu offers its exit button only outside a driving school.
    bool showExitButton() const { return autoscuola == 0; }
    // The corrected review shows the print button when "Stampa" is on or outside a
    // driving school.
    bool showPrintButton() const { return stampa != 0 || autoscuola == 0; }
    // Printing asks for the printer unless a driving school switched the choice off.
    bool askForPrinter() const { return scelta > 0 || autoscuola == 0; }
    // The exam screen moves on after an answer only for the value 1 exactly.
    bool autoAdvance() const { return avanzaQ == 1; }
    // Statements are read aloud by themselves only for the value 1 exactly.
    bool autoNarration() const { return audioAut == 1; }
    // Statements without a recording are said by the desktop's voice. Never stored, the
    // voice is on at home and off in a driving school; stored, only "1" is on.
    bool syntheticVoice() const { return voceSint < 0 ? !drivingSchool() : voceSint == 1; }
    // The rate: "0" slow, "2" fast, anything else normal; rateChoice() is 0, 2 or 1.
    int rateChoice() const { return velVoce == 0 || velVoce == 2 ? velVoce : 1; }
    SpeechRate speechRate() const;
};

// The check boxes of the settings form and its choice of speaking rate. A box shows whether the program treats its
// switch as on, so a value the form never writes ("2", "-1", "si") is shown as what it
// does, and saving the form unchanged leaves every switch doing what it did.
struct SettingsBoxes
{
    bool autoC = false;
    bool stampaC = false;
    bool sceltaC = false;
    bool avanzaQ = false;
    bool audioAut = false;
    bool voceSint = false;
    int velVoce = 1; // 0 "lenta", 1 "normale", 2 "veloce"

    static SettingsBoxes of(const Settings &s);
    // 1 for a checked box, 0 for an unchecked one.
    Settings settings() const;

    // "Pulsante STAMPA" matters only in a driving school, "Scelta stampante" only when
    // the print button is there as well. A disabled box keeps its mark and is saved.
    bool stampaEnabled() const { return autoC; }
    bool sceltaEnabled() const { return autoC && stampaC; }
    // "Velocità voce" matters only with the voice on; it keeps its choice all the same.
    bool velVoceEnabled() const { return voceSint; }
};
