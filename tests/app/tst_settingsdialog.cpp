/*
 * Checks the settings dialog against the store it reads and writes. Each test seeds SettingsStore,
 * builds a SettingsDialog over a fresh AppState, drives it with mouse clicks and key presses, then
 * reads the store back. init blanks the five switch keys and the two voice keys before every test,
 * so each test sees only what it writes itself. The helpers pair kKeys with kBoxes by position, so
 * store, stored and checks move whole rows of five values between the store and the checkboxes.
 * Tests that click show the dialog and wait for it to be exposed first.
 */
#include "app/QuestionCountDialog.h"
#include "app/SettingsDialog.h"
#include "core/AppState.h"
#include "core/ProgramVersion.h"
#include "platform/SettingsStore.h"
#include "widgets/FlatButton.h"
#include "widgets/FormBehaviour.h"

#include "ScreenTest.h"
#include "TestFolder.h"

#include <QCheckBox>
#include <QComboBox>

// QtTest runs init before every slot, and each _data slot supplies the rows for the slot of the
// same name without that suffix.
class TestSettingsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void formLayout();
    void boxesShowTheStoredSwitches_data();
    void boxesShowTheStoredSwitches();
    void enablingRuleFollowsTheClicks();
    void okWritesTheFiveKeys();
    void voiceFollowsThePlaceUntilTouched_data();
    void voiceFollowsThePlaceUntilTouched();
    void okWritesTheVoiceAndItsRate();
    void closingWithoutOkWritesNothing_data();
    void closingWithoutOkWritesNothing();
    void countButtonsOpenTheirForms_data();
    void countButtonsOpenTheirForms();
};

