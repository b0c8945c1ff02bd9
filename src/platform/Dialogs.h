#pragma once

#include <QFlags>
#include <QString>
#include <optional>

class QWidget;

// Message boxes, the input box and file dialogs. The program shows Qt's dialogs;
// tests answer them from a script.
class Dialogs
{
public:
    enum class Icon { Information, Question, Warning, Error };
    enum Button { NoButton = 0, Ok = 0x1, Cancel = 0x2, Yes = 0x4, No = 0x8 };
    Q_DECLARE_FLAGS(Buttons, Button)

    virtual ~Dialogs() = default;

    // A message box titled "TAVRI"; returns the button pressed (Cancel or No when the
    // box is closed otherwise).
    virtual Button message(QWidget *parent, Icon icon, const QString &text, Buttons buttons = Ok,
                           Button defaultButton = NoButton) = 0;
    // The input box; no value when cancelled.
    virtual std::optional<QString> input(QWidget *parent, const QString &prompt, const QString &initial = QString()) = 0;
    // File dialogs; an empty string when cancelled. filter as in QFileDialog ("Esami (*.TVE)").
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dialogs::Buttons)

// The program's title on every message box.
inline const char *const kProgramTitle = "TAVRI";
