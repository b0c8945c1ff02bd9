// The instructors' area against a real server, through its screens: the menu's way in
// and its refusals, the candidates a classroom PC then signs in with (a generated PIN,
// a new PIN, a removed candidate), a taken code that changes nothing, the filter, the
// candidate's results, printing, a server that stops and comes back, the idle close.
#include "../PasswordRole.h"
#include "../../results/ResultsFixtures.h"
#include "app/MainMenu.h"
#include "classroom/ClassTableModel.h"
#include "classroom/Classroom.h"
#include "classroom/InstructorSession.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"
#include "classroom/ui/CandidateDialog.h"
#include "classroom/ui/InstructorArea.h"
#include "classroom/ui/InstructorSignInDialog.h"
#include "core/AppState.h"
#include "platform/SettingsStore.h"
#include "results/ui/HistoryScreen.h"
#include "widgets/FlatButton.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServer.h"
#include "TestServices.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// Builds the main menu in a throwaway setting. XDG_DATA_HOME points at the temporary folder, the
// app state gets the test services, and two banks are written to the test folder; only then is
// MainMenu made and shown. Members are built in declaration order and destroyed in reverse, so the
// form goes first while the state and services it was given still exist.
struct Menu
{
    QTemporaryDir data;
    TestFolder folder;
    TestServices services;
    AppState state;
    std::unique_ptr<MainMenu> form;

    Menu()
    {
        // Set before MainMenu is constructed and not restored afterwards, so each new Menu
        // overwrites it with its own folder.
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        state.services = services.services();
        // Both banks exist before the menu is built. screenReadersHearTheNames relies on them
        // being loaded for the table's last column, the chance of passing.
        folder.writeBank(QStringLiteral("TAVRI.SET"), syntheticBank(ChapterTable::ab(), 10));
        folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
        form = std::make_unique<MainMenu>(state);
        form->show();
        // Showing is asynchronous, so QTRY_VERIFY keeps the event loop running until FrameAB is
        // visible or the wait runs out.
        QTRY_VERIFY(::control(form.get(), QStringLiteral("FrameAB"))->isVisible());
    }
};

// The area open on its own over the menu, signed in as the instructors' role.
struct Area
{
    // Declared first because the session below is built on menu.services.clock.
    Menu menu;
    // Runs on the test clock, so advanceSeconds in closesAfterFiveIdleMinutes moves the session's
    // idle time without real waiting.
    InstructorSession session{menu.services.clock};
    std::unique_ptr<InstructorArea> screen;

