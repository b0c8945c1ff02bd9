#pragma once

// The folder in which tests/support/pg_server.sh keeps a PostgreSQL server of a test's
// or a benchmark's own: the script's commands, and the service file it writes there.
#include <QFile>
#include <QProcess>
#include <QString>

class PgServerState
{
public:
    explicit PgServerState(const QString &folder) : m_folder(folder) {}

    // One setting of the script's service file (host: the socket's folder, port).
    QString setting(const QString &key) const
    {
        QFile file(m_folder + QStringLiteral("/pg_service.conf"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1);
        }
        return QString();
    }

    // A service of a service file of one's own, on this server.
    QString serviceSection(const QString &service, const QString &user, const QString &database) const
    {
        return QStringLiteral("[%1]\nhost=%2\nport=%3\nuser=%4\ndbname=%5\n\n")
            .arg(service, setting(QStringLiteral("host")), setting(QStringLiteral("port")), user, database);
    }

    // Runs one of the script's commands (start, stop, stop-server, start-server).
    bool run(const QString &command, int timeoutMs) const
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::ForwardedChannels);
        script.start(QStringLiteral("sh"), {QStringLiteral(TAVRI_PG_SERVER_SCRIPT), command, m_folder});
        return script.waitForFinished(timeoutMs) && script.exitStatus() == QProcess::NormalExit
               && script.exitCode() == 0;
    }

private:
    QString m_folder;
};
