#include "practice/TopicList.h"

#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"
#include "core/TextFile.h"

#include <QFileInfo>
#include <QSet>

namespace {

bool isHeader(const QString &line)
{
    return line.startsWith(QLatin1Char('['));
}

bool isFiveDigits(const QString &line)
{
    if (line.size() != 5)
        return false;
    for (const QChar c : line) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

TopicList TopicList::parse(const QString &text, const QuestionBank &bank, int maxTopics)
{
    TopicList list;
    QSet<QString> blocks;
    for (int i = 1; i <= bank.lastIndex(); ++i)
        blocks.insert(QuestionRecord(bank.record(i)).blockKey());

    const bool endsWithBreak = text.endsWith(QLatin1String("\r\n"));
    const QStringList lines = text.split(QLatin1String("\r\n"));
    int headers = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString &header = lines[n];
        if (!isHeader(header))
            continue;
        ++headers;
        Topic topic;
        topic.headerLine = n;
        topic.cyan = header.mid(1, 1) == QLatin1String("1");
        topic.caption = header.mid(4);
        bool good = true;
        int last = n;
        for (int k = n + 1; k < lines.size() && !lines[k].isEmpty() && !isHeader(lines[k]); ++k) {
            last = k;
            const QString &key = lines[k];
            if (!isFiveDigits(key)) {
                list.m_problems.append({k + 1, QStringLiteral("\"%1\" non è un numero di blocco di cinque cifre").arg(key)});
                good = false;
            } else if (!blocks.contains(key)) {
                list.m_problems.append({k + 1, QStringLiteral("il blocco %1 non c'è nel file delle domande").arg(key)});
                good = false;
            } else {
                topic.keys << key;
            }
        }
        if (last == n) {
            list.m_problems.append({n + 1, QStringLiteral("l'argomento \"%1\" non ha nessun blocco").arg(topic.caption)});
            good = false;
        } else if (last == lines.size() - 1 && !endsWithBreak) {
            list.m_problems.append({last + 1, QStringLiteral("l'ultima riga non finisce con un a capo (CR LF)")});
            good = false;
        }
        if (headers > maxTopics) {
            list.m_problems.append({n + 1, QStringLiteral("l'argomento \"%1\" è oltre il massimo di %2 argomenti")
                                               .arg(topic.caption)
                                               .arg(maxTopics)});
            good = false;
        }
        if (good)
            list.m_topics.append(topic);
    }
    return list;
}

bool TopicList::read(const QString &path, const QuestionBank &bank, int maxTopics, TopicList *list, QString *error)
{
    QString text;
    if (!TextFile::read(path, kMaxBytes, &text, error))
        return false;
    *list = parse(text, bank, maxTopics);
    return true;
}
