#include "exam/ui/ReviewScreen.h"

#include "core/AppState.h"
#include "core/FigureArchive.h"
#include "core/QuestionRecord.h"
#include "core/Settings.h"
#include "core/SheetSaving.h"
#include "exam/Countdown.h"
#include "exam/ExamReport.h"
#include "exam/ExamSession.h"
#include "exam/ExamSheetFile.h"
#include "narration/Narration.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/ProgramFolder.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FigureBox.h"
#include "widgets/FormScaling.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTimer>
#include <cmath>

using Design::twips;

namespace {

const QColor kBack = Design::bgr(0x00D9C7FA);
const QColor kFrame = Design::bgr(0x00AE7ECC);
const QColor kFrameFill = Design::bgr(0x00D9C8FB);
const QColor kAnswerInk = Design::bgr(0x00AE7ECC);
const QColor kBlue = Design::bgr(0x00FF0000);
const QColor kGreen = Design::bgr(0x0000FF00);
const QColor kRed = Design::bgr(0x000000FF);
const QColor kYellow = Design::bgr(0x0000FFFF);
const QColor kInk = Design::bgr(0x00400B0E);
const QColor kButtonFace = Design::bgr(0x00FFFFC0);

constexpr int kRows = ReviewState::kRows;

QFont arial(qreal size, bool bold = false)
{
    return Design::font(QStringLiteral("Arial"), size, bold);
}

QColor textColor(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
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
    placeRowCorners();

    ScaleFormToScreen(this, m_state.screenScale);
    for (ImageBox *img : std::as_const(m_img))
        RememberPictureFrame(img);

    // Unscaled: the click-catcher covers the whole form, the save button sits on "Chiudi Esame".
    m_sfondo->setGeometry(rect());
    m_salvaP->setGeometry(m_confermaI->geometry());
    for (ImageBox *flag : std::as_const(m_flags))
        flag->setVisible(m_session.category().languageFlags);

    // Only Ctrl+A acts on this screen; every other key is swallowed, so Esc cannot close
    // it behind the exam's back and Space or Enter cannot press a button. The buttons
    // take no focus for the same reason.
    new KeyPreview(this, [this](QKeyEvent *e) { return onKey(e); });
    for (FlatButton *button : {m_modificaI, m_confermaI, m_salvaP})
        button->setFocusPolicy(Qt::NoFocus);
}

ReviewScreen::~ReviewScreen()
{
    stopNarration();
}

void ReviewScreen::buildControls()
{
    Controls::image(this, QStringLiteral("header"), twips(0, 0, 15360, 1320), QStringLiteral(":/pictures/exam_header.svg"));
    m_shape3 = Controls::shape(this, QStringLiteral("Shape3"), twips(150, 1350, 15060, 8400), ShapeWidget::Kind::Rectangle,
                               kFrameFill, kFrame, 3);

    const auto gridLine = [this](const QString &name, int x1, int y1, int x2, int y2) {
        return Controls::line(this, name, QLineF(x1 / 15.0, y1 / 15.0, x2 / 15.0, y2 / 15.0), kFrame, 2);
    };
    m_lineaVero = gridLine(QStringLiteral("LineaVero"), 12630, 1350, 12630, 9720);
    m_lineaFalso = gridLine(QStringLiteral("LineaFalso"), 13230, 1350, 13230, 9720);
    gridLine(Design::arrayName(QStringLiteral("Linea"), 0), 13830, 1350, 13830, 9720);
    const int cellEdges[] = {2700, 2100, 9000, 8400, 6900, 6300, 4800, 4200};
    for (int i = 0; i < 8; ++i)
        gridLine(Design::arrayName(QStringLiteral("Linea"), i + 1), 12630, cellEdges[i], 13830, cellEdges[i]);
    gridLine(Design::arrayName(QStringLiteral("Linea"), 13), 2160, 1350, 2160, 9720);
    const int rowEdges[][2] = {{14, 3450}, {15, 5550}, {17, 7650}};
    for (const auto &edge : rowEdges)
        gridLine(Design::arrayName(QStringLiteral("Linea"), edge[0]), 120, edge[1], 13830, edge[1]);

    for (int i = 0; i < kRows; ++i) {
        const int dy = 2100 * i;
        QLabel *testo = Controls::label(this, Design::arrayName(QStringLiteral("Testo"), i), twips(2280, 1470 + dy, 10215, 1815),
                                        QString(), arial(12, true));
        Controls::setBackColor(testo, Qt::white);
        m_testo << testo;
        onClick(testo, [this, testo, i] {
            if (m_review.corrected())
                enlarge(i);
            else
                goBackTo(testo, i);
        });

        auto *img = Controls::image(this, Design::arrayName(QStringLiteral("Img"), i), twips(300, 1800 + dy, 1740, 1560));
        img->hide();
        connect(img, &ImageBox::clicked, this, [this, i] { enlarge(i); });
        m_img << img;

        QLabel *number = Controls::label(this, Design::arrayName(QStringLiteral("DomLa"), i), twips(120, 1440 + dy, 525, 420),
                                         QString(), arial(15.75, true), Qt::AlignCenter);
        onClick(number, [this, number, i] {
            if (!m_review.corrected())
                goBackTo(number, i);
        });
        m_domLa << number;

        QLabel *code = Controls::label(this, Design::arrayName(QStringLiteral("Codice"), i), twips(0, 0, 1710, 255), QString(),
                                       Design::font(QStringLiteral("Arial"), 9.75, true), Qt::AlignRight | Qt::AlignVCenter);
        Controls::setBackColor(code, Qt::white);
        m_codice << code;

        auto *audio = Controls::image(this, Design::arrayName(QStringLiteral("AudioI"), i), twips(0, 0, 630, 630),
                                      QStringLiteral(":/pictures/speaker.svg"));
        audio->hide();
        connect(audio, &ImageBox::clicked, this, [this, i] { playRow(i); });
        m_audio << audio;

        auto *rett = Controls::shape(this, Design::arrayName(QStringLiteral("Rett"), i), twips(12630, 2100 + dy, 600, 600),
                                     ShapeWidget::Kind::Rectangle, kBlue, kBlue, 0);
        rett->hide();
        m_rett << rett;
        for (const bool isTrue : {true, false}) {
            QLabel *letter = Controls::label(this, Design::arrayName(isTrue ? QStringLiteral("RispV") : QStringLiteral("RispF"), i),
                                             twips(isTrue ? 12630 : 13230, 2175 + dy, 600, 405),
                                             isTrue ? QStringLiteral("V") : QStringLiteral("F"), arial(18, true),
                                             Qt::AlignCenter);
            Controls::setTextColor(letter, kAnswerInk);
            (isTrue ? m_rispV : m_rispF) << letter;
        }
    }

    auto *up = Controls::image(this, QStringLiteral("ScrolSu"), twips(13965, 3480, 1095, 1050),
                               QStringLiteral(":/pictures/exam_up.svg"));
    connect(up, &ImageBox::clicked, this, [this] { scroll(-1); });
    auto *down = Controls::image(this, QStringLiteral("ScrolGiu"), twips(13965, 5160, 1095, 1050),
                                 QStringLiteral(":/pictures/exam_down.svg"));
    connect(down, &ImageBox::clicked, this, [this] { scroll(1); });

    for (int i = 0; i < 3; ++i) {
        auto *flag = Controls::image(this, Design::arrayName(QStringLiteral("Bandiera"), i), twips(14160, 7680 + 720 * i, 720, 450),
                                     Design::flagPicture(i));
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
    m_tempoRim = Controls::label(this, QStringLiteral("TempoRim"), twips(135, 10500, 2640, 615), QStringLiteral("30 : 00"),
                                 arial(30), Qt::AlignCenter);

    m_esitoS = Controls::shape(this, QStringLiteral("EsitoS"), twips(3360, 10200, 4020, 1110),
                               ShapeWidget::Kind::RoundedRectangle, Design::bgr(0x00C0E0FF), Qt::black, 2);
    m_esitoS->hide();
    m_esitoL = Controls::label(this, QStringLiteral("EsitoL"), twips(3525, 10290, 3690, 930), QString(), arial(20.25, true),
                               Qt::AlignCenter);
    m_esitoL->hide();

    m_modificaI = Controls::button(this, QStringLiteral("ModificaI"), twips(7920, 10440, 3135, 615),
                                   QStringLiteral("Ritorna alle Domande"), arial(12, true), kButtonFace);
    connect(m_modificaI, &FlatButton::clicked, this, &ReviewScreen::modifica);
    m_confermaI = Controls::button(this, QStringLiteral("ConfermaI"), twips(11640, 10440, 3135, 615),
                                   QStringLiteral("Chiudi Esame"), arial(12, true), kButtonFace);
    connect(m_confermaI, &FlatButton::clicked, this, &ReviewScreen::confirmAndCorrect);
    m_salvaP = Controls::button(this, QStringLiteral("SalvaP"), twips(11640, 10440, 3135, 615), QStringLiteral("Salva"),
                                arial(12, true), kButtonFace);
    m_salvaP->hide();
    connect(m_salvaP, &FlatButton::clicked, this, &ReviewScreen::saveSheet);
    m_stampa = Controls::image(this, QStringLiteral("Stampa"), twips(12000, 150, 930, 975),
                               QStringLiteral(":/pictures/exam_printer.svg"));
    m_stampa->hide();
    connect(m_stampa, &ImageBox::clicked, this, &ReviewScreen::printReport);

    // The enlarged view, hidden until a figure or (after the correction) a text is clicked.
    m_imgBrd = Controls::shape(this, QStringLiteral("ImgBrd"), QRect(), ShapeWidget::Kind::Rectangle, kBlue, kBlue, 0);
    m_imgCor = Controls::label(this, QStringLiteral("ImgCor"), QRect(), QString(), arial(12, true));
    Controls::setBackColor(m_imgCor, Qt::white);
    m_imgBig = Controls::image(this, QStringLiteral("ImgBig"), QRect());
    m_txtBig = Controls::label(this, QStringLiteral("TxtBig"), QRect(), QString(), arial(12, true));
    Controls::setBackColor(m_txtBig, Qt::white);
    m_sfondo = Controls::image(this, QStringLiteral("Sfondo"), QRect());
    connect(m_sfondo, &ImageBox::clicked, this, &ReviewScreen::closeEnlarged);
    m_audioII = Controls::image(this, QStringLiteral("AudioII"), twips(0, 0, 720, 720), QStringLiteral(":/pictures/speaker.svg"));
    connect(m_audioII, &ImageBox::clicked, this, [this] { playRow(Design::tag(m_audioII).toInt()); });
    m_rettG = Controls::shape(this, QStringLiteral("RettG"), twips(0, 0, 600, 600), ShapeWidget::Kind::Rectangle, kBlue,
                              kBlue, 0);
    m_risp = Controls::label(this, QStringLiteral("Risp"), twips(0, 0, 600, 405), QStringLiteral("V"), arial(18, true),
                             Qt::AlignCenter);
    for (QWidget *w : std::initializer_list<QWidget *>{m_imgBrd, m_imgCor, m_imgBig, m_txtBig, m_sfondo, m_audioII, m_rettG, m_risp})
        w->hide();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ReviewScreen::tick);
}

// The code, and with narration the speaker left of it, sit in the bottom-right corner
// of each row's text.
void ReviewScreen::placeRowCorners()
{
    const bool narration = m_narrator.speakerShown();
    for (int i = 0; i < kRows; ++i) {
        const QRect text = m_testo.at(i)->geometry();
        QLabel *code = m_codice.at(i);
        ImageBox *audio = m_audio.at(i);
        const int right = text.x() + text.width();
        const int bottom = text.y() + text.height();
        code->move(right - code->width(), bottom - code->height());
        if (narration) {
            audio->show();
            audio->move(right - audio->width() - 2, bottom - audio->height() - 2);
            code->move(right - audio->width() - code->width(), code->y());
        }
    }
}

ReviewResult ReviewScreen::go(bool forceCorrection)
{
    prepare(forceCorrection);
    exec();
    return m_review.result();
}

void ReviewScreen::prepare(bool forceCorrection)
{
    m_forceCorrection = forceCorrection;
    m_review.setResult(ReviewResult::back());
}

void ReviewScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_firstActivation.onShow(this, [this] { firstActivation(); });
}

