// The results history from the main menu: the button and Ctrl+H at home, nothing in a
// driving school's classroom, exams sat from the menu recorded in the user's file, and
// a damaged file told once.
#include "app/MainMenu.h"
#include "core/AppState.h"
#include "core/QuestionRecord.h"
#include "exam/ExamSession.h"
#include "exam/ui/ExamScreen.h"
#include "exam/ui/ReviewScreen.h"
#include "results/SqliteResultsStore.h"
#include "results/ui/HistoryScreen.h"
#include "platform/SettingsStore.h"
#include "practice/ui/PracticeSheetScreen.h"
#include "widgets/FlatButton.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

#include <QDir>
#include <QGroupBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The menu loaded on synthetic banks, with the user's data folder in a fresh place.
struct Menu
{
    QTemporaryDir data;
    TestFolder folder;
    TestServices services;
    AppState state;
    std::unique_ptr<MainMenu> form;

    Menu()
    {
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        state.services = services.services();
        folder.writeBank(QStringLiteral("TAVRI.SET"), syntheticBank(ChapterTable::ab(), 10));
        folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
    }

    QString historyFile() const { return data.filePath(QStringLiteral("TAVRI/storico.sqlite")); }

    // whenReady runs the moment the menu says it is usable.
    void open(const std::function<void()> &whenReady = {})
    {
        form = std::make_unique<MainMenu>(state);
        if (whenReady)
            QObject::connect(form.get(), &MainMenu::menuReady, form.get(), whenReady);
        form->show();
        QTRY_VERIFY(control(form.get(), QStringLiteral("FrameAB"))->isVisible());
    }

    FlatButton *storico() { return control<FlatButton>(form.get(), QStringLiteral("StoricoP")); }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(focus, key, modifiers);
    }
};

// Leaves the history screen with Esc once it is open.
struct HistoryWatch : ModalWatch<HistoryScreen>
{
    explicit HistoryWatch(std::function<void(HistoryScreen *)> check)
        : ModalWatch<HistoryScreen>(std::move(check), [](HistoryScreen *s) { QTest::keyClick(s, Qt::Key_Escape); })
    {
    }
};

} // namespace

class TestMenuHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void buttonAndCtrlHOpenTheHistory();
    void otherModifiersDoNothing_data();
    void otherModifiersDoNothing();
    void classroomRecordsNothingAndShowsNoButton();
    void examSatFromTheMenuIsRecorded();
    void drillFromTheMenu();
    void damagedHistoryIsToldOnce_data();
    void damagedHistoryIsToldOnce();
    void backOnTheMenuAfterTheSwitchWentOff_data();
    void backOnTheMenuAfterTheSwitchWentOff();
};

void TestMenuHistory::init()
{
    qputenv("TAVRI_DRIVES", "");
    SettingsStore::write(QStringLiteral("Autoscuola"), QString());
}

void TestMenuHistory::buttonAndCtrlHOpenTheHistory()
{
    Menu m;
    // The file is opened once the menu is usable, the button offered from the start.
    bool fileWhenReady = true;
    bool offeredWhenReady = false;
    m.open([&] {
        fileWhenReady = QFile::exists(m.historyFile());
        offeredWhenReady = m.storico()->isVisible();
    });
    QVERIFY(!fileWhenReady);
    QVERIFY(offeredWhenReady);
    FlatButton *storico = m.storico();
    QVERIFY(storico->isVisible());
    QCOMPARE(storico->text(), QStringLiteral("Storico e ripasso"));
    // In the menu's style, clear of the title picture and the category frames.
    QCOMPARE(storico->backColor(), control<FlatButton>(m.form.get(), QStringLiteral("EsameABp(0)"))->backColor());
    QCOMPARE(storico->font(), control<FlatButton>(m.form.get(), QStringLiteral("EsameABp(0)"))->font());
    for (const char *other : {"Image1", "Image2", "FrameAB", "FrameP", "Esci", "Frame1"})
        QVERIFY2(!storico->geometry().intersects(control(m.form.get(), QString::fromLatin1(other))->geometry()), other);
    QTRY_VERIFY(QFile::exists(m.historyFile()));

    bool disabledMeanwhile = false;
    {
        HistoryWatch watch([&](HistoryScreen *) { disabledMeanwhile = !storico->isEnabled(); });
        QTest::mouseClick(storico, Qt::LeftButton);
    }
    QVERIFY(disabledMeanwhile);
    QVERIFY(storico->isEnabled());
    {
        HistoryWatch watch([](HistoryScreen *screen) { QCOMPARE(screen->category().id, CategoryId::AB); });
        m.key(Qt::Key_H, Qt::ControlModifier);
    }
    QVERIFY(m.services.dialogs.messages.isEmpty());
}

