/*
 * Checks how TopicList turns the text of a topic file into topics and problems, against the
 * three-block bank that fixtureBank builds. Each test parses text with a limit of 26 topics. It
 * then compares the captions of the topics kept with the problems, each described under the file
 * name argomenti.txt. The faultyTopics rows pair one faulty text with its exact problem lines and
 * the captions still offered, which shows that a faulty topic is dropped while the others stay.
 * The last test uses TopicList::read, which reads a file from disk and reports failure through a
 * bool and an error string.
 */
#include "PracticeBank.h"

#include "core/TextFile.h"
#include "practice/PracticeList.h"
#include "practice/TopicList.h"

#include <QtTest>

namespace {

// Blocks 11001 (indices 1-2), 11002 (3-5) and 11003 (6).
QuestionBank fixtureBank()
{
    return practiceBank({{1, 2, 0}, {2, 3, 0}, {3, 1, 0}});
}

// Gives the captions of the topics kept, in file order; an empty list means every topic was
// dropped or none was found.
QStringList captions(const TopicList &list)
{
    QStringList result;
    for (const Topic &t : list.topics())
        result << t.caption;
    return result;
}

// Turns every problem into its message line, prefixed with argomenti.txt, so the expected strings
// can be compared whole.
QStringList described(const TopicList &list)
{
    QStringList result;
    for (const FileProblem &p : list.problems())
        result << p.describe(QStringLiteral("argomenti.txt"));
    return result;
}

} // namespace

class TestTopicList : public QObject
{
    Q_OBJECT

private slots:
    void readsHeadersAndKeys();
    void faultyTopics_data();
    void faultyTopics();
    void topicsBeyondThePages();
    void topicBeyondWhatASheetHolds();
    void readsTheFileAsWindows1252();
};

void TestTopicList::readsHeadersAndKeys()
{
    // The note before the first header and the line after the empty line are both ignored, because
    // keys are read only from a header down to the first empty line.
    const QString text = QStringLiteral(
        "note before the first topic\r\n"
        "[1xxPrimo\r\n"
        "11003\r\n"
        "11001\r\n"
        "11001\r\n"
        "\r\n"
        "ignored after an empty line\r\n"
        "[0  Secondo\r\n"
        "11002\r\n"
        "[   Terzo\r\n"
        "11002\r\n"
        "[9 \r\n"
        "11003\r\n");
    const TopicList list = TopicList::parse(text, fixtureBank(), 26);
    QVERIFY2(list.problems().isEmpty(), qPrintable(described(list).join(QLatin1Char('\n'))));
    // The caption starts after "[", the flag and two more characters, so "[1xxPrimo" gives "Primo"
    // and the short "[9 " gives an empty caption.
    QCOMPARE(captions(list), (QStringList{"Primo", "Secondo", "Terzo", ""}));
    const Topic &first = list.topics()[0];
    QCOMPARE(first.headerLine, 1);
    QCOMPARE(first.number, 0);
    // Only a "1" right after "[" makes a topic cyan; "0", "9" and a blank do not.
    QVERIFY(first.cyan);
    // Keys keep their written order, and a key written twice stays twice.
    QCOMPARE(first.keys, (QStringList{"11003", "11001", "11001"}));
    for (int t = 1; t < 4; ++t) {
        // Topics are numbered from 0 in file order.
        QCOMPARE(list.topics()[t].number, t);
        QVERIFY(!list.topics()[t].cyan);
    }
    QCOMPARE(list.topics()[1].headerLine, 7);
    QCOMPARE(list.topics()[2].keys, QStringList{"11002"});
}

