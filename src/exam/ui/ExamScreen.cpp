/*
 * Runs one exam as a modal dialog over an ExamSession that holds the paper, the slot on show, the
 * answers and the clock. The constructor builds and scales the controls and reads the auto-advance
 * and auto-narration settings; the first statement and the session clock wait for the first
 * activation. Answers, moves and choices from ExamSlotTabs go through showSlot and mark, which
 * keep the session, the tabs and the answer buttons in step. A one-second timer drives tick; time
 * running out, the review ending the exam, a reopened sheet and Esc each end in finish, after
 * which answers, moves, the review and ticks do nothing.
 */
#include "exam/ui/ExamScreen.h"

#include "core/AppState.h"
#include "core/FigureArchive.h"
#include "core/QuestionRecord.h"
#include "core/Settings.h"
#include "exam/Correction.h"
#include "exam/Countdown.h"
#include "exam/ExamSession.h"
#include "exam/ExamSheetFile.h"
#include "exam/ui/ExamAnswers.h"
#include "exam/ui/ExamSlotTabs.h"
#include "exam/ui/ReviewScreen.h"
#include "narration/Narration.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Pause.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FigureBox.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"

#include <QCoreApplication>
#include <QTimer>

using Design::twips;

namespace {

const QColor kBack = Design::bgr(0x00D7E6D1);
const QColor kRed = Design::bgr(0x000000FF);
const QColor kBand = Design::bgr(0x0099A591);
const QColor kInk = Design::bgr(0x00400B0E);

QFont arial(qreal size, bool bold = false)
{
    return Design::font(QStringLiteral("Arial"), size, bold);
}

} // namespace

ExamScreen::ExamScreen(AppState &state, ExamSession &session, QWidget *parent)
    : QDialog(parent), m_state(state), m_session(session), m_narrator(state, NarrationPlace::Exam)
{
    setObjectName(QStringLiteral("EsameAM"));
    setScreenTitle(this, paperName(session.kind()));
    Controls::setBackColor(this, kBack);
    coverScreen(this);

    // The language goes back to the first before any statement is drawn; the flags are set to
    // match further down.
    m_state.languageIndex = 0;
    buildControls();

    // Scaling comes after every control is built so all of them are scaled, and the picture frame
    // is remembered only after, in its scaled geometry.
    ScaleFormToScreen(this, m_state.screenScale);
    RememberPictureFrame(m_img);

    // buildControls leaves the speaker hidden; it appears only when the narrator offers narration
    // here.
    m_audioI->setVisible(m_narrator.speakerShown());
    const Settings settings = Settings::read();
    m_autoAdvance = settings.autoAdvance();
    m_autoNarration = settings.autoNarration();
    // The language flags are shown only when the session's category offers them.
    for (ImageBox *flag : std::as_const(m_flags))
        flag->setVisible(m_session.category().languageFlags);
    Controls::showLanguage(m_flags, m_state.languageIndex);

    setUpKeys();
}

ExamScreen::~ExamScreen()
{
    stopNarrationIfShown();
}