void ReviewScreen::firstActivation()
{
    showRows();
    tick();
    if (m_forceCorrection && !m_review.corrected())
        correct();
    if (!m_session.savedTimeText().isEmpty())
        m_tempoRim->setText(m_session.savedTimeText());
    m_timer->start();
}

void ReviewScreen::showRows()
{
    stopNarration();
    const bool corrected = m_review.corrected();
    for (int i = 0; i < kRows; ++i) {
        const int k = m_review.topRow() + i;
        const QuestionRecord record(m_session.record(k));
        m_domLa.at(i)->setText(QString::number(k + 1));

        ImageBox *img = m_img.at(i);
        img->hide();
        const int figure = record.figureNumber();
        if (figure != 0)
            FitPictureInBox(LoadFigureBytes(figure, true), img);
        m_testo.at(i)->setText(record.text(m_state.languageIndex));
        QString code = record.questionCode();
        if (figure > 0)
            code += QStringLiteral(" Fig. %1").arg(figure);
        m_codice.at(i)->setText(code + QLatin1Char(' '));
        Design::setTag(m_audio.at(i), record.narrationTag());

        ShapeWidget *rett = m_rett.at(i);
        rett->hide();
        Controls::setTextColor(m_rispV.at(i), kAnswerInk);
        Controls::setTextColor(m_rispF.at(i), kAnswerInk);
        const QChar given = m_session.answer(k);
        const QChar mark = m_review.mark(k);
        for (const bool isTrue : {true, false}) {
            if (given != (isTrue ? QLatin1Char('V') : QLatin1Char('F')))
                continue;
            const LineWidget *column = isTrue ? m_lineaVero : m_lineaFalso;
            rett->move(int(std::lround(column->x1())), rett->y());
            rett->show();
            const QColor letter = !corrected || mark == QLatin1Char('B') ? QColor(Qt::white) : QColor(Qt::black);
            Controls::setTextColor(isTrue ? m_rispV.at(i) : m_rispF.at(i), letter);
        }
        if (corrected) {
            const QColor fill = mark == QLatin1Char('V') ? kGreen : mark == QLatin1Char('R') ? kRed : kBlue;
            rett->setFillColor(fill);
            rett->setBorderColor(fill);
        }
    }
}

