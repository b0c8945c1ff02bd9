/*
 * Gives a form its keyboard handling. A KeyPreview is given the form and onKey as its callback,
 * and onKey checks the table rows, the F1 help, the Tab order and the Keyboard mode before
 * deciding whether a key reaches the controls. onPress either runs a row at once or arms it, and
 * the matching release in onKey runs the armed row; m_armed and m_help are the state the two
 * share. The hint label and the form both report to eventFilter, which opens the help on a press
 * of the hint and focuses the first control once. hideHelp puts the focus back where showHelp
 * found it.
 */
#include "widgets/KeyMap.h"

#include "core/GuidePlace.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Design.h"
#include "widgets/FocusFrame.h"
#include "widgets/FocusOrder.h"
#include "widgets/FormBehaviour.h"
#include "widgets/FormScaling.h"
#include "widgets/GuideViewer.h"
#include "widgets/ImageBox.h"
#include "widgets/KeyHelpPanel.h"
#include "widgets/ScreenReader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Where the hint sits on the 1024 x 768 design, scaled as the form's controls are: the
// strip under the lowest controls of every screen, at the right-hand edge.
constexpr QRect kHintDesign(958, 755, 62, 13);

// Only these four modifiers are compared. Other bits, such as the keypad flag, are dropped, so a
// keypad key matches the same binding as its main-keyboard twin.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr;
}

// Shift+Tab can arrive as Tab with Shift, or as Backtab with or without Shift, so all of these
// count; Ctrl+Tab does not.
bool movesFocus(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = modifiersOf(event);
    return (event->key() == Qt::Key_Tab && (mods == Qt::NoModifier || mods == Qt::ShiftModifier))
           || (event->key() == Qt::Key_Backtab && (mods == Qt::ShiftModifier || mods == Qt::NoModifier));
}

// Only the bare keys count: Shift+Enter or Ctrl+Space does not press the focused control.
bool pressesControl(const QKeyEvent *event)
{
    const int key = event->key();
    return modifiersOf(event) == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

} // namespace

// Wraps a no-argument action in a lambda that ignores the key, so every row stores the same run
// signature.
KeyRow::KeyRow(QString keys, QString action, QVector<Key> bindings, std::function<void()> run, int flags)
    : keys(std::move(keys)), action(std::move(action)), bindings(std::move(bindings)),
      run([run = std::move(run)](int) { run(); }), flags(flags)
{
}

KeyRow::KeyRow(QString keys, QString action, QVector<Key> bindings, std::function<void(int key)> run, int flags)
    : keys(std::move(keys)), action(std::move(action)), bindings(std::move(bindings)), run(std::move(run)), flags(flags)
{
}

// A note has no bindings, so rowFor never picks it and its run is never called; it shows only in
// helpRows.
KeyRow KeyRow::note(QString keys, QString action)
{
    return KeyRow(std::move(keys), std::move(action), {}, std::function<void()>());
}

KeyMap::KeyMap(QWidget *form, const QString &screenName, QVector<KeyRow> rows, Keyboard keyboard)
    : QObject(form), m_form(form), m_screenName(screenName), m_rows(std::move(rows)), m_keyboard(keyboard)
{
    // Only children that exist at construction are changed. ClickFocus (which StrongFocus
    // includes) becomes TabFocus, so Tab still reaches the control but a click no longer focuses
    // it.
    if (m_keyboard == Keyboard::InertUntilTab) {
        // A click must not leave a control focused, or Space would press it.
        for (QWidget *w : form->findChildren<QWidget *>()) {
            if (w->focusPolicy() & Qt::ClickFocus)
                w->setFocusPolicy(Qt::TabFocus);
        }
    }
    m_frame = new FocusFrame(form);
    // The hint takes no focus, so Tab never lands on it; placeHint sizes it from the design
    // rectangle.
    m_hint = new QLabel(QStringLiteral("F1 Aiuto"), form);
    m_hint->setObjectName(QStringLiteral("AiutoF1"));
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setFocusPolicy(Qt::NoFocus);
    m_hint->setStyleSheet(QStringLiteral("color: black; background: white; border: 1px solid #606060;"));
    ScreenReader::name(m_hint, QStringLiteral("F1 Aiuto"), QStringLiteral("F1 mostra i tasti di questa schermata e apre la guida"));
    // A press on the hint reaches eventFilter, which opens the help.
    m_hint->installEventFilter(this);
    placeHint();
    // The form's Show events let eventFilter raise the hint and run firstShow once.
    form->installEventFilter(this);
    // onKey's result says whether the key stops here or goes on to the controls.
    new KeyPreview(form, [this](QKeyEvent *e) { return onKey(e); });
}

