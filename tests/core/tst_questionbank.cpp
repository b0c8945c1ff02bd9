/*
 * Tests the question bank's file format and record parsing. Bank files are stored XOR-scrambled by
 * offset and split on CR LF, then decoded as Windows-1252; they are refused when missing, empty,
 * too long or too large. The loadBytes helper scrambles plain text the way a bank file is stored,
 * so each case can be written as readable bytes. Further cases cover the UTF-8 text form in
 * BankText, the fixed-position fields of QuestionRecord, language fallback in QuestionText, and
 * the chapter ranges of the two ChapterTable tables.
 */
#include "core/BankText.h"
#include "core/ChapterTable.h"
#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"

#include "TestFolder.h"

#include <QtTest>

class TestQuestionBank : public QObject
{
    Q_OBJECT

private slots:
    void lineEnds_data();
    void lineEnds();
    void keyWrapsEvery256Bytes();
    void windows1252Characters();
    void bankMadeFromRecords();
    void rejectsBadFiles_data();
    void rejectsBadFiles();
    void bankTextRoundTrip_data();
    void bankTextRoundTrip();
    void encodedRecordsReadBackAsWritten_data();
    void encodedRecordsReadBackAsWritten();
    void fieldsReadByPosition();
    void shortRecordsReadLeniently();
    void languageFallback_data();
    void languageFallback();
    void chapterLookups_data();
    void chapterLookups();
    void tablesAreContiguous();
};

namespace {

// Stores plain bank text as a bank file holds it: each byte is XORed with its offset modulo 256,
// so the key runs 0 to 255 and then starts again.
QByteArray scrambled(QByteArray plain)
{
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(plain[i] ^ (i % 256));
    return plain;
}

// Writes the scrambled bytes as bank.set and loads them. On failure it returns a single "ERROR: "
// entry holding the message, so a failed load shows up in the QCOMPARE diff rather than as an
// empty list.
QStringList loadBytes(const TestFolder &folder, const QByteArray &plain)
{
    folder.writeBytes(QStringLiteral("bank.set"), scrambled(plain));
    QuestionBank bank;
    QString error;
    if (!BankFile::load(folder.file(QStringLiteral("bank.set")), &bank, &error))
        return {QStringLiteral("ERROR: ") + error};
    return bank.records();
}

} // namespace

void TestQuestionBank::lineEnds_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QStringList>("records");
    const QStringList three{QStringLiteral("zero"), QStringLiteral("uno"), QStringLiteral("due")};
    // Records are split only at CR LF. A single final CR LF ends the last record without adding an
    // empty one, so this row and the next read the same three records.
    QTest::newRow("final CR LF") << QByteArray("zero\r\nuno\r\ndue\r\n") << three;
    QTest::newRow("no final CR LF") << QByteArray("zero\r\nuno\r\ndue") << three;
    // A second final CR LF yields one trailing empty record.
    QTest::newRow("two final CR LF") << QByteArray("zero\r\nuno\r\ndue\r\n\r\n") << (three + QStringList{QString()});
    QTest::newRow("empty line inside") << QByteArray("zero\r\n\r\ndue\r\n")
                                       << QStringList{QStringLiteral("zero"), QString(), QStringLiteral("due")};
    // A lone LF is not a line end and stays inside the record's text.
    QTest::newRow("bare LF stays in its record") << QByteArray("zero\nuno\r\ndue")
                                                 << QStringList{QStringLiteral("zero\nuno"), QStringLiteral("due")};
}

void TestQuestionBank::lineEnds()
{
    QFETCH(QByteArray, plain);
    QFETCH(QStringList, records);
    TestFolder folder;
    QCOMPARE(loadBytes(folder, plain), records);
}

void TestQuestionBank::keyWrapsEvery256Bytes()
{
    // 300 bytes of text: the byte at offset 256 is XORed with 0 again.
    QByteArray plain = "intestazione\r\n";
    // The 14-byte header, 284 'a' bytes and the final CR LF make exactly 300 bytes, so offsets 256
    // and 257 fall inside the run.
    plain += QByteArray(300 - plain.size() - 2, 'a');
    plain += "\r\n";
    QByteArray file = scrambled(plain);
    QCOMPARE(quint8(file[256]), quint8('a'));
    // One byte later the key has moved on to 1.
    QCOMPARE(quint8(file[257]), quint8('a' ^ 1));
    TestFolder folder;
    const QStringList records = loadBytes(folder, plain);
    QCOMPARE(records.size(), 2);
    // 284 is 300 less the 14-byte header line and the closing 2-byte CR LF.
    QCOMPARE(records[1], QString(300 - 16, QLatin1Char('a')));
}

