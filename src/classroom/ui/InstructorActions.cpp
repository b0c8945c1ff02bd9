// The instructors' area: what its buttons do, and the visit from sign-in to close.
#include "classroom/ui/InstructorArea.h"

#include "classroom/CandidateResults.h"
#include "classroom/ClassReportPage.h"
#include "classroom/ClassTableModel.h"
#include "classroom/InstructorSession.h"
#include "classroom/PinSheet.h"
#include "classroom/ui/CandidateDialog.h"
#include "classroom/ui/InstructorSignInDialog.h"
#include "core/AppState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/ProgramFolder.h"
#include "results/ResultsSnapshot.h"
#include "results/ui/HistoryScreen.h"
#include "widgets/FormBehaviour.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryFile>

namespace {

// The TMP folder under the program's folder; printReport and printPinSheet both create it on
// demand and write their pages into it.
QString tempFolder()
{
    return programPath(QStringLiteral("\\TMP"));
}

} // namespace

void InstructorArea::go(AppState &state, QWidget *parent)
{
    // The session outlives both dialogs below. Each dialog sits in its own block, so it is
    // destroyed before session.close() runs; the sign-in dialog empties its fields as it closes.
    InstructorSession session(*state.services.clock);
    {
        InstructorSignInDialog signIn(state, session, parent);
        // Cancelling, or closing the dialog without a successful sign-in, returns here without
        // reaching session.close().
        if (signIn.exec() != QDialog::Accepted)
            return;
    }
    bool idle = false;
    {
        InstructorArea area(state, session, parent);
        area.exec();
        // Read before the block ends and the area is destroyed. After an idle close, checkIdle has
        // already called close on the session, so close is called a second time below.
        idle = area.closedForIdle();
    }
    session.close();
    // The notice comes after the area is gone, so it shows over the parent rather than over a
    // screen that is closing.
    if (idle)
        state.services.dialogs->message(parent, Dialogs::Icon::Information,
                                        QStringLiteral("L'area istruttore si è chiusa dopo 5 minuti senza attività."));
}

void InstructorArea::addCandidate()
{
    // Clears the PIN of an earlier action from the screen and from the sheet fields, so Ctrl+G
    // cannot print a stale PIN while this dialog is open or after it is cancelled.
    showPin(QString(), QString(), QString());
    // The dialog saves through this callback into the session; the empty code and name give a
    // blank form for a new candidate.
    CandidateDialog dialog(
        m_state,
        [this](const QString &code, const QString &name, const QString &pin, QString *problem) {
            return m_session.addCandidate(code, name, pin, problem);
        },
        QString(), QString(), this);
    // checkIdle may have rejected this dialog on its way to closing the area. The flag stops a
    // refresh from running on a session that is already closed.
    if (dialog.exec() != QDialog::Accepted || m_closedForIdle)
        return;
    // The refresh brings in the new row, and clearing the search makes sure the filter does not
    // hide it before select makes it current.
    refresh();
    m_cerca->clear();
    select(dialog.code());
    if (dialog.pinGenerated())
        showPin(dialog.code(), dialog.name(), dialog.savedPin());
}

void InstructorArea::newPin()
{
    showPin(QString(), QString(), QString());
    const QString code = chosenCode(true);
    if (code.isEmpty())
        return;
    // The code came from the current row of this same model, so rowOf finds it and at() stays in
    // range.
    const CandidateReport &line = m_model->report().candidates.at(m_model->rowOf(code));
    CandidateDialog dialog(
        m_state,
        [this](const QString &code, const QString &, const QString &pin, QString *problem) {
            // Only the PIN changes here, so the name argument is ignored.
            return m_session.setPin(code, pin, problem);
        },
        code, line.candidate.name, this);
    if (dialog.exec() != QDialog::Accepted || m_closedForIdle)
        return;
    refresh();
    select(dialog.code());
    if (dialog.pinGenerated())
        showPin(dialog.code(), dialog.name(), dialog.savedPin());
}

