/*
 * Drives the custom topics screen, which shows a category's topic file as paged buttons, along
 * with the screens that open it and that it opens. Each test first writes the topic file through
 * SheetFixture; Topics then shows the screen and waits until its list is read. Clicking a topic
 * opens a practice sheet, which the tests inspect through ModalWatch. TopicScreen hands over to
 * the custom screen when the category's file is present. JumpCatcher closes any jump dialog that
 * Ctrl+B opens, so key tests can count dialogs without staying blocked in them.
 */
#include "SheetFixture.h"

#include "practice/ui/CustomTopicsScreen.h"
#include "practice/ui/JumpDialog.h"
#include "practice/ui/TopicScreen.h"
#include "widgets/Design.h"
#include "widgets/FlatButton.h"

#include <algorithm>

namespace {

// Blocks 11001 (indices 1-2), 11002 (3-5) and 11003 (6).
const QList<BlockLayout> kBlocks{{1, 2, 0}, {2, 3, 0}, {3, 1, 0}};

// The custom topics screen shown on its own, past the reading of its list.
struct Topics
{
    CustomTopicsScreen form;

    explicit Topics(SheetFixture &f) : form(f.state, f.category())
    {
        form.show();
        // Blocks until the control "Basso" is visible; the tests take that as the point where the
        // list has been read and laid out.
        QTRY_VERIFY(control(&form, QStringLiteral("Basso"))->isVisible());
    }

    // Topic buttons are named ArgP(0), ArgP(1) and so on, and i is the position on the current
    // page.
    FlatButton *button(int i) { return control<FlatButton>(&form, Design::arrayName(QStringLiteral("ArgP"), i)); }
    bool shown(const QString &name) { return control(&form, name)->isVisible(); }
    void click(const QString &name) { QTest::mouseClick(control(&form, name), Qt::LeftButton); }
};

// The caption as a button draws it: "&&" is an "&", a lone "&" marks the access key
// and is not drawn.
QString drawnCaption(const QAbstractButton *button)
{
    // A "&" moves on and draws the next character, so "&&" draws one "&" and "&S" draws "S"; a "&"
    // at the very end draws nothing.
    const QString text = button->text();
    QString drawn;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && ++i >= text.size())
            break;
        drawn += text.at(i);
    }
    return drawn;
}

// Builds count topics of two lines each, all on block 11001, as raw bytes for writeBytes.
QByteArray numberedTopics(int count)
{
    QByteArray text;
    for (int t = 1; t <= count; ++t)
        text += "[1  Argomento " + QByteArray::number(t) + "\r\n11001\r\n";
    return text;
}

// Runs while it lives: rejects any jump dialog that opens and counts it.
struct JumpCatcher
{
    int opened = 0;
    QString name;
    QTimer poll;

    JumpCatcher()
    {
        // Polls every 5 ms; a modal dialog runs its own event loop, so the timer still fires while
        // a key click is blocked inside it.
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            if (auto *jump = qobject_cast<JumpDialog *>(QApplication::activeModalWidget())) {
                ++opened;
                name = jump->objectName();
                // Clicking ExitP closes the dialog, which lets the blocked key click return.
                QTest::mouseClick(control(jump, QStringLiteral("ExitP")), Qt::LeftButton);
            }
        });
        poll.start();
    }
};

} // namespace

class TestCustomTopicsScreen : public QObject
{
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void coloursAndCaptions();
    void topicPractisesItsBlocksInWrittenOrder();
    void faultyTopicsAreNamedAndLeftOut();
    void topicScreenHandsOver();
    void keysTurnPagesAndLeave();
    void ctrlBOpensTheJumpDialog_data();
    void ctrlBOpensTheJumpDialog();
};

void TestCustomTopicsScreen::pages_data()
{
    QTest::addColumn<bool>("abBank");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("perPage");
    // Pages hold 26 topic buttons for AB and 22 for AM, and each row writes one topic more than a
    // page holds.
    QTest::newRow("AB") << true << "SeqPerAB" << "Patente A e B (sequenza personalizzata)" << 26;
    QTest::newRow("AM") << false << "SeqPerAM" << "Patente AM (sequenza personalizzata)" << 22;
}

