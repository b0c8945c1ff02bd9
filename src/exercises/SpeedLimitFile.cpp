#include "exercises/SpeedLimitFile.h"

#include "core/LeadingNumber.h"
#include "core/TextFile.h"

#include <QSet>

namespace {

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

SpeedLimitFile SpeedLimitFile::parse(const QString &fileText)
{
    SpeedLimitFile file;
    QString text = fileText;
    if (text.endsWith(QChar(0x1A)))
        text.chop(1);
    QStringList lines = TextFile::lines(text);
    if (!lines.isEmpty() && lines.last().endsWith(QLatin1Char('\r')))
        lines.last().chop(1);

    // The categories whose run of lines has ended, and the one the last line belongs to
    // (0 after a blank line, which ends a run as any other line does).
    QSet<int> finished;
    int running = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        const int lineNumber = n + 1;
        if (line.isEmpty()) {
            finished.insert(running);
            running = 0;
            continue;
        }
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
            file.m_problems.append({lineNumber, QStringLiteral("la riga contiene un CR o un LF isolato: ogni riga "
                                                                "deve finire con CR LF")});
            continue;
        }
        const QStringView code = QStringView(line).left(2);
        const QStringView speedText = QStringView(line).mid(6, 3).trimmed();
        if (line.size() < 11 || !isDigits(code) || !isDigits(speedText)) {
            file.m_problems.append({lineNumber, QStringLiteral("la riga non ha la categoria nelle colonne 1-2, la "
                                                                "velocità nelle colonne 7-9 e il testo dalla colonna 11")});
            continue;
        }
        const int category = leadingNumber(code);
        if (category < 1 || category > kCategories) {
            file.m_problems.append({lineNumber, QStringLiteral("la categoria %1 non esiste (01-16)").arg(code)});
            continue;
        }
        if (category != running) {
            finished.insert(running);
            running = category;
            if (finished.contains(category)) {
                file.m_problems.append({lineNumber, QStringLiteral("le domande della categoria %1 riprendono qui dopo "
                                                                    "altre righe: devono stare tutte di seguito, "
                                                                    "altrimenti da qui non verrebbero mai mostrate")
                                                        .arg(code)});
            }
        }
        if (finished.contains(category))
            continue;
        const int speed = leadingNumber(speedText);
        if (!signedSpeeds().contains(speed)) {
            file.m_problems.append({lineNumber, QStringLiteral("non c'è un cartello per la velocità %1 km/h").arg(speed)});
            continue;
        }
        const QString question = line.mid(10);
        if (question.trimmed().isEmpty()) {
            file.m_problems.append({lineNumber, QStringLiteral("la domanda non ha testo")});
            continue;
        }
        file.m_questions.append({category, speed, question, lineNumber});
    }
    // A file without a single question is one fault, not sixteen.
    if (file.m_questions.isEmpty()) {
        if (file.m_problems.isEmpty())
            file.m_problems.append({0, QStringLiteral("il file non contiene nessuna domanda")});
        return file;
    }
    for (int category = 1; category <= kCategories; ++category) {
        if (file.questionsOf(category).isEmpty())
            file.m_problems.append({0, QStringLiteral("la categoria %1 non ha domande").arg(category, 2, 10, QLatin1Char('0'))});
    }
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
