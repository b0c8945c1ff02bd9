#include "PracticeBank.h"

#include "core/TextFile.h"
#include "practice/PracticeSheetFile.h"

#include <QtTest>

namespace {

// Blocks 11001 (indices 1-3), 11002 (4-5) and 11003 (6).
QuestionBank fixtureBank()
{
    return practiceBank({{1, 3, 0}, {2, 2, 0}, {3, 1, 0}});
}

// A saved sheet written by hand: list 3 1 2 5 4 6, two answers, the second block on
// show at its second position.
const QByteArray kHandWritten = "6\r\n3\r\n1\r\n2\r\n5\r\n4\r\n6\r\nVVFR      FV\r\n3\r\n2\r\n3\r\n2\r\n3\r\n2\r\n";

QString text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

} // namespace

class TestPracticeSheetFile : public QObject
{
    Q_OBJECT

private slots:
    void readsAHandWrittenSheet();
    void writesWhatItReads();
    void savedSheetRoundTrip();
    void missingTotalsReadAsZero();
    void badSheets_data();
    void badSheets();
    void readNamesTheFile();
    void summaryLine();
};

void TestPracticeSheetFile::readsAHandWrittenSheet()
{
    const QuestionBank bank = fixtureBank();
    SavedPracticeSheet s;
    FileProblem problem;
    QVERIFY2(PracticeSheetFile::parse(text(kHandWritten), bank, &s, &problem), qPrintable(problem.reason));
    QCOMPARE(s.list, (PracticeList{3, 1, 2, 5, 4, 6}));
    QCOMPARE(s.answerMarks, QStringLiteral("VVFR      FV"));
    QCOMPARE(s.pageOffset, 3);
    QCOMPARE(s.blockNumber, 2);
    QCOMPARE(s.blockCount, 3);
    QCOMPARE(s.position, 2);
    QCOMPARE(s.answered, 3);
    QCOMPARE(s.right, 2);

    // Bare LF line ends and blanks before a number read the same.
    QByteArray lf = kHandWritten;
    lf.replace("\r\n", "\n");
    lf.replace("\n5\n", "\n  5\n");
    SavedPracticeSheet again;
    QVERIFY(PracticeSheetFile::parse(text(lf), bank, &again, &problem));
    QCOMPARE(again.list, s.list);
    QCOMPARE(again.answerMarks, s.answerMarks);
}

void TestPracticeSheetFile::writesWhatItReads()
{
    SavedPracticeSheet s;
    FileProblem problem;
    QVERIFY(PracticeSheetFile::parse(text(kHandWritten), fixtureBank(), &s, &problem));
    QCOMPARE(PracticeSheetFile::lines(s).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), text(kHandWritten));
}

void TestPracticeSheetFile::savedSheetRoundTrip()
{
    TestFolder folder;
    const QuestionBank bank = fixtureBank();
    PracticeSheet sheet(bank, {2, 1, 3, 4, 5, 6});
    sheet.setCurrentPosition(2);
    sheet.answer(QLatin1Char('V'));
    sheet.nextBlock();
    sheet.setCurrentPosition(1);
    sheet.answer(QLatin1Char('F'));
    QString error;
    QVERIFY(TextFile::write(folder.file(QStringLiteral("prova.tvp")), PracticeSheetFile::lines(sheet.saved()), &error));

    SavedPracticeSheet read;
    QVERIFY2(PracticeSheetFile::read(folder.file(QStringLiteral("prova.tvp")), bank, &read, &error), qPrintable(error));
    PracticeSheet reopened(bank, {6});
    reopened.restore(read);
    QCOMPARE(reopened.list(), sheet.list());
    QCOMPARE(reopened.answerMarks(), QStringLiteral("  VV  FR    "));
    QCOMPARE(reopened.answered(), 2);
    QCOMPARE(reopened.right(), 1);
    QCOMPARE(reopened.pageOffset(), 3);
    QCOMPARE(reopened.blockNumberText(), QStringLiteral("2/3"));
    QCOMPARE(read.position, 1);
}

void TestPracticeSheetFile::missingTotalsReadAsZero()
{
    QByteArray shorter = kHandWritten;
    shorter.chop(6); // the lines "3" and "2" of the totals
    SavedPracticeSheet s;
    FileProblem problem;
    QVERIFY2(PracticeSheetFile::parse(text(shorter), fixtureBank(), &s, &problem), qPrintable(problem.reason));
    QCOMPARE(s.answered, 0);
    QCOMPARE(s.right, 0);
    QCOMPARE(s.position, 2);

    // Only "right" missing.
    shorter = kHandWritten;
    shorter.chop(3);
    QVERIFY(PracticeSheetFile::parse(text(shorter), fixtureBank(), &s, &problem));
    QCOMPARE(s.answered, 3);
    QCOMPARE(s.right, 0);
}

