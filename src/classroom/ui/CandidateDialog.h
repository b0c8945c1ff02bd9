#pragma once

#include <QDialog>
#include <functional>

struct AppState;
class FlatButton;
class QLabel;
class QLineEdit;

// "Nuovo allievo" and "Nuovo PIN": the candidate's code and "Cognome Nome" (shown only,
// for a new PIN) and the PIN, typed twice or made by "Genera PIN" (six random digits,
// then shown in the clear and named to screen readers). "Salva" hands them to save;
// a refusal is told in a message box and the dialog stays open with what was typed.
class CandidateDialog : public QDialog
{
    Q_OBJECT
public:
    // False with an Italian problem when the server refused.
    using Save = std::function<bool(const QString &code, const QString &name, const QString &pin, QString *problem)>;

    // A new candidate: code and name empty. A new PIN: the candidate's code and name.
    CandidateDialog(AppState &state, Save save, const QString &code = QString(), const QString &name = QString(),
                    QWidget *parent = nullptr);

    QString code() const;
    QString name() const;
    // The PIN saved, and whether it was generated here (the sheet is then offered).
    const QString &savedPin() const { return m_savedPin; }
    bool pinGenerated() const { return m_generated; }

private:
    void buildControls(QWidget *body, bool newCandidate);
    void generatePin();
    void pinEdited();
    void save();

    AppState &m_state;
    Save m_save;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_pin = nullptr;
    QLineEdit *m_confirm = nullptr;
    QLabel *m_generatedLabel = nullptr;
    FlatButton *m_salva = nullptr;
    bool m_generated = false;
    QString m_savedPin;
};
