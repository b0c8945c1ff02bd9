#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct Category;

// Checks an installation folder before a school puts it into use: both banks, the
// figure archive, the speed-limit questions and, where present, the custom topic lists. Each problem is one Italian line that
// names the file, the line where there is one, and the reason.
class InstallationCheck
{
public:
    explicit InstallationCheck(QString folder);

    // Runs every check; returns the problems found, none when the installation is sound.
    QStringList run();

private:
    struct FigureUse
    {
        QString file;
        int line = 0;
    };

    bool loadBank(Category *category);
    void checkRecords(const Category &category);
    void checkPaperSupply(const Category &category);
    void checkRevisedGroups(const Category &category);
    void noteFigures(const Category &category);
    void checkTopicList(const Category &category);
    void checkFigures();
    void checkSpeedLimits();
    void problem(const QString &file, int line, const QString &reason);
    void problem(const QString &file, const QString &reason);

    QString m_folder;
    QStringList m_problems;
    QHash<int, FigureUse> m_figures;
};

// The largest number of blocks of one chapter that a paper can hold together: blocks
// with distinct BlockKeys whose figures are all different (a statement without a figure
// never clashes). blockFigures lists, per block, the figure numbers its statements show;
// a block that has a statement without a figure is listed with a 0.
int distinctBlockSupply(const QList<QList<int>> &blockFigures);
