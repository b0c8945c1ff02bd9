/*
 * Tests the main menu against a temporary folder of synthetic banks and the test services. Each
 * test builds a Fixture, constructs MainMenu on its AppState, shows it and waits until FrameAB is
 * visible as the sign that loading finished. Settings and TAVRI_DRIVES persist across the whole
 * process, so init resets them before each test, and tests that depend on them write them before
 * building the Fixture. The dialog service records each message and takes its answers from a
 * queue, which tests that expect a message fill first.
 */
#include "app/MainMenu.h"
#include "core/AppState.h"
#include "core/QuestionRecord.h"
#include "classroom/ui/ClassroomPanel.h"
#include "narration/NarrationFolder.h"
#include "platform/SettingsStore.h"
#include "widgets/FlatButton.h"
#include "widgets/ImageBox.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

#include <QGroupBox>
#include <QtTest>

class TestMainMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showsBothMenusAfterLoading();
    void menuAtRestDoesNothing();
    void revisedExamModeToggle();
    void exitButtonFollowsAutoscuola_data();
    void exitButtonFollowsAutoscuola();
    void keysThatClose_data();
    void keysThatClose();
    void missingBankEndsWithMessage_data();
    void missingBankEndsWithMessage();
    void figureArchiveCutShortIsToldOnce();
    void narrationSearchOrder();
    void narrationFolderShowsSpeaker();
    void voiceStartsOnceTheMenuIsDrawn_data();
    void voiceStartsOnceTheMenuIsDrawn();

private:
    // Members are built in order, so folder and services exist before state receives the services
    // in the constructor body. The banks are written before any MainMenu exists, so the menu loads
    // them; withBanks false leaves the folder for missingBankEndsWithMessage to fill.
    struct Fixture
    {
        TestFolder folder;
        TestServices services;
        AppState state;
        Fixture(bool withBanks = true)
        {
            state.services = services.services();
            if (withBanks) {
                folder.writeBank(QStringLiteral("TAVRI.SET"), syntheticBank(ChapterTable::ab(), 10));
                folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
            }
        }
    };

    // FrameAB becoming visible is the tests' sign that loading finished; on a failed load it stays
    // hidden.
    static bool loaded(QWidget &form) { return control(&form, QStringLiteral("FrameAB"))->isVisible(); }
};

void TestMainMenu::init()
{
    // An environment variable and a setting last across the tests of one process, so each test
    // starts from the same values.
    qputenv("TAVRI_DRIVES", "");
    SettingsStore::write(QStringLiteral("Autoscuola"), QString());
}

void TestMainMenu::showsBothMenusAfterLoading()
{
    Fixture f;
    // The stale report must be gone as soon as MainMenu is constructed, before any show.
    f.folder.writeBytes(QStringLiteral("TMP/STAMPA.HTM"), "old report");
    MainMenu form(f.state);
    QVERIFY(!QFile::exists(f.folder.file(QStringLiteral("TMP/STAMPA.HTM"))));
    form.show();
    QTRY_VERIFY(loaded(form));
    QVERIFY(control(&form, QStringLiteral("FrameP"))->isVisible());
    // Attendi is the wait banner, hidden again once loading ends.
    QVERIFY(!control(&form, QStringLiteral("Attendi"))->isVisible());
    QCOMPARE(f.state.ab.bank.lastIndex(), 7165);
    QCOMPARE(f.state.am.bank.lastIndex(), 2050);
    QCOMPARE(control<FlatButton>(&form, QStringLiteral("EsameABp(0)"))->text(), QStringLiteral("Prova d'esame"));
    QCOMPARE(control<FlatButton>(&form, QStringLiteral("IncrocioAB(0)"))->text(), QStringLiteral("Incroci: esercizi/soluzioni"));
    QVERIFY(!control(&form, QStringLiteral("AudioI"))->isVisible());
    QVERIFY(f.services.dialogs.messages.isEmpty());
}

