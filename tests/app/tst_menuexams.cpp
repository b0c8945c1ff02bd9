/*
 * Tests the main menu's two exam buttons on banks built in memory. Each button opens an exam
 * screen on its own category's bank, with that category's clock and flags. The pressed button is
 * disabled while the screen is open and enabled again after, and each press draws a new paper.
 * With revised mode on, the AB button draws only questions marked "R" and the AM button stays
 * disabled; with nothing marked, the press shows an error naming the first group and opens
 * nothing. ExamWatch looks at the screen once it shows its first slot and leaves it with Esc.
 */
#include "../exam/ui/ExamFixture.h"

#include "app/MainMenu.h"
#include "exam/ExamDraw.h"
#include "exam/ui/ExamScreen.h"
#include "widgets/FlatButton.h"

namespace {

// The menu on synthetic banks of both categories; in the AB bank the statements of
// the revised-exam keys carry the mark "R" when marked is set.
struct Menu
{
    TestFolder folder;
    TestServices services;
    AppState state;
    std::unique_ptr<MainMenu> form;

    explicit Menu(bool marked = true)
    {
        state.services = services.services();
        state.am.bank = QuestionBank(syntheticBank(state.am.chapters, 0));
        QStringList ab = syntheticBank(state.ab.chapters, 10);
        if (marked) {
            // For each revised group, a record whose first five characters are one of the group's
            // keys gets "R" at index 15. The loop starts at the second entry.
            for (int g = 1; g <= kRevisedGroups; ++g) {
                for (int i = 1; i < ab.size(); ++i) {
                    if (revisedGroupKeys(g).contains(ab[i].left(5)))
                        ab[i][15] = QLatin1Char('R');
                }
            }
        }
        state.ab.bank = QuestionBank(ab);
        form = std::make_unique<MainMenu>(state);
    }

    FlatButton *button(const char *name) { return control<FlatButton>(form.get(), QString::fromLatin1(name)); }
};

// Once the exam screen is open and shows its first statement, runs check on it and
// leaves it with Esc.
struct ExamWatch : ModalWatch<ExamScreen>
{
    explicit ExamWatch(std::function<void(ExamScreen *)> check)
        : ModalWatch<ExamScreen>(
              std::move(check), [](ExamScreen *exam) { QTest::keyClick(exam, Qt::Key_Escape); },
              [](ExamScreen *exam) { return exam->session().currentSlot() == 0; })
    {
    }
};

} // namespace

class TestMenuExams : public QObject
{
    Q_OBJECT

private slots:
    void amExam();
    void abExamRunsOnTheABBank();
    void revisedExamKeepsTheAMButtonDisabled();
    void aBankThatFallsShortOpensNoExam();
};

void TestMenuExams::amExam()
{
    Menu m;
    FlatButton *esameP = m.button("EsamePp(0)");
    bool disabledMeanwhile = false;
    QVector<qint16> paper;
    {
        ExamWatch watch([&](ExamScreen *exam) {
            // Read while the exam is open; the button is enabled again once the exam is left.
            disabledMeanwhile = !esameP->isEnabled();
            paper = exam->session().paper();
            QCOMPARE(exam->session().category().id, CategoryId::AM);
            // The AM clock starts at 25 minutes, and the AM screen shows no flags.
            QCOMPARE(textOf(exam, QStringLiteral("TempoRim")), QStringLiteral("25 : 00"));
            QVERIFY(!control(exam, QStringLiteral("Bandiera(0)"))->isVisible());
        });
        esameP->click();
    }
    QVERIFY(disabledMeanwhile);
    QCOMPARE(paper.size(), 30);
    QVERIFY(esameP->isEnabled());

    // The next press draws a new paper.
    QVector<qint16> second;
    {
        ExamWatch watch([&](ExamScreen *exam) { second = exam->session().paper(); });
        esameP->click();
    }
    QCOMPARE(second.size(), 30);
    // Two draws from the same bank differ.
    QVERIFY(second != paper);
}

void TestMenuExams::abExamRunsOnTheABBank()
{
    Menu m;
    bool abBank = false;
    bool flags = false;
    QString clock;
    {
        ExamWatch watch([&](ExamScreen *exam) {
            abBank = exam->session().category().id == CategoryId::AB;
            flags = control(exam, QStringLiteral("Bandiera(2)"))->isVisible();
            clock = textOf(exam, QStringLiteral("TempoRim"));
        });
        m.button("EsameABp(0)")->click();
    }
    QVERIFY(abBank);
    QVERIFY(flags);
    // AB has 20 minutes; the exam leaves revised mode off and both buttons enabled.
    QCOMPARE(clock, QStringLiteral("20 : 00"));
    QVERIFY(!m.state.revisedExamMode);
    QVERIFY(m.button("EsameABp(0)")->isEnabled());
    QVERIFY(m.button("EsamePp(0)")->isEnabled());
}

void TestMenuExams::revisedExamKeepsTheAMButtonDisabled()
{
    Menu m;
    // RevisioneI turns revised mode on for the presses that follow.
    QTest::mouseClick(control(m.form.get(), QStringLiteral("RevisioneI")), Qt::LeftButton);
    QVERIFY(m.state.revisedExamMode);
    QVector<qint16> paper;
    {
        ExamWatch watch([&](ExamScreen *exam) {
            QCOMPARE(exam->session().kind(), PaperKind::RevisedAB);
            paper = exam->session().paper();
        });
        m.button("EsameABp(0)")->click();
    }
    QCOMPARE(paper.size(), 30);
    // Each drawn record carries the mark that Menu set.
    for (qint16 index : paper)
        QCOMPARE(m.state.ab.bank.record(index).at(15), QLatin1Char('R'));
    QVERIFY(m.state.revisedExamMode);
    QVERIFY(!m.button("EsamePp(0)")->isEnabled());
    QVERIFY(m.button("EsameABp(0)")->isEnabled());
    QVERIFY(!control(m.form.get(), QStringLiteral("Attendi"))->isVisible());
}

void TestMenuExams::aBankThatFallsShortOpensNoExam()
{
    // No record is marked, so no revised group can be filled.
    Menu m(false);
    QTest::mouseClick(control(m.form.get(), QStringLiteral("RevisioneI")), Qt::LeftButton);
    // Answers the error message.
    m.services.dialogs.buttons.enqueue(Dialogs::Ok);
    m.button("EsameABp(0)")->click();
    QCOMPARE(m.services.dialogs.messages.size(), 1);
    QCOMPARE(m.services.dialogs.messages.at(0).icon, Dialogs::Icon::Error);
    QVERIFY(m.services.dialogs.messages.at(0).text.contains(QStringLiteral("gruppo 1")));
    QVERIFY(m.button("EsameABp(0)")->isEnabled());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

QTEST_MAIN(TestMenuExams)
#include "tst_menuexams.moc"
