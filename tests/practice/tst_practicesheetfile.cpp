/*
 * Tests the saved practice-sheet text: a count n, n bank indices, a marks line of 2n characters,
 * then the page offset, block number, block count and position, and optionally the answered and
 * right totals. parse reads text into a SavedPracticeSheet or fills a FileProblem with a line
 * number and an Italian reason. read adds the file name, lines produces what TextFile::write
 * saves, choose adds a file dialog and a category check, and summary gives one tab-separated line.
 * Most tests start from the hand-written sheet and the six-statement fixtureBank.
 */
#include "PracticeBank.h"
#include "TestServices.h"

#include "core/Category.h"
#include "core/TextFile.h"
#include "practice/PracticeSheetFile.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Blocks 11001 (indices 1-3), 11002 (4-5) and 11003 (6).
QuestionBank fixtureBank()
{
    // The blocks of kHandWritten's list: 3 1 2 is block 11001, 5 4 is 11002, and 6 is 11003.
    return practiceBank({{1, 3, 0}, {2, 2, 0}, {3, 1, 0}});
}

// A saved sheet written by hand: list 3 1 2 5 4 6, three answers (two right), the
// second block on show at its second position.
const QByteArray kHandWritten = "6\r\n3\r\n1\r\n2\r\n5\r\n4\r\n6\r\nVVFR      VV\r\n3\r\n2\r\n3\r\n2\r\n3\r\n2\r\n";

// Latin-1 maps each byte to exactly one character, so no byte of a bad file is lost before parse
// sees it.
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
    void everySavedSheetReadsBack();
    void missingTotalsComeFromTheMarks();
    void badSheets_data();
    void badSheets();
    void readNamesTheFile();
    void chooseRefusesASheetOfTheOtherCategory();
    void summaryLine();
};

void TestPracticeSheetFile::readsAHandWrittenSheet()
{
    const QuestionBank bank = fixtureBank();
    SavedPracticeSheet s;
    FileProblem problem;
    QVERIFY2(PracticeSheetFile::parse(text(kHandWritten), bank, &s, &problem), qPrintable(problem.reason));
    QCOMPARE(s.list, (PracticeList{3, 1, 2, 5, 4, 6}));
    QCOMPARE(s.answerMarks, QStringLiteral("VVFR      VV"));
    // The page offset 3 is the list position where 11002 starts, after the three entries of 11001.
    QCOMPARE(s.pageOffset, 3);
    QCOMPARE(s.blockNumber, 2);
    QCOMPARE(s.blockCount, 3);
    QCOMPARE(s.position, 2);
    QCOMPARE(s.answered, 3);
    QCOMPARE(s.right, 2);

    // Bare LF line ends and blanks before a number read the same.
    QByteArray lf = kHandWritten;
    lf.replace("\r\n", "\n");
    // Only the line holding 5 gains leading blanks, to show blanks before a number are accepted.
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
    // The 14 lines joined with CRLF, plus a final CRLF, must reproduce the hand-written bytes
    // exactly.
    QCOMPARE(PracticeSheetFile::lines(s).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), text(kHandWritten));
}

