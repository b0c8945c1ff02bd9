/*
 * Parses the speed-limit question file in one pass over its lines, tracking which category's run
 * is open and which runs have ended. Each fault records a problem at its 1-based line and marks
 * that line's category faulty. After the pass, categories without lines are reported, left-out
 * categories are collected, and every question of a faulty category is dropped. read() loads the
 * text, capped at kMaxBytes, and hands it to parse().
 */
#include "exercises/SpeedLimitFile.h"

#include "core/LeadingNumber.h"
#include "core/TextFile.h"

#include <QSet>

namespace {

// Empty text is rejected, so a blank column never reads as a number.
bool isDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

} // namespace

const QVector<int> &SpeedLimitFile::signedSpeeds()
{
    static const QVector<int> speeds = {15, 40, 45, 50, 70, 80, 90, 100, 110, 130, 150};
    return speeds;
}

QString SpeedLimitFile::categoryName(int category)
{
    static const char *const names[kCategories] = {
        "centri abitati",          "fuori dai centri abitati", "strade extraurbane principali",
        "autostrade",              "macchine agricole e operatrici", "ciclomotori",
        "motocicli",               "autocarri leggeri",        "autovetture",
        "rimorchio leggero",       "rimorchio a due assi",     "caravan",
        "autocaravan",             "autocarri",                "autotreni",
        "varie"};
    // A category outside 1-16 gets an empty string rather than an index past the 16 names.
    return category >= 1 && category <= kCategories ? QString::fromUtf8(names[category - 1]) : QString();
}

SpeedLimitFile SpeedLimitFile::parse(const QString &fileText)
{
    SpeedLimitFile file;
    QString text = fileText;
    if (text.endsWith(QChar(0x1A)))
        text.chop(1);
    QStringList lines = TextFile::lines(text);
    // A lone CR ending the last line is removed so that the CR/LF check below does not fault it.
    if (!lines.isEmpty() && lines.last().endsWith(QLatin1Char('\r')))
        lines.last().chop(1);

    // The categories whose run of lines has ended, the one the last line belongs to (0
    // after a blank line or a line of no category), and those with a fault.
    QSet<int> finished;
    QSet<int> faulty;
    int running = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        const int lineNumber = n + 1;
        // Category 0 gathers lines that name no category, and the checks after the loop look only
        // at 1-16, so it leaves nothing out.
        const auto fault = [&](int category, const QString &reason) {
            file.m_problems.append({lineNumber, reason});
            faulty.insert(category);
        };
        const QStringView code = QStringView(line).left(2);
        // Both columns must be digits: "07" gives 7, while "7 " gives 0, as does any value outside
        // 1-16.
        const int codeValue = isDigits(code) && code.size() == 2 ? leadingNumber(code) : 0;
        const int category = codeValue >= 1 && codeValue <= kCategories ? codeValue : 0;
        if (category != running || line.isEmpty()) {
            finished.insert(running);
            running = line.isEmpty() ? 0 : category;
            if (category != 0 && finished.contains(category)) {
                fault(category, QStringLiteral("le domande della categoria %1 riprendono qui dopo altre righe: devono "
                                               "stare tutte di seguito, altrimenti da qui non verrebbero mai mostrate")
                                    .arg(code));
            }
        }
        // The lines of a second run are skipped unchecked, since the fault at its first line
        // already leaves the category out.
        if (line.isEmpty() || (category != 0 && finished.contains(category)))
            continue;
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
            fault(category, QStringLiteral("la riga contiene un CR o un LF isolato: ogni riga deve finire con CR LF"));
            continue;
        }
        // Columns 7-9 are indexes 6-8, and trimming makes " 90" and "90 " both read 90.
        const QStringView speedText = QStringView(line).mid(6, 3).trimmed();
        // A line of fewer than 11 characters has no column 11 for the text.
        if (line.size() < 11 || !isDigits(code) || !isDigits(speedText)) {
            fault(category, QStringLiteral("la riga non ha la categoria nelle colonne 1-2, la velocità nelle colonne "
                                           "7-9 e il testo dalla colonna 11"));
            continue;
        }
        // Two digits outside 01-16, such as "17" or "00", fault only this line and leave no
        // category out.
        if (category == 0) {
            fault(0, QStringLiteral("la categoria %1 non esiste (01-16)").arg(code));
            continue;
        }
        const int speed = leadingNumber(speedText);
        if (!signedSpeeds().contains(speed)) {
            fault(category, QStringLiteral("non c'è un cartello per la velocità %1 km/h").arg(speed));
            continue;
        }
        const QString question = line.mid(10);
        if (question.trimmed().isEmpty()) {
            fault(category, QStringLiteral("la domanda non ha testo"));
            continue;
        }
        file.m_questions.append({category, speed, question, lineNumber});
    }

    // A file without a single question is one fault, not sixteen.
    if (file.m_questions.isEmpty() && file.m_problems.isEmpty())
        file.m_problems.append({0, QStringLiteral("il file non contiene nessuna domanda")});
    // This is taken before faulty questions are removed, so any accepted line counts, even one of
    // a faulty category.
    const bool anyQuestion = !file.m_questions.isEmpty();
    for (int category = 1; category <= kCategories; ++category) {
        const bool hasLines = faulty.contains(category) || !file.questionsOf(category).isEmpty();
        if (!hasLines && anyQuestion) {
            file.m_problems.append({0, QStringLiteral("la categoria %1 non ha domande")
                                           .arg(category, 2, 10, QLatin1Char('0'))});
        }
        if (!hasLines || faulty.contains(category))
            file.m_leftOut.append(category);
    }
    // Questions accepted before a later fault in their category are removed too, so a category is
    // offered whole or not at all.
    file.m_questions.removeIf([&](const SpeedQuestion &q) { return faulty.contains(q.category); });
    return file;
}

bool SpeedLimitFile::read(const QString &path, SpeedLimitFile *file, QString *error)
{
    QString text;
    if (!TextFile::read(path, kMaxBytes, &text, error))
        return false;
    *file = parse(text);
    return true;
}

QVector<SpeedQuestion> SpeedLimitFile::questionsOf(int category) const
{
    QVector<SpeedQuestion> result;
    for (const SpeedQuestion &q : m_questions) {
        if (q.category == category)
            result.append(q);
    }
    return result;
}
