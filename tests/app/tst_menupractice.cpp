/*
 * Clicks each category's practice button on a menu that is built but never shown. It checks that
 * the topic screen it opens carries the name expected for that category, and that the button is
 * disabled while that screen is open and enabled again once the screen is left through its Esci
 * button.
 */
#include "app/MainMenu.h"
#include "core/AppState.h"
#include "practice/ui/TopicScreen.h"
#include "widgets/FlatButton.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

// "Esercitazione per argomento" opens the topic screen of its category.
class TestMenuPractice : public QObject
{
    Q_OBJECT

private slots:
    void practiceButtonOpensTheTopics_data();
    void practiceButtonOpensTheTopics();
};

void TestMenuPractice::practiceButtonOpensTheTopics_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("screen");
    QTest::newRow("AB") << "ArgomentoAB" << "ArgomentiAB";
    QTest::newRow("AM") << "ArgomentoP" << "ArgomentiP";
}

void TestMenuPractice::practiceButtonOpensTheTopics()
{
    QFETCH(QString, button);
    QFETCH(QString, screen);
    TestFolder folder;
    TestServices services;
    AppState state;
    state.services = services.services();
    MainMenu menu(state);
    auto *practice = control<FlatButton>(&menu, button);
    bool disabledMeanwhile = false;
    QString opened;
    {
        ModalWatch<TopicScreen> watch(
            [&](TopicScreen *topics) {
                disabledMeanwhile = !practice->isEnabled();
                opened = topics->objectName();
            },
            [](TopicScreen *topics) { QTest::mouseClick(control<QWidget>(topics, QStringLiteral("Esci")), Qt::LeftButton); });
        // click() is used because the menu is not shown, so no mouse event is needed to trigger
        // the button.
        practice->click();
    }
    QCOMPARE(opened, screen);
    // Read inside the watch while the topic screen was open; the next line checks the button came
    // back afterwards.
    QVERIFY(disabledMeanwhile);
    QVERIFY(practice->isEnabled());
}

QTEST_MAIN(TestMenuPractice)
#include "tst_menupractice.moc"
