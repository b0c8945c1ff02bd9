#include "widgets/ImageBox.h"

#include "widgets/ScreenReader.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

ImageBox::ImageBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    ScreenReader::installInterfaces();
}

ImageBox::~ImageBox() = default;

void ImageBox::setPicture(const QImage &image)
{
    delete m_svg;
    m_svg = nullptr;
    m_svgDrawing = QImage();
    m_image = image;
    if (!m_stretch && !m_image.isNull())
        resize(m_image.size());
    update();
}

void ImageBox::setSvg(const QString &resourcePath)
{
    m_image = QImage();
    delete m_svg;
    m_svg = new QSvgRenderer(resourcePath, this);
    m_svg->setAspectRatioMode(Qt::IgnoreAspectRatio);
    m_svgDrawing = QImage();
    if (!m_stretch)
        resize(m_svg->defaultSize());
    update();
}

bool ImageBox::hasPicture() const
{
    return !m_image.isNull() || (m_svg && m_svg->isValid());
}

QSize ImageBox::naturalSize() const
{
    if (m_svg)
        return m_svg->defaultSize();
    return m_image.size();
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
    if (isEnabled())
        emit clicked();
}

void ImageBox::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ImageBox::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&ImageBox::clicked) && !m_clickable) {
        m_clickable = true;
        setFocusPolicy(Qt::TabFocus);
    }
    QWidget::connectNotify(signal);
}

void ImageBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_clickable && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // A held key presses once.
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QRect ImageBox::pictureRect() const
{
    return m_stretch ? rect() : QRect(QPoint(0, 0), naturalSize());
}

const QImage &ImageBox::svgDrawing()
{
    const qreal ratio = devicePixelRatioF();
    const QSize size = pictureRect().size();
    if (m_svgDrawing.size() != size * ratio) {
        m_svgDrawing = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
        m_svgDrawing.setDevicePixelRatio(ratio);
        m_svgDrawing.fill(Qt::transparent);
        QPainter p(&m_svgDrawing);
        p.setRenderHint(QPainter::Antialiasing);
        m_svg->render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return m_svgDrawing;
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (!hasPicture())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_svg)
        p.drawImage(pictureRect().topLeft(), svgDrawing());
    else
        p.drawImage(pictureRect(), m_image);
}

void ImageBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_pressed = false;
    event->accept();
}
