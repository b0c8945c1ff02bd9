/*
 * Builds and runs the modal screen for one CrossingExercise: a figure picture, answer slots with
 * their special frames, the vehicles to place, and one tile per figure of the set. Each input (a
 * vehicle click, a letter key, Ricomincia, Soluzione, an arrow key) goes to m_exercise first, and
 * the screen is then redrawn from the exercise's state. drawFigure handles a change of figure or a
 * restart, drawAttempt a judged choice, and drawTile the result colour of the current figure's
 * tile. Places, slots and vehicles are numbered from 1, while the widget vectors are indexed from
 * 0.
 */
#include "exercises/ui/CrossingScreen.h"

#include "core/AppState.h"
#include "core/FigureArchive.h"
#include "exercises/ui/ExerciseTiles.h"
#include "platform/Beeper.h"
#include "platform/Pause.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FigureBox.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"


namespace {

// kBlue outlines the impegna and conclude frames and the ring on the current tile, and kGreen the
// insieme frame. kUsedLetter greys the letter of a vehicle already placed, and kNote colours the
// three notes.
const QColor kBlue = Design::bgr(0x00FF0000);
const QColor kGreen = Design::bgr(0x0000B000);
const QColor kUsedLetter(176, 176, 176);
const QColor kButtonFace = Design::bgr(0x00FFFFC0);
const QColor kNote = Design::bgr(0x000000C0);

// The figure tiles: five to a row from the left edge 606, tiles of 80 x 52 pixels.
constexpr int kTileLeft = 606;
constexpr int kTileTop = 8;
constexpr int kTileWidth = 80;
constexpr int kTileHeight = 52;
constexpr int kColumns = 5;

// The answer slots and, below them, the room for the word of a special frame.
constexpr int kSlotLeft = 24;
// Slot i sits at x = 24 + (i - 1) * 88, so slot 3 is at 200, and a 20-pixel gap separates one
// 68-pixel slot from the next.
constexpr int kSlotTop = 500;
constexpr int kSlotSize = 68;
constexpr int kSlotPitch = 88;
// A frame starts kFrameMargin left of its slot and 8 pixels above it (492 against 500), and
// reaches down to 602. kWordTop puts the frame's word in the frame's lower part, under the slots,
// which end at 568.
constexpr int kFrameTop = 492;
constexpr int kFrameHeight = 110;
constexpr int kFrameMargin = 8;
constexpr int kWordTop = 572;

// Bold unless asked otherwise; in this file only the hidden NincrL label uses the regular weight.
QFont arial(qreal size, bool bold = true)
{
    return Design::font(QStringLiteral("Arial"), size, bold);
}

// Right and Wrong slots show green and red, and every other slot state shows grey; whether a slot
// is visible at all is decided separately in drawAttempt.
TileColour slotColour(CrossingJudge::Slot slot)
{
    switch (slot) {
    case CrossingJudge::Slot::Right:
        return TileColour::Green;
    case CrossingJudge::Slot::Wrong:
        return TileColour::Red;
    default:
        return TileColour::Grey;
    }
}

// A figure's tile turns green, red or yellow for a Right, Wrong or Solution result; None, like any
// value the switch does not list, falls through to grey.
TileColour resultColour(CrossingExercise::Result result)
{
    switch (result) {
    case CrossingExercise::Result::Right:
        return TileColour::Green;
    case CrossingExercise::Result::Wrong:
        return TileColour::Red;
    case CrossingExercise::Result::Solution:
        return TileColour::Yellow;
    case CrossingExercise::Result::None:
        break;
    }
    return TileColour::Grey;
}

} // namespace

// Any mode other than 0 selects set 1, and both modes share the object name while the title
// differs. Controls are built at their design geometry before ScaleFormToScreen runs, and
// RememberPictureFrame takes m_img only after that. Keys are set up last, once every control they
// act on exists.
CrossingScreen::CrossingScreen(AppState &state, int mode, QWidget *parent)
    : QDialog(parent), m_state(state), m_exercise(mode == 0 ? 0 : 1, *state.services.random)
{
    setObjectName(QStringLiteral("IncrociAB"));
    setScreenTitle(this, mode == 0 ? QStringLiteral("Incroci AM") : QStringLiteral("Incroci AB"));
    Controls::setBackColor(this, Qt::white);
    coverScreen(this);
    buildControls();

    ScaleFormToScreen(this, m_state.screenScale);
    RememberPictureFrame(m_img);

    setUpKeys();
}

