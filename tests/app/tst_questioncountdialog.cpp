/*
 * Checks the question count form for both categories. The grid test compares its name, fixed size,
 * white background and the texts and positions of its labels. Labels are named column(row): row 0
 * holds the headings, rows 1 to the chapter count hold one chapter each, and row 26 holds the
 * totals. The counting test moves one AM statement into another chapter through its code and reads
 * the counts back. rowTexts reads one row across the five columns of kColumns.
 */
#include "app/QuestionCountDialog.h"
#include "core/Category.h"
#include "widgets/FormBehaviour.h"

#include "ScreenTest.h"
#include "TestFolder.h"

class TestQuestionCountDialog : public QObject
{
    Q_OBJECT

private slots:
    void grid_data();
    void grid();
    void countsTheCategoryBank();
};

namespace {

const char *const kColumns[] = {"Cap", "Prop", "Vere", "Falso", "Tot"};

QStringList rowTexts(const QWidget *form, int row)
{
    QStringList texts;
    for (const char *column : kColumns)
        texts << textOf(form, QStringLiteral("%1(%2)").arg(QString::fromLatin1(column)).arg(row));
    return texts;
}

} // namespace

void TestQuestionCountDialog::grid_data()
{
    QTest::addColumn<bool>("ab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("chapters");
    QTest::addColumn<int>("totalsTop");
    // The totals row sits 24 pixels below the last chapter. AB: 24 + 16 × 24 = 408 for chapter 25,
    // so totals are at 432. AM: 24 + 16 × 9 = 168 for chapter 10, so totals are at 192.
    QTest::newRow("AB") << true << "ConteggiQuiz" << 458 << 25 << 432;
    QTest::newRow("AM") << false << "ConteggiQuizAM" << 221 << 10 << 192;
}

void TestQuestionCountDialog::grid()
{
    QFETCH(bool, ab);
    QFETCH(QString, name);
    QFETCH(int, height);
    QFETCH(int, chapters);
    QFETCH(int, totalsTop);
    const Category category = ab ? Category::ab() : Category::am();
    QuestionCountDialog form(category);
    QCOMPARE(form.objectName(), name);
    QCOMPARE(dialogBody(&form)->size(), QSize(307, height));
    // Equal minimum and maximum sizes mean the form cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(backgroundOf(&form), QColor(Qt::white));

    QCOMPARE(rowTexts(&form, 0), (QStringList{"Capitolo", "Prop.", "Vere", "False", "Totale"}));
    QCOMPARE(rowTexts(&form, chapters), (QStringList{QStringLiteral("Capitolo %1").arg(chapters), "0", "0", "0", "0"}));
    QCOMPARE(rowTexts(&form, 26), (QStringList{"Totali", "0", "0", "0", "0"}));
    // No label is made past the last chapter. AB, with 25 chapters, has no gap before row 26 and
    // so skips this check.
    if (chapters + 1 < 26)
        QVERIFY(!form.findChild<QLabel *>(QStringLiteral("Cap(%1)").arg(chapters + 1)));

    // Each column keeps its left edge and width on every row; rows are 17 pixels high and step by
    // 16.
    const int lefts[] = {0, 72, 128, 184, 240};
    const int widths[] = {65, 49, 49, 49, 49};
    for (int c = 0; c < 5; ++c) {
        const auto at = [&](int row) {
            return control(&form, QStringLiteral("%1(%2)").arg(QString::fromLatin1(kColumns[c])).arg(row))->geometry();
        };
        QCOMPARE(at(0), QRect(lefts[c], 8, widths[c], 17));
        QCOMPARE(at(1), QRect(lefts[c], 24, widths[c], 17));
        QCOMPARE(at(chapters), QRect(lefts[c], 24 + 16 * (chapters - 1), widths[c], 17));
        QCOMPARE(at(26), QRect(lefts[c], totalsTop, widths[c], 17));
    }
    // Sampled on one count label: right aligned and bold.
    auto *label = control<QLabel>(&form, QStringLiteral("Vere(3)"));
    QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(label->font().bold());
}

void TestQuestionCountDialog::countsTheCategoryBank()
{
    Category category = Category::am();
    QStringList records = syntheticBank(category.chapters, 0);
    // Statement 1 of chapter 1 carries the code of chapter 10, a stem of its own and a
    // false answer: it counts for chapter 10.
    records[1].replace(0, 5, QStringLiteral("10999"));
    records[1][13] = QLatin1Char('F');
    category.bank = QuestionBank(records);
    QuestionCountDialog form(category);

    // Chapter 1 holds 252 statements in stems of four, answers alternating from false.
    QCOMPARE(rowTexts(&form, 1), (QStringList{"Capitolo 1", "63", "125", "126", "251"}));
    // Chapter 10 holds 219 statements: 55 stems and the stray one.
    QCOMPARE(rowTexts(&form, 10), (QStringList{"Capitolo 10", "56", "109", "111", "220"}));
    // Only the false and total columns of the totals row are compared.
    QCOMPARE(rowTexts(&form, 26).mid(3), (QStringList{"1026", "2050"}));
}

QTEST_MAIN(TestQuestionCountDialog)
#include "tst_questioncountdialog.moc"
