/*
 * Builds and fills the rows of the review screen. The constructor draws the answer grid and, for
 * each of kRows rows, creates a text, figure box, number, code label, speaker image, answer
 * rectangle and two answer letters on the form, kept in vectors indexed by row. Clicks come back
 * out as signals carrying the row on screen, not the question, so the owner adds the review's top
 * row. placeCorners positions each code and speaker from its text's geometry. show then fills
 * every row from the session, recolours the answer marks and renames each row for screen readers
 * through nameRow, keeping the focus inside its row.
 */
#include "exam/ui/ReviewRows.h"

#include "core/FigureArchive.h"
#include "core/QuestionRecord.h"
#include "exam/ExamSession.h"
#include "exam/ReviewState.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FigureBox.h"
#include "widgets/ScreenReader.h"

#include <cmath>

using Design::twips;

namespace {

const QColor kFrame = Design::bgr(0x00AE7ECC);
const QColor kAnswerInk = Design::bgr(0x00AE7ECC);
const QColor kBlue = Design::bgr(0x00FF0000);
const QColor kGreen = Design::bgr(0x0000FF00);
const QColor kRed = Design::bgr(0x000000FF);

// Any value other than 'V', an empty QChar included, reads as "Falso".
QString answerWord(QChar answer)
{
    return answer == QLatin1Char('V') ? QStringLiteral("Vero") : QStringLiteral("Falso");
}

} // namespace

ReviewRows::ReviewRows(QWidget *form, const ExamSession &session) : QObject(form), m_session(session)
{
    // Coordinates are in twips, divided by 15 to get pixels, so x 12630 lands at 842; every grid
    // line gets kFrame and width 2.
    const auto gridLine = [form](const QString &name, int x1, int y1, int x2, int y2) {
        return Controls::line(form, name, QLineF(x1 / 15.0, y1 / 15.0, x2 / 15.0, y2 / 15.0), kFrame, 2);
    };
    // Only the two column lines are kept, because show reads their x1 to slide each row's
    // rectangle under the V or the F column.
    m_lineaVero = gridLine(QStringLiteral("LineaVero"), 12630, 1350, 12630, 9720);
    m_lineaFalso = gridLine(QStringLiteral("LineaFalso"), 13230, 1350, 13230, 9720);
    gridLine(Design::arrayName(QStringLiteral("Linea"), 0), 13830, 1350, 13830, 9720);
    // Each pair bounds one row's 600-twip answer cells: row i runs from 2100 + 2100·i to 2700 +
    // 2100·i, so row 1 uses 4200 and 4800; array order only decides which Linea index an edge is
    // named with.
    const int cellEdges[] = {2700, 2100, 9000, 8400, 6900, 6300, 4800, 4200};
    for (int i = 0; i < 8; ++i)
        gridLine(Design::arrayName(QStringLiteral("Linea"), i + 1), 12630, cellEdges[i], 13830, cellEdges[i]);
    gridLine(Design::arrayName(QStringLiteral("Linea"), 13), 2160, 1350, 2160, 9720);
    // The row separators are 2100 twips apart (3450, 5550, 7650); their Linea indices come from
    // this table, not from a count.
    const int rowEdges[][2] = {{14, 3450}, {15, 5550}, {17, 7650}};
    for (const auto &edge : rowEdges)
        gridLine(Design::arrayName(QStringLiteral("Linea"), edge[0]), 120, edge[1], 13830, edge[1]);

    for (int i = 0; i < kRows; ++i) {
        // Row pitch is 2100 twips, so row 2's text starts at 1470 + 4200 = 5670.
        const int dy = 2100 * i;
        QLabel *testo = Controls::label(form, Design::arrayName(QStringLiteral("Testo"), i),
                                        twips(2280, 1470 + dy, 10215, 1815), QString(), Design::arial(12, true));
        Controls::setBackColor(testo, Qt::white);
        // The lambda captures the row index i, so the signal names the row on screen whatever
        // question it currently shows.
        onClick(testo, [this, i] { emit textClicked(i); });
        m_testo << testo;

        auto *img = Controls::image(form, Design::arrayName(QStringLiteral("Img"), i), twips(300, 1800 + dy, 1740, 1560));
        img->hide();
        connect(img, &ImageBox::clicked, this, [this, i] { emit figureClicked(i); });
        m_img << img;

        QLabel *number = Controls::label(form, Design::arrayName(QStringLiteral("DomLa"), i),
                                         twips(120, 1440 + dy, 525, 420), QString(), Design::arial(15.75, true), Qt::AlignCenter);
        onClick(number, [this, i] { emit numberClicked(i); }, testo);
        m_domLa << number;

        // Created at the origin: placeCorners moves it to the bottom-right corner of its text.
        QLabel *code = Controls::label(form, Design::arrayName(QStringLiteral("Codice"), i), twips(0, 0, 1710, 255),
                                       QString(), Design::arial(9.75, true), Qt::AlignRight | Qt::AlignVCenter);
        Controls::setBackColor(code, Qt::white);
        m_codice << code;

        // Hidden at first; only placeCorners with narration shows it.
        auto *audio = Controls::image(form, Design::arrayName(QStringLiteral("AudioI"), i), twips(0, 0, 630, 630),
                                      QStringLiteral(":/pictures/speaker.svg"));
        audio->hide();
        connect(audio, &ImageBox::clicked, this, [this, i] { emit speakerClicked(i); });
        m_audio << audio;

        // Starts under the V column; show moves it sideways to the column of the given answer and
        // keeps its y.
        auto *rett = Controls::shape(form, Design::arrayName(QStringLiteral("Rett"), i), twips(12630, 2100 + dy, 600, 600),
                                     ShapeWidget::Kind::Rectangle, kBlue, kBlue, 0);
        rett->hide();
        m_rett << rett;
        for (const bool isTrue : {true, false}) {
            QLabel *letter = Controls::label(form, Design::arrayName(isTrue ? QStringLiteral("RispV") : QStringLiteral("RispF"), i),
                                             twips(isTrue ? 12630 : 13230, 2175 + dy, 600, 405),
                                             isTrue ? QStringLiteral("V") : QStringLiteral("F"), Design::arial(18, true),
                                             Qt::AlignCenter);
            // Both letters start in kAnswerInk; show resets them to it on every redraw before
            // recolouring the given one.
            Controls::setTextColor(letter, kAnswerInk);
            (isTrue ? m_rispV : m_rispF) << letter;
        }
    }
}

