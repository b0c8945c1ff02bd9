// The main menu on a classroom PC in school mode, against a real server: signing in
// and out, the idle sign-out, the name on the exam sheet, the notice of results
// waiting while the server is away; and no trace of any of it at home or without the
// school's service.
#include "app/MainMenu.h"
#include "core/AppState.h"
#include "exam/ExamSession.h"
#include "exam/ui/ExamScreen.h"
#include "exam/ui/ReviewScreen.h"
#include "classroom/Classroom.h"
#include "results/ui/HistoryScreen.h"
#include "classroom/ui/SignInDialog.h"
#include "platform/SettingsStore.h"
#include "widgets/FlatButton.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServer.h"
#include "TestServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Builds a main menu in school mode over a fresh data folder and the test's scripted services. The
// data folder is set in the body before the menu is made, and the menu, declared last, is
// destroyed first.
struct Menu
{
    QTemporaryDir data;
    TestFolder folder;
    TestServices services;
    AppState state;
    std::unique_ptr<MainMenu> form;

    // outbox: the bytes of an outbox file left by an earlier run, when not empty.
    explicit Menu(const QByteArray &outbox = QByteArray())
    {
        // Points the per-user data location at the temporary folder, so the outbox path below lies
        // inside it and each Menu starts from an empty folder of its own.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        if (!outbox.isEmpty()) {
            // The folder the outbox lives in must exist before the file can be written into it.
            QDir(data.path()).mkpath(QStringLiteral("TAVRI"));
            QFile file(outboxPath());
            file.open(QIODevice::WriteOnly);
            file.write(outbox);
            // The warning at start.
            services.dialogs.buttons.enqueue(Dialogs::Ok);
        }
        // The state takes the scripted services before the menu is built from it, so the menu's
        // dialogs and clock are the test's.
        state.services = services.services();
        folder.writeBank(QStringLiteral("TAVRI.SET"), syntheticBank(ChapterTable::ab(), 10));
        folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
        // The menu is made only after both bank files are written, then the constructor waits for
        // the AB frame to show before any test touches the menu.
        form = std::make_unique<MainMenu>(state);
        form->show();
        QTRY_VERIFY(::control(form.get(), QStringLiteral("FrameAB"))->isVisible());
    }

    QString outboxPath() const { return data.filePath(QStringLiteral("TAVRI/aula.sqlite")); }
    QWidget *control(const QString &name) const { return ::control(form.get(), name); }
    // The candidate label's full text, for example "Allievo: nessuno" when no one is signed in.
    QString name() const { return textOf(form.get(), QStringLiteral("AllievoL")); }

    // Signs in through the dialog; an unscripted message box fails the test.
    void signIn(const QString &code, const QString &pin)
    {
        // The watch exists before the click that opens the dialog. Its first action types code and
        // PIN and submits with Return in the PIN field; the second, a reject, is how the dialog is
        // left when the first does not close it.
        ModalWatch<SignInDialog> watch(
            [&](SignInDialog *dialog) {
                QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("CodiceT")), code);
                QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("PinT")), pin);
                QTest::keyClick(::control<QLineEdit>(dialog, QStringLiteral("PinT")), Qt::Key_Return);
            },
            [](SignInDialog *dialog) { dialog->reject(); });
        QTest::mouseClick(control(QStringLiteral("AccediP")), Qt::LeftButton);
    }
};

// Sits an AM exam without answering it, through the review; check sees the exam screen.
void sitExam(Menu &m, const std::function<void(ExamScreen *)> &check)
{
    // The exam watch acts once the screen shows its first slot. From there it opens the review and
    // confirms; Esc on the exam and Modifica on the review are the ways out when a step does not
    // close them.
    ModalWatch<ExamScreen> exam(
        [&](ExamScreen *screen) {
            check(screen);
            ModalWatch<ReviewScreen> review(
                [&](ReviewScreen *r) {
                    // Confirming asks one message, and the queued Ok answers it, so each exam sat
                    // here adds one message to the record.
                    m.services.dialogs.buttons.enqueue(Dialogs::Ok);
                    QTest::mouseClick(::control(r, QStringLiteral("ConfermaI")), Qt::LeftButton);
                },
                [](ReviewScreen *r) { QTest::mouseClick(::control(r, QStringLiteral("ModificaI")), Qt::LeftButton); });
            QTest::mouseClick(::control(screen, QStringLiteral("RiepilogoI")), Qt::LeftButton);
        },
        [](ExamScreen *screen) { QTest::keyClick(screen, Qt::Key_Escape); },
        [](ExamScreen *screen) { return screen->session().currentSlot() == 0; });
    // EsamePp(0) is the AM exam button; both watches above must exist before this click.
    QTest::mouseClick(m.control(QStringLiteral("EsamePp(0)")), Qt::LeftButton);
}

} // namespace