    Area()
    {
        // Signs in directly with the instructors' role and an empty password, skipping the sign-in
        // dialog that signInFromTheMenu covers.
        QCOMPARE(session.signIn(QStringLiteral("tavri_istruttore"), QString()).outcome, InstructorSession::Outcome::SignedIn);
        // The menu form is the parent, so the area stands over the menu as it would when opened
        // from it.
        screen = std::make_unique<InstructorArea>(menu.state, session, menu.form.get());
        screen->show();
        screen->activateWindow();
        // Waiting for activation lets the tests' key clicks, such as Ctrl+R or F5, reach the area
        // rather than the menu.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    }

    QWidget *control(const QString &name) const { return ::control(screen.get(), name); }
    void click(const QString &name) const { QTest::mouseClick(control(name), Qt::LeftButton); }
    // Reads column 0 of the model the table itself shows. The list therefore follows the view's
    // row order and any filter typed into CercaT, as filterAndCandidateResults shows with "bian"
    // leaving only B2.
    QStringList codes() const
    {
        QStringList list;
        const QAbstractItemModel *shown = ::control<QTableView>(screen.get(), QStringLiteral("AllieviG"))->model();
        for (int row = 0; row < shown->rowCount(); ++row)
            list << shown->index(row, 0).data().toString();
        return list;
    }
    // Makes the row of the given code current in the table; the QVERIFY fails the test when the
    // code is not listed.
    void choose(const QString &code) const
    {
        auto *table = ::control<QTableView>(screen.get(), QStringLiteral("AllieviG"));
        const int row = codes().indexOf(code);
        QVERIFY(row >= 0);
        table->setCurrentIndex(table->model()->index(row, 1));
    }
    // The scripted dialogs answer prompts from the buttons queue, so tests enqueue an answer
    // before the action that asks, then read what was said from messages.
    const ScriptedDialogs &dialogs() const { return menu.services.dialogs; }
    ScriptedDialogs &dialogs() { return menu.services.dialogs; }
};

// Fills the candidate dialog; pin empty: "Genera PIN". Returns the PIN the dialog saved
// through *pin, empty when it stayed open (then left with Annulla).
void fillCandidate(Area &a, const QString &button, const QString &code, const QString &name, const QString &typed, QString *pin)
{
    // The first handler works the CandidateDialog once it is open; the second clicks AnnullaP on
    // it.
    ModalWatch<CandidateDialog> watch(
        [&](CandidateDialog *dialog) {
            // An empty code means the dialog edits a chosen candidate, as with NuovoPinP, so
            // CodiceT and NomeT are left alone.
            if (!code.isEmpty()) {
                QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("CodiceT")), code);
                QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("NomeT")), name);
            }
            auto *first = ::control<QLineEdit>(dialog, QStringLiteral("PinT"));
            auto *second = ::control<QLineEdit>(dialog, QStringLiteral("ConfermaPinT"));
            if (typed.isEmpty()) {
                // Generating fills both PIN fields and switches PinT to normal echo so the
                // instructor can read the PIN, which PinGeneratoL also shows.
                QTest::mouseClick(::control(dialog, QStringLiteral("GeneraPinP")), Qt::LeftButton);
                QCOMPARE(first->echoMode(), QLineEdit::Normal);
                QVERIFY(textOf(dialog, QStringLiteral("PinGeneratoL")).contains(first->text()));
            } else {
                // Typed PINs go into both fields and stay hidden behind password echo.
                QTest::keyClicks(first, typed);
                QTest::keyClicks(second, typed);
                QCOMPARE(first->echoMode(), QLineEdit::Password);
            }
            // Save is only reached with both fields equal; takenCodeChangesNothing covers the
            // refusal when they differ.
            QCOMPARE(first->text(), second->text());
            // A dialog that Save closed or destroyed counts as saved. One still visible means Save
            // was refused, and *pin comes back empty.
            QPointer<CandidateDialog> open(dialog);
            QTest::mouseClick(::control(dialog, QStringLiteral("SalvaP")), Qt::LeftButton);
            *pin = open && open->isVisible() ? QString() : dialog->savedPin();
        },
        [](CandidateDialog *dialog) { QTest::mouseClick(::control(dialog, QStringLiteral("AnnullaP")), Qt::LeftButton); });
    // The click opens the dialog, and ModalWatch has worked it by the time the click returns, so
    // callers can check *pin straight away.
    a.click(button);
}

// Signs in the way a classroom PC does: its own Classroom on the classroom service, with a real
// clock and a temporary outbox, apart from the area's session. If the classroom cannot start, a
// default-constructed result is returned.
Candidates::SignIn classroomSignIn(const QString &code, const QString &pin)
{
    // Removed on return, so each sign-in starts from an empty outbox.
    QTemporaryDir dir;
    SystemClock clock;
    Classroom classroom(clock, dir.filePath(QStringLiteral("outbox")), ServerConnection::classroomService());
    if (!classroom.start())
        return {};
    return classroom.signIn(code, pin);
}

} // namespace

class TestInstructorArea : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void signInFromTheMenu_data();
    void signInFromTheMenu();
    void generatedPinSignsTheCandidateIn();
    void newPinAndRemoval();
    void takenCodeChangesNothing();
    void filterAndCandidateResults();
    void printsTheClassReport();
    void serverStopsAndComesBack();
    void closesAfterFiveIdleMinutes();
    void screenReadersHearTheNames_data();
    void screenReadersHearTheNames();

private:
    // Rebuilt for every test by init, so each test begins with the same candidate rows.
    std::unique_ptr<TestDatabase> m_db;
};

