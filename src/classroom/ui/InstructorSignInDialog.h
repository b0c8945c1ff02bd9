#pragma once

#include <QDialog>

struct AppState;
class FlatButton;
class InstructorSession;
class QLabel;
class QLineEdit;

// "Accesso istruttore": the instructor's role and password on the school's server. A
// refusal (wrong password, a role without the instructors' rights, the server out of
// reach) is told in a message box and the dialog stays open; it closes (accepted) once
// the session is open. Nothing typed is kept: the fields are emptied as it closes.
class InstructorSignInDialog : public QDialog
{
    Q_OBJECT
public:
    InstructorSignInDialog(AppState &state, InstructorSession &session, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void buildControls(QWidget *body);
    void submit();

    AppState &m_state;
    InstructorSession &m_session;
    QLineEdit *m_role = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_checking = nullptr;
    FlatButton *m_entra = nullptr;
};
