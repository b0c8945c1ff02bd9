/*
 * Checks how an exam sheet is saved to and read from its 33-line text file: thirty lines of
 * statement numbers, then the answers, the correction marks and the time left, each ended by CR
 * LF. sheetBytes builds such files by hand, so reading is tested apart from writing. Saving goes
 * from ExamSheet::of(review) through ExamSheetFile::lines to TextFile::write. Reading goes through
 * ExamSheetFile::read or parse into an ExamSheet, which reopenIn puts back into a session.
 * ExamSheetFile::choose is driven through ScriptedDialogs, which replays scripted file names and
 * buttons and records the folders, filters, prompts and messages it was asked for.
 */
#include "ExamBank.h"
#include "TestServices.h"

#include "core/TextFile.h"
#include "exam/ExamSheetFile.h"
#include "exam/ReviewState.h"

#include <QDir>
#include <QtTest>

namespace {

// The exam clock starts here; correction times are counted from it.
const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0, 0));

// A sheet written by hand in the saved layout: the paper lines, then the answers, the
// marks and the time text, each line ended by CR LF (or by the given line end).
QByteArray sheetBytes(const QList<int> &paper, const QByteArray &answers, const QByteArray &marks,
                      const QByteArray &time, const QByteArray &lineEnd = "\r\n")
{
    // With thirty paper entries the result has the full 33 lines; lineEnd "\n" gives an LF-only
    // file.
    QByteArray bytes;
    for (int index : paper)
        bytes += QByteArray::number(index) + lineEnd;
    return bytes + answers + lineEnd + marks + lineEnd + time + lineEnd;
}

// Statement numbers 1 to 30 in their order.
QList<int> paperList()
{
    QList<int> paper;
    for (int n = 1; n <= 30; ++n)
        paper << n;
    return paper;
}

// The right answers as bytes, one letter per statement.
const QByteArray kRightAnswers = kExamRights.toLatin1();
// Thirty "V" marks, meaning no errors.
const QByteArray kAllRight(30, 'V');

} // namespace

class TestExamSheetFile : public QObject
{
    Q_OBJECT

private slots:
    void savedSheetMatchesTheLayout();
    void handWrittenSheetReopensCorrected();
    void lineFeedsAloneAreAccepted();
    void badSheets_data();
    void badSheets();
    void chooseAsksInTheCategoryFolder();
    void chooseWithoutFolderAsksNothing();
    void chooseReportsABadFile();
    void timeLeftWithinTheExam_data();
    void timeLeftWithinTheExam();
    void chooseRefusesASheetOfTheOtherCategory_data();
    void chooseRefusesASheetOfTheOtherCategory();
};

// A corrected exam with two errors, saved: the errors on lines 1 and 2, "R" and "B" in
// positions 1 and 2 of the marks, the time the clock showed at the correction.
void TestExamSheetFile::savedSheetMatchesTheLayout()
{
    TestFolder folder;
    Category category = examCategory();
    ExamSession session(category, PaperKind::AM, paperInOrder());
    // Slot 6 (statement 7) is answered wrong and slot 19 (statement 20) is left blank.
    session.replace(paperInOrder(), answersFor({6}, {19}));
    session.start(kStart);
    ReviewState review(session);
    // The correction comes 911 s after the start; the AM exam lasts 25 minutes (1500 s), so 589 s
    // are left and saved as "09 : 49".
    review.correct(kStart.addSecs(15 * 60 + 11));
    // The correction has stopped the exam clock.
    QVERIFY(!session.clockRunning());

    const QString path = folder.file(QStringLiteral("prova.tve"));
    QString error;
    QVERIFY2(TextFile::write(path, ExamSheetFile::lines(ExamSheet::of(review)), &error), qPrintable(error));

    // Corrected paper: error statement 7 and blank statement 20 first, then the others in order.
    QByteArray expected = "7\r\n20\r\n";
    for (int n = 1; n <= 30; ++n) {
        if (n != 7 && n != 20)
            expected += QByteArray::number(n) + "\r\n";
    }
    // Statement 7 is saved with the opposite of its right answer, and the blank statement 20 with
    // its right answer.
    QByteArray answers = kRightAnswers.mid(6, 1) == "V" ? "F" : "V";
    answers += kRightAnswers.mid(19, 1);
    for (int n = 1; n <= 30; ++n) {
        if (n != 7 && n != 20)
            answers += kRightAnswers.at(n - 1);
    }
    // "R" marks the wrong answer and "B" the blank one, both at the front, followed by the time
    // left.
    expected += answers + "\r\nRB" + QByteArray(28, 'V') + "\r\n09 : 49\r\n";
    QCOMPARE(fileContent(path), expected);
}

