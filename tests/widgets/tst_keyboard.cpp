#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/FocusFrame.h"
#include "widgets/FocusOrder.h"
#include "widgets/KeyHelpPanel.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// A small form: two buttons on a line and a clickable picture under them, created out
// of reading order, with a key table that counts what its keys do.
struct Form
{
    QDialog form;
    ImageBox *picture;
    FlatButton *right;
    FlatButton *left;
    QLabel *caption;
    int pictureClicks = 0;
    int leftClicks = 0;
    QStringList done;
    KeyMap *keys;

    explicit Form(KeyMap::Keyboard keyboard = KeyMap::Keyboard::InertUntilTab)
    {
        form.setObjectName(QStringLiteral("Prova"));
        form.resize(1024, 768);
        Controls::setBackColor(&form, Qt::white);
        picture = Controls::image(&form, QStringLiteral("Figura"), QRect(100, 300, 80, 60));
        right = Controls::button(&form, QStringLiteral("Destra"), QRect(400, 100, 120, 40), QStringLiteral("Destra"), QFont(),
                                 Qt::cyan);
        left = Controls::button(&form, QStringLiteral("Sinistra"), QRect(100, 110, 120, 40), QStringLiteral("Sinistra"),
                                QFont(), Qt::cyan);
        caption = Controls::label(&form, QStringLiteral("Numero"), QRect(110, 310, 40, 30), QStringLiteral("7"), QFont());
        QObject::connect(picture, &ImageBox::clicked, [this] { ++pictureClicks; });
        QObject::connect(left, &FlatButton::clicked, [this] { ++leftClicks; });
        onClick(caption, [this] { ++pictureClicks; }, picture);
        keys = new KeyMap(&form, QStringLiteral("Prova"),
                          {{QStringLiteral("V"), QStringLiteral("Vero"), {{Qt::Key_V}}, [this] { done << "V"; }},
                           {QStringLiteral("Ctrl+A"), QStringLiteral("Apri"), {{Qt::Key_A, Qt::ControlModifier}},
                            [this] { done << "Ctrl+A"; }, KeyRow::OnRelease},
                           {QStringLiteral("→"), QStringLiteral("Avanti"), {{Qt::Key_Right}}, [this] { done << "→"; },
                            KeyRow::Repeats}},
                          keyboard);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form, TestWaits::kTestWaitMs));
    }

    QWidget *focused() const { return form.focusWidget(); }
};

QRect onForm(const QWidget *form, const QWidget *w)
{
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void tableKeysActWithTheirModifiersOnly();
    void aKeyActsOnReleaseWhenTheTableSaysSo();
    void inertUntilTab();
    void usualKeyboardLetsOtherKeysThrough();
    void helpListsTheKeysAndTakesAllKeys_data();
    void helpListsTheKeysAndTakesAllKeys();
    void tabFollowsReadingOrderAndArrowsGoTheirWay();
    void focusFrameSurroundsTheControl_data();
    void focusFrameSurroundsTheControl();
    void screenReadersSeeControls();
    void answersComeFirstAndOpenTheForm();
    void screenReadersSeeAnswerButtons();
    void disablingAnOpenerMovesNoFocus();
    void namedListIsReadByItsName();
    void emptyTextInAFrameHasNoName();
};