void InstructorArea::removeCandidate()
{
    showPin(QString(), QString(), QString());
    const QString code = chosenCode(true);
    if (code.isEmpty())
        return;
    const QString name = m_model->report().candidates.at(m_model->rowOf(code)).candidate.name;
    // Defaults to No, so a stray Enter does not remove anyone.
    const Dialogs::Button answer = m_state.services.dialogs->message(
        this, Dialogs::Icon::Question,
        QStringLiteral("Rimuovere %1 (codice %2) dagli elenchi della scuola?\n\nI suoi risultati restano sul server della scuola."
                       " Il codice non darà più accesso in aula e resterà occupato.")
            .arg(name, code),
        Dialogs::Yes | Dialogs::No, Dialogs::No);
    if (answer != Dialogs::Yes || m_closedForIdle)
        return;
    QString problem;
    // On failure the session's own message is shown and the table is left as it was.
    if (!m_session.removeCandidate(code, &problem)) {
        m_state.services.dialogs->message(this, Dialogs::Icon::Warning, problem);
        return;
    }
    refresh();
}

// The class report, read afresh, on the page tavri-class prints.
void InstructorArea::printReport()
{
    // Uses the Told mode, so refresh reports its own failure; nothing is printed from an old
    // report.
    if (!refresh())
        return;
    QString problem;
    // A fixed name, so each print overwrites the previous page.
    const QString page = QDir(tempFolder()).filePath(QStringLiteral("classe.htm"));
    // If mkpath fails, problem is still empty and the message carries only its first line.
    if (!QDir().mkpath(tempFolder()) || !ClassReportPage::writeHtml(m_model->report(), page, &problem)) {
        m_state.services.dialogs->message(this, Dialogs::Icon::Error,
                                          QStringLiteral("Impossibile stampare il resoconto della classe.\n") + problem);
        return;
    }
    m_state.services.printer->print(page, true, this);
    QCoreApplication::processEvents();
}

// The sheet goes through a file only while it prints, readable by this user alone.
void InstructorArea::printPinSheet()
{
    if (m_sheetPin.isEmpty())
        return;
    // The result is not checked here; if the folder is missing, open() fails below and errorString
    // explains why.
    QDir().mkpath(tempFolder());
    // The XXXXXX becomes a unique suffix. The file is deleted when page goes out of scope at the
    // end of this method, after print has returned.
    QTemporaryFile page(QDir(tempFolder()).filePath(QStringLiteral("foglio_pin_XXXXXX.htm")));
    const QByteArray bytes = PinSheet::html(m_sheetCode, m_sheetName, m_sheetPin).toUtf8();
    // A short write or a failed flush counts as a failure, as well as a failed open.
    if (!page.open() || page.write(bytes) != bytes.size() || !page.flush()) {
        m_state.services.dialogs->message(this, Dialogs::Icon::Error,
                                          QStringLiteral("Impossibile preparare il foglio del PIN in \"%1\": %2")
                                              .arg(QDir::toNativeSeparators(tempFolder()), page.errorString()));
        return;
    }
    m_state.services.printer->print(page.fileName(), true, this);
    QCoreApplication::processEvents();
}

// The candidate's history as they see it themselves, read now and shown read-only.
void InstructorArea::openDetail(const QString &code)
{
    // The code may have left the model after a refresh; then nothing opens.
    const int row = m_model->rowOf(code);
    if (row < 0)
        return;
    const Candidate candidate = m_model->report().candidates.at(row).candidate;
    QString problem;
    // When database returns null it leaves its reason in problem, so the message below fires and
    // snapshot is never dereferenced empty.
    QSqlDatabase *db = m_session.database(&problem);
    std::unique_ptr<ResultsSnapshot> snapshot;
    if (db) {
        const CandidateResults results(*db, candidate.id);
        snapshot = std::make_unique<ResultsSnapshot>(results);
        // Overwrites problem with the results' own message; if that is empty, the history opens.
        problem = results.problemMessage();
    }
    if (!problem.isEmpty()) {
        m_state.services.dialogs->message(this, Dialogs::Icon::Warning,
                                          QStringLiteral("I risultati di %1 non si possono mostrare ora. ").arg(candidate.name) + problem);
        return;
    }
    // A default DrillOpener is passed, so the history opens without a way to start drills from it.
    HistoryScreen screen(m_state, *snapshot, HistoryScreen::DrillOpener(), this);
    setScreenTitle(&screen, QStringLiteral("Risultati di %1 (%2)").arg(candidate.name, candidate.code));
    screen.exec();
    // Hands focus back to the table so arrows and Enter keep working after the history closes.
    m_table->setFocus();
}