// Classroom-mode tests against a real database server; each test gets a fresh database holding
// candidate R1 with PIN 2468.
class TestMenuClassroom : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noPanelOutsideSchoolMode_data();
    void noPanelOutsideSchoolMode();
    void signInNameAndSignOut();
    void refusedSignInKeepsTheDialogOpen();
    void idleOnTheMenuSignsOut();
    void examSheetShowsTheCandidate();
    void namesShowAsWritten();
    void resultsWaitWhileTheServerIsAway();
    void historyIsTheCandidatesFromTheServer();
    void damagedOutboxIsNamedOnTheMenu();

private:
    // Made in init and dropped in cleanup, so no candidate or result outlives its test.
    std::unique_ptr<TestDatabase> m_db;
};

void TestMenuClassroom::init()
{
    qputenv("TAVRI_DRIVES", "");
    // "1" is school mode; the data rows below use "0" for a PC at home.
    SettingsStore::write(QStringLiteral("Autoscuola"), QStringLiteral("1"));
    m_db = std::make_unique<TestDatabase>();
    // If the database cannot be prepared, the test stops here with the reason.
    QVERIFY2(m_db->isReady(), qPrintable(m_db->problem()));
    // Every test can sign in as R1 with PIN 2468; addCandidate must return a positive value.
    QVERIFY(m_db->addCandidate(QStringLiteral("R1"), QStringLiteral("Rossi Maria"), QStringLiteral("2468")) > 0);
}

void TestMenuClassroom::cleanup()
{
    // Several tests stop the server. Starting it again here keeps a test that failed while the
    // server was down from leaving the next test without one.
    QVERIFY(TestDatabase::startServer());
    m_db.reset();
}

void TestMenuClassroom::noPanelOutsideSchoolMode_data()
{
    // One row for each way of being outside school mode: the setting off with the service present,
    // or on with no service.
    QTest::addColumn<QString>("autoscuola");
    QTest::addColumn<bool>("service");
    QTest::newRow("at home") << "0" << true;
    QTest::newRow("classroom without the service") << "1" << false;
}

void TestMenuClassroom::noPanelOutsideSchoolMode()
{
    QFETCH(QString, autoscuola);
    QFETCH(bool, service);
    SettingsStore::write(QStringLiteral("Autoscuola"), autoscuola);
    QTemporaryDir elsewhere;
    // A path in an empty temporary folder, so PostgreSQL finds no service file and the menu has no
    // school server.
    if (!service)
        qputenv("PGSERVICEFILE", elsewhere.filePath(QStringLiteral("none.conf")).toLocal8Bit());
    Menu m;
    for (const char *name : {"AllievoL", "AccediP", "EsciAllievoP", "InvioL"})
        QVERIFY2(!m.control(QString::fromLatin1(name))->isVisible(), name);
    // History stays available at home and is hidden in a classroom without the service.
    QCOMPARE(m.control(QStringLiteral("StoricoP"))->isVisible(), autoscuola == QLatin1String("0"));
    QVERIFY(!m.state.results->examCandidate());
    // Restores the test database's service file for the tests that follow.
    qputenv("PGSERVICEFILE", m_db->serviceFile().toLocal8Bit());
}