void TestKeyboard::tableKeysActWithTheirModifiersOnly()
{
    Form f;
    QTest::keyClick(&f.form, Qt::Key_V);
    QTest::keyClick(&f.form, Qt::Key_V, Qt::ShiftModifier);
    QTest::keyClick(&f.form, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.done, QStringList{"V"});

    // A held V answers once; a held arrow goes on.
    f.done.clear();
    QKeyEvent repeatV(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier, QStringLiteral("v"), true);
    QKeyEvent repeatRight(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QTest::keyPress(&f.form, Qt::Key_V);
    QApplication::sendEvent(&f.form, &repeatV);
    QTest::keyRelease(&f.form, Qt::Key_V);
    QTest::keyPress(&f.form, Qt::Key_Right);
    QApplication::sendEvent(&f.form, &repeatRight);
    QCOMPARE(f.done, (QStringList{"V", "→", "→"}));
}

void TestKeyboard::aKeyActsOnReleaseWhenTheTableSaysSo()
{
    Form f;
    QTest::keyPress(&f.form, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f.done.isEmpty());
    // Ctrl let go first: A still acts when it goes up.
    QTest::keyRelease(&f.form, Qt::Key_Control);
    QTest::keyRelease(&f.form, Qt::Key_A);
    QCOMPARE(f.done, QStringList{"Ctrl+A"});

    // A plain A, or another key between, does not.
    f.done.clear();
    QTest::keyClick(&f.form, Qt::Key_A);
    QTest::keyPress(&f.form, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&f.form, Qt::Key_X);
    QTest::keyRelease(&f.form, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f.done.isEmpty());
}

void TestKeyboard::inertUntilTab()
{
    Form f;
    // The form opens on its first control in reading order, framed, so that a screen
    // reader announces the form by it.
    QCOMPARE(f.focused(), f.left);
    QVERIFY(f.form.findChild<FocusFrame *>()->isVisible());
    // A click focuses nothing: Space and Enter still press the control Tab chose.
    QTest::mouseClick(f.picture, Qt::LeftButton);
    QCOMPARE(f.pictureClicks, 1);
    QCOMPARE(f.focused(), f.left);
    QTest::keyClick(f.focused(), Qt::Key_Return);
    QCOMPARE(f.leftClicks, 1);
    QCOMPARE(f.pictureClicks, 1);

    QTest::keyClick(f.focused(), Qt::Key_Tab);
    QTest::keyClick(f.focused(), Qt::Key_Tab);
    QCOMPARE(f.focused(), f.picture);
    QTest::keyClick(f.focused(), Qt::Key_Space);
    QTest::keyClick(f.focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.pictureClicks, 3);
    // Other keys stay swallowed.
    QTest::keyClick(f.focused(), Qt::Key_Escape);
    QVERIFY(f.form.isVisible());
}

void TestKeyboard::usualKeyboardLetsOtherKeysThrough()
{
    Form f(KeyMap::Keyboard::Usual);
    QCOMPARE(f.left->focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(&f.form, Qt::Key_Escape);
    QVERIFY(!f.form.isVisible());
}

void TestKeyboard::helpListsTheKeysAndTakesAllKeys_data()
{
    QTest::addColumn<QSize>("formSize");
    QTest::addColumn<int>("boxWidth");
    QTest::newRow("1024x768") << QSize(1024, 768) << 600;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 844;
}

void TestKeyboard::helpListsTheKeysAndTakesAllKeys()
{
    QFETCH(QSize, formSize);
    QFETCH(int, boxWidth);
    Form f;
    f.form.resize(formSize);
    QTest::keyClick(&f.form, Qt::Key_Tab);
    QWidget *before = f.focused();

    QTest::keyClick(f.focused(), Qt::Key_F1);
    auto *panel = f.form.findChild<KeyHelpPanel *>();
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->box().width(), boxWidth);
    QVERIFY(f.form.rect().contains(panel->box()));
    QStringList texts;
    for (const QLabel *l : panel->findChildren<QLabel *>()) {
        QVERIFY2(panel->box().contains(onForm(panel, l)), qPrintable(l->text()));
        texts << l->text();
    }
    const auto *guide = panel->findChild<QPushButton *>(QStringLiteral("AiutoGuida"));
    QVERIFY(guide && panel->box().contains(onForm(panel, guide)));
    for (const char *expected : {"V", "Vero", "Ctrl+A", "Apri", "F1", "G apre la guida di questa schermata. Esc o F1 chiude questo aiuto."})
        QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
    QCOMPARE(QAccessible::queryAccessibleInterface(panel)->role(), QAccessible::Dialog);

    // The screen's keys do nothing while the help is open; Esc closes it and gives the
    // focus back.
    QTest::keyClick(f.focused(), Qt::Key_V);
    QTest::keyClick(f.focused(), Qt::Key_Space);
    QVERIFY(f.done.isEmpty());
    QCOMPARE(f.leftClicks, 0);
    QTest::keyClick(f.focused(), Qt::Key_Escape);
    QVERIFY(f.form.isVisible());
    QVERIFY(!f.keys->helpShown());
    QCOMPARE(f.focused(), before);

    // F1 opens and closes it too.
    QTest::keyClick(f.focused(), Qt::Key_F1);
    QVERIFY(f.keys->helpShown());
    QTest::keyClick(f.focused(), Qt::Key_F1);
    QVERIFY(!f.keys->helpShown());
}

void TestKeyboard::tabFollowsReadingOrderAndArrowsGoTheirWay()
{
    Form f;
    QCOMPARE(FocusOrder::readingOrder(&f.form), (QList<QWidget *>{f.left, f.right, f.picture}));
    QCOMPARE(FocusOrder::tabOrder(&f.form, {f.picture, f.left}), (QList<QWidget *>{f.picture, f.right, f.left}));
    // Shift+Tab from nothing goes to the last; Tab from the last goes round.
    QTest::keyClick(&f.form, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(f.focused(), f.picture);
    QTest::keyClick(f.focused(), Qt::Key_Tab);
    QCOMPARE(f.focused(), f.left);
    // A hidden control is passed by.
    f.right->hide();
    QTest::keyClick(f.focused(), Qt::Key_Tab);
    QCOMPARE(f.focused(), f.picture);
    f.right->show();
    f.form.setFocus();

    // With nothing focused an arrow starts at the first control.
    QCOMPARE(FocusOrder::towards(&f.form, Qt::Key_Down), f.left);
    f.left->setFocus();
    QCOMPARE(FocusOrder::towards(&f.form, Qt::Key_Right), f.right);
    QCOMPARE(FocusOrder::towards(&f.form, Qt::Key_Down), f.picture);
    QCOMPARE(FocusOrder::towards(&f.form, Qt::Key_Up), nullptr);
    f.right->setFocus();
    QCOMPARE(FocusOrder::towards(&f.form, Qt::Key_Left), f.left);
}

void TestKeyboard::focusFrameSurroundsTheControl_data()
{
    QTest::addColumn<QSize>("formSize");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("width");
    QTest::newRow("1024x768, white") << QSize(1024, 768) << QColor(Qt::white) << 3;
    QTest::newRow("1920x1080, exam green") << QSize(1920, 1080) << QColor(209, 230, 215) << 4;
    QTest::newRow("1920x1080, review pink") << QSize(1920, 1080) << QColor(250, 199, 217) << 4;
    QTest::newRow("dark") << QSize(1024, 768) << QColor(20, 30, 90) << 3;
}

void TestKeyboard::focusFrameSurroundsTheControl()
{
    QFETCH(QSize, formSize);
    QFETCH(QColor, background);
    QFETCH(int, width);
    Form f;
    f.form.resize(formSize);
    Controls::setBackColor(&f.form, background);
    QTest::keyClick(f.focused(), Qt::Key_Tab);
    QCOMPARE(f.focused(), f.right);
    auto *frame = f.form.findChild<FocusFrame *>();
    QCOMPARE(frame->target(), f.right);
    QCOMPARE(FocusFrame::widthOn(formSize), width);
    QVERIFY(FocusFrame::contrast(frame->colour(), background) >= 3.0);

    // Every pixel of the band around the button has the frame's colour; inside it the
    // button shows.
    const QImage shot = f.form.grab().toImage();
    const QRect button = f.right->geometry();
    for (int d = 1; d <= width; ++d) {
        for (const QPoint &p : {QPoint(button.center().x(), button.top() - d), QPoint(button.center().x(), button.bottom() + d),
                                QPoint(button.left() - d, button.center().y()), QPoint(button.right() + d, button.center().y())})
            QCOMPARE(QColor(shot.pixel(p)), frame->colour());
    }
    QCOMPARE(QColor(shot.pixel(button.center().x(), button.top() + 4)), QColor(Qt::cyan));

    // The frame follows the focus and goes when the form has it.
    f.right->move(600, 200);
    QCOMPARE(frame->geometry(), f.right->geometry().adjusted(-width, -width, width, width));
    f.form.setFocus();
    QVERIFY(!frame->isVisible());
}

void TestKeyboard::screenReadersSeeControls()
{
    Form f;
    ScreenReader::name(f.picture, QStringLiteral("Figura ingrandita"));
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(f.picture);
    QCOMPARE(picture->role(), QAccessible::Button);
    QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Figura ingrandita"));
    QVERIFY(picture->state().focusable);
    QVERIFY(picture->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // A press answers the screen reader at once and clicks afterwards, so a click that
    // opens a modal screen does not keep the reader waiting.
    picture->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(f.pictureClicks, 0);
    QTRY_COMPARE(f.pictureClicks, 1);

    // A number lying on the picture lets the picture speak and take the focus.
    QCOMPARE(QAccessible::queryAccessibleInterface(f.caption)->role(), QAccessible::StaticText);
    QCOMPARE(f.caption->focusProxy(), f.picture);

    // A label that acts on its own is a button; a picture nothing listens to, a graphic.
    QLabel alone(QStringLiteral("Domanda 3"), &f.form);
    int pressed = 0;
    onClick(&alone, [&] { ++pressed; });
    QAccessibleInterface *label = QAccessible::queryAccessibleInterface(&alone);
    QCOMPARE(label->role(), QAccessible::Button);
    QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Domanda 3"));
    label->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(pressed, 1);
    ImageBox banner(&f.form);
    QCOMPARE(QAccessible::queryAccessibleInterface(&banner)->role(), QAccessible::Graphic);
    QCOMPARE(banner.focusPolicy(), Qt::NoFocus);

    // A flag is a choice that says whether it is the one made.
    ImageBox flag(&f.form);
    flag.setCheckable(true);
    QObject::connect(&flag, &ImageBox::clicked, [] {});
    QAccessibleInterface *choice = QAccessible::queryAccessibleInterface(&flag);
    QCOMPARE(choice->role(), QAccessible::CheckBox);
    QVERIFY(!choice->state().checked);
    flag.setChecked(true);
    QVERIFY(choice->state().checked);
}

// A screen may put controls before all others in the order of Tab (the answers of a
// statement); it then opens on the first of them.
void TestKeyboard::answersComeFirstAndOpenTheForm()
{
    QDialog form;
    form.resize(400, 300);
    auto *top = Controls::button(&form, QStringLiteral("Su"), QRect(10, 10, 80, 30), QStringLiteral("Su"), QFont(), Qt::cyan);
    auto *vero = Controls::image(&form, QStringLiteral("VeroI"), QRect(10, 200, 60, 60));
    auto *falso = Controls::image(&form, QStringLiteral("FalsoI"), QRect(100, 200, 60, 60));
    auto *hidden = Controls::image(&form, QStringLiteral("Nascosto"), QRect(200, 200, 60, 60));
    for (ImageBox *box : {vero, falso, hidden})
        QObject::connect(box, &ImageBox::clicked, [] {});
    hidden->hide();
    QCOMPARE(FocusOrder::tabOrder(&form, {}, {falso, vero}), (QList<QWidget *>{falso, vero, top, hidden}));
    QCOMPARE(FocusOrder::first(&form, {}, {hidden, vero}), vero);
    QCOMPARE(FocusOrder::first(&form, {}), top);

    auto *keys = new KeyMap(&form, QStringLiteral("Prova"), {});
    keys->setFirstInFocusOrder({vero, falso});
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form, TestWaits::kTestWaitMs));
    QCOMPARE(form.focusWidget(), vero);
    QTest::keyClick(vero, Qt::Key_Tab);
    QCOMPARE(form.focusWidget(), falso);
    QTest::keyClick(falso, Qt::Key_Tab);
    QCOMPARE(form.focusWidget(), top);
    QTest::keyClick(top, Qt::Key_Tab);
    QCOMPARE(form.focusWidget(), vero);
}

// An answer button is a button that screen readers see checked while its answer is
// the one given, and described by the statement it answers. (The events that tell them
// of a change need an accessibility bridge; the AT-SPI test hears them.)
void TestKeyboard::screenReadersSeeAnswerButtons()
{
    Form f;
    ImageBox vero(&f.form);
    QObject::connect(&vero, &ImageBox::clicked, [] {});
    ScreenReader::answerButton(&vero, QStringLiteral("Vero"));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&vero);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Vero"));
    QVERIFY(iface->state().checkable);
    QVERIFY(!iface->state().checked);
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    vero.setChecked(true);
    QVERIFY(iface->state().checked);
    ScreenReader::name(&vero, QStringLiteral("Vero"), QStringLiteral("Domanda 2 di 30: testo"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Domanda 2 di 30: testo"));
}

// The button that opens a screen is disabled while the screen is open; its focus goes
// nowhere rather than to the next button.
void TestKeyboard::disablingAnOpenerMovesNoFocus()
{
    Form f(KeyMap::Keyboard::Usual);
    f.left->setFocus();
    QCOMPARE(f.focused(), f.left);
    Controls::disableWhileOpen(f.left);
    QVERIFY(!f.left->isEnabled());
    QVERIFY(f.focused() != f.right && f.focused() != f.picture);
    QVERIFY(!QApplication::focusWidget() || QApplication::focusWidget() == &f.form);
    // A button without the focus is simply disabled; the focus stays where it is.
    f.left->setEnabled(true);
    f.right->setFocus();
    Controls::disableWhileOpen(f.left);
    QVERIFY(!f.left->isEnabled());
    QCOMPARE(f.focused(), f.right);
}

// A drop-down list named by the program keeps its name for screen readers, whatever is
// chosen (Qt names it by the choice on Linux); the choice is its value.
void TestKeyboard::namedListIsReadByItsName()
{
    Form f;
    QComboBox *rate = Controls::comboBox(&f.form, QStringLiteral("VelVoce"), QRect(10, 500, 120, 25),
                                         {QStringLiteral("lenta"), QStringLiteral("normale")}, QFont());
    // Asked before it has a name, as Qt's bridge may do while the list is filled.
    QVERIFY(QAccessible::queryAccessibleInterface(rate));
    ScreenReader::name(rate, QStringLiteral("Velocità voce"));
    for (int choice : {0, 1}) {
        rate->setCurrentIndex(choice);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(rate);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Velocità voce"));
        QCOMPARE(iface->text(QAccessible::Value), rate->itemText(choice));
        QCOMPARE(iface->childCount(), 1);
        QCOMPARE(iface->child(0)->object(), static_cast<QObject *>(rate->view()));
        QCOMPARE(iface->indexOfChild(iface->child(0)), 0);
    }
}

// An empty cell of a table in a frame is not named by the frame's caption.
void TestKeyboard::emptyTextInAFrameHasNoName()
{
    Form f;
    QGroupBox *exams = Controls::frame(&f.form, QStringLiteral("EsamiF"), QRect(10, 400, 300, 200),
                                       QStringLiteral("Ultimi esami"), QFont());
    QLabel *cell = Controls::label(exams, QStringLiteral("Errori(0)"), QRect(10, 30, 60, 20), QString(), QFont());
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(cell);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(iface->text(QAccessible::Name), QString());
    cell->setText(QStringLiteral("3"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("3"));
    QCOMPARE(QAccessible::queryAccessibleInterface(exams)->text(QAccessible::Name), QStringLiteral("Ultimi esami"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
