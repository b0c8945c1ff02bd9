#pragma once

#include <QDialog>

struct AppState;

// The language form "LinguaF": three flags Bandiera(0) to Bandiera(2). A click on a
// flag sets the language of the statement texts and closes the form; closing it with
// its close box leaves the language as it was.
class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LanguageDialog(AppState &state, QWidget *parent = nullptr);

private:
    void choose(int languageIndex);

    AppState &m_state;
};
