#include "SheetFixture.h"

#include "practice/ui/TopicScreen.h"
#include "widgets/Design.h"
#include "widgets/FlatButton.h"

#include <algorithm>

namespace {

// Both categories' banks filled chapter by chapter: stems of four statements.
struct Banks
{
    TestFolder folder;
    TestServices services;
    AppState state;

    Banks()
    {
        state.services = services.services();
        state.ab.bank = QuestionBank(syntheticBank(state.ab.chapters, state.ab.chapterCodeOffset));
        state.am.bank = QuestionBank(syntheticBank(state.am.chapters, state.am.chapterCodeOffset));
    }
};

} // namespace

class TestTopicScreen : public QObject
{
    Q_OBJECT

private slots:
    void chapterButtons_data();
    void chapterButtons();
    void chapterButtonPractisesItsChapter();
    void chapterOpenedByKeyboard();
};

void TestTopicScreen::chapterButtons_data()
{
    QTest::addColumn<bool>("abBank");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("lastCaption");
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("AB") << true << "ArgomentiAB" << "Patente A e B" << 25 << "Elementi costitutivi del veicolo" << true;
    QTest::newRow("AM") << false << "ArgomentiP" << "Patente Ciclomotore" << 10 << "Educazione alla legalità" << false;
}

void TestTopicScreen::chapterButtons()
{
    QFETCH(bool, abBank);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, buttons);
    QFETCH(QString, lastCaption);
    QFETCH(bool, twoColumns);
    Banks b;
    TopicScreen form(b.state, abBank ? b.state.ab : b.state.am);
    QCOMPARE(form.objectName(), name);
    QCOMPARE(textOf(&form, QStringLiteral("Label1")), title);
    QCOMPARE(form.findChildren<FlatButton *>(QRegularExpression(QStringLiteral("^ArgP\\("))).size(), buttons);
    auto *last = control<FlatButton>(&form, Design::arrayName(QStringLiteral("ArgP"), buttons - 1));
    QCOMPARE(last->text(), lastCaption);
    QCOMPARE(last->backColor(), QColor(192, 255, 255));
    auto *first = control<FlatButton>(&form, QStringLiteral("ArgP(0)"));
    QCOMPARE(last->x() > first->x(), twoColumns);
    QCOMPARE(control<FlatButton>(&form, QStringLiteral("Esci"))->text(), QStringLiteral("Uscita"));
}

void TestTopicScreen::chapterButtonPractisesItsChapter()
{
    Banks b;
    TopicScreen form(b.state, b.state.ab);
    form.show();
    auto *button = control<FlatButton>(&form, QStringLiteral("ArgP(1)"));
    const ChapterRange range = *b.state.ab.chapters.find(2);

    QList<PracticeList> lists;
    for (int press = 0; press < 2; ++press) {
        bool disabledMeanwhile = false;
        QString sheetName;
        QString sheetTitle;
        {
            ModalWatch<PracticeSheetScreen> watch(
                [&](PracticeSheetScreen *sheet) {
                    disabledMeanwhile = !button->isEnabled();
                    sheetName = sheet->objectName();
                    sheetTitle = sheet->windowTitle();
                    lists << sheet->sheet().list();
                },
                [](PracticeSheetScreen *sheet) { QTest::mouseClick(control<QWidget>(sheet, QStringLiteral("Esci")), Qt::LeftButton); },
                [](PracticeSheetScreen *sheet) { return sheet->sheet().currentPosition() == 1; });
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(disabledMeanwhile);
        QCOMPARE(sheetName, QStringLiteral("SchedaAB"));
        QCOMPARE(sheetTitle, QStringLiteral("TAVRI - Esercitazione AB: ") + b.state.ab.chapterNames.at(1));
        QVERIFY(button->isEnabled());
    }
    // Chapter 2 whole, each block of four in its place, mixed anew at each press.
    for (const PracticeList &list : lists) {
        QCOMPARE(list.size(), range.last - range.first + 1);
        for (int s = 0; s < list.size(); s += 4) {
            PracticeList block = list.mid(s, 4);
            std::sort(block.begin(), block.end());
            QCOMPARE(block, indexRun(range.first + s, qMin(range.first + s + 3, range.last)));
        }
    }
    QVERIFY(lists[0] != lists[1]);
}

// Tab goes down the first column, the arrows go their way, Enter practises the chapter
// of the button reached, the button has the focus again once the sheet is left with Esc,
// and Esc leaves the screen.
void TestTopicScreen::chapterOpenedByKeyboard()
{
    Banks b;
    TopicScreen form(b.state, b.state.ab);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto focused = [&form] {
        return form.focusWidget() && form.focusWidget() != &form ? form.focusWidget()->objectName() : QString();
    };
    // The screen opens on its first chapter; Tab goes on to the second.
    QCOMPARE(focused(), QStringLiteral("ArgP(0)"));
    QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("ArgP(1)"));
    QTest::keyClick(form.focusWidget(), Qt::Key_Right);
    QCOMPARE(focused(), QStringLiteral("ArgP(14)"));

    // While the sheet is open the chapter's button is disabled and nothing behind the
    // sheet has the focus: Qt would pass it to the next button, which a screen reader
    // would announce before the sheet. The sheet opens on its "Vero".
    QString title;
    QString focusBehind;
    QString focusOnSheet;
    {
        ModalWatch<PracticeSheetScreen> watch([&](PracticeSheetScreen *sheet) {
                                                  title = sheet->windowTitle();
                                                  focusBehind = focused();
                                                  focusOnSheet = sheet->focusWidget()->objectName();
                                              },
                                              [](PracticeSheetScreen *sheet) { QTest::keyClick(sheet, Qt::Key_Escape); },
                                              [](PracticeSheetScreen *sheet) { return sheet->sheet().currentPosition() == 1; });
        QTest::keyClick(form.focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(title, QStringLiteral("TAVRI - Esercitazione AB: ") + b.state.ab.chapterNames.at(14));
    QCOMPARE(focusBehind, QString());
    QCOMPARE(focusOnSheet, QStringLiteral("VeroI"));
    QCOMPARE(focused(), QStringLiteral("ArgP(14)"));
    QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
    QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestTopicScreen)
#include "tst_topicscreen.moc"
