// The causes behind the system's, Qt's and libpq's English texts, told in Italian.
#include "core/SystemError.h"

#include <QtTest>

using SystemError::Cause;
using SystemError::Source;

// Declaring both enums as metatypes lets them serve as columns in the data table and be read back
// with QFETCH.
Q_DECLARE_METATYPE(SystemError::Cause)
Q_DECLARE_METATYPE(SystemError::Source)

class TestSystemError : public QObject
{
    Q_OBJECT

private slots:
    void causes_data();
    void causes();
    void unknownTextIsADetailAfterAColon();
};

void TestSystemError::causes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Source>("source");
    QTest::addColumn<Cause>("cause");
    const auto file = Source::File;
    const auto server = Source::Server;
    // Each row pairs a message with the Source it came from and the Cause it must map to; the same
    // words can give different causes under different sources.
    QTest::newRow("disk full") << "No space left on device" << file << Cause::DiskFull;
    QTest::newRow("quota") << "Disk quota exceeded" << file << Cause::DiskFull;
    // Extra text after the known phrase still gives DiskFull, so a phrase is recognised inside a
    // longer message.
    QTest::newRow("sqlite full") << "database or disk is full Unable to fetch row" << file << Cause::DiskFull;
    QTest::newRow("read-only") << "Read-only file system" << file << Cause::ReadOnly;
    QTest::newRow("missing") << "No such file or directory" << file << Cause::Missing;
    QTest::newRow("permission") << "Permission denied" << file << Cause::Permission;
    QTest::newRow("no service")
        << "definition of service \"tavri\" not found" << server << Cause::ServiceMissing;
    // A multi-line message with a tab-indented hint still maps to a single cause.
    QTest::newRow("refused")
        << "connection to server at \"10.0.0.2\", port 5432 failed: Connection refused\n\tIs the server running on that host?"
        << server << Cause::ServerRefused;
    // "No such file or directory" gives Missing under File, but inside a server socket message it
    // gives ServerUnreachable.
    QTest::newRow("socket missing")
        << "connection to server on socket \"/x/.s.PGSQL.5999\" failed: No such file or directory" << server
        << Cause::ServerUnreachable;
    QTest::newRow("host unknown") << "could not translate host name \"scuola\" to address" << server << Cause::ServerUnreachable;
    QTest::newRow("timeout") << "timeout expired" << server << Cause::ServerUnreachable;
    QTest::newRow("password") << "FATAL:  password authentication failed for user \"tavri_aula\"" << server << Cause::AccessRefused;
    // Disk-full words inside a server message still give DiskFull rather than a server cause.
    QTest::newRow("server's disk") << "could not extend file: No space left on device" << server << Cause::DiskFull;
}

void TestSystemError::causes()
{
    QFETCH(QString, text);
    QFETCH(Source, source);
    QFETCH(Cause, cause);
    QCOMPARE(SystemError::causeOf(text, source), cause);
    // A recognised cause gives exactly its fixed Italian text, with no detail appended.
    const QString told = SystemError::explain(text, source);
    // The first two words of the input, such as "No space" or "connection to", must not appear in
    // the told text.
    QCOMPARE(told, SystemError::causeText(cause));
    // None of the system's words get through.
    QVERIFY2(!told.contains(text.section(QLatin1Char(' '), 0, 1)), qPrintable(told));
}

void TestSystemError::unknownTextIsADetailAfterAColon()
{
    // Text matching no known phrase gives Unknown.
    QCOMPARE(SystemError::causeOf(QStringLiteral("Too many open files")), Cause::Unknown);
    // An unknown text is kept as a detail after a colon, with its newline and following space
    // joined into a single space.
    QCOMPARE(SystemError::explain(QStringLiteral("Too many\n open files")), QStringLiteral("errore del sistema: Too many open files"));
    // An empty text gives the bare prefix with no colon.
    QCOMPARE(SystemError::explain(QString()), QStringLiteral("errore del sistema"));
}

QTEST_GUILESS_MAIN(TestSystemError)
#include "tst_systemerror.moc"
