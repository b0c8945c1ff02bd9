#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

// An image control: a picture shown stretched to the box or at its natural size
// (the box then takes the picture's size). Clickable; without a picture it is an
// invisible click area. A picture that something listens to for clicks is a control:
// Tab reaches it (a click never focuses it, so Space and Enter stay inert for a mouse
// user), Space or Enter press it while it has the focus, and screen readers see a
// button, or a choice when it is checkable (the language flags).
class ImageBox : public QWidget
{
    Q_OBJECT
public:
    explicit ImageBox(QWidget *parent = nullptr);
    ~ImageBox() override;

    // A raster picture (a figure). Without stretching the box resizes to it.
    void setPicture(const QImage &image);
    // A picture drawn for the program, from the resources (":/pictures/speaker.svg").
    void setSvg(const QString &resourcePath);
    bool hasPicture() const;
    QSize naturalSize() const;
    const QImage &picture() const { return m_image; }

    void setStretch(bool stretch);
    bool stretch() const { return m_stretch; }

    // A click area or picture that acts on a click.
    bool isClickable() const { return m_clickable; }
    // Presses the picture as a click does.
    void click();

    // One of a set of choices (a language flag): checked while it is the choice made.
    void setCheckable(bool checkable) { m_checkable = checkable; }
    bool isCheckable() const { return m_checkable; }
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }

signals:
    void clicked();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The second press of a double click is not a click.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QRect pictureRect() const;
    // The SVG picture as drawn at the box's present size; drawn again only when the
    // size changes (a picture with text takes a millisecond or more to draw).
    const QImage &svgDrawing();
    // The drawing at that many pixels: the one kept in the user's cache when it is there
    // (the SVG is then not even read), else drawn now and kept. Null for a broken SVG.
    QImage drawSvg(const QSize &pixels) const;

    QImage m_image;
    QString m_svgPath;
    // The SVG picture's own size, read the first time something asks for it.
    mutable std::optional<QSize> m_svgSize;
    QImage m_svgDrawing;
    bool m_stretch = true;
    bool m_pressed = false;
    bool m_clickable = false;
    bool m_checkable = false;
    bool m_checked = false;
};