void TestInstructorArea::init()
{
    qputenv("TAVRI_DRIVES", "");
    SettingsStore::write(QStringLiteral("Autoscuola"), QStringLiteral("1"));
    // Each test gets a fresh database holding one candidate, R1 "Rossi Maria" with PIN 2468, the
    // single row most tests expect codes() to show.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->isReady(), qPrintable(m_db->problem()));
    QVERIFY(m_db->addCandidate(QStringLiteral("R1"), QStringLiteral("Rossi Maria"), QStringLiteral("2468")) > 0);
}

void TestInstructorArea::cleanup()
{
    // The server is started again before the database goes, so a test that stopped it and then
    // failed still leaves a running server for the next one.
    QVERIFY(TestDatabase::startServer());
    m_db.reset();
}

// Ctrl+I on the menu asks for the role and password; a refusal is told and the dialog
// stays, the right ones open the area on the class.
void TestInstructorArea::signInFromTheMenu_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    // Each row is a refusal the dialog must survive before the right role and password get in; the
    // classroom role exists but lacks the instructors' rights.
    QTest::newRow("wrong password") << kPasswordRole << "sbagliata" << "Ruolo o password non corretti";
    QTest::newRow("classroom role") << "tavri_aula" << "" << "non ha i permessi degli istruttori";
}

void TestInstructorArea::signInFromTheMenu()
{
    QFETCH(QString, role);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    QVERIFY(requirePassword());
    Menu m;
    QTRY_VERIFY(::control(m.form.get(), QStringLiteral("AreaIstruttoreP"))->isVisible());
    bool areaSeen = false;
    ModalWatch<InstructorSignInDialog> watch(
        [&](InstructorSignInDialog *dialog) {
            auto *roleField = ::control<QLineEdit>(dialog, QStringLiteral("RuoloT"));
            auto *passwordField = ::control<QLineEdit>(dialog, QStringLiteral("PasswordT"));
            QCOMPARE(passwordField->echoMode(), QLineEdit::Password);
            QTest::keyClicks(roleField, role);
            QTest::keyClicks(passwordField, password);
            // Ok is queued before Return, so the refusal message has its answer when it appears.
            m.services.dialogs.buttons.enqueue(Dialogs::Ok);
            QTest::keyClick(passwordField, Qt::Key_Return);
            // Exactly one message is expected, the refusal, and its text must contain the row's
            // phrase.
            QCOMPARE(m.services.dialogs.messages.size(), 1);
            QVERIFY2(m.services.dialogs.messages.at(0).text.contains(refusal), qPrintable(m.services.dialogs.messages.at(0).text));
            // After a refusal the dialog stays open and the password field is cleared, so the
            // right password is typed into an empty field.
            QVERIFY(dialog->isVisible());
            QVERIFY(passwordField->text().isEmpty());

            roleField->setText(kPasswordRole);
            QTest::keyClicks(passwordField, kPassword);
            // A successful sign-in closes the dialog and opens the area, which the second watch
            // below handles.
            QTest::mouseClick(::control(dialog, QStringLiteral("EntraP")), Qt::LeftButton);
        },
        [](InstructorSignInDialog *dialog) { dialog->reject(); });
    // The area opens on the class from init, one row for R1; Escape closes it.
    ModalWatch<InstructorArea> area(
        [&](InstructorArea *screen) {
            areaSeen = true;
            QCOMPARE(screen->model().rowCount(), 1);
        },
        [](InstructorArea *screen) { QTest::keyClick(screen, Qt::Key_Escape); });
    // The whole chain, the sign-in dialog and then the area, runs inside this key click.
    QTest::keyClick(m.form.get(), Qt::Key_I, Qt::ControlModifier);
    // Fails when the sign-in never led to the area.
    QVERIFY(areaSeen);
}

