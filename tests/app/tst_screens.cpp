/*
 * Runs checks over every screen of the program. A shared list of FormBuilder rows, each building
 * one screen on a fresh ExamFixture, feeds the background, help hint and screen reader tests. The
 * titles test keeps its own longer list. The checks cover each screen's background colour, the F1
 * hint not covering controls at two screen sizes, accessible names, roles and Tab reach of every
 * acting control, the window titles, and the button captions of Qt's own message boxes.
 * initTestCase installs the Italian translations first and stops the whole suite if they are
 * missing.
 */
#include "../exam/ui/ExamFixture.h"

#include "app/MainMenu.h"
#include "app/QuestionCountDialog.h"
#include "app/SettingsDialog.h"
#include "app/Translations.h"
#include "exam/ui/ExamScreen.h"
#include "exam/ui/ReviewScreen.h"
#include "exercises/ui/CrossingScreen.h"
#include "exercises/ui/SpeedLimitScreen.h"
#include "results/SqliteResultsStore.h"
#include "results/ui/HistoryScreen.h"
#include "narration/ui/LanguageDialog.h"
#include "platform/desktop/QtDialogs.h"
#include "practice/ui/CustomTopicsScreen.h"
#include "practice/ui/JumpDialog.h"
#include "practice/ui/PracticeSheetScreen.h"
#include "practice/ui/TopicScreen.h"
#include "widgets/Design.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QMessageBox>

#include <functional>
#include <memory>

// What every screen of the program shares: its designed background, and Qt's own
// dialogs speaking Italian.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void backgrounds_data();
    void backgrounds();
    void helpHintCoversNothing_data();
    void helpHintCoversNothing();
    void screenReadersNameEveryControl_data();
    void screenReadersNameEveryControl();
    void titles_data();
    void titles();
    void standardDialogsSpeakItalian_data();
    void standardDialogsSpeakItalian();
};

void TestScreens::initTestCase()
{
    QVERIFY2(installItalianTranslations(*QCoreApplication::instance()), "qtbase_it is not installed");
}

namespace {

// A history file of its own, made before the screen that reads it and gone after it.
struct OwnHistory
{
    // dir is declared before store, so the folder exists when the store's path is taken from it.
    QTemporaryDir dir;
    SqliteResultsStore store{dir.filePath(QStringLiteral("storico.sqlite"))};
    OwnHistory() { store.open(); }
};

// OwnHistory is the first base, so its store is built and opened before the HistoryScreen base
// that is given it. It is also destroyed after that screen.
struct HistoryForm : OwnHistory, HistoryScreen
{
    explicit HistoryForm(AppState &state) : HistoryScreen(state, store, HistoryScreen::DrillOpener()) {}
};

} // namespace

using FormBuilder = std::function<std::unique_ptr<QWidget>(ExamFixture &)>;
// Needed so a std::function can be stored in a QTest data column.
Q_DECLARE_METATYPE(FormBuilder)