void TestPracticeSheetFile::savedSheetRoundTrip()
{
    TestFolder folder;
    const QuestionBank bank = fixtureBank();
    // Position 2 of block 1 is index 1, a true statement answered V, giving VV. Block 2's position
    // 1 is index 4, also true, answered F, giving FR.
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
    // Started from an unrelated list, so restore has to replace the list completely.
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

// Sheets in many states, as the program makes them: lists of blocks in any order, a
// block written twice and lists longer than the bank, the longest list a topic can
// make, answers anywhere, any block on show. Each saves and reads back as it was.
void TestPracticeSheetFile::everySavedSheetReadsBack()
{
    // Blocks 11001 (1-3), 11002 (4-5), 11003 (6) and 11004 (7-66), longer than a page.
    const QuestionBank bank = practiceBank({{1, 3, 0}, {2, 2, 0}, {3, 1, 0}, {4, 60, 0}});
    const QStringList keys{QStringLiteral("11001"), QStringLiteral("11002"), QStringLiteral("11003"), QStringLiteral("11004")};
    // The seed is logged and included in the failure text, so a failing round can be rerun with
    // the same seed.
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("prova.tvp"));
    for (int round = 0; round < 300; ++round) {
        QStringList written;
        if (round == 0) {
            // 10922 blocks of three and one of one: 32767 entries.
            written = QStringList(10922, keys.at(0)) << keys.at(2);
        } else {
            // bounded(1, 9) excludes 9, so a list has 1 to 8 keys.
            for (int k = int(random.bounded(1, 9)); k > 0; --k)
                written << keys.at(int(random.bounded(keys.size())));
        }
        PracticeSheet sheet(bank, blocksPracticeList(bank, written));
        // Cases 2 and 3 both answer, so about half of the 0 to 39 steps are answers.
        for (int step = int(random.bounded(0, 40)); step > 0; --step) {
            switch (random.bounded(4)) {
            case 0:
                sheet.nextBlock();
                break;
            case 1:
                sheet.previousBlock();
                break;
            default:
                sheet.setCurrentPosition(int(random.bounded(1, sheet.blockLength() + 1)));
                sheet.answer(random.bounded(2) ? QLatin1Char('V') : QLatin1Char('F'));
            }
        }
        // bounded(1, blockLength + 1) gives a position from 1 to blockLength, so the saved
        // position always lies inside the block on show.
        sheet.setCurrentPosition(int(random.bounded(1, sheet.blockLength() + 1)));
        const SavedPracticeSheet saved = sheet.saved();
        QString error;
        QVERIFY(TextFile::write(path, PracticeSheetFile::lines(saved), &error));
        SavedPracticeSheet read;
        QVERIFY2(PracticeSheetFile::read(path, bank, &read, &error), qPrintable(QStringLiteral("round %1, seed %2: %3").arg(round).arg(seed).arg(error)));
        QCOMPARE(read.list, saved.list);
        QCOMPARE(read.answerMarks, saved.answerMarks);
        QCOMPARE(read.pageOffset, saved.pageOffset);
        QCOMPARE(read.blockNumber, saved.blockNumber);
        QCOMPARE(read.blockCount, saved.blockCount);
        QCOMPARE(read.position, saved.position);
        QCOMPARE(read.answered, saved.answered);
        QCOMPARE(read.right, saved.right);
        if (round == 0)
            QCOMPARE(read.list.size(), kMaxPracticeEntries);
    }
}

// A file that ends before its totals gets them from its marks: zero on a sheet without
// answers, and never totals that a later save could not read back.
void TestPracticeSheetFile::missingTotalsComeFromTheMarks()
{
    QByteArray shorter = kHandWritten;
    // Six bytes are the two CRLF-ended one-digit lines at the end.
    shorter.chop(6); // the lines "3" and "2" of the totals
    SavedPracticeSheet s;
    FileProblem problem;
    QVERIFY2(PracticeSheetFile::parse(text(shorter), fixtureBank(), &s, &problem), qPrintable(problem.reason));
    QCOMPARE(s.answered, 3);
    QCOMPARE(s.right, 2);
    QCOMPARE(s.position, 2);

    // Only "right" missing.
    shorter = kHandWritten;
    // Three bytes remove only the last line, the right total.
    shorter.chop(3);
    QVERIFY(PracticeSheetFile::parse(text(shorter), fixtureBank(), &s, &problem));
    QCOMPARE(s.answered, 3);
    QCOMPARE(s.right, 2);

    // No answers and no totals: "0 (0%)".
    shorter = kHandWritten;
    shorter.chop(6);
    shorter.replace("VVFR      VV", "            ");
    QVERIFY(PracticeSheetFile::parse(text(shorter), fixtureBank(), &s, &problem));
    QCOMPARE(s.answered, 0);
    QCOMPARE(s.right, 0);
}

