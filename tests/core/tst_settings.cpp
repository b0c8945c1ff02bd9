/*
 * Tests how Settings reads and writes the program's switches through SettingsStore, how
 * SettingsBoxes shows them on the settings form, and the version text. Each stored value is text;
 * readers take its leading number, so words read as 0, and AvanzaQ, AudioAut and VoceSint count as
 * on only at exactly 1. init clears the five switch keys and both voice keys before each test, so
 * no row sees another's values. systemWideFile also points XDG_CONFIG_DIRS at a temporary folder
 * to check that a system settings file supplies keys the user has not stored.
 */
#include "core/ProgramVersion.h"
#include "core/Settings.h"
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rules_data();
    void rules();
    void writesTheFiveKeysAsZeroOrOne();
    void boxesShowWhatTheSwitchesDo_data();
    void boxesShowWhatTheSwitchesDo();
    void enablingRule_data();
    void enablingRule();
    void voice_data();
    void voice();
    void systemWideFile_data();
    void systemWideFile();
    void versionText_data();
    void versionText();
};

namespace {

// The five switch keys, in the order the stored lists of rules_data and
// boxesShowWhatTheSwitchesDo_data give their values.
const QStringList kKeys{QStringLiteral("Autoscuola"), QStringLiteral("Stampa"), QStringLiteral("Scelta"),
                        QStringLiteral("AvanzaQ"), QStringLiteral("AudioAut")};

} // namespace

void TestSettings::init()
{
    // Qt runs init before every test function. The two voice keys are cleared too, since the voice
    // rows read them.
    for (const QString &key : kKeys + QStringList{"VoceSint", "VelVoce"})
        SettingsStore::write(key, QString());
}

// Stored texts of Autoscuola, Stampa, Scelta, AvanzaQ, AudioAut, and what each reader
// then does.
void TestSettings::rules_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("exitButton");
    QTest::addColumn<bool>("printButton");
    QTest::addColumn<bool>("askForPrinter");
    QTest::addColumn<bool>("autoAdvance");
    QTest::addColumn<bool>("autoNarration");

    // With nothing stored the program behaves as at home: exit and print buttons are shown, the
    // printer is asked for, and there is no automatic advance or narration.
    QTest::newRow("nothing stored") << QStringList{"", "", "", "", ""} << true << true << true << false << false;
    QTest::newRow("home, all on") << QStringList{"0", "1", "1", "1", "1"} << true << true << true << true << true;
    // At home the print button and the printer question stay on whatever Stampa and Scelta hold.
    // In a school Stampa decides the button and Scelta decides the question.
    QTest::newRow("school, no print button") << QStringList{"1", "0", "0", "0", "0"} << false << false << false << false
                                             << false;
    QTest::newRow("school, print, no choice") << QStringList{"1", "1", "0", "0", "0"} << false << true << false << false
                                              << false;
    QTest::newRow("school, print, choice") << QStringList{"1", "1", "1", "0", "0"} << false << true << true << false
                                           << false;
    // A negative Scelta is no choice, unlike 1.
    QTest::newRow("negative choice counts as none") << QStringList{"1", "1", "-1", "0", "0"} << false << true << false
                                                    << false << false;
    QTest::newRow("2 is not 1 for the switches") << QStringList{"0", "0", "0", "2", "2"} << true << true << true << false
                                                 << false;
    // Readers take a leading number: "1abc" and "01" are 1, " 1" skips the space, "x1" is 0, and
    // "1.5" stops at the dot as 1.
    QTest::newRow("leading number") << QStringList{"1abc", " 1", "x1", "1.5", "01"} << false << true << false << true
                                    << true;
    // Words read as 0, so "si" for Autoscuola still means home.
    QTest::newRow("words read as 0") << QStringList{"si", "no", "", "vero", "on"} << true << true << true << false
                                     << false;
}