void TestScreens::backgrounds_data()
{
    QTest::addColumn<FormBuilder>("build");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    // Only the menu row writes banks, since the menu loads them itself; the other rows take the
    // fixture's state.
    QTest::newRow("main menu") << FormBuilder([](ExamFixture &f) {
        f.folder.writeBank(QStringLiteral("TAVRI.SET"), syntheticBank(ChapterTable::ab(), 10));
        f.folder.writeBank(QStringLiteral("TAVRI_AM.SET"), syntheticBank(ChapterTable::am(), 0));
        return std::make_unique<MainMenu>(f.state);
    }) << "MainF" << QColor(Qt::white);
    QTest::newRow("exam") << FormBuilder([](ExamFixture &f) { return std::make_unique<ExamScreen>(f.state, *f.session); })
                          << "EsameAM" << Design::bgr(0x00D7E6D1);
    QTest::newRow("review") << FormBuilder([](ExamFixture &f) {
        return std::make_unique<ReviewScreen>(f.state, *f.session);
    }) << "EsameAM2" << QColor(250, 199, 217);
    QTest::newRow("history") << FormBuilder([](ExamFixture &f) { return std::make_unique<HistoryForm>(f.state); })
                             << "Storico" << QColor(Qt::white);
    QTest::newRow("topics") << FormBuilder([](ExamFixture &f) {
        return std::make_unique<TopicScreen>(f.state, f.state.ab);
    }) << "ArgomentiAB" << QColor(Qt::white);
    QTest::newRow("practice sheet") << FormBuilder([](ExamFixture &f) {
        return std::make_unique<PracticeSheetScreen>(f.state, f.state.ab, f.session->paper());
    }) << "SchedaAB" << QColor(Qt::white);
    QTest::newRow("custom topics") << FormBuilder([](ExamFixture &f) {
        return std::make_unique<CustomTopicsScreen>(f.state, f.state.am);
    }) << "SeqPerAM" << QColor(Qt::white);
    QTest::newRow("crossings") << FormBuilder([](ExamFixture &f) { return std::make_unique<CrossingScreen>(f.state, 1); })
                               << "IncrociAB" << QColor(Qt::white);
    QTest::newRow("speed limits") << FormBuilder([](ExamFixture &f) {
        return std::make_unique<SpeedLimitScreen>(f.state, SpeedLimitFile());
    }) << "Velocita" << QColor(Qt::white);
}

void TestScreens::backgrounds()
{
    QFETCH(FormBuilder, build);
    QFETCH(QString, name);
    QFETCH(QColor, colour);
    ExamFixture fixture(true);
    const std::unique_ptr<QWidget> form = build(fixture);
    QCOMPARE(form->objectName(), name);
    // The size is set before grabbing, so the corner sampled is (1022, 766) of a 1024 × 768 form.
    form->resize(1024, 768);
    // What the screen shows where no control lies: the bottom-right corner is free on
    // every form.
    const QImage shot = form->grab(QRect(0, 0, 1024, 768)).toImage();
    // Background fill must be on for the palette colour to paint the form.
    QVERIFY(form->autoFillBackground());
    QCOMPARE(backgroundOf(form.get()), colour);
    QCOMPARE(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)), colour);
}

