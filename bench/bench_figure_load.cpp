// Loading one figure from a full-size archive beside opening the same file, seeking to
// the same record and reading its bytes: the figure costs one look at the index more,
// however large the archive.
#include "BaselineRatio.h"

#include "core/FigureArchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// Each figure gets an eight-byte slot in the index (its 32-bit offset, then its 32-bit length).
// Figure n uses slot n and slot 0 stays zero, so figures are numbered from 1 to kFigures.
constexpr int kFigures = 1200;
constexpr int kPictureBytes = 12000;
constexpr int kFigure = 777;

struct Archive
{
    QString path;
    qint64 recordOffset = 0;
    qint64 recordLength = 0;
};

// 1200 scrambled records of 12 kB behind their index, about 14 MB.
const Archive &fullArchive()
{
    static QTemporaryDir dir;
    // The lambda runs once, on the first call. The static dir is built before it and outlives it,
    // so the written file stays on disk for the whole run.
    static const Archive archive = [] {
        Archive a;
        // The index comes first: 8 * (1200 + 1) = 9608 zero bytes, so figure 1 starts at offset
        // 9608.
        QByteArray bytes(8 * (kFigures + 1), '\0');
        for (int n = 1; n <= kFigures; ++n) {
            // The offset is taken before the record is appended, so it is exactly where record n
            // will start.
            const auto offset = qint32(bytes.size());
            const char key = char(n * 7);
            QByteArray record(kPictureBytes, char(n));
            for (char &c : record)
                c ^= key;
            // The stored record is the 12000 scrambled bytes, then a zero byte and the key: 12002
            // bytes, and that is the length written to the index.
            record += '\0';
            record += key;
            qToLittleEndian(offset, bytes.data() + 8 * n);
            qToLittleEndian(qint32(record.size()), bytes.data() + 8 * n + 4);
            if (n == kFigure) {
                a.recordOffset = offset;
                a.recordLength = record.size();
            }
            bytes += record;
        }
        a.path = dir.filePath(QStringLiteral("TAVRI.IMG"));
        QFile file(a.path);
        // A failed or short write stops the run, so no benchmark can read a partial archive.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the archive");
        return a;
    }();
    return archive;
}

void BM_LoadFigure(benchmark::State &state)
{
    const Archive &archive = fullArchive();
    for (auto _ : state) {
        const QByteArray bytes = LoadFigureBytesFromArchive(archive.path, kFigure);
        // Anything but exactly kPictureBytes means the trailing zero and key were not stripped, or
        // the wrong record was read.
        if (bytes.size() != kPictureBytes)
            state.SkipWithError("wrong figure");
        benchmark::DoNotOptimize(bytes.constData());
    }
}

void BM_LoadFigure_Baseline(benchmark::State &state)
{
    const Archive &archive = fullArchive();
    for (auto _ : state) {
        QFile file(archive.path);
        file.open(QIODevice::ReadOnly);
        file.seek(archive.recordOffset);
        QByteArray bytes = file.read(archive.recordLength);
        // The baseline undoes the scrambling by hand: it takes the key from the last byte, drops
        // the two trailing bytes and XORs the rest.
        const char key = bytes.at(bytes.size() - 1);
        bytes.truncate(bytes.size() - 2);
        for (char &c : bytes)
            c ^= key;
        benchmark::DoNotOptimize(bytes.constData());
    }
}

} // namespace

BENCHMARK(BM_LoadFigure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFigure_Baseline)->Unit(benchmark::kMicrosecond);

TAVRI_BENCHMARK_MAIN()