void TestCustomTopicsScreen::pages()
{
    QFETCH(bool, abBank);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, perPage);
    SheetFixture f(kBlocks, abBank);
    f.folder.writeBytes(f.category().topicListFile, numberedTopics(perPage + 1));
    Topics t(f);
    QCOMPARE(t.form.objectName(), name);
    QCOMPARE(textOf(&t.form, QStringLiteral("Label1")), title);
    QVERIFY(f.services.dialogs.messages.isEmpty());

    // Page 1: every button, the down arrow only.
    for (int i = 0; i < perPage; ++i)
        QVERIFY(t.button(i)->isVisible());
    // The last button on page 1 shows topic number perPage.
    QCOMPARE(t.button(perPage - 1)->text(), QStringLiteral("Argomento %1").arg(perPage));
    // Button perPage/2 lies to the right of button 0, so the buttons fill two columns.
    QVERIFY(t.button(perPage / 2)->x() > t.button(0)->x());
    QVERIFY(!t.shown(QStringLiteral("Alto")) && !t.shown(QStringLiteral("Alto_")));
    QVERIFY(t.shown(QStringLiteral("Basso_")));

    // Page 2: the last topic on the first button, both arrows while a page follows.
    t.click(QStringLiteral("Basso_"));
    QCOMPARE(t.form.page(), 2);
    QVERIFY(t.button(0)->isVisible());
    QCOMPARE(t.button(0)->text(), QStringLiteral("Argomento %1").arg(perPage + 1));
    // A button's tag is twice the topic's index in the file: topic perPage+1 has index perPage, so
    // its tag is 2 * perPage.
    QCOMPARE(Design::tag(t.button(0)).toInt(), 2 * perPage);
    QVERIFY(!t.button(1)->isVisible());
    QVERIFY(t.shown(QStringLiteral("Alto")));
    // With perPage+1 topics, the AB screen still offers a page 3, while the AM screen ends at page
    // 2.
    QCOMPARE(t.shown(QStringLiteral("Basso")), abBank);
    if (abBank) {
        // Page 3 holds no topic: no buttons, no arrow down.
        t.click(QStringLiteral("Basso"));
        QCOMPARE(t.form.page(), 3);
        for (int i = 0; i < perPage; ++i)
            QVERIFY(!t.button(i)->isVisible());
        QVERIFY(!t.shown(QStringLiteral("Basso")));
        t.click(QStringLiteral("Alto_"));
    }
    t.click(QStringLiteral("Alto"));
    QCOMPARE(t.form.page(), 1);
    QVERIFY(t.button(perPage - 1)->isVisible());
}

void TestCustomTopicsScreen::coloursAndCaptions()
{
    SheetFixture f(kBlocks);
    // The flag is the character right after "[": "[1abCiano" is cyan, while "[x1 Altro" is yellow
    // because its "1" comes too late.
    f.folder.writeBytes(QStringLiteral("argomenti.txt"),
                        "[1abCiano\r\n11001\r\n[0  Giallo\r\n11001\r\n[   Bianco\r\n11001\r\n[x1 Altro\r\n11001\r\n"
                        "[1  Sosta & fermata\r\n11001\r\n[0  R&D && &&&\r\n11001\r\n");
    Topics t(f);
    const QColor cyan(128, 255, 255);
    const QColor yellow(255, 255, 128);
    // An "&" a school writes is shown, and makes no access key.
    const QStringList captions{"Ciano", "Giallo", "Bianco", "Altro", "Sosta & fermata", "R&D && &&&"};
    const QList<QColor> colours{cyan, yellow, yellow, yellow, cyan, yellow};
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(drawnCaption(t.button(i)), captions[i]);
        // An empty mnemonic shows that every "&" the school wrote was doubled in the button text.
        QCOMPARE(QKeySequence::mnemonic(t.button(i)->text()), QKeySequence());
        QCOMPARE(t.button(i)->backColor(), colours[i]);
        QCOMPARE(t.button(i)->hoverColor(), colours[i]);
        // Tags run 0, 2, 4 and so on by topic position.
        QCOMPARE(Design::tag(t.button(i)).toInt(), 2 * i);
    }
    // Six topics leave the seventh button hidden.
    QVERIFY(!t.button(captions.size())->isVisible());
}

