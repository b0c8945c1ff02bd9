#include "../support/ScreenTest.h"
#include "../support/TestFolder.h"

#include "widgets/FormScaling.h"
#include "widgets/GuideViewer.h"
#include "widgets/KeyHelpPanel.h"
#include "widgets/KeyMap.h"

#include <QAccessible>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace {

// A form of the given name with its keyboard, as every screen has one.
struct Form
{
    QDialog form;
    KeyMap *keys;

    explicit Form(const QString &name, QSize size = QSize(1024, 768))
    {
        form.setObjectName(name);
        form.resize(size);
        ScaleFormToScreen(&form, computeScreenScale(size.width(), size.height()));
        keys = new KeyMap(&form, QStringLiteral("prova"), {});
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    // Opens the guide from the F1 panel, by G or by a click on the panel's button.
    GuideViewer *openGuide(bool byKey)
    {
        QTest::keyClick(&form, Qt::Key_F1);
        auto *panel = form.findChild<KeyHelpPanel *>();
        if (!panel)
            return nullptr;
        if (byKey)
            QTest::keyClick(panel, Qt::Key_G);
        else
            QTest::mouseClick(control<QPushButton>(panel, QStringLiteral("AiutoGuida")), Qt::LeftButton);
        auto *guide = form.findChild<GuideViewer *>();
        if (guide && !QTest::qWaitForWindowActive(guide))
            return nullptr;
        return guide;
    }
};

void writePage(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

class TestGuideViewer : public QObject
{
    Q_OBJECT

private slots:
    void init() { GuideViewer::setFolder(QStringLiteral(GUIDE_FOLDER)); }
    void opensAtTheScreensSection_data();
    void opensAtTheScreensSection();
    void panelOpensAndEscCloses_data();
    void panelOpensAndEscCloses();
    void linksPicturesAndGoingBack();
    void missingPageIsNamed();
    void hintShowsTheHelp_data();
    void hintShowsTheHelp();
};

// Every screen opens the real guide at a heading it has: a renamed heading or page
// shows here as the index or the top of the page.
void TestGuideViewer::opensAtTheScreensSection_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("heading");
    QTest::newRow("menu") << "MainF" << "Il menu principale";
    QTest::newRow("exam") << "EsameAM" << "La schermata della domanda";
    QTest::newRow("review") << "EsameAM2" << "Il riepilogo e la correzione";
    QTest::newRow("topics AB") << "ArgomentiAB" << "Scegliere il capitolo";
    QTest::newRow("topics AM") << "ArgomentiP" << "Scegliere il capitolo";
    QTest::newRow("custom topics") << "SeqPerAM" << "Gli argomenti della tua autoscuola";
    QTest::newRow("jump") << "BloccoAB" << "Saltare a un blocco o a una domanda";
    QTest::newRow("practice sheet AB") << "SchedaAB" << "La scheda di esercitazione";
    QTest::newRow("practice sheet AM") << "SchedaAM" << "La scheda di esercitazione";
    QTest::newRow("crossings") << "IncrociAB" << "Gli incroci";
    QTest::newRow("speed limits") << "Velocita" << "I limiti di velocità";
    QTest::newRow("history") << "Storico" << "Storico e ripasso";
    QTest::newRow("sign-in") << "AccessoF" << "Accedere";
    QTest::newRow("instructors' area, in the schools' guide") << "IstruttoreF" << "L'area degli istruttori nel programma";
    QTest::newRow("settings") << "CFG_Main" << "La configurazione del programma";
    QTest::newRow("languages") << "LinguaF" << "Le bandiere delle lingue";
    QTest::newRow("a form the guide does not describe") << "Nuova" << "Guida di TAVRI per i candidati";
}

void TestGuideViewer::opensAtTheScreensSection()
{
    QFETCH(QString, form);
    QFETCH(QString, heading);
    Form f(form);
    GuideViewer *guide = f.openGuide(true);
    QVERIFY(guide);
    // The reader lands on the section, on show: the focus is in the text, named after it.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), guide->browser(), 20000);
    QCOMPARE(guide->section(), heading);
    QVERIFY(guide->browser()->viewport()->rect().contains(guide->browser()->cursorRect()));
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(guide->browser());
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Guida: ") + heading);
    QCOMPARE(QAccessible::queryAccessibleInterface(guide)->text(QAccessible::Name), QStringLiteral("Guida di TAVRI"));
    QVERIFY(!guide->browser()->toPlainText().isEmpty());
}

void TestGuideViewer::panelOpensAndEscCloses_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QSize>("size");
    QTest::newRow("G, 1024x768") << true << QSize(1024, 768);
    QTest::newRow("button, 1920x1080") << false << QSize(1920, 1080);
}

