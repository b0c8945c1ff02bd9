// tavri-sheets run as an instructor runs it, on sheets written by hand in the saved
// layout, against banks in a temporary program folder. Its --help, --version and wrong
// calls are checked with every tool's in tst_toolusage.
#include "TestFolder.h"

#include <QProcess>
#include <QtTest>
#include <sys/stat.h>

namespace {

// The AM bank's right answers; the AB bank has the opposite ones, so the bank a sheet
// is read against shows in its result.
const QByteArray kRights = "VFFVVFVFFVVFVFFVVFVFFVVFVFFVVF";

QStringList bank(int chapterCode, bool opposite)
{
    QStringList records{QStringLiteral("banca")};
    for (int n = 1; n <= 30; ++n) {
        const bool isTrue = (kRights.at(n - 1) == 'V') != opposite;
        records << makeRecord(QStringLiteral("%1%2").arg(chapterCode, 2, 10, QLatin1Char('0')).arg(n, 3, 10, QLatin1Char('0')),
                              1, 0, isTrue ? QLatin1Char('V') : QLatin1Char('F'), QStringLiteral("Affermazione %1").arg(n));
    }
    return records;
}

// A sheet of indices 1-30 whose answers are the AM bank's, the first `wrong` of them flipped.
QByteArray sheet(int wrong, const QByteArray &time)
{
    QByteArray bytes;
    for (int n = 1; n <= 30; ++n)
        bytes += QByteArray::number(n) + "\r\n";
    QByteArray answers = kRights;
    for (int i = 0; i < wrong; ++i)
        answers[i] = answers[i] == 'V' ? 'F' : 'V';
    return bytes + answers + "\r\n" + QByteArray(wrong, 'R') + QByteArray(30 - wrong, 'V') + "\r\n" + time + "\r\n";
}

// A practice sheet of bank indices 1-3 (three blocks of one statement): two answered,
// one of them right, the second block on show.
const QByteArray kPracticeSheet = "3\r\n1\r\n2\r\n3\r\nVVFR  \r\n1\r\n2\r\n3\r\n1\r\n2\r\n1\r\n";

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

} // namespace

class TestTavriSheets : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsAFolder();
    void bankChoice_data();
    void bankChoice();
    void missingFileOrBank();
    void practiceSheets();
    void practiceSheetBankByFolder();
    void fifoNamedLikeASheet();
    void controlCharactersAreShownEscaped();

private:
    Run run(const QStringList &args) const
    {
        QProcess p;
        p.setWorkingDirectory(m_folder->path());
        p.start(QStringLiteral(TAVRI_SHEETS_TOOL), args);
        p.waitForFinished(30000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    std::unique_ptr<TestFolder> m_folder;
};

void TestTavriSheets::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_folder->writeBank(QStringLiteral("TAVRI.SET"), bank(11, true));
    m_folder->writeBank(QStringLiteral("TAVRI_AM.SET"), bank(1, false));
}

void TestTavriSheets::cleanup()
{
    m_folder.reset();
}

// Every sheet of the folder in name order, a bad one named on standard error with its
// reason while the others are still listed, and the exit code 1.
void TestTavriSheets::listsAFolder()
{
    m_folder->writeBytes(QStringLiteral("datiAM/Rossi.tve"), sheet(0, "12 : 34"));
    m_folder->writeBytes(QStringLiteral("datiAM/BIANCHI.TVE"), sheet(4, "00 : 00"));
    m_folder->writeBytes(QStringLiteral("datiAM/Verdi.tve"), sheet(3, "01 : 09"));
    m_folder->writeBytes(QStringLiteral("datiAM/corta.tve"), "1\r\n2\r\n");
    m_folder->writeBytes(QStringLiteral("datiAM/note.txt"), "not a sheet");
    const Run r = run({m_folder->file(QStringLiteral("datiAM"))});
    QCOMPARE(r.out, QStringLiteral("BIANCHI.TVE\t4\tRESPINTO\t00 : 00\n"
                                   "Rossi.tve\t0\tIDONEO\t12 : 34\n"
                                   "Verdi.tve\t3\tIDONEO\t01 : 09\n"));
    QCOMPARE(r.err, QStringLiteral("tavri-sheets: %1: non è una scheda d'esame: ha 2 righe, ne servono 33.\n")
                        .arg(m_folder->file(QStringLiteral("datiAM/corta.tve"))));
    QCOMPARE(r.exitCode, 1);

    QFile::remove(m_folder->file(QStringLiteral("datiAM/corta.tve")));
    QCOMPARE(run({m_folder->file(QStringLiteral("datiAM"))}).exitCode, 0);
}

