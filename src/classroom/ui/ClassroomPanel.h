#pragma once

#include "widgets/KeyMap.h"

#include <QObject>

struct AppState;
class Classroom;
class FlatButton;
class QLabel;
class QTimer;
class QWidget;

// The main menu's controls on a classroom PC in school mode, in the free place under
// the AM frame (where the exit button stands outside a school): "Allievo: nessuno" or
// the candidate's name, "Accedi" (the sign-in dialog) or "Esci" (sign out), and a
// small notice of the results still waiting for the server, with their number; and
// "Area istruttore" for the school's instructors.
// The candidate is signed out after ten minutes without input while the menu is on
// top, and when the program ends.
class ClassroomPanel : public QObject
{
    Q_OBJECT
public:
    // Builds the controls on the menu form at their design positions, hidden.
    explicit ClassroomPanel(AppState &state, QWidget *menu);

    // The classroom to show; nullptr hides the panel (not in school mode).
    void setClassroom(Classroom *classroom);
    // "Area istruttore", shown in school mode, and its key on the menu (Ctrl+I).
    FlatButton *instructorButton() const { return m_istruttore; }
    KeyRow instructorKey() const;

signals:
    // Somebody signed in or out; not when the panel is only shown again (the menu
    // refreshes it, and refreshes itself on this signal).
    void candidateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void signIn();
    void showCandidate();
    void showWaiting(int count);
    void showDamage();
    void checkIdle();

    AppState &m_state;
    QWidget *m_menu;
    Classroom *m_classroom = nullptr;
    QLabel *m_name = nullptr;
    FlatButton *m_accedi = nullptr;
    FlatButton *m_esci = nullptr;
    QLabel *m_waiting = nullptr;
    QLabel *m_damaged = nullptr;
    FlatButton *m_istruttore = nullptr;
    QTimer *m_idle = nullptr;
};