// Once drawn, the menu waits for the user: it showed its history button once and does not
// keep showing it again (it did, through the classroom panel's "candidate changed", which
// every refresh sent and which asked for the next refresh: the idle menu kept a core busy).
void TestMainMenu::menuAtRestDoesNothing()
{
    Fixture f;
    MainMenu form(f.state);
    auto *panel = form.findChild<ClassroomPanel *>();
    QVERIFY(panel);
    // The spy is attached before show, so emissions during loading count too. Zero emissions over
    // loading plus 200 ms of idle time mean no refresh loop.
    QSignalSpy refreshed(panel, &ClassroomPanel::candidateChanged);
    form.show();
    QTRY_VERIFY(loaded(form));
    QTest::qWait(200);
    QCOMPARE(refreshed.count(), 0);
}

void TestMainMenu::revisedExamModeToggle()
{
    Fixture f;
    MainMenu form(f.state);
    form.show();
    QTRY_VERIFY(loaded(form));
    // Each click on RevisioneI toggles state.revisedExamMode. In the mode, the AB exam button
    // turns red in both back and hover colour but stays enabled, while the AM exam button and the
    // offered buttons are disabled.
    auto *spot = control<ImageBox>(&form, QStringLiteral("RevisioneI"));
    auto *exam = control<FlatButton>(&form, QStringLiteral("EsameABp(0)"));
    auto *amExam = control<FlatButton>(&form, QStringLiteral("EsamePp(0)"));
    // The other buttons are offered only while the revised mode is off.
    const QStringList offered{QStringLiteral("ArgomentoAB"), QStringLiteral("ArgomentoP"), QStringLiteral("IncrocioAB(0)"),
                              QStringLiteral("IncrocioAB(1)"), QStringLiteral("LimVelocita")};
    for (const QString &name : offered)
        QVERIFY2(control(&form, name)->isEnabled(), qPrintable(name));
    // This is the exam button's colour with the mode off; after switching back, the hover colour
    // must match it again.
    const QColor blue(0xC0, 0xFF, 0xFF);
    QCOMPARE(exam->backColor(), blue);
    QVERIFY(amExam->isEnabled());

    QTest::mouseClick(spot, Qt::LeftButton);
    QVERIFY(f.state.revisedExamMode);
    QCOMPARE(exam->backColor(), QColor(Qt::red));
    QCOMPARE(exam->hoverColor(), QColor(Qt::red));
    QVERIFY(exam->isEnabled());
    QVERIFY(!amExam->isEnabled());
    for (const QString &name : offered)
        QVERIFY2(!control(&form, name)->isEnabled(), qPrintable(name));

    QTest::mouseClick(spot, Qt::LeftButton);
    QVERIFY(!f.state.revisedExamMode);
    QCOMPARE(exam->backColor(), blue);
    QCOMPARE(exam->hoverColor(), blue);
    QVERIFY(amExam->isEnabled());
    for (const QString &name : offered)
        QVERIFY2(control(&form, name)->isEnabled(), qPrintable(name));
}

void TestMainMenu::exitButtonFollowsAutoscuola_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("exitShown");
    // Only a stored "1" hides the exit button; an unwritten, zero or non-numeric value keeps it.
    QTest::newRow("never written") << QString() << true;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("not a number") << "si" << true;
}

void TestMainMenu::exitButtonFollowsAutoscuola()
{
    QFETCH(QString, stored);
    QFETCH(bool, exitShown);
    // The value is written before the menu is built, so the menu reads it.
    SettingsStore::write(QStringLiteral("Autoscuola"), stored);
    Fixture f;
    MainMenu form(f.state);
    form.show();
    QTRY_VERIFY(loaded(form));
    QCOMPARE(control(&form, QStringLiteral("Esci"))->isVisible(), exitShown);
}

void TestMainMenu::keysThatClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    // Modifiers must match exactly: Ctrl+Alt+U closes, but leaving out Alt or adding Shift does
    // not.
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Ctrl+Alt+U") << int(Qt::Key_U) << int(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("Ctrl+U") << int(Qt::Key_U) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Alt+Shift+U") << int(Qt::Key_U) << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
                                      << false;
}

