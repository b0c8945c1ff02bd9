// tavri-bank against a reader and writer of the bank format written here from its
// description, independent of the program's own code.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the built tavri-bank tool as a separate process and checks its decode and encode results
// against helpers written here.
class TestTavriBank : public QObject
{
    Q_OBJECT

private slots:
    void decodeAgreesWithIndependentReader_data();
    void decodeAgreesWithIndependentReader();
    void encodeAgreesWithIndependentWriter();
    void encodeRejectsCharactersOutsideTheCodePage();
    void decodeRefusesRecordsALineCannotHold_data();
    void decodeRefusesRecordsALineCannotHold();
    void encodeTakesCrLfLinesAndRefusesALoneCr();

private:
    // The tool's path comes from the TAVRI_BANK_TOOL macro.
    QString tool() const { return QStringLiteral(TAVRI_BANK_TOOL); }
    QByteArray run(const QStringList &args, int *exitCode, QByteArray *errors = nullptr) const
    {
        QProcess p;
        p.start(tool(), args);
        // Waits at most 30 seconds; a crashed run reports exit code -1, so it can never pass a
        // comparison with 0.
        p.waitForFinished(30000);
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        // Standard error is read only when the caller asks for it; standard output is always
        // returned.
        if (errors)
            *errors = p.readAllStandardError();
        return p.readAllStandardOutput();
    }
};

namespace {

// Windows-1252 bytes of the few characters the fixtures use beyond ASCII.
QByteArray toUtf8(const QByteArray &cp1252)
{
    QByteArray out;
    for (char c : cp1252) {
        // The byte is taken as unsigned because plain char may be signed, and then comparisons
        // with 0x80 and above would never match.
        const auto b = quint8(c);
        if (b == 0x80)
            out += "\xE2\x82\xAC"; // €
        else if (b == 0x97)
            out += "\xE2\x80\x94"; // —
        else if (b == 0xE8)
            out += "\xC3\xA8"; // è
        else if (b < 0x80)
            out += c;
        else
            qFatal("fixture byte outside the test's table");
    }
    return out;
}

QByteArray xorWithPosition(QByteArray bytes)
{
    // Each byte is XORed with its position mod 256, e.g. the byte at position 257 is XORed with 1;
    // doing it twice restores the input, so one function both builds a bank file and gives the
    // expected encoder output.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(quint8(bytes[i]) ^ quint8(i % 256));
    return bytes;
}

// The records as UTF-8 lines: drop one final CR LF, split at CR LF.
QByteArray expectedDecode(const QByteArray &plain)
{
    QByteArray text = plain;
    // Only one final CR LF is dropped: "a\r\n\r\n" becomes "a\r\n", which splits into "a\r" and
    // "", giving "a\n\n" with an empty last record.
    if (text.endsWith("\r\n"))
        text.chop(2);
    QByteArray out;
    for (const QByteArray &record : text.split('\n')) {
        QByteArray r = record;
        // Splitting happens at LF, so the CR of each CR LF is removed here; a record's other bytes
        // are passed through unchanged.
        if (r.endsWith('\r'))
            r.chop(1);
        out += toUtf8(r) + '\n';
    }
    return out;
}

QByteArray longRecord()
{
    // The record is padded with a sentence using every non-ASCII byte toUtf8 knows until it
    // reaches at least 400 bytes, so positions run past 255 and the XOR wraps.
    QByteArray r = "11001 01 012 V R  01100100101 ";
    while (r.size() < 400)
        r += "La strada \xe8 bagnata \x97 costo 5 \x80; ";
    return r;
}

} // namespace

void TestTavriBank::decodeAgreesWithIndependentReader_data()
{
    QTest::addColumn<QByteArray>("plain");
    const QByteArray body = "Banca di prova\r\n" + longRecord() + "\r\n11001 02 000 F    \r\n";
    QTest::newRow("one final CR LF") << body;
    QTest::newRow("two final CR LF") << body + "\r\n";
    // chopped(2) removes the one final CR LF, covering a bank that ends without one.
    QTest::newRow("no final CR LF") << body.chopped(2);
    QTest::newRow("over 256 bytes, special characters") << body + longRecord() + "\r\n" + longRecord();
}

