/*
 * Builds the paths of recorded and synthetic-voice narration files, and either plays them through
 * text commands to the media channel under one alias or passes the text to the desktop's speech.
 * Each play closes the alias first, so only one sound runs at a time. Narrator reads the voice
 * settings once, when it is built. choose decides between a file and speech. play uses the plain
 * play functions for any choice other than Speech.
 */
#include "narration/Narration.h"

#include "core/AppState.h"
#include "core/QuestionRecord.h"
#include "core/Settings.h"
#include "platform/MediaChannel.h"
#include "platform/Pause.h"

#include <QFileInfo>

namespace {

// Every open names this alias, so the later play and close commands can refer to it by name.
const QString alias = QStringLiteral(" type MPEGVideo alias signorina");

void send(const AppState &state, const QString &command)
{
    // A missing service turns send, and pause below, into silent no-ops.
    if (state.services.media)
        state.services.media->send(command);
}

void pause(const AppState &state, int milliseconds)
{
    if (state.services.pause)
        state.services.pause->pause(milliseconds);
}

} // namespace

QString recordedNarrationPath(const QString &audioRoot, const QString &narrationTag)
{
    // A tag of "00123456789" gives the path audioRoot + "it/001/it_it_00123456789.mp3".
    return audioRoot + QStringLiteral("it/") + narrationTag.left(3) + QStringLiteral("/it_it_") + narrationTag
           + QStringLiteral(".mp3");
}

QString syntheticVoicePath(const QString &audioRoot, const QString &recordStart)
{
    const QuestionRecord record(recordStart);
    // Chapter code 12 gives chapter part "02". Codes below 10 give a negative chapter.
    const int chapter = record.chapterCode() - 10;
    // Two digits after the sign, as "00" formats a negative number: -9 is "-09".
    const QString chapterPart = (chapter < 0 ? QStringLiteral("-") : QString())
                                + QStringLiteral("%1").arg(qAbs(chapter), 2, 10, QLatin1Char('0'));
    // Hyphens separate the chapter, stem and statement, but the answer letter follows the
    // statement directly.
    return audioRoot + QStringLiteral("audio voce sintetica/") + chapterPart + QLatin1Char('-') + record.stemText()
           + QLatin1Char('-') + record.statementText() + record.correctAnswer() + QStringLiteral(".mp3");
}

bool hasRecordedNarration(const QString &narrationTag)
{
    // A tag whose first five characters read as 0 has no recording.
    return leadingNumber(narrationTag.left(5)) > 0;
}

void PlayNarration(const AppState &state, const QString &narrationTag)
{
    // The close is sent even without a narration folder, so the previous statement is silenced.
    send(state, QStringLiteral("close signorina"));
    if (!state.narrationAvailable())
        return;
    send(state, QStringLiteral("open ") + recordedNarrationPath(state.audioRoot, narrationTag) + alias);
    send(state, QStringLiteral("play signorina from 0"));
}

void PlayPracticeNarration(const AppState &state, const QString &narrationTag, const QString &record)
{
    const QString path = hasRecordedNarration(narrationTag)
                             ? recordedNarrationPath(state.audioRoot, narrationTag)
                             : syntheticVoicePath(state.audioRoot, record.left(14));
    send(state, QStringLiteral("close signorina"));
    if (!state.narrationAvailable())
        return;
    pause(state, 300);
    // The path is quoted here; the synthetic-voice folder name contains spaces.
    send(state, QStringLiteral("open \"") + path + QLatin1Char('"') + alias);
    pause(state, 300);
    send(state, QStringLiteral("play signorina from 0"));
}

void StopNarration(const AppState &state)
{
    send(state, QStringLiteral("close signorina"));
}

void StartVoiceIfOn(const AppState &state)
{
    // Asking for the status is what starts the voice; the value returned is not used.
    if (state.services.speech && Settings::read().syntheticVoice())
        state.services.speech->status();
}

