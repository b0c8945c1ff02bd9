/*
 * Moves outbox records to the school's server on a thread of their own. Delivery owns the thread
 * and a DeliveryWorker, which opens its own Outbox and ServerConnection there. The two share
 * DeliveryFlags: stopping ends the work, requested collapses repeated wake-ups into one queued
 * call, and the sending mutex is held while records go out so whileHeldBack can read between
 * batches. Each round sends up to kBatch waiting records in one transaction, and falls back to one
 * per transaction when the server refuses one. On connection trouble it drops the connection and
 * retries after a doubling delay; after a sent batch, another round is queued until nothing waits.
 */
#include "classroom/Delivery.h"

#include "classroom/Outbox.h"
#include "classroom/ServerConnection.h"
#include "classroom/ServerResultsStore.h"

#include <QSqlError>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <memory>

// Lives on the delivery thread, where it makes, uses and drops its connections.
class DeliveryWorker : public QObject
{
    Q_OBJECT
public:
    DeliveryWorker(const QString &outboxPath, QString service, std::shared_ptr<DeliveryFlags> flags)
        : m_outbox(outboxPath), m_service(std::move(service)), m_flags(std::move(flags)), m_retry(new QTimer(this))
    {
        m_retry->setSingleShot(true);
        connect(m_retry, &QTimer::timeout, this, &DeliveryWorker::round);
    }

    void deliverSoon()
    {
        // Cleared before the round, so a deliverSoon arriving during it queues another.
        m_flags->requested = false;
        // While a retry is pending, a wake-up waits for the timer instead of hitting the server
        // early.
        if (!m_retry->isActive())
            round();
    }

    void round();

signals:
    void waitingChanged(int count);
    void serverProblemChanged(const QString &message);

private:
    enum class Sent { All, ConnectionLost, Refused, Stopped };

    bool connectToServer();
    Sent send(const QVector<OutboxRecord> &batch, QSqlError *error);
    void sendOneByOne(const QVector<OutboxRecord> &batch);
    void delivered(const QVector<qint64> &ids);
    void retryLater(QString problem);
    void report(const QString &problem);
    QString outboxNotices() const;

    Outbox m_outbox;
    QString m_service;
    std::shared_ptr<DeliveryFlags> m_flags;
    QTimer *m_retry;
    int m_retryMs = Delivery::kFirstRetryMs;
    std::unique_ptr<ServerConnection> m_server;
    std::unique_ptr<ServerWriter> m_writer;
    QString m_problem;
};

void DeliveryWorker::round()
{
    if (m_flags->stopping)
        return;
    // The outbox opens lazily on this thread, and a failure backs off like a server failure.
    if (!m_outbox.isOpen() && !m_outbox.open())
        return retryLater(m_outbox.problemMessage());
    const QVector<OutboxRecord> batch = m_outbox.waiting(Delivery::kBatch);
    // With nothing left, the round ends and only the held-back notices and the count are reported.
    if (batch.isEmpty()) {
        report(outboxNotices());
        emit waitingChanged(m_outbox.waitingCount());
        return;
    }
    // connectToServer leaves m_server in place even when opening fails, so its problem can be read
    // here.
    if (!connectToServer())
        return retryLater(m_server->problem());

    // Held through both the batch and any one-by-one pass.
    QMutexLocker sending(&m_flags->sending);
    QSqlError error;
    switch (send(batch, &error)) {
    case Sent::Stopped:
        return;
    case Sent::ConnectionLost:
        return retryLater(QStringLiteral("Il collegamento con il server della scuola si è interrotto: %1")
                              .arg(ServerConnection::describe(error)));
    case Sent::Refused:
        sendOneByOne(batch);
        break;
    case Sent::All: {
        QVector<qint64> ids;
        for (const OutboxRecord &r : batch)
            ids << r.id;
        delivered(ids);
        break;
    }
    }
    // The next batch is queued through the event loop rather than looped, so queued calls and a
    // quit get through between batches.
    if (!m_retry->isActive())
        QTimer::singleShot(0, this, &DeliveryWorker::round);
}

bool DeliveryWorker::connectToServer()
{
    if (m_server && m_server->isOpen())
        return true;
    // The old writer was made on the old connection's database, so it goes before that connection
    // is replaced.
    m_writer.reset();
    m_server = std::make_unique<ServerConnection>(m_service);
    if (!m_server->open())
        return false;
    m_writer = std::make_unique<ServerWriter>(m_server->db());
    return true;
}

// The batch in one transaction. Refused: the server took the connection's statements
// but not one of the records.
DeliveryWorker::Sent DeliveryWorker::send(const QVector<OutboxRecord> &batch, QSqlError *error)
{
    QSqlDatabase db = m_server->db();
    // A transaction that cannot even begin is treated as a lost connection.
    if (!db.transaction()) {
        *error = db.lastError();
        return Sent::ConnectionLost;
    }
    for (const OutboxRecord &r : batch) {
        // Checked for each record, so stopping need not wait for a whole batch; the rollback
        // leaves the batch waiting.
        if (m_flags->stopping) {
            db.rollback();
            return Sent::Stopped;
        }
        *error = r.exam ? m_writer->insertExam(r.uuid, r.candidateId, r.proof, *r.exam)
                        : m_writer->insertAnswer(r.uuid, r.candidateId, r.proof, r.answer);
        if (error->isValid())
            break;
    }
    if (!error->isValid() && db.commit())
        return Sent::All;
    // With no statement error, the failure came from the commit itself.
    if (!error->isValid())
        *error = db.lastError();
    db.rollback();
    // Data and proof errors mean the server rejected a record; anything else is taken as the link
    // failing.
    return ServerConnection::isDataError(*error) || ServerConnection::isProofError(*error) ? Sent::Refused : Sent::ConnectionLost;
}

