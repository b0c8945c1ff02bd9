/*
 * Reading starts in the constructor. The two bank paths are worked out first and copied into the
 * worker, which loads both banks and counts the figures the archive cannot give. takeInto() then
 * blocks for that result on the caller's thread, turns the count into a warning and moves each
 * bank into its category.
 */
#include "core/BankLoading.h"

#include "core/Category.h"
#include "core/FigureArchive.h"
#include "core/QuestionRecord.h"
#include "platform/ProgramFolder.h"
#include "platform/ThreadPriority.h"

#include <QDir>
#include <QSet>

namespace {

QString bankPath(const Category &category)
{
    return programPath(QLatin1Char('\\') + category.bankFile);
}

QString archivePath()
{
    return programPath(QStringLiteral("\\TAVRI.IMG"));
}

// The figures the statements of both banks show, each once.
QVector<int> figuresOf(const QuestionBank &ab, const QuestionBank &am)
{
    // A set, so a figure shown by several statements or by both banks is checked once; only
    // positive figure numbers count as figures.
    QSet<int> figures;
    for (const QuestionBank *bank : {&ab, &am}) {
        for (int i = 1; i <= bank->lastIndex(); ++i) {
            const int figure = QuestionRecord(bank->record(i)).figureNumber();
            if (figure > 0)
                figures.insert(figure);
        }
    }
    return QVector<int>(figures.begin(), figures.end());
}

} // namespace

BankLoading::BankLoading(const Category &ab, const Category &am)
{
    const std::array<QString, 2> paths{bankPath(ab), bankPath(am)};
    m_reading = std::async(std::launch::async, [paths] {
        // The banks are needed once the menu has been drawn; the desktop's fonts, read
        // on another thread meanwhile, before.
        giveWayToOtherThreads();
        Readings read;
        // Slot 0 is AB and slot 1 is AM, in the same order as the paths and as takeInto's
        // categories.
        for (std::size_t i = 0; i < read.banks.size(); ++i)
            BankFile::load(paths[i], &read.banks[i].bank, &read.banks[i].error);
        read.figuresCutOff = figuresCutOff(archivePath(), figuresOf(read.banks[0].bank, read.banks[1].bank));
        return read;
    });
}

QString BankLoading::takeInto(Category &ab, Category &am)
{
    // Blocks until the worker is done; a future gives its value only once, which is why this is
    // called once.
    Readings readings = m_reading.get();
    std::array<Reading, 2> &read = readings.banks;
    // The warning is set before the banks are checked, so it is there even when a bank fails: 1
    // gives the singular text, 3 gives "3 figure non si possono mostrare".
    if (readings.figuresCutOff > 0) {
        m_figureWarning = QStringLiteral("L'archivio delle figure \"%1\" è incompleto: %2.")
                              .arg(QDir::toNativeSeparators(archivePath()),
                                   readings.figuresCutOff == 1 ? QStringLiteral("1 figura non si può mostrare")
                                                               : QStringLiteral("%1 figure non si possono mostrare")
                                                                     .arg(readings.figuresCutOff));
    }
    const std::array<Category *, 2> categories{&ab, &am};
    for (std::size_t i = 0; i < categories.size(); ++i) {
        Category *category = categories[i];
        // An AB error returns before AM is looked at, so AM keeps whatever bank it had.
        if (!read[i].error.isEmpty())
            return read[i].error;
        category->bank = std::move(read[i].bank);
        // A bank of 1000 records against a table whose last index is 1050 is refused; it has
        // already been moved into the category when this message is returned.
        if (category->bank.lastIndex() < category->chapters.lastIndex()) {
            return QStringLiteral("Il file delle domande \"%1\" è incompleto: ha %2 domande, ne servono %3.")
                .arg(QDir::toNativeSeparators(bankPath(*category)))
                .arg(category->bank.lastIndex())
                .arg(category->chapters.lastIndex());
        }
    }
    return QString();
}