void TestMainMenu::keysThatClose()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    // The exit button is hidden here, so only the keys can close the menu.
    SettingsStore::write(QStringLiteral("Autoscuola"), QStringLiteral("1"));
    Fixture f;
    MainMenu form(f.state);
    form.show();
    QTRY_VERIFY(loaded(form));
    // The file is written after loading, and it is gone exactly when the menu has closed, so it
    // tells a closing key from an ignored one.
    f.folder.writeBytes(QStringLiteral("TMP/figura.GIF"), "GIF89a");
    // The key goes to the focused widget, as a real key press would, or to the form when nothing
    // has focus.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form.isVisible(), !closes);
    QCOMPARE(QFile::exists(f.folder.file(QStringLiteral("TMP/figura.GIF"))), !closes);
}

void TestMainMenu::missingBankEndsWithMessage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("AB missing") << "TAVRI.SET" << "non è stato trovato";
    QTest::newRow("AM missing") << "TAVRI_AM.SET" << "non è stato trovato";
    // "short" and "dangling" are markers that the test turns into a truncated or a linked
    // TAVRI.SET.
    QTest::newRow("AB too short") << "short" << "incompleto";
    // The user's folder links to shared data that was removed or moved.
    QTest::newRow("AB link to nothing") << "dangling" << "non è stato trovato";
}

void TestMainMenu::missingBankEndsWithMessage()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    Fixture f(false);
    if (file == QLatin1String("short")) {
        // Only the first 100 bytes of the AB bank are written next to a complete AM bank, so the
        // short file is the only failure.
        f.folder.writeBank(QStringLiteral("TAVRI.SET"), syntheticBank(ChapterTable::ab(), 10).mid(0, 100));
        f.folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
        file = QStringLiteral("TAVRI.SET");
    } else if (file == QLatin1String("dangling")) {
        f.folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
        file = QStringLiteral("TAVRI.SET");
        // A symbolic link points to a file that is never created under removed/, so TAVRI.SET
        // exists as a link but opens nothing.
        QVERIFY(QFile::link(f.folder.file(QStringLiteral("removed/TAVRI.SET")), f.folder.file(file)));
    } else {
        // Only the other bank is written, with the same counts as Fixture, so the named file is
        // the only one missing.
        const QString other = file == QLatin1String("TAVRI.SET") ? QStringLiteral("TAVRI_AM.SET") : QStringLiteral("TAVRI.SET");
        f.folder.writeBank(other, syntheticBank(other == QLatin1String("TAVRI.SET") ? ChapterTable::ab() : ChapterTable::am(),
                                                other == QLatin1String("TAVRI.SET") ? 10 : 0));
    }
    // One OK answer is queued for the one error message expected.
    f.services.dialogs.buttons.enqueue(Dialogs::Ok);
    MainMenu form(f.state);
    form.show();
    // The menu hides itself after the message.
    QTRY_VERIFY(!form.isVisible());
    QCOMPARE(f.services.dialogs.messages.size(), 1);
    const auto &shown = f.services.dialogs.messages.first();
    QCOMPARE(shown.icon, Dialogs::Icon::Error);
    QVERIFY2(shown.text.contains(file), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
    // isVisibleTo the form is checked because the form itself is hidden, so isVisible would be
    // false either way.
    QVERIFY(!control(&form, QStringLiteral("FrameAB"))->isVisibleTo(&form));
}

// Unlike a bank cut short, the menu opens: only the figures are missing, and the user
// is told how many, once, before any screen shows one empty.
void TestMainMenu::figureArchiveCutShortIsToldOnce()
{
    Fixture f;
    // An archive of eight zero bytes holds none of the figures, so every figure the banks name
    // counts as missing.
    f.folder.writeBytes(QStringLiteral("TAVRI.IMG"), QByteArray(8, '\0'));
    f.services.dialogs.buttons.enqueue(Dialogs::Ok);
    MainMenu form(f.state);
    form.show();
    QTRY_VERIFY(loaded(form));
    QSet<int> figures;
    // Distinct figure numbers are collected over indices 1 to lastIndex of both banks, and 0 is
    // removed. The warning must report exactly this count.
    for (const QuestionBank *bank : {&f.state.ab.bank, &f.state.am.bank}) {
        for (int i = 1; i <= bank->lastIndex(); ++i)
            figures.insert(QuestionRecord(bank->record(i)).figureNumber());
    }
    figures.remove(0);
    // More than one figure ensures the count in the message is a real count.
    QVERIFY(figures.size() > 1);
    QCOMPARE(f.services.dialogs.messages.size(), 1);
    QCOMPARE(f.services.dialogs.messages.first().icon, Dialogs::Icon::Warning);
    QCOMPARE(f.services.dialogs.messages.first().text,
             QStringLiteral("L'archivio delle figure \"%1\" è incompleto: %2 figure non si possono mostrare.")
                 .arg(QDir::toNativeSeparators(f.folder.file(QStringLiteral("TAVRI.IMG"))))
                 .arg(figures.size()));
}