// Each record on its own: those the server refuses for good are marked refused with its
// reason, those whose proof it no longer takes wait for the candidate's next sign-in,
// and the others are delivered.
void DeliveryWorker::sendOneByOne(const QVector<OutboxRecord> &batch)
{
    for (const OutboxRecord &r : batch) {
        QSqlError error;
        // One transaction per record, through the same send with a one-element batch.
        switch (send({r}, &error)) {
        case Sent::Stopped:
            return;
        case Sent::ConnectionLost:
            // Ends the pass; records already delivered or marked in it stay so.
            return retryLater(ServerConnection::describe(error));
        case Sent::Refused:
            if (ServerConnection::isProofError(error))
                m_outbox.dropProof(r.id);
            else
                m_outbox.markRefused(r.id, QStringLiteral("Rifiutato dal server della scuola: %1.").arg(ServerConnection::primaryMessage(error)));
            break;
        case Sent::All:
            delivered({r.id});
            break;
        }
    }
}

void DeliveryWorker::delivered(const QVector<qint64> &ids)
{
    m_outbox.markDelivered(ids, QDateTime::currentDateTimeUtc());
    // A delivery resets the back-off to its first delay.
    m_retryMs = Delivery::kFirstRetryMs;
    report(outboxNotices());
    emit waitingChanged(m_outbox.waitingCount());
}

// A server out of reach, or one that does not take the records now (not prepared, a
// role without the right): the connection is dropped and made again later.
void DeliveryWorker::retryLater(QString problem)
{
    m_writer.reset();
    m_server.reset();
    report(problem);
    emit waitingChanged(m_outbox.waitingCount());
    if (m_flags->stopping)
        return;
    m_retry->start(m_retryMs);
    // Each consecutive failure doubles the next wait (kFirstRetryMs, then twice it, then four
    // times it), capped at kLastRetryMs.
    m_retryMs = std::min(2 * m_retryMs, Delivery::kLastRetryMs);
}

// What the outbox holds back, once the server takes what it can: results waiting for
// their candidate's proof, and those refused for good.
QString DeliveryWorker::outboxNotices() const
{
    QStringList notices;
    // Each non-empty notice gets its own line; the result is empty when there is neither.
    for (const QString &notice : {m_outbox.unprovenProblem(), m_outbox.refusedNotice()}) {
        if (!notice.isEmpty())
            notices << notice;
    }
    return notices.join(QLatin1Char('\n'));
}

void DeliveryWorker::report(const QString &problem)
{
    // A problem that persists is signalled once, not on every round.
    if (problem == m_problem)
        return;
    m_problem = problem;
    emit serverProblemChanged(problem);
}

Delivery::Delivery(QString outboxPath, QString service, QObject *parent)
    : QObject(parent), m_outboxPath(std::move(outboxPath)), m_service(std::move(service))
{
}

Delivery::~Delivery()
{
    // Waits at most kStopWaitMs for the thread.
    stop(kStopWaitMs);
}

void Delivery::start()
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_worker = new DeliveryWorker(m_outboxPath, m_service, m_flags);
    m_worker->moveToThread(m_thread);
    connect(m_worker, &DeliveryWorker::waitingChanged, this, &Delivery::waitingChanged);
    connect(m_worker, &DeliveryWorker::serverProblemChanged, this, &Delivery::serverProblemChanged);
    // The worker's connections are dropped on the thread that made them.
    DeliveryWorker *worker = m_worker;
    // A direct connection runs on the delivery thread as it finishes, so the worker's server
    // connection is dropped where it was made.
    connect(m_thread, &QThread::finished, m_thread, [worker] { delete worker; }, Qt::DirectConnection);
    // The first round runs as soon as the thread starts, sending what an earlier run left waiting.
    connect(m_thread, &QThread::started, m_worker, &DeliveryWorker::round);
    m_thread->start();
}

void Delivery::whileHeldBack(const std::function<void()> &work, int timeoutMs)
{
    // Goes ahead after the timeout too, just without holding the sender back.
    const bool held = m_flags->sending.tryLock(timeoutMs);
    work();
    if (held)
        m_flags->sending.unlock();
}

void Delivery::deliverSoon()
{
    // The exchange lets only the first of repeated calls queue a wake-up, until the worker clears
    // the flag.
    if (m_worker && !m_flags->stopping && !m_flags->requested.exchange(true))
        QMetaObject::invokeMethod(m_worker, &DeliveryWorker::deliverSoon, Qt::QueuedConnection);
}

bool Delivery::stop(int timeoutMs)
{
    if (!m_thread)
        return true;
    // The worker sees this mid-batch, and send rolls back.
    m_flags->stopping = true;
    m_thread->quit();
    const bool stopped = m_thread->wait(timeoutMs);
    if (stopped)
        delete m_thread;
    else
        m_thread->disconnect(this);
    m_thread = nullptr;
    // With no worker, later deliverSoon calls do nothing.
    m_worker = nullptr;
    return stopped;
}

#include "Delivery.moc"
