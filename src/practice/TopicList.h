#pragma once

#include "core/FileProblem.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QuestionBank;

// One topic of a school's own topic list: a button caption and the blocks it practises.
struct Topic
{
    // 0-based number of the topic's header among the headers of the file: it places the
    // topic's button (page and position).
    int number = 0;
    // 0-based line of the topic's header in the file.
    int headerLine = 0;
    // The header's colour flag "1": a light cyan button; anything else: light yellow.
    bool cyan = false;
    QString caption;
    // The BlockKeys of the topic, in the order written (a key may repeat).
    QStringList keys;
};

// A school's own topic list ("argomenti.txt", "argomentiAM.txt"): Windows-1252 text,
// lines ended by CR LF. A header line starts with "[": character 2 is the colour flag,
// characters 3-4 are not read, the caption runs from character 5. The key lines after
// a header, up to an empty line or the next header, each hold exactly one BlockKey.
//
// A faulty topic is not offered and is reported with the line to blame: a header with
// no key line after it (the header's line), a key line that is not five digits or names
// no block of the bank (the key's line), a topic whose blocks make more entries than a
// practice list holds (the header's line), a last topic that runs to the end of a file
// without a final line break (the last line), a topic beyond what the pages hold (its
// header's line), a line holding a CR or LF of its own (a file saved with other line
// breaks). A file without any header is reported too. The good topics are offered all
// the same; problems come in line order.
class TopicList
{
public:
    // The topics and problems of a list's text, checked against bank; at most maxTopics
    // are offered.
    static TopicList parse(const QString &text, const QuestionBank &bank, int maxTopics);

    // Reads the list at path; false with an Italian message naming the file when it
    // cannot be read at all.
    static bool read(const QString &path, const QuestionBank &bank, int maxTopics, TopicList *list, QString *error);

    // Larger than any list a school writes; a larger file is refused unread.
    static constexpr qint64 kMaxBytes = 1024 * 1024;

    const QVector<Topic> &topics() const { return m_topics; }
    const QVector<FileProblem> &problems() const { return m_problems; }

private:
    QVector<Topic> m_topics;
    QVector<FileProblem> m_problems;
};