void TestInstructorArea::generatedPinSignsTheCandidateIn()
{
    Area a;
    QString pin;
    fillCandidate(a, QStringLiteral("NuovoAllievoP"), QStringLiteral("N7"), QStringLiteral("Neri Nino"), QString(), &pin);
    // A generated PIN has six characters, against the four-digit typed PINs elsewhere.
    QCOMPARE(pin.size(), 6);
    // The new candidate joins the list without reopening the area; the expected order is N7 then
    // R1.
    QCOMPARE(a.codes(), (QStringList{QStringLiteral("N7"), QStringLiteral("R1")}));
    QVERIFY(a.control(QStringLiteral("PinL"))->isVisible());
    // After a save with a generated PIN, PinL shows that PIN on the area itself.
    QVERIFY(textOf(a.screen.get(), QStringLiteral("PinL")).contains(pin));
    // The PIN works for a classroom PC at once, against the real server.
    QCOMPARE(classroomSignIn(QStringLiteral("N7"), pin).outcome, Candidates::SignIn::Outcome::SignedIn);

    QVERIFY(a.control(QStringLiteral("FoglioPinP"))->isVisible());
    // Ctrl+G prints the PIN sheet while FoglioPinP is shown.
    QTest::keyClick(a.screen.get(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(a.menu.services.printer.jobs.size(), 1);
    const RecordingPrinter::Job &sheet = a.menu.services.printer.jobs.at(0);
    for (const QString &shown : {QStringLiteral("N7"), QStringLiteral("Neri Nino"), pin})
        QVERIFY(QString::fromUtf8(sheet.page).contains(shown));
    // The sheet goes to a printer the instructor is asked for.
    QVERIFY(sheet.askForPrinter);
    // Whatever HTML file the job names must be gone once printing returns, so the PIN is not left
    // on disk.
    QVERIFY2(!QFile::exists(sheet.htmlPath), "the PIN stays on the PC");

    // The next action takes the PIN off the screen.
    fillCandidate(a, QStringLiteral("NuovoAllievoP"), QStringLiteral("N8"), QStringLiteral("Neri Nina"), QStringLiteral("1357"), &pin);
    QCOMPARE(pin, QStringLiteral("1357"));
    // A typed PIN is not shown, and the earlier PIN is gone too, so PinL and FoglioPinP are both
    // hidden.
    QVERIFY(!a.control(QStringLiteral("PinL"))->isVisible());
    QVERIFY(!a.control(QStringLiteral("FoglioPinP"))->isVisible());
    QCOMPARE(classroomSignIn(QStringLiteral("N8"), pin).outcome, Candidates::SignIn::Outcome::SignedIn);
}

void TestInstructorArea::newPinAndRemoval()
{
    Area a;
    // NuovoPinP acts on the current row, so R1 is chosen first. fillCandidate gets no code, so
    // only the PIN fields are filled.
    a.choose(QStringLiteral("R1"));
    QString pin;
    fillCandidate(a, QStringLiteral("NuovoPinP"), QString(), QString(), QStringLiteral("8642"), &pin);
    QCOMPARE(pin, QStringLiteral("8642"));
    // The new PIN replaces the old: 2468 from init is refused and 8642 is accepted.
    QCOMPARE(classroomSignIn(QStringLiteral("R1"), QStringLiteral("2468")).outcome, Candidates::SignIn::Outcome::Refused);
    QCOMPARE(classroomSignIn(QStringLiteral("R1"), QStringLiteral("8642")).outcome, Candidates::SignIn::Outcome::SignedIn);

    // Answering No to the removal question keeps R1 in the list.
    a.dialogs().buttons.enqueue(Dialogs::No);
    a.click(QStringLiteral("RimuoviP"));
    QCOMPARE(a.codes(), QStringList{QStringLiteral("R1")});
    a.dialogs().buttons.enqueue(Dialogs::Yes);
    // Ctrl+R removes the current candidate too, and this time the question is answered Yes.
    QTest::keyClick(a.screen.get(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(a.dialogs().messages.last().text.contains(QStringLiteral("I suoi risultati restano sul server")));
    QCOMPARE(a.codes(), QStringList());
    // A removed candidate can no longer sign in, even with the PIN that worked above.
    QCOMPARE(classroomSignIn(QStringLiteral("R1"), QStringLiteral("8642")).outcome, Candidates::SignIn::Outcome::Refused);

    // Nobody left to choose.
    a.dialogs().buttons.enqueue(Dialogs::Ok);
    // With the list empty no row is current, so NuovoPinP only tells the instructor to choose a
    // candidate.
    a.click(QStringLiteral("NuovoPinP"));
    QVERIFY(a.dialogs().messages.last().text.contains(QStringLiteral("Scegli prima un allievo")));
}

void TestInstructorArea::takenCodeChangesNothing()
{
    Area a;
    // Joins every candidate's code, name and PIN hash into one value through the admin connection.
    // Comparing it at the end shows that neither refused save wrote anything.
    const QVariant before = m_db->adminValue(QStringLiteral("SELECT string_agg(code || full_name || pin_hash, ',') FROM tavri.candidates"));
    // One Ok is queued for each of the two refusals the dialog shows.
    a.dialogs().buttons.enqueue(Dialogs::Ok);
    a.dialogs().buttons.enqueue(Dialogs::Ok);
    QString pin;
    ModalWatch<CandidateDialog> watch(
        [&](CandidateDialog *dialog) {
            QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("CodiceT")), QStringLiteral("R1"));
            QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("NomeT")), QStringLiteral("Altro Nome"));
            QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("PinT")), QStringLiteral("1234"));
            // The confirmation differs from the PIN, so the first Save is refused for the
            // mismatch.
            QTest::keyClicks(::control<QLineEdit>(dialog, QStringLiteral("ConfermaPinT")), QStringLiteral("4321"));
            QTest::mouseClick(::control(dialog, QStringLiteral("SalvaP")), Qt::LeftButton);
            QVERIFY(a.dialogs().messages.last().text.contains(QStringLiteral("non coincidono")));
            ::control<QLineEdit>(dialog, QStringLiteral("ConfermaPinT"))->setText(QStringLiteral("1234"));
            // With matching PINs, the save is refused because R1 already belongs to Rossi Maria,
            // and the dialog stays open for the fallback to cancel.
            QTest::mouseClick(::control(dialog, QStringLiteral("SalvaP")), Qt::LeftButton);
            QVERIFY(a.dialogs().messages.last().text.contains(QStringLiteral("è già di un altro allievo")));
            QVERIFY(dialog->isVisible());
        },
        [](CandidateDialog *dialog) { QTest::mouseClick(::control(dialog, QStringLiteral("AnnullaP")), Qt::LeftButton); });
    // Ctrl+N opens the new-candidate dialog that the watch above works.
    QTest::keyClick(a.screen.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(a.codes(), QStringList{QStringLiteral("R1")});
    QCOMPARE(m_db->adminValue(QStringLiteral("SELECT string_agg(code || full_name || pin_hash, ',') FROM tavri.candidates")), before);
}

