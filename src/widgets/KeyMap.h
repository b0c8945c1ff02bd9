#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

class FocusFrame;
class GuideViewer;
class KeyHelpPanel;
class QLabel;
class QKeyEvent;
class QWidget;

// A key and the modifiers (Shift, Ctrl, Alt) held with it, compared exactly: Ctrl+Shift+A
// is not Ctrl+A. The keypad counts as the main keyboard.
struct Key
{
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// A row of a screen's key table: the keys as the help writes them ("← o Pag↑"), what
// they do, the keys themselves and the action, which is told the key pressed.
struct KeyRow
{
    enum Flag { Once = 0, Repeats = 1, OnRelease = 2 };

    KeyRow(QString keys, QString action, QVector<Key> bindings, std::function<void()> run, int flags = Once);
    KeyRow(QString keys, QString action, QVector<Key> bindings, std::function<void(int key)> run, int flags = Once);
    // A row for the help only: what a key does on the control that has the focus.
    static KeyRow note(QString keys, QString action);

    QString keys;
    QString action;
    QVector<Key> bindings;
    std::function<void(int key)> run;
    // Once: a held key acts once. Repeats: it acts again as the key repeats. OnRelease:
    // it acts when the key goes up, having gone down with its modifiers (which may be
    // let go first).
    int flags;
};

// The keyboard of a screen: its table of keys, seen before any control; F1 showing the
// table over the screen (Esc, F1 or a click closes it, and nothing else acts meanwhile),
// from which G opens the guide at the screen's section; the small "F1 Aiuto" in the
// bottom right-hand corner of the design, which every screen keeps free;
// Tab and Shift+Tab through the controls in reading order; Space and Enter pressing the
// control that has the focus; and the frame that shows that control.
//
// Where the screen keeps Space and Enter inert, its controls take the focus from Tab and
// arrows only, never from a click, and every key the table does not hold is swallowed.
// Such a screen opens with the focus on its first control in the order of Tab, so that
// a screen reader announces the screen by that control and nothing else.
class KeyMap : public QObject
{
public:
    enum class Keyboard {
        // The screen's buttons take the focus as usual and the keys the table does not
        // hold go on to the controls (the main menu).
        Usual,
        // The first control focused on opening; no key but the table's, Tab, and Space
        // or Enter on the control that has the focus does anything.
        InertUntilTab,
    };

    KeyMap(QWidget *form, const QString &screenName, QVector<KeyRow> rows, Keyboard keyboard = Keyboard::InertUntilTab);
    ~KeyMap() override;

    // Runs on every key that goes down, before anything else (a key silences the sound).
    void setBeforeEveryKey(std::function<void()> hook) { m_beforeEveryKey = std::move(hook); }
    // A line that sums the screen up at the top of its help (the exam's rules).
    void setSummary(const QString &summary) { m_summary = summary; }
    // Controls that Tab reaches in the screen's own order (a list in columns).
    void setFocusOrder(QList<QWidget *> controls) { m_ownOrder = std::move(controls); }
    // Controls that Tab reaches before all the others, in this order (the answers).
    void setFirstInFocusOrder(QList<QWidget *> controls) { m_first = std::move(controls); }

    // Gives the focus to the first control in the order of Tab, as the screen does on
    // opening; for a screen whose controls come on show after it opened.
    void focusFirstControl();

    // The row that makes the arrows move the focus to the nearest control that way.
    static KeyRow arrowsMoveFocus(QWidget *form, const QString &between);
    // The action of a key that does what a click on control does, while the control is
    // on show and enabled.
    static std::function<void()> clicking(QWidget *control);
    // The row that makes Esc leave the screen as its exit button does.
    static KeyRow leaving(QWidget *exitButton);

    const QVector<KeyRow> &rows() const { return m_rows; }
    // The help rows: the table's, then Tab, Space and Enter, and F1.
    QVector<QPair<QString, QString>> helpRows() const;
    bool helpShown() const;
    void showHelp();
    void hideHelp();
    // Opens the guide at the section for this screen (by the form's objectName).
    void showGuide();
    // The hint that tells of F1; a click on it shows the help.
    QLabel *hint() const { return m_hint; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onKey(QKeyEvent *event);
    bool onPress(QKeyEvent *event);
    const KeyRow *rowFor(const QKeyEvent *event) const;
    bool controlFocused() const;
    void firstShow();
    void placeHint();

    QWidget *m_form;
    QString m_screenName;
    QString m_summary;
    QVector<KeyRow> m_rows;
    Keyboard m_keyboard;
    std::function<void()> m_beforeEveryKey;
    QList<QWidget *> m_ownOrder;
    QList<QWidget *> m_first;
    const KeyRow *m_armed = nullptr;
    int m_armedKey = 0;
    QPointer<KeyHelpPanel> m_help;
    QPointer<QWidget> m_focusBeforeHelp;
    QLabel *m_hint = nullptr;
    FocusFrame *m_frame = nullptr;
    bool m_shown = false;
};
