/*
 * Builds the instructors' screen and keeps it in step with the school's server. The constructor
 * sets up a ClassTableModel behind a ClassFilterModel that the search box narrows. It then scales
 * the form, binds the keys, starts a refresh timer and a one-second idle timer, and installs an
 * application-wide event filter. refresh reads the class report through the session into the
 * model, keeping the current row by candidate code. The filter reports each key, click, move and
 * wheel to the session, and checkIdle uses the session's idle test to close every open dialog and
 * then this screen. showPin holds the last generated PIN for its sheet and shows or hides the PIN
 * label and its print button.
 */
#include "classroom/ui/InstructorArea.h"

#include "classroom/ClassTableModel.h"
#include "classroom/InstructorSession.h"
#include "core/AppState.h"
#include "results/ExamBlueprint.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormBehaviour.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace {

// The colour of the area's action buttons and of Esci.
const QColor kMenuBlue = Design::bgr(0x00FFFFC0);

QFont arial(double size, bool bold = false)
{
    return Design::font(QStringLiteral("Arial"), size, bold);
}

} // namespace

InstructorArea::InstructorArea(AppState &state, InstructorSession &session, QWidget *parent)
    : QDialog(parent), m_state(state), m_session(session)
{
    setObjectName(QStringLiteral("IstruttoreF"));
    setScreenTitle(this, QStringLiteral("Area istruttore"));
    Controls::setBackColor(this, Qt::white);
    coverScreen(this);
    m_model = new ClassTableModel(this);
    // The table shows the filter model, so its row indexes must be mapped through m_filter before
    // they are used on m_model, as select does.
    m_filter = new ClassFilterModel(this);
    m_filter->setSourceModel(m_model);
    buildControls();
    // The controls are placed in design coordinates first and then scaled together. The header
    // height is set afterwards from the same factor: at a factor of 1.5, 40 becomes 60 pixels.
    ScaleFormToScreen(this, m_state.screenScale);
    m_table->horizontalHeader()->setFixedHeight(int(std::lround(40 * m_state.screenScale.factor)));
    setUpKeys();

    m_refreshTimer = new QTimer(this);
    // With a kRefreshSeconds of 30, the timer fires every 30000 ms.
    m_refreshTimer->setInterval(InstructorSession::kRefreshSeconds * 1000);
    connect(m_refreshTimer, &QTimer::timeout, this, &InstructorArea::refreshOnTimer);
    m_refreshTimer->start();
    m_idleTimer = new QTimer(this);
    // Checked each second, so the close happens within about a second of idleTooLong turning true.
    m_idleTimer->setInterval(1000);
    connect(m_idleTimer, &QTimer::timeout, this, &InstructorArea::checkIdle);
    m_idleTimer->start();
    // Installed on the whole application, so input in dialogs opened over this screen also counts
    // as activity. It is removed again in the destructor.
    qApp->installEventFilter(this);

    // The first read uses the Quiet mode, but since no failure came before it, a failure here is
    // still reported once.
    refresh(Failure::Quiet);
    m_table->setFocus();
}

InstructorArea::~InstructorArea()
{
    // Without this, qApp would keep calling the filter of a destroyed object.
    qApp->removeEventFilter(this);
}

