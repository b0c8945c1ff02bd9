#pragma once

#include "platform/MediaChannel.h"
#include "platform/MediaCommand.h"

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

// The program's player behind the command strings, over Qt Multimedia. The alias is
// either free or holds one sound: "open" fills a free alias with an existing file,
// "play" starts the sound from the given position without waiting for it, "close"
// stops and releases it. A command that fails (unknown text, missing file, alias
// already taken, nothing to play) changes nothing and is ignored; an "open" that
// finds the alias taken leaves the earlier sound there, to be played again.
class PlayerChannel : public QObject, public MediaChannel
{
    Q_OBJECT
public:
    explicit PlayerChannel(QObject *parent = nullptr);
    ~PlayerChannel() override;

    void send(const QString &command) override;

    // The file the alias holds; empty when it is free.
    QString openFile() const { return m_openFile; }
    bool isPlaying() const;

signals:
    // The sound under the alias has played to its end.
    void playedToEnd();

private:
    void open(const QString &path);
    void play(qint64 fromMs);
    void close();
    void ensurePlayer();

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QString m_openFile;
};