void TestQuestionBank::windows1252Characters()
{
    // € is 0x80, — is 0x97, è is 0xE8 in Windows-1252.
    TestFolder folder;
    const QStringList records = loadBytes(folder, QByteArray("x\r\nCosta 5 \x80 \x97 \xe8 vero\r\n"));
    QCOMPARE(records.value(1), QStringLiteral("Costa 5 € — è vero"));

    QByteArray encoded;
    QString error;
    QVERIFY(BankFile::encode(records, &encoded, &error));
    // Encoding the decoded records gives back the same scrambled bytes, so the round trip is exact
    // for characters Windows-1252 has.
    QCOMPARE(encoded, scrambled(QByteArray("x\r\nCosta 5 \x80 \x97 \xe8 vero\r\n")));

    // The arrow has no Windows-1252 byte, so encoding fails. The message counts lines from 1, so
    // the second record is named "Riga 2".
    QVERIFY(!BankFile::encode({QStringLiteral("ok"), QStringLiteral("freccia → no")}, &encoded, &error));
    QVERIFY2(error.contains(QStringLiteral("Riga 2")), qPrintable(error));
}

// A bank made from a list holds its records as a bank file would: what Windows-1252
// can write reads back as it was, the rest as "?".
void TestQuestionBank::bankMadeFromRecords()
{
    const QStringList records{QStringLiteral("intestazione"), QStringLiteral("11001 01 perché €"), QString(),
                              QStringLiteral("11001 02 freccia →")};
    const QuestionBank bank(records);
    // lastIndex is the index of the last record, one less than the count; for an empty bank it is
    // -1.
    QCOMPARE(bank.lastIndex(), 3);
    QCOMPARE(bank.record(1), records.at(1));
    QCOMPARE(bank.record(2), QString());
    // The arrow cannot be stored, so the record keeps "?" in its place, just as it would after a
    // write and a load.
    QCOMPARE(bank.record(3), QStringLiteral("11001 02 freccia ?"));
    // recordBytes gives the record's Windows-1252 bytes, where é and € each take one byte.
    QCOMPARE(bank.recordBytes(1), QByteArrayView("11001 01 perch\xe9 \x80"));
    QCOMPARE(bank.recordBytes(2), QByteArrayView());
    // contains is false for index 0 as well as past lastIndex, even though record(0) holds the
    // first line.
    QVERIFY(bank.contains(3) && !bank.contains(0) && !bank.contains(4));
    QCOMPARE(QuestionBank().lastIndex(), -1);
    QCOMPARE(QuestionBank(QStringList()).lastIndex(), -1);
}

void TestQuestionBank::rejectsBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << false << QStringLiteral("non è stato trovato");
    QTest::newRow("empty") << QByteArray() << true << QStringLiteral("è vuoto");
    // kMaxBankLines + 1 CR LF lines, scrambled like a real file; the message is expected to quote
    // the limit 32767.
    QTest::newRow("too many lines") << scrambled(QByteArray("riga\r\n").repeated(kMaxBankLines + 1))
                                    << true << QStringLiteral("il massimo è 32767");
    // "huge" is only a marker: rejectsBadFiles sees it and resizes the written file past
    // kMaxBankBytes.
    QTest::newRow("far too large") << QByteArray("huge") << true << QStringLiteral("troppo grande");
}