void InstructorArea::buildControls()
{
    Controls::label(this, QStringLiteral("TitoloL"), QRect(0, 6, 1024, 40), QStringLiteral("Area istruttore"), arial(20.25, true),
                    Qt::AlignCenter);
    Controls::label(this, QStringLiteral("RuoloL"), QRect(16, 46, 992, 24),
                    QStringLiteral("Ruolo: %1. L'area si chiude dopo 5 minuti senza attività.").arg(m_session.role()), arial(9.75),
                    Qt::AlignCenter);

    Controls::label(this, QStringLiteral("CercaL"), QRect(16, 78, 80, 30), QStringLiteral("Cerca:"), arial(12, true),
                    Qt::AlignLeft | Qt::AlignVCenter);
    m_cerca = Controls::textBox(this, QStringLiteral("CercaT"), QRect(96, 78, 300, 30), arial(12));
    m_cerca->setPlaceholderText(QStringLiteral("codice o nome"));
    ScreenReader::name(m_cerca, QStringLiteral("Cerca per codice o nome"));
    // Each keystroke narrows the table at once.
    connect(m_cerca, &QLineEdit::textChanged, m_filter, &ClassFilterModel::setText);
    // Enter in the search box moves to the table, so the filtered rows can be browsed and opened
    // at once.
    connect(m_cerca, &QLineEdit::returnPressed, this, [this] { m_table->setFocus(); });
    m_status = Controls::label(this, QStringLiteral("StatoL"), QRect(412, 78, 596, 30), QString(), arial(9.75, true),
                               Qt::AlignRight | Qt::AlignVCenter);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("AllieviG"));
    m_table->setGeometry(16, 116, 992, 512);
    m_table->setFont(arial(11.25));
    m_table->horizontalHeader()->setFont(arial(9.75, true));
    // The report's titles are long: on two lines over narrow columns.
    m_table->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Widths are in design pixels and are scaled later with the form; the last column stretches to
    // fill the table.
    for (const auto &[column, width] : {std::pair{0, 90}, {1, 240}, {2, 120}, {3, 120}, {4, 120}, {5, 200}})
        m_table->setColumnWidth(column, width);
    ScreenReader::name(m_table, QStringLiteral("Allievi"),
                       QStringLiteral("Dal meno pronto. Invio sulla riga: i risultati dell'allievo."));
    // The row's candidate code comes from CodeRole rather than the display text, so it works on
    // any column.
    connect(m_table, &QTableView::activated, this,
            [this](const QModelIndex &index) { openDetail(index.data(ClassTableModel::CodeRole).toString()); });

    m_pinLabel = Controls::label(this, QStringLiteral("PinL"), QRect(16, 636, 700, 44), QString(), arial(12, true),
                                 Qt::AlignLeft | Qt::AlignVCenter);
    m_pinLabel->setWordWrap(true);
    // Both the PIN label and its print button stay hidden until showPin gets a non-empty PIN.
    m_pinLabel->hide();

    // Every action button is built the same way: the caption is also its screen-reader name, and a
    // click calls the given member.
    const auto button = [this](const QString &name, const QRect &r, const QString &caption, void (InstructorArea::*action)()) {
        FlatButton *b = Controls::button(this, name, r, caption, arial(12, true), kMenuBlue);
        ScreenReader::name(b, caption);
        connect(b, &FlatButton::clicked, this, action);
        return b;
    };
    m_foglioPin = button(QStringLiteral("FoglioPinP"), QRect(728, 638, 280, 40), QStringLiteral("Stampa foglio PIN"),
                         &InstructorArea::printPinSheet);
    m_foglioPin->hide();
    m_nuovo = button(QStringLiteral("NuovoAllievoP"), QRect(16, 692, 200, 44), QStringLiteral("Nuovo allievo"),
                     &InstructorArea::addCandidate);
    m_nuovoPin = button(QStringLiteral("NuovoPinP"), QRect(228, 692, 170, 44), QStringLiteral("Nuovo PIN"), &InstructorArea::newPin);
    m_rimuovi = button(QStringLiteral("RimuoviP"), QRect(410, 692, 150, 44), QStringLiteral("Rimuovi"),
                       &InstructorArea::removeCandidate);
    m_stampa = button(QStringLiteral("StampaP"), QRect(572, 692, 150, 44), QStringLiteral("Stampa"), &InstructorArea::printReport);
    // Built outside the helper because it has its own description and closes the dialog instead of
    // running an action.
    m_esci = Controls::button(this, QStringLiteral("EsciP"), QRect(858, 692, 150, 44), QStringLiteral("Esci"), arial(12, true),
                              kMenuBlue);
    ScreenReader::name(m_esci, QStringLiteral("Esci"), QStringLiteral("Chiude l'area istruttore"));
    connect(m_esci, &FlatButton::clicked, this, &QDialog::reject);
}