// A sheet from an independent writer: the unanswered statements become unanswered
// again and the correction gives the verdict, marks, order and time text.
void TestExamSheetFile::handWrittenSheetReopensCorrected()
{
    TestFolder folder;
    Category category = examCategory();
    // Slots 0-3 wrong (four errors), slot 4 unanswered (saved with its right answer,
    // marked "B"); the saved marks are deliberately stale: the correction recomputes them.
    QByteArray answers = kRightAnswers;
    // Swaps V and F in slots 0 to 3.
    for (int s = 0; s < 4; ++s)
        answers[s] = answers[s] == 'V' ? 'F' : 'V';
    const QByteArray marks = "RRRRB" + QByteArray(25, 'V');
    folder.writeBytes(QStringLiteral("datiAM/Rossi.tve"), sheetBytes(paperList(), answers, marks, "03 : 07"));

    ExamSheet sheet;
    QString error;
    // read keeps the file's values as stored, stale marks included.
    QVERIFY2(ExamSheetFile::read(folder.file(QStringLiteral("datiAM/Rossi.tve")), category, &sheet, &error),
             qPrintable(error));
    QCOMPARE(sheet.paper, paperInOrder());
    QCOMPARE(sheet.marks, QString::fromLatin1(marks));
    QCOMPARE(sheet.timeText, QStringLiteral("03 : 07"));
    // The slot marked "B" comes back as a space in the answers to correct.
    QCOMPARE(sheet.answersToCorrect().at(4), QLatin1Char(' '));

    // A placeholder paper of thirty copies of statement 1 and a running clock, both replaced by
    // reopenIn.
    ExamSession session(category, PaperKind::AM, QVector<qint16>(30, 1));
    session.start(kStart);
    sheet.reopenIn(session);
    // A reopened sheet leaves the clock stopped.
    QVERIFY(!session.clockRunning());
    ReviewState review(session);
    review.correct(kStart.addSecs(600));
    // Four wrong answers plus one blank give five errors, which fails the exam.
    QCOMPARE(review.correction().errors, 5);
    QVERIFY(!review.correction().passed());
    QCOMPARE(review.correction().marks, QStringLiteral("RRRRB") + QString(25, QLatin1Char('V')));
    QCOMPARE(session.paper(), paperInOrder());
    // After the correction the blank statement shows its right answer again.
    QCOMPARE(session.answer(4), kExamRights.at(4));
    // The time text comes from the file and stays the same even though the correction happened 600
    // s after a fresh start.
    QCOMPARE(session.savedTimeText(), QStringLiteral("03 : 07"));
    QCOMPARE(ExamSheet::of(review).timeText, QStringLiteral("03 : 07"));
}

void TestExamSheetFile::lineFeedsAloneAreAccepted()
{
    TestFolder folder;
    // The same sheet with LF-only line ends.
    folder.writeBytes(QStringLiteral("lf.tve"), sheetBytes(paperList(), kRightAnswers, kAllRight, "20 : 00", "\n"));
    ExamSheet sheet;
    QString error;
    QVERIFY2(ExamSheetFile::read(folder.file(QStringLiteral("lf.tve")), examCategory(), &sheet, &error), qPrintable(error));
    QCOMPARE(sheet.answers, kExamRights);
    QCOMPARE(sheet.timeText, QStringLiteral("20 : 00"));
}

