#pragma once

#include <QDialog>
#include <QVector>

struct AppState;
struct Category;
class FlatButton;

// The topic screen "ArgomentiAB" / "ArgomentiP": one button per chapter of the
// category; a button practises its chapter on a fresh practice sheet, the statements
// mixed inside each block.
class TopicScreen : public QDialog
{
    Q_OBJECT
public:
    TopicScreen(AppState &state, const Category &category, QWidget *parent = nullptr);

    // Practises chapter n (1-based), as its button does.
    void practiseChapter(int chapter);

private:
    void buildControls();

    AppState &m_state;
    const Category &m_category;
    QVector<FlatButton *> m_chapterButtons;
};
