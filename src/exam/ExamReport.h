#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class ReviewState;

// The printed report of a corrected exam: the page "STAMPA.HTM" with a table of the 30
// statements (number, code, text, the answer, "E" for an error) in the order of the
// corrected review, a table of the figures nine to a row, and a credit line; beside it
// one file "IMGnn.GIF" per statement with a figure, holding the archive's bytes of that
// figure. Texts are HTML-escaped, so a statement holding "<" or "&" prints as written.
// The page is Windows-1252 with CR LF line ends and declares no character set.
class ExamReport
{
public:
    static constexpr int kFiguresPerRow = 9;

    // The report of a corrected review, texts in the given language, the credit line
    // dated printedAt.
    ExamReport(const ReviewState &review, int languageIndex, const QDateTime &printedAt);

    // "IMG07.GIF" for slot 7.
    static QString figureFileName(int slot);

    // The slots whose statement has a figure, in paper order.
    QVector<int> figureSlots() const;

    // The page, line by line, given which slots have a figure file beside it.
    QStringList pageLines(const QVector<int> &slotsWithFigureFile) const;

    // Creates folder if needed, empties it, writes the figure files and the page
    // "STAMPA.HTM" there. Returns the page's path, or an empty string with an Italian
    // message naming the file in *error when a file cannot be written.
    QString write(const QString &folder, QString *error) const;

private:
    const ReviewState &m_review;
    int m_languageIndex;
    QDateTime m_printedAt;
};
