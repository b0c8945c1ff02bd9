/*
 * Draws a dialog's border and title bar as a child widget that covers the whole dialog behind its
 * content, and lets a drag on the bar move the dialog and a click on the close box close it. The
 * frame watches the dialog's resize and show events through an event filter, so it keeps covering
 * the dialog as it changes size. dressLaidOutDialog scales a Qt-laid-out dialog's font (and a
 * message box's icon) by the screen factor. It then adds the frame's margins to the layout's own,
 * so the content sits inside the bar and border, and adds a focus frame drawn at the same factor.
 */
#include "widgets/DialogFrame.h"

#include "core/Scaling.h"
#include "widgets/FocusFrame.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cmath>

DialogFrame::DialogFrame(QDialog *dialog, double factor)
    : QWidget(dialog), m_dialog(dialog), m_border(std::max(2, int(std::lround(2 * factor))))
{
    setObjectName(QStringLiteral("qt_dialog_frame"));
    setFocusPolicy(Qt::NoFocus);
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    // The title font's point size is 10 scaled and rounded to whole points.
    bold.setPointSizeF(std::nearbyint(10 * factor));
    setFont(bold);
    // The bar is 1.6 times the font's line height, in integer arithmetic: a height of 15 gives 24.
    m_titleHeight = QFontMetrics(bold).height() * 8 / 5;
    // The dialog's flags are replaced outright, so the window manager draws no frame of its own.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->installEventFilter(this);
    follow();
}

void DialogFrame::follow()
{
    setGeometry(m_dialog->rect());
    // Kept below the dialog's other children, so their content is drawn and clicked over it.
    lower();
}

DialogFrame *DialogFrame::of(const QWidget *dialog)
{
    // Only direct children are searched; with an empty name, any DialogFrame there matches.
    return dialog->findChild<DialogFrame *>(QString(), Qt::FindDirectChildrenOnly);
}

double DialogFrame::screenFactor()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const QSize size = screen->geometry().size();
    // With no primary screen the factor is 1; otherwise the screen scale for its pixel size,
    // raised to 1 where smaller.
    return std::max(1.0, double(computeScreenScale(size.width(), size.height()).factor));
}

QMargins DialogFrame::margins() const
{
    // The top margin holds the title bar as well as the border.
    return {m_border, m_border + m_titleHeight, m_border, m_border};
}

QRect DialogFrame::titleBar() const
{
    return QRect(m_border, m_border, width() - 2 * m_border, m_titleHeight);
}

QRect DialogFrame::closeBox() const
{
    const QRect bar = titleBar();
    // A square as tall as the bar, flush with the bar's right end; right() is inclusive, hence the
    // +1. A bar at x 2, 200 wide and 24 high ends at 201, so the box starts at 178.
    return QRect(bar.right() + 1 - bar.height(), bar.top(), bar.height(), bar.height());
}

QColor DialogFrame::colour()
{
    return QColor(31, 58, 104);
}

bool DialogFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        follow();
    return false;
}

void DialogFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(titleBar(), colour());
    QPen border(colour(), m_border);
    border.setJoinStyle(Qt::MiterJoin);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    const double half = m_border / 2.0;
    // A pen is centred on its path, so the rectangle is inset by half the pen width to keep the
    // whole border inside the widget.
    p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));

    p.setPen(Qt::white);
    const QRect bar = titleBar();
    // The title starts a third of the bar height in and stops at the close box, elided when it
    // does not fit.
    const QRect text(bar.left() + m_titleHeight / 3, bar.top(), closeBox().left() - bar.left() - m_titleHeight / 3, bar.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(m_dialog->windowTitle(), Qt::ElideRight, text.width()));
    const QRect cross = closeBox().adjusted(m_titleHeight / 3, m_titleHeight / 3, -m_titleHeight / 3, -m_titleHeight / 3);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, std::max(2, m_border)));
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
}

void DialogFrame::mousePressEvent(QMouseEvent *event)
{
    // Only a left press on the bar, outside the close box, starts a drag.
    if (event->button() != Qt::LeftButton || !titleBar().contains(event->position().toPoint()) || closeBox().contains(event->position().toPoint()))
        return;
    m_dragging = true;
    // The offset of the cursor from the dialog's corner, kept so the same point of the dialog
    // stays under the cursor while moving.
    m_grab = event->globalPosition().toPoint() - m_dialog->pos();
}

void DialogFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        m_dialog->move(event->globalPosition().toPoint() - m_grab);
}

void DialogFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // A press on the close box never starts a drag, so a release there closes the dialog; a drag
    // that ends over the box does not.
    if (!m_dragging && event->button() == Qt::LeftButton && closeBox().contains(event->position().toPoint()))
        m_dialog->close();
    m_dragging = false;
}

void dressLaidOutDialog(QDialog *dialog)
{
    const double factor = DialogFrame::screenFactor();
    QFont font = dialog->font();
    // Rounded to whole points, like the frame's title font.
    font.setPointSizeF(std::nearbyint(font.pointSizeF() * factor));
    dialog->setFont(font);
    // The message box's icon is drawn at the style's size: it grows with the text.
    if (auto *box = qobject_cast<QMessageBox *>(dialog); box && box->icon() != QMessageBox::NoIcon) {
        // The message box's icon kinds mapped to the style's standard pictures.
        static const QHash<int, QStyle::StandardPixmap> pictures{
            {QMessageBox::Information, QStyle::SP_MessageBoxInformation},
            {QMessageBox::Question, QStyle::SP_MessageBoxQuestion},
            {QMessageBox::Warning, QStyle::SP_MessageBoxWarning},
            {QMessageBox::Critical, QStyle::SP_MessageBoxCritical}};
        const QStyle *style = box->style();
        // The style's icon side for message boxes, scaled by the same factor as the text.
        const int side = int(std::lround(style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box) * factor));
        QPixmap picture = style->standardIcon(pictures.value(box->icon()), nullptr, box).pixmap(side, side);
        // A style may have its pictures at smaller sizes only.
        if (picture.width() < side)
            picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        box->setIconPixmap(picture);
    }
    auto *frame = new DialogFrame(dialog, factor);
    // A dialog without a layout keeps its margins; otherwise the frame's are added to those
    // already set.
    if (QLayout *layout = dialog->layout()) {
        const QMargins inner = layout->contentsMargins();
        layout->setContentsMargins(inner + frame->margins());
    }
    auto *focus = new FocusFrame(dialog);
    focus->setFactor(factor);
}
