#pragma once

// A role of the instructors that signs in with a password, whatever the tests' server
// trusts otherwise: the rule that asks for it goes first in the server's pg_hba.conf.
#include "TestServer.h"
#include "classroom/InstructorSession.h"
#include "platform/Clock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

inline const QString kPasswordRole = QStringLiteral("tavri_prova_password");
inline const QString kPassword = QStringLiteral("segreta 'di' prova");

inline bool requirePassword()
{
    RawServer admin(QStringLiteral("tavri-admin"));
    QSqlQuery q(admin.db());
    if (!q.exec(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN CREATE ROLE %1 LOGIN;"
                               " END IF; END $$")
                    .arg(kPasswordRole))
        || !q.exec(QStringLiteral("ALTER ROLE %1 PASSWORD 'segreta ''di'' prova'").arg(kPasswordRole))
        || !q.exec(QStringLiteral("GRANT tavri_istruttore TO %1").arg(kPasswordRole))
        || !q.exec(QStringLiteral("SELECT current_setting('hba_file')")) || !q.next())
        return false;
    QFile hba(q.value(0).toString());
    if (!hba.open(QIODevice::ReadWrite))
        return false;
    const QByteArray rule = QStringLiteral("local all %1 scram-sha-256\n").arg(kPasswordRole).toUtf8();
    const QByteArray rules = hba.readAll();
    if (!rules.startsWith(rule)) {
        hba.resize(0);
        hba.write(rule + rules);
    }
    hba.close();
    if (!q.exec(QStringLiteral("SELECT pg_reload_conf()")))
        return false;
    // The server reads its rules again in its own time.
    SystemClock clock;
    InstructorSession probe(clock);
    QDeadlineTimer deadline(30000);
    while (probe.signIn(kPasswordRole, QStringLiteral("altra")).outcome != InstructorSession::Outcome::WrongPassword) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}