void TestPracticeSheetFile::badSheets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    // Replaces the 1-based line `line` of base. Splitting on '\n' leaves each '\r' in place, so
    // the new content gets "\r" to keep the CRLF ending. Nesting with calls changes two lines.
    const auto with = [](int line, const QByteArray &content, const QByteArray &base = kHandWritten) {
        QList<QByteArray> lines = base.split('\n');
        lines[line - 1] = content + "\r";
        return lines.join('\n');
    };
    QTest::newRow("empty file") << QByteArray() << 0 << "il file è vuoto";
    QTest::newRow("n is 0") << with(1, "0") << 1 << "il numero delle domande (0) dev'essere almeno 1";
    QTest::newRow("n is not a number") << with(1, "sei") << 1 << "\"sei\" non è un numero intero";
    QTest::newRow("n with a fraction") << with(1, "6.0") << 1 << "\"6.0\" non è un numero intero";
    QTest::newRow("n negative") << with(1, "-6") << 1 << "il numero delle domande (-6) dev'essere almeno 1";
    // 32768 is one more than the limit. The eleven-digit row shows that a number too large for 32
    // bits is still reported with its own digits.
    QTest::newRow("more entries than a list holds")
        << with(1, "32768") << 1 << "la scheda dichiara 32768 domande, più delle 32767 che una scheda può contenere";
    QTest::newRow("a count of eleven digits")
        << with(1, "99999999999") << 1 << "la scheda dichiara 99999999999 domande, più delle 32767 che una scheda può contenere";
    QTest::newRow("shorter than promised")
        << QByteArray("6\r\n3\r\n1\r\n2\r\n5\r\n4\r\n6\r\nVVFR      VV\r\n3\r\n2\r\n3\r\n") << 12
        << "il file finisce prima: con 6 domande servono almeno 12 righe, ne ha 11";
    QTest::newRow("index 0") << with(3, "0") << 3 << "0 non è una domanda del file delle domande (da 1 a 6)";
    QTest::newRow("index past the bank") << with(7, "7") << 7 << "7 non è una domanda del file delle domande (da 1 a 6)";
    QTest::newRow("index with a fraction") << with(2, "3.6") << 2 << "\"3.6\" non è un numero intero";
    QTest::newRow("index of letters") << with(3, "uno") << 3 << "\"uno\" non è un numero intero";
    QTest::newRow("index followed by text") << with(3, "1 bis") << 3 << "\"1 bis\" non è un numero intero";
    QTest::newRow("marks too short") << with(8, "VVFR      V") << 8 << "la riga delle risposte ha 11 caratteri invece di 12";
    QTest::newRow("marks too long") << with(8, "VVFR      VV ") << 8 << "la riga delle risposte ha 13 caratteri invece di 12";
    QTest::newRow("marks of another alphabet")
        << with(8, "VVFX      VV") << 8
        << "le risposte della domanda 2 (\"FX\") non sono due spazi né una risposta (V o F) seguita dall'esito (V o R)";
    QTest::newRow("half a mark") << with(8, "VVF       VV") << 8
                                 << "le risposte della domanda 2 (\"F \") non sono due spazi né una risposta (V o F) "
                                    "seguita dall'esito (V o R)";
    QTest::newRow("page offset past the list")
        << with(9, "6") << 9 << "l'inizio del blocco in vista (6) è fuori dalla scheda (da 0 a 5)";
    QTest::newRow("page offset negative")
        << with(9, "-1") << 9 << "l'inizio del blocco in vista (-1) è fuori dalla scheda (da 0 a 5)";
    QTest::newRow("page offset in the middle of a block")
        << with(9, "4", with(12, "1")) << 9 << "l'inizio del blocco in vista (4) è a metà di un blocco, che comincia da 3";
    QTest::newRow("page offset as text") << with(9, "tre") << 9 << "\"tre\" non è un numero intero";
    // The block number must equal that of the block starting at offset 3, which is 2; any other
    // value is refused the same way.
    QTest::newRow("block number 0") << with(10, "0") << 10
                                    << "il numero del blocco in vista (0) dev'essere 2, quello del blocco che comincia da 3";
    QTest::newRow("block number past the count")
        << with(10, "4") << 10 << "il numero del blocco in vista (4) dev'essere 2, quello del blocco che comincia da 3";
    QTest::newRow("block number of another block")
        << with(10, "3") << 10 << "il numero del blocco in vista (3) dev'essere 2, quello del blocco che comincia da 3";
    QTest::newRow("no blocks") << with(11, "0") << 11 << "il numero dei blocchi (0) non è quello della scheda (3)";
    QTest::newRow("more blocks than the list makes")
        << with(10, "200", with(11, "250")) << 11 << "il numero dei blocchi (250) non è quello della scheda (3)";
    QTest::newRow("position 0") << with(12, "0") << 12 << "la domanda in vista (0) è fuori dal blocco (da 1 a 2)";
    QTest::newRow("position past the block")
        << with(12, "3") << 12 << "la domanda in vista (3) è fuori dal blocco (da 1 a 2)";
    QTest::newRow("position with a fraction") << with(12, "1.5") << 12 << "\"1.5\" non è un numero intero";
    QTest::newRow("more answered than marked")
        << with(13, "7") << 13 << "le risposte date (7) non sono quelle segnate nella riga 8 (3)";
    QTest::newRow("fewer answered than marked")
        << with(13, "0") << 13 << "le risposte date (0) non sono quelle segnate nella riga 8 (3)";
    QTest::newRow("more right than marked")
        << with(14, "3") << 14 << "le risposte esatte (3) non sono quelle segnate nella riga 8 (2)";
    QTest::newRow("answered as text") << with(13, "tre") << 13 << "\"tre\" non è un numero intero";
}