void ExamScreen::buildControls()
{
    // Bands and panels first, so everything else lies on top of them.
    const struct { const char *name; QRect box; bool white; } panels[] = {
        {"Shape1", twips(0, 1320, 15360, 810), false},      {"Shape3", twips(0, 2130, 15360, 945), false},
        {"Shape17", twips(1950, 3105, 11580, 465), false},  {"Shape18", twips(525, 3735, 4650, 5880), true},
        {"Shape19", twips(5520, 4560, 9255, 3015), true},   {"Shape20", twips(7800, 8160, 3480, 1500), true}};
    // Each panel is a rectangle framed in the band colour, filled white when its white flag is set
    // and with the band colour otherwise.
    for (const auto &p : panels) {
        Controls::shape(this, QString::fromLatin1(p.name), p.box, ShapeWidget::Kind::Rectangle,
                        p.white ? QColor(Qt::white) : kBand, kBand);
    }

    // The banner, designed one band lower and moved to the top edge.
    auto *header = Controls::image(this, QStringLiteral("header"), twips(0, 1320, 15360, 1320),
                                   QStringLiteral(":/pictures/exam_header.svg"));
    header->move(0, 0);

    m_slotTabs = new ExamSlotTabs(this, m_session);
    connect(m_slotTabs, &ExamSlotTabs::slotChosen, this, &ExamScreen::showSlot);

    m_img = Controls::image(this, QStringLiteral("Img"), twips(645, 3855, 4410, 5640));
    // The picture stays hidden until showSlot finds a figure for the statement.
    m_img->hide();
    m_testo = Controls::label(this, QStringLiteral("Testo"), twips(5640, 4680, 9015, 2775), QString(),
                              Design::font(QStringLiteral("Verdana"), 15.75));
    Controls::setTextColor(m_testo, kInk);
    m_prep = Controls::label(this, QStringLiteral("Prep"), twips(12240, 7800, 2535, 435), QStringLiteral(" Codice: "),
                             arial(14.25), Qt::AlignLeft | Qt::AlignVCenter, true);
    Controls::setBackColor(m_prep, Qt::white);

    Controls::shape(this, QStringLiteral("Shape22"), twips(11490, 3750, 3345, 675), ShapeWidget::Kind::Rectangle,
                    Qt::white);
    Controls::label(this, QStringLiteral("Label2"), twips(11580, 3840, 2700, 495), QStringLiteral("Domanda numero"),
                    arial(14.25, true), Qt::AlignLeft | Qt::AlignVCenter);
    m_domnA = Controls::label(this, QStringLiteral("DomnA"), twips(14220, 3780, 600, 615), QString(), arial(18, true),
                              Qt::AlignCenter);
    Controls::setTextColor(m_domnA, kRed);

    m_answers = new ExamAnswers(this);
    connect(m_answers, &ExamAnswers::answered, this, &ExamScreen::answer);

    // The ways on: a picture under its caption.
    const auto way = [this](const QString &captionName, const QString &caption, const QRect &captionBox,
                            const QString &name, const QRect &box, const QString &picture) {
        Controls::label(this, captionName, captionBox, caption, arial(9, true), Qt::AlignHCenter | Qt::AlignBottom);
        ImageBox *image = Controls::image(this, name, box, picture);
        // The screen-reader name keeps the caption's first letter and lowers the rest, so
        // "Riepilogo Scheda" is heard as "Riepilogo scheda".
        ScreenReader::name(image, caption.left(1) + caption.mid(1).toLower());
        return image;
    };
    m_riepilogoI = way(QStringLiteral("Label5"), QStringLiteral("Riepilogo Scheda"), twips(9750, 9945, 1935, 495),
                       QStringLiteral("RiepilogoI"), twips(10050, 10500, 1335, 810), QStringLiteral(":/pictures/exam_summary.svg"));
    connect(m_riepilogoI, &ImageBox::clicked, this, &ExamScreen::summary);
    // Previous and next go through move, where Next past the last statement opens the review
    // instead.
    connect(way(QStringLiteral("Label6"), QStringLiteral("Domanda Precedente"), twips(11970, 9945, 1665, 495),
                QStringLiteral("DomPrec"), twips(12390, 10470, 825, 855), QStringLiteral(":/pictures/exam_prev.svg")),
            &ImageBox::clicked, this, [this] { move(ExamSession::Move::Previous); });
    connect(way(QStringLiteral("Label7"), QStringLiteral("Domanda Successiva"), twips(13635, 9945, 1665, 495),
                QStringLiteral("DomSuc"), twips(13890, 10470, 840, 855), QStringLiteral(":/pictures/exam_next.svg")),
            &ImageBox::clicked, this, [this] { move(ExamSession::Move::Next); });

    Controls::shape(this, QStringLiteral("Shape26"), twips(390, 9945, 2850, 1440), ShapeWidget::Kind::Rectangle, Qt::white,
                    kBand, 2);
    QLabel *clockCaption = Controls::label(this, QStringLiteral("Label10"), twips(495, 10020, 2640, 330),
                                           QStringLiteral(" TEMPO A DISPOSIZIONE"),
                                           Design::font(QStringLiteral("Verdana"), 8.25, true), Qt::AlignCenter);
    Controls::setTextColor(clockCaption, kInk);
    // Until the first tick the clock shows the whole time allowed by the session.
    m_tempoRim = Controls::label(this, QStringLiteral("TempoRim"), twips(495, 10425, 2640, 615),
                                 Countdown::text(m_session.limitSeconds()), arial(30), Qt::AlignCenter);
    ScreenReader::name(m_tempoRim, QString(), QStringLiteral("Tempo a disposizione"));

    Controls::label(this, QStringLiteral("Label9"), twips(3285, 9795, 2400, 330), QStringLiteral("Scheda Esame N."),
                    arial(9, true), Qt::AlignLeft | Qt::AlignVCenter);
    Controls::shape(this, QStringLiteral("Shape24"), twips(5700, 9795, 1500, 330), ShapeWidget::Kind::Rectangle, Qt::white);
    Controls::label(this, QStringLiteral("Label8"), twips(3285, 10350, 4500, 330),
                    QStringLiteral("Cognome e Nome del Candidato"), arial(9, true), Qt::AlignLeft | Qt::AlignVCenter);
    Controls::shape(this, QStringLiteral("Shape23"), twips(3285, 10695, 5715, 600), ShapeWidget::Kind::Rectangle,
                    Qt::white);
    // On a classroom PC the boxes hold the candidate signed in and their exam's number.
    const std::optional<ExamCandidate> candidate = m_state.results ? m_state.results->examCandidate() : std::nullopt;
    // With no results service, or no candidate from it, both boxes stay empty.
    Controls::label(this, QStringLiteral("NumeroSchedaL"), twips(5700, 9795, 1500, 330),
                    candidate ? QString::number(candidate->examNumber) : QString(), arial(9, true), Qt::AlignCenter);
    Controls::label(this, QStringLiteral("CandidatoL"), twips(3360, 10695, 5580, 600), candidate ? candidate->name : QString(),
                    arial(11.25, true), Qt::AlignLeft | Qt::AlignVCenter)
        ->setWordWrap(true);

    m_audioI = Controls::image(this, QStringLiteral("AudioI"), twips(5520, 3840, 630, 630),
                               QStringLiteral(":/pictures/speaker.svg"));
    m_audioI->hide();
    ScreenReader::name(m_audioI, QStringLiteral("Ascolta la domanda"));
    connect(m_audioI, &ImageBox::clicked, this, &ExamScreen::playNarration);

    // Three flags are spaced 960 twips apart, at 12120, 13080 and 14040, and each click passes its
    // own index to chooseLanguage.
    for (int i = 0; i < 3; ++i) {
        ImageBox *flag = Controls::flag(this, i, twips(12120 + 960 * i, 9120, 720, 450));
        flag->hide();
        connect(flag, &ImageBox::clicked, this, [this, i] { chooseLanguage(i); });
        m_flags << flag;
    }

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // The timer is only configured here; firstActivation starts it.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ExamScreen::tick);
}

void ExamScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Starting from the show event rather than the constructor keeps the first statement and the
    // clock waiting until the screen is up.
    m_firstActivation.onShow(this, [this] { firstActivation(); });
}

void ExamScreen::firstActivation()
{
    // The first statement is drawn before the session clock starts, so drawing it takes none of
    // the candidate's time.
    showSlot(0);
    m_session.start(m_state.services.clock->now());
    m_timer->start();
}

void ExamScreen::showSlot(int s)
{
    const int previous = m_session.currentSlot();
    // A request for the slot already on show or outside 0 to kPaperSlots - 1 changes nothing;
    // chooseLanguage relies on this check by clearing the current slot first.
    if (s == previous || s < 0 || s >= kPaperSlots)
        return;
    // Narration of the old statement stops before the new one is drawn.
    stopNarrationIfShown();
    // Whether the tiles hold the focus is read before show moves the tab stop to another tile.
    const bool onTheTiles = m_slotTabs->holdsFocus();
    m_session.setCurrentSlot(s);
    // The previous slot lets the tabs recolour page titles only on a page change and rename the
    // old strip box.
    m_slotTabs->show(s, previous);
    m_domnA->setText(QString::number(s + 1));

    const QuestionRecord record(m_session.record(s));
    // Hiding the picture first keeps a statement without a figure (number 0) from showing the
    // previous statement's figure.
    m_img->hide();
    const int figure = record.figureNumber();
    if (figure != 0)
        FitPictureInBox(LoadFigureBytes(figure, true), m_img);
    m_testo->setText(record.text(m_state.languageIndex));
    m_prep->setText(record.codeAndFigure());
    Design::setTag(m_audioI, record.narrationTag());
    // For slot 6 this gives "Domanda 7 di 30", with thirty slots on the paper.
    const QString number = QStringLiteral("Domanda %1 di %2").arg(s + 1).arg(kPaperSlots);
    ScreenReader::name(m_testo, QString(), number);
    // The answer comes from the session, so returning to an answered statement redraws its cross
    // and checks its button.
    m_answers->showStatement(number + QStringLiteral(": ") + m_testo->text(), m_session.answer(s));
    // Screen readers hear the new statement through the control that has the focus;
    // on the tiles, the focus follows the statement from tile to tile.
    if (onTheTiles && focusWidget() != m_slotTabs->tabStop())
        m_slotTabs->tabStop()->setFocus(Qt::OtherFocusReason);
    else
        ScreenReader::retellFocus(this);
    // Automatic narration starts only after the new statement is fully on screen.
    if (m_autoNarration)
        playNarration();
}