void ReviewScreen::scroll(int delta)
{
    if (m_review.scroll(delta))
        showRows();
}

void ReviewScreen::goBackTo(QWidget *clicked, int row)
{
    clicked->setEnabled(false);
    m_timer->stop();
    QCoreApplication::processEvents();
    leave(ReviewResult::showSlot(m_review.topRow() + row));
}

void ReviewScreen::modifica()
{
    m_modificaI->setEnabled(false);
    m_timer->stop();
    QCoreApplication::processEvents();
    leave(m_review.corrected() ? ReviewResult::examOver() : ReviewResult::back());
}

void ReviewScreen::leave(ReviewResult result)
{
    m_review.setResult(result);
    m_timer->stop();
    done(QDialog::Accepted);
}

void ReviewScreen::tick()
{
    if (m_review.corrected()) {
        m_esitoL->setVisible(!m_esitoL->isVisible());
        m_esitoS->setVisible(m_esitoL->isVisible());
        return;
    }
    const QDateTime now = m_state.services.clock->now();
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
    stopNarration();
    closeEnlarged();
    m_confermaI->hide();
    m_timer->stop();
    QCoreApplication::processEvents();

    m_review.correct(m_state.services.clock->now());
    m_tempoRim->setText(m_session.savedTimeText());
    if (const std::optional<CorrectedExam> exam = m_review.newlyCorrectedExam(); exam && m_state.results)
        m_state.results->recordExam(*exam);
    const Correction &c = m_review.correction();
    m_esitoL->setText(c.resultText());
    Controls::setTextColor(m_esitoL, c.passed() ? QColor(Qt::black) : kYellow);
    m_esitoS->setFillColor(c.passed() ? kGreen : kRed);

    // The buttons change on the first correction only; a sheet reopened on the
    // corrected screen keeps them as they are.
    if (!m_buttonsSettled) {
        m_buttonsSettled = true;
        m_modificaI->setText(QStringLiteral("Termina"));
        if (QDir(ExamSheetFile::folder(m_session.category())).exists()) {
            m_salvaP->setGeometry(m_confermaI->geometry());
            m_salvaP->show();
        } else {
            QFont font = m_modificaI->font();
            font.setPointSizeF(std::nearbyint(18 * m_state.screenScale.factor));
            m_modificaI->setFont(font);
            m_modificaI->resize(m_modificaI->width() * 2, m_modificaI->height());
        }
    }
    m_stampa->setVisible(Settings::read().showPrintButton());
    showRows();
    m_timer->setInterval(500);
    m_timer->start();
}