void TestPracticeSheetFile::badSheets()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, reason);
    SavedPracticeSheet s;
    // A value a valid sheet would overwrite, to show that a failed parse writes nothing into s.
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

// The folder of a sheet says its bank: an AB sheet picked from the AM sheet, even
// through a link in the AM folder, is refused before it is read; the AM one opens.
void TestPracticeSheetFile::chooseRefusesASheetOfTheOtherCategory()
{
    TestFolder folder;
    Category am = Category::am();
    am.bank = fixtureBank();
    folder.writeBytes(QStringLiteral("datiAB/Rossi.tvp"), kHandWritten);
    folder.writeBytes(QStringLiteral("datiAM/Verdi.tvp"), kHandWritten);
    // The link sits in datiAM but points into datiAB, so choose must judge the file's real folder
    // and not the folder it was picked from.
    QVERIFY(QFile::link(folder.file(QStringLiteral("datiAB/Rossi.tvp")), folder.file(QStringLiteral("datiAM/Collegata.tvp"))));
    ScriptedDialogs dialogs;
    dialogs.fileNames << folder.file(QStringLiteral("datiAB/Rossi.tvp")) << folder.file(QStringLiteral("datiAM/Collegata.tvp"))
                      << folder.file(QStringLiteral("datiAM/Verdi.tvp"));
    // Two Ok answers close the two refusals. The third choose succeeds without a message, which is
    // why the count stays at 2.
    dialogs.buttons << Dialogs::Ok << Dialogs::Ok;
    for (const QString &name : {QStringLiteral("datiAB/Rossi.tvp"), QStringLiteral("datiAM/Collegata.tvp")}) {
        QVERIFY(!PracticeSheetFile::choose(dialogs, nullptr, am));
        QCOMPARE(dialogs.messages.last().icon, Dialogs::Icon::Error);
        QCOMPARE(dialogs.messages.last().text,
                 QStringLiteral("Il file \"%1\" è una scheda della Patente A e B (cartella datiAB): qui si aprono solo le "
                                "schede della Patente AM.")
                     .arg(QDir::toNativeSeparators(folder.file(name))));
    }
    const std::optional<SavedPracticeSheet> own = PracticeSheetFile::choose(dialogs, nullptr, am);
    QVERIFY(own);
    QCOMPARE(own->list, (PracticeList{3, 1, 2, 5, 4, 6}));
    QCOMPARE(dialogs.messages.size(), 2);
    // The first file dialog opens in the AM category's folder.
    QCOMPARE(dialogs.fileDialogFolders.value(0), folder.file(QStringLiteral("datiAM")));
}

void TestPracticeSheetFile::summaryLine()
{
    SavedPracticeSheet s;
    FileProblem problem;
    QVERIFY(PracticeSheetFile::parse(text(kHandWritten), fixtureBank(), &s, &problem));
    // After the file name come the 6 entries, 3 answered and 2 right, and the block on show as 2
    // of 3.
    QCOMPARE(PracticeSheetFile::summary(QStringLiteral("Rossi.tvp"), s), QStringLiteral("Rossi.tvp\t6\t3\t2\t1\t2/3"));
}

QTEST_GUILESS_MAIN(TestPracticeSheetFile)
#include "tst_practicesheetfile.moc"