CrossingScreen::~CrossingScreen() = default;

// The screen lives on the stack and exec returns only when it closes, so every opening starts a
// fresh exercise and nothing of it survives the return.
void CrossingScreen::go(AppState &state, int mode, QWidget *parent)
{
    CrossingScreen screen(state, mode, parent);
    screen.exec();
}

// Siblings created later lie above earlier ones. That is why the labels sit over their tiles and
// the ring m_corrS, made after the figure tiles, starts above them.
void CrossingScreen::buildControls()
{
    Controls::shape(this, QStringLiteral("Frame1"), QRect(8, 8, 588, 444), ShapeWidget::Kind::Rectangle, Qt::white,
                    QColor(0x9a, 0xa3, 0xad), 1);
    m_img = Controls::image(this, QStringLiteral("Img"), QRect(14, 14, 576, 432));
    // It starts hidden, and drawFigure hides it again before each new picture is fitted.
    m_img->hide();

    m_soluzioneL = Controls::label(this, QStringLiteral("SoluzioneL"), QRect(16, 456, 560, 36), QString(), arial(21.75),
                                   Qt::AlignLeft | Qt::AlignVCenter);
    m_soluzioneL->setWordWrap(false);

    // Names run from 1 (SolI1, SolL1, ...) while m_solI, m_solL and m_anchors are indexed from 0.
    // Each letter label takes its tile's exact geometry, so the letter reads on top of the
    // coloured slot.
    for (int i = 1; i <= CrossingJudge::kSlots; ++i) {
        const int x = kSlotLeft + (i - 1) * kSlotPitch;
        auto *tile = Controls::image(this, Design::arrayName(QStringLiteral("SolI"), i), QRect(x, kSlotTop, kSlotSize, kSlotSize));
        m_solI << tile;
        m_solL << Controls::label(this, Design::arrayName(QStringLiteral("SolL"), i), tile->geometry(), QString(),
                                  arial(26.25), Qt::AlignCenter);
        // The anchor is an invisible 1x1 widget that marks where a frame around slot i begins, 8
        // pixels left of the slot. drawAttempt reads the anchor's x instead of recomputing it, so
        // a frame lines up with its slot at whatever geometry the form ends at.
        auto *anchor = new QWidget(this);
        anchor->setObjectName(Design::arrayName(QStringLiteral("Allineamento"), i));
        anchor->setGeometry(x - kFrameMargin, kFrameTop, 1, 1);
        anchor->hide();
        m_anchors << anchor;
    }

    // oneSlot is 68 + 16 = 84 pixels, one slot with a margin on each side. twoSlots is 84 + 88 =
    // 172, which runs from 8 left of one slot to 8 right of the next.
    const int oneSlot = kSlotSize + 2 * kFrameMargin;
    const int twoSlots = oneSlot + kSlotPitch;
    // Builds one hidden rounded frame at x 0 with its word below it in the same colour. It returns
    // the frame and hands the word back through label; drawAttempt later moves both sideways onto
    // their slot.
    const auto frame = [this](const QString &shape, const QString &word, const QString &text, int width,
                              const QColor &colour, QLabel **label) {
        auto *s = Controls::shape(this, shape, QRect(0, kFrameTop, width, kFrameHeight), ShapeWidget::Kind::RoundedRectangle,
                                  QColor(), colour, 4);
        s->hide();
        *label = Controls::label(this, word, QRect(0, kWordTop, width, 26), text, arial(12), Qt::AlignCenter);
        Controls::setTextColor(*label, colour);
        (*label)->hide();
        return s;
    };
    m_impegnaS = frame(QStringLiteral("ImpegnaS"), QStringLiteral("ImpegnaL"), QStringLiteral("impegna"), oneSlot, kBlue,
                       &m_impegnaL);
    m_insiemeS = frame(QStringLiteral("InsiemeS"), QStringLiteral("InsiemeL"), QStringLiteral("insieme"), twoSlots, kGreen,
                       &m_insiemeL);
    m_concludeS = frame(QStringLiteral("ConcludeS"), QStringLiteral("ConcludeL"), QStringLiteral("conclude"), oneSlot,
                        kBlue, &m_concludeL);

    // Vehicle tiles are 88 pixels wide and placed every 104 pixels from x 24, in a row at y 636
    // below the slots. Both the tile and the letter over it call chooseVehicle with the 1-based
    // vehicle number.
    for (int v = 1; v <= CrossingJudge::kSlots; ++v) {
        auto *tile = Controls::image(this, Design::arrayName(QStringLiteral("VeicI"), v), QRect(24 + (v - 1) * 104, 636, 88, 88));
        connect(tile, &ImageBox::clicked, this, [this, v] { chooseVehicle(v); });
        m_veicI << tile;
        QLabel *letter = Controls::label(this, Design::arrayName(QStringLiteral("VeicL"), v), tile->geometry(), QString(),
                                         arial(36), Qt::AlignCenter);
        onClick(letter, [this, v] { chooseVehicle(v); }, tile);
        m_veicL << letter;
    }

    // One tile per figure, five to a row; for example place 7 is column (7 - 1) % 5 = 1 and row (7
    // - 1) / 5 = 1, so x 686 and y 60. The number label and the screen-reader name both show the
    // first three characters of the figure's text.
    for (int i = 1; i <= m_exercise.count(); ++i) {
        const QRect r(kTileLeft + ((i - 1) % kColumns) * kTileWidth, kTileTop + ((i - 1) / kColumns) * kTileHeight,
                      kTileWidth, kTileHeight);
        auto *tile = Controls::image(this, Design::arrayName(QStringLiteral("PPI"), i), r);
        showTile(tile, TileColour::Grey);
        connect(tile, &ImageBox::clicked, this, [this, i] { showFigure(i); });
        m_tiles << tile;
        QLabel *number = Controls::label(this, Design::arrayName(QStringLiteral("PPL"), i),
                                         QRect(r.x(), r.y() + 14, r.width(), 32),
                                         m_exercise.figure(i).text.left(3), arial(21.75), Qt::AlignCenter);
        onClick(number, [this, i] { showFigure(i); }, tile);
        ScreenReader::name(tile, QStringLiteral("Figura %1").arg(m_exercise.figure(i).text.left(3)));
        m_tileNumbers << number;
    }
    // The ring starts over the first tile, 2 pixels in and 4 pixels narrower than it; drawFigure
    // moves it onto the current tile.
    m_corrS = Controls::shape(this, QStringLiteral("CorrS"), QRect(kTileLeft + 2, kTileTop, kTileWidth - 4, kTileHeight),
                              ShapeWidget::Kind::Oval, QColor(), kBlue, 3);

    // Kept hidden; drawFigure writes the current figure's number into it.
    m_nincrL = Controls::label(this, QStringLiteral("NincrL"), QRect(0, 0, 40, 20), QString(), arial(8, false));
    m_nincrL->hide();
    // Both notes share one geometry, and drawAttempt shows each of them from its own flag in
    // m_exercise.
    m_incr640 = Controls::label(this, QStringLiteral("incr640"), QRect(606, 486, 400, 64),
                                QStringLiteral("Il veicolo L non dev'essere valutato in quanto ha già superato l'incrocio"),
                                arial(14.25), Qt::AlignHCenter | Qt::AlignVCenter);
    Controls::setTextColor(m_incr640, kNote);
    m_incr640->hide();
    m_destraOccupata = Controls::label(this, QStringLiteral("destraOccupata"), m_incr640->geometry(),
                                       QStringLiteral("Tutti i veicoli hanno la destra occupata"), arial(14.25),
                                       Qt::AlignHCenter | Qt::AlignVCenter);
    Controls::setTextColor(m_destraOccupata, kNote);
    m_destraOccupata->hide();
    m_concludedL = Controls::label(this, QStringLiteral("ConclusoL"), QRect(24, 730, 560, 30),
                                   QStringLiteral("Tentativo concluso: premi Ricomincia o Soluzione"), arial(14.25),
                                   Qt::AlignLeft | Qt::AlignVCenter);
    Controls::setTextColor(m_concludedL, kNote);
    m_concludedL->hide();

    // Buttons are 240 x 44 at x 686, 56 pixels apart; the & in each caption marks the letter that
    // Alt presses.
    const auto command = [this](const QString &name, int top, const QString &caption) {
        return Controls::button(this, name, QRect(686, top, 240, 44), caption, arial(15.75), kButtonFace);
    };
    connect(command(QStringLiteral("RicominciaP"), 568, QStringLiteral("R&icomincia")), &FlatButton::clicked, this,
            &CrossingScreen::restart);
    connect(command(QStringLiteral("SoluzioneP"), 624, QStringLiteral("Solu&zione")), &FlatButton::clicked, this,
            &CrossingScreen::showSolution);
    // Kept in a member because leave disables it.
    m_esci = command(QStringLiteral("Esci"), 680, QStringLiteral("&Uscita"));
    connect(m_esci, &FlatButton::clicked, this, &CrossingScreen::leave);
}

