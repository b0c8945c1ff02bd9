/*
 * Checks the parsing of the speed limit question file and the reading of it from disk. Lines carry
 * a two-digit category from 01 to 16, a speed that must have a road sign, and a question text.
 * Each fault is reported with its line number in an Italian message, and only the faulty
 * categories are left out. The helpers build a valid file with one question per category, join its
 * lines with CR LF, and render the problems against the file name. Both parse and read are
 * checked: endings of the file, each kind of fault, the fields kept for a question, and a missing
 * or oversized file.
 */
#include "exercises/SpeedLimitFile.h"

#include "TestFolder.h"

#include <QtTest>

namespace {

// The lines of a valid file: one question in each category, "Domanda NN", right speed 50.
QStringList everyCategory()
{
    QStringList lines;
    for (int c = 1; c <= SpeedLimitFile::kCategories; ++c)
        lines << QStringLiteral("%1 01 050 Domanda %1").arg(c, 2, 10, QLatin1Char('0'));
    return lines;
}

QString joined(const QStringList &lines)
{
    // Every line, the last included, ends with CR LF.
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

QStringList described(const SpeedLimitFile &file)
{
    QStringList problems;
    for (const FileProblem &p : file.problems())
        problems << p.describe(QStringLiteral("limiti vel.txt"));
    return problems;
}

} // namespace

class TestSpeedLimitFile : public QObject
{
    Q_OBJECT

private slots:
    void endOfTheFile_data();
    void endOfTheFile();
    void faults_data();
    void faults();
    void questionsKeepTheirFields();
    void readsTheFileOrNamesIt();
};

void TestSpeedLimitFile::endOfTheFile_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("no CR LF") << "";
    QTest::newRow("end-of-file character") << "\r\n\x1A";
    QTest::newRow("end-of-file character after the text") << "\x1A";
    QTest::newRow("stray CR") << "\r";
    QTest::newRow("stray CR and end-of-file character") << "\r\x1A";
    QTest::newRow("blank lines at the end") << "\r\n\r\n\r\n";
}

void TestSpeedLimitFile::endOfTheFile()
{
    QFETCH(QString, ending);
    QStringList lines = everyCategory();
    // The '?' shows whether the parser drops the last character of the file or adds to it.
    lines.last() += QLatin1Char('?');
    // The lines are joined without a final CR LF, so each row supplies the whole end of the file,
    // including any 0x1A end-of-file character.
    const SpeedLimitFile file = SpeedLimitFile::parse(lines.join(QLatin1String("\r\n")) + ending);
    QVERIFY2(file.problems().isEmpty(), qPrintable(described(file).join(QLatin1Char('\n'))));
    QCOMPARE(file.questions().size(), 16);
    // The last question keeps its last character and gains nothing.
    QCOMPARE(file.questionsOf(16).constFirst().text, QStringLiteral("Domanda 16?"));
}