void ReviewRows::placeCorners(bool narration)
{
    for (int i = 0; i < kRows; ++i) {
        const QRect text = m_testo.at(i)->geometry();
        QLabel *code = m_codice.at(i);
        ImageBox *audio = m_audio.at(i);
        // Right and bottom edges of the text; with a text ending at x 700, a code 114 wide and a
        // speaker 42 wide, the code's x becomes 700 − 114 = 586 without narration and 700 − 42 −
        // 114 = 544 with it.
        const int right = text.x() + text.width();
        const int bottom = text.y() + text.height();
        code->move(right - code->width(), bottom - code->height());
        if (narration) {
            audio->show();
            // The speaker sits 2 pixels inside the corner; the code then shifts left by the
            // speaker's width and keeps its bottom-aligned y.
            audio->move(right - audio->width() - 2, bottom - audio->height() - 2);
            code->move(right - audio->width() - code->width(), code->y());
        }
    }
}

void ReviewRows::show(const ReviewState &review, int languageIndex)
{
    // The parent is the form handed to the constructor's QObject base, so this cast holds.
    auto *form = static_cast<QWidget *>(parent());
    // The focused control is taken before the rows change, so that the focus can be restored into
    // the same row afterwards; rowOf gives -1 when the focus is elsewhere.
    QWidget *focused = form->focusWidget();
    const int focusedRow = rowOf(focused);
    const bool corrected = review.corrected();
    for (int i = 0; i < kRows; ++i) {
        // With top row 10, row 0 shows slot 10 and numbers it 11.
        const int k = review.topRow() + i;
        const QuestionRecord record(m_session.record(k));
        m_domLa.at(i)->setText(QString::number(k + 1));

        ImageBox *img = m_img.at(i);
        // Rows are reused as the list scrolls, so the box is hidden first; only a nonzero figure
        // number loads a picture into it.
        img->hide();
        const int figure = record.figureNumber();
        if (figure != 0)
            FitPictureInBox(LoadFigureBytes(figure, true), img);
        m_testo.at(i)->setText(record.text(languageIndex));
        // The code label is right-aligned, so the appended space leaves a blank before its right
        // edge.
        m_codice.at(i)->setText(record.codeAndFigure() + QLatin1Char(' '));
        Design::setTag(m_audio.at(i), record.narrationTag());

        ShapeWidget *rett = m_rett.at(i);
        // Reset on every redraw so that a mark from the question shown before does not linger in
        // this row.
        rett->hide();
        Controls::setTextColor(m_rispV.at(i), kAnswerInk);
        Controls::setTextColor(m_rispF.at(i), kAnswerInk);
        const QChar given = m_session.answer(k);
        const QChar mark = review.mark(k);
        // Only the column matching the given answer is marked; with any other value the rectangle
        // stays hidden and both letters stay in kAnswerInk.
        for (const bool isTrue : {true, false}) {
            if (given != (isTrue ? QLatin1Char('V') : QLatin1Char('F')))
                continue;
            const LineWidget *column = isTrue ? m_lineaVero : m_lineaFalso;
            rett->move(int(std::lround(column->x1())), rett->y());
            rett->show();
            // The letter is white before the correction and for mark 'B', and black on a mark 'V'
            // or 'R' or any other mark.
            const QColor letter = !corrected || mark == QLatin1Char('B') ? QColor(Qt::white) : QColor(Qt::black);
            Controls::setTextColor(isTrue ? m_rispV.at(i) : m_rispF.at(i), letter);
        }
        if (corrected) {
            // After the correction 'V' fills green, 'R' red and any other mark blue; before it the
            // rectangle keeps its current fill.
            const QColor fill = mark == QLatin1Char('V') ? kGreen : mark == QLatin1Char('R') ? kRed : kBlue;
            rett->setFillColor(fill);
            rett->setBorderColor(fill);
        }
        nameRow(i, k, review);
    }
    // The focus stays in its row: on the figure or the speaker while the row shows one,
    // else on the row's text; never on a control that the new statement hides.
    if (focusedRow >= 0) {
        // isVisibleTo(form) tells whether the old control is still on show, for example a figure
        // box that the new question has hidden; if not, the row's text takes the focus.
        QWidget *stay = focused->isVisibleTo(form) ? focused : m_testo.at(focusedRow);
        // Focus is set only when it would move, so a control that already holds it is left alone.
        if (form->focusWidget() != stay)
            stay->setFocus(Qt::OtherFocusReason);
    }
}

