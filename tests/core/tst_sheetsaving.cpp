/*
 * Tests SheetSaving::save. It asks for a file name through a Dialogs object, writes the sheet's
 * lines with CR LF ends under that name plus the extension in the given folder, and returns the
 * path, or an empty string when nothing is saved. ScriptedDialogs plays the user: its queued
 * inputs and buttons answer the prompts and questions in turn, and it records each prompt,
 * proposed name and message for the tests to compare. Cases cover name checks, trimming, cancel,
 * the overwrite question, refused names, things standing where the file would go, and removal of
 * stale temporary files in the folder.
 */
#include "core/SheetSaving.h"

#include "TestFolder.h"
#include "TestServices.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Sets a file's modification time some seconds back.
void age(const QString &path, int seconds)
{
    // The file is opened read-write only so that setFileTime has an open file to work on; its
    // content is left as it is.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

} // namespace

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
    void neverWritesOntoALink_data();
    void neverWritesOntoALink();
    void removesLeftoversOfEarlierSaves();
};

void TestSheetSaving::usableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("plain") << "Rossi Mario" << true;
    QTest::newRow("accents") << "prova è già" << true;
    QTest::newRow("dot inside") << "prova.1" << true;
    // Empty names, "." and "..", any slash or backslash, and control characters such as a tab are
    // refused, while accents, spaces and inner dots are fine.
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
    // The typed name is trimmed before the extension is added.
    dialogs.inputs << QStringLiteral("  Rossi  ");
    // Ok answers the "Dati salvati" message shown after a successful save.
    dialogs.buttons << Dialogs::Ok;
    const QString path = SheetSaving::save(dialogs, nullptr, folder.file(QStringLiteral("datiAM")), QStringLiteral(".tve"),
                                           {QStringLiteral("12"), QStringLiteral("VF")});
    QCOMPARE(path, folder.file(QStringLiteral("datiAM/Rossi.tve")));
    // Each line gets its own CR LF, the last one included.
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
    // A name of only spaces trims to empty and is treated like cancel (nullopt): no message is
    // shown and no file is made.
    dialogs.inputs << (cancel ? std::nullopt : std::optional<QString>(QStringLiteral("   ")));
    QVERIFY(SheetSaving::save(dialogs, nullptr, folder.path(), QStringLiteral(".tvp"), {QStringLiteral("1")}).isEmpty());
    QVERIFY(dialogs.messages.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void TestSheetSaving::existingFileAnsweredNoThenYes()
{
    TestFolder folder;
    // An earlier file with the same name triggers the overwrite question.
    folder.writeBytes(QStringLiteral("Bianchi.tve"), "earlier");
    ScriptedDialogs dialogs;
    dialogs.inputs << QStringLiteral("Bianchi") << QStringLiteral("Bianchi");
    // No at the first question sends the user back to the name prompt, Yes at the second
    // overwrites, and Ok closes the confirmation, giving three messages.
    dialogs.buttons << Dialogs::No << Dialogs::Yes << Dialogs::Ok;
    const QString path = SheetSaving::save(dialogs, nullptr, folder.path(), QStringLiteral(".tve"), {QStringLiteral("new")});
    QCOMPARE(path, folder.file(QStringLiteral("Bianchi.tve")));
    QCOMPARE(fileContent(path), QByteArray("new\r\n"));
    QCOMPARE(dialogs.messages.size(), 3);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("File già esistente. Devo sovrascriverlo ?"));
    QCOMPARE(dialogs.messages[0].buttons, Dialogs::Buttons(Dialogs::Yes | Dialogs::No));
    // No is the default button, so simply confirming the question does not overwrite.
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
    // A name that climbs out of datiAB is refused with an error that quotes it.
    dialogs.inputs << QStringLiteral("../fuori");
    dialogs.buttons << Dialogs::Ok;
    QVERIFY(SheetSaving::save(dialogs, nullptr, folder.file(QStringLiteral("datiAB")), QStringLiteral(".tvp"),
                              {QStringLiteral("1")})
                .isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("Impossibile salvare il file con nome \"../fuori\""));
    // fuori.tvp is where ../fuori would have landed, one level above datiAB.
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("fuori.tvp"))));
}

// What stands in the name's place in the save folder: the sheet never goes through
// it, and nothing outside the folder is created or changed.
void TestSheetSaving::neverWritesOntoALink_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link whose target has gone") << "dangling";
    QTest::newRow("link to a file outside the folder") << "outside";
    QTest::newRow("link to a sheet of the folder") << "inside";
    QTest::newRow("folder") << "folder";
    QTest::newRow("FIFO") << "fifo";
}

