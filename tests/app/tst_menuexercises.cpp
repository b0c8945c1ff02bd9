/*
 * Tests the main menu's exercise buttons on banks written to a test folder. Each crossing button
 * opens a CrossingScreen on the set and figure count of its data row. The button is disabled while
 * the screen is open, and gets back both its enabled state and the focus once the screen is left
 * by Esci. The speed-limit button opens its screen when "limiti vel.txt" exists and stays enabled
 * meanwhile; without the file, it shows one message naming the file instead.
 */
#include "app/MainMenu.h"
#include "core/AppState.h"
#include "exercises/ui/CrossingScreen.h"
#include "exercises/ui/SpeedLimitScreen.h"
#include "widgets/FlatButton.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

namespace {

// The menu, loaded, on synthetic banks.
struct Menu
{
    TestFolder folder;
    TestServices services;
    AppState state;
    std::unique_ptr<MainMenu> form;

    Menu()
    {
        qputenv("TAVRI_DRIVES", "");
        state.services = services.services();
        folder.writeBank(QStringLiteral("TAVRI.SET"), syntheticBank(ChapterTable::ab(), 10));
        folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
        form = std::make_unique<MainMenu>(state);
        form->show();
        // The menu counts as loaded once its AB frame shows.
        QTRY_VERIFY(control(form.get(), QStringLiteral("FrameAB"))->isVisible());
    }

    FlatButton *button(const QString &name) { return control<FlatButton>(form.get(), name); }
};

// Leaves a screen by its exit button, as the candidate would.
template<typename Screen>
void leaveByEsci(Screen *screen)
{
    QTest::mouseClick(control(screen, QStringLiteral("Esci")), Qt::LeftButton);
}

} // namespace

class TestMenuExercises : public QObject
{
    Q_OBJECT

private slots:
    void crossingButtonsOpenTheirSets_data();
    void crossingButtonsOpenTheirSets();
    void speedLimitButtonStaysEnabled();
    void speedLimitButtonWithoutItsFile();
};

void TestMenuExercises::crossingButtonsOpenTheirSets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("figures");
    QTest::newRow("AM frame: Incroci: esercizi/soluzioni") << "IncrocioAB(0)" << 0 << 16;
    QTest::newRow("AB frame: Incroci: esercizi") << "IncrocioAB(1)" << 1 << 43;
}

void TestMenuExercises::crossingButtonsOpenTheirSets()
{
    QFETCH(QString, name);
    QFETCH(int, set);
    QFETCH(int, figures);
    Menu m;
    FlatButton *button = m.button(name);
    bool disabledMeanwhile = false;
    {
        ModalWatch<CrossingScreen> watch(
            [&](CrossingScreen *screen) {
                disabledMeanwhile = !button->isEnabled();
                QCOMPARE(screen->exercise().set(), set);
                QCOMPARE(screen->exercise().count(), figures);
            },
            leaveByEsci<CrossingScreen>, [](CrossingScreen *screen) { return screen->exercise().current() == 1; });
        button->click();
    }
    QVERIFY(disabledMeanwhile);
    QVERIFY(button->isEnabled());
    // Focus returns to the button that opened the screen.
    QCOMPARE(m.form->focusWidget(), button);
}

void TestMenuExercises::speedLimitButtonStaysEnabled()
{
    Menu m;
    m.folder.writeBytes(QStringLiteral("limiti vel.txt"), [] {
        QByteArray bytes;
        // Sixteen lines, one per category, with the number padded to two digits: for c = 1 the
        // line starts "01 01 050" and ends with CR LF.
        for (int c = 1; c <= 16; ++c)
            bytes += QStringLiteral("%1 01 050 Domanda della categoria %1\r\n").arg(c, 2, 10, QLatin1Char('0')).toLatin1();
        return bytes;
    }());
    FlatButton *button = m.button(QStringLiteral("LimVelocita"));
    bool enabledMeanwhile = false;
    {
        ModalWatch<SpeedLimitScreen> watch(
            [&](SpeedLimitScreen *screen) {
                enabledMeanwhile = button->isEnabled();
                // The quiz starts on category 1.
                QCOMPARE(screen->quiz().currentCategory(), 1);
            },
            leaveByEsci<SpeedLimitScreen>, [](SpeedLimitScreen *screen) { return screen->quiz().currentQuestion() == 1; });
        button->click();
    }
    // Unlike the crossing buttons, this button is not disabled while its screen is open, and no
    // message is asked.
    QVERIFY(enabledMeanwhile);
    QVERIFY(m.services.dialogs.messages.isEmpty());
}

void TestMenuExercises::speedLimitButtonWithoutItsFile()
{
    Menu m;
    // Answers the message about the missing file.
    m.services.dialogs.buttons.enqueue(Dialogs::Ok);
    m.button(QStringLiteral("LimVelocita"))->click();
    QCOMPARE(m.services.dialogs.messages.size(), 1);
    QVERIFY2(m.services.dialogs.messages.first().text.contains(QStringLiteral("limiti vel.txt")),
             qPrintable(m.services.dialogs.messages.first().text));
    QVERIFY(m.button(QStringLiteral("LimVelocita"))->isEnabled());
}

QTEST_MAIN(TestMenuExercises)
#include "tst_menuexercises.moc"
