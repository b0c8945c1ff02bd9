#pragma once

#include <QDialog>

struct AppState;
struct Category;
struct SettingsBoxes;
class QCheckBox;
class QComboBox;

// The settings form "CFG_Main": the program's version, a check box for each of the five
// switches and for the desktop's voice with its speaking rate, the question counts of
// both banks. The controls edit a copy of the stored settings: Ok writes them and
// closes, ExitP (or the close box) closes writing nothing.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(AppState &state, QWidget *parent = nullptr);

private:
    void buildControls();
    SettingsBoxes boxes() const;
    void applyEnablingRule();
    void autoCToggled(bool checked);
    void save();
    void showCounts(const Category &category);

    AppState &m_state;
    // Where the controls stand, inside the dialog's frame.
    QWidget *m_body = nullptr;
    QCheckBox *m_autoC = nullptr;
    QCheckBox *m_stampaC = nullptr;
    QCheckBox *m_sceltaC = nullptr;
    QCheckBox *m_avanzaQ = nullptr;
    QCheckBox *m_audioAut = nullptr;
    QCheckBox *m_voceSint = nullptr;
    QComboBox *m_velVoce = nullptr;
    // "Voce sintetica" was never stored and the user has not touched it: it shows the
    // default of the place, on at home and off in a driving school.
    bool m_voceSintFollowsPlace = false;
};