KeyMap::~KeyMap() = default;

KeyRow KeyMap::arrowsMoveFocus(QWidget *form, const QString &between)
{
    return KeyRow(QStringLiteral("Frecce"), between,
                  {{Qt::Key_Left}, {Qt::Key_Right}, {Qt::Key_Up}, {Qt::Key_Down}},
                  [form](int key) {
                      if (QWidget *w = FocusOrder::towards(form, key))
                          w->setFocus(Qt::TabFocusReason);
                  },
                  KeyRow::Repeats);
}

std::function<void()> KeyMap::clicking(QWidget *control)
{
    // The check runs when the key acts, not when the row is built, so a hidden or disabled control
    // ignores the key. Buttons use QAbstractButton::click, which emits the same signals as a mouse
    // click; an ImageBox uses its own click, and any other widget goes through clickAction.
    return [control] {
        if (!control->isVisible() || !control->isEnabled())
            return;
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->click();
        else if (auto *picture = qobject_cast<ImageBox *>(control))
            picture->click();
        else
            clickAction(control);
    };
}

KeyRow KeyMap::leaving(QWidget *exitButton)
{
    // Esc is bound with no modifiers, so Shift+Esc finds no row.
    return KeyRow(QStringLiteral("Esc"), QStringLiteral("Uscita"), {{Qt::Key_Escape}}, clicking(exitButton));
}

QVector<QPair<QString, QString>> KeyMap::helpRows() const
{
    QVector<QPair<QString, QString>> rows;
    // Table rows come first, in their own order and notes included; then come three fixed rows for
    // the keys handled outside the table.
    for (const KeyRow &row : m_rows)
        rows.append({row.keys, row.action});
    rows.append({QStringLiteral("Tab, Maiusc+Tab"), QStringLiteral("Passa al comando successivo o precedente, "
                                                                    "evidenziato da una cornice")});
    rows.append({QStringLiteral("Spazio, Invio"), QStringLiteral("Preme il comando evidenziato dalla cornice")});
    rows.append({QStringLiteral("F1"), QStringLiteral("Mostra o chiude questo aiuto")});
    return rows;
}

bool KeyMap::helpShown() const
{
    return m_help != nullptr;
}

void KeyMap::showHelp()
{
    // A second F1 or hint press while the help is open does nothing, so m_focusBeforeHelp keeps
    // the focus from before the first opening.
    if (m_help)
        return;
    // This is held in a QPointer, so if the widget is destroyed while the help is up, hideHelp
    // falls back to the form.
    m_focusBeforeHelp = m_form->focusWidget();
    m_help = new KeyHelpPanel(m_form, m_screenName, helpRows(), m_summary);
    connect(m_help, &KeyHelpPanel::closeRequested, this, &KeyMap::hideHelp);
    connect(m_help, &KeyHelpPanel::guideRequested, this, &KeyMap::showGuide);
    m_help->show();
    m_help->raise();
    // The panel takes the focus; meanwhile onPress and onKey swallow every key except F1, Esc and
    // G.
    m_help->setFocus(Qt::OtherFocusReason);
}