// Records "V" or "F" for the statement shown and draws the cross on its button.
void ExamScreen::mark(QChar answer)
{
    // Nothing is recorded before a statement is on show.
    const int slot = m_session.currentSlot();
    if (slot < 0)
        return;
    // The session takes the answer before markAnswered, because the tab names that markAnswered
    // refreshes read the answer from the session.
    m_answers->mark(answer);
    m_session.setAnswer(slot, answer);
    m_slotTabs->markAnswered(slot);
}

void ExamScreen::answer(bool isTrue)
{
    if (m_closing || m_session.currentSlot() < 0)
        return;
    mark(isTrue ? QLatin1Char('V') : QLatin1Char('F'));
    if (m_autoAdvance) {
        // With auto-advance, the half-second pause leaves the cross in sight before the next
        // statement replaces it.
        m_state.services.pause->pause(500);
        move(ExamSession::Move::Next);
    }
}

void ExamScreen::move(ExamSession::Move move)
{
    if (m_closing || m_session.currentSlot() < 0)
        return;
    // A negative slot means there is no slot that way: Next from the last statement opens the
    // review, while Previous from the first does nothing.
    const int slot = m_session.slotAfter(move);
    if (slot >= 0)
        showSlot(slot);
    else if (move == ExamSession::Move::Next)
        summary();
}

void ExamScreen::summary()
{
    // The review button is disabled while a review is open, so a second R or click during it does
    // nothing; reopenSheet uses the same check.
    if (m_closing || !m_riepilogoI->isEnabled())
        return;
    stopNarrationIfShown();
    // The focus is read before disabling, since disabling the focused button sends the focus
    // elsewhere.
    const bool focused = focusWidget() == m_riepilogoI;
    Controls::disableWhileOpen(m_riepilogoI);
    // Only the screen's timer stops; the time left is worked out from the session and the clock at
    // the next tick.
    m_timer->stop();

    ReviewResult result;
    {
        // The review lives in its own block so it is destroyed before the exam finishes or a
        // statement is shown.
        ReviewScreen review(m_state, m_session, this);
        result = review.go(false);
    }
    if (result.kind == ReviewResult::Kind::ExamOver) {
        finish();
        return;
    }
    // The button comes back only when the exam goes on.
    m_riepilogoI->setEnabled(true);
    // Back on a statement chosen in the review, the candidate is on its answers.
    if (result.kind == ReviewResult::Kind::ShowSlot) {
        // Focus moves to Vero before showSlot, so showSlot finds the focus off the tiles and
        // screen readers retell the answer button.
        m_answers->vero()->setFocus(Qt::OtherFocusReason);
        showSlot(result.slot);
    } else if (focused) {
        m_riepilogoI->setFocus(Qt::OtherFocusReason);
    }
    m_timer->start();
    // An immediate tick refreshes the clock without waiting a second, and times the exam out at
    // once if time ran out during the review.
    tick();
}

void ExamScreen::tick()
{
    if (m_closing)
        return;
    const QDateTime now = m_state.services.clock->now();
    if (!m_session.timedOut(now)) {
        m_tempoRim->setText(m_session.timeText(now));
        return;
    }
    timeOut();
}

void ExamScreen::timeOut()
{
    m_timer->stop();
    // The session clock stops and the display is set to zero, rather than to the last second
    // shown, before the message appears.
    m_session.stopClock();
    m_tempoRim->setText(Countdown::text(0));
    m_state.services.dialogs->message(this, Dialogs::Icon::Error, QStringLiteral("Tempo scaduto"));
    reviewCorrectedAndFinish();
}

