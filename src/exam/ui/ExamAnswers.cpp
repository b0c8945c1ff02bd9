/*
 * Builds the exam screen's two answer images with their captions and two hidden lines that
 * together form a cross, and turns a click on either image into answered(true) or answered(false).
 * showStatement resets the display for a new statement, redrawing the cross only when the answer
 * passed is 'V' or 'F' and otherwise unchecking both buttons. mark lays the two lines along the
 * diagonals of the chosen button and raises them above it.
 */
#include "exam/ui/ExamAnswers.h"

#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/ScreenReader.h"

using Design::twips;

ExamAnswers::ExamAnswers(QWidget *form) : QObject(form)
{
    m_vero = Controls::image(form, QStringLiteral("VeroI"), twips(8070, 8280, 1095, 1035),
                             QStringLiteral(":/pictures/exam_true.svg"));
    ScreenReader::answerButton(m_vero, QStringLiteral("Vero"));
    m_falso = Controls::image(form, QStringLiteral("FalsoI"), twips(9915, 8280, 1095, 1035),
                              QStringLiteral(":/pictures/exam_false.svg"));
    ScreenReader::answerButton(m_falso, QStringLiteral("Falso"));
    // One call makes both captions, with isTrue choosing name, left edge and text; each caption is
    // 300 twips wider and 150 to the left of its button, so it is centred under it (8070 + 1095/2
    // = 7920 + 1395/2).
    for (const bool isTrue : {true, false}) {
        Controls::label(form, isTrue ? QStringLiteral("Label3") : QStringLiteral("Label4"),
                        twips(isTrue ? 7920 : 9765, 9330, 1395, 300), isTrue ? QStringLiteral("Vero") : QStringLiteral("Falso"),
                        Design::arial(12, true), Qt::AlignCenter);
    }
    connect(m_vero, &ImageBox::clicked, this, [this] { emit answered(true); });
    connect(m_falso, &ImageBox::clicked, this, [this] { emit answered(false); });
    const QColor ink = Design::bgr(0x00400B0E);
    // The lines start with empty geometry and hidden; mark gives them their ends each time it
    // runs.
    m_line1 = Controls::line(form, QStringLiteral("Line1"), QLineF(), ink, 6);
    m_line2 = Controls::line(form, QStringLiteral("Line2"), QLineF(), ink, 6);
    m_line1->hide();
    m_line2->hide();
}

void ExamAnswers::showStatement(const QString &description, QChar given)
{
    // Hiding first means an unanswered statement shows no cross left over from the statement shown
    // before it.
    m_line1->hide();
    m_line2->hide();
    if (given == QLatin1Char('V') || given == QLatin1Char('F')) {
        mark(given);
    } else {
        m_vero->setChecked(false);
        m_falso->setChecked(false);
    }
    ScreenReader::name(m_vero, QStringLiteral("Vero"), description);
    ScreenReader::name(m_falso, QStringLiteral("Falso"), description);
}

void ExamAnswers::mark(QChar given)
{
    const QRect r = (given == QLatin1Char('V') ? m_vero : m_falso)->geometry();
    // The diagonals are inset by two pixels at the top left and three at the bottom right: for a
    // 73×69 button at (538, 552), one line runs from (540, 554) to (608, 618) and the other from
    // (608, 554) to (540, 618).
    m_line1->setLine(QLineF(r.left() + 2, r.top() + 2, r.left() + r.width() - 3, r.top() + r.height() - 3));
    m_line2->setLine(QLineF(r.left() + r.width() - 3, r.top() + 2, r.left() + 2, r.top() + r.height() - 3));
    m_line1->show();
    m_line2->show();
    // The buttons were created before the lines, so raising keeps the cross drawn above the button
    // image.
    m_line1->raise();
    m_line2->raise();
    // The button losing its check is told first, so the new answer is the last word.
    (given == QLatin1Char('V') ? m_falso : m_vero)->setChecked(false);
    (given == QLatin1Char('V') ? m_vero : m_falso)->setChecked(true);
}