void TestMenuClassroom::signInNameAndSignOut()
{
    Menu m;
    QCOMPARE(m.name(), QStringLiteral("Allievo: nessuno"));
    QVERIFY(m.control(QStringLiteral("AccediP"))->isVisible());
    QVERIFY(!m.control(QStringLiteral("EsciAllievoP"))->isVisible());
    // Before anyone signs in there is no history to show.
    QVERIFY(!m.control(QStringLiteral("StoricoP"))->isVisible());
    // Clear of the menu's frames and pictures.
    for (const char *name : {"AllievoL", "AccediP", "InvioL"}) {
        for (const char *other : {"FrameAB", "FrameP", "Image2", "Frame1", "StoricoP"})
            QVERIFY2(!m.control(QString::fromLatin1(name))->geometry().intersects(m.control(QString::fromLatin1(other))->geometry()),
                     name);
    }

    m.signIn(QStringLiteral("R1"), QStringLiteral("2468"));
    QCOMPARE(m.name(), QStringLiteral("Allievo: Rossi Maria"));
    QVERIFY(!m.control(QStringLiteral("AccediP"))->isVisible());
    QVERIFY(m.control(QStringLiteral("EsciAllievoP"))->isVisible());
    // The history button may show only after a moment, so this check retries; the name and sign-in
    // buttons change at once.
    QTRY_VERIFY(m.control(QStringLiteral("StoricoP"))->isVisible());
    // A good sign-in asks no message.
    QVERIFY(m.services.dialogs.messages.isEmpty());

    QTest::mouseClick(m.control(QStringLiteral("EsciAllievoP")), Qt::LeftButton);
    QCOMPARE(m.name(), QStringLiteral("Allievo: nessuno"));
    QVERIFY(m.control(QStringLiteral("AccediP"))->isVisible());
    QTRY_VERIFY(!m.control(QStringLiteral("StoricoP"))->isVisible());
    // Signing out also clears the candidate that results are recorded for.
    QVERIFY(!m.state.results->examCandidate());
}

void TestMenuClassroom::refusedSignInKeepsTheDialogOpen()
{
    Menu m;
    // Answers the refusal message.
    m.services.dialogs.buttons.enqueue(Dialogs::Ok);
    bool stillOpen = false;
    QString pinAfter = QStringLiteral("not read");
    ModalWatch<SignInDialog> watch(
        [&](SignInDialog *dialog) {
            auto *pin = ::control<QLineEdit>(dialog, QStringLiteral("PinT"));
            QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("CodiceT")), QStringLiteral("R1"));
            // Only digits go into the PIN, six at most.
            QTest::keyClicks(pin, QStringLiteral("12a34567"));
            // "12a34567" loses the letter and then the 7, the seventh digit, leaving "123456".
            QCOMPARE(pin->text(), QStringLiteral("123456"));
            QTest::mouseClick(::control(dialog, QStringLiteral("OkP")), Qt::LeftButton);
            // Read inside the watch, after the refusal has been shown and before Annulla closes
            // the dialog.
            stillOpen = dialog->isVisible();
            pinAfter = pin->text();
        },
        [](SignInDialog *dialog) { QTest::mouseClick(::control(dialog, QStringLiteral("AnnullaP")), Qt::LeftButton); });
    QTest::mouseClick(m.control(QStringLiteral("AccediP")), Qt::LeftButton);
    QVERIFY(stillOpen);
    // After a refusal the PIN field is empty again.
    QCOMPARE(pinAfter, QString());
    QCOMPARE(m.services.dialogs.messages.size(), 1);
    QCOMPARE(m.services.dialogs.messages.first().text, QStringLiteral("Codice o PIN non corretti."));
    QCOMPARE(m.services.dialogs.messages.first().icon, Dialogs::Icon::Warning);
    QCOMPARE(m.name(), QStringLiteral("Allievo: nessuno"));
    QVERIFY(m.control(QStringLiteral("AccediP"))->isEnabled());
}

// Ten minutes without input on the menu sign the candidate out; an open screen keeps
// them in however long it takes.
void TestMenuClassroom::idleOnTheMenuSignsOut()
{
    Menu m;
    m.signIn(QStringLiteral("R1"), QStringLiteral("2468"));
    // One minute short of the limit the candidate is still in; the wait lets pending events run
    // against the moved clock.
    m.services.clock.advanceSeconds(Classroom::kIdleSeconds - 60);
    QTest::qWait(1200);
    QCOMPARE(m.name(), QStringLiteral("Allievo: Rossi Maria"));
    // The last minute reaches the limit exactly, and the name clears with no input at all.
    m.services.clock.advanceSeconds(60);
    QTRY_COMPARE(m.name(), QStringLiteral("Allievo: nessuno"));
}

