// Feeds arbitrary bytes to the picture decoder the way the screens get them: whole, as
// a replacement file from "\IMG\" (at most kMaxOverrideBytes), and as an archive held
// in memory whose first figures are read and decoded. A decoded picture has an area.
#include "core/FigureArchive.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void decode(const QByteArray &bytes)
{
    const QImage picture = PictureFromBytes(bytes);
    if (!picture.isNull() && (picture.width() <= 0 || picture.height() <= 0))
        std::abort();
}

} // namespace

// The image plug-ins run as they do in the program, under a GUI application; the
// offscreen platform needs no display.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (qint64(size) <= kMaxOverrideBytes)
        decode(bytes);

    QBuffer archive;
    archive.setData(bytes);
    if (!archive.open(QIODevice::ReadOnly))
        std::abort();
    for (int figure = 1; figure <= 4; ++figure) {
        const QByteArray record = LoadFigureBytesFromArchive(archive, figure);
        if (!isEmptyPicture(record))
            decode(record);
    }
    return 0;
}
