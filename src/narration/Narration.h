#pragma once

#include "platform/Speech.h"

#include <QLocale>
#include <QString>

struct AppState;

// Statements read aloud. The recordings lie under the narration folder (AudioRoot,
// with its trailing "/"): the recorded narration of a statement in
// "it/<first three characters of its narration tag>/it_it_<narration tag>.mp3", and,
// for the practice sheets, a synthetic voice in "audio voce sintetica/" for the
// statements that have no recording.

// The recorded narration of a statement with the given eleven-character narration tag.
QString recordedNarrationPath(const QString &audioRoot, const QString &narrationTag);

// The synthetic voice of the statement whose record begins with recordStart (its
// first 14 characters suffice): chapter code minus 10 in two digits (so "-09" for an
// AM statement of chapter 1), stem, statement and answer: "01-001-01V.mp3".
QString syntheticVoicePath(const QString &audioRoot, const QString &recordStart);

// True when the value of the first five characters of the tag is above 0: the
// statement has a recording.
bool hasRecordedNarration(const QString &narrationTag);

// Reads a statement aloud on the exam and review screens: close, open the recording
// (path unquoted), play from the start. Without a narration folder only the close is
// sent: there is nothing to play.
void PlayNarration(const AppState &state, const QString &narrationTag);

// Reads the statement aloud on a practice sheet: the recording, or the synthetic
// voice when the tag names none; the path quoted, a pause of 300 ms after the close
// and after the open.
void PlayPracticeNarration(const AppState &state, const QString &narrationTag, const QString &record);

// Silences whatever plays.
void StopNarration(const AppState &state);

// Starts the desktop's voice when the settings have it on: it reads its list of voices
// for seconds, on its own thread, and the first statement should not wait for that.
void StartVoiceIfOn(const AppState &state);

// Where a speaker is: the exam and review screens play the recording as above, the
// practice sheets as PlayPracticeNarration does.
enum class NarrationPlace { Exam, Practice };

// What a speaker plays for a statement.
struct NarrationChoice
{
    enum class Source {
        Nothing,            // no narration folder and no voice: only the alias is closed
        Recording,          // the recorded file (silence when it is missing)
        SyntheticVoiceFile, // the practice sheet's "audio voce sintetica" file
        Speech,             // the desktop's voice says the text on screen
    };
    Source source = Source::Nothing;
    QString path;                                   // Recording, SyntheticVoiceFile
    QLocale::Language language = QLocale::Italian;  // Speech

    bool operator==(const NarrationChoice &other) const
    {
        return source == other.source && path == other.path && language == other.language;
    }
};

// The language of a statement's text on screen: the chosen one when the record has a
// text in it, Italian otherwise.
QLocale::Language shownLanguage(const QString &record, int languageIndex);

// What the review's speaker adds after the correction: the right answer and whether
// the candidate's was right ("Risposta corretta: Vero. Hai risposto Falso: errore.").
// mark is the correction's: V right, R wrong, B unanswered.
QString verdictSentence(QChar correctAnswer, QChar given, QChar mark);

// The speakers of one screen. With the switch "Voce sintetica" off they play exactly as
// PlayNarration and PlayPracticeNarration do. With it on, a recording (or the practice
// sheet's synthetic-voice file) that exists for an Italian text still plays through the
// media channel; any other statement is said by the desktop's voice in the language on
// screen, after the alias is closed, so one sound plays at a time.
class Narrator
{
public:
    // Reads "Voce sintetica" and "Velocità voce" now, as a screen loads.
    Narrator(const AppState &state, NarrationPlace place);

    // The speaker is offered when the narration folder was found, or when the voice is
    // on and the desktop's speech has not been found missing (while it starts, what is
    // asked of it is said once it has started).
    bool speakerShown() const;
    NarrationChoice choose(const QString &record) const;

    // Reads the statement of the record aloud. After the correction, with the answer
    // given and the correction's mark (V, R or B), a statement said by the voice is
    // followed by verdictSentence().
    void play(const QString &record, QChar given = QChar(), QChar mark = QChar()) const;

private:
    bool speechOffered() const;

    const AppState &m_state;
    NarrationPlace m_place;
    bool m_syntheticVoice = false;
    SpeechRate m_rate = SpeechRate::Normal;
};