int ReviewRows::rowOf(const QWidget *control) const
{
    for (int i = 0; i < kRows; ++i) {
        // Only text, figure and speaker count: numbers, codes and letters, and a null control, all
        // give -1.
        if (control && (control == m_testo.at(i) || control == m_img.at(i) || control == m_audio.at(i)))
            return i;
    }
    return -1;
}

// What a screen reader says of a row: its statement, the answer and, once corrected,
// whether it was right; the text it shows is the description.
void ReviewRows::nameRow(int row, int slot, const ReviewState &review)
{
    const QChar given = m_session.answer(slot);
    // Without an answer the part reads "senza risposta"; otherwise it names the given answer word.
    QString answer = m_session.answered(slot) ? QStringLiteral("risposta data: %1").arg(answerWord(given))
                                              : QStringLiteral("senza risposta");
    const QChar mark = review.mark(slot);
    // A mark 'V' or 'R' appends the outcome: slot 4 answered 'V' and marked 'V' reads "Domanda 5,
    // risposta data: Vero, giusta".
    if (mark == QLatin1Char('V'))
        answer += QStringLiteral(", giusta");
    else if (mark == QLatin1Char('R'))
        answer += QStringLiteral(", sbagliata");
    else if (mark == QLatin1Char('B'))
        answer = QStringLiteral("non data, la risposta giusta era %1").arg(answerWord(given));
    // Numbered from 1, like the number label.
    const QString number = QStringLiteral("Domanda %1").arg(slot + 1);
    ScreenReader::name(m_testo.at(row), QStringLiteral("%1, %2").arg(number, answer), m_testo.at(row)->text());
    // The lower-cased number fits mid-sentence: "Ingrandisci la figura della domanda 5".
    ScreenReader::name(m_img.at(row), QStringLiteral("Ingrandisci la figura della %1").arg(number.toLower()));
    ScreenReader::name(m_audio.at(row), QStringLiteral("Ascolta la %1").arg(number.toLower()));
}