void KeyMap::hideHelp()
{
    if (!m_help)
        return;
    m_help->hide();
    // deleteLater is used because hideHelp runs inside the panel's closeRequested emission, and
    // deleting the sender there would destroy it mid-emission. m_help is cleared at once, so
    // helpShown is false from here on.
    m_help->deleteLater();
    m_help = nullptr;
    QWidget *back = m_focusBeforeHelp ? m_focusBeforeHelp.data() : m_form;
    back->setFocus(Qt::OtherFocusReason);
}

void KeyMap::showGuide()
{
    // Closing the help first puts the focus back on the form, and the finished handler later
    // restores it there.
    hideHelp();
    auto *guide = new GuideViewer(m_form, GuideViewer::folder(), guidePlaceFor(m_form->objectName()));
    // Back on the screen, its window takes the keys again, with the focus where it was.
    connect(guide, &QDialog::finished, this, [this] {
        // Reactivating the form's window brings key events back to it; setFocus then goes again to
        // the widget the form still holds as focused.
        m_form->activateWindow();
        if (QWidget *focused = m_form->focusWidget())
            focused->setFocus(Qt::OtherFocusReason);
    });
    // show returns at once, and the finished handler runs when the dialog closes.
    guide->show();
    guide->activateWindow();
}

void KeyMap::placeHint()
{
    // Each design value is scaled by the factor, and only x is shifted by offsetX. For example,
    // factor 1.25 gives x = offsetX + lround(1197.5) = offsetX + 1198, y 944, width 78 and height
    // 16.
    const ScreenScale scale = formScale(m_form);
    const auto at = [&scale](int v) { return int(std::lround(v * scale.factor)); };
    m_hint->setGeometry(scale.offsetX + at(kHintDesign.x()), at(kHintDesign.y()), at(kHintDesign.width()),
                        at(kHintDesign.height()));
    // The size follows the scale but never goes below 6. For example, 7 × 1.25 = 8.75 gives 9,
    // while 7 × 0.5 = 3.5 rounds to 4 and is raised to 6.
    m_hint->setFont(Design::arial(std::max(6.0, std::nearbyint(7.0 * scale.factor)), true));
    // Raising puts the hint above any sibling control that overlaps its strip.
    m_hint->raise();
}

bool KeyMap::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses on the hint are handled; all its other events go on unchanged.
    if (watched == m_hint) {
        if (event->type() == QEvent::MouseButtonPress) {
            showHelp();
            return true;
        }
        return false;
    }
    // The hint is raised again on every Show, so controls stacked above it since construction
    // don't cover it.
    if (watched == m_form && event->type() == QEvent::Show)
        m_hint->raise();
    // m_shown limits firstShow to the form's first Show; later Shows leave the focus alone.
    if (watched == m_form && event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        firstShow();
    }
    return false;
}

void KeyMap::firstShow()
{
    // A Usual screen keeps whatever focus Qt gives it.
    if (m_keyboard == Keyboard::InertUntilTab)
        focusFirstControl();
}

void KeyMap::focusFirstControl()
{
    // FocusOrder::first gets the screen's own order and the controls that come first. When it
    // finds none, the form itself takes the focus, so keys still reach this window.
    QWidget *first = FocusOrder::first(m_form, m_ownOrder, m_first);
    (first ? first : m_form)->setFocus(Qt::OtherFocusReason);
}

const KeyRow *KeyMap::rowFor(const QKeyEvent *event) const
{
    // The first match in table order wins, so of two rows with the same key and modifiers the
    // later one is never reached. Modifiers must match exactly: Ctrl+Shift+S does not match a
    // Ctrl+S binding.
    const Qt::KeyboardModifiers mods = modifiersOf(event);
    for (const KeyRow &row : m_rows) {
        for (const Key &k : row.bindings) {
            if (k.key == event->key() && k.modifiers == mods)
                return &row;
        }
    }
    return nullptr;
}