void TestTopicList::faultyTopics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("offered");
    // Each row gives the file text, every problem message in order, and the captions of the topics
    // that survive.
    QTest::newRow("header followed by an empty line")
        << "[1  Vuoto\r\n\r\n[1  Pieno\r\n11001\r\n"
        << QStringList{"argomenti.txt, riga 1: l'argomento \"Vuoto\" non ha nessun blocco"} << QStringList{"Pieno"};
    QTest::newRow("header followed by a header")
        << "[1  Vuoto\r\n[1  Pieno\r\n11001\r\n"
        << QStringList{"argomenti.txt, riga 1: l'argomento \"Vuoto\" non ha nessun blocco"} << QStringList{"Pieno"};
    // One bad key drops the whole topic, including its good key 11001, but Pieno is kept.
    QTest::newRow("key of four digits")
        << "[1  Corto\r\n11001\r\n1100\r\n[1  Pieno\r\n11002\r\n"
        << QStringList{"argomenti.txt, riga 3: \"1100\" non è un numero di blocco di cinque cifre"} << QStringList{"Pieno"};
    // A trailing blank is not trimmed, because a key must be exactly five digits.
    QTest::newRow("key with a blank after it")
        << "[1  Spazio\r\n11001 \r\n" << QStringList{"argomenti.txt, riga 2: \"11001 \" non è un numero di blocco di cinque cifre"}
        << QStringList{};
    QTest::newRow("key of letters")
        << "[1  Lettere\r\nabcde\r\n" << QStringList{"argomenti.txt, riga 2: \"abcde\" non è un numero di blocco di cinque cifre"}
        << QStringList{};
    QTest::newRow("key of no block")
        << "[1  Pieno\r\n11002\r\n[0  Assente\r\n11001\r\n11009\r\n11003\r\n"
        << QStringList{"argomenti.txt, riga 5: il blocco 11009 non c'è nel file delle domande"} << QStringList{"Pieno"};
    // An unterminated last key line is reported on its own line, 6, and the topic it belongs to is
    // dropped.
    QTest::newRow("last topic without a final line break")
        << "[1  Pieno\r\n11002\r\n\r\n[1  Ultimo\r\n11001\r\n11003"
        << QStringList{"argomenti.txt, riga 6: l'ultima riga non finisce con un a capo (CR LF)"} << QStringList{"Pieno"};
    // An unterminated last header is reported as a topic with no block, not as a missing line
    // break.
    QTest::newRow("last header without a final line break")
        << "[1  Pieno\r\n11002\r\n[1  Ultimo"
        << QStringList{"argomenti.txt, riga 3: l'argomento \"Ultimo\" non ha nessun blocco"} << QStringList{"Pieno"};
    // All of a topic's faults are listed, not just the first one.
    QTest::newRow("every fault of a topic, in line order")
        << "[1  Doppio\r\nxx\r\n11009\r\n"
        << QStringList{"argomenti.txt, riga 2: \"xx\" non è un numero di blocco di cinque cifre",
                       "argomenti.txt, riga 3: il blocco 11009 non c'è nel file delle domande"}
        << QStringList{};
    QTest::newRow("line feeds without carriage returns")
        << "[1  Unix\n11001\n"
        << QStringList{"argomenti.txt, riga 1: la riga contiene un a capo che non è CR LF (il file va salvato con gli a capo "
                       "di Windows)"}
        << QStringList{};
    // With no header at all, the problem names no line.
    QTest::newRow("no topic at all")
        << "11001\r\n11002\r\n"
        << QStringList{"argomenti.txt: nel file non c'è nessun argomento (la riga di un argomento comincia con \"[\")"}
        << QStringList{};
}

void TestTopicList::faultyTopics()
{
    QFETCH(QString, text);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, offered);
    const TopicList list = TopicList::parse(text, fixtureBank(), 26);
    QCOMPARE(described(list), problems);
    QCOMPARE(captions(list), offered);
}

void TestTopicList::topicsBeyondThePages()
{
    QString text;
    for (int t = 1; t <= 28; ++t)
        text += QStringLiteral("[1  Argomento %1\r\n11001\r\n").arg(t);
    const TopicList list = TopicList::parse(text, fixtureBank(), 26);
    // The first 26 topics are kept, and each topic beyond the limit is reported on its own.
    QCOMPARE(list.topics().size(), 26);
    QCOMPARE(list.topics().last().caption, QStringLiteral("Argomento 26"));
    QCOMPARE(described(list), (QStringList{"argomenti.txt, riga 53: l'argomento \"Argomento 27\" è oltre il massimo di 26 argomenti",
                                           "argomenti.txt, riga 55: l'argomento \"Argomento 28\" è oltre il massimo di 26 argomenti"}));
}

// Block 11002 holds 3 statements and 11003 one: 10922 times the first and once the
// second make the longest list a sheet saves; one more block is too many.
void TestTopicList::topicBeyondWhatASheetHolds()
{
    const QString longest = QStringLiteral("[1  Massimo\r\n") + QStringLiteral("11002\r\n").repeated(10922) + QStringLiteral("11003\r\n");
    const QString tooLong = QStringLiteral("[1  Troppo\r\n") + QStringLiteral("11002\r\n").repeated(10923);
    const QuestionBank bank = fixtureBank();
    const TopicList list = TopicList::parse(longest + tooLong, bank, 26);
    QCOMPARE(captions(list), QStringList{QStringLiteral("Massimo")});
    // The sheet built from Massimo's keys reaches kMaxPracticeEntries exactly, so a topic at the
    // limit is still accepted.
    QCOMPARE(blocksPracticeList(bank, list.topics().first().keys).size(), kMaxPracticeEntries);
    QCOMPARE(described(list), QStringList{QStringLiteral("argomenti.txt, riga 10925: l'argomento \"Troppo\" fa una scheda di "
                                                         "32769 domande, più delle 32767 che una scheda può contenere")});
}

void TestTopicList::readsTheFileAsWindows1252()
{
    TestFolder folder;
    // Byte 0xE0 is "à" in Windows-1252, so the caption only matches if the file is decoded that
    // way.
    folder.writeBytes(QStringLiteral("argomenti.txt"), "[1  Velocit\xe0 e precedenza\r\n11001\r\n");
    TopicList list;
    QString error;
    QVERIFY2(TopicList::read(folder.file(QStringLiteral("argomenti.txt")), fixtureBank(), 26, &list, &error), qPrintable(error));
    QCOMPARE(captions(list), QStringList{QStringLiteral("Velocità e precedenza")});
    // A missing file makes read return false, with an error that names the file.
    QVERIFY(!TopicList::read(folder.file(QStringLiteral("manca.txt")), fixtureBank(), 26, &list, &error));
    QVERIFY(error.contains(QStringLiteral("manca.txt")));
}

QTEST_GUILESS_MAIN(TestTopicList)
#include "tst_topiclist.moc"
