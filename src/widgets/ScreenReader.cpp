#include "widgets/ScreenReader.h"

#include "widgets/ClickWatcher.h"
#include "widgets/ImageBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

const char *const kRoleProperty = "screenReaderRole";

// A picture, a clickable label or a panel: a widget with the role its use gives it,
// and a press action where it acts on a click. A picture that acts on a click but that
// the keyboard never reaches (a second way, for the mouse, to what a control of the
// keyboard does) is only a picture to screen readers.
class ControlInterface : public QAccessibleWidget
{
public:
    ControlInterface(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // A picture's role follows its use, which may change after Qt first asked.
    QAccessible::Role role() const override
    {
        const ImageBox *box = picture();
        if (!box || widget()->property(kRoleProperty).isValid())
            return QAccessibleWidget::role();
        if (box->isCheckable())
            return QAccessible::CheckBox;
        return acts() ? QAccessible::Button : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (const auto *label = qobject_cast<const QLabel *>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (const ImageBox *box = picture(); box && box->isCheckable()) {
            s.checkable = true;
            s.checked = box->isChecked();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (acts())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &action) override
    {
        if (action != pressAction() || !acts()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // As Qt's own buttons do, answer the screen reader at once and click afterwards:
        // a click that opens a modal screen would keep the reader waiting until it closes.
        QWidget *target = widget();
        QTimer::singleShot(0, target, [target] {
            if (auto *box = qobject_cast<ImageBox *>(target))
                box->click();
            else
                clickAction(target);
        });
    }

private:
    ImageBox *picture() const { return qobject_cast<ImageBox *>(widget()); }

    bool acts() const
    {
        const ImageBox *box = picture();
        const bool reached = (widget()->focusPolicy() & Qt::TabFocus) || widget()->focusProxy();
        return reached && (box ? box->isClickable() : isClickable(widget()));
    }
};

// A drop-down list with a name of its own. Qt names a list on Linux by its value (the
// choice made), as GTK does; a list named by the program is read with that name, and
// its choice as its value. The list of choices is its one child, as in Qt's own.
class NamedListInterface : public QAccessibleWidget
{
public:
    explicit NamedListInterface(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view() && list()->view()->isVisible();
        return s;
    }

    int childCount() const override { return list()->view() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && list()->view() ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return list()->view() && child && child->object() == list()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(), QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString &action) override
    {
        if (action == QAccessibleActionInterface::showMenuAction() || action == QAccessibleActionInterface::pressAction())
            list()->showPopup();
    }

private:
    QComboBox *list() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *controlInterface(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid())
        return new ControlInterface(widget, QAccessible::Role(role.toInt()));
    if (qobject_cast<ImageBox *>(widget))
        return new ControlInterface(widget, QAccessible::Graphic);
    if (auto *list = qobject_cast<QComboBox *>(widget); list && !list->accessibleName().isEmpty())
        return new NamedListInterface(list);
    // A clickable label is a button, unless it only captions a picture that acts the same.
    if (qobject_cast<QLabel *>(widget) && isClickable(widget) && !widget->focusProxy())
        return new ControlInterface(widget, QAccessible::Button);
    // Qt names a text in a frame by the frame's caption while the text is empty: an empty
    // cell of a table would be read as the table's title. It is named by its text alone.
    if (qobject_cast<QLabel *>(widget) && qobject_cast<QGroupBox *>(widget->parentWidget()))
        return new ControlInterface(widget, QAccessible::StaticText);
    return nullptr;
}

} // namespace

namespace ScreenReader {

void name(QWidget *widget, const QString &name, const QString &description)
{
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);
        // A drop-down list named by the program is described by an interface of ours.
        if (qobject_cast<QComboBox *>(widget))
            describeAgain(widget);
    }
    if (widget->accessibleDescription() != description)
        widget->setAccessibleDescription(description);
}

void answerButton(ImageBox *button, const QString &name)
{
    button->setCheckable(true);
    ScreenReader::name(button, name);
    setRole(button, QAccessible::Button);
}

void retellFocus(QWidget *form)
{
    QWidget *focused = form->focusWidget();
    if (!focused || focused == form || !form->isActiveWindow() || !focused->isVisible())
        return;
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void setRole(QWidget *widget, QAccessible::Role role)
{
    widget->setProperty(kRoleProperty, int(role));
    describeAgain(widget);
}

void describeAgain(QWidget *widget)
{
    installInterfaces();
    // Qt keeps the interface it made first; the next question makes the right one.
    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void installInterfaces()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(controlInterface);
}

} // namespace ScreenReader
