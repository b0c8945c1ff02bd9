#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// What screen readers (Orca, through AT-SPI) are told about the controls and texts of
// the screens. Every screen names its controls with name() right where it creates
// them, in Italian; a control's role comes from its kind: a flat button or a clickable
// picture or label is a button, a language flag or a switch a check box, a label static text.
namespace ScreenReader {

// Gives a control or a text its accessible name and, optionally, a description (the
// statement a row shows). Only a change is set, and a change of name is announced to
// screen readers (Qt sends a name-change event), so a text that keeps its name in step
// with what it shows, such as the totals or the verdict, is read out when it changes.
void name(QWidget *widget, const QString &name, const QString &description = QString());

// Gives a widget of no kind of its own (a panel) a role for screen readers.
void setRole(QWidget *widget, QAccessible::Role role);

// Makes Qt describe clickable pictures and labels as the controls they are. Runs once;
// the pictures call it when the first one is made.
void installInterfaces();

// Has Qt describe a widget afresh, once it has become a control of another kind than
// Qt took it for (a label that acts on a click).
void describeAgain(QWidget *widget);

} // namespace ScreenReader
