/*
 * Reads one media command by trying the close, play and open forms in turn on the trimmed text;
 * anything else stays Invalid.
 */
#include "platform/MediaCommand.h"

#include <QRegularExpression>

namespace {

const QRegularExpression::PatternOptions caseless = QRegularExpression::CaseInsensitiveOption;

} // namespace

MediaCommand MediaCommand::parse(const QString &text)
{
    MediaCommand command;
    const QString t = text.trimmed();

    static const QRegularExpression closeRe(QStringLiteral("^close\\s+signorina$"), caseless);
    // At most twelve digits keep the start position within what toLongLong can hold.
    static const QRegularExpression playRe(QStringLiteral("^play\\s+signorina(?:\\s+from\\s+(\\d{1,12}))?$"),
                                           caseless);
    static const QRegularExpression openRe(QStringLiteral("^open\\s+(.+)$"), caseless);
    static const QRegularExpression openTailRe(QStringLiteral("^\\s+type\\s+mpegvideo\\s+alias\\s+signorina$"),
                                               caseless);

    if (closeRe.match(t).hasMatch()) {
        command.kind = Close;
        return command;
    }
    if (const QRegularExpressionMatch m = playRe.match(t); m.hasMatch()) {
        command.kind = Play;
        command.fromMs = m.captured(1).isEmpty() ? 0 : m.captured(1).toLongLong();
        return command;
    }
    const QRegularExpressionMatch m = openRe.match(t);
    if (!m.hasMatch())
        return command;
    const QString rest = m.captured(1);
    QString path;
    QString tail;
    // A quoted path ends at the next quote; an opening quote without its partner leaves the
    // command Invalid.
    if (rest.startsWith(QLatin1Char('"'))) {
        const int closing = rest.indexOf(QLatin1Char('"'), 1);
        if (closing < 0)
            return command;
        path = rest.mid(1, closing - 1);
        tail = rest.mid(closing + 1);
    } else {
        // The last " type " is taken, so a path holding those words still parses: "open C:\a type
        // b.mp3 type mpegvideo alias signorina" gives the path "C:\a type b.mp3".
        const int typeAt = rest.lastIndexOf(QLatin1String(" type "), -1, Qt::CaseInsensitive);
        if (typeAt < 0)
            return command;
        path = rest.left(typeAt);
        tail = rest.mid(typeAt);
    }
    // What follows the path must be exactly the type and alias words; after a quoted path it must
    // start with a blank.
    if (path.isEmpty() || !openTailRe.match(tail).hasMatch())
        return command;
    command.kind = Open;
    command.path = path;
    return command;
}
