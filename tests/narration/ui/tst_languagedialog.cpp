/*
 * Tests LanguageDialog against its own AppState in each case. Clicking one of the three ImageBox
 * flags named Bandiera(0) to Bandiera(2) stores that index in languageIndex and closes the dialog
 * as accepted. Closing the dialog instead leaves the index as it was and rejects. The dialog has a
 * fixed size, with each flag at its designed place and showing a picture.
 */
#include "core/AppState.h"
#include "narration/ui/LanguageDialog.h"
#include "widgets/ImageBox.h"
#include "widgets/FormBehaviour.h"

#include "ScreenTest.h"

class TestLanguageDialog : public QObject
{
    Q_OBJECT

private slots:
    void flagChoosesTheLanguage_data();
    void flagChoosesTheLanguage();
    void closeBoxKeepsTheLanguage();
    void formLayout();
};

void TestLanguageDialog::flagChoosesTheLanguage_data()
{
    QTest::addColumn<int>("flag");
    QTest::newRow("Italian") << 0;
    QTest::newRow("French") << 1;
    QTest::newRow("German") << 2;
}

void TestLanguageDialog::flagChoosesTheLanguage()
{
    QFETCH(int, flag);
    AppState state;
    // The starting index is never the flag to be clicked, so the comparison proves the click wrote
    // it: flag 1 starts from 2, and flags 0 and 2 start from 1.
    state.languageIndex = flag == 1 ? 2 : 1;
    LanguageDialog form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    auto *bandiera = control<ImageBox>(&form, QStringLiteral("Bandiera(%1)").arg(flag));
    QTest::mouseClick(bandiera, Qt::LeftButton);
    QCOMPARE(state.languageIndex, flag);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestLanguageDialog::closeBoxKeepsTheLanguage()
{
    AppState state;
    state.languageIndex = 1;
    LanguageDialog form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.close());
    QCOMPARE(state.languageIndex, 1);
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void TestLanguageDialog::formLayout()
{
    AppState state;
    LanguageDialog form(state);
    QCOMPARE(dialogBody(&form)->size(), QSize(264, 65));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    // The flags are 68 wide and placed 88 apart, at x 8, 96 and 184, so the last ends at 252
    // inside the 264-wide body.
    const QRect designed[] = {QRect(8, 8, 68, 44), QRect(96, 8, 68, 44), QRect(184, 8, 68, 44)};
    for (int i = 0; i < 3; ++i) {
        auto *bandiera = control<ImageBox>(&form, QStringLiteral("Bandiera(%1)").arg(i));
        QCOMPARE(bandiera->geometry(), designed[i]);
        QVERIFY(bandiera->hasPicture());
    }
}

QTEST_MAIN(TestLanguageDialog)
#include "tst_languagedialog.moc"
