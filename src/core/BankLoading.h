#pragma once

#include "core/QuestionBank.h"

#include <QString>

#include <array>
#include <future>

struct Category;

// Both categories' banks, read from their files on a thread of their own from the moment
// the program starts, while its menu is built and drawn.
class BankLoading
{
public:
    BankLoading(const Category &ab, const Category &am);

    // Waits for the reading and moves each bank into its category, AB first. Stops at
    // the first bank that could not be read or that ends before its category's last
    // chapter, and returns its Italian message naming the file; empty when both are in.
    // Called once.
    QString takeInto(Category &ab, Category &am);
    // After takeInto(): the Italian warning that the figure archive is cut short and
    // how many of the banks' figures it cannot give; empty when it gives them all.
    const QString &figureWarning() const { return m_figureWarning; }

private:
    // A bank as read from its file, or the reason it could not be.
    struct Reading
    {
        QuestionBank bank;
        QString error;
    };

    struct Readings
    {
        std::array<Reading, 2> banks;
        int figuresCutOff = 0;
    };

    std::future<Readings> m_reading;
    QString m_figureWarning;
};
