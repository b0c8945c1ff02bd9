/*
 * Loads figure pictures from a replacement file in the program's IMG folder when allowed,
 * otherwise from the archive. There the entry at figure × kEntrySize locates the figure's record,
 * and a figure the archive cannot give comes back as the one-zero-byte empty picture.
 * figuresCutOff() walks the same index to count undeliverable figures. PictureFrame stores a
 * picture's frame as text, and fitPictureGeometry() fits a natural size into it.
 */
#include "core/FigureArchive.h"

#include "core/FigureArchiveIndex.h"
#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>

QByteArray emptyPicture()
{
    return QByteArray(1, '\0');
}

bool isEmptyPicture(const QByteArray &bytes)
{
    return bytes.size() == 1 && bytes.at(0) == '\0';
}

QByteArray LoadFigureBytesFromArchive(QIODevice &archive, int figure)
{
    if (figure <= 0 || figure > FigureArchive::kMaxFigureNumber)
        return emptyPicture();
    char entryBytes[FigureArchive::kEntrySize];
    // Figure 5's entry starts at 5 × kEntrySize; slot 0 is never read, since figure 0 is refused
    // above.
    if (!archive.seek(qint64(figure) * FigureArchive::kEntrySize)
        || archive.read(entryBytes, FigureArchive::kEntrySize) != FigureArchive::kEntrySize)
        return emptyPicture();
    const FigureArchive::IndexEntry entry = FigureArchive::parseEntry(figure, entryBytes);

    // The file is not trusted: the record must lie wholly inside it before anything
    // of that size is allocated.
    if (!FigureArchive::recordInside(entry, archive.size()) || !archive.seek(entry.offset))
        return emptyPicture();
    QByteArray record = archive.read(entry.length);
    if (record.size() != entry.length)
        return emptyPicture();

    // The record ends in two bytes, a flag and then a key. Flag 0 means each byte before them is
    // XORed with the key, flag 255 means they are stored as they are, and any other flag gives the
    // empty picture.
    const auto flag = quint8(record.at(entry.length - 2));
    const auto key = char(record.at(entry.length - 1));
    record.truncate(entry.length - 2);
    if (flag == 0) {
        for (char &c : record)
            c ^= key;
        return record;
    }
    if (flag == 255)
        return record;
    return emptyPicture();
}

QByteArray LoadFigureBytesFromArchive(const QString &archivePath, int figure)
{
    QFile archive(archivePath);
    // Figure numbers below 1 are refused before the file is opened.
    if (figure <= 0 || RegularFile::open(archive) != RegularFile::Opened::Yes)
        return emptyPicture();
    return LoadFigureBytesFromArchive(archive, figure);
}

int figuresCutOff(const QString &archivePath, const QVector<int> &figures)
{
    QFile archive(archivePath);
    // No archive at all counts no figures as cut off; one that exists but cannot be opened as a
    // regular file counts every figure.
    if (!QFileInfo::exists(archivePath))
        return 0;
    if (RegularFile::open(archive) != RegularFile::Opened::Yes)
        return figures.size();
    const qint64 size = archive.size();
    int cutOff = 0;
    for (const int figure : figures) {
        char entryBytes[FigureArchive::kEntrySize];
        const qint64 at = qint64(figure) * FigureArchive::kEntrySize;
        // An entry slot that runs past the end of the file counts as cut off.
        if (at + FigureArchive::kEntrySize > size || !archive.seek(at)
            || archive.read(entryBytes, FigureArchive::kEntrySize) != FigureArchive::kEntrySize) {
            ++cutOff;
            continue;
        }
        const FigureArchive::IndexEntry entry = FigureArchive::parseEntry(figure, entryBytes);
        // An offset of 0 is not counted; a record that reaches past the end is.
        if (entry.offset > 0 && !FigureArchive::recordInside(entry, size))
            ++cutOff;
    }
    return cutOff;
}

