#include "platform/desktop/SpeechdVoice.h"

#include <QDeadlineTimer>
#include <QMultiHash>
#include <QTextToSpeech>
#include <QThread>

// The engine's side, on the speech thread: one QTextToSpeech on speech-dispatcher,
// saying the pieces of the latest request one after the other.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    explicit SpeechEngine(std::shared_ptr<std::atomic<int>> latest) : m_latest(std::move(latest)) {}

    // Connects to speech-dispatcher and reads its voices; ready when there is an
    // Italian one.
    void open()
    {
        m_tts = new QTextToSpeech(QStringLiteral("speechd"), this);
        if (m_tts->state() != QTextToSpeech::Error) {
            for (const QLocale &locale : m_tts->availableLocales())
                m_locales.insert(locale.language(), locale);
        }
        m_ready = m_locales.contains(QLocale::Italian);
        if (m_ready)
            connect(m_tts, &QTextToSpeech::stateChanged, this, &SpeechEngine::onState);
        emit opened(m_ready);
    }

    void say(const QList<Utterance> &pieces, SpeechRate rate, int request)
    {
        if (!m_ready || request != *m_latest) {
            emit ended(request);
            return;
        }
        silence();
        m_request = request;
        m_pieces = pieces;
        m_first = true;
        // Each setting costs the engine a round trip: only changes are sent.
        if (m_rate != engineRate(rate)) {
            m_rate = engineRate(rate);
            m_tts->setRate(m_rate);
        }
        sayNext();
    }

    void stop(int request)
    {
        if (request == *m_latest)
            silence();
    }

signals:
    void opened(bool ready);
    void began(int request);
    void ended(int request);

private:
    void silence()
    {
        m_pieces.clear();
        if (m_awaitingBegin || m_inPiece)
            m_tts->stop();
        m_awaitingBegin = false;
        m_inPiece = false;
    }

    void sayNext()
    {
        if (m_request != *m_latest)
            return;
        while (!m_pieces.isEmpty()) {
            const Utterance piece = sayable(m_pieces.takeFirst(), [this](QLocale::Language language) {
                return m_locales.contains(language);
            });
            if (piece.text.trimmed().isEmpty())
                continue;
            const QLocale locale = voiceLocale(piece.language);
            if (m_tts->locale() != locale)
                m_tts->setLocale(locale);
            m_awaitingBegin = true;
            m_tts->say(piece.text);
            return;
        }
        emit ended(m_request);
    }

    // The locale of a voice for the language: its main country's when the engine has
    // it (it-IT, fr-FR, de-DE), otherwise any.
    QLocale voiceLocale(QLocale::Language language) const
    {
        const QList<QLocale> locales = m_locales.values(language);
        return locales.contains(QLocale(language)) ? QLocale(language) : locales.value(0);
    }

    // speech-dispatcher reports the start and the end of each message. A Ready that
    // comes before our message began is the end of the one it replaced.
    void onState(QTextToSpeech::State state)
    {
        if (state == QTextToSpeech::Speaking && m_awaitingBegin) {
            m_awaitingBegin = false;
            m_inPiece = true;
            if (m_first)
                emit began(m_request);
            m_first = false;
        } else if (state == QTextToSpeech::Error && m_awaitingBegin) {
            m_awaitingBegin = false;
            QMetaObject::invokeMethod(this, &SpeechEngine::sayNext, Qt::QueuedConnection);
        } else if ((state == QTextToSpeech::Ready || state == QTextToSpeech::Error) && m_inPiece) {
            m_inPiece = false;
            sayNext();
        }
    }

    std::shared_ptr<std::atomic<int>> m_latest;
    QTextToSpeech *m_tts = nullptr;
    QMultiHash<QLocale::Language, QLocale> m_locales;
    bool m_ready = false;
    double m_rate = 0.0; // the engine starts at the normal rate
    int m_request = 0;
    QList<Utterance> m_pieces;
    bool m_first = false;
    bool m_awaitingBegin = false;
    bool m_inPiece = false;
};

std::unique_ptr<SpeechdVoice> SpeechdVoice::start(Callbacks callbacks)
{
    if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
        return nullptr;
    return std::unique_ptr<SpeechdVoice>(new SpeechdVoice(std::move(callbacks)));
}

SpeechdVoice::SpeechdVoice(Callbacks callbacks) : m_callbacks(std::move(callbacks))
{
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("Sintesi vocale"));
    m_engine = new SpeechEngine(m_latest);
    m_engine->moveToThread(m_thread);
    QObject::connect(m_engine, &SpeechEngine::opened, &m_receiver, [this](bool ready) {
        m_opened = true;
        m_callbacks.opened(ready);
    });
    QObject::connect(m_engine, &SpeechEngine::began, &m_receiver, m_callbacks.began);
    QObject::connect(m_engine, &SpeechEngine::ended, &m_receiver, m_callbacks.ended);
    m_thread->start();
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::open);
}

SpeechdVoice::~SpeechdVoice()
{
    // Deleted on its thread, the engine falls silent and closes its connection; then the
    // thread ends.
    QMetaObject::invokeMethod(m_engine, [engine = m_engine] {
        delete engine;
        QThread::currentThread()->quit();
    });
    // While the engine still connects and reads speech-dispatcher's voices (a second or
    // two when the daemon is started for us), or waits for a daemon that does not
    // answer, nothing can cut it short: rather than hold up the program's exit, the
    // thread is left to end on its own. An engine that has answered closes its
    // connection at once, unless the daemon stops answering meanwhile.
    if (m_opened && m_thread->wait(QDeadlineTimer(100)))
        delete m_thread;
}

int SpeechdVoice::say(const QList<Utterance> &pieces, SpeechRate rate)
{
    const int request = ++*m_latest;
    QMetaObject::invokeMethod(m_engine, [engine = m_engine, pieces, rate, request] { engine->say(pieces, rate, request); });
    return request;
}

void SpeechdVoice::stop()
{
    const int request = ++*m_latest;
    QMetaObject::invokeMethod(m_engine, [engine = m_engine, request] { engine->stop(request); });
}

#include "SpeechdVoice.moc"
