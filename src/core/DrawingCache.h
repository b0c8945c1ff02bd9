#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The program's own pictures (its SVG files) as drawn at one size in pixels, kept between
// starts in the user's cache folder. Reading and drawing the menu's pictures is a good
// part of a start; a start that finds them kept shows them from here instead.
//
// A drawing is found by the picture's content and its size, so a changed picture or
// another screen size is simply drawn afresh beside the old drawings. The files are the
// program's own and anyone may delete them: one that is missing, unreadable or not the
// drawing its name promises is not shown, the picture is drawn again and the file
// written anew. Nobody is told, since nothing is lost.
//
// A file holds "TAVRI-D1", the width and the height (32 bits each, little-endian), then
// the pixels row by row in Qt's premultiplied ARGB32, as the machine holds them (each
// machine has its own cache folder).
class DrawingCache
{
public:
    // The cache of the program's user: the "disegni" folder of the user's cache folder.
    DrawingCache();
    explicit DrawingCache(const QString &folder) : m_folder(folder) {}

    // The kept drawing of the picture whose file holds `picture`, at `size`; a null image
    // when there is none that fits.
    QImage find(const QByteArray &picture, const QSize &size) const;
    // Keeps the drawing of that picture at its size; false when it could not be written.
    bool keep(const QByteArray &picture, const QImage &drawing) const;

    // Where the drawing of that picture at `size` is kept.
    QString pathFor(const QByteArray &picture, const QSize &size) const;

private:
    QString m_folder;
};
