#pragma once

#include "core/BankLoading.h"
#include "widgets/FormBehaviour.h"

#include <QString>
#include <QWidget>

#include <memory>

struct AppState;
struct Category;
class FlatButton;
class ClassroomPanel;
class ImageBox;
class ProgramResults;
class QGroupBox;
class WaitBanner;

// The main menu "MainF": both categories' menus, the wait banner, the narration speaker
// and the hidden switch of the revised exam. It loads the banks and hands the shared
// state to every screen it opens. It keeps the results history of the run (at home:
// the button "Storico e ripasso" and Ctrl+H; in a school's classroom, the candidates'
// sign-in and their results on the school's server). Closing it ends the program.
class MainMenu : public QWidget
{
    Q_OBJECT
public:
    explicit MainMenu(AppState &state, QWidget *parent = nullptr);
    ~MainMenu() override;

signals:
    // The menu is usable: banks loaded, narration searched, wait banner gone.
    void menuReady();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void buildControls();
    void firstActivation();
    bool loadBanks();
    void setUpKeys();
    void openSettings();
    void toggleRevisedExamMode();
    void examFromABButton();
    void examFromAMButton();
    void openTopics(const Category &category, FlatButton *button);
    void crossings(FlatButton *button, int mode);
    void showExitBySettings();
    // Whether a refresh may open the history file at home. Before the menu's first
    // drawing it may not: the button is shown as the file is expected to open.
    enum class HistoryFile { Open, NotYet };
    void refreshHistoryLater();
    void startVoice();
    void refreshHistory(HistoryFile file = HistoryFile::Open);
    void openHistory();
    FlatButton *menuButton(QGroupBox *frame, const QString &name, int top, const QString &caption);

    AppState &m_state;
    FirstActivation m_firstActivation;
    // The banks, read from the menu's first moment.
    BankLoading m_banks;
    // The settings, the listing and the history work on the banks: they wait until both
    // are loaded.
    bool m_menusShown = false;
    // The menus are shown and the history waits for their first drawing.
    bool m_historyAfterDrawing = false;
    QGroupBox *m_frameAB = nullptr;
    QGroupBox *m_frameP = nullptr;
    FlatButton *m_esameAB = nullptr;
    FlatButton *m_esameP = nullptr;
    FlatButton *m_argomentoAB = nullptr;
    FlatButton *m_argomentoP = nullptr;
    FlatButton *m_incrocio0 = nullptr;
    FlatButton *m_incrocio1 = nullptr;
    FlatButton *m_limVelocita = nullptr;
    WaitBanner *m_waitBanner = nullptr;
    FlatButton *m_esci = nullptr;
    ImageBox *m_audioI = nullptr;
    ImageBox *m_revisione = nullptr;
    FlatButton *m_storico = nullptr;
    ClassroomPanel *m_classroomPanel = nullptr;
    std::unique_ptr<ProgramResults> m_results;
};
