#include "exercises/SpeedLimitQuiz.h"

#include "platform/Random.h"

#include <QSet>
#include <QtTest>

namespace {

// Questions per category: category 1 has 12, category 2 has 20 (more than are shown),
// category 16 has 2, the others 3. Question k of category c reads "Cc Dk" and its
// right speed is 50, except for category 1, where it is 90.
QStringList quizLines()
{
    QStringList lines;
    for (int c = 1; c <= SpeedLimitQuiz::kCategories; ++c) {
        const int count = c == 1 ? 12 : c == 2 ? 20 : c == 16 ? 2 : 3;
        for (int k = 1; k <= count; ++k)
            lines << QStringLiteral("%1 %2 %3 C%4 D%5")
                         .arg(c, 2, 10, QLatin1Char('0'))
                         .arg(k, 2, 10, QLatin1Char('0'))
                         .arg(c == 1 ? QStringLiteral("090") : QStringLiteral("050"))
                         .arg(c)
                         .arg(k);
    }
    lines << QStringLiteral("16 03 050 Due righe:$la seconda");
    return lines;
}

SpeedLimitFile quizFile()
{
    const SpeedLimitFile file = SpeedLimitFile::parse(quizLines().join(QLatin1String("\r\n")));
    if (!file.problems().isEmpty())
        qFatal("the quiz fixture has faults");
    return file;
}

struct Quiz
{
    MersenneRandom random{2024};
    SpeedLimitQuiz quiz{quizFile(), random};

    Quiz() { quiz.selectCategory(1); }
    int right() const { return quiz.question(quiz.currentCategory(), quiz.currentQuestion()).speed; }
    SpeedLimitQuiz::Outcome answerRight() { return quiz.answer(right()); }
    SpeedLimitQuiz::Outcome answerWrong() { return quiz.answer(right() == 15 ? 40 : 15); }
};

// The texts of a category's questions in the order shown.
QStringList order(const SpeedLimitQuiz &quiz, int c)
{
    QStringList texts;
    for (int q = 1; q <= quiz.questionCount(c); ++q)
        texts << quiz.question(c, q).text;
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(SpeedLimitQuiz::Cell)

class TestSpeedLimitQuiz : public QObject
{
    Q_OBJECT

private slots:
    void categoriesAreShuffledAtEveryOpening();
    void firstAnswerCounts();
    void solutionMarksAnUnansweredQuestion();
    void lastQuestionMovesToTheNextCategory();
    void lastCategoryStays();
    void categoriesLeftOutAreSkipped();
    void cellsSettleWhenLeft_data();
    void cellsSettleWhenLeft();
    void greyCellTurnsGreenOnceAllAreRight();
    void textBreaksItsLines();
};

void TestSpeedLimitQuiz::categoriesAreShuffledAtEveryOpening()
{
    const SpeedLimitFile file = quizFile();
    MersenneRandom random(99);
    const SpeedLimitQuiz first(file, random);
    const SpeedLimitQuiz second(file, random);
    QCOMPARE(first.questionCount(1), 12);
    // At most 17 of the 20 questions of category 2, a different choice at each opening.
    QCOMPARE(first.questionCount(2), 17);
    QVERIFY(order(first, 2) != order(second, 2));
    QVERIFY(order(first, 1) != order(second, 1));
    for (const SpeedLimitQuiz *quiz : {&first, &second}) {
        const QStringList shown = order(*quiz, 2);
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 17);
        for (const QString &text : shown)
            QVERIFY2(text.startsWith(QLatin1String("C2 D")), qPrintable(text));
    }
    QCOMPARE(first.currentCategory(), 0);
    QCOMPARE(first.currentQuestion(), 0);
}

void TestSpeedLimitQuiz::firstAnswerCounts()
{
    Quiz t;
    QCOMPARE(t.quiz.face(1, 1), SpeedLimitQuiz::Face::Grey);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::White);
    QCOMPARE(t.quiz.shownSpeed(), 0);

