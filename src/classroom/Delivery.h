#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QThread;
class DeliveryWorker;

// What the program's thread tells the delivery thread without waiting for it.
struct DeliveryFlags
{
    std::atomic<bool> stopping{false};
    // A request to deliver is on its way: more records need no more requests.
    std::atomic<bool> requested{false};
    // Held while a batch goes to the server and is marked delivered.
    QMutex sending;
};

// Sends the records waiting in the outbox to the school's server, oldest first, from a
// thread of its own with connections of its own to the outbox file and to the server,
// so no screen ever waits for the server. A record is marked delivered only after the
// server committed it; a kill in between sends it again at the next start, and its UUID
// stores it once. Records go in batches of one transaction; a record the server refuses
// for good (a value it does not take, a candidate it no longer has) is found on its own
// and marked refused, and the others go on. A server out of reach is tried again after
// 1 s, then after twice as long each time, up to 30 s.
class Delivery : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBatch = 50;
    static constexpr int kFirstRetryMs = 1000;
    static constexpr int kLastRetryMs = 30000;
    // How long the end of the program waits for a delivery under way: one statement to
    // a server that answers is far less.
    static constexpr int kStopWaitMs = 2000;

    // service: the service of libpq's connection service file to deliver to.
    Delivery(QString outboxPath, QString service, QObject *parent = nullptr);
    // Stops the thread, waiting at most kStopWaitMs.
    ~Delivery() override;

    // Starts the thread, which at once delivers what earlier runs left waiting.
    void start();
    // A new record waits: deliver it now, unless the server is out of reach and a retry
    // is due anyway.
    void deliverSoon();
    // Runs work while no record is on its way to the server: then every record is
    // either still waiting or already delivered, never both or neither. Waits at most
    // timeoutMs for a batch under way, then runs work all the same.
    void whileHeldBack(const std::function<void()> &work, int timeoutMs);

    // Stops the thread; false when it was still waiting for the server after
    // timeoutMs, in which case it is left to end with the process: what it was sending
    // is sent again at the next start.
    bool stop(int timeoutMs);

signals:
    // The records still waiting after a round of delivery. Emitted from the delivery
    // thread: receivers on other threads get it queued.
    void waitingChanged(int count);
    // Why the server has not taken the records, in Italian; empty once it takes them.
    void serverProblemChanged(const QString &message);

private:
    QString m_outboxPath;
    QString m_service;
    QThread *m_thread = nullptr;
    DeliveryWorker *m_worker = nullptr;
    // Shared with the worker, which may outlive this object when stop() gives up on it.
    std::shared_ptr<DeliveryFlags> m_flags = std::make_shared<DeliveryFlags>();
};
