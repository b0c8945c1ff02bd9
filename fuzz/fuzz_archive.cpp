// Feeds arbitrary bytes to the figure archive reader as a whole "TAVRI.IMG" held in
// memory and reads every figure the index could name. Whatever the index says, a
// figure is never larger than the archive that holds it.
#include "core/FigureArchive.h"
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

    const qint64 entries = qint64(size) / FigureArchive::kEntrySize + 2;
    for (int figure = -1; figure <= entries && figure < 4096; ++figure) {
        const QByteArray picture = LoadFigureBytesFromArchive(archive, figure);
        if (std::size_t(picture.size()) > size && !isEmptyPicture(picture))
            std::abort();
    }
    return 0;
}