QString findOverrideFigure(const QString &folder, int figure)
{
    if (figure < 0)
        return QString();
    // Padded to at least three digits: 12 gives "012", and 1234 stays "1234".
    const QString number = QStringLiteral("%1").arg(figure, 3, 10, QLatin1Char('0'));
    const QDir dir(folder);
    // Like the wildcard "012.*": the number alone or followed by any extension.
    const QStringList names = dir.entryList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    // Accepts "012" or "012.png" in any case, but not "0123.png" or "012a"; names come sorted
    // ignoring case, so "012.bmp" wins over "012.png".
    for (const QString &name : names) {
        if (name.compare(number, Qt::CaseInsensitive) == 0
            || (name.startsWith(number, Qt::CaseInsensitive) && name.size() > number.size()
                && name.at(number.size()) == QLatin1Char('.')))
            return dir.filePath(name);
    }
    return QString();
}

QByteArray LoadFigureBytes(int figure, bool allowOverride)
{
    if (figure == 0)
        return emptyPicture();
    if (allowOverride) {
        const QString overridePath = findOverrideFigure(programPath(QStringLiteral("\\IMG\\")), figure);
        if (!overridePath.isEmpty()) {
            QFile file(overridePath);
            // An override that cannot be opened or is larger than kMaxOverrideBytes falls back to
            // the archive.
            if (RegularFile::open(file) == RegularFile::Opened::Yes && file.size() <= kMaxOverrideBytes)
                return file.readAll();
        }
    }
    return LoadFigureBytesFromArchive(programPath(QStringLiteral("\\TAVRI.IMG")), figure);
}

QImage PictureFromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    return QImage::fromData(bytes);
}

namespace {

QString shortestSingle(float value)
{
    char buffer[32];
    // to_chars gives the shortest text that reads back as the same float, with a dot whatever the
    // locale: 60.5f gives "60.5".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

} // namespace

PictureFrame PictureFrame::ofGeometry(const QRect &g)
{
    PictureFrame f;
    f.width = float(g.width());
    f.height = float(g.height());
    // QRect(10, 20, 101, 50) gives centre (60.5, 45), width 101 and height 50, so the tag reads
    // "60.5 45 101 50".
    f.centreX = float(g.x()) + f.width / 2.0f;
    f.centreY = float(g.y()) + f.height / 2.0f;
    return f;
}

QString PictureFrame::toTag() const
{
    return QStringList{shortestSingle(centreX), shortestSingle(centreY), shortestSingle(width),
                       shortestSingle(height)}
        .join(QLatin1Char(' '));
}

std::optional<PictureFrame> PictureFrame::fromTag(const QString &tag)
{
    const QStringList parts = tag.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Exactly four space-separated numbers, with extra spaces ignored; any that does not parse, or
    // is infinite or NaN, refuses the whole tag.
    if (parts.size() != 4)
        return std::nullopt;
    float values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toFloat(&ok);
        if (!ok || !std::isfinite(values[i]))
            return std::nullopt;
    }
    return PictureFrame{values[0], values[1], values[2], values[3]};
}

namespace {

// A single-precision size rounded up to a whole pixel when it has a fraction.
int wholeOrNext(float value)
{
    const float whole = std::floor(value);
    // 33.0 stays 33; 33.2 becomes 34.
    return int(whole == value ? whole : whole + 1.0f);
}

} // namespace

QRect fitPictureGeometry(const PictureFrame &frame, const QSize &natural)
{
    // Each frame value is first rounded to the nearest whole number.
    const float cx = std::nearbyint(frame.centreX);
    const float cy = std::nearbyint(frame.centreY);
    const float w = std::nearbyint(frame.width);
    const float h = std::nearbyint(frame.height);
    if (w <= 0 || h <= 0 || natural.isEmpty())
        return QRect();

    const float ratioH = float(natural.height()) / h;
    const float ratioW = float(natural.width()) / w;
    int width;
    int height;
    // The side whose natural-to-frame ratio is larger fills the frame. Take a frame of 100 × 100
    // at centre (60, 45) and a natural size of 200 × 100: ratioW 2 beats ratioH 1, so width is 100
    // and height is wholeOrNext(50) = 50, giving QRect(10, 20, 100, 50).
    if (ratioH > ratioW) {
        height = int(h);
        width = wholeOrNext(float(natural.width()) / ratioH);
    } else {
        width = int(w);
        height = wholeOrNext(float(natural.height()) / ratioW);
    }
    const auto left = int(std::nearbyint(cx - float(width) / 2.0f));
    const auto top = int(std::nearbyint(cy - float(height) / 2.0f));
    return QRect(left, top, width, height);
}
