/*
 * Builds Qt dialogs for the program's Dialogs calls. It translates the program's buttons and icons
 * to Qt's through the tables below, and lets the dressing adjust each message and input box before
 * it runs.
 */
#include "platform/desktop/QtDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// Pairs each of the program's buttons with Qt's; message() reads it in both directions.
const struct
{
    Dialogs::Button ours;
    QMessageBox::StandardButton qt;
} kButtons[] = {{Dialogs::Ok, QMessageBox::Ok},
                {Dialogs::Cancel, QMessageBox::Cancel},
                {Dialogs::Yes, QMessageBox::Yes},
                {Dialogs::No, QMessageBox::No}};

} // namespace

Dialogs::Button QtDialogs::message(QWidget *parent, Icon icon, const QString &text, Buttons buttons,
                                   Button defaultButton)
{
    // Indexed by the Icon value, so this order must follow the numbering of the Icon enum.
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Question, QMessageBox::Warning,
                                              QMessageBox::Critical};
    QMessageBox::StandardButtons qtButtons;
    for (const auto &b : kButtons) {
        if (buttons.testFlag(b.ours))
            qtButtons |= b.qt;
    }
    QMessageBox box(icons[static_cast<int>(icon)], QString::fromLatin1(kProgramTitle), text, qtButtons, parent);
    for (const auto &b : kButtons) {
        if (b.ours == defaultButton)
            box.setDefaultButton(b.qt);
    }
    dress(&box);
    // exec() returns the pressed StandardButton, matched back through the table.
    const int pressed = box.exec();
    for (const auto &b : kButtons) {
        if (b.qt == pressed)
            return b.ours;
    }
    // No listed button was pressed: the answer is No if No was offered without Cancel, and Cancel
    // otherwise. Example: with Yes|No the answer is No; with Yes|No|Cancel it is Cancel.
    return buttons.testFlag(No) && !buttons.testFlag(Cancel) ? No : Cancel;
}

std::optional<QString> QtDialogs::input(QWidget *parent, const QString &prompt, const QString &initial)
{
    QInputDialog box(parent);
    box.setWindowTitle(QString::fromLatin1(kProgramTitle));
    box.setLabelText(prompt);
    box.setTextValue(initial);
    dress(&box);
    // Any result but Accepted, such as closing the box, gives no text rather than the initial one.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString QtDialogs::openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

QString QtDialogs::saveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

void QtDialogs::dress(QDialog *dialog) const
{
    if (m_dress)
        m_dress(dialog);
}
