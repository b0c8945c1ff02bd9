#pragma once

#include <QAccessible>
#include <QString>

class ImageBox;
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
// A drop-down list so named is read by that name, with its choice as its value.
void name(QWidget *widget, const QString &name, const QString &description = QString());

// Makes a picture an answer button ("Vero", "Falso"): a button that screen readers
// hear checked while its answer is the one given (ImageBox::setChecked tells them when
// that changes).
void answerButton(ImageBox *button, const QString &name);

// Tells screen readers again about the control that has the focus on form, as if it had
// just received it, so that they read its name and description afresh: the content
// under the focus changed (a new statement) while the focus stayed where it was.
// Nothing happens while no control of the form, active, has the focus.
void retellFocus(QWidget *form);

// Gives a widget of no kind of its own (a panel) a role for screen readers.
void setRole(QWidget *widget, QAccessible::Role role);

// Makes Qt describe clickable pictures and labels as the controls they are. Runs once;
// the pictures call it when the first one is made.
void installInterfaces();

// Has Qt describe a widget afresh, once it has become a control of another kind than
// Qt took it for (a label that acts on a click).
void describeAgain(QWidget *widget);

} // namespace ScreenReader
