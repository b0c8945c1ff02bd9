/*
 * Draws a raster image or an SVG from a file path, either stretched to the widget or at its
 * natural size, and turns mouse and key presses into a clicked signal. setPicture and setSvg each
 * clear the other source, so only one is drawn. Without stretching, the widget resizes to
 * naturalSize. An SVG is rendered at device pixels once per size into m_svgDrawing, and across
 * runs through DrawingCache. Connecting to clicked makes the box reachable by Tab.
 */
#include "widgets/ImageBox.h"

#include "core/DrawingCache.h"
#include "widgets/ScreenReader.h"

#include <QAccessible>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

ImageBox::ImageBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    ScreenReader::installInterfaces();
}

ImageBox::~ImageBox() = default;

void ImageBox::setPicture(const QImage &image)
{
    // The cached SVG size and drawing are dropped so that they cannot outlive the source they came
    // from.
    m_svgSize.reset();
    m_svgPath.clear();
    m_svgDrawing = QImage();
    m_image = image;
    if (!m_stretch && !m_image.isNull())
        resize(m_image.size());
    update();
}

void ImageBox::setSvg(const QString &resourcePath)
{
    m_image = QImage();
    m_svgSize.reset();
    m_svgPath = resourcePath;
    m_svgDrawing = QImage();
    // naturalSize reads the SVG's own size from the file the first time it is needed.
    if (!m_stretch)
        resize(naturalSize());
    update();
}

bool ImageBox::hasPicture() const
{
    // An SVG counts only when its size can be read; a missing or broken file gives an invalid
    // size.
    return !m_image.isNull() || (!m_svgPath.isEmpty() && naturalSize().isValid());
}

QSize ImageBox::naturalSize() const
{
    if (m_svgPath.isEmpty())
        return m_image.size();
    if (!m_svgSize)
        m_svgSize = QImageReader(m_svgPath, "svg").size();
    return *m_svgSize;
}

void ImageBox::setStretch(bool stretch)
{
    m_stretch = stretch;
    if (!m_stretch && hasPicture())
        resize(naturalSize());
    update();
}

void ImageBox::click()
{
    // A disabled box swallows the press without emitting anything.
    if (isEnabled())
        emit clicked();
}

void ImageBox::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    // Only the checked flag is set, telling assistive technology which state changed.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ImageBox::connectNotify(const QMetaMethod &signal)
{
    // The first connection to clicked makes the box focusable; nothing here turns this back after
    // a disconnect.
    if (signal == QMetaMethod::fromSignal(&ImageBox::clicked) && !m_clickable) {
        m_clickable = true;
        setFocusPolicy(Qt::TabFocus);
    }
    QWidget::connectNotify(signal);
}

void ImageBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Keypad Enter carries KeypadModifier, so that bit is masked off; any other modifier, such as
    // Shift+Space, passes the key on.
    if (m_clickable && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // A held key presses once.
        if (!event->isAutoRepeat())
            click();
        // Auto-repeats are consumed too, so a held key neither presses again nor reaches the
        // parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

QRect ImageBox::pictureRect() const
{
    // When not stretched, the picture sits at the top-left at its own size.
    return m_stretch ? rect() : QRect(QPoint(0, 0), naturalSize());
}

const QImage &ImageBox::svgDrawing()
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = pictureRect().size();
    // Compared in device pixels: a 100 x 50 box at ratio 2 needs 200 x 100, and a change of size
    // or ratio redraws.
    if (m_svgDrawing.size() != size * ratio) {
        m_svgDrawing = drawSvg(size * ratio);
        m_svgDrawing.setDevicePixelRatio(ratio);
    }
    return m_svgDrawing;
}

QImage ImageBox::drawSvg(const QSize &pixels) const
{
    QFile file(m_svgPath);
    // An unreadable file gives empty bytes; the cache lookup and the reader then both fail, and
    // the result is null.
    const QByteArray picture = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const DrawingCache cache;
    QImage drawing = cache.find(picture, pixels);
    if (!drawing.isNull())
        return drawing;

    // Qt's SVG plug-in draws it, stretched to the box as a picture is: Qt Svg is loaded
    // only when a picture has to be drawn, not at every start.
    QBuffer source;
    source.setData(picture);
    QImageReader reader(&source, "svg");
    reader.setScaledSize(pixels);
    // Only a successful drawing is kept, so a broken SVG is drawn again at each new size.
    drawing = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (!drawing.isNull())
        cache.keep(picture, drawing);
    return drawing;
}

void ImageBox::paintEvent(QPaintEvent *event)
{
    if (!m_svgPath.isEmpty()) {
        const QImage &drawing = svgDrawing();
        if (drawing.isNull())
            return;
        // A rectangle at a time: where the picture is partly covered (the wait banner
        // over the menu's pictures) Qt would otherwise blend it through a clip region,
        // which it splits across threads of its pool, started for that alone.
        QPainter p(this);
        // Each rectangle of the exposed region is drawn separately under its own clip.
        for (const QRect &part : event->region()) {
            p.setClipRect(part);
            p.drawImage(pictureRect().topLeft(), drawing);
        }
        return;
    }
    if (m_image.isNull())
        return;
    QPainter p(this);
    // Smooth filtering for a raster picture stretched to a size other than its own.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_image);
}

void ImageBox::mousePressEvent(QMouseEvent *event)
{
    // Only the left button arms a click.
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Releasing outside the box cancels the click, so dragging away is a way out.
        if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Clears the press so the release that follows a double click emits nothing.
    m_pressed = false;
    event->accept();
}