// showFigure(1) is handed to m_firstActivation rather than called in the constructor, so the first
// figure is drawn from the show event, with the dialog already on screen.
void CrossingScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_firstActivation.onShow(this, [this] { showFigure(1); });
}

// m_exercise.show selects the place, and the whole figure is then redrawn from whatever place the
// exercise ends on.
void CrossingScreen::showFigure(int place)
{
    m_exercise.show(place);
    drawFigure();
}

// The figure on show with its attempt: the ring on its tile, its number, its picture.
void CrossingScreen::drawFigure()
{
    // current() is used as a 1-based place, so m_tiles.at needs it to be between 1 and count. The
    // keys check that it is not 0 before reaching here, and clicks and showEvent pass real places.
    const int place = m_exercise.current();
    const QWidget *tile = m_tiles.at(place - 1);
    m_corrS->move(tile->x() + 2, tile->y());
    m_corrS->raise();

    // The figure's number, not its place, chooses the picture and the caption of m_soluzioneL.
    const int number = m_exercise.figure(place).number();
    m_nincrL->setText(QString::number(number));
    m_soluzioneL->setText(QStringLiteral("Soluzione figura %1:").arg(number));
    m_img->hide();
    FitPictureInBox(LoadFigureBytes(number, true), m_img);
    drawAttempt();
}