    const SpeedLimitQuiz::Outcome wrong = t.answerWrong();
    QVERIFY(!wrong.right);
    QCOMPARE(t.quiz.currentQuestion(), 1);
    QCOMPARE(t.quiz.face(1, 1), SpeedLimitQuiz::Face::Red);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::Red);
    QCOMPARE(t.quiz.shownSpeed(), 15);

    // A later right click shows green, but the button stays red and nothing moves.
    const SpeedLimitQuiz::Outcome right = t.answerRight();
    QVERIFY(right.right);
    QVERIFY(!right.nextCategory);
    QCOMPARE(t.quiz.currentQuestion(), 1);
    QCOMPARE(t.quiz.face(1, 1), SpeedLimitQuiz::Face::Red);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::Green);
    QCOMPARE(t.quiz.shownSpeed(), 90);

    // A right first answer moves on to a fresh question.
    QVERIFY(t.quiz.selectQuestion(2));
    t.answerRight();
    QCOMPARE(t.quiz.face(1, 2), SpeedLimitQuiz::Face::Green);
    QCOMPARE(t.quiz.currentQuestion(), 3);
    QCOMPARE(t.quiz.shownSpeed(), 0);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::White);

    // Coming back to an answered question shows its answer.
    QVERIFY(t.quiz.selectQuestion(1));
    QCOMPARE(t.quiz.shownSpeed(), 15);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::Red);
    QVERIFY(!t.quiz.selectQuestion(1));
    QVERIFY(!t.quiz.selectQuestion(13));
}

void TestSpeedLimitQuiz::solutionMarksAnUnansweredQuestion()
{
    Quiz t;
    t.quiz.showSolution();
    QCOMPARE(t.quiz.face(1, 1), SpeedLimitQuiz::Face::Yellow);
    QCOMPARE(t.quiz.shownSpeed(), 90);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::Green);
    QCOMPARE(t.quiz.currentQuestion(), 1);
    // Answers after the solution only show their verdict.
    t.answerWrong();
    QCOMPARE(t.quiz.face(1, 1), SpeedLimitQuiz::Face::Yellow);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::Red);
    t.quiz.selectQuestion(2);
    t.quiz.selectQuestion(1);
    // The solution counts as right for the background.
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::Green);

    // The solution of a question answered wrong leaves it red.
    t.quiz.selectQuestion(2);
    t.answerWrong();
    t.quiz.showSolution();
    QCOMPARE(t.quiz.face(1, 2), SpeedLimitQuiz::Face::Red);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::Green);
}

void TestSpeedLimitQuiz::lastQuestionMovesToTheNextCategory()
{
    Quiz t;
    for (int q = 1; q < 12; ++q) {
        QCOMPARE(t.quiz.currentQuestion(), q);
        QVERIFY(!t.answerRight().nextCategory);
    }
    QCOMPARE(t.quiz.currentQuestion(), 12);
    QVERIFY(t.answerRight().nextCategory);
    QCOMPARE(t.quiz.currentCategory(), 2);
    QCOMPARE(t.quiz.currentQuestion(), 1);
    QCOMPARE(t.quiz.cell(1), SpeedLimitQuiz::Cell::Green);

    // After question 17 of a longer category as well.
    for (int q = 1; q < 17; ++q)
        QVERIFY(!t.answerRight().nextCategory);
    QVERIFY(t.answerRight().nextCategory);
    QCOMPARE(t.quiz.currentCategory(), 3);
}

void TestSpeedLimitQuiz::lastCategoryStays()
{
    Quiz t;
    t.quiz.selectCategory(16);
    t.answerRight();
    t.answerRight();
    QCOMPARE(t.quiz.currentQuestion(), 3);
    const SpeedLimitQuiz::Outcome last = t.answerRight();
    QVERIFY(last.right);
    QVERIFY(!last.nextCategory);
    QCOMPARE(t.quiz.currentCategory(), 16);
    QCOMPARE(t.quiz.currentQuestion(), 3);
    QCOMPARE(t.quiz.background(), SpeedLimitQuiz::Background::Green);
    QCOMPARE(t.quiz.shownSpeed(), 50);
}

