#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormScaling.h"

#include <QtTest>
#include <cmath>

class TestFormScaling : public QObject
{
    Q_OBJECT

private slots:
    void scalesEveryControl();
    void unitScaleMovesNothing();
};

void TestFormScaling::scalesEveryControl()
{
    QWidget form;
    auto *frame = Controls::frame(&form, QStringLiteral("FrameAB"), QRect(464, 32, 537, 273), QStringLiteral("F"),
                                  Design::font(QStringLiteral("Arial"), 14.25, true));
    auto *button = Controls::button(frame, QStringLiteral("Inside"), QRect(192, 24, 329, 41), QStringLiteral("B"),
                                    Design::font(QStringLiteral("Arial"), 14.25, true), Qt::white);
    auto *label = Controls::label(&form, QStringLiteral("Label1"), QRect(10, 20, 100, 30), QStringLiteral("L"),
                                  Design::font(QStringLiteral("Arial"), 12));
    auto *image = Controls::image(&form, QStringLiteral("Img"), QRect(100, 100, 64, 32));
    auto *line = Controls::line(&form, QStringLiteral("Line1"), QLineF(616, 100, 616, 300), Qt::black, 2);
    auto *frameLine = Controls::line(frame, QStringLiteral("Line2"), QLineF(10, 10, 100, 10), Qt::black, 1);
    auto *shape = Controls::shape(&form, QStringLiteral("Shape1"), QRect(0, 0, 40, 40), ShapeWidget::Kind::Oval,
                                  Qt::red, Qt::black, 3);
    const QFont imageFont = image->font();
    // Controls that take their font from their container or the form, as Qt's own do.
    auto *panel = new QWidget(&form);
    panel->setObjectName(QStringLiteral("Panel"));
    panel->setFont(Design::font(QStringLiteral("Arial"), 14.25, true));
    auto *inheritsFrame = new QLabel(QStringLiteral("C"), panel);
    inheritsFrame->setObjectName(QStringLiteral("Label2"));
    auto *plain = new QLabel(QStringLiteral("P"), &form);
    plain->setObjectName(QStringLiteral("Plain"));
    const qreal formSize = plain->font().pointSizeF();

    ScaleFormToScreen(&form, computeScreenScale(1920, 1080));

    // A frame on the form is shifted; a control inside the frame only scaled.
    QCOMPARE(frame->x(), 893); // 464 * 1.40625 + 240 = 892.5
    QCOMPARE(button->x(), 270);
    QCOMPARE(button->y(), 34);   // 33.75
    QCOMPARE(button->width(), 463); // 462.66
    QCOMPARE(label->font().pointSizeF(), 17.0); // 16.875 rounded
    QCOMPARE(button->font().pointSizeF(), 20.0); // 20.04
    QCOMPARE(image->geometry(), QRect(381, 141, 90, 45));
    QCOMPARE(image->font(), imageFont);
    // A font inherited from a scaled container is scaled once, not twice; a control
    // that never set its font is scaled all the same.
    QCOMPARE(inheritsFrame->font().pointSizeF(), 20.0);
    QCOMPARE(plain->font().pointSizeF(), std::nearbyint(formSize * 1.40625));
    QCOMPARE(line->x1(), 1106.25);
    QCOMPARE(line->x2(), 1106.25);
    QCOMPARE(line->y2(), 421.875);
    // A line inside a frame moves with the frame: scaled, not shifted again.
    QCOMPARE(frameLine->x1(), 14.0625);
    QCOMPARE(frameLine->x2(), 140.625);
    QCOMPARE(line->borderWidth(), 3); // 2.8125
    QCOMPARE(shape->borderWidth(), 4); // 4.21875
}

void TestFormScaling::unitScaleMovesNothing()
{
    QWidget form;
    auto *label = Controls::label(&form, QStringLiteral("Label1"), QRect(10, 20, 100, 30), QStringLiteral("L"),
                                  Design::font(QStringLiteral("Arial"), 12));
    ScaleFormToScreen(&form, computeScreenScale(1024, 768));
    QCOMPARE(label->geometry(), QRect(10, 20, 100, 30));
    QCOMPARE(label->font().pointSizeF(), 12.0);
}

QTEST_MAIN(TestFormScaling)
#include "tst_formscaling.moc"