void TestInstructorArea::filterAndCandidateResults()
{
    // B2 is added straight to the database, and its id identifies it to the results store below.
    const int id = m_db->addCandidate(QStringLiteral("B2"), QStringLiteral("Bianchi Luca"), QStringLiteral("1357"));
    {
        ServerConnection classroom(ServerConnection::classroomService());
        QVERIFY(classroom.open());
        ServerResultsStore store(classroom.db(), {id, QStringLiteral("B2"), QStringLiteral("Bianchi Luca"), 0}, QStringLiteral("1357"));
        QVERIFY(store.recordExam(examWithErrors(QDateTime::currentDateTime().addDays(-1), 2)));
    }
    Area a;
    QCOMPARE(a.codes(), (QStringList{QStringLiteral("R1"), QStringLiteral("B2")}));
    auto *filter = ::control<QLineEdit>(a.screen.get(), QStringLiteral("CercaT"));
    // Lower-case "bian" still matches "Bianchi Luca", leaving only B2 listed.
    QTest::keyClicks(filter, QStringLiteral("bian"));
    QCOMPARE(a.codes(), QStringList{QStringLiteral("B2")});
    // Return in the filter moves focus to the table.
    QTest::keyClick(filter, Qt::Key_Return);
    auto *table = ::control<QTableView>(a.screen.get(), QStringLiteral("AllieviG"));
    QCOMPARE(a.screen->focusWidget(), table);
    // Row 0 is B2, the only row the filter leaves.
    table->setCurrentIndex(table->model()->index(0, 0));
    // The candidate's history shows the one exam recorded above with its two errors, and the
    // window title names the candidate.
    ModalWatch<HistoryScreen> history(
        [](HistoryScreen *screen) {
            QCOMPARE(screen->summary().exams.size(), 1);
            QCOMPARE(screen->summary().exams.at(0).errors, 2);
            QVERIFY(screen->windowTitle().contains(QStringLiteral("Bianchi Luca")));
        },
        [](HistoryScreen *screen) { QTest::keyClick(screen, Qt::Key_Escape); });
    // Return on the table opens the current candidate's results.
    QTest::keyClick(table, Qt::Key_Return);
}

