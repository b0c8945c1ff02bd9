#pragma once

#include "core/ResultsRecorder.h"
#include "platform/Beeper.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/MediaChannel.h"
#include "platform/Pause.h"
#include "platform/Printer.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SharedSoundChannel.h"
#include "platform/Speech.h"

#include <QDateTime>
#include <QQueue>
#include <QStringList>

// A clock that stands still until a test moves it.
class FakeClock : public Clock
{
public:
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advanceSeconds(qint64 s) { m_now = m_now.addSecs(s); }

private:
    QDateTime m_now{QDate(2026, 3, 2), QTime(9, 0, 0)};
};

// Records the pauses asked for and returns at once.
class RecordingPause : public Pause
{
public:
    void pause(int milliseconds) override { pauses << milliseconds; }
    QList<int> pauses;
};

// Records every command sent to the media channel.
class RecordingMediaChannel : public MediaChannel
{
public:
    void send(const QString &command) override { commands << command; }
    QStringList commands;
};

// Counts the beeps.
class RecordingBeeper : public Beeper
{
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

// The desktop's speech as a test sets it: whether an engine answers (status; none by
// default, so a screen behaves as without speech unless the test says otherwise) and
// which languages it has voices for. Records what it is asked to say, and what the
// desktop would then say with those voices; says it at once.
class RecordingSpeech : public Speech
{
public:
    struct Said
    {
        QList<Utterance> pieces;
        SpeechRate rate;
    };

    Status status() override
    {
        ++statusAsked;
        return answer;
    }
    void say(const QList<Utterance> &pieces, SpeechRate rate) override;
    void stop() override;

    // The texts said so far, with the language of the voice: "fr: Le feu rouge".
    QStringList heard() const;

    Status answer = Status::Unavailable;
    // How often status() was asked: the first asking starts the engine.
    int statusAsked = 0;
    QList<QLocale::Language> voices{QLocale::Italian, QLocale::French, QLocale::German};
    QList<Said> said;
    bool speaking = false;
    // The stops that silenced something.
    int silenced = 0;
};

// Records every page sent to the printer, with the page's text as it was when printed,
// and answers with outcome.
class RecordingPrinter : public Printer
{
public:
    struct Job
    {
        QString htmlPath;
        bool askForPrinter;
        QByteArray page;
    };

    Outcome print(const QString &htmlPath, bool askForPrinter, QWidget *parent) override;

    Outcome outcome = Outcome::Printed;
    QList<Job> jobs;
};

// Records the files the program asks the shell to open; opens nothing. opens says
// whether the shell found a program for them.
class RecordingDesktop : public Desktop
{
public:
    bool openFile(const QString &path) override
    {
        opened << path;
        return opens;
    }
    QStringList opened;
    bool opens = true;
};

// Answers dialogs from a script and records what they said. Every dialog needs its
// answer scripted beforehand, an information box's Ok included: a dialog the test did
// not expect fails the test, and is answered with Cancel (or no value).
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        Icon icon;
        QString text;
        Buttons buttons;
        Button defaultButton;
    };

    Button message(QWidget *parent, Icon icon, const QString &text, Buttons buttons, Button defaultButton) override;
    std::optional<QString> input(QWidget *parent, const QString &prompt, const QString &initial) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;

    // Answers, in the order the dialogs come.
    QQueue<Button> buttons;
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> fileNames;

    QList<Shown> messages;
    QStringList prompts;
    // The text each input box proposed.
    QStringList proposed;
    // The folder and filter of each file dialog shown.
    QStringList fileDialogFolders;
    QStringList fileDialogFilters;
};

// Keeps what the screens record for the results history.
class RecordingResults : public ResultsRecorder
{
public:
    void recordExam(const CorrectedExam &exam) override { exams << exam; }
    void recordPracticeAnswer(const PracticeAnswer &answer) override { answers << answer; }
    QList<CorrectedExam> exams;
    QList<PracticeAnswer> answers;
};

// Every service as a double; the generator is the real one with a fixed seed.
class TestServices
{
public:
    TestServices();
    Services &services() { return m_services; }

    FakeClock clock;
    RecordingPause pause;
    MersenneRandom random{12345};
    ScriptedDialogs dialogs;
    RecordingMediaChannel media;
    RecordingSpeech speech;
    RecordingBeeper beeper;
    RecordingPrinter printer;
    RecordingDesktop desktop;

private:
    SharedSoundChannel m_channel{media, speech};
    Services m_services;
};
