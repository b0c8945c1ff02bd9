/*
 * Runs the modal review of an exam through a ReviewState built on the session. The constructor
 * builds the controls, places the row corners before ScaleFormToScreen and binds the keys; go
 * calls prepare, runs exec and returns the ReviewState's result. On the first activation the rows
 * are drawn and the timer starts, and each tick either counts down or, after the correction,
 * blinks the badge. The confirm question, a time-out and a reopened sheet all end in correct(),
 * which records the exam, shows the verdict and changes the buttons once. Leaving stores a
 * ReviewResult and closes the dialog as Accepted.
 */
#include "exam/ui/ReviewScreen.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/SheetSaving.h"
#include "exam/Countdown.h"
#include "exam/ExamReport.h"
#include "exam/ExamSession.h"
#include "exam/ExamSheetFile.h"
#include "exam/ui/EnlargedView.h"
#include "exam/ui/ReviewRows.h"
#include "exam/ui/VerdictBadge.h"
#include "narration/Narration.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/ProgramFolder.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FigureBox.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cmath>

using Design::twips;

namespace {

const QColor kBack = Design::bgr(0x00D9C7FA);
const QColor kFrame = Design::bgr(0x00AE7ECC);
const QColor kFrameFill = Design::bgr(0x00D9C8FB);
const QColor kInk = Design::bgr(0x00400B0E);
const QColor kButtonFace = Design::bgr(0x00FFFFC0);

constexpr int kRows = ReviewState::kRows;

QFont arial(qreal size, bool bold = false)
{
    return Design::font(QStringLiteral("Arial"), size, bold);
}

} // namespace

ReviewScreen::ReviewScreen(AppState &state, ExamSession &session, QWidget *parent)
    : QDialog(parent), m_state(state), m_session(session), m_review(session), m_narrator(state, NarrationPlace::Exam)
{
    setObjectName(QStringLiteral("EsameAM2"));
    setScreenTitle(this, paperName(session.kind()) + QStringLiteral(": riepilogo"));
    Controls::setBackColor(this, kBack);
    coverScreen(this);
    buildControls();
    // Runs before scaling, so the corner positions are worked out in unscaled units and get scaled
    // with the rest of the form.
    m_rows->placeCorners(m_narrator.speakerShown());

    ScaleFormToScreen(this, m_state.screenScale);
    // Each figure box is passed to RememberPictureFrame after scaling, so it is given the scaled
    // geometry.
    for (int i = 0; i < kRows; ++i)
        RememberPictureFrame(m_rows->figure(i));

    // Unscaled: the save button sits on "Chiudi Esame".
    m_salvaP->setGeometry(m_confermaI->geometry());
    // Flags show only when the category enables them; showLanguage then marks the current
    // language.
    for (ImageBox *flag : std::as_const(m_flags))
        flag->setVisible(m_session.category().languageFlags);
    Controls::showLanguage(m_flags, m_state.languageIndex);
    setUpKeys();
}

ReviewScreen::~ReviewScreen()
{
    // Narration is stopped with the screen, and only when the speaker is shown.
    stopNarration();
}

