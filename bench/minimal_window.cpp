// The start-up benchmark's baseline: the smallest Qt Widgets program that shows a
// window, linked with Qt Widgets alone. It closes as soon as it has been drawn once (a
// window closed from its show event is never drawn: its first paint comes after) and
// prints the moment it closed ("closed NANOSECONDS" on the steady clock, which every
// process of the machine shares). With --text the window shows one line of text, which
// is what the first text of any program costs: the desktop's font configuration read,
// the font database filled, a font loaded and drawn. With --keys the window fills the
// screen, stays open and paints itself afresh in another colour on each key pressed:
// the screens' benchmark times that repaint beside the program's screens.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class MinimalWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        if (!m_drawn)
            QTimer::singleShot(0, this, &QWidget::close);
        m_drawn = true;
    }

    void closeEvent(QCloseEvent *event) override
    {
        QWidget::closeEvent(event);
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("closed %lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    }

private:
    bool m_drawn = false;
};

class RepaintingWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), m_keys % 2 ? Qt::darkBlue : Qt::darkGreen);
    }

    void keyPressEvent(QKeyEvent *) override
    {
        ++m_keys;
        update();
    }

private:
    int m_keys = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--keys") {
        RepaintingWindow window;
        window.setWindowTitle(QStringLiteral("minimal"));
        window.showFullScreen();
        return app.exec();
    }
    MinimalWindow window;
    if (argc == 2 && QByteArray(argv[1]) == "--text")
        new QLabel(QStringLiteral("Patente A e B"), &window);
    window.show();
    return app.exec();
}