namespace {

// The controls of a screen that a screen reader would offer without a word, or as
// something they are not: each one on show that acts (Qt gives it a press or toggle
// action, or a role that acts) with an empty name or a role that says nothing.
QStringList unnamedControls(QAccessibleInterface *node)
{
    // Roles that act by their nature. Others count as acting only when they expose a press or
    // toggle action.
    static const QList<QAccessible::Role> acting{QAccessible::Button, QAccessible::PushButton, QAccessible::CheckBox,
                                                 QAccessible::RadioButton, QAccessible::PageTab, QAccessible::EditableText};
    // Roles that tell a listener nothing about what a control does; an acting control with one of
    // these is a fault.
    static const QList<QAccessible::Role> generic{QAccessible::NoRole, QAccessible::Client, QAccessible::Pane,
                                                  QAccessible::Grouping, QAccessible::Graphic, QAccessible::StaticText};
    QStringList faults;
    // A hidden node is skipped together with its whole subtree.
    if (!node || node->state().invisible)
        return faults;
    QAccessibleActionInterface *actions = node->actionInterface();
    const QStringList names = actions ? actions->actionNames() : QStringList();
    const bool acts = acting.contains(node->role()) || names.contains(QAccessibleActionInterface::pressAction())
                      || names.contains(QAccessibleActionInterface::toggleAction());
    // Tab must reach it too, itself or through the control that speaks for it.
    const auto *widget = qobject_cast<const QWidget *>(node->object());
    // Nodes without a widget are not judged on Tab reach; a widget passes if it takes Tab focus or
    // has a focus proxy.
    const bool reachable = !widget || (widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy();
    // Each fault reads as object name, role number and name, with ", fuori da Tab" added when Tab
    // cannot reach it.
    if (acts && (node->text(QAccessible::Name).trimmed().isEmpty() || generic.contains(node->role()) || !reachable))
        faults << QStringLiteral("%1 (ruolo %2, nome \"%3\"%4)")
                      .arg(node->object()->objectName())
                      .arg(int(node->role()))
                      .arg(node->text(QAccessible::Name), reachable ? QString() : QStringLiteral(", fuori da Tab"));
    // Children are walked even under a faulty node, so one run lists every fault.
    for (int i = 0; i < node->childCount(); ++i)
        faults << unnamedControls(node->child(i));
    return faults;
}

} // namespace

void TestScreens::helpHintCoversNothing_data()
{
    // Reuses the same screens; the name and colour columns go unused here.
    backgrounds_data();
}

// "F1 Aiuto" shows on every screen, at both screen sizes, where it hides no control and
// cuts into no text or picture: what it overlaps at all lies wholly under it (the form's
// panels).
void TestScreens::helpHintCoversNothing()
{
    QFETCH(FormBuilder, build);
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        ExamFixture fixture(true);
        // The scale is set before the form is built, and each size gets a fresh fixture and form.
        fixture.state.screenScale = computeScreenScale(size.width(), size.height());
        const std::unique_ptr<QWidget> form = build(fixture);
        form->resize(size);
        const QLabel *hint = control<QLabel>(form.get(), QStringLiteral("AiutoF1"));
        QVERIFY(hint->isVisibleTo(form.get()));
        // The hint's rectangle in form coordinates, so it can be compared with every descendant.
        const QRect place(hint->mapTo(form.get(), QPoint(0, 0)), hint->size());
        QVERIFY(form->rect().contains(place));
        for (const QWidget *w : form->findChildren<QWidget *>()) {
            // The hint's ancestors always contain it, so they are left out rather than taken for
            // overlaps.
            if (w == hint || !w->isVisibleTo(form.get()) || w->isAncestorOf(hint))
                continue;
            const QRect other(w->mapTo(form.get(), QPoint(0, 0)), w->size());
            // Anything that takes focus or is a button counts as a control, and may not touch the
            // hint at all.
            const bool control = w->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractButton *>(w);
            // Any other widget may overlap only by holding the whole hint, as a panel does.
            QVERIFY2(!place.intersects(other) || (!control && other.contains(place)),
                     qPrintable(QStringLiteral("%1 %2 at %3x%4: %5").arg(QString::fromLatin1(w->metaObject()->className()),
                                    w->objectName()).arg(size.width()).arg(size.height()).arg(QDebug::toString(other))));
        }
    }
}

void TestScreens::screenReadersNameEveryControl_data()
{
    backgrounds_data();
}

// A screen reader walks each screen's tree as the screen shows it after its first
// activation: every control that acts has its name and its role, and Tab reaches it.
void TestScreens::screenReadersNameEveryControl()
{
    QFETCH(FormBuilder, build);
    QFETCH(QString, name);
    ExamFixture fixture(true);
    // The custom topics say that their list is missing.
    fixture.services.dialogs.buttons.enqueue(Dialogs::Ok);
    const std::unique_ptr<QWidget> form = build(fixture);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // A short wait lets the screen finish its first activation before the tree is read.
    QTest::qWait(50);
    // The menu loads after showing, so its tree is read only once FrameAB is visible.
    if (name == QLatin1String("MainF"))
        QTRY_VERIFY(control(form.get(), QStringLiteral("FrameAB"))->isVisible());
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(form.get());
    QVERIFY(root);
    const QStringList faults = unnamedControls(root);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
}