void TestMenuClassroom::examSheetShowsTheCandidate()
{
    Menu m;
    sitExam(m, [](ExamScreen *screen) {
        // Without a candidate, the sheet's name and number stay blank.
        QCOMPARE(textOf(screen, QStringLiteral("CandidatoL")), QString());
        QCOMPARE(textOf(screen, QStringLiteral("NumeroSchedaL")), QString());
    });
    m.signIn(QStringLiteral("R1"), QStringLiteral("2468"));
    // The sheet number counts the signed-in candidate's exams, 1 then 2; the blank exam before
    // sign-in does not count.
    for (const char *number : {"1", "2"}) {
        sitExam(m, [&](ExamScreen *screen) {
            QCOMPARE(textOf(screen, QStringLiteral("CandidatoL")), QStringLiteral("Rossi Maria"));
            QCOMPARE(textOf(screen, QStringLiteral("NumeroSchedaL")), QString::fromLatin1(number));
            // Inside the boxes of the printed form.
            QVERIFY(::control(screen, QStringLiteral("Shape23"))->geometry().contains(::control(screen, QStringLiteral("CandidatoL"))->geometry()));
            QVERIFY(::control(screen, QStringLiteral("Shape24"))->geometry().contains(::control(screen, QStringLiteral("NumeroSchedaL"))->geometry()));
        });
    }
    // Both exams, sat with no answers and so with 30 errors each, must reach the server. The check
    // retries for up to a minute.
    QTRY_COMPARE_WITH_TIMEOUT(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.exams WHERE errors = 30")).toInt(), 2, 60000);
}

// A name is shown as the school wrote it, whatever it holds, never read as markup.
void TestMenuClassroom::namesShowAsWritten()
{
    // Tags, an ampersand, quotes and a dash comment, all of which would look different if the
    // label read them as markup.
    const QString name = QStringLiteral("<b>Neri</b> & 'Ugo'; --");
    QVERIFY(m_db->addCandidate(QStringLiteral("<x>'; --"), name, QStringLiteral("1357")) > 0);
    // The label looks the same when told outright that its text is plain.
    const auto showsPlainly = [](QWidget *widget) {
        auto *label = qobject_cast<QLabel *>(widget);
        const Qt::TextFormat format = label->textFormat();
        const QImage shown = label->grab().toImage();
        label->setTextFormat(Qt::PlainText);
        const QImage plain = label->grab().toImage();
        label->setTextFormat(format);
        return shown == plain;
    };
    Menu m;
    m.signIn(QStringLiteral("<x>'; --"), QStringLiteral("1357"));
    // The label's text is the prefix followed by the name, unchanged.
    QCOMPARE(m.name(), QStringLiteral("Allievo: ") + name);
    QVERIFY(showsPlainly(m.control(QStringLiteral("AllievoL"))));
    sitExam(m, [&](ExamScreen *screen) {
        QCOMPARE(textOf(screen, QStringLiteral("CandidatoL")), name);
        QVERIFY(showsPlainly(::control(screen, QStringLiteral("CandidatoL"))));
    });
}

// The server stops: the candidate's results wait on the PC and the menu says how many;
// once the server is back they go, and the notice goes with them.
void TestMenuClassroom::resultsWaitWhileTheServerIsAway()
{
    Menu m;
    m.signIn(QStringLiteral("R1"), QStringLiteral("2468"));
    // The server goes down after sign-in, so the candidate is known but nothing can be sent.
    QVERIFY(TestDatabase::stopServer());
    sitExam(m, [](ExamScreen *) {});
    // One practice answer besides the exam, so two results wait.
    m.state.results->recordPracticeAnswer({m.services.clock.now(), QStringLiteral("AB"), QStringLiteral("11001 01"), QLatin1Char('V'), true});
    // The count can take up to a minute to reflect the failed sends.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(m.form.get(), QStringLiteral("InvioL")),
                              QStringLiteral("2 risultati in attesa di invio al server della scuola"), 60000);
    QVERIFY(m.control(QStringLiteral("InvioL"))->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(m.control(QStringLiteral("InvioL"))->toolTip().contains(QStringLiteral("server della scuola")), 60000);
    QVERIFY(TestDatabase::startServer());
    // Once the server is back, the waiting results go and the notice hides, up to a minute later.
    QTRY_VERIFY_WITH_TIMEOUT(!m.control(QStringLiteral("InvioL"))->isVisible(), 60000);
    // 31 rows: the exam's 30 plus the single practice answer.
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT count(*) FROM tavri.answers")).toInt(), 31);
}

// "Storico" shows the signed-in candidate's own results as the server has them; with
// the server away it says so and opens nothing.
void TestMenuClassroom::historyIsTheCandidatesFromTheServer()
{
    // A second candidate, whose exam must never show in R1's history.
    QVERIFY(m_db->addCandidate(QStringLiteral("B2"), QStringLiteral("Bianchi Luca"), QStringLiteral("1357")) > 0);
    Menu m;
    m.signIn(QStringLiteral("B2"), QStringLiteral("1357"));
    sitExam(m, [](ExamScreen *) {});
    QTest::mouseClick(m.control(QStringLiteral("EsciAllievoP")), Qt::LeftButton);
    m.signIn(QStringLiteral("R1"), QStringLiteral("2468"));
    QTRY_VERIFY(m.control(QStringLiteral("StoricoP"))->isVisible());
    {
        ModalWatch<HistoryScreen> watch(
            [](HistoryScreen *screen) {
                // R1 has no exams yet, so neither the default view nor category 1 shows B2's exam.
                QVERIFY(screen->summary().exams.isEmpty());
                screen->showCategory(1);
                QVERIFY(screen->summary().exams.isEmpty());
            },
            [](HistoryScreen *screen) { QTest::keyClick(screen, Qt::Key_Escape); });
        QTest::mouseClick(m.control(QStringLiteral("StoricoP")), Qt::LeftButton);
    }
    // R1's own exam, which the history must now show.
    sitExam(m, [](ExamScreen *) {});
    {
        ModalWatch<HistoryScreen> watch(
            [](HistoryScreen *screen) {
                screen->showCategory(1);
                QCOMPARE(screen->summary().exams.size(), 1);
                // The unanswered exam counts 30 errors, and its chapters are summarised as well.
                QCOMPARE(screen->summary().exams.first().errors, 30);
                QVERIFY(!screen->summary().chapters.isEmpty());
            },
            [](HistoryScreen *screen) { QTest::keyClick(screen, Qt::Key_Escape); });
        QTest::mouseClick(m.control(QStringLiteral("StoricoP")), Qt::LeftButton);
    }

    // Only the exams' confirmations were asked.
    const int asked = m.services.dialogs.messages.size();
    // One confirmation for B2's exam and one for R1's.
    QCOMPARE(asked, 2);
    QVERIFY(TestDatabase::stopServer());
    // Answers the warning that the history button gives while the server is down.
    m.services.dialogs.buttons.enqueue(Dialogs::Ok);
    QTest::mouseClick(m.control(QStringLiteral("StoricoP")), Qt::LeftButton);
    QCOMPARE(m.services.dialogs.messages.size(), asked + 1);
    QCOMPARE(m.services.dialogs.messages.last().icon, Dialogs::Icon::Warning);
    QVERIFY2(m.services.dialogs.messages.last().text.startsWith(QStringLiteral("Lo storico non si può mostrare ora. Il server della scuola non risponde")),
             qPrintable(m.services.dialogs.messages.last().text));
    // No history screen is left open behind the warning.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(m.control(QStringLiteral("StoricoP"))->isEnabled());
}

// An outbox a disk damaged is moved aside at start: the user is told once, the red
// notice keeps naming the file moved aside for the instructor, and candidates sign in.
void TestMenuClassroom::damagedOutboxIsNamedOnTheMenu()
{
    Menu m(QByteArray(8192, '\xA5'));
    // The notice may show only after start-up work, so this check retries.
    QTRY_VERIFY(m.control(QStringLiteral("GuastoL"))->isVisible());
    QCOMPARE(m.services.dialogs.messages.size(), 1);
    QCOMPARE(m.services.dialogs.messages.first().icon, Dialogs::Icon::Warning);
    // The damaged file keeps its path, with ".guasto-" and today's ISO date appended.
    const QString movedTo = m.outboxPath() + QStringLiteral(".guasto-") + QDate::currentDate().toString(Qt::ISODate);
    QVERIFY(QFile::exists(movedTo));
    // The warning names the full moved path with the platform's separators, while the notice names
    // only the file.
    QVERIFY2(m.services.dialogs.messages.first().text.contains(QDir::toNativeSeparators(movedTo)),
             qPrintable(m.services.dialogs.messages.first().text));
    QVERIFY(textOf(m.form.get(), QStringLiteral("GuastoL")).contains(QFileInfo(movedTo).fileName()));
    // Sign-in still works, and the notice stays after it.
    m.signIn(QStringLiteral("R1"), QStringLiteral("2468"));
    QCOMPARE(m.name(), QStringLiteral("Allievo: Rossi Maria"));
    QVERIFY(m.control(QStringLiteral("GuastoL"))->isVisible());
}

QTEST_MAIN(TestMenuClassroom)
#include "tst_menuclassroom.moc"
