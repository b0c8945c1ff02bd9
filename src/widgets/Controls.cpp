#include "widgets/Controls.h"

#include "widgets/Design.h"
#include "widgets/ScreenReader.h"

#include <QAccessible>

namespace Controls {

namespace {

template<typename W>
W *place(W *w, const QString &name, const QRect &r)
{
    w->setObjectName(name);
    w->setGeometry(r);
    return w;
}

} // namespace

QLabel *label(QWidget *parent, const QString &name, const QRect &r, const QString &text, const QFont &font,
              Qt::Alignment align, bool border)
{
    auto *l = place(new QLabel(text, parent), name, r);
    // Names and statements come from a school's files and server: shown as written,
    // never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    l->setAlignment(align);
    l->setWordWrap(true);
    if (border)
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
    return l;
}

ImageBox *image(QWidget *parent, const QString &name, const QRect &r, const QString &svg, bool stretch)
{
    auto *box = place(new ImageBox(parent), name, r);
    box->setStretch(stretch);
    if (!svg.isEmpty())
        box->setSvg(svg);
    return box;
}

ShapeWidget *shape(QWidget *parent, const QString &name, const QRect &r, ShapeWidget::Kind kind,
                   const QColor &fill, const QColor &border, int borderWidth)
{
    auto *s = place(new ShapeWidget(kind, parent), name, r);
    s->setFillColor(fill);
    s->setBorderColor(border);
    s->setBorderWidth(borderWidth);
    return s;
}

LineWidget *line(QWidget *parent, const QString &name, const QLineF &l, const QColor &color, int width)
{
    auto *w = new LineWidget(l, color, width, parent);
    w->setObjectName(name);
    return w;
}

FlatButton *button(QWidget *parent, const QString &name, const QRect &r, const QString &caption,
                   const QFont &font, const QColor &back)
{
    auto *b = place(new FlatButton(parent), name, r);
    b->setText(caption);
    b->setFont(font);
    b->setBackColor(back);
    b->setHoverColor(back);
    return b;
}

QGroupBox *frame(QWidget *parent, const QString &name, const QRect &r, const QString &caption, const QFont &font)
{
    // The caption is set once the font is: a caption measured in the default font
    // first would load that font for nothing. For the same reason the top margin is in
    // pixels: a length in em is measured in the default font, which the frame never
    // shows (8 px is where 0.6em of it put the edge).
    auto *f = place(new QGroupBox(parent), name, r);
    f->setFont(font);
    // A captioned frame: the caption sits on the top edge, the inside shows the form.
    f->setStyleSheet(QStringLiteral("QGroupBox#%1 { background: transparent; border: 1px solid #9aa3ad;"
                                    " border-radius: 4px; margin-top: 8px; }"
                                    "QGroupBox#%1::title { subcontrol-origin: margin; subcontrol-position: top left;"
                                    " left: 10px; padding: 0 4px; }")
                         .arg(name));
    f->setTitle(caption);
    return f;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QRect &r, const QString &caption,
                    const QFont &font)
{
    auto *c = place(new QCheckBox(caption, parent), name, r);
    c->setFont(font);
    return c;
}

QLineEdit *textBox(QWidget *parent, const QString &name, const QRect &r, const QFont &font)
{
    auto *t = place(new QLineEdit(parent), name, r);
    t->setFont(font);
    return t;
}

QComboBox *comboBox(QWidget *parent, const QString &name, const QRect &r, const QStringList &items, const QFont &font)
{
    auto *c = place(new QComboBox(parent), name, r);
    c->setFont(font);
    c->addItems(items);
    return c;
}

ImageBox *flag(QWidget *parent, int languageIndex, const QRect &r)
{
    static const char *const pictures[] = {":/pictures/flag_it.svg", ":/pictures/flag_fr.svg", ":/pictures/flag_de.svg"};
    static const char *const names[] = {"Bandiera italiana: testo in italiano", "Bandiera francese: testo in francese",
                                        "Bandiera tedesca: testo in tedesco"};
    ImageBox *box = image(parent, Design::arrayName(QStringLiteral("Bandiera"), languageIndex), r,
                          QString::fromLatin1(pictures[languageIndex]));
    box->setCheckable(true);
    ScreenReader::name(box, QString::fromUtf8(names[languageIndex]));
    return box;
}

QVector<ImageBox *> arrowOnTile(QWidget *parent, const QString &tileName, const QRect &tile, const QString &signName,
                                const QRect &sign, const QString &signSvg, const QString &spoken,
                                const std::function<void()> &action)
{
    ImageBox *tileBox = image(parent, tileName, tile, QStringLiteral(":/pictures/practice_arrow_tile.svg"));
    ImageBox *signBox = image(parent, signName, sign, signSvg);
    for (ImageBox *box : {tileBox, signBox}) {
        QObject::connect(box, &ImageBox::clicked, box, action);
        box->hide();
    }
    // The tile is the one control; the sign on it is only its picture to screen readers.
    ScreenReader::name(tileBox, spoken);
    signBox->setFocusPolicy(Qt::NoFocus);
    return {tileBox, signBox};
}

void showLanguage(const QVector<ImageBox *> &flags, int languageIndex)
{
    for (int i = 0; i < flags.size(); ++i)
        flags.at(i)->setChecked(i == languageIndex);
}

namespace {

void tellNobody(QAccessibleEvent *) {}

} // namespace

void disableWhileOpen(QWidget *control)
{
    if (control->window()->focusWidget() == control) {
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(tellNobody);
        control->clearFocus();
        QAccessible::installUpdateHandler(previous);
    }
    control->setEnabled(false);
}

void setTextColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

void setBackColor(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace Controls