namespace {

// Index i of kKeys names the store key that box kBoxes[i] shows, for example "Stampa" shown by
// "StampaC"; AvanzaQ and AudioAut use the same name for both.
const QStringList kKeys{QStringLiteral("Autoscuola"), QStringLiteral("Stampa"), QStringLiteral("Scelta"),
                        QStringLiteral("AvanzaQ"), QStringLiteral("AudioAut")};
const QStringList kBoxes{QStringLiteral("AutoC"), QStringLiteral("StampaC"), QStringLiteral("SceltaC"),
                         QStringLiteral("AvanzaQ"), QStringLiteral("AudioAut")};

// Only kKeys bounds the loop, so values must hold at least five entries.
void store(const QStringList &values)
{
    for (int i = 0; i < kKeys.size(); ++i)
        SettingsStore::write(kKeys[i], values[i]);
}

// Reads in kKeys order, so the result compares directly with a list given to store.
QStringList stored()
{
    QStringList values;
    for (const QString &key : kKeys)
        values << SettingsStore::read(key);
    return values;
}

QCheckBox *box(const QWidget *form, const QString &name)
{
    return control<QCheckBox>(form, name);
}

// A click on the box's indicator, as the user makes it.
void clickBox(const QWidget *form, const QString &name)
{
    // The point is relative to the box: boxes are 25 pixels high, so y 12 is near their middle,
    // and x 10 lies at the left edge, before the caption.
    QTest::mouseClick(box(form, name), Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
}

// States come in kBoxes order, the same order as the rows in the _data tables.
QList<bool> checks(const QWidget *form)
{
    QList<bool> result;
    for (const QString &name : kBoxes)
        result << box(form, name)->isChecked();
    return result;
}

} // namespace

void TestSettingsDialog::init()
{
    // Blanks all seven keys, so results never depend on what an earlier test saved.
    store({QString(), QString(), QString(), QString(), QString()});
    SettingsStore::write(QStringLiteral("VoceSint"), QString());
    SettingsStore::write(QStringLiteral("VelVoce"), QString());
}

void TestSettingsDialog::formLayout()
{
    AppState state;
    SettingsDialog form(state);
    QCOMPARE(form.objectName(), QStringLiteral("CFG_Main"));
    QCOMPARE(dialogBody(&form)->size(), QSize(337, 530));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(backgroundOf(&form), QColor(Qt::white));
    QCOMPARE(textOf(&form, QStringLiteral("Label1")), QStringLiteral("Versione"));
    QCOMPARE(textOf(&form, QStringLiteral("VersionL")), programVersion());
    QCOMPARE(control(&form, QStringLiteral("VersionL"))->geometry(), QRect(144, 76, 105, 23));

    const QStringList captions{QStringLiteral("Autoscuola"), QStringLiteral("Pulsante STAMPA"),
                               QStringLiteral("Scelta stampante"), QStringLiteral("Avanzamento quiz"),
                               QStringLiteral("Lettura audio")};
    // Widths follow kBoxes order. Each box sits 32 pixels below the last, from y 144: the fifth (i
    // = 4) is at 144 + 128 = 272, and VoceSint continues the column at 304.
    const int widths[] = {129, 177, 185, 177, 185};
    for (int i = 0; i < kBoxes.size(); ++i) {
        QCOMPARE(box(&form, kBoxes[i])->text(), captions[i]);
        QCOMPARE(box(&form, kBoxes[i])->geometry(), QRect(144, 144 + 32 * i, widths[i], 25));
    }
    QCOMPARE(box(&form, QStringLiteral("VoceSint"))->text(), QStringLiteral("Voce sintetica"));
    QCOMPARE(box(&form, QStringLiteral("VoceSint"))->geometry(), QRect(144, 304, 185, 25));
    QCOMPARE(textOf(&form, QStringLiteral("VelVoceL")), QStringLiteral("Velocità voce"));
    auto *rate = control<QComboBox>(&form, QStringLiteral("VelVoce"));
    QCOMPARE(rate->geometry(), QRect(144, 336, 129, 25));
    QCOMPARE(rate->count(), 3);
    QCOMPARE((QStringList{rate->itemText(0), rate->itemText(1), rate->itemText(2)}),
             (QStringList{"lenta", "normale", "veloce"}));
    QCOMPARE(control<FlatButton>(&form, QStringLiteral("Conteggi"))->geometry(), QRect(64, 368, 192, 32));
    QCOMPARE(control<FlatButton>(&form, QStringLiteral("ConteggiAM"))->geometry(), QRect(64, 416, 192, 32));
    QCOMPARE(control<FlatButton>(&form, QStringLiteral("Conteggi"))->text(), QStringLiteral("Conteggio quiz A e B"));
    QCOMPARE(control<FlatButton>(&form, QStringLiteral("ConteggiAM"))->text(), QStringLiteral("Conteggio quiz AM"));
    // All four flat buttons share one back colour.
    for (const char *name : {"Conteggi", "ConteggiAM", "Ok", "ExitP"})
        QCOMPARE(control<FlatButton>(&form, QString::fromLatin1(name))->backColor(), QColor(0xD4, 0xD0, 0xC8));
    QCOMPARE(control(&form, QStringLiteral("Ok"))->geometry(), QRect(96, 472, 40, 40));
    QCOMPARE(control(&form, QStringLiteral("ExitP"))->geometry(), QRect(184, 472, 40, 40));
    QVERIFY(!control<FlatButton>(&form, QStringLiteral("Ok"))->icon().isNull());
    QVERIFY(!control<FlatButton>(&form, QStringLiteral("ExitP"))->icon().isNull());
}

// Stored Autoscuola, Stampa, Scelta, AvanzaQ, AudioAut; the five boxes checked; whether
// StampaC and SceltaC are enabled.
void TestSettingsDialog::boxesShowTheStoredSwitches_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QList<bool>>("checked");
    QTest::addColumn<bool>("stampaEnabled");
    QTest::addColumn<bool>("sceltaEnabled");
    // Across the rows, StampaC is enabled only when AutoC is checked, and SceltaC only when both
    // AutoC and StampaC are; a disabled box still shows its stored mark.
    QTest::newRow("nothing stored") << QStringList{"", "", "", "", ""} << QList<bool>{false, false, false, false, false}
                                    << false << false;
    QTest::newRow("all on") << QStringList{"1", "1", "1", "1", "1"} << QList<bool>{true, true, true, true, true} << true
                            << true;
    QTest::newRow("choice kept without print button") << QStringList{"1", "0", "1", "0", "1"}
                                                      << QList<bool>{true, false, true, false, true} << true << false;
    QTest::newRow("school switches kept at home") << QStringList{"0", "1", "1", "0", "0"}
                                                  << QList<bool>{false, true, true, false, false} << false << false;
    // A stored "2" in AvanzaQ and AudioAut shows those boxes unchecked.
    QTest::newRow("2 leaves advance and narration off") << QStringList{"0", "0", "0", "2", "2"}
                                                        << QList<bool>{false, false, false, false, false} << false
                                                        << false;
}

void TestSettingsDialog::boxesShowTheStoredSwitches()
{
    QFETCH(QStringList, values);
    QFETCH(QList<bool>, checked);
    QFETCH(bool, stampaEnabled);
    QFETCH(bool, sceltaEnabled);
    store(values);
    AppState state;
    SettingsDialog form(state);
    QCOMPARE(checks(&form), checked);
    // AutoC, AvanzaQ and AudioAut are enabled in every row, whatever is stored.
    QVERIFY(box(&form, QStringLiteral("AutoC"))->isEnabled());
    QCOMPARE(box(&form, QStringLiteral("StampaC"))->isEnabled(), stampaEnabled);
    QCOMPARE(box(&form, QStringLiteral("SceltaC"))->isEnabled(), sceltaEnabled);
    QVERIFY(box(&form, QStringLiteral("AvanzaQ"))->isEnabled());
    QVERIFY(box(&form, QStringLiteral("AudioAut"))->isEnabled());
}