bool KeyMap::controlFocused() const
{
    // The focus on the form itself or on the help panel counts as no control, so Space and Enter
    // then stay swallowed.
    const QWidget *focused = m_form->focusWidget();
    return focused && focused != m_form && focused != m_help;
}

// Returns true when the key is consumed here, false when it goes on to the controls.
bool KeyMap::onKey(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return onPress(event);
    if (event->type() != QEvent::KeyRelease)
        return false;
    // Example with an OnRelease row bound to Ctrl+S: releasing S while Ctrl is held matches the
    // binding, and releasing S after letting go of Ctrl gives no modifiers, so both run the row.
    // Releasing S with Ctrl+Shift held runs nothing. In every case the row is disarmed and the
    // release consumed.
    if (m_armed && event->key() == m_armedKey && !event->isAutoRepeat()) {
        const KeyRow *row = m_armed;
        m_armed = nullptr;
        const Qt::KeyboardModifiers mods = modifiersOf(event);
        const bool withItsModifiers = std::any_of(row->bindings.cbegin(), row->bindings.cend(), [&](const Key &k) {
            return k.key == event->key() && k.modifiers == mods;
        });
        if (withItsModifiers || mods == Qt::NoModifier)
            row->run(event->key());
        return true;
    }
    // While the help is up, releases are swallowed just as presses are.
    if (m_help)
        return true;
    // An inert screen swallows releases the way it swallows presses, letting through only Tab
    // moves and Space or Enter on a focused control; a Usual screen passes the other releases on.
    return m_keyboard == Keyboard::InertUntilTab && !movesFocus(event) && !(pressesControl(event) && controlFocused());
}

bool KeyMap::onPress(QKeyEvent *event)
{
    // The hook runs even for keys that the help or the table then swallows.
    if (m_beforeEveryKey)
        m_beforeEveryKey();
    const int key = event->key();
    const bool plain = modifiersOf(event) == Qt::NoModifier;
    // While the help is shown, only a plain first press of F1, Esc or G acts; every other key,
    // repeats included, is swallowed.
    if (m_help) {
        if (plain && (key == Qt::Key_F1 || key == Qt::Key_Escape) && !event->isAutoRepeat())
            hideHelp();
        else if (plain && key == Qt::Key_G && !event->isAutoRepeat())
            showGuide();
        return true;
    }
    // Auto-repeats of a held F1 are consumed without reopening the help.
    if (plain && key == Qt::Key_F1) {
        if (!event->isAutoRepeat())
            showHelp();
        return true;
    }
    if (const KeyRow *row = rowFor(event)) {
        // An OnRelease row arms only on the first press and remembers the key; its run waits for
        // the release branch in onKey, and auto-repeats leave the arming as it is.
        if (row->flags & KeyRow::OnRelease) {
            if (!event->isAutoRepeat()) {
                m_armed = row;
                m_armedKey = key;
            }
        } else if (!event->isAutoRepeat() || (row->flags & KeyRow::Repeats)) {
            m_armed = nullptr;
            row->run(key);
        }
        return true;
    }
    // Any other key pressed between an armed row's press and release cancels it, but modifier keys
    // don't, so Ctrl may go down or up in between.
    if (!isModifierKey(key))
        m_armed = nullptr;
    if (movesFocus(event)) {
        // Only a bare Tab goes forward; Shift+Tab and Backtab go back. The key is consumed even
        // when FocusOrder::next finds no control, so Qt's own Tab handling does not move the
        // focus.
        const bool forward = event->key() == Qt::Key_Tab && modifiersOf(event) == Qt::NoModifier;
        if (QWidget *w = FocusOrder::next(m_form, m_ownOrder, forward, m_first))
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if (m_keyboard == Keyboard::Usual)
        return false;
    // On an inert screen, Space and Enter reach the control only when one holds the focus; every
    // other unhandled key is swallowed.
    return !(pressesControl(event) && controlFocused());
}