// A file whose category 1 has a speed without a sign, category 3 no line, and category 16
// a second run: the three are left out, the exercise starts at 2 and moves over 3.
void TestSpeedLimitQuiz::categoriesLeftOutAreSkipped()
{
    QStringList lines = quizLines();
    lines[0].replace(6, 3, QStringLiteral("060"));
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("03 ")); });
    lines << QString() << QStringLiteral("16 04 050 Di nuovo la sedicesima");
    const SpeedLimitFile file = SpeedLimitFile::parse(lines.join(QLatin1String("\r\n")));
    QCOMPARE(file.leftOut(), (QVector<int>{1, 3, 16}));

    MersenneRandom random(7);
    SpeedLimitQuiz quiz(file, random);
    QCOMPARE(quiz.questionCount(1), 0);
    QCOMPARE(quiz.questionCount(16), 0);
    QCOMPARE(quiz.firstCategory(), 2);
    QVERIFY(!quiz.selectCategory(1));
    QCOMPARE(quiz.currentCategory(), 0);
    QVERIFY(quiz.selectCategory(2));
    QVERIFY(!quiz.selectCategory(3));
    QCOMPARE(quiz.currentCategory(), 2);

    const auto answerRight = [&quiz] {
        return quiz.answer(quiz.question(quiz.currentCategory(), quiz.currentQuestion()).speed);
    };
    for (int q = 1; q < 17; ++q)
        QVERIFY(!answerRight().nextCategory);
    QVERIFY(answerRight().nextCategory);
    QCOMPARE(quiz.currentCategory(), 4);
    QCOMPARE(quiz.currentQuestion(), 1);

    // The last category offered stays on its last question.
    QVERIFY(quiz.selectCategory(15));
    answerRight();
    answerRight();
    QVERIFY(!answerRight().nextCategory);
    QCOMPARE(quiz.currentCategory(), 15);
    QCOMPARE(quiz.currentQuestion(), 3);
}

void TestSpeedLimitQuiz::cellsSettleWhenLeft_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<SpeedLimitQuiz::Cell>("cell");
    // One letter per question of category 3, in order: r right, w wrong, s solution, - none.
    using C = SpeedLimitQuiz::Cell;
    QTest::newRow("nothing answered") << "---" << C::Grey;
    QTest::newRow("some right, some unanswered") << "r--" << C::Grey;
    QTest::newRow("all right") << "rrr" << C::Green;
    QTest::newRow("a solution before an unanswered one") << "rs-" << C::Amber;
    QTest::newRow("a solution after an unanswered one") << "-rs" << C::Amber;
    QTest::newRow("a wrong answer after a solution") << "srw" << C::Red;
}

void TestSpeedLimitQuiz::cellsSettleWhenLeft()
{
    QFETCH(QString, answers);
    QFETCH(SpeedLimitQuiz::Cell, cell);
    Quiz t;
    t.quiz.selectCategory(3);
    for (int q = 1; q <= answers.size(); ++q) {
        t.quiz.selectQuestion(q);
        switch (answers.at(q - 1).toLatin1()) {
        case 'r':
            t.answerRight();
            break;
        case 'w':
            t.answerWrong();
            break;
        case 's':
            t.quiz.showSolution();
            break;
        default:
            break;
        }
    }
    // A cell is settled only when it is left (all right leaves it on its own).
    if (t.quiz.currentCategory() == 3) {
        QCOMPARE(t.quiz.cell(3), SpeedLimitQuiz::Cell::Grey);
        QVERIFY(!t.quiz.selectCategory(3));
        QVERIFY(t.quiz.selectCategory(5));
    }
    QCOMPARE(t.quiz.cell(3), cell);
}

void TestSpeedLimitQuiz::greyCellTurnsGreenOnceAllAreRight()
{
    Quiz t;
    t.quiz.selectCategory(4);
    t.answerRight();
    t.quiz.selectCategory(5);
    QCOMPARE(t.quiz.cell(4), SpeedLimitQuiz::Cell::Grey);
    t.quiz.selectCategory(4);
    t.quiz.selectQuestion(2);
    t.answerRight();
    t.answerRight();
    QCOMPARE(t.quiz.currentCategory(), 5);
    QCOMPARE(t.quiz.cell(4), SpeedLimitQuiz::Cell::Green);

    // Red and green are final: a red cell stays red whatever follows.
    t.answerWrong();
    t.quiz.showSolution();
    t.quiz.selectCategory(6);
    QCOMPARE(t.quiz.cell(5), SpeedLimitQuiz::Cell::Red);
    t.quiz.selectCategory(5);
    t.quiz.selectCategory(6);
    QCOMPARE(t.quiz.cell(5), SpeedLimitQuiz::Cell::Red);
}

void TestSpeedLimitQuiz::textBreaksItsLines()
{
    Quiz t;
    t.quiz.selectCategory(16);
    for (int q = 1; q <= 3; ++q) {
        t.quiz.selectQuestion(q);
        if (t.quiz.question(16, q).text.contains(QLatin1Char('$')))
            QCOMPARE(t.quiz.text(), QStringLiteral("Due righe:\nla seconda"));
        else
            QCOMPARE(t.quiz.text(), t.quiz.question(16, q).text);
    }
}

QTEST_GUILESS_MAIN(TestSpeedLimitQuiz)
#include "tst_speedlimitquiz.moc"
