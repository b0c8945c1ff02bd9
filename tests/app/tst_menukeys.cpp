/*
 * Drives the main menu from the keyboard. It checks which Ctrl and Alt combinations open the
 * settings form, and that the Esci button follows a setting saved there. It checks that Ctrl+S
 * asks for a language and writes STAMPA.HTM, a listing of the AB bank, then hands it to the
 * desktop service, and what happens when that file cannot be written or opened. It also checks
 * where Tab and the arrows move the focus. init clears five settings before each test, and each
 * test builds its own Menu, which writes synthetic banks and waits for the menu to load.
 */
#include "app/MainMenu.h"
#include "app/SettingsDialog.h"
#include "core/AppState.h"
#include "narration/ui/LanguageDialog.h"
#include "platform/SettingsStore.h"
#include "widgets/ImageBox.h"

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

#include <QCheckBox>
#include <QDir>

// The keys of the main menu that open the settings form and write the listing of the
// AB bank.
class TestMenuKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void settingsKeys_data();
    void settingsKeys();
    void exitButtonFollowsTheSettingsForm();
    void listingKeys_data();
    void listingKeys();
    void listingInTheChosenLanguage_data();
    void listingInTheChosenLanguage();
    void listingThatCannotBeWritten();
    void listingWithoutABrowser();
    void tabAndArrowsGoThroughTheMenus();
};

namespace {

// The first AB statement carries a French text.
const QString kFirstAB = makeRecord(QStringLiteral("11001"), 1, 5, QLatin1Char('V'),
                                    QStringLiteral("Il semaforo è rosso\tLe feu est rouge"));

// The main menu on synthetic banks in a program folder, loaded and shown.
struct Menu
{
    TestFolder folder;
    TestServices services;
    AppState state;
    std::unique_ptr<MainMenu> form;

    Menu()
    {
        QStringList ab = syntheticBank(ChapterTable::ab(), 10);
        // Replacing record 1 puts kFirstAB where the listing tests expect the first AB statement,
        // coded 11001 01 005.
        ab[1] = kFirstAB;
        folder.writeBank(QStringLiteral("TAVRI.SET"), ab);
        folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
        state.services = services.services();
        form = std::make_unique<MainMenu>(state);
        form->show();
        // The frame showing is taken as the menu having loaded its banks; the key tests start only
        // after that.
        QTRY_VERIFY(control(form.get(), QStringLiteral("FrameAB"))->isVisible());
    }

    // Key and modifiers arrive as ints because the data columns hold ints; both are cast back
    // here. The key goes to the focused widget, or to the form when nothing has focus.
    void key(int key, int modifiers)
    {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }

    bool exitShown() const { return control(form.get(), QStringLiteral("Esci"))->isVisible(); }
    QString listing() const { return folder.file(QStringLiteral("STAMPA.HTM")); }
};

// Reads the file as Latin-1 and returns an empty string if it cannot be opened. An empty string
// splits into one line, so the line count check then fails instead of crashing.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Leaves the language form by a click on flag, or by its close box for -1.
struct LanguageWatch : ModalWatch<LanguageDialog>
{
    // A flag of 0 or more is clicked in the check; the leave step closes the form in case it is
    // still open, which is the only way out for -1.
    explicit LanguageWatch(int flag)
        : ModalWatch<LanguageDialog>(
              [flag](LanguageDialog *form) {
                  if (flag >= 0)
                      QTest::mouseClick(control(form, QStringLiteral("Bandiera(%1)").arg(flag)), Qt::LeftButton);
              },
              [](LanguageDialog *form) { form->close(); })
    {
    }
};

} // namespace

void TestMenuKeys::init()
{
    // Cleared before every test, so a setting saved by one test (AutoC through Ok, for example)
    // cannot change the next.
    qputenv("TAVRI_DRIVES", "");
    for (const char *key : {"Autoscuola", "Stampa", "Scelta", "AvanzaQ", "AudioAut"})
        SettingsStore::write(QString::fromLatin1(key), QString());
}

void TestMenuKeys::settingsKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    // Only Ctrl+P, Ctrl+Alt+P and Ctrl+Alt+C open the form; adding Shift, dropping Ctrl, or Ctrl+C
    // alone must not.
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Alt+P") << int(Qt::Key_P) << int(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("Ctrl+Alt+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("Ctrl+Shift+P") << int(Qt::Key_P) << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << false;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Alt+Shift+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
                                      << false;
}

