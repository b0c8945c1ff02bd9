#pragma once

#include "core/Category.h"

#include <QString>

#include <map>
#include <optional>

// The banks of the program folder that sheets are read against, each loaded once when
// a sheet first needs it, and the choice of bank for a sheet file.
class SheetBanks
{
public:
    // forced: the bank given with --bank, which every sheet is read against.
    explicit SheetBanks(std::optional<CategoryId> forced) : m_forced(forced) {}

    // The category to read the sheet at path with: the forced one; otherwise the one
    // whose save folder (folder, e.g. &Category::examSaveFolder) is the nearest folder
    // above the file by name, whatever its case; otherwise fallback.
    CategoryId categoryFor(const QString &path, QString Category::*folder, CategoryId fallback) const;

    // The category with its bank loaded; nullptr with the Italian message in *error when
    // the bank cannot be loaded.
    const Category *loaded(CategoryId id, QString *error);

private:
    struct Entry
    {
        Category category;
        QString error;
    };

    std::optional<CategoryId> m_forced;
    std::map<CategoryId, Entry> m_entries;
};