void TestSettingsDialog::enablingRuleFollowsTheClicks()
{
    AppState state;
    SettingsDialog form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCheckBox *stampaC = box(&form, QStringLiteral("StampaC"));
    QCheckBox *sceltaC = box(&form, QStringLiteral("SceltaC"));

    // Nothing is stored, so AutoC starts unchecked and StampaC is disabled; the click must leave
    // it unchecked.
    clickBox(&form, QStringLiteral("StampaC"));
    QVERIFY(!stampaC->isChecked());

    // Checking AutoC enables StampaC, but SceltaC stays disabled until StampaC is checked too.
    clickBox(&form, QStringLiteral("AutoC"));
    QVERIFY(stampaC->isEnabled());
    QVERIFY(!sceltaC->isEnabled());
    clickBox(&form, QStringLiteral("StampaC"));
    QVERIFY(sceltaC->isEnabled());
    clickBox(&form, QStringLiteral("SceltaC"));

    // Unchecking AutoC disables both dependent boxes again but keeps their marks.
    clickBox(&form, QStringLiteral("AutoC"));
    QVERIFY(!stampaC->isEnabled());
    QVERIFY(!sceltaC->isEnabled());
    QVERIFY(stampaC->isChecked());
    QVERIFY(sceltaC->isChecked());

    // The disabled boxes are saved with their marks.
    QTest::mouseClick(control(&form, QStringLiteral("Ok")), Qt::LeftButton);
    // AutoC is off, StampaC and SceltaC are on, and AvanzaQ and AudioAut were never clicked.
    QCOMPARE(stored(), (QStringList{"0", "1", "1", "0", "0"}));
}

void TestSettingsDialog::okWritesTheFiveKeys()
{
    // The only click is on AvanzaQ, so its "si" must load unchecked for "1" to be saved.
    // Autoscuola's "2" comes back as "1", so it loads checked. Stampa's "" and Scelta's "-1" come
    // back as "0", so every key is rewritten as "1" or "0".
    store({"2", "", "-1", "si", "2"});
    AppState state;
    SettingsDialog form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    clickBox(&form, QStringLiteral("AvanzaQ"));
    QTest::mouseClick(control(&form, QStringLiteral("Ok")), Qt::LeftButton);
    // Ok hides the dialog with an Accepted result.
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(stored(), (QStringList{"1", "0", "0", "1", "0"}));
}

// "Voce sintetica" never stored shows the place's default, on at home and off in a
// driving school, and follows "Autoscuola" until the user clicks it; a stored one
// stays as it is. "Velocità voce" is offered only with the voice on.
void TestSettingsDialog::voiceFollowsThePlaceUntilTouched_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("touched");
    QTest::addColumn<QList<bool>>("shown"); // at load, after AutoC, after AutoC again
    QTest::addColumn<QString>("saved");
    // Nothing is stored and Autoscuola is blank, so the voice starts on. It goes off when AutoC is
    // checked and on again when AutoC is unchecked, and "1" is saved.
    QTest::newRow("never stored") << "" << false << QList<bool>{true, false, true} << "1";
    // Clicking first turns the home default off and detaches the voice from AutoC, so the later
    // AutoC clicks leave it off.
    QTest::newRow("never stored, clicked") << "" << true << QList<bool>{false, false, false} << "0";
    QTest::newRow("stored on") << "1" << false << QList<bool>{true, true, true} << "1";
    QTest::newRow("stored off") << "0" << false << QList<bool>{false, false, false} << "0";
}

void TestSettingsDialog::voiceFollowsThePlaceUntilTouched()
{
    QFETCH(QString, stored);
    QFETCH(bool, touched);
    QFETCH(QList<bool>, shown);
    QFETCH(QString, saved);
    SettingsStore::write(QStringLiteral("VoceSint"), stored);
    AppState state;
    SettingsDialog form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCheckBox *voice = box(&form, QStringLiteral("VoceSint"));
    const QComboBox *rate = control<QComboBox>(&form, QStringLiteral("VelVoce"));
    // The click comes before the first reading, so shown[0] already reflects it.
    if (touched)
        clickBox(&form, QStringLiteral("VoceSint"));

    QList<bool> seen{voice->isChecked()};
    // The rate list must be enabled exactly when the voice is checked, at load and after each
    // AutoC click.
    QCOMPARE(rate->isEnabled(), voice->isChecked());
    // init left Autoscuola blank, so the first click checks AutoC and the second unchecks it.
    for (int click = 0; click < 2; ++click) {
        clickBox(&form, QStringLiteral("AutoC"));
        seen << voice->isChecked();
        QCOMPARE(rate->isEnabled(), voice->isChecked());
    }
    QCOMPARE(seen, shown);
    QTest::mouseClick(control(&form, QStringLiteral("Ok")), Qt::LeftButton);
    QCOMPARE(SettingsStore::read(QStringLiteral("VoceSint")), saved);
}