void TestExamSheetFile::badSheets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // A valid sheet; each row changes it in one place.
    const QByteArray good = sheetBytes(paperList(), kRightAnswers, kAllRight, "12 : 00");
    // Splitting on LF leaves a CR at the end of each line, so the replacement adds it back; line
    // counts from 1.
    const auto withLine = [&](int line, const QByteArray &text) {
        QList<QByteArray> lines = good.split('\n');
        lines[line - 1] = text + '\r';
        return lines.join('\n');
    };
    QTest::newRow("empty") << QByteArray() << QStringLiteral(": il file è vuoto");
    QTest::newRow("32 lines") << good.left(good.lastIndexOf("12 : 00"))
                              << QStringLiteral(": non è una scheda d'esame: ha 32 righe, ne servono 33.");
    QTest::newRow("one line") << QByteArray("VVVV\r\n") << QStringLiteral(": non è una scheda d'esame: ha una riga");
    // Paper lines must be plain digits; a sign or an empty line is refused too.
    QTest::newRow("paper line not a number") << withLine(3, "12a") << QStringLiteral(", riga 3: \"12a\" non è il numero");
    QTest::newRow("paper line with a sign") << withLine(4, "-4") << QStringLiteral(", riga 4: \"-4\" non è il numero");
    QTest::newRow("paper line empty") << withLine(30, "") << QStringLiteral(", riga 30: \"\" non è il numero");
    // This bank's statements run from 1 to 30, so 0 and 31 are outside it.
    QTest::newRow("index 0") << withLine(1, "0") << QStringLiteral(", riga 1: la domanda 0 non è nella banca TAVRI_AM.SET (domande da 1 a 30).");
    QTest::newRow("index beyond the bank") << withLine(2, "31") << QStringLiteral(", riga 2: la domanda 31 non è nella banca");
    // 99999 does not fit in qint16, the paper's element type, and is still reported as a statement
    // number.
    QTest::newRow("index beyond 16 bits") << withLine(5, "99999") << QStringLiteral(", riga 5: la domanda 99999");
    // The answers line must have exactly 30 characters, each V, F or space.
    QTest::newRow("answers too short") << withLine(31, kRightAnswers.left(29))
                                       << QStringLiteral(", riga 31: le risposte devono essere 30 caratteri (V, F o spazio), la riga ne ha 29.");
    // Lower case is refused; positions count from 1.
    QTest::newRow("answers lower case") << withLine(31, "v" + kRightAnswers.mid(1))
                                        << QStringLiteral(", riga 31: il carattere \"v\" in posizione 1 non va bene");
    // The marks line refuses an answer letter; position 30 is its last character.
    QTest::newRow("marks with an answer letter") << withLine(32, QByteArray(29, 'V') + "F")
                                                 << QStringLiteral(", riga 32: il carattere \"F\" in posizione 30");
    QTest::newRow("marks too long") << withLine(32, QByteArray(31, 'V')) << QStringLiteral(", riga 32: i segni della correzione devono essere 30");
    // The time must be "mm : ss" with spaces, and seconds above 59 are refused.
    QTest::newRow("time without spaces") << withLine(33, "12:00") << QStringLiteral(", riga 33: il tempo rimasto \"12:00\" non è nella forma \"mm : ss\".");
    QTest::newRow("time with 60 seconds") << withLine(33, "12 : 60") << QStringLiteral(", riga 33: il tempo rimasto");
    QTest::newRow("a statement twice") << withLine(9, "3") << QStringLiteral(", riga 9: la domanda 3 c'è già alla riga 3.");
    QTest::newRow("one statement thirty times")
        << sheetBytes(QList<int>(30, 1), QByteArray(30, 'V'), kAllRight, "12 : 00")
        << QStringLiteral(", riga 2: la domanda 1 c'è già alla riga 1.");
    // The time left may not exceed the category's exam length, 25 minutes for this bank.
    QTest::newRow("time above the exam's") << withLine(33, "99 : 59")
                                           << QStringLiteral(", riga 33: il tempo rimasto \"99 : 59\" è più dei 25 minuti dell'esame.");
}

