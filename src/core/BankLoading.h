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

private:
    // A bank as read from its file, or the reason it could not be.
    struct Reading
    {
        QuestionBank bank;
        QString error;
    };

    std::future<std::array<Reading, 2>> m_reading;
};