void InstructorArea::setUpKeys()
{
    // Turns one key into a one-entry list held with Ctrl.
    const auto ctrl = [](int key) { return QVector<Key>{{key, Qt::ControlModifier}}; };
    auto *keys = new KeyMap(
        this, QStringLiteral("area istruttore"),
        {{QStringLiteral("Ctrl+N"), QStringLiteral("Nuovo allievo"), ctrl(Qt::Key_N), KeyMap::clicking(m_nuovo)},
         {QStringLiteral("Ctrl+P"), QStringLiteral("Nuovo PIN per l'allievo della riga scelta"), ctrl(Qt::Key_P),
          KeyMap::clicking(m_nuovoPin)},
         {QStringLiteral("Ctrl+R"), QStringLiteral("Rimuove l'allievo della riga scelta"), ctrl(Qt::Key_R),
          KeyMap::clicking(m_rimuovi)},
         {QStringLiteral("Ctrl+S"), QStringLiteral("Stampa il resoconto della classe"), ctrl(Qt::Key_S), KeyMap::clicking(m_stampa)},
         {QStringLiteral("Ctrl+G"), QStringLiteral("Stampa il foglio con il PIN appena generato"), ctrl(Qt::Key_G),
          KeyMap::clicking(m_foglioPin)},
         {QStringLiteral("Ctrl+F"), QStringLiteral("Cerca un allievo per codice o nome"), ctrl(Qt::Key_F),
          [this] { m_cerca->setFocus(Qt::ShortcutFocusReason); }},
         {QStringLiteral("F5"), QStringLiteral("Legge di nuovo gli allievi dal server"), {{Qt::Key_F5}}, [this] { refresh(); }},
         KeyRow::note(QStringLiteral("↑ ↓"), QStringLiteral("Nella tabella: passa da un allievo all'altro")),
         KeyRow::note(QStringLiteral("Invio"), QStringLiteral("Nella tabella: i risultati dell'allievo")),
         KeyMap::leaving(m_esci)},
        KeyMap::Keyboard::Usual);
    // The print-sheet button is in the focus order even while hidden, right after the table.
    keys->setFocusOrder({m_cerca, m_table, m_foglioPin, m_nuovo, m_nuovoPin, m_rimuovi, m_stampa, m_esci});
}

bool InstructorArea::refresh(Failure failure)
{
    // After an idle close the session is no longer signed in, so nothing is read.
    if (!m_session.isSignedIn())
        return false;
    // Both blueprints are built together, once, only when both banks have a last index of 0 or
    // more. Until then the report is read with an empty ReportBanks.
    if (!m_abBlueprint && m_state.ab.bank.lastIndex() >= 0 && m_state.am.bank.lastIndex() >= 0) {
        m_abBlueprint = std::make_unique<const ExamBlueprint>(m_state.ab);
        m_amBlueprint = std::make_unique<const ExamBlueprint>(m_state.am);
    }
    QString problem;
    std::optional<ClassReport> report =
        m_session.readReport(&problem, m_abBlueprint ? ReportBanks{m_abBlueprint.get(), m_amBlueprint.get()} : ReportBanks());
    if (!report) {
        setStatus(QStringLiteral("Allievi non aggiornati: il server non risponde."));
        // Told always warns. Quiet warns only on the first of a run of failures: quiet failures at
        // 0, 30 and 60 seconds give one message, and after a success the next failure warns again.
        if (failure == Failure::Told || !m_lastRefreshFailed)
            m_state.services.dialogs->message(this, Dialogs::Icon::Warning, problem);
        m_lastRefreshFailed = true;
        return false;
    }
    m_lastRefreshFailed = false;
    // The current code is taken before setReport replaces the rows; select then finds the same
    // candidate, or falls back to the first visible row.
    const QString current = m_table->currentIndex().data(ClassTableModel::CodeRole).toString();
    m_model->setReport(std::move(*report));
    select(current);
    const int count = m_model->rowCount();
    // For example "1 allievo alle 09:05" or "12 allievi alle 14:30". The count is of all rows in
    // the model, not of the filtered ones.
    setStatus(QStringLiteral("%1 alle %2")
                  .arg(count == 1 ? QStringLiteral("1 allievo") : QStringLiteral("%1 allievi").arg(count),
                       m_state.services.clock->now().toString(QStringLiteral("HH:mm"))));
    return true;
}