// A file that is not a sheet of the bank is refused with the file and the line named,
// and the sheet passed in stays as it was.
void TestExamSheetFile::badSheets()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TestFolder folder;
    folder.writeBytes(QStringLiteral("datiAM/bad.tve"), bytes);
    const QString path = folder.file(QStringLiteral("datiAM/bad.tve"));
    // A pre-filled sheet, so the test can see that a failed read leaves it untouched.
    ExamSheet sheet{QVector<qint16>{7}, QStringLiteral("keep"), QString(), QString()};
    QString error;
    QVERIFY(!ExamSheetFile::read(path, examCategory(), &sheet, &error));
    // The message begins with the native-separator path, followed by the row's text.
    QVERIFY2(error.startsWith(QDir::toNativeSeparators(path) + message), qPrintable(error));
    QCOMPARE(sheet.paper, QVector<qint16>{7});
    QCOMPARE(sheet.answers, QStringLiteral("keep"));
}

void TestExamSheetFile::chooseAsksInTheCategoryFolder()
{
    TestFolder folder;
    folder.writeBytes(QStringLiteral("datiAM/a.tve"), sheetBytes(paperList(), kRightAnswers, kAllRight, "01 : 02"));
    ScriptedDialogs dialogs;
    // The first dialog returns the file; the second returns an empty name, which counts as a
    // cancel.
    dialogs.fileNames << folder.file(QStringLiteral("datiAM/a.tve")) << QString();
    const Category category = examCategory();
    const std::optional<ExamSheet> sheet = ExamSheetFile::choose(dialogs, nullptr, category);
    QVERIFY(sheet);
    QCOMPARE(sheet->timeText, QStringLiteral("01 : 02"));
    // The dialog opens in the category's own folder with the .tve filter in either case.
    QCOMPARE(dialogs.fileDialogFolders.at(0), folder.file(QStringLiteral("datiAM")));
    QCOMPARE(dialogs.fileDialogFilters.at(0), QStringLiteral("File tavri (*.TVE *.tve)"));
    // Cancelled: nothing, and no message.
    QVERIFY(!ExamSheetFile::choose(dialogs, nullptr, category));
    QVERIFY(dialogs.messages.isEmpty());
}

void TestExamSheetFile::chooseWithoutFolderAsksNothing()
{
    TestFolder folder;
    // Only another category's folder exists.
    QDir().mkpath(folder.file(QStringLiteral("datiABrev")));
    ScriptedDialogs dialogs;
    // The AM category's folder is missing: no dialog at all (an unscripted one fails).
    QVERIFY(!ExamSheetFile::choose(dialogs, nullptr, examCategory()));
    // No prompt was shown either.
    QVERIFY(dialogs.prompts.isEmpty());
}

void TestExamSheetFile::chooseReportsABadFile()
{
    TestFolder folder;
    // A two-line file, far short of 33.
    folder.writeBytes(QStringLiteral("datiAM/corta.tve"), "1\r\n2\r\n");
    ScriptedDialogs dialogs;
    dialogs.fileNames << folder.file(QStringLiteral("datiAM/corta.tve"));
    // The button that closes the error message.
    dialogs.buttons << Dialogs::Ok;
    QVERIFY(!ExamSheetFile::choose(dialogs, nullptr, examCategory()));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.at(0).icon, Dialogs::Icon::Error);
    // The message names the file and how many lines it has.
    QVERIFY(dialogs.messages.at(0).text.contains(QStringLiteral("corta.tve: non è una scheda d'esame: ha 2 righe")));
}

