#pragma once

#include "practice/TopicList.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QFont>
#include <QVector>

struct AppState;
struct Category;
class FlatButton;
class KeyMap;
class ImageBox;

// The screen of a school's own topics "SeqPerAB" / "SeqPerAM": the topics of the
// category's topic list, a page of buttons at a time (26 on each of 3 pages for AB, 22
// on each of 2 for AM); a button practises its topic's blocks in the order written.
// The list is read once, at the first activation; faulty topics are named in a message
// and left out.
class CustomTopicsScreen : public QDialog
{
    Q_OBJECT
public:
    CustomTopicsScreen(AppState &state, const Category &category, QWidget *parent = nullptr);

    int page() const { return m_page; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void firstActivation();
    void fillPage();
    // Practises the topic on button i of the page on show.
    void practiseTopic(int button);
    void fitCaption(FlatButton *button);
    void turnPage(int delta);

    AppState &m_state;
    const Category &m_category;
    FirstActivation m_firstActivation;
    TopicList m_list;
    KeyMap *m_keys = nullptr;
    int m_page = 1;
    // The topic on each button of the page on show (an index into the list's topics), or
    // -1 for a hidden button.
    QVector<int> m_buttonTopics;
    QVector<FlatButton *> m_buttons;
    FlatButton *m_esci = nullptr;
    // The captions' font on this screen, before any shrinking.
    QFont m_captionFont;
    QVector<ImageBox *> m_upArrow;
    QVector<ImageBox *> m_downArrow;
};
