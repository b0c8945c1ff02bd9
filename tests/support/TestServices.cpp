/*
 * Provides the test doubles behind each platform service. The dialog double records every dialog
 * it is shown, then answers from a queue the test fills in advance. When that queue runs dry, it
 * fails the test and gives a fallback answer. The printer double records each job along with the
 * HTML file's bytes as they were when printed. The speech double records what it is told to say
 * unless its engine is set as unavailable. TestServices plugs each double into one Services
 * struct, and media commands go through a SharedSoundChannel that also holds the speech double.
 */
#include "TestServices.h"

#include <QFile>
#include <QtTest>

namespace {

void unexpected(const QString &what)
{
    // qFail only marks the test failed and then returns here, so each caller must still return a
    // fallback answer itself.
    QTest::qFail(qPrintable(QStringLiteral("a dialog the test did not script: ") + what), __FILE__, __LINE__);
}

} // namespace

Dialogs::Button ScriptedDialogs::message(QWidget *, Icon icon, const QString &text, Buttons buttons,
                                         Button defaultButton)
{
    // The dialog is recorded before the queue is checked, so even an unscripted dialog shows up in
    // messages for the failure report.
    messages.append({icon, text, buttons, defaultButton});
    // this-> is needed because the parameter named buttons hides the member queue of scripted
    // answers.
    if (this->buttons.isEmpty()) {
        unexpected(text);
        return Cancel;
    }
    return this->buttons.dequeue();
}

std::optional<QString> ScriptedDialogs::input(QWidget *, const QString &prompt, const QString &initial)
{
    // One entry goes into prompts and one into proposed per call, so the two lists stay
    // index-aligned.
    prompts << prompt;
    proposed << initial;
    if (inputs.isEmpty()) {
        unexpected(prompt);
        return std::nullopt;
    }
    return inputs.dequeue();
}

QString ScriptedDialogs::openFileName(QWidget *, const QString &caption, const QString &folder, const QString &filter)
{
    prompts << caption;
    fileDialogFolders << folder;
    fileDialogFilters << filter;
    if (fileNames.isEmpty()) {
        unexpected(caption);
        return QString();
    }
    return fileNames.dequeue();
}

QString ScriptedDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                      const QString &filter)
{
    // Save dialogs share openFileName's queue and records, so a test scripts open and save file
    // names together in the one fileNames queue, in call order.
    return openFileName(parent, caption, folder, filter);
}

Printer::Outcome RecordingPrinter::print(const QString &htmlPath, bool askForPrinter, QWidget *)
{
    QFile page(htmlPath);
    // The page is read at print time, so later edits to the file don't change the job; a file that
    // cannot be opened is recorded as empty bytes.
    jobs.append({htmlPath, askForPrinter, page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray()});
    return outcome;
}

void RecordingSpeech::say(const QList<Utterance> &pieces, SpeechRate rate)
{
    // With no engine, nothing is recorded and started is never emitted.
    if (answer == Status::Unavailable)
        return;
    said.append({pieces, rate});
    speaking = true;
    emit started();
}

void RecordingSpeech::stop()
{
    // Stopping while idle does nothing, so silenced counts only the stops that ended speech.
    if (!speaking)
        return;
    speaking = false;
    ++silenced;
    emit finished();
}

QStringList RecordingSpeech::heard() const
{
    QStringList texts;
    for (const Said &s : said) {
        for (const Utterance &piece : s.pieces) {
            // Each piece is passed through sayable with the test's voice list, and the resulting
            // language becomes a two-letter prefix, e.g. French gives "fr".
            const Utterance u = sayable(piece, [this](QLocale::Language l) { return voices.contains(l); });
            texts << QLocale(u.language).name().left(2) + QStringLiteral(": ") + u.text;
        }
    }
    return texts;
}

TestServices::TestServices()
{
    m_services.clock = &clock;
    m_services.pause = &pause;
    m_services.random = &random;
    m_services.dialogs = &dialogs;
    // The media slot gets m_channel, not the raw media double; m_channel is declared after media
    // and speech, so both exist before it is built.
    m_services.media = &m_channel;
    m_services.speech = &speech;
    m_services.beeper = &beeper;
    m_services.printer = &printer;
    m_services.desktop = &desktop;
}
