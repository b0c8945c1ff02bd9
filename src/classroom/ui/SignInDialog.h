#pragma once

#include "classroom/Candidates.h"

#include <QDialog>
#include <functional>

struct AppState;
class FlatButton;
class QLabel;
class QLineEdit;

// "Accesso allievo": a candidate of the school signs in on a classroom PC with their
// code and PIN. The check runs on the server: the dialog shows that it is checking,
// and what is typed meanwhile is dropped. A refusal is told in a message box and the
// dialog stays open for another try; it closes (accepted) once the candidate is in.
class SignInDialog : public QDialog
{
    Q_OBJECT
public:
    using SignIn = std::function<Candidates::SignIn(const QString &code, const QString &pin)>;

    SignInDialog(AppState &state, SignIn signIn, QWidget *parent = nullptr);

private:
    void buildControls(QWidget *body);
    void submit();

    AppState &m_state;
    SignIn m_signIn;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_pin = nullptr;
    QLabel *m_checking = nullptr;
    FlatButton *m_accedi = nullptr;
};
