#include "core/BankLoading.h"

#include "core/Category.h"
#include "platform/ProgramFolder.h"
#include "platform/ThreadPriority.h"

#include <QDir>

namespace {

QString bankPath(const Category &category)
{
    return programPath(QLatin1Char('\\') + category.bankFile);
}

} // namespace

BankLoading::BankLoading(const Category &ab, const Category &am)
{
    const std::array<QString, 2> paths{bankPath(ab), bankPath(am)};
    m_reading = std::async(std::launch::async, [paths] {
        // The banks are needed once the menu has been drawn; the desktop's fonts, read
        // on another thread meanwhile, before.
        giveWayToOtherThreads();
        std::array<Reading, 2> read;
        for (std::size_t i = 0; i < read.size(); ++i)
            BankFile::load(paths[i], &read[i].bank, &read[i].error);
        return read;
    });
}

QString BankLoading::takeInto(Category &ab, Category &am)
{
    std::array<Reading, 2> read = m_reading.get();
    const std::array<Category *, 2> categories{&ab, &am};
    for (std::size_t i = 0; i < categories.size(); ++i) {
        Category *category = categories[i];
        if (!read[i].error.isEmpty())
            return read[i].error;
        category->bank = std::move(read[i].bank);
        if (category->bank.lastIndex() < category->chapters.lastIndex()) {
            return QStringLiteral("Il file delle domande \"%1\" è incompleto: ha %2 domande, ne servono %3.")
                .arg(QDir::toNativeSeparators(bankPath(*category)))
                .arg(category->bank.lastIndex())
                .arg(category->chapters.lastIndex());
        }
    }
    return QString();
}