void TestTavriSheets::bankChoice_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("result");
    const QString am = QStringLiteral("0\tIDONEO");
    const QString ab = QStringLiteral("30\tRESPINTO");
    QTest::newRow("under datiAM") << "datiAM/x.tve" << QStringList() << am;
    QTest::newRow("deeper under datiam") << "datiam/2026/x.tve" << QStringList() << am;
    QTest::newRow("under datiABrev") << "datiABrev/x.tve" << QStringList() << ab;
    QTest::newRow("datiABrev nearer than datiAM") << "datiAM/datiABrev/x.tve" << QStringList() << ab;
    QTest::newRow("elsewhere") << "altro/x.tve" << QStringList() << ab;
    QTest::newRow("--bank am") << "altro/x.tve" << QStringList{"--bank", "am"} << am;
    QTest::newRow("--bank=AB under datiAM") << "datiAM/x.tve" << QStringList{"--bank=AB"} << ab;
}

void TestTavriSheets::bankChoice()
{
    QFETCH(QString, file);
    QFETCH(QStringList, options);
    QFETCH(QString, result);
    m_folder->writeBytes(file, sheet(0, "05 : 00"));
    const Run r = run(options << m_folder->file(file));
    QCOMPARE(r.out, QStringLiteral("x.tve\t%1\t05 : 00\n").arg(result));
    QCOMPARE(r.err, QString());
    QCOMPARE(r.exitCode, 0);
}

void TestTavriSheets::missingFileOrBank()
{
    m_folder->writeBytes(QStringLiteral("datiAM/a.tve"), sheet(1, "10 : 00"));
    m_folder->writeBytes(QStringLiteral("datiABrev/b.tve"), sheet(0, "10 : 00"));
    m_folder->writeBytes(QStringLiteral("vuota/leggimi.txt"), "");
    QFile::remove(m_folder->file(QStringLiteral("TAVRI_AM.SET")));
    const Run r = run({m_folder->file(QStringLiteral("datiAM/a.tve")), QStringLiteral("manca.tve"),
                       m_folder->file(QStringLiteral("datiABrev/b.tve")), QStringLiteral("vuota")});
    QCOMPARE(r.out, QStringLiteral("b.tve\t30\tRESPINTO\t10 : 00\n"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("il file \"manca.tve\" non esiste.")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("nella cartella \"vuota\" non c'è nessuna scheda (.tve, .tvp).")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("a.tve: non si può controllare: ")) && r.err.contains(QStringLiteral("TAVRI_AM.SET")),
             qPrintable(r.err));
}