void TestMainMenu::narrationSearchOrder()
{
    QTemporaryDir drives;
    // Only d and e hold Tavri_Audio; c is an empty folder.
    for (const char *root : {"c", "d/Tavri_Audio", "e/Tavri_Audio"})
        QVERIFY(QDir(drives.path()).mkpath(QString::fromLatin1(root)));
    const QString c = drives.filePath(QStringLiteral("c"));
    const QString d = drives.filePath(QStringLiteral("d"));
    const QString e = drives.filePath(QStringLiteral("e"));
    // Roots are tried in the order given, so d wins over e, and a root that doesn't exist is
    // skipped. The result ends with a slash, and it is a null QString when no root has the folder.
    QCOMPARE(findNarrationRoot({c, d, e}), d + QStringLiteral("/Tavri_Audio/"));
    QCOMPARE(findNarrationRoot({QStringLiteral("/no/such/drive"), e}), e + QStringLiteral("/Tavri_Audio/"));
    QCOMPARE(findNarrationRoot({c}), QString());
}

void TestMainMenu::narrationFolderShowsSpeaker()
{
    QTemporaryDir drive;
    QVERIFY(QDir(drive.path()).mkpath(QStringLiteral("Tavri_Audio/it")));
    // A colon-separated list whose first entry doesn't exist; it is set before the Fixture and the
    // menu.
    qputenv("TAVRI_DRIVES", (QStringLiteral("/no/such/drive:") + drive.path()).toLocal8Bit());
    Fixture f;
    MainMenu form(f.state);
    form.show();
    QTRY_VERIFY(loaded(form));
    QCOMPARE(f.state.audioRoot, drive.path() + QStringLiteral("/Tavri_Audio/"));
    auto *speaker = control<ImageBox>(&form, QStringLiteral("AudioI"));
    QVERIFY(speaker->isVisible());
    // The speaker's Tag property carries the same path as state.audioRoot.
    QCOMPARE(speaker->property("Tag").toString(), f.state.audioRoot);
}


void TestMainMenu::voiceStartsOnceTheMenuIsDrawn_data()
{
    QTest::addColumn<QString>("voceSint");
    QTest::addColumn<bool>("started");
    QTest::newRow("voice on") << QStringLiteral("1") << true;
    // An unwritten VoceSint counts as voice on.
    QTest::newRow("voice on by default at home") << QString() << true;
    QTest::newRow("voice off") << QStringLiteral("0") << false;
}

// The voice's engine is started (its first status()) by the menu once drawn, before any
// screen asks for it, and only when the voice is on.
void TestMainMenu::voiceStartsOnceTheMenuIsDrawn()
{
    QFETCH(QString, voceSint);
    QFETCH(bool, started);
    SettingsStore::write(QStringLiteral("VoceSint"), voceSint);
    Fixture f;
    MainMenu form(f.state);
    // Nothing is asked during construction; the engine starts only after show.
    QCOMPARE(f.services.speech.statusAsked, 0);
    form.show();
    QTRY_VERIFY(loaded(form));
    if (started) {
        // The timeout is generous because the start comes after drawing.
        QTRY_VERIFY_WITH_TIMEOUT(f.services.speech.statusAsked > 0, 20000);
    } else {
        // With the voice off, the test waits for the window to be exposed plus two event passes,
        // giving any start queued after drawing its chance; the count must still be zero.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(f.services.speech.statusAsked, 0);
    }
    // VoceSint is cleared so later tests find it unwritten, since init does not reset it.
    SettingsStore::write(QStringLiteral("VoceSint"), QString());
}

QTEST_MAIN(TestMainMenu)
#include "tst_mainmenu.moc"
