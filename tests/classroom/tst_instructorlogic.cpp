// The instructors' area without a server: the class table in report order with the
// report's fields and titles, the filter by code or name, generated PINs and the PIN
// sheet.
#include "classroom/ClassTableModel.h"
#include "classroom/PinSheet.h"
#include "classroom/Candidates.h"
#include "classroom/InstructorSession.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {

CandidateReport line(const QString &code, const QString &name, int passed, Readiness readiness)
{
    CandidateReport c;
    c.candidate = {0, code, name, 0};
    c.examsRecent = passed + 1;
    c.standing.considered = 5;
    c.standing.passed = passed;
    c.standing.averageErrors = 2.5;
    c.standing.readiness = readiness;
    return c;
}

ClassReport sampleReport()
{
    ClassReport report;
    report.candidates = {line(QStringLiteral("C3"), QStringLiteral("Conti Carla"), 0, Readiness::NotReady),
                         line(QStringLiteral("B2"), QStringLiteral("Bruni Bruno"), 3, Readiness::Almost),
                         line(QStringLiteral("A1"), QStringLiteral("Alfa Anna"), 5, Readiness::Ready),
                         line(QStringLiteral("x-10"), QStringLiteral("D'Amico Dario"), 5, Readiness::Ready)};
    report.candidates[0].weakest = ChapterScore{QStringLiteral("AB"), 2, QStringLiteral("Segnali di pericolo"), 10, 6};
    return report;
}

QStringList shownCodes(const QAbstractItemModel &model)
{
    QStringList codes;
    for (int row = 0; row < model.rowCount(); ++row)
        codes << model.index(row, 3).data(ClassTableModel::CodeRole).toString();
    return codes;
}

} // namespace

class TestInstructorLogic : public QObject
{
    Q_OBJECT
private slots:
    void tableIsTheReportsLines();
    void filterNarrowsByCodeOrName_data();
    void filterNarrowsByCodeOrName();
    void generatedPinsAreSixRandomDigits();
    void pinSheetHoldsTheTextAsText();
};

// The QAbstractItemModelTester checks the model's invariants for the whole test. Each row's cells,
// joined with tabs, must equal the report's text line for that row, so the table and the written
// report share their fields, their order and their formatting.
void TestInstructorLogic::tableIsTheReportsLines()
{
    ClassTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 7);
    const ClassReport report = sampleReport();
    // A new report replaces the rows with exactly one reset signal, not with separate insert and
    // remove signals.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setReport(report);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), report.candidates.size());
    const QStringList lines = report.lines();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        QCOMPARE(cells.join(QLatin1Char('\t')), lines.at(row));
    }
    // Only the first candidate has a weakest chapter. Its cell puts the chapter's category, number
    // and title together as "AB 2 Segnali di pericolo".
    QCOMPARE(model.index(0, 5).data().toString(), QStringLiteral("AB 2 Segnali di pericolo"));
    QCOMPARE(model.index(1, 6).data().toString(), readinessWord(Readiness::Almost));
    QStringList titles;
    for (int column = 0; column < model.columnCount(); ++column)
        titles << model.headerData(column, Qt::Horizontal).toString();
    QCOMPARE(titles, (QStringList{"Codice", "Nome", "Esami negli ultimi 30 giorni", "Superati fra gli ultimi 5",
                                  "Errori medi fra gli ultimi 5", "Capitolo più debole", "Preparazione"}));
    // rowOf matches codes case-sensitively, so "a1" is not found. After an empty report it finds
    // nothing and returns -1.
    QCOMPARE(model.rowOf(QStringLiteral("A1")), 2);
    QCOMPARE(model.rowOf(QStringLiteral("a1")), -1);
    model.setReport(ClassReport());
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.rowOf(QStringLiteral("A1")), -1);
}

// The expected lists keep the report's order C3, B2, A1, x-10, so the filter must not sort. The
// cases show that matching ignores case and surrounding spaces and finds part of a code or a name.
// For example, "a" matches Conti Carla, Alfa Anna and D'Amico Dario but not Bruni Bruno. The
// readiness column is not searched.
void TestInstructorLogic::filterNarrowsByCodeOrName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("nothing typed") << "" << QStringList{"C3", "B2", "A1", "x-10"};
    QTest::newRow("only spaces") << "   " << QStringList{"C3", "B2", "A1", "x-10"};
    QTest::newRow("code") << "b2" << QStringList{"B2"};
    QTest::newRow("part of a code") << "X-1" << QStringList{"x-10"};
    QTest::newRow("part of a name") << "BRUN" << QStringList{"B2"};
    QTest::newRow("apostrophe") << "d'amico" << QStringList{"x-10"};
    QTest::newRow("letter in several names") << "a" << QStringList{"C3", "A1", "x-10"};
    QTest::newRow("spaces around") << "  anna " << QStringList{"A1"};
    QTest::newRow("readiness word is not searched") << readinessWord(Readiness::Ready) << QStringList{};
    QTest::newRow("no one") << "zz" << QStringList{};
}

void TestInstructorLogic::filterNarrowsByCodeOrName()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    ClassTableModel model;
    ClassFilterModel filter;
    filter.setSourceModel(&model);
    model.setReport(sampleReport());
    // The text is set after the report, and the same report is then set again, so the filter has
    // to hold up when its source model is reset.
    filter.setText(text);
    QCOMPARE(shownCodes(filter), codes);
    // A new report keeps the filter.
    model.setReport(sampleReport());
    QCOMPARE(shownCodes(filter), codes);
    filter.setText(QString());
    QCOMPARE(filter.rowCount(), 4);
}

// With a million possible six-digit PINs, 200 draws are expected to repeat about 200·199/2/10⁶ ≈
// 0.02 times. Allowing up to ten repeats fails only when the generator is clearly not random.
// Every PIN must also pass the same check used for PINs that are typed in.
void TestInstructorLogic::generatedPinsAreSixRandomDigits()
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString pin = InstructorSession::generatePin();
        QCOMPARE(pin.size(), 6);
        QVERIFY2(Candidates::pinProblem(pin).isEmpty(), qPrintable(pin));
        seen.insert(pin);
    }
    // Two hundred draws of a million: a repeat or two at most.
    QVERIFY(seen.size() >= 190);
}

// The row code, the name and the PIN must appear escaped as text, never as markup. The apostrophe
// in the name is expected unchanged, while &, < and the double quote become entities. The PIN has
// to be an element's whole text, so it sits between > and <.
void TestInstructorLogic::pinSheetHoldsTheTextAsText()
{
    const QString page = PinSheet::html(QStringLiteral("<b>R1</b>"), QStringLiteral("D'Amico & \"Dino\""), QStringLiteral("012345"));
    QVERIFY(page.contains(QStringLiteral("&lt;b&gt;R1&lt;/b&gt;")));
    QVERIFY(page.contains(QStringLiteral("D'Amico &amp; &quot;Dino&quot;")));
    QVERIFY(page.contains(QStringLiteral(">012345<")));
    QVERIFY(!page.contains(QStringLiteral("<b>R1")));
}

QTEST_GUILESS_MAIN(TestInstructorLogic)
#include "tst_instructorlogic.moc"