// Practice sheets beside exam sheets: one line each in name order; a sheet without its
// totals lines reads with the totals of its marks; a bad one is named with its line.
void TestTavriSheets::practiceSheets()
{
    m_folder->writeBytes(QStringLiteral("datiAM/Rossi.tvp"), kPracticeSheet);
    m_folder->writeBytes(QStringLiteral("datiAM/Neri.TVP"), QByteArray(kPracticeSheet).replace("\r\n2\r\n1\r\n", "\r\n"));
    m_folder->writeBytes(QStringLiteral("datiAM/Verdi.tve"), sheet(3, "01 : 09"));
    m_folder->writeBytes(QStringLiteral("datiAM/rotta.tvp"), QByteArray(kPracticeSheet).replace("\r\n2\r\n3\r\n", "\r\n99\r\n3\r\n"));
    const Run r = run({m_folder->file(QStringLiteral("datiAM"))});
    QCOMPARE(r.out, QStringLiteral("Neri.TVP\t3\t2\t1\t1\t2/3\n"
                                   "Rossi.tvp\t3\t2\t1\t1\t2/3\n"
                                   "Verdi.tve\t3\tIDONEO\t01 : 09\n"));
    QCOMPARE(r.err, QStringLiteral("tavri-sheets: %1, riga 3: 99 non è una domanda del file delle domande (da 1 a 30)\n")
                        .arg(m_folder->file(QStringLiteral("datiAM/rotta.tvp"))));
    QCOMPARE(r.exitCode, 1);
}

// A practice sheet under datiAM is read against the AM bank, anywhere else against the
// AB bank: without the AB bank only the first can be read.
void TestTavriSheets::practiceSheetBankByFolder()
{
    m_folder->writeBytes(QStringLiteral("datiAM/a.tvp"), kPracticeSheet);
    m_folder->writeBytes(QStringLiteral("datiAB/b.tvp"), kPracticeSheet);
    QFile::remove(m_folder->file(QStringLiteral("TAVRI.SET")));
    const Run r = run({m_folder->file(QStringLiteral("datiAM/a.tvp")), m_folder->file(QStringLiteral("datiAB/b.tvp"))});
    QCOMPARE(r.out, QStringLiteral("a.tvp\t3\t2\t1\t1\t2/3\n"));
    QVERIFY2(r.err.contains(QStringLiteral("b.tvp: non si può controllare: ")) && r.err.contains(QStringLiteral("TAVRI.SET")),
             qPrintable(r.err));
    QCOMPARE(r.exitCode, 1);
}

// A FIFO named like a sheet is answered at once, as any file that cannot be read: the
// tool never waits for a writer.
void TestTavriSheets::fifoNamedLikeASheet()
{
    const QString fifo = m_folder->file(QStringLiteral("x.tve"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    m_folder->writeBytes(QStringLiteral("datiAM/Rossi.tve"), sheet(0, "12 : 34"));
    const Run r = run({fifo, m_folder->file(QStringLiteral("datiAM/Rossi.tve"))});
    QCOMPARE(r.out, QStringLiteral("Rossi.tve\t0\tIDONEO\t12 : 34\n"));
    QCOMPARE(r.err, QStringLiteral("tavri-sheets: Il file \"%1\" non si può leggere.\n").arg(fifo));
    QCOMPARE(r.exitCode, 1);
}

// A sheet's line quoted in a message: a NUL used to end the message there, an escape
// would be obeyed by the terminal.
void TestTavriSheets::controlCharactersAreShownEscaped()
{
    m_folder->writeBytes(QStringLiteral("datiAM/rotta.tvp"),
                         QByteArray(kPracticeSheet).replace("\r\n2\r\n3\r\n", QByteArray("\r\n2\0\x1b[2J\r\n3\r\n", 13)));
    const Run r = run({m_folder->file(QStringLiteral("datiAM/rotta.tvp"))});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("tavri-sheets: %1, riga 3: ").arg(m_folder->file(QStringLiteral("datiAM/rotta.tvp")))),
             qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("2\\x00\\x1b[2J")), qPrintable(r.err));
    QVERIFY2(r.err.endsWith(QLatin1Char('\n')) && r.err.count(QLatin1Char('\n')) == 1, qPrintable(r.err));
    QVERIFY(!r.err.contains(QChar(0)) && !r.err.contains(QChar(0x1b)));
}

QTEST_MAIN(TestTavriSheets)
#include "tst_tavrisheets.moc"