void TestSettings::rules()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, exitButton);
    QFETCH(bool, printButton);
    QFETCH(bool, askForPrinter);
    QFETCH(bool, autoAdvance);
    QFETCH(bool, autoNarration);
    for (int i = 0; i < kKeys.size(); ++i)
        SettingsStore::write(kKeys[i], stored[i]);
    // drivingSchool is the opposite of showExitButton in every row.
    const Settings s = Settings::read();
    QCOMPARE(s.showExitButton(), exitButton);
    QCOMPARE(s.drivingSchool(), !exitButton);
    QCOMPARE(s.showPrintButton(), printButton);
    QCOMPARE(s.askForPrinter(), askForPrinter);
    QCOMPARE(s.autoAdvance(), autoAdvance);
    QCOMPARE(s.autoNarration(), autoNarration);
}

void TestSettings::writesTheFiveKeysAsZeroOrOne()
{
    Settings s;
    // scelta = 2 is written as "1", and the unset Stampa and AvanzaQ as "0", so every written
    // switch is 0 or 1.
    s.autoscuola = 1;
    s.scelta = 2;
    s.audioAut = 1;
    s.write();
    QStringList stored;
    for (const QString &key : kKeys)
        stored << SettingsStore::read(key);
    QCOMPARE(stored, (QStringList{"1", "0", "1", "0", "1"}));
    // A voice switch never stored stays so: it goes on following "Autoscuola".
    QCOMPARE(SettingsStore::read(QStringLiteral("VoceSint")), QString());
    // VelVoce is written even though the test never set a rate; "1" is the value the voice rows
    // read as the normal rate.
    QCOMPARE(SettingsStore::read(QStringLiteral("VelVoce")), QStringLiteral("1"));
}

// Stored texts, the boxes the settings form shows for them (AutoC, StampaC, SceltaC,
// AvanzaQ, AudioAut), and that saving those boxes keeps every reader's answer.
void TestSettings::boxesShowWhatTheSwitchesDo_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<bool>>("boxes");
    // The boxes show what the switches do rather than the raw stored text.
    QTest::newRow("nothing stored") << QStringList{"", "", "", "", ""} << QList<bool>{false, false, false, false, false};
    QTest::newRow("all 1") << QStringList{"1", "1", "1", "1", "1"} << QList<bool>{true, true, true, true, true};
    // A 2 ticks AutoC, StampaC and SceltaC, but leaves AvanzaQ and AudioAut unticked, since those
    // count as on only at 1.
    QTest::newRow("2 everywhere") << QStringList{"2", "2", "2", "2", "2"} << QList<bool>{true, true, true, false, false};
    // A -1 still ticks AutoC and StampaC, while a negative Scelta is no choice.
    QTest::newRow("-1 everywhere") << QStringList{"-1", "-1", "-1", "-1", "-1"}
                                   << QList<bool>{true, true, false, false, false};
    // Words read as 0, and "1x" reads as 1.
    QTest::newRow("not numbers") << QStringList{"si", "x", "on", "vero", "1x"} << QList<bool>{false, false, false, false, true};
}

void TestSettings::boxesShowWhatTheSwitchesDo()
{
    QFETCH(QStringList, stored);
    QFETCH(QList<bool>, boxes);
    for (int i = 0; i < kKeys.size(); ++i)
        SettingsStore::write(kKeys[i], stored[i]);
    const Settings before = Settings::read();
    const SettingsBoxes shown = SettingsBoxes::of(before);
    QCOMPARE((QList<bool>{shown.autoC, shown.stampaC, shown.sceltaC, shown.avanzaQ, shown.audioAut}), boxes);

    // Saving the boxes must keep every behaviour the stored values gave, while storing each key as
    // 0 or 1.
    shown.settings().write();
    const Settings after = Settings::read();
    QCOMPARE(after.showExitButton(), before.showExitButton());
    QCOMPARE(after.showPrintButton(), before.showPrintButton());
    QCOMPARE(after.askForPrinter(), before.askForPrinter());
    QCOMPARE(after.autoAdvance(), before.autoAdvance());
    QCOMPARE(after.autoNarration(), before.autoNarration());
    for (const QString &key : kKeys)
        QVERIFY(SettingsStore::read(key) == QLatin1String("0") || SettingsStore::read(key) == QLatin1String("1"));
}