void TestSpeedLimitFile::faults_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QVector<int>>("leftOut");

    const QString splitReason = QStringLiteral("le domande della categoria 01 riprendono qui dopo altre righe: devono "
                                               "stare tutte di seguito, altrimenti da qui non verrebbero mai mostrate");
    const QString layoutReason = QStringLiteral("la riga non ha la categoria nelle colonne 1-2, la velocità nelle "
                                                "colonne 7-9 e il testo dalla colonna 11");

    QStringList split = everyCategory();
    split.insert(2, QStringLiteral("01 02 090 Ancora la prima"));
    split.insert(3, QStringLiteral("01 03 090 E ancora"));
    QTest::newRow("category in two runs: reported once, at its second run")
        << split << QStringList{"limiti vel.txt, riga 3: " + splitReason} << QVector<int>{1};

    // A blank line also ends a run, so category 01 continuing after it counts as a second run.
    QStringList blankInside = everyCategory();
    blankInside.insert(1, QString());
    blankInside.insert(2, QStringLiteral("01 02 090 Dopo una riga vuota"));
    QTest::newRow("blank line inside a category")
        << blankInside << QStringList{"limiti vel.txt, riga 3: " + splitReason} << QVector<int>{1};

    // A blank line between two categories is no fault.
    QStringList blankBetween = everyCategory();
    blankBetween.insert(1, QString());
    QTest::newRow("blank line between categories") << blankBetween << QStringList() << QVector<int>();

    QStringList unknown = everyCategory();
    unknown.insert(4, QStringLiteral("17 01 050 Diciassettesima"));
    unknown.insert(5, QStringLiteral("00 01 050 Zero"));
    QTest::newRow("codes outside 01-16 between categories")
        << unknown
        << QStringList{"limiti vel.txt, riga 5: la categoria 17 non esiste (01-16)",
                       "limiti vel.txt, riga 6: la categoria 00 non esiste (01-16)"}
        << QVector<int>();

    QStringList typo = everyCategory();
    typo.insert(1, QStringLiteral("O1 02 050 Una O al posto dello zero"));
    typo.insert(2, QStringLiteral("01 03 050 La terza"));
    QTest::newRow("line of no category inside a category")
        << typo << QStringList{"limiti vel.txt, riga 2: " + layoutReason, "limiti vel.txt, riga 3: " + splitReason}
        << QVector<int>{1};

    // Index 2 is category 03, and columns 7 to 9 become 060, which has no sign. A good second
    // question does not save the category.
    QStringList noSign = everyCategory();
    noSign[2].replace(6, 3, QStringLiteral("060"));
    noSign.insert(3, QStringLiteral("03 02 050 La seconda della categoria"));
    QTest::newRow("speed without a sign")
        << noSign << QStringList{"limiti vel.txt, riga 3: non c'è un cartello per la velocità 60 km/h"}
        << QVector<int>{3};

    QStringList missing = everyCategory();
    // Index 4 is the line of category 05.
    missing.removeAt(4);
    QTest::newRow("category without lines")
        << missing << QStringList{"limiti vel.txt: la categoria 05 non ha domande"} << QVector<int>{5};

    QStringList layout = everyCategory();
    layout << QStringLiteral("16 01 5x0 Velocità storta") << QStringLiteral("16 01 050 ")
           << QStringLiteral("1 01 050 Categoria di una cifra");
    QTest::newRow("layout") << layout
                            << QStringList{"limiti vel.txt, riga 17: " + layoutReason,
                                           "limiti vel.txt, riga 18: " + layoutReason,
                                           "limiti vel.txt, riga 19: " + layoutReason}
                            << QVector<int>{16};

    QStringList emptyText = everyCategory();
    // This line reaches column 11 but holds only blanks. That counts as no text, not as a layout
    // fault.
    emptyText << QStringLiteral("16 02 050    ");
    QTest::newRow("question without text")
        << emptyText << QStringList{"limiti vel.txt, riga 17: la domanda non ha testo"} << QVector<int>{16};

    QStringList loneLineFeed = everyCategory();
    loneLineFeed[15] += QStringLiteral("\n16 02 050 Scritta con LF");
    QTest::newRow("lone LF") << loneLineFeed
                             << QStringList{"limiti vel.txt, riga 16: la riga contiene un CR o un LF isolato: ogni riga "
                                            "deve finire con CR LF"}
                             << QVector<int>{16};

    QStringList padded = everyCategory();
    // Blanks before or after the speed digits are accepted.
    padded[0].replace(6, 3, QStringLiteral(" 50"));
    padded[1].replace(6, 3, QStringLiteral("90 "));
    QTest::newRow("speed with blanks") << padded << QStringList() << QVector<int>();

    QVector<int> all;
    for (int c = 1; c <= SpeedLimitFile::kCategories; ++c)
        all << c;
    // A file of one empty line gives a single problem, not sixteen "non ha domande" messages, yet
    // every category is left out.
    QTest::newRow("no question at all") << QStringList{QString()}
                                        << QStringList{"limiti vel.txt: il file non contiene nessuna domanda"} << all;
    QStringList noneGood = everyCategory();
    for (QString &line : noneGood)
        line.replace(6, 3, QStringLiteral("060"));
    QStringList noneGoodProblems;
    // A file where every line is faulty gives one problem per line, numbered 1 to 16.
    for (int n = 1; n <= SpeedLimitFile::kCategories; ++n)
        noneGoodProblems << QStringLiteral("limiti vel.txt, riga %1: non c'è un cartello per la velocità 60 km/h").arg(n);
    QTest::newRow("every category faulty") << noneGood << noneGoodProblems << all;
}