void TestInstructorArea::printsTheClassReport()
{
    Area a;
    // Ctrl+S prints the class report: one job, to a printer the instructor is asked for, listing
    // the class's only candidate.
    QTest::keyClick(a.screen.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(a.menu.services.printer.jobs.size(), 1);
    QVERIFY(a.menu.services.printer.jobs.at(0).askForPrinter);
    QVERIFY(QString::fromUtf8(a.menu.services.printer.jobs.at(0).page).contains(QStringLiteral("Rossi Maria")));
}

// The server stops with the screen open: an action says so within the connection's
// wait and changes nothing; once the server is back, the same screen works.
void TestInstructorArea::serverStopsAndComesBack()
{
    Area a;
    // The server is stopped while the area is open and signed in.
    QVERIFY(TestDatabase::stopServer());
    // Ok answers the message the failed action shows.
    a.dialogs().buttons.enqueue(Dialogs::Ok);
    QElapsedTimer timer;
    timer.start();
    // F5 makes the area go back to the server, which is not answering.
    QTest::keyClick(a.screen.get(), Qt::Key_F5);
    // The failure must be reported within 20000 ms of the key press.
    QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(a.dialogs().messages.last().text.contains(QStringLiteral("si è interrotto")), qPrintable(a.dialogs().messages.last().text));
    // Besides the message, StatoL says the server is not answering.
    QVERIFY(textOf(a.screen.get(), QStringLiteral("StatoL")).contains(QStringLiteral("non risponde")));
    // The list keeps what it showed before the failure.
    QCOMPARE(a.codes(), QStringList{QStringLiteral("R1")});

    QVERIFY(TestDatabase::startServer());
    QString pin;
    // The same screen adds a candidate once the server is back, without being reopened or signed
    // in again.
    fillCandidate(a, QStringLiteral("NuovoAllievoP"), QStringLiteral("N9"), QStringLiteral("Nuovi Nora"), QStringLiteral("2580"), &pin);
    QCOMPARE(pin, QStringLiteral("2580"));
    QCOMPARE(a.codes(), (QStringList{QStringLiteral("N9"), QStringLiteral("R1")}));
}

void TestInstructorArea::closesAfterFiveIdleMinutes()
{
    Area a;
    // Puts the clock ten seconds short of the idle limit, measured from the sign-in in Area.
    a.menu.services.clock.advanceSeconds(InstructorSession::kIdleSeconds - 10);
    // Real time passes so the area has a chance to check the advanced clock; it must still be
    // open.
    QTest::qWait(1500);
    QVERIFY(a.screen->isVisible());
    // Input keeps it open; time spent in a dialog over the screen counts, and the dialog
    // goes with the screen.
    ModalWatch<CandidateDialog> watch(
        [&](CandidateDialog *dialog) {
            QPointer<CandidateDialog> open(dialog);
            // The click that opened this dialog was input, so a further kIdleSeconds puts the
            // clock a whole limit past it. The dialog must then close within 20 s of real time.
            a.menu.services.clock.advanceSeconds(InstructorSession::kIdleSeconds);
            QTRY_VERIFY_WITH_TIMEOUT(!open || !open->isVisible(), 20000);
        },
        [](CandidateDialog *dialog) { dialog->reject(); });
    a.click(QStringLiteral("NuovoAllievoP"));
    // The area closes as well: it records that it closed for idleness, signs the session out and
    // shows no message through the dialogs.
    QTRY_VERIFY_WITH_TIMEOUT(!a.screen->isVisible(), 20000);
    QVERIFY(a.screen->closedForIdle());
    QVERIFY(!a.session.isSignedIn());
    QVERIFY(a.dialogs().messages.isEmpty());
}

// The names a screen reader (and the checks that drive the screens through AT-SPI) finds
// the controls by.
void TestInstructorArea::screenReadersHearTheNames_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // Short names for the two roles most rows use; the table row casts QAccessible::Table to int
    // the same way.
    const int text = QAccessible::EditableText, button = QAccessible::Button;
    // Each row gives the form, the control's object name, the name a screen reader must hear and
    // the accessible role.
    QTest::newRow("role") << "signIn" << "RuoloT" << "Ruolo" << text;
    QTest::newRow("password") << "signIn" << "PasswordT" << "Password" << text;
    QTest::newRow("enter") << "signIn" << "EntraP" << "Entra" << button;
    QTest::newRow("cancel sign-in") << "signIn" << "AnnullaP" << "Annulla" << button;
    QTest::newRow("code") << "candidate" << "CodiceT" << "Codice" << text;
    QTest::newRow("name") << "candidate" << "NomeT" << "Cognome e nome" << text;
    QTest::newRow("PIN") << "candidate" << "PinT" << "PIN" << text;
    QTest::newRow("PIN again") << "candidate" << "ConfermaPinT" << "Conferma PIN" << text;
    QTest::newRow("generate") << "candidate" << "GeneraPinP" << "Genera PIN" << button;
    QTest::newRow("save") << "candidate" << "SalvaP" << "Salva" << button;
    QTest::newRow("cancel candidate") << "candidate" << "AnnullaP" << "Annulla" << button;
    QTest::newRow("table") << "area" << "AllieviG" << "Allievi" << int(QAccessible::Table);
    QTest::newRow("new candidate") << "area" << "NuovoAllievoP" << "Nuovo allievo" << button;
    QTest::newRow("new PIN") << "area" << "NuovoPinP" << "Nuovo PIN" << button;
    QTest::newRow("remove") << "area" << "RimuoviP" << "Rimuovi" << button;
    QTest::newRow("print") << "area" << "StampaP" << "Stampa" << button;
    QTest::newRow("PIN sheet") << "area" << "FoglioPinP" << "Stampa foglio PIN" << button;
}

