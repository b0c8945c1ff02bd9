/*
 * Builds the F1 key help over a form. The constructor sizes everything from the form's scale, lays
 * the labels out top-down with x starting at 0, works out the box's height, centres the box, and
 * then shifts every direct child into it. paintEvent dims the whole form and draws the white
 * bordered box. Any mouse press emits closeRequested.
 */
#include "widgets/KeyHelpPanel.h"

#include "widgets/Design.h"
#include "widgets/ScreenReader.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Design sizes on the 1024 x 768 canvas.
constexpr int kBoxWidth = 600;
constexpr int kKeyColumn = 190;
constexpr int kMargin = 18;
constexpr int kRowGap = 6;

// Black text on a transparent background, so the white box painted behind shows through; wrapped
// and aligned top-left so heightForWidth gives its real height.
QLabel *text(QWidget *parent, const QString &name, const QString &caption, const QFont &font)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    return label;
}

} // namespace

KeyHelpPanel::KeyHelpPanel(QWidget *form, const QString &title, const QVector<QPair<QString, QString>> &rows,
                           const QString &summary)
    : QWidget(form)
{
    setObjectName(QStringLiteral("AiutoTasti"));
    // The panel covers the whole form, so the dimming spans it and a press anywhere lands here.
    setGeometry(form->rect());
    ScreenReader::setRole(this, QAccessible::Dialog);
    ScreenReader::name(this, QStringLiteral("Tasti: %1").arg(title));

    // px rounds a design length to the form's scale: at f = 0.8 the box is 480 wide, the margin
    // 14, and the inner width 480 − 28 = 452.
    const double f = std::min(form->width() / 1024.0, form->height() / 768.0);
    const auto px = [f](double v) { return int(std::lround(v * f)); };
    const auto font = [f](qreal points, bool bold) { return Design::font(QStringLiteral("Arial"), std::nearbyint(points * f), bold); };
    // Never thinner than 3 pixels, however small the form.
    m_border = std::max(3, px(3));

    const int width = px(kBoxWidth);
    const int inner = width - 2 * px(kMargin);
    // Running top of the next item within the box; every x is relative to the box's text area
    // until the final move.
    int y = px(kMargin);
    QLabel *heading = text(this, QStringLiteral("AiutoTitolo"), QStringLiteral("Tasti: %1").arg(title), font(15, true));
    heading->setGeometry(0, y, inner, heading->heightForWidth(inner));
    y += heading->height() + px(12);
    if (!summary.isEmpty()) {
        QLabel *line = text(this, QStringLiteral("AiutoRegole"), summary, font(11, false));
        line->setGeometry(0, y, inner, line->heightForWidth(inner));
        y += line->height() + px(12);
    }

    for (int i = 0; i < rows.size(); ++i) {
        QLabel *keys = text(this, Design::arrayName(QStringLiteral("AiutoTasto"), i), rows[i].first, font(11, true));
        QLabel *action = text(this, Design::arrayName(QStringLiteral("AiutoAzione"), i), rows[i].second, font(11, false));
        const int keysWidth = px(kKeyColumn);
        const int actionWidth = inner - keysWidth;
        // Each row takes the taller of its two wrapped columns, so a long action does not run into
        // the next row.
        const int h = std::max(keys->heightForWidth(keysWidth), action->heightForWidth(actionWidth));
        keys->setGeometry(0, y, keysWidth, h);
        action->setGeometry(keysWidth, y, actionWidth, h);
        y += h + px(kRowGap);
    }
    y += px(6);
    auto *guide = new QPushButton(QStringLiteral("&Guida (G)"), this);
    guide->setObjectName(QStringLiteral("AiutoGuida"));
    guide->setFont(font(11, true));
    // The panel keeps the focus and G does what the button does.
    guide->setFocusPolicy(Qt::NoFocus);
    ScreenReader::name(guide, QStringLiteral("Guida"), QStringLiteral("Apre la guida di questa schermata (tasto G)"));
    connect(guide, &QPushButton::clicked, this, &KeyHelpPanel::guideRequested);
    const QSize button(px(150), px(34));
    QLabel *footer = text(this, QStringLiteral("AiutoChiudi"),
                          QStringLiteral("G apre la guida di questa schermata. Esc o F1 chiude questo aiuto."), font(10, false));
    // The footer text takes what the button and one margin leave of the row.
    const int footerWidth = inner - button.width() - px(kMargin);
    const int footerHeight = footer->heightForWidth(footerWidth);
    const int rowHeight = std::max(button.height(), footerHeight);
    // Both are centred vertically in the row: a 20-pixel footer in a 34-pixel row starts 7 pixels
    // down.
    footer->setGeometry(0, y + (rowHeight - footerHeight) / 2, footerWidth, footerHeight);
    guide->setGeometry(inner - button.width(), y + (rowHeight - button.height()) / 2, button.width(), button.height());
    y += rowHeight + px(kMargin);

    // The height is capped at the panel's height less two borders: content measuring 700 on a
    // 600-high panel with border 3 gets a 594-high box.
    m_box = QRect(0, 0, width, std::min(y, height() - 2 * m_border));
    m_box.moveCenter(rect().center());
    // Direct children are the labels and the button; each moves by the box's corner plus the left
    // margin, since y already includes the top margin.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        child->move(child->x() + m_box.x() + px(kMargin), child->y() + m_box.y());
}

void KeyHelpPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Translucent black over the whole form dims the screen behind the box.
    p.fillRect(rect(), QColor(0, 0, 0, 110));
    p.fillRect(m_box, Qt::white);
    p.setPen(QPen(Qt::black, m_border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so the rectangle is inset by half the border to keep the
    // stroke inside m_box. With border 3 that is 1 at the top-left and 2 at the bottom-right.
    p.drawRect(m_box.adjusted(m_border / 2, m_border / 2, -(m_border + 1) / 2, -(m_border + 1) / 2));
}

void KeyHelpPanel::mousePressEvent(QMouseEvent *event)
{
    // Accepted so that the press does not pass on to the form beneath.
    event->accept();
    emit closeRequested();
}