void TestMenuKeys::settingsKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    Menu m;
    if (opens) {
        // The form must be parented to the menu; it is left through its ExitP button.
        ModalWatch<SettingsDialog> watch(
            [&](SettingsDialog *settings) { QCOMPARE(settings->parentWidget(), m.form.get()); },
            [](SettingsDialog *settings) { QTest::mouseClick(control(settings, QStringLiteral("ExitP")), Qt::LeftButton); });
        m.key(key, modifiers);
    } else {
        m.key(key, modifiers);
        // No modal is up and no SettingsDialog was ever made as a child of the menu.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!m.form->findChild<SettingsDialog *>());
    }
    QVERIFY(m.form->isVisible());
}

void TestMenuKeys::exitButtonFollowsTheSettingsForm()
{
    Menu m;
    QVERIFY(m.exitShown());
    // Opens the form with Ctrl+P, clicks each named checkbox at (10,12), then leaves by the named
    // button. The empty leave step relies on the check always closing the form.
    const auto settingsWith = [&m](const QStringList &clicks, const char *leaveBy) {
        ModalWatch<SettingsDialog> watch(
            [&](SettingsDialog *settings) {
                for (const QString &name : clicks)
                    QTest::mouseClick(control<QCheckBox>(settings, name), Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
                QTest::mouseClick(control(settings, QString::fromLatin1(leaveBy)), Qt::LeftButton);
            },
            [](SettingsDialog *) {});
        m.key(Qt::Key_P, Qt::ControlModifier);
    };

    // Trace: AutoC toggled and saved with Ok hides Esci. Toggled again but left through ExitP, the
    // change is dropped and Esci stays hidden. Toggled a third time and saved with Ok, it shows
    // again.
    settingsWith({QStringLiteral("AutoC")}, "Ok");
    QVERIFY(!m.exitShown());
    settingsWith({QStringLiteral("AutoC")}, "ExitP");
    QVERIFY(!m.exitShown());
    settingsWith({QStringLiteral("AutoC")}, "Ok");
    QVERIFY(m.exitShown());
}

void TestMenuKeys::listingKeys_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("lists");
    // Only plain Ctrl+S writes the listing; with Shift, with Alt or without Ctrl nothing is
    // written or opened.
    QTest::newRow("Ctrl+S") << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift+S") << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Alt+S") << int(Qt::ControlModifier | Qt::AltModifier) << false;
    QTest::newRow("S") << int(Qt::NoModifier) << false;
}

void TestMenuKeys::listingKeys()
{
    QFETCH(int, modifiers);
    QFETCH(bool, lists);
    Menu m;
    if (lists) {
        LanguageWatch watch(0);
        m.key(Qt::Key_S, modifiers);
    } else {
        m.key(Qt::Key_S, modifiers);
        QVERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(QFile::exists(m.listing()), lists);
    // The written file is passed once to the desktop service when listing, and nothing is passed
    // otherwise.
    QCOMPARE(m.services.desktop.opened, lists ? QStringList{m.listing()} : QStringList());
    // The Attendi notice must be hidden again once the listing is done.
    QVERIFY(!control(m.form.get(), QStringLiteral("Attendi"))->isVisible());
    QVERIFY(m.services.dialogs.messages.isEmpty());
}

// The flag clicked (-1: the form closed without one), the language before, the text of
// the first statement listed and the language after.
void TestMenuKeys::listingInTheChosenLanguage_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("firstText");
    QTest::addColumn<int>("after");
    // The French row shows the French text. German has none, so the Italian one is listed, with è
    // written as &#232;. Closing without a flag keeps whichever language was set before.
    QTest::newRow("French") << 1 << 0 << "Le feu est rouge" << 1;
    QTest::newRow("German, Italian where missing") << 2 << 0 << "Il semaforo &#232; rosso" << 2;
    QTest::newRow("no flag keeps French") << -1 << 1 << "Le feu est rouge" << 1;
    QTest::newRow("no flag at start: Italian") << -1 << 0 << "Il semaforo &#232; rosso" << 0;
}

