#pragma once

#include "platform/Dialogs.h"

// Qt's own dialogs, never the desktop's native ones, so a theme cannot swap in a
// dialog that the program does not know.
class QtDialogs : public Dialogs
{
public:
    Button message(QWidget *parent, Icon icon, const QString &text, Buttons buttons, Button defaultButton) override;
    std::optional<QString> input(QWidget *parent, const QString &prompt, const QString &initial) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
};