// Ctrl+A acts on the key-up of A, when A went down with Ctrl alone; Ctrl may already be
// up by then, as it often is when both keys are let go together. Every key is swallowed.
bool ReviewScreen::onKey(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool isA = event->key() == Qt::Key_A;
    if (event->type() == QEvent::KeyPress) {
        if (isA)
            m_ctrlADown = mods == Qt::ControlModifier;
        else if (event->key() != Qt::Key_Control)
            m_ctrlADown = false;
    } else if (isA && m_ctrlADown) {
        m_ctrlADown = false;
        if (mods == Qt::ControlModifier || mods == Qt::NoModifier)
            reopenSheet();
    }
    return true;
}

// A saved sheet takes the place of the exam on screen and is corrected again; the
// buttons stay as a first correction left them. The clock waits while the dialog is
// open, and a file that is not a sheet leaves everything as it was.
void ReviewScreen::reopenSheet()
{
    m_timer->stop();
    const std::optional<ExamSheet> sheet = ExamSheetFile::choose(*m_state.services.dialogs, this, m_session.category());
    if (!sheet) {
        m_timer->start();
        tick();
        return;
    }
    sheet->reopenIn(m_session);
    m_forceCorrection = true;
    correct();
}

void ReviewScreen::saveSheet()
{
    SheetSaving::save(*m_state.services.dialogs, this, ExamSheetFile::folder(m_session.category()), QStringLiteral(".tve"),
                      ExamSheetFile::lines(ExamSheet::of(m_review)));
}

