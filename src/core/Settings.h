#pragma once

// The five per-user switches, read afresh from the settings store each time a screen
// needs them. Each stored value is a string; a switch is read as the number the string
// begins with ("1abc" is 1; missing or not a number is 0), and the rules below say
// which values mean on.
struct Settings
{
    int autoscuola = 0; // "Autoscuola": a driving school's classroom computer
    int stampa = 0;     // "Stampa": the review screen's print button in a driving school
    int scelta = 0;     // "Scelta": the print dialog in a driving school
    int avanzaQ = 0;    // "AvanzaQ": move on after an answer
    int audioAut = 0;   // "AudioAut": read each statement aloud when shown

    static Settings read();
    // Writes the five keys, each "0" or "1" by whether its value is not 0, in the
    // order Autoscuola, Stampa, Scelta, AvanzaQ, AudioAut.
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
};
