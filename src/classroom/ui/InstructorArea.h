#pragma once

#include <QDialog>
#include <QString>
#include <memory>

struct AppState;
class ClassFilterModel;
class ExamBlueprint;
class ClassTableModel;
class FlatButton;
class InstructorSession;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

// "Area istruttore": the school's candidates in a table named "Allievi", the least ready
// first with the columns of tavri-class report, narrowed by a filter on code or name;
// Enter on a row shows the candidate's history (read-only). Its buttons add a candidate,
// give a new PIN, remove a candidate and print the class report; after a generated PIN,
// the PIN shows once on screen with "Stampa foglio PIN". The table is read again after
// each action and every 30 seconds. The screen closes, and the session with it, after
// five minutes without input.
class InstructorArea : public QDialog
{
    Q_OBJECT
public:
    // The whole visit: the sign-in dialog, then the area, then the session closed.
    static void go(AppState &state, QWidget *parent);

    InstructorArea(AppState &state, InstructorSession &session, QWidget *parent = nullptr);
    ~InstructorArea() override;

    // Whether it closed itself for want of input.
    bool closedForIdle() const { return m_closedForIdle; }
    const ClassTableModel &model() const { return *m_model; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Failure { Told, Quiet };
    void buildControls();
    void setUpKeys();
    bool refresh(Failure failure = Failure::Told);
    void refreshOnTimer();
    void checkIdle();
    // The code of the candidate on the current row; empty, told, when there is none.
    QString chosenCode(bool tell);
    void select(const QString &code);
    void setStatus(const QString &text);
    void showPin(const QString &code, const QString &name, const QString &pin);

    void addCandidate();
    void newPin();
    void removeCandidate();
    void printReport();
    void printPinSheet();
    void openDetail(const QString &code);

    AppState &m_state;
    InstructorSession &m_session;
    // The banks' layout the chance of passing is worked out against; none while a bank
    // is missing.
    std::unique_ptr<const ExamBlueprint> m_abBlueprint;
    std::unique_ptr<const ExamBlueprint> m_amBlueprint;
    ClassTableModel *m_model = nullptr;
    ClassFilterModel *m_filter = nullptr;
    QLineEdit *m_cerca = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_pinLabel = nullptr;
    FlatButton *m_nuovo = nullptr;
    FlatButton *m_nuovoPin = nullptr;
    FlatButton *m_rimuovi = nullptr;
    FlatButton *m_stampa = nullptr;
    FlatButton *m_foglioPin = nullptr;
    FlatButton *m_esci = nullptr;
    QTimer *m_refreshTimer = nullptr;
    QTimer *m_idleTimer = nullptr;
    bool m_lastRefreshFailed = false;
    bool m_closedForIdle = false;
    // The PIN just generated, for its sheet; gone with the next action and the screen.
    QString m_sheetCode;
    QString m_sheetName;
    QString m_sheetPin;
};