void TestMenuHistory::otherModifiersDoNothing_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("H") << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Shift+H") << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Alt+H") << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("Alt+H") << int(Qt::AltModifier);
}

void TestMenuHistory::otherModifiersDoNothing()
{
    QFETCH(int, modifiers);
    Menu m;
    m.open();
    // Should a screen open all the same, it is closed and the test fails.
    bool opened = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start(20);
    m.key(Qt::Key_H, Qt::KeyboardModifiers(modifiers));
    QTest::qWait(60);
    QVERIFY(!opened);
}

void TestMenuHistory::classroomRecordsNothingAndShowsNoButton()
{
    SettingsStore::write(QStringLiteral("Autoscuola"), QStringLiteral("1"));
    Menu m;
    m.open();
    QVERIFY(!m.storico()->isVisible());
    QVERIFY(m.state.results);
    CorrectedExam exam;
    exam.when = m.services.clock.now();
    exam.kind = PaperKind::AM;
    exam.category = QStringLiteral("AM");
    m.state.results->recordExam(exam);
    m.state.results->recordPracticeAnswer({exam.when, QStringLiteral("AM"), QStringLiteral("01001 01"), QLatin1Char('V'), false});
    bool opened = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start(20);
    m.key(Qt::Key_H, Qt::ControlModifier);
    QTest::qWait(60);
    QVERIFY(!opened);
    QVERIFY(!QFileInfo::exists(QFileInfo(m.historyFile()).path()));
}

// An AM exam left without answers and ended through the review: 30 errors, recorded
// in the user's history and shown by the history screen.
void TestMenuHistory::examSatFromTheMenuIsRecorded()
{
    Menu m;
    m.open();
    {
        ModalWatch<ExamScreen> exam(
            [&](ExamScreen *screen) {
                m.services.clock.advanceSeconds(95);
                ModalWatch<ReviewScreen> review(
                    [&](ReviewScreen *r) {
                        m.services.dialogs.buttons.enqueue(Dialogs::Ok);
                        QTest::mouseClick(control(r, QStringLiteral("ConfermaI")), Qt::LeftButton);
                    },
                    [](ReviewScreen *r) { QTest::mouseClick(control(r, QStringLiteral("ModificaI")), Qt::LeftButton); });
                QTest::mouseClick(control(screen, QStringLiteral("RiepilogoI")), Qt::LeftButton);
            },
            [](ExamScreen *screen) { QTest::keyClick(screen, Qt::Key_Escape); },
            [](ExamScreen *screen) { return screen->session().currentSlot() == 0; });
        QTest::mouseClick(control(m.form.get(), QStringLiteral("EsamePp(0)")), Qt::LeftButton);
    }

    SqliteResultsStore store(m.historyFile());
    QVERIFY(store.open(SqliteResultsStore::Mode::ReadOnly));
    const QVector<ExamEntry> exams = store.exams();
    QCOMPARE(exams.size(), 1);
    QCOMPARE(exams.first().kind, PaperKind::AM);
    QCOMPARE(exams.first().errors, 30);
    QVERIFY(!exams.first().passed);
    QCOMPARE(exams.first().secondsUsed, 95);
    QCOMPARE(store.mistakes(QStringLiteral("AM")).size(), 30);

    HistoryWatch watch([](HistoryScreen *screen) {
        screen->showCategory(1);
        QCOMPARE(textOf(screen, QStringLiteral("ErroriL(0)")), QStringLiteral("30"));
        QCOMPARE(textOf(screen, QStringLiteral("EsitoL(0)")), QStringLiteral("RESPINTO"));
    });
    QTest::mouseClick(m.storico(), Qt::LeftButton);
}

