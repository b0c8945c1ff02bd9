#pragma once

#include <functional>

class QWidget;

// Runs action when the left mouse button is released over a widget that has no click
// of its own (a label), as the form's Click handler of that control would. The label
// is then a control of its own: Tab reaches it (a click never focuses it), Space or
// Enter run the action while it has the focus, and screen readers see a button. A
// label that lies on a picture doing the same (the number on a tile) passes sameAs:
// the picture takes the focus and speaks for both.
void onClick(QWidget *widget, std::function<void()> action, QWidget *sameAs = nullptr);

// Whether widget acts on a click through onClick; clickAction runs that action, as a
// screen reader's "press" does, and returns false when the widget has none.
bool isClickable(const QWidget *widget);
bool clickAction(QWidget *widget);
