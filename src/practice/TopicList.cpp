/*
 * Turns a school's topic list text into the topics it offers and the faults it reports, checking
 * each key against the question bank. parse first measures every block of the bank, then walks the
 * CR LF lines: each header opens a topic whose key lines run to an empty line or the next header,
 * and any fault appends a FileProblem and leaves the topic out. read only loads the file within
 * kMaxBytes and hands the text to parse.
 */
#include "practice/TopicList.h"

#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"
#include "core/TextFile.h"
#include "practice/PracticeList.h"

#include <QHash>

#include <algorithm>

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

// A CR or LF that is not part of a CR LF: the file was saved with other line breaks.
bool hasStrayBreak(const QString &line)
{
    return line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'));
}

QString strayBreak()
{
    return QStringLiteral("la riga contiene un a capo che non è CR LF (il file va salvato con gli a capo di Windows)");
}

} // namespace

TopicList TopicList::parse(const QString &text, const QuestionBank &bank, int maxTopics)
{
    TopicList list;
    // The statements of each block: the run of records from the first with its key.
    QHash<QString, int> blockSizes;
    QString run;
    for (int i = 1; i <= bank.lastIndex(); ++i) {
        const QString key = QuestionRecord(bank.record(i)).blockKey();
        if (!run.isNull() && key == run) {
            ++blockSizes[key];
        } else {
            // A key already in blockSizes that comes back after another key nulls run, so its
            // later records add nothing until an unseen key starts a new run: keys A A B A B give
            // A 2 and B 1.
            run = blockSizes.contains(key) ? QString() : key;
            if (!run.isNull())
                blockSizes.insert(key, 1);
        }
    }

    // With a final CR LF, split leaves an empty last element that stops the key loop; without it
    // the final key line is the last element, which is how the missing break is found below.
    const bool endsWithBreak = text.endsWith(QLatin1String("\r\n"));
    const QStringList lines = text.split(QLatin1String("\r\n"));
    int headers = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString &header = lines[n];
        if (!isHeader(header))
            continue;
        Topic topic;
        // Counted before any check, so a faulty header still takes its number and the topics after
        // it keep their places on the pages.
        topic.number = headers++;
        topic.headerLine = n;
        topic.cyan = header.mid(1, 1) == QLatin1String("1");
        topic.caption = header.mid(4);
        // A header with a stray break is dropped at once; its key lines are not headers, so the
        // outer loop then passes over them.
        if (hasStrayBreak(header)) {
            list.m_problems.append({n + 1, strayBreak()});
            continue;
        }
        bool good = true;
        // A repeated key adds its block again, so the total counts every entry the sheet would
        // hold.
        qint64 entries = 0;
        int last = n;
        for (int k = n + 1; k < lines.size() && !lines[k].isEmpty() && !isHeader(lines[k]); ++k) {
            last = k;
            const QString &key = lines[k];
            if (hasStrayBreak(key)) {
                list.m_problems.append({k + 1, strayBreak()});
                good = false;
            } else if (!isFiveDigits(key)) {
                list.m_problems.append({k + 1, QStringLiteral("\"%1\" non è un numero di blocco di cinque cifre").arg(key)});
                good = false;
            } else if (!blockSizes.contains(key)) {
                list.m_problems.append({k + 1, QStringLiteral("il blocco %1 non c'è nel file delle domande").arg(key)});
                good = false;
            } else {
                topic.keys << key;
                entries += blockSizes.value(key);
            }
        }
        // Nothing is offered that a sheet could not save and read back.
        if (entries > kMaxPracticeEntries) {
            list.m_problems.append({n + 1, QStringLiteral("l'argomento \"%1\" fa una scheda di %2 domande, più delle %3 "
                                                          "che una scheda può contenere")
                                               .arg(topic.caption)
                                               .arg(entries)
                                               .arg(kMaxPracticeEntries)});
            good = false;
        }
        if (last == n) {
            list.m_problems.append({n + 1, QStringLiteral("l'argomento \"%1\" non ha nessun blocco").arg(topic.caption)});
            good = false;
        } else if (last == lines.size() - 1 && !endsWithBreak) {
            list.m_problems.append({last + 1, QStringLiteral("l'ultima riga non finisce con un a capo (CR LF)")});
            good = false;
        }
        // headers has already been increased, so this catches every topic whose number is
        // maxTopics or more.
        if (headers > maxTopics) {
            list.m_problems.append({n + 1, QStringLiteral("l'argomento \"%1\" è oltre il massimo di %2 argomenti")
                                               .arg(topic.caption)
                                               .arg(maxTopics)});
            good = false;
        }
        if (good)
            list.m_topics.append(topic);
    }
    if (headers == 0) {
        list.m_problems.append(
            {0, QStringLiteral("nel file non c'è nessun argomento (la riga di un argomento comincia con \"[\")")});
    }
    std::stable_sort(list.m_problems.begin(), list.m_problems.end(),
                     [](const FileProblem &a, const FileProblem &b) { return a.line < b.line; });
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