// The exam is over: the review shows it corrected, and this screen closes after it.
void ExamScreen::reviewCorrectedAndFinish()
{
    {
        ReviewScreen review(m_state, m_session, this);
        review.go(true);
    }
    finish();
}

// A saved sheet replaces the exam in progress: it opens in the review screen,
// corrected, and the exam screen closes after it. The clock waits while the dialog is
// open; a cancelled dialog or a file that is not a sheet lets the exam go on.
void ExamScreen::reopenSheet()
{
    if (m_closing || !m_riepilogoI->isEnabled())
        return;
    m_timer->stop();
    const std::optional<ExamSheet> sheet = ExamSheetFile::choose(*m_state.services.dialogs, this, m_session.category());
    if (!sheet) {
        m_timer->start();
        tick();
        return;
    }
    // The saved sheet's contents go into the session, which the corrected review then shows.
    sheet->reopenIn(m_session);
    reviewCorrectedAndFinish();
}

void ExamScreen::chooseLanguage(int languageIndex)
{
    const int s = m_session.currentSlot();
    // Clearing the current slot lets showSlot pass its same-slot check and redraw the statement in
    // the new language, with -1 as the previous slot so the tabs redraw their page titles too.
    m_session.setCurrentSlot(-1);
    m_state.languageIndex = languageIndex;
    Controls::showLanguage(m_flags, languageIndex);
    showSlot(s);
}

void ExamScreen::playNarration()
{
    // Narration is of the statement on show.
    m_narrator.play(m_session.record(m_session.currentSlot()));
}

void ExamScreen::stopNarrationIfShown()
{
    // Narration is stopped only where the speaker is visible on this form, that is where narration
    // is offered.
    if (m_audioI && m_audioI->isVisibleTo(this))
        StopNarration(m_state);
}

// The keys of the screen: Esc, V, F and Ctrl+A as ever, and the ways between the
// statements. Nothing else acts; Space and Enter press only what Tab has reached.
void ExamScreen::setUpKeys()
{
    using Move = ExamSession::Move;
    // Each entry gives the key text shown, its description, the keys that trigger it and the
    // action; Home and End share one entry whose action takes the pressed key to choose First or
    // Last.
    auto *keys = new KeyMap(this, QStringLiteral("domande dell'esame"),
                         {{QStringLiteral("V"), QStringLiteral("Risponde Vero"), {{Qt::Key_V}}, [this] { answer(true); }},
                          {QStringLiteral("F"), QStringLiteral("Risponde Falso"), {{Qt::Key_F}}, [this] { answer(false); }},
                          {QStringLiteral("← o Pag↑"), QStringLiteral("Domanda precedente"), {{Qt::Key_Left}, {Qt::Key_PageUp}},
                           [this] { move(Move::Previous); }},
                          {QStringLiteral("→ o Pag↓"), QStringLiteral("Domanda successiva (dopo l'ultima, il riepilogo)"),
                           {{Qt::Key_Right}, {Qt::Key_PageDown}}, [this] { move(Move::Next); }},
                          {QStringLiteral("Home (↖), Fine"), QStringLiteral("Prima domanda, ultima domanda"), {{Qt::Key_Home}, {Qt::Key_End}},
                           [this](int key) { move(key == Qt::Key_Home ? Move::First : Move::Last); }},
                          {QStringLiteral("R"), QStringLiteral("Apre il riepilogo della scheda"), {{Qt::Key_R}}, [this] { summary(); }},
                          {QStringLiteral("Ctrl+A"), QStringLiteral("Apre una scheda salvata"), {{Qt::Key_A, Qt::ControlModifier}},
                           [this] { reopenSheet(); }},
                          {QStringLiteral("Esc"), QStringLiteral("Abbandona l'esame, senza correzione"), {{Qt::Key_Escape}},
                           [this] { abandon(); }}});
    keys->setSummary(examRulesLine(m_session.kind(), m_session.category()));
    // The answer buttons come first in the focus order, ahead of the tiles and ways.
    keys->setFirstInFocusOrder({m_answers->vero(), m_answers->falso()});
}

void ExamScreen::abandon()
{
    m_timer->stop();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    finish();
}

void ExamScreen::finish()
{
    // The flag is set before done(), so ticks, keys or clicks that arrive while the dialog closes
    // are ignored.
    m_closing = true;
    m_timer->stop();
    done(QDialog::Accepted);
}
