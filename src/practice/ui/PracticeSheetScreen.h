#pragma once

#include "narration/Narration.h"
#include "practice/PracticeSheet.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>

struct AppState;
struct Category;
class FlatButton;
class ImageBox;
class PositionTiles;
class QLabel;

// The practice sheet "SchedaAB" / "SchedaAM": the blocks of a practice list one at a
// time, a tile for each position of the block, the statement and its figure, the true
// and false tiles that judge each answer at once, and the running totals. Created
// afresh on a list for every practice; nothing of it outlives its closing unless saved.
// Besides V, F, Ctrl+A and Ctrl+B, the arrows move between the statements of the block,
// Page Up and Down between blocks, and Esc leaves; F1 lists the keys.
class PracticeSheetScreen : public QDialog
{
    Q_OBJECT
public:
    // subject says what is practised (a chapter, a topic, a block) in the window title.
    PracticeSheetScreen(AppState &state, const Category &category, PracticeList list, const QString &subject = QString(),
                        QWidget *parent = nullptr);
    ~PracticeSheetScreen() override;

    const PracticeSheet &sheet() const { return m_sheet; }

    // Shows the statement at position p of the block on show; at the current position
    // it only repaints the tiles and totals.
    void showQuestion(int p);
    // Answers "V" or "F" to the statement on show.
    void answer(QChar letter);
    // "Salva": saves the sheet in the category's practice folder.
    void save();
    // Ctrl+A: reopens a saved sheet of the category's practice folder into this one.
    void reopen();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void setUpKeys();
    void firstActivation();
    void layOutBlock(bool showFirst);
    void showTotals();
    void tellStatement(int p, bool onTheTiles);
    void previousBlock();
    void nextBlock();
    void leaveByKey();
    void chooseLanguage(int languageIndex);
    void playNarration();
    void playBeep();
    bool audioShown() const;

    AppState &m_state;
    const Category &m_category;
    PracticeSheet m_sheet;
    FirstActivation m_firstActivation;
    Narrator m_narrator;
    bool m_autoNarration = false;
    // The answers counted when the sheet was last saved or reopened.
    int m_answeredWhenSaved = 0;

    PositionTiles *m_tiles = nullptr;
    QVector<ImageBox *> m_flags;
    ImageBox *m_img = nullptr;
    QLabel *m_testo = nullptr;
    ImageBox *m_veroI = nullptr;
    ImageBox *m_falsoI = nullptr;
    QLabel *m_prep = nullptr;
    QLabel *m_prepNum = nullptr;
    QLabel *m_giusteL = nullptr;
    QLabel *m_sbagliateL = nullptr;
    ImageBox *m_audioI = nullptr;
    FlatButton *m_salvaP = nullptr;
    FlatButton *m_esci = nullptr;
};

// Opens a fresh practice sheet of category on list, modally over parent, and returns
// when it closes. An empty list opens nothing.
void practise(AppState &state, const Category &category, PracticeList list, const QString &subject, QWidget *parent);
