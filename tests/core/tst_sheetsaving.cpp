#include "core/SheetSaving.h"

#include "TestFolder.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestSheetSaving : public QObject
{
    Q_OBJECT

private slots:
    void usableNames_data();
    void usableNames();
    void savesUnderTheTrimmedName();
    void emptyNameOrCancelSavesNothing_data();
    void emptyNameOrCancelSavesNothing();
    void existingFileAnsweredNoThenYes();
    void nameThatCannotBeUsed();
};

void TestSheetSaving::usableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("plain") << "Rossi Mario" << true;
    QTest::newRow("accents") << "prova è già" << true;
    QTest::newRow("dot inside") << "prova.1" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "../fuori" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("control character") << "a\tb" << false;
}

void TestSheetSaving::usableNames()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QCOMPARE(SheetSaving::isUsableName(name), usable);
}

void TestSheetSaving::savesUnderTheTrimmedName()
{
    TestFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("datiAM")));
    ScriptedDialogs dialogs;
    dialogs.inputs << QStringLiteral("  Rossi  ");
    dialogs.buttons << Dialogs::Ok;
    const QString path = SheetSaving::save(dialogs, nullptr, folder.file(QStringLiteral("datiAM")), QStringLiteral(".tve"),
                                           {QStringLiteral("12"), QStringLiteral("VF")});
    QCOMPARE(path, folder.file(QStringLiteral("datiAM/Rossi.tve")));
    QCOMPARE(fileContent(path), QByteArray("12\r\nVF\r\n"));
    QCOMPARE(dialogs.prompts, QStringList{QStringLiteral("Nome del file da salvare ?")});
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("Dati salvati"));
    QCOMPARE(dialogs.messages[0].icon, Dialogs::Icon::Information);
}

void TestSheetSaving::emptyNameOrCancelSavesNothing_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("empty name") << false;
    QTest::newRow("cancel") << true;
}

void TestSheetSaving::emptyNameOrCancelSavesNothing()
{
    QFETCH(bool, cancel);
    TestFolder folder;
    ScriptedDialogs dialogs;
    dialogs.inputs << (cancel ? std::nullopt : std::optional<QString>(QStringLiteral("   ")));
    QVERIFY(SheetSaving::save(dialogs, nullptr, folder.path(), QStringLiteral(".tvp"), {QStringLiteral("1")}).isEmpty());
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void TestSheetSaving::existingFileAnsweredNoThenYes()
{
    TestFolder folder;
    folder.writeBytes(QStringLiteral("Bianchi.tve"), "earlier");
    ScriptedDialogs dialogs;
    dialogs.inputs << QStringLiteral("Bianchi") << QStringLiteral("Bianchi");
    dialogs.buttons << Dialogs::No << Dialogs::Yes << Dialogs::Ok;
    const QString path = SheetSaving::save(dialogs, nullptr, folder.path(), QStringLiteral(".tve"), {QStringLiteral("new")});
    QCOMPARE(path, folder.file(QStringLiteral("Bianchi.tve")));
    QCOMPARE(fileContent(path), QByteArray("new\r\n"));
    QCOMPARE(dialogs.messages.size(), 3);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("File già esistente. Devo sovrascriverlo ?"));
    QCOMPARE(dialogs.messages[0].buttons, Dialogs::Buttons(Dialogs::Yes | Dialogs::No));
    QCOMPARE(dialogs.messages[0].defaultButton, Dialogs::No);
    QCOMPARE(dialogs.prompts.size(), 2);
    // The name typed comes back in the second prompt.
    QCOMPARE(dialogs.proposed, (QStringList{QString(), QStringLiteral("Bianchi")}));
}

void TestSheetSaving::nameThatCannotBeUsed()
{
    TestFolder folder;
    QDir().mkpath(folder.file(QStringLiteral("datiAB")));
    ScriptedDialogs dialogs;
    dialogs.inputs << QStringLiteral("../fuori");
    dialogs.buttons << Dialogs::Ok;
    QVERIFY(SheetSaving::save(dialogs, nullptr, folder.file(QStringLiteral("datiAB")), QStringLiteral(".tvp"),
                              {QStringLiteral("1")})
                .isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("Impossibile salvare il file con nome \"../fuori\""));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("fuori.tvp"))));
}

QTEST_GUILESS_MAIN(TestSheetSaving)
#include "tst_sheetsaving.moc"