void TestMenuKeys::listingInTheChosenLanguage()
{
    QFETCH(int, flag);
    QFETCH(int, before);
    QFETCH(QString, firstText);
    QFETCH(int, after);
    Menu m;
    // The language is set before the key so that the rows where no flag is clicked show it is
    // kept.
    m.state.languageIndex = before;
    {
        LanguageWatch watch(flag);
        m.key(Qt::Key_S, Qt::ControlModifier);
    }
    QCOMPARE(m.state.languageIndex, after);
    const QStringList lines = readAll(m.listing()).split(QStringLiteral("\r\n"));
    // Three lines before the rows, three per AB statement, the closing line and the
    // empty text after its CR LF: the AB bank alone, from its first statement.
    QCOMPARE(lines.size(), 3 + 3 * 7165 + 1 + 1);
    QCOMPARE(lines.at(4), QStringLiteral("\t<td width=100 valign=top>11001 01 005</td>\t<td width=20 valign=top>V</td>\t<td>")
                              + firstText + QStringLiteral("</td>"));
    QVERIFY(lines.at(3 * 7165 + 1).contains(QStringLiteral("Affermazione 7165 del capitolo 25")));
}

void TestMenuKeys::listingThatCannotBeWritten()
{
    Menu m;
    // A folder created at the listing's path makes writing the file fail while the path stays
    // known.
    QVERIFY(QDir().mkpath(m.listing()));
    // Ok is queued for the error message this test expects.
    m.services.dialogs.buttons.enqueue(Dialogs::Ok);
    {
        LanguageWatch watch(0);
        m.key(Qt::Key_S, Qt::ControlModifier);
    }
    QCOMPARE(m.services.dialogs.messages.size(), 1);
    const auto &shown = m.services.dialogs.messages.first();
    QCOMPARE(shown.icon, Dialogs::Icon::Error);
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(m.listing())), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(QStringLiteral("non è stato creato")), qPrintable(shown.text));
    QVERIFY(m.services.desktop.opened.isEmpty());
    QVERIFY(!control(m.form.get(), QStringLiteral("Attendi"))->isVisible());
    // The folder is left where it was, so the failure does not remove what stood at the path.
    QVERIFY(QFileInfo(m.listing()).isDir());
}

void TestMenuKeys::listingWithoutABrowser()
{
    Menu m;
    // The desktop service reports failure, yet it is still asked to open the file. The written
    // listing stays, and one warning naming the file and a browser is shown.
    m.services.desktop.opens = false;
    m.services.dialogs.buttons.enqueue(Dialogs::Ok);
    {
        LanguageWatch watch(0);
        m.key(Qt::Key_S, Qt::ControlModifier);
    }
    QCOMPARE(m.services.desktop.opened, QStringList{m.listing()});
    QVERIFY(QFile::exists(m.listing()));
    QCOMPARE(m.services.dialogs.messages.size(), 1);
    const auto &shown = m.services.dialogs.messages.first();
    QCOMPARE(shown.icon, Dialogs::Icon::Warning);
    QVERIFY2(shown.text.contains(QDir::toNativeSeparators(m.listing())), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(QStringLiteral("browser")), qPrintable(shown.text));
    QVERIFY(!control(m.form.get(), QStringLiteral("Attendi"))->isVisible());
}

// Tab goes through the A and B menu, then the AM menu, passing the road picture's hidden
// switch by; the arrows go to the nearest button their way.
void TestMenuKeys::tabAndArrowsGoThroughTheMenus()
{
    Menu m;
    // Tab is counted from the first AB exam button. Seven presses end on Esci, and none lands on a
    // control not listed.
    control(m.form.get(), QStringLiteral("EsameABp(0)"))->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 7; ++i) {
        m.key(Qt::Key_Tab, Qt::NoModifier);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"ArgomentoAB", "IncrocioAB(1)", "LimVelocita", "EsamePp(0)", "ArgomentoP", "IncrocioAB(0)",
                                 "Esci"}));
    control(m.form.get(), QStringLiteral("EsameABp(0)"))->setFocus(Qt::TabFocusReason);
    // Down from the exam button reaches the practice button below it, and Up returns.
    m.key(Qt::Key_Down, Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ArgomentoAB"));
    m.key(Qt::Key_Up, Qt::NoModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("EsameABp(0)"));
}

QTEST_MAIN(TestMenuKeys)
#include "tst_menukeys.moc"
