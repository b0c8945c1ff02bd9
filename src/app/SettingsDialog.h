#pragma once

#include <QDialog>

struct AppState;
struct Category;
struct SettingsBoxes;
class QCheckBox;

// The settings form "CFG_Main": the program's version, a check box for each of the five
// switches, the question counts of both banks. The boxes edit a copy of the stored
// settings: Ok writes them and closes, ExitP (or the close box) closes writing nothing.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(AppState &state, QWidget *parent = nullptr);

private:
    void buildControls();
    SettingsBoxes boxes() const;
    void applyEnablingRule();
    void save();
    void showCounts(const Category &category);

    AppState &m_state;
    QCheckBox *m_autoC = nullptr;
    QCheckBox *m_stampaC = nullptr;
    QCheckBox *m_sceltaC = nullptr;
    QCheckBox *m_avanzaQ = nullptr;
    QCheckBox *m_audioAut = nullptr;
};
