/*
 * Parses each command string and applies it to one lazily made Qt media player. Whether m_openFile
 * is empty is the alias's state, and each step checks it before touching the player.
 */
#include "platform/desktop/PlayerChannel.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

PlayerChannel::PlayerChannel(QObject *parent) : QObject(parent) {}

PlayerChannel::~PlayerChannel()
{
    close();
}

void PlayerChannel::send(const QString &text)
{
    const MediaCommand command = MediaCommand::parse(text);
    switch (command.kind) {
    case MediaCommand::Open:
        open(command.path);
        break;
    case MediaCommand::Play:
        play(command.fromMs);
        break;
    case MediaCommand::Close:
        close();
        break;
    case MediaCommand::Invalid:
        break;
    }
}

bool PlayerChannel::isPlaying() const
{
    // False before the first sound, when no player exists yet.
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}

void PlayerChannel::ensurePlayer()
{
    // Created on the first sound, so a session without sound never starts the back end.
    if (m_player)
        return;
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    // Only the end of the media is reported; other status changes, such as loading, are ignored.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            emit playedToEnd();
    });
}

void PlayerChannel::open(const QString &path)
{
    if (!m_openFile.isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return;
    ensurePlayer();
    // The absolute path is stored, so openFile() names the file whatever the current folder is.
    m_openFile = info.absoluteFilePath();
    m_player->setSource(QUrl::fromLocalFile(m_openFile));
}

void PlayerChannel::play(qint64 fromMs)
{
    // A non-empty m_openFile implies the player exists, since open() makes it first.
    if (m_openFile.isEmpty())
        return;
    m_player->setPosition(fromMs);
    m_player->play();
}

void PlayerChannel::close()
{
    if (m_openFile.isEmpty())
        return;
    m_openFile.clear();
    m_player->stop();
    m_player->setSource(QUrl());
}
