#include "../exam/ui/ExamFixture.h"

#include "app/MainMenu.h"
#include "app/QuestionCountDialog.h"
#include "app/SettingsDialog.h"
#include "app/Translations.h"
#include "exam/ui/ExamScreen.h"
#include "exam/ui/ReviewScreen.h"
#include "exercises/ui/CrossingScreen.h"
#include "exercises/ui/SpeedLimitScreen.h"
#include "history/SqliteResultsStore.h"
#include "history/ui/HistoryScreen.h"
#include "narration/ui/LanguageDialog.h"
#include "platform/desktop/QtDialogs.h"
#include "practice/ui/CustomTopicsScreen.h"
#include "practice/ui/JumpDialog.h"
#include "practice/ui/PracticeSheetScreen.h"
#include "practice/ui/TopicScreen.h"
#include "widgets/Design.h"

#include <QAbstractButton>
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
    QTemporaryDir dir;
    SqliteResultsStore store{dir.filePath(QStringLiteral("storico.sqlite"))};
    OwnHistory() { store.open(); }
};

struct HistoryForm : OwnHistory, HistoryScreen
{
    explicit HistoryForm(AppState &state) : HistoryScreen(state, store, HistoryScreen::DrillOpener()) {}
};

} // namespace

using FormBuilder = std::function<std::unique_ptr<QWidget>(ExamFixture &)>;
Q_DECLARE_METATYPE(FormBuilder)

void TestScreens::backgrounds_data()
{
    QTest::addColumn<FormBuilder>("build");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("main menu") << FormBuilder([](ExamFixture &f) { return std::make_unique<MainMenu>(f.state); })
                               << "MainF" << QColor(Qt::white);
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
    form->resize(1024, 768);
    // What the screen shows where no control lies: the bottom-right corner is free on
    // every form.
    const QImage shot = form->grab(QRect(0, 0, 1024, 768)).toImage();
    QVERIFY(form->autoFillBackground());
    QCOMPARE(backgroundOf(form.get()), colour);
    QCOMPARE(QColor(shot.pixel(shot.width() - 2, shot.height() - 2)), colour);
}

void TestScreens::titles_data()
{
    QTest::addColumn<FormBuilder>("build");
    QTest::addColumn<QString>("title");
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
    QCOMPARE(build(fixture)->windowTitle(), title);
}

void TestScreens::standardDialogsSpeakItalian_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Ok and Cancel") << int(Dialogs::Ok | Dialogs::Cancel) << QStringList{"OK", "Annulla"};
    QTest::newRow("Yes and No") << int(Dialogs::Yes | Dialogs::No) << QStringList{"&Sì", "&No"};
}

void TestScreens::standardDialogsSpeakItalian()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QStringList seen;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QAbstractButton *b : box->buttons())
            seen << b->text();
        box->reject();
    });
    QtDialogs qtDialogs;
    Dialogs &dialogs = qtDialogs;
    dialogs.message(nullptr, Dialogs::Icon::Question, QStringLiteral("Domanda?"), Dialogs::Buttons(buttons));
    seen.sort();
    captions.sort();
    QCOMPARE(seen, captions);
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