void ReviewScreen::printReport()
{
    stopNarration();
    const ExamReport report(m_review, m_state.languageIndex, m_state.services.clock->now());
    QString error;
    const QString page = report.write(programPath(QStringLiteral("\\TMP")), &error);
    if (page.isEmpty()) {
        m_state.services.dialogs->message(this, Dialogs::Icon::Error, QStringLiteral("Impossibile stampare l'esame.\n") + error);
        return;
    }
    m_state.services.printer->print(page, Settings::read().askForPrinter(), this);
    QCoreApplication::processEvents();
}

void ReviewScreen::enlarge(int row)
{
    stopNarration();
    if (m_sfondo->isVisible()) {
        closeEnlarged();
        return;
    }
    const double f = m_state.screenScale.factor;
    const auto scaled = [f](double v) { return int(std::lround(v * f)); };
    ImageBox *img = m_img.at(row);
    const std::optional<PictureFrame> frame = PictureFrame::fromTag(Design::tag(img).toString());
    const int h = frame ? qint16(frame->height) : 0;

    for (QWidget *w : std::initializer_list<QWidget *>{m_imgBrd, m_imgCor, m_imgBig, m_txtBig, m_sfondo, m_audioII, m_rettG, m_risp})
        w->raise();

    const QRect shape = m_shape3->geometry();
    const int borderHeight = 3 * h + scaled(7);
    const int borderTop = row < 2 ? shape.y() : shape.y() + shape.height() - borderHeight;
    m_imgBrd->setGeometry(shape.x(), borderTop, shape.width(), borderHeight);

    m_imgBig->setPicture(img->picture());
    m_imgBig->setGeometry(m_imgBrd->x() + scaled(3), m_imgBrd->y() + scaled(3), 3 * img->width(), 3 * img->height());

    QFont big = m_testo.at(0)->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_txtBig->setFont(big);
    m_txtBig->setText(m_testo.at(row)->text());
    const int textLeft = img->isVisibleTo(this) ? m_imgBig->x() + m_imgBig->width() + scaled(3) : m_imgBig->x();
    m_txtBig->setGeometry(textLeft, m_imgBig->y(), m_imgBrd->x() + m_imgBrd->width() - textLeft - scaled(4), 3 * h);

    m_imgCor->setGeometry(m_imgBig->x(), m_imgBig->y(), m_imgBig->width(), m_txtBig->height());
    if (m_imgCor->height() > m_imgBig->height())
        m_imgBig->move(m_imgBig->x(), m_imgBig->y() + (m_imgCor->height() - m_imgBig->height()) / 2);

    Design::setTag(m_audioII, row);
    m_audioII->move(m_txtBig->x() + m_txtBig->width() - m_audioII->width() - scaled(2),
                    m_txtBig->y() + m_txtBig->height() - m_audioII->height() - scaled(2));
    m_audioII->setVisible(m_audio.at(0)->isVisibleTo(this));

    ShapeWidget *rett = m_rett.at(row);
    if (rett->isVisibleTo(this)) {
        const int shift = m_audioII->isVisibleTo(this) ? m_audioII->width() : 0;
        m_rettG->move(m_audioII->x() + (m_audioII->width() - m_rettG->width()) / 2 - shift,
                      m_audioII->y() + (m_audioII->height() - m_rettG->height()) / 2);
        m_rettG->setFillColor(rett->fillColor());
        m_rettG->setBorderColor(rett->fillColor());
        m_rettG->show();
        m_risp->move(m_rettG->x(), m_rettG->y() + m_rispV.at(0)->y() - m_rett.at(0)->y());
        const bool falseChosen = m_session.answer(m_review.topRow() + row) == QLatin1Char('F');
        m_risp->setText(falseChosen ? QStringLiteral("F") : QStringLiteral("V"));
        Controls::setTextColor(m_risp, textColor(falseChosen ? m_rispF.at(row) : m_rispV.at(row)));
        m_risp->show();
    }

    m_imgBrd->show();
    m_imgBig->setVisible(img->isVisibleTo(this));
    m_txtBig->show();
    m_sfondo->show();
    m_imgCor->show();
}

void ReviewScreen::closeEnlarged()
{
    stopNarration();
    for (QWidget *w : std::initializer_list<QWidget *>{m_sfondo, m_txtBig, m_imgBig, m_imgBrd, m_audioII, m_rettG, m_risp, m_imgCor})
        w->hide();
}

void ReviewScreen::chooseLanguage(int languageIndex)
{
    m_state.languageIndex = languageIndex;
    showRows();
}

void ReviewScreen::playRow(int row)
{
    const int k = m_review.topRow() + row;
    if (row >= 0 && row < kRows)
        m_narrator.play(m_session.record(k), m_session.answer(k), m_review.corrected() ? m_review.mark(k) : QChar());
}

void ReviewScreen::stopNarration()
{
    if (m_narrator.speakerShown())
        StopNarration(m_state);
}
