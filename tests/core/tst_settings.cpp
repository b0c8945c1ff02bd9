#include "core/Settings.h"
#include "platform/SettingsStore.h"

#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rules_data();
    void rules();
    void writesTheFiveKeysAsZeroOrOne();
};

namespace {

const QStringList kKeys{QStringLiteral("Autoscuola"), QStringLiteral("Stampa"), QStringLiteral("Scelta"),
                        QStringLiteral("AvanzaQ"), QStringLiteral("AudioAut")};

} // namespace

void TestSettings::init()
{
    for (const QString &key : kKeys)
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

    QTest::newRow("nothing stored") << QStringList{"", "", "", "", ""} << true << true << true << false << false;
    QTest::newRow("home, all on") << QStringList{"0", "1", "1", "1", "1"} << true << true << true << true << true;
    QTest::newRow("school, no print button") << QStringList{"1", "0", "0", "0", "0"} << false << false << false << false
                                             << false;
    QTest::newRow("school, print, no choice") << QStringList{"1", "1", "0", "0", "0"} << false << true << false << false
                                              << false;
    QTest::newRow("school, print, choice") << QStringList{"1", "1", "1", "0", "0"} << false << true << true << false
                                           << false;
    QTest::newRow("negative choice counts as none") << QStringList{"1", "1", "-1", "0", "0"} << false << true << false
                                                    << false << false;
    QTest::newRow("2 is not 1 for the switches") << QStringList{"0", "0", "0", "2", "2"} << true << true << true << false
                                                 << false;
    QTest::newRow("leading number") << QStringList{"1abc", " 1", "x1", "1.5", "01"} << false << true << false << true
                                    << true;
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
    s.autoscuola = 1;
    s.scelta = 2;
    s.audioAut = 1;
    s.write();
    QStringList stored;
    for (const QString &key : kKeys)
        stored << SettingsStore::read(key);
    QCOMPARE(stored, (QStringList{"1", "0", "1", "0", "1"}));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
