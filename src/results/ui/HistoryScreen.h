#pragma once

#include "results/HistorySummary.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>
#include <functional>

struct AppState;
struct Category;
class ChapterChart;
class ErrorChart;
class FlatButton;
class QLabel;
class ResultsStore;

// The history screen "Storico": for one category at a time, the latest exams (date,
// paper, errors, verdict, time used) with a chart of the errors per exam, and the
// chapters from the weakest down. From here the candidate drills the statements last
// answered wrong, or the weakest chapter, on a practice sheet that the opener shows.
class HistoryScreen : public QDialog
{
    Q_OBJECT
public:
    // Shows a practice sheet of the category on the list of bank indices, modally.
    // subject names what is drilled, for the practice sheet's title.
    using DrillOpener = std::function<void(QWidget *parent, const Category &category, const QVector<qint16> &list,
                                           const QString &subject)>;

    // The exams listed row by row, the newest first.
    static constexpr int kRows = 10;

    HistoryScreen(AppState &state, const ResultsStore &store, DrillOpener openDrill, QWidget *parent = nullptr);

    const Category &category() const;
    void showCategory(int index);
    const HistorySummary &summary() const { return m_summary; }

private:
    void buildControls();
    void reload();
    void drillMistakes();
    void drillWeakestChapter();
    void drill(FlatButton *button, const QVector<qint16> &list, const QString &subject);

    AppState &m_state;
    const ResultsStore &m_store;
    DrillOpener m_openDrill;
    int m_categoryIndex = 0;
    HistorySummary m_summary;

    QVector<FlatButton *> m_categoryButtons;
    QVector<QVector<QLabel *>> m_rows;
    QLabel *m_noExams = nullptr;
    QLabel *m_readiness = nullptr;
    ErrorChart *m_errorChart = nullptr;
    ChapterChart *m_chapterChart = nullptr;
    FlatButton *m_mistakesButton = nullptr;
    FlatButton *m_chapterButton = nullptr;
    FlatButton *m_esci = nullptr;
};