QLocale::Language shownLanguage(const QString &record, int languageIndex)
{
    // Language index 0, 1 and 2 stand for Italian, French and German. The bounds check keeps any
    // other index, or a record with too few texts, on Italian.
    static const QLocale::Language languages[] = {QLocale::Italian, QLocale::French, QLocale::German};
    const QStringList texts = QuestionRecord(record).questionTexts();
    // A chosen language whose text is blank also falls back to Italian.
    if (languageIndex > 0 && languageIndex < 3 && languageIndex < texts.size() && !texts.at(languageIndex).trimmed().isEmpty())
        return languages[languageIndex];
    return QLocale::Italian;
}

QString verdictSentence(QChar correctAnswer, QChar given, QChar mark)
{
    // Any letter other than V reads as "Falso", a null answer included.
    const auto word = [](QChar answer) {
        return answer == QLatin1Char('V') ? QStringLiteral("Vero") : QStringLiteral("Falso");
    };
    const QString right = QStringLiteral("Risposta corretta: ") + word(correctAnswer) + QLatin1Char('.');
    // For an unanswered statement, mark B, the answer given is not mentioned.
    if (mark == QLatin1Char('B'))
        return right + QStringLiteral(" Non hai risposto.");
    return right + QStringLiteral(" Hai risposto ") + word(given)
           + (mark == QLatin1Char('V') ? QStringLiteral(": giusto.") : QStringLiteral(": errore."));
}

Narrator::Narrator(const AppState &state, NarrationPlace place) : m_state(state), m_place(place)
{
    // The settings are read once, so a change made while the screen is open does not reach this
    // Narrator.
    const Settings settings = Settings::read();
    m_syntheticVoice = settings.syntheticVoice();
    m_rate = settings.speechRate();
}

bool Narrator::speechOffered() const
{
    Speech *speech = m_state.services.speech;
    return m_syntheticVoice && speech && speech->status() != Speech::Status::Unavailable;
}

bool Narrator::speakerShown() const
{
    return m_state.narrationAvailable() || speechOffered();
}

NarrationChoice Narrator::choose(const QString &line) const
{
    const QString tag = QuestionRecord(line).narrationTag();
    NarrationChoice file;
    if (m_state.narrationAvailable()) {
        // On a practice sheet, a tag without a recording uses the synthetic-voice file. The exam
        // place always takes the recording path.
        if (m_place == NarrationPlace::Practice && !hasRecordedNarration(tag))
            file = {NarrationChoice::Source::SyntheticVoiceFile, syntheticVoicePath(m_state.audioRoot, line.left(14))};
        else
            file = {NarrationChoice::Source::Recording, recordedNarrationPath(m_state.audioRoot, tag)};
    }
    // Without speech, the file choice stands, and it can be Nothing when there is no narration
    // folder.
    if (!speechOffered())
        return file;
    // The recordings are Italian: they speak for the statement only while its Italian
    // text is on screen, and only when the school has the file.
    const QLocale::Language language = shownLanguage(line, m_state.languageIndex);
    // The file must exist on disk. A missing recording, or a non-Italian text, turns to speech.
    if (file.source != NarrationChoice::Source::Nothing && language == QLocale::Italian && QFileInfo(file.path).isFile())
        return file;
    return {NarrationChoice::Source::Speech, QString(), language};
}

void Narrator::play(const QString &line, QChar given, QChar mark) const
{
    const NarrationChoice choice = choose(line);
    const QuestionRecord record(line);
    if (choice.source != NarrationChoice::Source::Speech) {
        if (m_place == NarrationPlace::Exam)
            PlayNarration(m_state, record.narrationTag());
        else
            PlayPracticeNarration(m_state, record.narrationTag(), line);
        return;
    }
    // Maps the language back to the record's text index: French 1, German 2, anything else 0.
    const int shown = choice.language == QLocale::French ? 1 : choice.language == QLocale::German ? 2 : 0;
    // The Utterance holds the text on screen, its language, and the Italian text as its third
    // member.
    QList<Utterance> pieces{{record.text(shown), choice.language, record.text(0)}};
    if (!mark.isNull()) {
        const QString verdict = verdictSentence(record.correctAnswer(), given, mark);
        pieces.append({verdict, QLocale::Italian, verdict});
    }
    send(m_state, QStringLiteral("close signorina"));
    // speech is non-null here, because choose returns Speech only when speechOffered found the
    // service. A blank Italian text is not said at all.
    if (!record.text(0).trimmed().isEmpty())
        m_state.services.speech->say(pieces, m_rate);
}
