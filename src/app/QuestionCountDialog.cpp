/*
 * Builds a fixed grid of right-aligned labels that count a category's bank: a header row, one row
 * per chapter and a totals row, each with the five columns laid out from kColumns. The counts come
 * from a single countQuestions call over the bank. Each label's object name joins the column name
 * and the row index, so the header is row 0, chapter i is row i and the totals use kTotalsRow.
 */
#include "app/QuestionCountDialog.h"

#include "core/Category.h"
#include "core/QuestionCount.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormBehaviour.h"

namespace {

// The index of the totals row, the same on both forms.
constexpr int kTotalsRow = 26;

struct Column
{
    const char *name;
    int left;
    int width;
    const char *header;
};

const Column kColumns[] = {
    {"Cap", 0, 65, "Capitolo"}, {"Prop", 72, 49, "Prop."}, {"Vere", 128, 49, "Vere"},
    {"Falso", 184, 49, "False"}, {"Tot", 240, 49, "Totale"},
};

} // namespace

QuestionCountDialog::QuestionCountDialog(const Category &category, QWidget *parent) : QDialog(parent)
{
    setObjectName(category.countFormName);
    setScreenTitle(this, category.countTitle);
    Controls::setBackColor(this, Qt::white);
    QWidget *body = setUpFixedDialog(this, QSize(307, category.countFormHeight));

    const QFont font = Design::font(QStringLiteral("Arial Narrow"), 8.25, true);
    // The index goes only into the labels' names; top is the pixel position and is passed
    // separately.
    const auto row = [body, &font](int index, int top, const QStringList &texts) {
        for (int c = 0; c < 5; ++c) {
            const Column &column = kColumns[c];
            QLabel *label = Controls::label(body, Design::arrayName(QString::fromLatin1(column.name), index),
                                            QRect(column.left, top, column.width, 17), texts.at(c), font,
                                            Qt::AlignRight | Qt::AlignVCenter);
            label->setWordWrap(false);
        }
    };
    const auto numbers = [](const QString &first, const ChapterCount &count) {
        return QStringList{first, QString::number(count.stems), QString::number(count.trueStatements),
                           QString::number(count.falseStatements), QString::number(count.statements())};
    };

    QStringList headers;
    for (const Column &column : kColumns)
        headers << QString::fromLatin1(column.header);
    row(0, 8, headers);

    const int chapters = category.chapters.count();
    const QuestionCounts counts = countQuestions(category.bank, chapters, category.chapterCodeOffset);
    // Chapter rows step 16 pixels down from 24: chapter 1 at 24, chapter 3 at 56.
    for (int i = 1; i <= chapters; ++i)
        row(i, 24 + 16 * (i - 1), numbers(QStringLiteral("Capitolo %1").arg(i), counts.chapters.at(i - 1)));
    // The totals row leaves 8 pixels more than the usual step below the last chapter: with 10
    // chapters the last row is at 168 and the totals at 192.
    row(kTotalsRow, 32 + 16 * chapters, numbers(QStringLiteral("Totali"), counts.totals));
    fitDialogToScreen(this);
}
