#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What a command-line tool says about itself, and the answers every tool gives alike:
// - "--help" (or "-h") anywhere among the arguments: the usage and the details on
//   standard output, exit code 0;
// - "--version": the tool's name and the program's version on standard output, exit 0;
// - a wrong call (wrong number of arguments, unknown command or option, a value that
//   is not what the option wants): the problem, if named, and the usage on standard
//   error, exit code 2;
// - a problem with the files the tool works on: "tool: message" on standard error,
//   exit code 1.
//
// A tool's main() begins:
//     const ToolUsage usage(QStringLiteral("tavri-x"), {QStringLiteral("CARTELLA")},
//                           QStringLiteral("Fa questo e quello."));
//     QCoreApplication app(argc, argv);
//     const QStringList args = app.arguments().mid(1);
//     if (const auto done = usage.answerStandardOptions(args))
//         return *done;
// and then returns usage.wrongCall(...) or usage.fail(...) where it must.
class ToolUsage
{
public:
    // synopsis: one line per way of calling the tool, without the tool's name
    // ("decode FILE"); details: what the tool does, in Italian, printed by --help.
    ToolUsage(QString name, QStringList synopsis, QString details);

    // The exit code when the arguments ask for --help or --version (already answered),
    // nothing when the tool should go on.
    std::optional<int> answerStandardOptions(const QStringList &arguments) const;

    int wrongCall(const QString &problem = QString()) const;
    int fail(const QString &message) const;

    const QString &name() const { return m_name; }

private:
    QString usageLines() const;

    QString m_name;
    QStringList m_synopsis;
    QString m_details;
};
