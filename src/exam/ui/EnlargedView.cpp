/*
 * Shows one review row enlarged over the form: a bordered panel with the row's figure tripled, its
 * text half again as large, a speaker and, for a marked row, the mark with the given letter. The
 * constructor creates the controls empty and hidden. open() copies the row's picture, text,
 * colours and visibility from ReviewRows and lays them out from the list's frame, and close()
 * hides them all. The shown row is kept as the speaker's tag.
 */
#include "exam/ui/EnlargedView.h"

#include "core/FigureArchive.h"
#include "exam/ui/ReviewRows.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/ScreenReader.h"

#include <cmath>

using Design::twips;

namespace {

const QColor kBlue = Design::bgr(0x00FF0000);

QColor textColor(const QWidget *w)
{
    return w->palette().color(QPalette::WindowText);
}

} // namespace

EnlargedView::EnlargedView(QWidget *form) : QObject(form), m_form(form)
{
    m_imgBrd = Controls::shape(form, QStringLiteral("ImgBrd"), QRect(), ShapeWidget::Kind::Rectangle, kBlue, kBlue, 0);
    m_imgCor = Controls::label(form, QStringLiteral("ImgCor"), QRect(), QString(), Design::arial(12, true));
    Controls::setBackColor(m_imgCor, Qt::white);
    m_imgBig = Controls::image(form, QStringLiteral("ImgBig"), QRect());
    m_txtBig = Controls::label(form, QStringLiteral("TxtBig"), QRect(), QString(), Design::arial(12, true));
    Controls::setBackColor(m_txtBig, Qt::white);
    m_sfondo = Controls::image(form, QStringLiteral("Sfondo"), QRect());
    ScreenReader::name(m_sfondo, QStringLiteral("Chiudi l'ingrandimento"));
    connect(m_sfondo, &ImageBox::clicked, this, &EnlargedView::closeClicked);
    m_audioII = Controls::image(form, QStringLiteral("AudioII"), twips(0, 0, 720, 720), QStringLiteral(":/pictures/speaker.svg"));
    ScreenReader::name(m_audioII, QStringLiteral("Ascolta la domanda ingrandita"));
    connect(m_audioII, &ImageBox::clicked, this, &EnlargedView::speakerClicked);
    m_rettG = Controls::shape(form, QStringLiteral("RettG"), twips(0, 0, 600, 600), ShapeWidget::Kind::Rectangle, kBlue,
                              kBlue, 0);
    m_risp = Controls::label(form, QStringLiteral("Risp"), twips(0, 0, 600, 405), QStringLiteral("V"), Design::arial(18, true),
                             Qt::AlignCenter);
    close();
}

bool EnlargedView::isOpen() const
{
    // The full-form background is visible exactly while the view is open.
    return m_sfondo->isVisible();
}

int EnlargedView::row() const
{
    return Design::tag(m_audioII).toInt();
}

