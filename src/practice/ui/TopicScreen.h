#pragma once

#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>

struct AppState;
struct Category;
class FlatButton;

// The topic screen "ArgomentiAB" / "ArgomentiP": one button per chapter of the
// category; a button practises its chapter on a fresh practice sheet, the statements
// mixed inside each block. When the category's own topic list is installed, its screen
// opens in this one's place. Ctrl+B opens the jump to a block or statement.
class TopicScreen : public QDialog
{
    Q_OBJECT
public:
    TopicScreen(AppState &state, const Category &category, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    // Practises chapter n (1-based), as its button does.
    void practiseChapter(int chapter);
    void firstActivation();

    AppState &m_state;
    const Category &m_category;
    FirstActivation m_firstActivation;
    QVector<FlatButton *> m_chapterButtons;
    FlatButton *m_esci = nullptr;
};
