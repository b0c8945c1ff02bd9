#pragma once

#include "platform/Dialogs.h"

#include <functional>

class QDialog;

// Qt's own dialogs, never the desktop's native ones, so a theme cannot swap in a
// dialog that the program does not know. The question and input boxes are handed to
// the dressing, when one is set, before they are shown: the program's screens give them
// their frame and scale.
class QtDialogs : public Dialogs
{
public:
    void setDressing(std::function<void(QDialog *)> dress) { m_dress = std::move(dress); }

    Button message(QWidget *parent, Icon icon, const QString &text, Buttons buttons, Button defaultButton) override;
    std::optional<QString> input(QWidget *parent, const QString &prompt, const QString &initial) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;

private:
    void dress(QDialog *dialog) const;

    std::function<void(QDialog *)> m_dress;
};
