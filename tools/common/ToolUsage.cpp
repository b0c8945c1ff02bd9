/*
 * Builds what a tool prints about itself from its name, synopsis lines and details, and writes it
 * as UTF-8 to standard output or error, flushing each time. The caller passes its arguments to
 * answerStandardOptions first. wrongCall and fail print, then return exit codes 2 and 1 for main
 * to return.
 */
#include "ToolUsage.h"

#include <cstdio>

namespace {

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

ToolUsage::ToolUsage(QString name, QStringList synopsis, QString details)
    : m_name(std::move(name)), m_synopsis(std::move(synopsis)), m_details(std::move(details))
{
}

QString ToolUsage::usageLines() const
{
    QString text;
    // The first synopsis line gets "Uso: " and later ones five spaces of the same width, so
    // "decode FILE" and "encode TESTO USCITA" line up under each other after the name.
    for (int i = 0; i < m_synopsis.size(); ++i)
        text += (i == 0 ? QStringLiteral("Uso: ") : QStringLiteral("     ")) + m_name + QLatin1Char(' ') + m_synopsis.at(i)
                + QLatin1Char('\n');
    return text;
}

std::optional<int> ToolUsage::answerStandardOptions(const QStringList &arguments) const
{
    // Help is checked before version, so a call with both prints only the help.
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        print(stdout, usageLines() + QStringLiteral("     %1 --help | --version\n\n").arg(m_name) + m_details
                          + QLatin1Char('\n'));
        return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        print(stdout, QStringLiteral("%1 (TAVRI) %2\n").arg(m_name, QStringLiteral(TAVRI_VERSION)));
        return 0;
    }
    return std::nullopt;
}

int ToolUsage::wrongCall(const QString &problem) const
{
    QString text;
    if (!problem.isEmpty())
        text = m_name + QStringLiteral(": ") + problem + QLatin1Char('\n');
    text += usageLines() + QStringLiteral("Per l'aiuto completo: %1 --help\n").arg(m_name);
    print(stderr, text);
    return 2;
}

int ToolUsage::fail(const QString &message) const
{
    print(stderr, m_name + QStringLiteral(": ") + message + QLatin1Char('\n'));
    return 1;
}
