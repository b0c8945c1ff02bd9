#pragma once

#include <QList>

class QWidget;

// The order in which Tab reaches the controls of a form, and the control an arrow key
// leads to, taken from where the controls lie on the form.
namespace FocusOrder {

// The controls of form that Tab reaches (visible or not), in reading order: line by
// line from the top, left to right within a line. A control lies on the line of the
// one above it when its middle is level with that one.
QList<QWidget *> readingOrder(QWidget *form);

// The order of Tab: the reading order, except that where a screen lists some controls
// in an order of its own (a list laid out in columns), those take the places of the same
// controls in the reading order, in the screen's order; and the controls a screen puts
// first (the answers of a statement) come before all the others, in the order given.
QList<QWidget *> tabOrder(QWidget *form, const QList<QWidget *> &ownOrder = {}, const QList<QWidget *> &leading = {});

// The control that Tab (forward) or Shift+Tab leads to from the focused one, among those
// on show and enabled, going round at the end; with no control focused, the first or
// the last.
QWidget *next(QWidget *form, const QList<QWidget *> &ownOrder, bool forward, const QList<QWidget *> &leading = {});

// The first control that Tab reaches on a form opening, on show and enabled; none when
// the form has no control.
QWidget *first(QWidget *form, const QList<QWidget *> &ownOrder, const QList<QWidget *> &leading = {});

// The control that an arrow key (Qt::Key_Left, Right, Up or Down) leads to from the
// focused one: the nearest in that direction, preferring those straight ahead. None
// when no control lies that way. With no control focused, the first one.
QWidget *towards(QWidget *form, int arrowKey);

} // namespace FocusOrder
