#pragma once

#include "widgets/KeyMap.h"

#include <QDialog>

struct AppState;
struct Category;
class FlatButton;
class QKeyEvent;
class QLineEdit;

// The jump dialog "BloccoAB" / "BloccoAM": a five-digit BlockKey practises that block,
// the key and a two-digit statement number practise that statement alone. The dialog
// stays open after each sheet, so another number can be tried; only "Annulla" closes it.
class JumpDialog : public QDialog
{
    Q_OBJECT
public:
    JumpDialog(AppState &state, const Category &category, QWidget *parent = nullptr);

    // The row of a topic screen's key table that opens the dialog over it: Ctrl+B.
    static KeyRow keyRow(AppState &state, const Category &category, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // "Conferma": opens a sheet on the number typed, or says it is not valid.
    void confirm();

    AppState &m_state;
    const Category &m_category;
    QLineEdit *m_bloccoT = nullptr;
    FlatButton *m_ok = nullptr;
};
