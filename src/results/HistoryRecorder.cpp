/*
 * Wraps a SqliteResultsStore so that reads and writes first pass through available(), which opens
 * the store once and reports whether it can be read. giveUp() closes the store and leaves a single
 * notice. The record methods write only when writable(), and they give up on the first failed
 * write.
 */
#include "results/HistoryRecorder.h"

#include "core/Settings.h"

#include <utility>

HistoryRecorder::HistoryRecorder(const QString &path) : m_store(path) {}

bool HistoryRecorder::available()
{
    // This check comes before the lazy open, so a classroom never opens the file.
    if (Settings::read().drivingSchool() || m_givenUp)
        return false;
    if (!m_tried) {
        m_tried = true;
        // m_tried is already set, so a failed open is never retried.
        if (!m_store.open(SqliteResultsStore::Mode::ReadWrite)) {
            giveUp();
            return false;
        }
        // The store opened for reading only: it stays usable, and the notice explains why results
        // are not saved.
        if (m_store.problem() == SqliteResultsStore::Problem::Newer || m_store.problem() == SqliteResultsStore::Problem::NotWritable)
            m_notice = m_store.problemMessage()
                       + QStringLiteral(" Lo si può consultare, ma i nuovi risultati non vengono registrati.");
    }
    return m_store.isOpen();
}

const ResultsStore *HistoryRecorder::store()
{
    return available() ? &m_store : nullptr;
}

QString HistoryRecorder::takeNotice()
{
    // Leaves m_notice empty, so a second call returns nothing.
    return std::exchange(m_notice, QString());
}

bool HistoryRecorder::writable()
{
    return available() && m_store.isWritable();
}

// The history is dropped for the rest of the run, with one message.
void HistoryRecorder::giveUp()
{
    m_givenUp = true;
    QString consequence = QStringLiteral(" Per ora i risultati non vengono registrati.");
    if (m_store.problem() == SqliteResultsStore::Problem::Damaged && !m_store.movedAsidePath().isEmpty())
        consequence = QStringLiteral(" Per ora i risultati non vengono registrati; al prossimo avvio ne verrà iniziato uno nuovo.");
    m_notice = m_store.problemMessage() + consequence;
    m_store.close();
}

void HistoryRecorder::recordExam(const CorrectedExam &exam)
{
    if (writable() && !m_store.recordExam(exam))
        giveUp();
}

void HistoryRecorder::recordPracticeAnswer(const PracticeAnswer &answer)
{
    if (writable() && !m_store.recordPracticeAnswer(answer))
        giveUp();
}