// Redraws only what a choice can change (the slots, the vehicles, the special frames and the three
// notes); the picture and the figure tiles are left as they are.
void CrossingScreen::drawAttempt()
{
    const CrossingJudge &attempt = m_exercise.attempt();
    for (int i = 1; i <= CrossingJudge::kSlots; ++i) {
        const CrossingJudge::Slot slot = attempt.slot(i);
        showTile(m_solI.at(i - 1), slotColour(slot));
        // A hidden slot hides both its tile and its letter.
        m_solI.at(i - 1)->setVisible(slot != CrossingJudge::Slot::Hidden);
        QLabel *letter = m_solL.at(i - 1);
        // A null letter leaves the label empty rather than showing a null character.
        letter->setText(attempt.slotLetter(i).isNull() ? QString() : QString(attempt.slotLetter(i)));
        letter->setVisible(slot != CrossingJudge::Slot::Hidden);

        const CrossingJudge::Vehicle vehicle = attempt.vehicle(i);
        // A chosen vehicle stays visible but turns grey, with a grey letter and an extra phrase in
        // its screen-reader name, so it stands apart from the blue ones still to place.
        const bool chosen = vehicle == CrossingJudge::Vehicle::Chosen;
        showTile(m_veicI.at(i - 1), chosen ? TileColour::Grey : TileColour::Blue);
        m_veicI.at(i - 1)->setVisible(vehicle != CrossingJudge::Vehicle::Hidden);
        QLabel *vehicleLetter = m_veicL.at(i - 1);
        vehicleLetter->setText(QString(attempt.vehicleLetter(i)));
        ScreenReader::name(m_veicI.at(i - 1), QStringLiteral("Veicolo %1%2")
                                                  .arg(attempt.vehicleLetter(i))
                                                  .arg(chosen ? QStringLiteral(", già messo in ordine") : QString()));
        Controls::setTextColor(vehicleLetter, chosen ? kUsedLetter : QColor(Qt::black));
        vehicleLetter->setVisible(vehicle != CrossingJudge::Vehicle::Hidden);
    }

    // Slot 0 means the frame is not used, so it is hidden. Otherwise the frame and its word move
    // to the anchor of that 1-based slot, keep their own y, and are raised above the slot tiles.
    // For example, insieme from slot 2 starts at 112 - 8 = 104 and, being 172 wide, covers slots 2
    // and 3.
    const auto place = [this](ShapeWidget *frame, QLabel *word, int slot) {
        frame->setVisible(slot > 0);
        word->setVisible(slot > 0);
        if (slot == 0)
            return;
        const int left = m_anchors.at(slot - 1)->x();
        frame->move(left, frame->y());
        word->move(left, word->y());
        frame->raise();
        word->raise();
    };
    place(m_impegnaS, m_impegnaL, attempt.engagesAt());
    place(m_insiemeS, m_insiemeL, attempt.togetherFrom());
    place(m_concludeS, m_concludeL, attempt.concludesAt());

    m_incr640->setVisible(m_exercise.passedVehicleNote());
    m_destraOccupata->setVisible(m_exercise.occupiedRightNote());
    // The note that the attempt is over stays up for as long as the attempt reports failed.
    m_concludedL->setVisible(attempt.failed());
}