// Every 30 seconds, unless a dialog is open over the screen.
void InstructorArea::refreshOnTimer()
{
    // The active modal widget is this screen only when no dialog or message box is open over it.
    if (QApplication::activeModalWidget() == this)
        refresh(Failure::Quiet);
}

void InstructorArea::select(const QString &code)
{
    // An empty code or a candidate not in the model gives -1, and so an invalid index.
    const int sourceRow = code.isEmpty() ? -1 : m_model->rowOf(code);
    QModelIndex index = sourceRow >= 0 ? m_filter->mapFromSource(m_model->index(sourceRow, 0)) : QModelIndex();
    // Falls back to the first visible row; when the filter shows no rows, the current index is
    // left as it is.
    if (!index.isValid())
        index = m_filter->index(0, 0);
    if (index.isValid())
        m_table->setCurrentIndex(index);
}

void InstructorArea::setStatus(const QString &text)
{
    m_status->setText(text);
    // The screen-reader name is kept equal to the text, so the status is announced.
    ScreenReader::name(m_status, text);
}

QString InstructorArea::chosenCode(bool tell)
{
    // Empty when there is no current row, for example when the search hides every row.
    const QString code = m_table->currentIndex().data(ClassTableModel::CodeRole).toString();
    if (code.isEmpty() && tell)
        m_state.services.dialogs->message(this, Dialogs::Icon::Information,
                                          QStringLiteral("Scegli prima un allievo nella tabella \"Allievi\"."));
    return code;
}

// Input anywhere in the program keeps the session open.
bool InstructorArea::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        m_session.noteActivity();
        break;
    default:
        break;
    }
    // The event is never consumed; the filter only watches.
    return QDialog::eventFilter(watched, event);
}

// Five minutes without input: the session closes, and every dialog open over the
// screen with it, then the screen.
void InstructorArea::checkIdle()
{
    if (!m_session.idleTooLong())
        return;
    // The session is closed first, so a refresh reached from a closing dialog finds it signed out
    // and reads nothing.
    m_session.close();
    m_closedForIdle = true;
    // Both timers stop, so neither the idle check nor the refresh fires again while the dialogs
    // unwind.
    m_idleTimer->stop();
    m_refreshTimer->stop();
    // Rejects the topmost dialog, one at a time, until this screen is on top; a modal widget that
    // is not a QDialog ends the loop. The exec() calls that opened them return afterwards and
    // check m_closedForIdle.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog || dialog == this)
            break;
        dialog->reject();
    }
    // go reads closedForIdle after this and tells why the area closed.
    reject();
}

void InstructorArea::showPin(const QString &code, const QString &name, const QString &pin)
{
    // Kept for printPinSheet; empty values clear the sheet so it cannot be printed.
    m_sheetCode = code;
    m_sheetName = name;
    m_sheetPin = pin;
    const bool shown = !pin.isEmpty();
    const QString text = shown ? QStringLiteral("PIN di %1 (%2): %3. Si vede solo ora: consegnalo all'allievo.").arg(name, code, pin)
                               : QString();
    m_pinLabel->setText(text);
    ScreenReader::name(m_pinLabel, text);
    m_pinLabel->setVisible(shown);
    m_foglioPin->setVisible(shown);
    if (shown) {
        ScreenReader::name(m_foglioPin, QStringLiteral("Stampa foglio PIN"), text);
        // Focus moves to the print button, and an explicit focus event is sent so a screen reader
        // announces the button along with the PIN text given as its second argument.
        m_foglioPin->setFocus();
        QAccessibleEvent event(m_foglioPin, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}
