#pragma once

#include "TestFolder.h"

#include "core/Category.h"
#include "exam/ExamSession.h"

#include <QMap>

// The right answers of bank statements 1 to 30 of examCategory().
inline const QString kExamRights = QStringLiteral("VFFVVFVFFVVFVFFVVFVFFVVFVFFVVF");

// The AM category on a bank of 30 statements: statement n has the code "01nnn 01", the
// right answer kExamRights[n - 1], the figure figures[n] (none when absent) and the
// text texts[n], "Affermazione n" when absent.
inline Category examCategory(const QMap<int, int> &figures = {}, const QMap<int, QString> &texts = {})
{
    Category category = Category::am();
    QStringList records{QStringLiteral("banca di prova")};
    for (int n = 1; n <= 30; ++n)
        records << makeRecord(QStringLiteral("01%1").arg(n, 3, 10, QLatin1Char('0')), 1, figures.value(n),
                              kExamRights.at(n - 1), texts.value(n, QStringLiteral("Affermazione %1").arg(n)));
    category.bank = QuestionBank(records);
    return category;
}

// The paper 1, 2, ..., 30.
inline QVector<qint16> paperInOrder()
{
    QVector<qint16> paper;
    for (int n = 1; n <= 30; ++n)
        paper << qint16(n);
    return paper;
}

// Answers to the paper in order: right except the wrong slots, blank the blank ones.
inline QString answersFor(const QList<int> &wrong, const QList<int> &blank = {})
{
    QString answers = kExamRights;
    for (int s : wrong)
        answers[s] = answers[s] == QLatin1Char('V') ? QLatin1Char('F') : QLatin1Char('V');
    for (int s : blank)
        answers[s] = QLatin1Char(' ');
    return answers;
}
