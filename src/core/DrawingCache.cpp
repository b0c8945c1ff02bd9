/*
 * Keeps drawings as raw pixel files named by a hash of the picture's bytes and the size. find()
 * accepts a file only when its length, magic and recorded size all agree with the request, then
 * reads the pixels straight into a new image. keep() writes the same layout through QSaveFile.
 */
#include "core/DrawingCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

namespace {

constexpr char kMagic[8] = {'T', 'A', 'V', 'R', 'I', '-', 'D', '1'};
// Eight bytes of magic plus two 32-bit sides: 16 bytes.
constexpr qint64 kHeaderSize = sizeof kMagic + 8;
// Far larger than any screen; a header that says more is not one of ours.
constexpr quint32 kLargestSide = 16384;

qint64 pixelBytes(const QSize &size)
{
    // Four bytes a pixel, counted in 64 bits: 200 × 100 gives 80,000.
    return qint64(size.width()) * size.height() * 4;
}

} // namespace

DrawingCache::DrawingCache()
    : m_folder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/disegni"))
{
}

QString DrawingCache::pathFor(const QByteArray &picture, const QSize &size) const
{
    // The first 20 hex digits of the SHA-1, so a 200 × 100 drawing is named "<20 hex
    // digits>-200x100.argb".
    const QByteArray digest = QCryptographicHash::hash(picture, QCryptographicHash::Sha1).toHex().left(20);
    return QStringLiteral("%1/%2-%3x%4.argb")
        .arg(m_folder, QString::fromLatin1(digest))
        .arg(size.width())
        .arg(size.height());
}

QImage DrawingCache::find(const QByteArray &picture, const QSize &size) const
{
    if (size.isEmpty() || m_folder.isEmpty())
        return QImage();
    QFile file(pathFor(picture, size));
    // The length must be exactly header plus pixels, 80,016 bytes at 200 × 100, before anything is
    // read.
    if (!file.open(QIODevice::ReadOnly) || file.size() != kHeaderSize + pixelBytes(size))
        return QImage();
    char header[kHeaderSize];
    if (file.read(header, kHeaderSize) != kHeaderSize || memcmp(header, kMagic, sizeof kMagic) != 0)
        return QImage();
    const quint32 width = qFromLittleEndian<quint32>(header + sizeof kMagic);
    const quint32 height = qFromLittleEndian<quint32>(header + sizeof kMagic + 4);
    // Sides beyond kLargestSide are refused before they are turned into int.
    if (width > kLargestSide || height > kLargestSide || QSize(int(width), int(height)) != size)
        return QImage();

    QImage drawing(size, QImage::Format_ARGB32_Premultiplied);
    // Null when the image could not be allocated.
    if (drawing.isNull())
        return QImage();
    // A 32-bit image's rows are packed, so the pixels come in one read.
    const qint64 bytes = pixelBytes(size);
    Q_ASSERT(drawing.sizeInBytes() == bytes);
    if (file.read(reinterpret_cast<char *>(drawing.bits()), bytes) != bytes)
        return QImage();
    return drawing;
}

bool DrawingCache::keep(const QByteArray &picture, const QImage &drawing) const
{
    if (drawing.isNull() || m_folder.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    // Stored in the format find() rebuilds, whatever format the drawing came in.
    const QImage pixels = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    char header[kHeaderSize];
    memcpy(header, kMagic, sizeof kMagic);
    qToLittleEndian<quint32>(quint32(pixels.width()), header + sizeof kMagic);
    qToLittleEndian<quint32>(quint32(pixels.height()), header + sizeof kMagic + 4);

    // QSaveFile writes to a temporary file and renames it on commit, so a reader never sees a
    // half-written drawing; a failed write makes commit() fail.
    QSaveFile file(pathFor(picture, pixels.size()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 bytes = pixelBytes(pixels.size());
    file.write(header, kHeaderSize);
    file.write(reinterpret_cast<const char *>(pixels.constBits()), bytes);
    return file.commit();
}