void CrossingScreen::drawTile(int place)
{
    showTile(m_tiles.at(place - 1), resultColour(m_exercise.result(place)));
}

void CrossingScreen::chooseVehicle(int v)
{
    judged(m_exercise.choose(v));
}

void CrossingScreen::chooseLetter(QChar letter)
{
    judged(m_exercise.chooseLetter(letter));
}

// Ignored choices change nothing on screen. Any other choice redraws the attempt and the current
// tile's colour, and only a Wrong one goes on to the beeps.
void CrossingScreen::judged(const CrossingJudge::Choice &choice)
{
    if (choice.verdict == CrossingJudge::Verdict::Ignored)
        return;
    drawAttempt();
    drawTile(m_exercise.current());
    if (choice.verdict != CrossingJudge::Verdict::Wrong)
        return;
    // The red tile is on the screen before the beeps: one for each vehicle placed.
    m_tiles.at(m_exercise.current() - 1)->repaint();
    // repaint paints the tile immediately instead of scheduling the paint. choice.slot sets how
    // many beeps sound; 3 gives three beeps, each followed by pause(400).
    for (int i = 0; i < choice.slot; ++i) {
        m_state.services.beeper->beep();
        m_state.services.pause->pause(400);
    }
}

// The whole figure is redrawn because the attempt starts over; drawTile is not called, so the tile
// keeps the colour it had.
void CrossingScreen::restart()
{
    m_exercise.restart();
    drawFigure();
}

// drawTile comes after drawFigure, so the tile shows whatever result showing the solution leaves
// for the current place.
void CrossingScreen::showSolution()
{
    m_exercise.showSolution();
    drawFigure();
    drawTile(m_exercise.current());
}

// Esci is disabled first so that it cannot be pressed again while the dialog is closing.
void CrossingScreen::leave()
{
    m_esci->setEnabled(false);
    done(QDialog::Accepted);
}

// The keys of the exercise, each pressed without Shift, Ctrl or Alt (Alt with the
// underlined letter presses a button); no other key acts. Tab reaches the controls, and
// Space or Enter press only one so reached.
void CrossingScreen::setUpKeys()
{
    // Wraps each action so that it runs only while a figure is current (current() != 0), and
    // passes it the key that was pressed. Before the first figure is shown, no key acts, U
    // included.
    const auto onFigure = [this](std::function<void(int key)> run) {
        return [this, run = std::move(run)](int key) {
            if (m_exercise.current() != 0)
                run(key);
        };
    };
    QVector<Key> letters;
    // Qt::Key_A to Qt::Key_Z are consecutive codes, so key - Qt::Key_A is the letter's offset;
    // Key_C gives 'C' to chooseLetter.
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
        letters.append(Key{key});
    new KeyMap(this, QStringLiteral("incroci"),
               {{QStringLiteral("←, →"), QStringLiteral("Figura precedente, successiva"), {{Qt::Key_Left}, {Qt::Key_Right}},
                 onFigure([this](int key) {
                     showFigure(key == Qt::Key_Left ? m_exercise.previousPlace() : m_exercise.nextPlace());
                 }),
                 KeyRow::Repeats},
                {QStringLiteral("↑, ↓"), QStringLiteral("Figura sopra, sotto, nella stessa colonna"), {{Qt::Key_Up}, {Qt::Key_Down}},
                 onFigure([this](int key) { showFigure(key == Qt::Key_Up ? m_exercise.placeAbove() : m_exercise.placeBelow()); }),
                 KeyRow::Repeats},
                {QStringLiteral("Z"), QStringLiteral("Soluzione"), {{Qt::Key_Z}}, onFigure([this](int) { showSolution(); })},
                {QStringLiteral("I"), QStringLiteral("Ricomincia la figura"), {{Qt::Key_I}}, onFigure([this](int) { restart(); })},
                {QStringLiteral("U"), QStringLiteral("Uscita"), {{Qt::Key_U}}, onFigure([this](int) { leave(); })},
                {QStringLiteral("Lettera del veicolo"), QStringLiteral("Il veicolo che passa ora"), letters,
                 onFigure([this](int key) { chooseLetter(QLatin1Char(char('A' + (key - Qt::Key_A)))); })}});
}