void TestSettingsDialog::okWritesTheVoiceAndItsRate()
{
    // A stored "0" selects the first item, "lenta". Two Down presses move to the third item, and
    // Ok stores its index, "2".
    SettingsStore::write(QStringLiteral("VelVoce"), QStringLiteral("0"));
    AppState state;
    SettingsDialog form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *rate = control<QComboBox>(&form, QStringLiteral("VelVoce"));
    QCOMPARE(rate->currentText(), QStringLiteral("lenta"));
    rate->setFocus();
    QTest::keyClick(rate, Qt::Key_Down);
    QTest::keyClick(rate, Qt::Key_Down);
    QCOMPARE(rate->currentText(), QStringLiteral("veloce"));
    QTest::mouseClick(control(&form, QStringLiteral("Ok")), Qt::LeftButton);
    QCOMPARE(SettingsStore::read(QStringLiteral("VelVoce")), QStringLiteral("2"));
    // VoceSint was never stored and AutoC stays off, so the home default is written as "1".
    QCOMPARE(SettingsStore::read(QStringLiteral("VoceSint")), QStringLiteral("1"));
    // The five switches are written as before.
    QCOMPARE(stored(), (QStringList{"0", "0", "0", "0", "0"}));
}

void TestSettingsDialog::closingWithoutOkWritesNothing_data()
{
    QTest::addColumn<bool>("byExitP");
    QTest::newRow("ExitP") << true;
    QTest::newRow("close box") << false;
}

void TestSettingsDialog::closingWithoutOkWritesNothing()
{
    QFETCH(bool, byExitP);
    // Clicks run in kBoxes order. Autoscuola's "2" loads AutoC checked and the first click
    // unchecks it, so the disabled StampaC and SceltaC ignore theirs. AvanzaQ goes from "0" to on
    // and AudioAut from "1" to off, which gives the list checked below.
    const QStringList before{"2", "", "si", "0", "1"};
    store(before);
    AppState state;
    SettingsDialog form(state);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const QString &name : kBoxes)
        clickBox(&form, name);
    QCOMPARE(checks(&form), (QList<bool>{false, false, false, true, false}));
    if (byExitP)
        QTest::mouseClick(control(&form, QStringLiteral("ExitP")), Qt::LeftButton);
    else
        QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QCOMPARE(stored(), before);
    // Even the voice's default is not written when the dialog is left without Ok.
    QCOMPARE(SettingsStore::read(QStringLiteral("VoceSint")), QString());
}

void TestSettingsDialog::countButtonsOpenTheirForms_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("chapters");
    QTest::newRow("AB") << "Conteggi" << "ConteggiQuiz" << "7165";
    QTest::newRow("AM") << "ConteggiAM" << "ConteggiQuizAM" << "2050";
}

void TestSettingsDialog::countButtonsOpenTheirForms()
{
    QFETCH(QString, button);
    QFETCH(QString, form);
    QFETCH(QString, chapters);
    AppState state;
    state.ab.bank = QuestionBank(syntheticBank(state.ab.chapters, 10));
    state.am.bank = QuestionBank(syntheticBank(state.am.chapters, 0));
    SettingsDialog settings(state);
    settings.show();
    QVERIFY(QTest::qWaitForWindowExposed(&settings));
    // Each opening builds a fresh form, so the totals are the same the second time.
    for (int opening = 0; opening < 2; ++opening) {
        ModalWatch<QuestionCountDialog> watch(
            [&](QuestionCountDialog *counts) {
                // Each button opens the count form under its own object name.
                QCOMPARE(counts->objectName(), form);
                QCOMPARE(counts->parentWidget(), &settings);
                QCOMPARE(textOf(counts, QStringLiteral("Tot(26)")), chapters);
            },
            [](QuestionCountDialog *counts) { counts->close(); });
        QTest::mouseClick(control(&settings, button), Qt::LeftButton);
    }
    // Closing a count form leaves the settings dialog open.
    QVERIFY(settings.isVisible());
}

// QTEST_MAIN supplies main, which creates the application and runs every private slot. The moc
// include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