void TestQuestionBank::rejectsBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QFETCH(QString, reason);
    TestFolder folder;
    if (create)
        folder.writeBytes(QStringLiteral("TAVRI.SET"), content);
    if (content == "huge") {
        // A sparse file larger than any bank: refused by its size, before it is read.
        QFile file(folder.file(QStringLiteral("TAVRI.SET")));
        QVERIFY(file.resize(kMaxBankBytes + 1));
    }
    QuestionBank bank;
    QString error;
    QVERIFY(!BankFile::load(folder.file(QStringLiteral("TAVRI.SET")), &bank, &error));
    // Every rejection message names the file as well as the reason.
    QVERIFY2(error.contains(QStringLiteral("TAVRI.SET")), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

// The readable form of tavri-bank: UTF-8 lines read into records, and records written
// back as lines that read the same.
void TestQuestionBank::bankTextRoundTrip_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("LF lines") << QByteArray("zero\nuno\n") << QStringList{"zero", "uno"};
    QTest::newRow("CR LF lines, last without end") << QByteArray("zero\r\nuno") << QStringList{"zero", "uno"};
    // One leading UTF-8 byte order mark, as editors add, is dropped before the first record.
    QTest::newRow("editor's byte order mark") << QByteArray("\xEF\xBB\xBFzero\nuno\n") << QStringList{"zero", "uno"};
    // A mark anywhere past the start is text and stays as U+FEFF.
    QTest::newRow("byte order mark inside a record") << QByteArray("zero\n\xEF\xBB\xBFuno\n")
                                                     << QStringList{"zero", QStringLiteral("\uFEFFuno")};
    // Only one leading mark is dropped, so the second stays in the first record, and the round
    // trip below needs that U+FEFF to survive writing.
    QTest::newRow("two marks at the start") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFzero\n")
                                            << QStringList{QStringLiteral("\uFEFFzero")};
}

void TestQuestionBank::bankTextRoundTrip()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, records);
    QStringList read;
    QString error;
    QVERIFY2(BankText::fromUtf8Lines(text, &read, &error), qPrintable(error));
    QCOMPARE(read, records);
    QByteArray written;
    QVERIFY2(BankText::toUtf8Lines(read, &written, &error), qPrintable(error));
    QStringList again;
    // Reading the written text again checks the round trip starting from records, not only from
    // the original bytes.
    QVERIFY2(BankText::fromUtf8Lines(written, &again, &error), qPrintable(error));
    QCOMPARE(again, records);
}

void TestQuestionBank::encodedRecordsReadBackAsWritten_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<bool>("encodes");
    QTest::newRow("plain") << QStringList{QStringLiteral("zero"), QStringLiteral("uno")} << true;
    // A lone LF or CR is not a CR LF, so it can stay inside a record.
    QTest::newRow("lone LF") << QStringList{QStringLiteral("zero"), QStringLiteral("u\nno")} << true;
    QTest::newRow("lone CR") << QStringList{QStringLiteral("zero"), QStringLiteral("u\rno")} << true;
    // The written bytes hold CR, CR LF, LF between the first two records, and splitting only at CR
    // LF still gives both back unchanged.
    QTest::newRow("trailing CR, next starts with LF")
        << QStringList{QStringLiteral("zero\r"), QStringLiteral("\nuno"), QStringLiteral("due\r")} << true;
    // An empty last record reads back as an empty record, matching the two-final-CR-LF row of
    // lineEnds.
    QTest::newRow("empty last record") << QStringList{QStringLiteral("zero"), QString()} << true;
    // A CR LF inside a record would split it on reading, so write refuses it.
    QTest::newRow("CR LF inside a record") << QStringList{QStringLiteral("zero"), QStringLiteral("u\r\nno")} << false;
}

void TestQuestionBank::encodedRecordsReadBackAsWritten()
{
    QFETCH(QStringList, records);
    QFETCH(bool, encodes);
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("TAVRI.SET"));
    QString error;
    QCOMPARE(BankFile::write(path, records, &error), encodes);
    if (!encodes) {
        QVERIFY2(error.contains(QStringLiteral("Riga 2")), qPrintable(error));
        // A refused write leaves no file behind.
        QVERIFY(!QFile::exists(path));
        return;
    }
    QuestionBank bank;
    QVERIFY2(BankFile::load(path, &bank, &error), qPrintable(error));
    QCOMPARE(bank.records(), records);
}

void TestQuestionBank::fieldsReadByPosition()
{
    const QString line = makeRecord(QStringLiteral("11005"), 3, 42, QLatin1Char('F'), QStringLiteral("Testo"),
                                    QLatin1Char('R'), QStringLiteral("01100500301"));
    const QuestionRecord r(line);
    // questionCode joins the block key and the two-digit statement number with a space.
    QCOMPARE(r.questionCode(), QStringLiteral("11005 03"));
    // The expectations take the chapter from the key's first two digits and the stem from its last
    // three.
    QCOMPARE(r.chapterCode(), 11);
    QCOMPARE(r.blockKey(), QStringLiteral("11005"));
    QCOMPARE(r.stemNumber(), 5);
    QCOMPARE(r.statementNumber(), 3);
    QCOMPARE(r.figureNumber(), 42);
    // figureText is the figure number zero-padded to three digits.
    QCOMPARE(r.figureText(), QStringLiteral("042"));
    QCOMPARE(r.correctAnswer(), QLatin1Char('F'));
    QCOMPARE(r.questionMark(), QLatin1Char('R'));
    QCOMPARE(r.narrationTag(), QStringLiteral("01100500301"));
    QCOMPARE(r.text(0), QStringLiteral("Testo"));
}