void EnlargedView::open(const ReviewRows &rows, int row, const QRect &listFrame, QChar given, double factor)
{
    const auto scaled = [factor](double v) { return int(std::lround(v * factor)); };
    ImageBox *img = rows.figure(row);
    const std::optional<PictureFrame> frame = PictureFrame::fromTag(Design::tag(img).toString());
    // h comes from the figure's frame tag, cut to qint16. With no readable tag it is 0, and the
    // panel is only the scaled padding high.
    const int h = frame ? qint16(frame->height) : 0;

    // Each raise puts a widget above those raised before, so the speaker, the mark rectangle and
    // the letter end up on top.
    for (QWidget *w : std::initializer_list<QWidget *>{m_imgBrd, m_imgCor, m_imgBig, m_txtBig, m_sfondo, m_audioII, m_rettG, m_risp})
        w->raise();
    m_sfondo->setGeometry(m_form->rect());

    const int borderHeight = 3 * h + scaled(7);
    // Rows 0 and 1 open the panel downward from the list's top; later rows open it upward from the
    // bottom. With h 40, factor 1 and a frame at y 100 that is 300 high, the border is 127 high
    // and starts at 273.
    const int borderTop = row < 2 ? listFrame.y() : listFrame.y() + listFrame.height() - borderHeight;
    m_imgBrd->setGeometry(listFrame.x(), borderTop, listFrame.width(), borderHeight);

    m_imgBig->setPicture(img->picture());
    m_imgBig->setGeometry(m_imgBrd->x() + scaled(3), m_imgBrd->y() + scaled(3), 3 * img->width(), 3 * img->height());

    QFont big = rows.text(0)->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_txtBig->setFont(big);
    m_txtBig->setText(rows.text(row)->text());
    // The text starts 3 scaled pixels after the enlarged figure only when the row's figure is
    // visible; otherwise it takes the figure's place.
    const int textLeft = img->isVisibleTo(m_form) ? m_imgBig->x() + m_imgBig->width() + scaled(3) : m_imgBig->x();
    m_txtBig->setGeometry(textLeft, m_imgBig->y(), m_imgBrd->x() + m_imgBrd->width() - textLeft - scaled(4), 3 * h);

    m_imgCor->setGeometry(m_imgBig->x(), m_imgBig->y(), m_imgBig->width(), m_txtBig->height());
    // When the text is taller than the figure, the figure is centred against it: 120 against 90
    // moves the figure down 15.
    if (m_imgCor->height() > m_imgBig->height())
        m_imgBig->move(m_imgBig->x(), m_imgBig->y() + (m_imgCor->height() - m_imgBig->height()) / 2);

    Design::setTag(m_audioII, row);
    m_audioII->move(m_txtBig->x() + m_txtBig->width() - m_audioII->width() - scaled(2),
                    m_txtBig->y() + m_txtBig->height() - m_audioII->height() - scaled(2));
    // Follows row 0's speaker, not the shown row's.
    m_audioII->setVisible(rows.speaker(0)->isVisibleTo(m_form));

    ShapeWidget *rett = rows.mark(row);
    if (rett->isVisibleTo(m_form)) {
        // Centred on the speaker and, when the speaker is visible, moved left by one speaker width
        // so the two sit side by side.
        const int shift = m_audioII->isVisibleTo(m_form) ? m_audioII->width() : 0;
        m_rettG->move(m_audioII->x() + (m_audioII->width() - m_rettG->width()) / 2 - shift,
                      m_audioII->y() + (m_audioII->height() - m_rettG->height()) / 2);
        m_rettG->setFillColor(rett->fillColor());
        m_rettG->setBorderColor(rett->fillColor());
        m_rettG->show();
        // Keeps the vertical offset that row 0's letter has from row 0's mark.
        m_risp->move(m_rettG->x(), m_rettG->y() + rows.letter(0, true)->y() - rows.mark(0)->y());
        // Only "F" shows F; "V", a space or any other given answer shows V.
        const bool falseChosen = given == QLatin1Char('F');
        m_risp->setText(falseChosen ? QStringLiteral("F") : QStringLiteral("V"));
        Controls::setTextColor(m_risp, textColor(rows.letter(row, !falseChosen)));
        m_risp->show();
    }

    m_imgBrd->show();
    m_imgBig->setVisible(img->isVisibleTo(m_form));
    m_txtBig->show();
    m_sfondo->show();
    m_imgCor->show();
    ScreenReader::name(m_sfondo, QStringLiteral("Chiudi l'ingrandimento"), rows.text(row)->text());
    // A candidate on the keyboard lands on the view, where Enter closes it again.
    const QWidget *focused = m_form->focusWidget();
    // Focus moves only when a child of the form holds it; with no focus, or focus on the form
    // itself, it stays.
    if (focused && focused != m_form)
        m_sfondo->setFocus(Qt::OtherFocusReason);
}

void EnlargedView::close()
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_sfondo, m_txtBig, m_imgBig, m_imgBrd, m_audioII, m_rettG, m_risp, m_imgCor})
        w->hide();
}