void ReviewScreen::buildControls()
{
    Controls::image(this, QStringLiteral("header"), twips(0, 0, 15360, 1320), QStringLiteral(":/pictures/exam_header.svg"));
    // Kept because enlarge opens the enlarged view over this frame's geometry.
    m_shape3 = Controls::shape(this, QStringLiteral("Shape3"), twips(150, 1350, 15060, 8400), ShapeWidget::Kind::Rectangle,
                               kFrameFill, kFrame, 3);

    m_rows = new ReviewRows(this, m_session);
    // Before the correction a text click returns to that question; after it, the same click
    // enlarges the row.
    connect(m_rows, &ReviewRows::textClicked, this, [this](int row) {
        if (m_review.corrected())
            enlarge(row);
        else
            goBackTo(m_rows->text(row), row);
    });
    // After the correction a number click does nothing.
    connect(m_rows, &ReviewRows::numberClicked, this, [this](int row) {
        if (!m_review.corrected())
            goBackTo(m_rows->number(row), row);
    });
    connect(m_rows, &ReviewRows::figureClicked, this, &ReviewScreen::enlarge);
    // playRow receives the row on screen and adds the top row itself.
    connect(m_rows, &ReviewRows::speakerClicked, this, &ReviewScreen::playRow);

    auto *up = Controls::image(this, QStringLiteral("ScrolSu"), twips(13965, 3480, 1095, 1050),
                               QStringLiteral(":/pictures/exam_up.svg"));
    ScreenReader::name(up, QStringLiteral("Scorri su di una domanda"));
    connect(up, &ImageBox::clicked, this, [this] { scroll(-1); });
    auto *down = Controls::image(this, QStringLiteral("ScrolGiu"), twips(13965, 5160, 1095, 1050),
                                 QStringLiteral(":/pictures/exam_down.svg"));
    ScreenReader::name(down, QStringLiteral("Scorri giù di una domanda"));
    connect(down, &ImageBox::clicked, this, [this] { scroll(1); });

    for (int i = 0; i < 3; ++i) {
        // Flags stack 720 twips apart, so flag 2 sits at y 7680 + 1440 = 9120.
        ImageBox *flag = Controls::flag(this, i, twips(14160, 7680 + 720 * i, 720, 450));
        flag->hide();
        connect(flag, &ImageBox::clicked, this, [this, i] { chooseLanguage(i); });
        m_flags << flag;
    }

    Controls::shape(this, QStringLiteral("Shape26"), twips(120, 10050, 2640, 1365), ShapeWidget::Kind::Rectangle, QColor(),
                    Design::bgr(0x0099A591), 1);
    QLabel *clockCaption = Controls::label(this, QStringLiteral("Label10"), twips(180, 9960, 1980, 225),
                                           QStringLiteral(" TEMPO A DISPOSIZIONE"), Design::font(QStringLiteral("Verdana"), 6.75));
    Controls::setTextColor(clockCaption, kInk);
    Controls::setBackColor(clockCaption, kBack);
    clockCaption->setWordWrap(false);
    // The initial text is replaced by the first tick, which firstActivation runs at once.
    m_tempoRim = Controls::label(this, QStringLiteral("TempoRim"), twips(135, 10500, 2640, 615), QStringLiteral("30 : 00"),
                                 arial(30), Qt::AlignCenter);

    m_badge = new VerdictBadge(this);
    ScreenReader::name(m_tempoRim, QString(), QStringLiteral("Tempo a disposizione"));

    m_modificaI = Controls::button(this, QStringLiteral("ModificaI"), twips(7920, 10440, 3135, 615),
                                   QStringLiteral("Ritorna alle Domande"), arial(12, true), kButtonFace);
    connect(m_modificaI, &FlatButton::clicked, this, &ReviewScreen::modifica);
    m_confermaI = Controls::button(this, QStringLiteral("ConfermaI"), twips(11640, 10440, 3135, 615),
                                   QStringLiteral("Chiudi Esame"), arial(12, true), kButtonFace);
    connect(m_confermaI, &FlatButton::clicked, this, &ReviewScreen::confirmAndCorrect);
    // Same geometry as "Chiudi Esame": after the correction the confirm button is hidden and this
    // one shows in its place.
    m_salvaP = Controls::button(this, QStringLiteral("SalvaP"), twips(11640, 10440, 3135, 615), QStringLiteral("Salva"),
                                arial(12, true), kButtonFace);
    m_salvaP->hide();
    connect(m_salvaP, &FlatButton::clicked, this, &ReviewScreen::saveSheet);
    m_stampa = Controls::image(this, QStringLiteral("Stampa"), twips(12000, 150, 930, 975),
                               QStringLiteral(":/pictures/exam_printer.svg"));
    ScreenReader::name(m_stampa, QStringLiteral("Stampa l'esame"));
    m_stampa->hide();
    connect(m_stampa, &ImageBox::clicked, this, &ReviewScreen::printReport);

    // The enlarged view, hidden until a figure or (after the correction) a text is clicked.
    m_enlarged = new EnlargedView(this);
    connect(m_enlarged, &EnlargedView::closeClicked, this, &ReviewScreen::closeEnlarged);
    connect(m_enlarged, &EnlargedView::speakerClicked, this, [this] { playRow(m_enlarged->row()); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // One second for the countdown; correct() shortens it to 500 ms for the blinking.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ReviewScreen::tick);
}

ReviewResult ReviewScreen::go(bool forceCorrection)
{
    prepare(forceCorrection);
    // If exec ends without leave, the caller gets the back() result that prepare stored.
    exec();
    return m_review.result();
}

void ReviewScreen::prepare(bool forceCorrection)
{
    m_forceCorrection = forceCorrection;
    // The result is reset on each run so a previous run's result is never returned.
    m_review.setResult(ReviewResult::back());
}

void ReviewScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_firstActivation.onShow(this, [this] { firstActivation(); });
}

// Rows are drawn before the first tick, and tick runs at once so the countdown is current before
// the timer's first second.
void ReviewScreen::firstActivation()
{
    showRows();
    tick();
    // A forced correction skips the confirm question; one already done is not repeated.
    if (m_forceCorrection && !m_review.corrected())
        correct();
    if (!m_session.savedTimeText().isEmpty())
        m_tempoRim->setText(m_session.savedTimeText());
    // Starting the timer keeps whichever interval correct() may have set, 500 ms after a
    // correction.
    m_timer->start();
}

void ReviewScreen::showRows()
{
    stopNarration();
    m_rows->show(m_review, m_state.languageIndex);
}

void ReviewScreen::scroll(int delta)
{
    // Rows are redrawn only when m_review.scroll returns true; scrollPage below does the same with
    // whole pages.
    if (m_review.scroll(delta))
        showRows();
}

void ReviewScreen::scrollPage(int pages)
{
    if (m_review.scrollPage(pages))
        showRows();
}

void ReviewScreen::goBackTo(QWidget *clicked, int row)
{
    // The clicked control is disabled and the clock stopped, and pending events are processed,
    // before the dialog closes.
    Controls::disableWhileOpen(clicked);
    m_timer->stop();
    QCoreApplication::processEvents();
    // The slot is top row plus row: row 1 with top row 10 returns to slot 11.
    leave(ReviewResult::showSlot(m_review.topRow() + row));
}

void ReviewScreen::modifica()
{
    m_modificaI->setEnabled(false);
    m_timer->stop();
    QCoreApplication::processEvents();
    // Before the correction the button returns to the questions; after it, labelled "Termina", it
    // ends the exam.
    leave(m_review.corrected() ? ReviewResult::examOver() : ReviewResult::back());
}

void ReviewScreen::leave(ReviewResult result)
{
    m_review.setResult(result);
    m_timer->stop();
    // done ends exec; the result itself lives in m_review, read by go.
    done(QDialog::Accepted);
}

void ReviewScreen::tick()
{
    // After the correction each tick only toggles the badge.
    if (m_review.corrected()) {
        m_badge->blink();
        return;
    }
    const QDateTime now = m_state.services.clock->now();
    // On time-out the timer stops before the modal message, so no tick runs while the message is
    // open; the correction then follows without the question.
    if (m_session.timedOut(now)) {
        m_timer->stop();
        m_session.stopClock();
        m_tempoRim->setText(Countdown::text(0));
        m_state.services.dialogs->message(this, Dialogs::Icon::Error, QStringLiteral("Tempo scaduto"));
        m_forceCorrection = true;
        correct();
        return;
    }
    m_tempoRim->setText(m_session.timeText(now));
}

void ReviewScreen::confirmAndCorrect()
{
    stopNarration();
    closeEnlarged();
    // Disabled while the question is open so the button cannot be pressed twice; re-enabled only
    // on a reply other than OK.
    m_confermaI->setEnabled(false);
    const Dialogs::Button reply = m_state.services.dialogs->message(
        this, Dialogs::Icon::Question,
        QStringLiteral("Sei sicuro di voler confermare tutte le risposte date? Con OK non avrai più la possibilità di "
                       "modificarle."),
        Dialogs::Ok | Dialogs::Cancel, Dialogs::Cancel);
    // The clock keeps running while the question is open: if the time ran out
    // meanwhile, the exam has been corrected already and must not be corrected twice.
    if (m_review.corrected())
        return;
    if (reply != Dialogs::Ok) {
        m_confermaI->setEnabled(true);
        return;
    }
    correct();
}

void ReviewScreen::correct()
{
    // Narration, the enlarged view and the timer are stopped, and confirm hidden, before the
    // correction changes the review.
    stopNarration();
    closeEnlarged();
    m_confermaI->hide();
    m_timer->stop();
    QCoreApplication::processEvents();

    m_review.correct(m_state.services.clock->now());
    m_tempoRim->setText(m_session.savedTimeText());
    // The exam is recorded only when newlyCorrectedExam returns a value and a results store is
    // present.
    if (const std::optional<CorrectedExam> exam = m_review.newlyCorrectedExam(); exam && m_state.results)
        m_state.results->recordExam(*exam);
    m_badge->show(m_review.correction());

    // The buttons change on the first correction only; a sheet reopened on the
    // corrected screen keeps them as they are.
    if (!m_buttonsSettled) {
        m_buttonsSettled = true;
        m_modificaI->setText(QStringLiteral("Termina"));
        // "Salva" takes the confirm button's place only if the category's sheet folder exists;
        // otherwise "Termina" grows instead.
        if (QDir(ExamSheetFile::folder(m_session.category())).exists()) {
            m_salvaP->setGeometry(m_confermaI->geometry());
            m_salvaP->show();
        } else {
            QFont font = m_modificaI->font();
            // The font size is 18 times the scale factor, rounded by std::nearbyint: a factor of
            // 1.25 gives 22.5, which becomes 22 under the default round-to-nearest-even mode.
            font.setPointSizeF(std::nearbyint(18 * m_state.screenScale.factor));
            m_modificaI->setFont(font);
            // Twice as wide, "Termina" fills the space the confirm button left.
            m_modificaI->resize(m_modificaI->width() * 2, m_modificaI->height());
        }
    }
    // Read from the settings on every correction.
    m_stampa->setVisible(Settings::read().showPrintButton());
    showRows();
    // The faster interval drives the badge's blinking.
    m_timer->setInterval(500);
    m_timer->start();
}

// Ctrl+A as ever, on the key-up of A (Ctrl may be let go first), and keys for the rows
// and the buttons, each where its button is on show. Esc only closes the enlarged view:
// it never leaves the exam. Space and Enter press only what Tab has reached.
void ReviewScreen::setUpKeys()
{
    // Up and Down repeat while held; the Enter row is only a note, with no key bound here. T is
    // guarded because before the correction the same button returns to the questions instead of
    // ending the exam.
    new KeyMap(this, QStringLiteral("riepilogo dell'esame"),
               {{QStringLiteral("↑, ↓"), QStringLiteral("Scorre le domande di una riga"), {{Qt::Key_Up}, {Qt::Key_Down}},
                 [this](int key) { scroll(key == Qt::Key_Up ? -1 : 1); }, KeyRow::Repeats},
                {QStringLiteral("Pag↑, Pag↓"), QStringLiteral("Scorre le domande di quattro righe"),
                 {{Qt::Key_PageUp}, {Qt::Key_PageDown}}, [this](int key) { scrollPage(key == Qt::Key_PageUp ? -1 : 1); }},
                KeyRow::note(QStringLiteral("Invio su una domanda"),
                             QStringLiteral("Torna a quella domanda; dopo la correzione la ingrandisce")),
                {QStringLiteral("C"), QStringLiteral("Chiudi Esame: conferma le risposte e corregge"), {{Qt::Key_C}},
                 KeyMap::clicking(m_confermaI)},
                {QStringLiteral("T"), QStringLiteral("Termina, dopo la correzione"), {{Qt::Key_T}},
                 [this, terminate = KeyMap::clicking(m_modificaI)] { if (m_review.corrected()) terminate(); }},
                {QStringLiteral("S"), QStringLiteral("Salva la scheda corretta"), {{Qt::Key_S}}, KeyMap::clicking(m_salvaP)},
                {QStringLiteral("P"), QStringLiteral("Stampa l'esame corretto"), {{Qt::Key_P}}, KeyMap::clicking(m_stampa)},
                {QStringLiteral("Esc"), QStringLiteral("Chiude la domanda ingrandita"), {{Qt::Key_Escape}},
                 [this] { if (m_enlarged->isOpen()) closeEnlarged(); }},
                {QStringLiteral("Ctrl+A"), QStringLiteral("Apre una scheda salvata"), {{Qt::Key_A, Qt::ControlModifier}},
                 [this] { reopenSheet(); }, KeyRow::OnRelease}});
}

// A saved sheet takes the place of the exam on screen and is corrected again; the
// buttons stay as a first correction left them. The clock waits while the dialog is
// open, and a file that is not a sheet leaves everything as it was.
void ReviewScreen::reopenSheet()
{
    m_timer->stop();
    const std::optional<ExamSheet> sheet = ExamSheetFile::choose(*m_state.services.dialogs, this, m_session.category());
    if (!sheet) {
        // On cancel the clock resumes and ticks at once, so a time-out that fell during the dialog
        // is handled without waiting a second.
        m_timer->start();
        tick();
        return;
    }
    // The chosen sheet replaces the session's contents, then is corrected without the question.
    sheet->reopenIn(m_session);
    m_forceCorrection = true;
    correct();
}

void ReviewScreen::saveSheet()
{
    // The sheet is built from the review and written as lines with the ".tve" extension into the
    // category's sheet folder.
    SheetSaving::save(*m_state.services.dialogs, this, ExamSheetFile::folder(m_session.category()), QStringLiteral(".tve"),
                      ExamSheetFile::lines(ExamSheet::of(m_review)));
}

void ReviewScreen::printReport()
{
    stopNarration();
    const ExamReport report(m_review, m_state.languageIndex, m_state.services.clock->now());
    QString error;
    // An empty page path means the report could not be written; error then holds the reason shown
    // to the user.
    const QString page = report.write(programPath(QStringLiteral("\\TMP")), &error);
    if (page.isEmpty()) {
        m_state.services.dialogs->message(this, Dialogs::Icon::Error, QStringLiteral("Impossibile stampare l'esame.\n") + error);
        return;
    }
    // Whether the printer is asked for comes from the settings on each print.
    m_state.services.printer->print(page, Settings::read().askForPrinter(), this);
    QCoreApplication::processEvents();
}

void ReviewScreen::enlarge(int row)
{
    stopNarration();
    // A second click while the view is open closes it instead of opening another.
    if (m_enlarged->isOpen()) {
        closeEnlarged();
        return;
    }
    // The answer passed is that of the slot shown in this row, top row plus row.
    m_enlarged->open(*m_rows, row, m_shape3->geometry(), m_session.answer(m_review.topRow() + row),
                     m_state.screenScale.factor);
}

void ReviewScreen::closeEnlarged()
{
    stopNarration();
    m_enlarged->close();
}

void ReviewScreen::chooseLanguage(int languageIndex)
{
    // Stored in the application state, not on this screen; the flags and rows are then redrawn in
    // the new language.
    m_state.languageIndex = languageIndex;
    Controls::showLanguage(m_flags, languageIndex);
    showRows();
}

void ReviewScreen::playRow(int row)
{
    const int k = m_review.topRow() + row;
    // Rows outside 0 to kRows − 1 play nothing; the mark is passed only after the correction, an
    // empty QChar before it.
    if (row >= 0 && row < kRows)
        m_narrator.play(m_session.record(k), m_session.answer(k), m_review.corrected() ? m_review.mark(k) : QChar());
}

void ReviewScreen::stopNarration()
{
    if (m_narrator.speakerShown())
        StopNarration(m_state);
}