void TestCustomTopicsScreen::topicPractisesItsBlocksInWrittenOrder()
{
    SheetFixture f(kBlocks);
    // The topic lists 11003 first, then 11001 twice, then 11002.
    f.folder.writeBytes(QStringLiteral("argomenti.txt"), "[1  Misto\r\n11003\r\n11001\r\n11001\r\n11002\r\n");
    Topics t(f);
    PracticeList list;
    int blocks = 0;
    bool disabledMeanwhile = false;
    QString title;
    {
        // The first function records the sheet's title, list and block count, and whether topic
        // button 0 is disabled meanwhile. The second sends Ctrl+B to the sheet. The third checks
        // that the sheet stands at position 1.
        ModalWatch<PracticeSheetScreen> watch(
            [&](PracticeSheetScreen *sheet) {
                title = sheet->windowTitle();
                list = sheet->sheet().list();
                blocks = sheet->sheet().blockCount();
                disabledMeanwhile = !t.button(0)->isEnabled();
            },
            [](PracticeSheetScreen *sheet) { QTest::keyClick(sheet, Qt::Key_B, Qt::ControlModifier); },
            [](PracticeSheetScreen *sheet) { return sheet->sheet().currentPosition() == 1; });
        t.click(QStringLiteral("ArgP(0)"));
    }
    // The topic button is disabled while its sheet is open and enabled again afterwards.
    QVERIFY(disabledMeanwhile);
    QVERIFY(t.button(0)->isEnabled());
    QCOMPARE(title, QStringLiteral("TAVRI - Esercitazione AB: Misto"));
    // 11003 first, then 11001 written twice in a row: one block with each statement twice.
    QCOMPARE(blocks, 3);
    QCOMPARE(list.size(), 8);
    // Index 6 is the only statement of 11003. 11001's two statements then appear twice each and
    // 11002's three once, giving 1 + 4 + 3 = 8 entries.
    QCOMPARE(list[0], qint16(6));
    PracticeList twice = list.mid(1, 4);
    // The order within a block is not fixed, so each block's slice is sorted before it is
    // compared.
    std::sort(twice.begin(), twice.end());
    QCOMPARE(twice, (PracticeList{1, 1, 2, 2}));
    PracticeList last = list.mid(5);
    std::sort(last.begin(), last.end());
    QCOMPARE(last, indexRun(3, 5));
}

void TestCustomTopicsScreen::faultyTopicsAreNamedAndLeftOut()
{
    SheetFixture f(kBlocks);
    f.folder.writeBytes(QStringLiteral("argomenti.txt"),
                        "[1  Vuoto\r\n\r\n[1  Buono\r\n11002\r\n[1  Sbagliato\r\n11009\r\n[0  Ultimo\r\n11001");
    // Queues the Ok answer for the single error message the screen shows.
    f.services.dialogs.buttons << Dialogs::Ok;
    Topics t(f);
    // All the problems go into one message, not one message per topic.
    QCOMPARE(f.services.dialogs.messages.size(), 1);
    const QString message = f.services.dialogs.messages[0].text;
    QVERIFY2(message.contains(QStringLiteral("\"argomenti.txt\"")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("argomenti.txt, riga 1: l'argomento \"Vuoto\" non ha nessun blocco")));
    QVERIFY(message.contains(QStringLiteral("argomenti.txt, riga 6: il blocco 11009 non c'è nel file delle domande")));
    QVERIFY(message.contains(QStringLiteral("argomenti.txt, riga 8: l'ultima riga non finisce con un a capo (CR LF)")));
    QCOMPARE(f.services.dialogs.messages[0].icon, Dialogs::Icon::Error);
    // The good topic keeps its place, the second button.
    QVERIFY(!t.button(0)->isVisible());
    QVERIFY(t.button(1)->isVisible());
    QCOMPARE(t.button(1)->text(), QStringLiteral("Buono"));
    QVERIFY(!t.button(2)->isVisible());
    QVERIFY(!t.button(3)->isVisible());
}