void TestExamSheetFile::timeLeftWithinTheExam_data()
{
    QTest::addColumn<CategoryId>("category");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("AB, the whole exam") << CategoryId::AB << QByteArray("20 : 00") << true;
    QTest::newRow("AB, a second more") << CategoryId::AB << QByteArray("20 : 01") << false;
    QTest::newRow("AM, the whole exam") << CategoryId::AM << QByteArray("25 : 00") << true;
    QTest::newRow("AM, a second more") << CategoryId::AM << QByteArray("25 : 01") << false;
    QTest::newRow("none left") << CategoryId::AB << QByteArray("00 : 00") << true;
}

void TestExamSheetFile::timeLeftWithinTheExam()
{
    QFETCH(CategoryId, category);
    QFETCH(QByteArray, time);
    QFETCH(bool, accepted);
    // The category's exam length with the test bank swapped in, so the paper lines are valid and
    // only the time limit differs between rows.
    Category c = Category::of(category);
    c.bank = examCategory().bank;
    ExamSheet sheet;
    // parse reads text directly and returns a problem, or nothing when the sheet is accepted.
    const std::optional<FileProblem> problem =
        ExamSheetFile::parse(QString::fromLatin1(sheetBytes(paperList(), kRightAnswers, kAllRight, time)), c, &sheet);
    QCOMPARE(!problem.has_value(), accepted);
    if (problem)
        QCOMPARE(problem->line, 33);
}

// The folder of a sheet says its bank: a sheet picked in the other category's folder is
// refused before it is read, whatever it holds.
void TestExamSheetFile::chooseRefusesASheetOfTheOtherCategory_data()
{
    QTest::addColumn<CategoryId>("category");
    QTest::addColumn<QString>("otherFolder");
    QTest::addColumn<QString>("message");
    QTest::newRow("AB in the AM folder")
        << CategoryId::AB << "datiAM"
        << "è una scheda della Patente AM (cartella datiAM): qui si aprono solo le schede della Patente A e B.";
    QTest::newRow("AM in the revised AB folder")
        << CategoryId::AM << "datiABrev"
        << "è una scheda della Patente A e B (cartella datiABrev): qui si aprono solo le schede della Patente AM.";
    QTest::newRow("AM in the AB practice folder")
        << CategoryId::AM << "datiAB"
        << "è una scheda della Patente A e B (cartella datiAB): qui si aprono solo le schede della Patente AM.";
}

void TestExamSheetFile::chooseRefusesASheetOfTheOtherCategory()
{
    QFETCH(CategoryId, category);
    QFETCH(QString, otherFolder);
    QFETCH(QString, message);
    TestFolder folder;
    Category c = Category::of(category);
    c.bank = examCategory().bank;
    // The category's own save folder exists, so choose shows the dialog instead of returning at
    // once.
    QVERIFY(QDir().mkpath(folder.file(c.examSaveFolder)));
    const QString path = folder.file(otherFolder + QStringLiteral("/Rossi.tve"));
    // A valid sheet placed in the other category's folder.
    folder.writeBytes(otherFolder + QStringLiteral("/Rossi.tve"), sheetBytes(paperList(), kRightAnswers, kAllRight, "10 : 00"));
    ScriptedDialogs dialogs;
    dialogs.fileNames << path;
    dialogs.buttons << Dialogs::Ok;
    QVERIFY(!ExamSheetFile::choose(dialogs, nullptr, c));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages.at(0).icon, Dialogs::Icon::Error);
    // The whole message: the quoted native path, then the row's text naming both categories and
    // folders.
    QCOMPARE(dialogs.messages.at(0).text, QStringLiteral("Il file \"%1\" %2").arg(QDir::toNativeSeparators(path), message));
}

QTEST_MAIN(TestExamSheetFile)
#include "tst_examsheetfile.moc"