void TestTavriBank::decodeAgreesWithIndependentReader()
{
    QFETCH(QByteArray, plain);
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("TAVRI.SET"));
    QFile f(bank);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The bank on disk is the plain text XORed by position, built without the program's own code.
    f.write(xorWithPosition(plain));
    f.close();
    int code = 0;
    const QByteArray out = run({QStringLiteral("decode"), bank}, &code);
    QCOMPARE(code, 0);
    QCOMPARE(out, expectedDecode(plain));
}

void TestTavriBank::encodeAgreesWithIndependentWriter()
{
    QTemporaryDir dir;
    // The blank line between records checks that an empty record survives encoding. The encoder
    // gets LF text and must give back CR LF lines, a single final CR LF, and Windows-1252 bytes.
    const QByteArray plain = "Banca\r\n" + longRecord() + "\r\n\r\n11002 01 000 V\r\n";
    const QString text = dir.filePath(QStringLiteral("bank.txt"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(expectedDecode(plain));
    f.close();
    const QString out = dir.filePath(QStringLiteral("OUT.SET"));
    int code = 0;
    run({QStringLiteral("encode"), text, out}, &code);
    QCOMPARE(code, 0);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), xorWithPosition(plain));
}

void TestTavriBank::encodeRejectsCharactersOutsideTheCodePage()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("bank.txt"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The third line holds a character outside the code page, so the message must name "Riga 3".
    f.write("Banca\nriga buona\nfreccia \xE2\x86\x92 cattiva\n");
    f.close();
    const QString out = dir.filePath(QStringLiteral("OUT.SET"));
    int code = 0;
    QByteArray errors;
    run({QStringLiteral("encode"), text, out}, &code, &errors);
    QVERIFY(code != 0);
    QVERIFY2(errors.contains("Riga 3"), errors.constData());
    // A refused text must leave no output file behind, not even a partial one.
    QVERIFY(!QFile::exists(out));
}

void TestTavriBank::decodeRefusesRecordsALineCannotHold_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("line");
    // Line numbers count the first line as 1: here a lone LF falls inside record 3 ("d\nue").
    QTest::newRow("lone LF") << QByteArray("Banca\r\nuno\r\nd\nue\r\n") << QByteArray("riga 3");
    QTest::newRow("lone CR") << QByteArray("Banca\r\nu\rno\r\n") << QByteArray("riga 2");
    // A CR right before the CR LF would leave a record ending in CR, which a line cannot hold.
    QTest::newRow("trailing CR") << QByteArray("Banca\r\nuno\r\r\ndue\r\n") << QByteArray("riga 2");
}

void TestTavriBank::decodeRefusesRecordsALineCannotHold()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString bank = dir.filePath(QStringLiteral("TAVRI.SET"));
    QFile f(bank);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(xorWithPosition(plain));
    f.close();
    int code = 0;
    QByteArray errors;
    const QByteArray out = run({QStringLiteral("decode"), bank}, &code, &errors);
    QVERIFY(code != 0);
    // The tool must refuse before printing anything, not print some of the records first.
    QVERIFY(out.isEmpty());
    QVERIFY2(errors.contains(line), errors.constData());
}

void TestTavriBank::encodeTakesCrLfLinesAndRefusesALoneCr()
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("bank.txt"));
    const QString out = dir.filePath(QStringLiteral("OUT.SET"));
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // CR LF input is accepted and encoded byte for byte with the same line ends.
    f.write("Banca\r\nuno\r\ndue\r\n");
    f.close();
    int code = 0;
    run({QStringLiteral("encode"), text, out}, &code);
    QCOMPARE(code, 0);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), xorWithPosition("Banca\r\nuno\r\ndue\r\n"));
    written.close();
    // The first output is removed so the later existence check is about the second run only.
    QVERIFY(QFile::remove(out));

    // Truncate makes the shorter new text replace the old text completely.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Banca\nu\rno\n");
    f.close();
    QByteArray errors;
    run({QStringLiteral("encode"), text, out}, &code, &errors);
    QVERIFY(code != 0);
    QVERIFY2(errors.contains("riga 2"), errors.constData());
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestTavriBank)
#include "tst_tavribank.moc"