// The mistakes of an exam open on a practice sheet; the one answered right there
// leaves the list.
void TestMenuHistory::drillFromTheMenu()
{
    Menu m;
    m.open();
    CorrectedExam exam;
    exam.when = m.services.clock.now();
    exam.kind = PaperKind::AM;
    exam.category = QStringLiteral("AM");
    for (int index : {700, 5, 6, 300}) {
        const bool wrong = index != 6;
        exam.statements.append({QuestionRecord(m.state.am.bank.record(index)).questionCode(), QLatin1Char('V'),
                                wrong ? QLatin1Char('R') : QLatin1Char('V')});
        exam.errors += wrong ? 1 : 0;
    }
    m.state.results->recordExam(exam);

    PracticeList drilled;
    QString before, after;
    HistoryWatch watch([&](HistoryScreen *screen) {
        screen->showCategory(1);
        auto *button = control<FlatButton>(screen, QStringLiteral("RipassaErroriP"));
        before = button->text();
        {
            ModalWatch<PracticeSheetScreen> sheet(
                [&](PracticeSheetScreen *s) {
                    drilled = s->sheet().list();
                    // Bank index 5 is true.
                    QTest::keyClick(s, Qt::Key_V);
                },
                [](PracticeSheetScreen *s) { QTest::keyClick(s, Qt::Key_B, Qt::ControlModifier); },
                [](PracticeSheetScreen *s) { return s->sheet().currentPosition() == 1; });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        after = button->text();
    });
    QTest::mouseClick(m.storico(), Qt::LeftButton);
    QCOMPARE(drilled, (PracticeList{5, 300, 700}));
    QCOMPARE(before, QStringLiteral("Ripassa gli errori (3)"));
    QCOMPARE(after, QStringLiteral("Ripassa gli errori (2)"));
}

// What the program may find in the user's history file: bytes of no database, or a
// database of a version the program never writes (which crashed every start).
void TestMenuHistory::damagedHistoryIsToldOnce_data()
{
    QTest::addColumn<bool>("database");
    QTest::newRow("not a database") << false;
    QTest::newRow("negative version") << true;
}

void TestMenuHistory::damagedHistoryIsToldOnce()
{
    QFETCH(bool, database);
    Menu m;
    QVERIFY(QDir().mkpath(QFileInfo(m.historyFile()).path()));
    if (database) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(m.historyFile());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = -1")));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    } else {
        QFile garbage(m.historyFile());
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, '#'));
    }
    m.services.dialogs.buttons.enqueue(Dialogs::Ok);
    m.open();
    QTRY_COMPARE(m.services.dialogs.messages.size(), 1);
    const ScriptedDialogs::Shown &shown = m.services.dialogs.messages.first();
    QCOMPARE(shown.icon, Dialogs::Icon::Warning);
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(m.historyFile())), qPrintable(shown.text));
    QVERIFY(shown.text.contains(QStringLiteral("danneggiato")));
    QVERIFY(!m.storico()->isVisible());
    QVERIFY(!QFile::exists(m.historyFile()));
    QCOMPARE(QDir(QFileInfo(m.historyFile()).path()).entryList({QStringLiteral("storico.sqlite.guasto-*")}).size(), 1);

    // The run goes on without history and says nothing more.
    CorrectedExam exam;
    exam.when = m.services.clock.now();
    exam.kind = PaperKind::AB;
    exam.category = QStringLiteral("AB");
    m.state.results->recordExam(exam);
    m.form->activateWindow();
    QTest::qWait(50);
    QCOMPARE(m.services.dialogs.messages.size(), 1);
    QVERIFY(!QFile::exists(m.historyFile()));
}

void TestMenuHistory::backOnTheMenuAfterTheSwitchWentOff_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("no file yet") << false;
    QTest::newRow("damaged file") << true;
}

// The settings form (or any screen) closes after "Autoscuola" was switched off: back on
// the menu, the history is offered, or its problem told.
void TestMenuHistory::backOnTheMenuAfterTheSwitchWentOff()
{
    QFETCH(bool, damaged);
    SettingsStore::write(QStringLiteral("Autoscuola"), QStringLiteral("1"));
    Menu m;
    if (damaged) {
        QVERIFY(QDir().mkpath(QFileInfo(m.historyFile()).path()));
        QFile garbage(m.historyFile());
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, '#'));
        m.services.dialogs.buttons.enqueue(Dialogs::Ok);
    }
    m.open();
    QVERIFY(!m.storico()->isVisible());
    QVERIFY(m.services.dialogs.messages.isEmpty());

    SettingsStore::write(QStringLiteral("Autoscuola"), QStringLiteral("0"));
    {
        QDialog other(m.form.get());
        QTimer::singleShot(20, &other, &QDialog::accept);
        other.exec();
    }
    QTRY_COMPARE(m.storico()->isVisible(), !damaged);
    QTRY_COMPARE(m.services.dialogs.messages.size(), damaged ? 1 : 0);
}

QTEST_MAIN(TestMenuHistory)
#include "tst_menuhistory.moc"