void TestQuestionBank::shortRecordsReadLeniently()
{
    // The record ends in the middle of the figure field. The digits present are read, and every
    // later field comes back empty or as a null QChar.
    const QuestionRecord shortOne(QStringLiteral("11005 03 4"));
    QCOMPARE(shortOne.figureNumber(), 4);
    QCOMPARE(shortOne.correctAnswer(), QChar());
    QCOMPARE(shortOne.narrationTag(), QString());
    QCOMPARE(shortOne.text(2), QString());
    // Text that is not digits reads as 0, and an empty record gives an empty block key.
    const QuestionRecord garbage(QStringLiteral("ab"));
    QCOMPARE(garbage.chapterCode(), 0);
    QCOMPARE(garbage.figureNumber(), 0);
    QCOMPARE(QuestionRecord(QString()).blockKey(), QString());
}

void TestQuestionBank::languageFallback_data()
{
    QTest::addColumn<QString>("texts");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("expected");
    // Texts are tab-separated, with index 0 Italian, 1 French and 2 German, as the row names show.
    // A missing language falls back to the first, Italian text, not to the nearest one.
    QTest::newRow("Italian only, German asked") << "Vero" << 2 << "Vero";
    QTest::newRow("Italian and French, German asked") << "Vero\tVrai" << 2 << "Vero";
    QTest::newRow("Italian and French, French asked") << "Vero\tVrai" << 1 << "Vrai";
    QTest::newRow("three, German asked") << "Vero\tVrai\tWahr" << 2 << "Wahr";
    QTest::newRow("three, Italian asked") << "Vero\tVrai\tWahr" << 0 << "Vero";
}

void TestQuestionBank::languageFallback()
{
    QFETCH(QString, texts);
    QFETCH(int, language);
    QFETCH(QString, expected);
    const QString line = makeRecord(QStringLiteral("11001"), 1, 0, QLatin1Char('V'), texts);
    // QuestionText picks the text for the language index out of the whole record line.
    QCOMPARE(QuestionText(line, language), expected);
}

void TestQuestionBank::chapterLookups_data()
{
    QTest::addColumn<bool>("ab");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("AB 1") << true << 1 << 1 << 531;
    QTest::newRow("AB 7") << true << 7 << 2651 << 2903;
    QTest::newRow("AB 25") << true << 25 << 6881 << 7165;
    QTest::newRow("AM 1") << false << 1 << 1 << 252;
    QTest::newRow("AM 10") << false << 10 << 1832 << 2050;
}

void TestQuestionBank::chapterLookups()
{
    QFETCH(bool, ab);
    QFETCH(int, chapter);
    QFETCH(int, first);
    QFETCH(int, last);
    // find returns an empty optional for a chapter the table lacks.
    const auto range = (ab ? ChapterTable::ab() : ChapterTable::am()).find(chapter);
    QVERIFY(range.has_value());
    QCOMPARE(range->first, first);
    QCOMPARE(range->last, last);
}

void TestQuestionBank::tablesAreContiguous()
{
    for (const ChapterTable &table : {ChapterTable::ab(), ChapterTable::am()}) {
        int next = 1;
        for (int i = 0; i < table.count(); ++i) {
            // The first range starts at 1 and each later one starts right after the previous one
            // ends, so no record index is skipped or shared.
            QCOMPARE(table.rangeAt(i).first, next);
            next = table.rangeAt(i).last + 1;
        }
    }
    // A table's lastIndex is the end of its final range, matching the ends of AB 25 and AM 10
    // above.
    QCOMPARE(ChapterTable::ab().lastIndex(), 7165);
    QCOMPARE(ChapterTable::am().lastIndex(), 2050);
    // The AM table stops at chapter 10.
    QVERIFY(!ChapterTable::am().find(11).has_value());
}

QTEST_GUILESS_MAIN(TestQuestionBank)
#include "tst_questionbank.moc"
