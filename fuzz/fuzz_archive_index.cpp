// Feeds arbitrary bytes to the index reader of "tavri-img list" as a whole archive held
// in memory. What it accepts must hold together: figures in rising number order, the
// index ending before the first record, each record starting inside the archive, a
// flag only for a record that lies wholly inside it; what it refuses comes with a message.
#include "core/FigureArchiveIndex.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer archive;
    archive.setData(bytes);
    if (!archive.open(QIODevice::ReadOnly))
        std::abort();

    QVector<FigureArchive::IndexEntry> entries;
    QString error;
    if (!FigureArchive::readIndex(archive, QStringLiteral("TAVRI.IMG"), &entries, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (entries.isEmpty())
        std::abort();
    qint64 firstRecord = qint64(size);
    for (const FigureArchive::IndexEntry &e : entries)
        firstRecord = qMin(firstRecord, qint64(e.offset));
    int previous = -1;
    for (const FigureArchive::IndexEntry &e : entries) {
        if (e.figure <= previous || e.figure > FigureArchive::kMaxFigureNumber)
            std::abort();
        previous = e.figure;
        if ((qint64(e.figure) + 1) * FigureArchive::kEntrySize > firstRecord || e.offset >= qint64(size))
            std::abort();
        const bool inside = FigureArchive::recordInside(e, qint64(size));
        if (inside != (e.flag >= 0) || e.flag > 255)
            std::abort();
        if (inside && e.flag != quint8(data[e.offset + e.length - 2]))
            std::abort();
    }
    return 0;
}