void TestInstructorArea::screenReadersHearTheNames()
{
    QFETCH(QString, form);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    Area a;
    // The dialogs are made directly over the same state and session, without being shown, so their
    // controls can be queried.
    InstructorSignInDialog signIn(a.menu.state, a.session);
    CandidateDialog candidate(a.menu.state, {});
    // signIn and candidate pick the dialogs above; any other form means the area.
    QWidget *owner = form == QLatin1String("signIn") ? static_cast<QWidget *>(&signIn)
                     : form == QLatin1String("candidate") ? static_cast<QWidget *>(&candidate)
                                                          : a.screen.get();
    // The control is found by object name, and Qt's accessibility layer gives the interface a
    // screen reader would use.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(::control(owner, control));
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
    // The password field must also be reported as a password edit.
    if (control == QLatin1String("PasswordT"))
        QVERIFY(iface->state().passwordEdit);
    // For the table, the column descriptions must match the report's field titles in the same
    // order.
    if (role == QAccessible::Table) {
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        QStringList headers;
        for (int column = 0; column < table->columnCount(); ++column)
            headers << table->columnDescription(column);
        QCOMPARE(headers, a.screen->model().report().fieldTitles());
        // With the banks loaded, the chance of passing is the table's last column.
        QCOMPARE(headers.last(), QStringLiteral("Probabilità di superare l'esame"));
    }
}

QTEST_MAIN(TestInstructorArea)
#include "tst_instructorarea.moc"
