/*
 * Gives each test its own temporary program folder: TAVRI_HOME points at a QTemporaryDir while the
 * TestFolder lives, and the previous value comes back when it goes. The free functions build what
 * tests put in that folder. Raw files and bank files (written through BankFile) go in, and PNG
 * figures come out as bytes. makeRecord lays out fixed-column records, and syntheticBank chains
 * them into a bank that covers every chapter range of a ChapterTable.
 */
#include "TestFolder.h"

#include "core/ChapterTable.h"
#include "core/QuestionBank.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

TestFolder::TestFolder() : m_previousHome(qgetenv("TAVRI_HOME"))
{
    qputenv("TAVRI_HOME", m_dir.path().toLocal8Bit());
}

TestFolder::~TestFolder()
{
    // An empty earlier value is treated as unset, so a TAVRI_HOME that was set to an empty string
    // comes back unset.
    if (m_previousHome.isEmpty())
        qunsetenv("TAVRI_HOME");
    else
        qputenv("TAVRI_HOME", m_previousHome);
}

void TestFolder::writeBytes(const QString &relative, const QByteArray &bytes) const
{
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // On failure QVERIFY marks the test failed and returns from this function, so nothing is
    // written.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestFolder::writeBank(const QString &relative, const QStringList &records) const
{
    QString error;
    QVERIFY2(BankFile::write(file(relative), records, &error), qPrintable(error));
}

QByteArray fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray pngPicture(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString makeRecord(const QString &blockKey, int statement, int figure, QChar answer, const QString &text, QChar mark,
                   const QString &narrationTag)
{
    // Columns: key 0–4, statement 6–7, figure 9–11, answer 13, mark 15, narration tag 18–28, text
    // from 30. For example, makeRecord("01002", 3, 0, 'V', "x") gives "01002 03 000 V" padded with
    // blanks to 30 characters, followed by "x".
    QString r = QString(30, QLatin1Char(' '));
    r.replace(0, 5, blockKey.left(5));
    r.replace(6, 2, QStringLiteral("%1").arg(statement, 2, 10, QLatin1Char('0')));
    r.replace(9, 3, QStringLiteral("%1").arg(figure, 3, 10, QLatin1Char('0')));
    r[13] = answer;
    r[15] = mark;
    if (!narrationTag.isEmpty())
        r.replace(18, 11, narrationTag.leftJustified(11, QLatin1Char(' ')).left(11));
    return r + text;
}

QStringList syntheticBank(const ChapterTable &table, int chapterCodeOffset)
{
    // The first line is a header, not a record.
    QStringList records{QStringLiteral("TAVRI test bank")};
    int figure = 1;
    for (int c = 0; c < table.count(); ++c) {
        const ChapterRange range = table.rangeAt(c);
        // The offset shifts the two-digit chapter code in the key: chapter index 0 with offset 10
        // gets code 11.
        const int chapterCode = c + 1 + chapterCodeOffset;
        for (int i = range.first; i <= range.last; ++i) {
            // Four consecutive indices make one stem: with range.first 10, index 15 is stem 2,
            // statement 2.
            const int stem = (i - range.first) / 4 + 1;
            const int statement = (i - range.first) % 4 + 1;
            const QString key = QStringLiteral("%1%2").arg(chapterCode, 2, 10, QLatin1Char('0')).arg(stem, 3, 10, QLatin1Char('0'));
            // Only statement 1 of a stem gets a figure, and it stays in 1..999 to fit three
            // digits. The first stem gets 2, and counter 999 wraps to 1.
            const int fig = statement == 1 ? (figure++ % 999) + 1 : 0;
            records << makeRecord(key, statement, fig, i % 2 ? QLatin1Char('V') : QLatin1Char('F'),
                                  QStringLiteral("Affermazione %1 del capitolo %2").arg(i).arg(c + 1));
        }
    }
    return records;
}