void TestCustomTopicsScreen::topicScreenHandsOver()
{
    SheetFixture f(kBlocks, false);
    // The AM topic file is argomentiAM.txt; when it is present, TopicScreen opens the custom
    // screen.
    f.folder.writeBytes(QStringLiteral("argomentiAM.txt"), "[1  Unico\r\n11001\r\n");
    TopicScreen topics(f.state, f.category());
    QString opened;
    {
        ModalWatch<CustomTopicsScreen> watch(
            [&](CustomTopicsScreen *custom) { opened = custom->objectName(); },
            [](CustomTopicsScreen *custom) { QTest::mouseClick(control(custom, QStringLiteral("Esci")), Qt::LeftButton); },
            [](CustomTopicsScreen *custom) { return control(custom, QStringLiteral("ArgP(0)"))->isVisible(); });
        topics.show();
        QTRY_VERIFY(!topics.isVisible());
    }
    QCOMPARE(opened, QStringLiteral("SeqPerAM"));
    QCOMPARE(topics.result(), int(QDialog::Accepted));
}

void TestCustomTopicsScreen::ctrlBOpensTheJumpDialog_data()
{
    QTest::addColumn<bool>("custom");
    QTest::addColumn<bool>("abBank");
    QTest::newRow("topic screen, AB") << false << true;
    QTest::newRow("custom topics, AM") << true << false;
}

void TestCustomTopicsScreen::ctrlBOpensTheJumpDialog()
{
    QFETCH(bool, custom);
    QFETCH(bool, abBank);
    SheetFixture f(kBlocks, abBank);
    f.folder.writeBytes(f.category().topicListFile, numberedTopics(1));
    std::unique_ptr<QDialog> form;
    if (custom) {
        form = std::make_unique<CustomTopicsScreen>(f.state, f.category());
    } else {
        // For the topic screen case the file is removed, so the test stays on TopicScreen itself.
        QFile::remove(f.folder.file(f.category().topicListFile));
        form = std::make_unique<TopicScreen>(f.state, f.category());
    }
    form->show();
    // Lets the screen finish showing before the catcher starts polling.
    QTest::qWait(20);
    JumpCatcher catcher;
    // Ctrl+Shift+B, Alt+B and a bare B open nothing; only Ctrl+B with no other modifier does.
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(form.get(), Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(form.get(), Qt::Key_B);
    QCOMPARE(catcher.opened, 0);
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(catcher.opened, 1);
    // The jump dialog is named after the category, BloccoAB or BloccoAM.
    QCOMPARE(catcher.name, abBank ? QStringLiteral("BloccoAB") : QStringLiteral("BloccoAM"));
    // The screen stays open after the jump dialog closes.
    QVERIFY(form->isVisible());
}

// PageDown and PageUp turn the pages as far as there are pages, Tab goes down the first
// column, and Esc leaves as "Uscita" does.
void TestCustomTopicsScreen::keysTurnPagesAndLeave()
{
    SheetFixture f(kBlocks, false);
    // 30 topics at 22 per page make two pages, so a second PageDown stays on page 2 and a second
    // PageUp stays on page 1.
    f.folder.writeBytes(f.category().topicListFile, numberedTopics(30));
    Topics t(f);
    QList<int> pages;
    for (const auto key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp}) {
        QTest::keyClick(&t.form, key);
        pages << t.form.page();
    }
    QCOMPARE(pages, (QList<int>{2, 2, 1, 1}));
    // The screen opened on its first topic; Tab goes on to the second.
    QCOMPARE(t.form.focusWidget(), t.button(0));
    // Tab moves from button 0 to button 1, which is the next one down the first column.
    QTest::keyClick(t.form.focusWidget(), Qt::Key_Tab);
    QCOMPARE(t.form.focusWidget(), t.button(1));
    // Esc hides the screen, just as leaving through its exit does.
    QTest::keyClick(t.form.focusWidget(), Qt::Key_Escape);
    QVERIFY(!t.form.isVisible());
}

QTEST_MAIN(TestCustomTopicsScreen)
#include "tst_customtopicsscreen.moc"