void TestSheetSaving::neverWritesOntoALink()
{
    QFETCH(QString, kind);
    TestFolder folder;
    QVERIFY(QDir().mkpath(folder.file(QStringLiteral("datiAM"))));
    const QString place = folder.file(QStringLiteral("datiAM/Rossi.tve"));
    const QString outside = folder.file(QStringLiteral("fuori.txt"));
    // A link to fuori.txt, which does not exist yet.
    if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(outside, place));
    } else if (kind == QLatin1String("outside")) {
        folder.writeBytes(QStringLiteral("fuori.txt"), "di un altro");
        QVERIFY(QFile::link(outside, place));
    } else if (kind == QLatin1String("inside")) {
        folder.writeBytes(QStringLiteral("datiAM/Bianchi.tve"), "di un altro");
        QVERIFY(QFile::link(folder.file(QStringLiteral("datiAM/Bianchi.tve")), place));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(place));
    } else {
        // A FIFO is neither a regular file nor a link.
        QCOMPARE(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
    }
    // An empty outsideBefore stands for a missing fuori.txt, which the existence check below
    // relies on.
    const QByteArray outsideBefore = fileContent(outside);

    ScriptedDialogs dialogs;
    dialogs.inputs << QStringLiteral("Rossi");
    // Yes is queued in case an overwrite question comes, yet the only message expected is the
    // error, and nothing is saved.
    dialogs.buttons << Dialogs::Yes << Dialogs::Ok;
    QVERIFY(SheetSaving::save(dialogs, nullptr, folder.file(QStringLiteral("datiAM")), QStringLiteral(".tve"),
                              {QStringLiteral("1")})
                .isEmpty());
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, Dialogs::Icon::Error);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("Impossibile salvare il file con nome \"Rossi\""));
    // Neither the link's target nor a sheet it points at is written.
    QCOMPARE(fileContent(outside), outsideBefore);
    QCOMPARE(QFileInfo::exists(outside), !outsideBefore.isEmpty());
    QCOMPARE(fileContent(folder.file(QStringLiteral("datiAM/Bianchi.tve"))),
             QByteArray(kind == QLatin1String("inside") ? "di un altro" : ""));
    // The three links are left in place, not replaced by a file.
    QCOMPARE(QFileInfo(place).isSymLink(), kind == QLatin1String("dangling") || kind == QLatin1String("outside")
                                               || kind == QLatin1String("inside"));
}

// Only the program's own leftovers go: regular files named like the temporary file of
// a save of this kind of sheet, older than a minute.
void TestSheetSaving::removesLeftoversOfEarlierSaves()
{
    TestFolder folder;
    const QString dati = folder.file(QStringLiteral("datiAM"));
    QVERIFY(QDir().mkpath(dati));
    // Only the first two are leftovers: the sheet name, ".tve." and six letters or digits. The
    // others differ by having no suffix, a suffix of five or seven characters, another extension,
    // other case, or a non-alphanumeric character.
    const QStringList old{"Rossi.tve.aB3xY9", "Verdi Anna.tve.000000", "Rossi.tve", "Rossi.tve.abc12", "Rossi.tve.abc1234",
                          "Rossi.tvp.aB3xY9", "Rossi.TVE.aB3xY9", "Rossi.tve.ab-xy9", "nota.txt"};
    for (const QString &name : old) {
        folder.writeBytes(QStringLiteral("datiAM/") + name, "x");
        age(QDir(dati).filePath(name), 3600);
    }
    // Twenty seconds old, so it may still belong to a save in progress and must be kept.
    folder.writeBytes(QStringLiteral("datiAM/Bianchi.tve.Zz9Zz9"), "still being written");
    age(QDir(dati).filePath(QStringLiteral("Bianchi.tve.Zz9Zz9")), 20);
    folder.writeBytes(QStringLiteral("fuori.tve.aaaaaa"), "x");
    age(folder.file(QStringLiteral("fuori.tve.aaaaaa")), 3600);
    // A link and a folder in the save folder carry leftover-shaped names but are not regular
    // files, so they stay, and the link's target outside the folder stays too.
    QVERIFY(QFile::link(folder.file(QStringLiteral("fuori.tve.aaaaaa")), QDir(dati).filePath(QStringLiteral("Link.tve.bbbbbb"))));
    QVERIFY(QDir().mkpath(QDir(dati).filePath(QStringLiteral("Cartella.tve.cccccc"))));

    ScriptedDialogs dialogs;
    dialogs.inputs << QStringLiteral("Nuovo");
    dialogs.buttons << Dialogs::Ok;
    QVERIFY(!SheetSaving::save(dialogs, nullptr, dati, QStringLiteral(".tve"), {QStringLiteral("1")}).isEmpty());
    // Listing every entry, folders and links included, checks that nothing went except the two old
    // leftovers.
    QStringList left = QDir(dati).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    QCOMPARE(left, (QStringList{"Bianchi.tve.Zz9Zz9", "Cartella.tve.cccccc", "Link.tve.bbbbbb", "Nuovo.tve", "Rossi.TVE.aB3xY9",
                                "Rossi.tve", "Rossi.tve.ab-xy9", "Rossi.tve.abc12", "Rossi.tve.abc1234", "Rossi.tvp.aB3xY9",
                                "nota.txt"}));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("fuori.tve.aaaaaa"))));
}

QTEST_GUILESS_MAIN(TestSheetSaving)
#include "tst_sheetsaving.moc"
