/*
 * Exercises the jump dialog, where a typed block or statement number opens a practice sheet
 * holding just those statements. Jump shows the dialog for the fixture's category and reaches its
 * number field and Ok button by name. Each numbers row gives a typed number and the statements the
 * sheet should hold; an empty list means the dialog shows an error instead. The other tests check
 * which keys can be typed into the field and which action closes the dialog.
 */
#include "SheetFixture.h"

#include "practice/ui/JumpDialog.h"
#include "widgets/FlatButton.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// Blocks 11001 (indices 1-2), 11002 (3-5) and 11003 (6).
const QList<BlockLayout> kBlocks{{1, 2, 0}, {2, 3, 0}, {3, 1, 0}};

struct Jump
{
    JumpDialog form;

    explicit Jump(SheetFixture &f) : form(f.state, f.category()) { form.show(); }

    // The field takes up to seven digits: five for a block and two more for a statement within it.
    QLineEdit *number() { return control<QLineEdit>(&form, QStringLiteral("BloccoT")); }
    FlatButton *ok() { return control<FlatButton>(&form, QStringLiteral("Ok")); }
};

} // namespace

class TestJumpDialog : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void onlyDigitsCanBeTyped();
    void onlyAnnullaCloses();
};

void TestJumpDialog::numbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<PracticeList>("statements");
    QTest::newRow("no number") << "" << PracticeList{};
    QTest::newRow("four digits") << "1100" << PracticeList{};
    QTest::newRow("six digits") << "110021" << PracticeList{};
    QTest::newRow("five digits of no block") << "11009" << PracticeList{};
    // Block 11002 has three statements, so statement 04 does not exist.
    QTest::newRow("seven digits of no statement") << "1100204" << PracticeList{};
    QTest::newRow("a block") << "11002" << PracticeList{3, 4, 5};
    // Statement 02 of block 11002 is the second of its indices 3-5, which is index 4.
    QTest::newRow("a statement") << "1100202" << PracticeList{4};
}

void TestJumpDialog::numbers()
{
    QFETCH(QString, number);
    QFETCH(PracticeList, statements);
    SheetFixture f(kBlocks, false);
    Jump j(f);
    QCOMPARE(j.form.objectName(), QStringLiteral("BloccoAM"));
    QCOMPARE(j.form.size(), QSize(397, 139));
    j.number()->setText(number);
    // An invalid number brings up an error message, and queuing Ok answers it.
    if (statements.isEmpty())
        f.services.dialogs.buttons << Dialogs::Ok;
    PracticeList list;
    bool okDisabled = false;
    QStringList shown;
    {
        std::unique_ptr<ModalWatch<PracticeSheetScreen>> watch;
        if (!statements.isEmpty()) {
            // Records the sheet's list, whether Ok is disabled while the sheet is open, and which
            // of tile PPI(1) and arrows FrecSX and FrecDX are visible.
            watch = std::make_unique<ModalWatch<PracticeSheetScreen>>(
                [&](PracticeSheetScreen *sheet) {
                    list = sheet->sheet().list();
                    okDisabled = !j.ok()->isEnabled();
                    for (const QString &name : {QStringLiteral("PPI(1)"), QStringLiteral("FrecSX"), QStringLiteral("FrecDX")}) {
                        if (control(sheet, name)->isVisible())
                            shown << name;
                    }
                },
                [](PracticeSheetScreen *sheet) { QTest::keyClick(sheet, Qt::Key_B, Qt::ControlModifier); },
                [](PracticeSheetScreen *sheet) { return sheet->sheet().currentPosition() == 1; });
        }
        QTest::mouseClick(j.ok(), Qt::LeftButton);
    }
    if (statements.isEmpty()) {
        QCOMPARE(f.services.dialogs.messages.size(), 1);
        QCOMPARE(f.services.dialogs.messages[0].text, QStringLiteral("Numero blocco/quiz non valido"));
        QCOMPARE(f.services.dialogs.messages[0].icon, Dialogs::Icon::Error);
    } else {
        QVERIFY(okDisabled);
        std::sort(list.begin(), list.end());
        QCOMPARE(list, statements);
        // A single statement shows no tiles and no arrows.
        if (statements.size() == 1)
            QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QLatin1Char(' '))));
    }
    // The dialog stays for another number.
    QVERIFY(j.form.isVisible());
    QVERIFY(j.ok()->isEnabled());
}

void TestJumpDialog::onlyDigitsCanBeTyped()
{
    SheetFixture f(kBlocks);
    Jump j(f);
    QCOMPARE(j.form.objectName(), QStringLiteral("BloccoAB"));
    QLineEdit *number = j.number();
    number->setFocus();
    // Letters, the blank and "-" are refused, and Return neither closes the dialog nor clears the
    // field, so the text becomes "1234" after the next key.
    QTest::keyClicks(number, QStringLiteral("1a2 3-"));
    QTest::keyClick(number, Qt::Key_Return);
    QTest::keyClicks(number, QStringLiteral("4"));
    QCOMPARE(number->text(), QStringLiteral("1234"));
    QTest::keyClick(number, Qt::Key_Backspace);
    QCOMPARE(number->text(), QStringLiteral("123"));
    // Only seven characters fit, so "456789" adds just "4567".
    QTest::keyClicks(number, QStringLiteral("456789"));
    QCOMPARE(number->text(), QStringLiteral("1234567"));
    QVERIFY(j.form.isVisible());
}

void TestJumpDialog::onlyAnnullaCloses()
{
    SheetFixture f(kBlocks);
    Jump j(f);
    // Neither Esc nor Enter closes the dialog; only ExitP does.
    QTest::keyClick(j.number(), Qt::Key_Escape);
    QTest::keyClick(j.number(), Qt::Key_Enter);
    QVERIFY(j.form.isVisible());
    QTest::mouseClick(control(&j.form, QStringLiteral("ExitP")), Qt::LeftButton);
    QVERIFY(!j.form.isVisible());
}

QTEST_MAIN(TestJumpDialog)
#include "tst_jumpdialog.moc"