void TestSettings::enablingRule_data()
{
    QTest::addColumn<bool>("autoC");
    QTest::addColumn<bool>("stampaC");
    QTest::addColumn<bool>("stampaEnabled");
    QTest::addColumn<bool>("sceltaEnabled");
    QTest::newRow("neither") << false << false << false << false;
    QTest::newRow("Autoscuola only") << true << false << true << false;
    QTest::newRow("both") << true << true << true << true;
    QTest::newRow("print button without Autoscuola") << false << true << false << false;
}

void TestSettings::enablingRule()
{
    QFETCH(bool, autoC);
    QFETCH(bool, stampaC);
    QFETCH(bool, stampaEnabled);
    QFETCH(bool, sceltaEnabled);
    SettingsBoxes b;
    b.autoC = autoC;
    b.stampaC = stampaC;
    // StampaC is enabled by AutoC alone. SceltaC is enabled only when AutoC and StampaC are both
    // ticked, so a ticked StampaC does not enable it while AutoC is off.
    QCOMPARE(b.stampaEnabled(), stampaEnabled);
    QCOMPARE(b.sceltaEnabled(), sceltaEnabled);
}

// Stored "Autoscuola", "VoceSint" and "VelVoce"; whether the voice is on, its rate, the
// form's boxes; and what the form's save stores, which reads the same again.
void TestSettings::voice_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QStringList>("saved");

    // Rates are compared as ints of SpeechRate. The saved VelVoce values show Slow, Normal and
    // Fast stored as 0, 1 and 2.
    const int slow = int(SpeechRate::Slow);
    const int normal = int(SpeechRate::Normal);
    const int fast = int(SpeechRate::Fast);
    // An unstored VoceSint follows Autoscuola, on at home and off in a school, and the form's save
    // then stores that choice explicitly.
    QTest::newRow("nothing stored: on at home") << QStringList{"", "", ""} << true << normal << QStringList{"1", "1"};
    QTest::newRow("nothing stored: off in a school") << QStringList{"1", "", ""} << false << normal << QStringList{"0", "1"};
    QTest::newRow("on in a school") << QStringList{"1", "1", "0"} << true << slow << QStringList{"1", "0"};
    QTest::newRow("off at home") << QStringList{"0", "0", "2"} << false << fast << QStringList{"0", "2"};
    // Only 1 turns the voice on.
    QTest::newRow("2 is off") << QStringList{"", "2", ""} << false << normal << QStringList{"0", "1"};
    QTest::newRow("-1 is off") << QStringList{"", "-1", ""} << false << normal << QStringList{"0", "1"};
    // "1x" reads as 1 and " 2" as 2, so the voice is on and fast.
    QTest::newRow("leading number") << QStringList{"", "1x", " 2"} << true << fast << QStringList{"1", "2"};
    // A rate number with no SpeechRate, such as 5, reads as normal, while a word reads as 0, the
    // slow rate.
    QTest::newRow("unknown rate is normal") << QStringList{"", "1", "5"} << true << normal << QStringList{"1", "1"};
    QTest::newRow("a word reads as 0: slow") << QStringList{"", "1", "veloce"} << true << slow << QStringList{"1", "0"};
}

