#pragma once

#include "results/HistorySummary.h"
#include "results/PassSummary.h"
#include "widgets/FormBehaviour.h"

#include <QDialog>
#include <QVector>
#include <functional>

struct AppState;
struct Category;
class ChapterChart;
class ErrorChart;
class FlatButton;
class QGroupBox;
class QLabel;
class ResultsStore;
class TrendChart;

// The history screen "Storico": for one category at a time, the latest exams (date,
// paper, errors, verdict, time used) with a chart of the errors per exam, and the
// chapters from the weakest down; above them the chance of passing the next exam, its
// 30-day trend and the chapters that would raise it most. From here the candidate
// drills the statements last answered wrong, the weakest chapter or the study plan, on
// a practice sheet that the opener shows.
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
    const PassSummary &passSummary() const { return m_pass; }

private:
    void buildControls();
    void buildPassControls();
    void showPass();
    void studyPlan();
    void reload();
    void drillMistakes();
    void drillWeakestChapter();
    void drill(FlatButton *button, const QVector<qint16> &list, const QString &subject);

    AppState &m_state;
    const ResultsStore &m_store;
    DrillOpener m_openDrill;
    int m_categoryIndex = 0;
    HistorySummary m_summary;
    PassSummary m_pass;

    QVector<FlatButton *> m_categoryButtons;
    QVector<QVector<QLabel *>> m_rows;
    QLabel *m_noExams = nullptr;
    QLabel *m_readiness = nullptr;
    ErrorChart *m_errorChart = nullptr;
    ChapterChart *m_chapterChart = nullptr;
    FlatButton *m_mistakesButton = nullptr;
    FlatButton *m_chapterButton = nullptr;
    FlatButton *m_esci = nullptr;
    QGroupBox *m_passFrame = nullptr;
    QLabel *m_percent = nullptr;
    QLabel *m_interval = nullptr;
    QLabel *m_otherPaper = nullptr;
    TrendChart *m_trend = nullptr;
    QLabel *m_gains = nullptr;
    FlatButton *m_studyButton = nullptr;
};