// Only the faulty categories are left out: the questions of every other category stay.
void TestSpeedLimitFile::faults()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, problems);
    QFETCH(QVector<int>, leftOut);
    // Here every line ends with CR LF, unlike in endOfTheFile.
    const SpeedLimitFile file = SpeedLimitFile::parse(joined(lines));
    QCOMPARE(described(file), problems);
    QCOMPARE(file.leftOut(), leftOut);
    for (int c = 1; c <= SpeedLimitFile::kCategories; ++c)
        QCOMPARE(file.questionsOf(c).isEmpty(), leftOut.contains(c));
    for (const SpeedQuestion &q : file.questions())
        QVERIFY(!leftOut.contains(q.category));
}

void TestSpeedLimitFile::questionsKeepTheirFields()
{
    QStringList lines = everyCategory();
    // The '$' is kept in the text as it stands.
    lines.insert(1, QStringLiteral("01 02 130 In autostrada$il limite è:"));
    const SpeedLimitFile file = SpeedLimitFile::parse(joined(lines));
    QVERIFY(file.problems().isEmpty());
    const QVector<SpeedQuestion> first = file.questionsOf(1);
    QCOMPARE(first.size(), 2);
    QCOMPARE(first[1].category, 1);
    QCOMPARE(first[1].speed, 130);
    QCOMPARE(first[1].text, QStringLiteral("In autostrada$il limite è:"));
    QCOMPARE(first[1].line, 2);
    QCOMPARE(file.questionsOf(2).constFirst().line, 3);
}

void TestSpeedLimitFile::readsTheFileOrNamesIt()
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("limiti vel.txt"));
    SpeedLimitFile file;
    QString error;
    // No file has been written into the folder yet, so reading fails and the error names the file.
    QVERIFY(!SpeedLimitFile::read(path, &file, &error));
    QVERIFY2(error.contains(QStringLiteral("limiti vel.txt")) && error.contains(QStringLiteral("non è stato trovato")),
             qPrintable(error));

    // Windows-1252, at most 32768 bytes.
    QByteArray bytes = joined(everyCategory()).toLatin1();
    // The byte 0xE0 is read back as "à", which is checked at the last comparison of this block.
    bytes.replace("Domanda 01", "Velocit\xe0 01");
    // The padding is one byte short so that the 0x1A added below brings the total to exactly
    // kMaxBytes.
    const QByteArray padding(SpeedLimitFile::kMaxBytes - bytes.size() - 1, ' ');
    // The padding goes before the first CR LF, so it becomes trailing blanks in the text of
    // category 01. This is why the text is compared trimmed.
    bytes.insert(bytes.indexOf("\r\n"), padding);
    bytes += '\x1A';
    QCOMPARE(bytes.size(), SpeedLimitFile::kMaxBytes);
    folder.writeBytes(QStringLiteral("limiti vel.txt"), bytes);
    QVERIFY2(SpeedLimitFile::read(path, &file, &error), qPrintable(error));
    QVERIFY(file.problems().isEmpty());
    QCOMPARE(file.questionsOf(1).constFirst().text.trimmed(), QStringLiteral("Velocità 01"));

    // One byte over kMaxBytes makes read fail with a "troppo grande" message.
    folder.writeBytes(QStringLiteral("limiti vel.txt"), bytes + ' ');
    QVERIFY(!SpeedLimitFile::read(path, &file, &error));
    QVERIFY2(error.contains(QStringLiteral("limiti vel.txt")) && error.contains(QStringLiteral("troppo grande")),
             qPrintable(error));
}

QTEST_GUILESS_MAIN(TestSpeedLimitFile)
#include "tst_speedlimitfile.moc"