void TestGuideViewer::panelOpensAndEscCloses()
{
    QFETCH(bool, byKey);
    QFETCH(QSize, size);
    Form f(QStringLiteral("SchedaAB"), size);
    QPointer<GuideViewer> guide = f.openGuide(byKey);
    QVERIFY(guide);
    // The panel gives way to the guide, which covers the screen and follows its scale.
    QVERIFY(!f.keys->helpShown());
    QCOMPARE(guide->size(), size);
    QCOMPARE(guide->browser()->document()->defaultFont().pointSize(), qRound(12.0 * std::min(size.width() / 1024.0, size.height() / 768.0)));
    QVERIFY(guide->isModal());

    // The keys scroll the text, and do not reach the screen beneath.
    const int top = guide->browser()->verticalScrollBar()->value();
    QTest::keyClick(guide->browser(), Qt::Key_PageDown);
    QVERIFY(guide->browser()->verticalScrollBar()->value() > top);
    QVERIFY(!f.keys->helpShown());

    QTest::keyClick(guide->browser(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(guide.isNull(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(f.form.isActiveWindow(), 20000);
    // Back on the screen, F1 works as before.
    QTest::keyClick(&f.form, Qt::Key_F1);
    QVERIFY(f.keys->helpShown());
}

// A link opens its page at its section, Alt+Left goes back; a picture wider than the
// text is drawn as wide as the text.
void TestGuideViewer::linksPicturesAndGoingBack()
{
    QTemporaryDir docs;
    QVERIFY(QDir(docs.path()).mkpath(QStringLiteral("guida")) && QDir(docs.path()).mkpath(QStringLiteral("screenshots")));
    QFile picture(docs.filePath(QStringLiteral("screenshots/largo.png")));
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(pngPicture(3000, 300));
    picture.close();
    QString filler;
    for (int i = 0; i < 80; ++i)
        filler += QStringLiteral("Riga %1 di testo.\n\n").arg(i);
    writePage(docs.filePath(QStringLiteral("guida/README.md")),
              QStringLiteral("# Indice\n\nVedi [la seconda parte](altra.md#seconda-parte).\n\n"
                             "![Largo](../screenshots/largo.png)\n\n")
                  + filler);
    writePage(docs.filePath(QStringLiteral("guida/altra.md")),
              QStringLiteral("# Altra pagina\n\n") + filler + QStringLiteral("## Seconda parte\n\nFine.\n") + filler);
    GuideViewer::setFolder(docs.filePath(QStringLiteral("guida")));

    Form f(QStringLiteral("Nuova"));
    GuideViewer *guide = f.openGuide(true);
    QVERIFY(guide);
    QTextBrowser *text = guide->browser();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), text, 20000);
    QCOMPARE(guide->section(), QStringLiteral("Indice"));

    qreal width = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                width = it.fragment().charFormat().toImageFormat().width();
        }
    }
    QVERIFY2(width > 0 && width < text->viewport()->width(), qPrintable(QString::number(width)));

    QTest::keyClick(text, Qt::Key_Tab);
    QTest::keyClick(text, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(guide->section(), QStringLiteral("Seconda parte"), 20000);
    QVERIFY(text->source().path().endsWith(QStringLiteral("/altra.md")));
    // The section is on top: the page goes on below it, past the window's foot.
    QVERIFY(text->cursorRect().top() < text->viewport()->height() / 4);
    QTest::keyClick(text, Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(text->source().path().endsWith(QStringLiteral("/README.md")), 20000);
}

// A guide that is not installed is named in the window, which Esc closes as ever.
void TestGuideViewer::missingPageIsNamed()
{
    QTemporaryDir empty;
    GuideViewer::setFolder(empty.path());
    Form f(QStringLiteral("MainF"));
    QPointer<GuideViewer> guide = f.openGuide(true);
    QVERIFY(guide);
    const QString shown = guide->browser()->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("La guida non si trova")) && shown.contains(empty.filePath(QStringLiteral("menu.md"))),
             qPrintable(shown));
    QTest::keyClick(guide->browser(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(guide.isNull(), 20000);
}

// The hint sits at the bottom right of the design, scaled with it, on top of the form;
// a click on it shows the help.
void TestGuideViewer::hintShowsTheHelp_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("place");
    QTest::newRow("1024x768") << QSize(1024, 768) << QRect(958, 755, 62, 13);
    // 1080 / 768 of the design, shifted right to the middle of the screen.
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QRect(1587, 1062, 87, 18);
}

void TestGuideViewer::hintShowsTheHelp()
{
    QFETCH(QSize, size);
    QFETCH(QRect, place);
    Form f(QStringLiteral("MainF"), size);
    QLabel *hint = control<QLabel>(&f.form, QStringLiteral("AiutoF1"));
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("F1 Aiuto"));
    QCOMPARE(hint->geometry(), place);
    QCOMPARE(hint->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.form.childAt(place.center()), hint);
    QTest::mouseClick(hint, Qt::LeftButton);
    QVERIFY(f.keys->helpShown());
}

QTEST_MAIN(TestGuideViewer)
#include "tst_guideviewer.moc"