void TestScreens::titles_data()
{
    QTest::addColumn<FormBuilder>("build");
    QTest::addColumn<QString>("title");
    // Titles are given as UTF-8 so the accented letter in "velocità" compares right.
    const auto row = [](const char *name, FormBuilder build, const char *title) {
        QTest::newRow(name) << build << QString::fromUtf8(title);
    };
    row("main menu", [](ExamFixture &f) { return std::make_unique<MainMenu>(f.state); }, "TAVRI");
    row("exam", [](ExamFixture &f) { return std::make_unique<ExamScreen>(f.state, *f.session); }, "TAVRI - Esame AB");
    row("review", [](ExamFixture &f) { return std::make_unique<ReviewScreen>(f.state, *f.session); },
        "TAVRI - Esame AB: riepilogo");
    row("history", [](ExamFixture &f) { return std::make_unique<HistoryForm>(f.state); },
        "TAVRI - Storico dei risultati");
    row("topics", [](ExamFixture &f) { return std::make_unique<TopicScreen>(f.state, f.state.ab); },
        "TAVRI - Esercitazione AB per argomento");
    row("custom topics", [](ExamFixture &f) { return std::make_unique<CustomTopicsScreen>(f.state, f.state.am); },
        "TAVRI - Esercitazione AM per argomento (sequenza personalizzata)");
    row("practice sheet of a chapter", [](ExamFixture &f) {
        return std::make_unique<PracticeSheetScreen>(f.state, f.state.am, f.session->paper(),
                                                     f.state.am.chapterNames.at(0));
    }, "TAVRI - Esercitazione AM: Segnali di pericolo");
    row("jump", [](ExamFixture &f) { return std::make_unique<JumpDialog>(f.state, f.state.ab); },
        "TAVRI - Esercitazione AB: blocco o quiz");
    row("crossings AM", [](ExamFixture &f) { return std::make_unique<CrossingScreen>(f.state, 0); },
        "TAVRI - Incroci AM");
    row("crossings AB", [](ExamFixture &f) { return std::make_unique<CrossingScreen>(f.state, 1); },
        "TAVRI - Incroci AB");
    row("speed limits", [](ExamFixture &f) { return std::make_unique<SpeedLimitScreen>(f.state, SpeedLimitFile()); },
        "TAVRI - Limiti di velocità");
    row("settings", [](ExamFixture &f) { return std::make_unique<SettingsDialog>(f.state); },
        "TAVRI - Configurazione programma");
    row("counts AB", [](ExamFixture &f) { return std::make_unique<QuestionCountDialog>(f.state.ab); },
        "TAVRI - Conteggio quiz A e B");
    row("counts AM", [](ExamFixture &f) { return std::make_unique<QuestionCountDialog>(f.state.am); },
        "TAVRI - Conteggio quiz AM");
    row("language", [](ExamFixture &f) { return std::make_unique<LanguageDialog>(f.state); },
        "TAVRI - Seleziona lingua");
}

// Every window is titled by what it shows, so a task bar or a screen reader tells them
// apart.
void TestScreens::titles()
{
    QFETCH(FormBuilder, build);
    QFETCH(QString, title);
    ExamFixture fixture(true);
    // The title is read without showing the window.
    QCOMPARE(build(fixture)->windowTitle(), title);
}

void TestScreens::standardDialogsSpeakItalian_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    // Yes and No carry their & mnemonic markers in the Italian captions.
    QTest::newRow("Ok and Cancel") << int(Dialogs::Ok | Dialogs::Cancel) << QStringList{"OK", "Annulla"};
    QTest::newRow("Yes and No") << int(Dialogs::Yes | Dialogs::No) << QStringList{"&Sì", "&No"};
}

void TestScreens::standardDialogsSpeakItalian()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QStringList seen;
    // A zero-time timer fires inside the message box's modal loop. It reads the captions and
    // rejects the box, so the call below returns.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            seen << b->text();
        box->reject();
    });
    QtDialogs qtDialogs;
    // Called through the Dialogs interface, as the program calls it.
    Dialogs &dialogs = qtDialogs;
    dialogs.message(nullptr, Dialogs::Icon::Question, QStringLiteral("Domanda?"), Dialogs::Buttons(buttons));
    // Both lists are sorted because QMessageBox orders its buttons by the platform's layout.
    seen.sort();
    captions.sort();
    QCOMPARE(seen, captions);
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