void TestSettings::voice()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, on);
    QFETCH(int, rate);
    QFETCH(QStringList, saved);
    SettingsStore::write(QStringLiteral("Autoscuola"), stored[0]);
    SettingsStore::write(QStringLiteral("VoceSint"), stored[1]);
    SettingsStore::write(QStringLiteral("VelVoce"), stored[2]);

    const Settings s = Settings::read();
    QCOMPARE(s.syntheticVoice(), on);
    QCOMPARE(int(s.speechRate()), rate);
    const SettingsBoxes boxes = SettingsBoxes::of(s);
    QCOMPARE(boxes.voceSint, on);
    // The rate box is enabled exactly when the voice box is ticked.
    QCOMPARE(boxes.velVoceEnabled(), on);

    boxes.settings().write();
    QCOMPARE((QStringList{SettingsStore::read(QStringLiteral("VoceSint")), SettingsStore::read(QStringLiteral("VelVoce"))}),
             saved);
    // Reading again after the save gives the same voice and rate.
    QCOMPARE(Settings::read().syntheticVoice(), on);
    QCOMPARE(int(Settings::read().speechRate()), rate);
}

// A school switches its classroom PCs for every user at once through the system's
// settings file (under /etc/xdg, or the folders of XDG_CONFIG_DIRS); a key the user
// stored in their own file still wins over it.
void TestSettings::systemWideFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("ownAutoscuola"); // null: the user never stored it
    QTest::addColumn<bool>("drivingSchool");
    // Both MDS/MDS.conf and a bare MDS.conf in a system folder are read.
    QTest::newRow("the program's file") << "MDS/MDS.conf" << QString() << true;
    QTest::newRow("the maker's file") << "MDS.conf" << QString() << true;
    QTest::newRow("the user's own 0 wins") << "MDS/MDS.conf" << "0" << false;
}

void TestSettings::systemWideFile()
{
    QFETCH(QString, file);
    QFETCH(QString, ownAutoscuola);
    QFETCH(bool, drivingSchool);
    QTemporaryDir system;
    QVERIFY(system.isValid());
    QVERIFY(QDir(system.path()).mkpath(QStringLiteral("MDS")));
    QFile conf(system.filePath(file));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The system file switches on driving-school mode and automatic advance for every user.
    conf.write("[TAVRI2]\nAutoscuola=1\nAvanzaQ=1\n");
    conf.close();

    // Clears the TAVRI2 group in the native user-scope MDS settings, so the user's file holds only
    // what this row writes below.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MDS"), QStringLiteral("MDS"))
        .remove(QStringLiteral("TAVRI2"));
    if (!ownAutoscuola.isNull())
        SettingsStore::write(QStringLiteral("Autoscuola"), ownAutoscuola);
    const bool dirsWereSet = qEnvironmentVariableIsSet("XDG_CONFIG_DIRS");
    const QByteArray dirsBefore = qgetenv("XDG_CONFIG_DIRS");
    // The temporary system folder comes first, followed by a folder that does not exist.
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system.path()) + ":/nonexistent");
    const Settings s = Settings::read();
    // XDG_CONFIG_DIRS is put back before any check, so a failing QCOMPARE cannot leave it pointing
    // at the temporary folder.
    if (dirsWereSet)
        qputenv("XDG_CONFIG_DIRS", dirsBefore);
    else
        qunsetenv("XDG_CONFIG_DIRS");

    QCOMPARE(s.drivingSchool(), drivingSchool);
    // A key the user never stored comes from the system's file.
    QVERIFY(s.autoAdvance());
    // Without the system's file nothing of it is left behind.
    QVERIFY(!Settings::read().autoAdvance());
}

void TestSettings::versionText_data()
{
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("text");
    QTest::newRow("revision 0 left out") << 0 << "5.3";
    QTest::newRow("revision shown") << 2 << "5.3.2";
}

void TestSettings::versionText()
{
    QFETCH(int, revision);
    QFETCH(QString, text);
    // The leading :: calls the free function rather than this test slot of the same name.
    QCOMPARE(::versionText(5, 3, revision), text);
    QCOMPARE(programVersion(), QStringLiteral("5.3"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
