/*
 * Chooses the category that a sheet is read with, and loads each bank at most once: a failed load
 * is cached as well, so every later sheet of that bank gets the same message without a new
 * attempt.
 */
#include "SheetBanks.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

CategoryId SheetBanks::categoryFor(const QString &path, QString Category::*folder, CategoryId fallback) const
{
    // A forced bank skips the folder search entirely.
    if (m_forced)
        return *m_forced;
    const Category categories[] = {Category::of(CategoryId::AB), Category::of(CategoryId::AM)};
    QDir dir = QFileInfo(path).absoluteDir();
    for (;;) {
        for (const Category &c : categories) {
            // The folders are tried nearest first: for /x/a/b/f.tve, "b" is checked before "a".
            if (dir.dirName().compare(c.*folder, Qt::CaseInsensitive) == 0)
                return c.id;
        }
        // cdUp fails at the root, which ends the search.
        if (!dir.cdUp())
            return fallback;
    }
}

const Category *SheetBanks::loaded(CategoryId id, QString *error)
{
    auto found = m_entries.find(id);
    if (found == m_entries.end()) {
        Entry entry{Category::of(id), QString()};
        QString loadError;
        if (!BankFile::load(programPath(QLatin1Char('\\') + entry.category.bankFile), &entry.category.bank, &loadError))
            entry.error = loadError;
        // The entry is stored even when its load failed, which is what makes the error cached.
        found = m_entries.emplace(id, std::move(entry)).first;
    }
    if (!found->second.error.isEmpty()) {
        *error = found->second.error;
        return nullptr;
    }
    // std::map does not move its elements on insert, so this pointer stays valid while later banks
    // are loaded.
    return &found->second.category;
}