void TestPracticeSheetFile::badSheets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const auto with = [](int line, const QByteArray &content) {
        QList<QByteArray> lines = kHandWritten.split('\n');
        lines[line - 1] = content + "\r";
        return lines.join('\n');
    };
    QTest::newRow("empty file") << QByteArray() << 0 << "il file è vuoto";
    QTest::newRow("n is 0") << with(1, "0") << 1 << "il numero delle domande (0) dev'essere almeno 1";
    QTest::newRow("n is not a number") << with(1, "sei") << 1 << "il numero delle domande (0) dev'essere almeno 1";
    QTest::newRow("n negative") << with(1, "-6") << 1 << "il numero delle domande (-6) dev'essere almeno 1";
    QTest::newRow("more entries than the bank")
        << with(1, "7") << 1 << "la scheda dichiara 7 domande, più di quelle del file delle domande (6)";
    QTest::newRow("shorter than promised")
        << QByteArray("6\r\n3\r\n1\r\n2\r\n5\r\n4\r\n6\r\nVVFR      FV\r\n3\r\n2\r\n3\r\n") << 12
        << "il file finisce prima: con 6 domande servono almeno 12 righe, ne ha 11";
    QTest::newRow("index 0") << with(3, "0") << 3 << "0 non è una domanda del file delle domande (da 1 a 6)";
    QTest::newRow("index past the bank") << with(7, "7") << 7 << "7 non è una domanda del file delle domande (da 1 a 6)";
    QTest::newRow("marks too short") << with(8, "VVFR      F") << 8 << "la riga delle risposte ha 11 caratteri invece di 12";
    QTest::newRow("marks too long") << with(8, "VVFR      FV ") << 8 << "la riga delle risposte ha 13 caratteri invece di 12";
    QTest::newRow("marks of another alphabet")
        << with(8, "VVFX      FV") << 8
        << "le risposte della domanda 2 (\"FX\") non sono due spazi né una risposta (V o F) seguita dall'esito (V o R)";
    QTest::newRow("half a mark") << with(8, "VVF       FV") << 8
                                 << "le risposte della domanda 2 (\"F \") non sono due spazi né una risposta (V o F) "
                                    "seguita dall'esito (V o R)";
    QTest::newRow("page offset past the list")
        << with(9, "6") << 9 << "l'inizio del blocco in vista (6) è fuori dalla scheda (da 0 a 5)";
    QTest::newRow("page offset negative")
        << with(9, "-1") << 9 << "l'inizio del blocco in vista (-1) è fuori dalla scheda (da 0 a 5)";
    QTest::newRow("block number 0") << with(10, "0") << 10 << "il blocco in vista (0) dev'essere da 1 a 3";
    QTest::newRow("block number past the count") << with(10, "4") << 10 << "il blocco in vista (4) dev'essere da 1 a 3";
    QTest::newRow("no blocks") << with(11, "0") << 11 << "il numero dei blocchi (0) dev'essere da 1 a 6";
    QTest::newRow("position 0") << with(12, "0") << 12 << "la domanda in vista (0) è fuori dal blocco (da 1 a 2)";
    QTest::newRow("position past the block")
        << with(12, "3") << 12 << "la domanda in vista (3) è fuori dal blocco (da 1 a 2)";
    QTest::newRow("more answered than entries") << with(13, "7") << 13 << "le risposte date (7) devono essere da 0 a 6";
    QTest::newRow("more right than answered") << with(14, "4") << 14 << "le risposte esatte (4) devono essere da 0 a 3";
}

void TestPracticeSheetFile::badSheets()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, reason);
    SavedPracticeSheet s;
    s.blockNumber = 99;
    FileProblem problem;
    QVERIFY(!PracticeSheetFile::parse(text(bytes), fixtureBank(), &s, &problem));
    QCOMPARE(problem.line, line);
    QCOMPARE(problem.reason, reason);
    // Nothing of a bad file reaches the caller.
    QCOMPARE(s.blockNumber, 99);
    QVERIFY(s.list.isEmpty());
}

void TestPracticeSheetFile::readNamesTheFile()
{
    TestFolder folder;
    SavedPracticeSheet s;
    QString error;
    QVERIFY(!PracticeSheetFile::read(folder.file(QStringLiteral("manca.tvp")), fixtureBank(), &s, &error));
    QVERIFY2(error.contains(QStringLiteral("manca.tvp")), qPrintable(error));

    folder.writeBytes(QStringLiteral("rotta.tvp"), QByteArray(kHandWritten).replace("\r\n1\r\n", "\r\n99\r\n"));
    QVERIFY(!PracticeSheetFile::read(folder.file(QStringLiteral("rotta.tvp")), fixtureBank(), &s, &error));
    QVERIFY2(error.endsWith(QStringLiteral("rotta.tvp, riga 3: 99 non è una domanda del file delle domande (da 1 a 6)")),
             qPrintable(error));
}

void TestPracticeSheetFile::summaryLine()
{
    SavedPracticeSheet s;
    FileProblem problem;
    QVERIFY(PracticeSheetFile::parse(text(kHandWritten), fixtureBank(), &s, &problem));
    QCOMPARE(PracticeSheetFile::summary(QStringLiteral("Rossi.tvp"), s), QStringLiteral("Rossi.tvp\t6\t3\t2\t1\t2/3"));
}

QTEST_GUILESS_MAIN(TestPracticeSheetFile)
#include "tst_practicesheetfile.moc"
