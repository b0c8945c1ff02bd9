/*
 * Reads the speed-limit question file and, unless the file is unreadable or leaves no questions,
 * runs a modal quiz screen over a SpeedLimitQuiz. go reports the file's faults before any screen
 * is built. The constructor builds the category cells, question buttons, text frame and speed
 * signs, and then scales the form. Each click goes to m_quiz, and draw then repaints the borders,
 * question tiles, ring, text, sign and background from the quiz's state alone, so it can follow
 * any change.
 */
#include "exercises/ui/SpeedLimitScreen.h"

#include "core/AppState.h"
#include "exercises/ui/ExerciseTiles.h"
#include "platform/Beeper.h"
#include "platform/Dialogs.h"
#include "platform/MediaChannel.h"
#include "platform/ProgramFolder.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsOpacityEffect>

using Design::twips;

namespace {

// kGrey, kAmber, kRed and kGreen colour the category borders by cell state, and kRed and kGreen
// also colour the question background. kBlue marks the current category and the ring.
const QColor kGrey(192, 192, 192);
const QColor kAmber(255, 202, 6);
const QColor kRed = Design::bgr(0x000000FF);
const QColor kGreen = Design::bgr(0x0000FF00);
const QColor kBlue = Design::bgr(0x00FF0000);
const QColor kInk = Design::bgr(0x00400B0E);

// The question's own line breaks hold only while each of its lines fits the label: one
// that runs over would wrap and leave its last words alone before the break, so then the
// whole text flows, broken by words at the label's width.
QString flowedText(const QString &text, const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    // The usable width is the contents rect less the label's margin on both sides, and lines are
    // measured in the label's own font.
    const int width = label->contentsRect().width() - 2 * label->margin();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // For example, "A\nlong line" with an overflowing second line becomes "A long line". Empty
        // text splits into one empty line and comes back unchanged.
        if (metrics.horizontalAdvance(line) > width)
            return lines.join(QLatin1Char(' '));
    }
    return text;
}
const QColor kButtonFace = Design::bgr(0x00FFFFC0);

// The faults shown in the message when the file cannot be used; the others are counted.
constexpr int kFaultsShown = 10;

// Always bold, unlike the Verdana text of the question frame.
QFont arial(qreal size)
{
    return Design::font(QStringLiteral("Arial"), size, true);
}

// Grey, and any value the switch does not list, gives kGrey; draw paints the current category
// kBlue instead of its cell colour.
QColor cellColour(SpeedLimitQuiz::Cell cell)
{
    switch (cell) {
    case SpeedLimitQuiz::Cell::Amber:
        return kAmber;
    case SpeedLimitQuiz::Cell::Red:
        return kRed;
    case SpeedLimitQuiz::Cell::Green:
        return kGreen;
    case SpeedLimitQuiz::Cell::Grey:
        break;
    }
    return kGrey;
}

// Question faces map one to one onto tile colours, with grey as the fallback.
TileColour faceColour(SpeedLimitQuiz::Face face)
{
    switch (face) {
    case SpeedLimitQuiz::Face::Green:
        return TileColour::Green;
    case SpeedLimitQuiz::Face::Red:
        return TileColour::Red;
    case SpeedLimitQuiz::Face::Yellow:
        return TileColour::Yellow;
    case SpeedLimitQuiz::Face::Grey:
        break;
    }
    return TileColour::Grey;
}

// Both the clickable signs and the sign beside the question take their picture from here; 50 gives
// :/pictures/speed_limit_50.svg.
QString signPicture(int speed)
{
    return QStringLiteral(":/pictures/speed_limit_%1.svg").arg(speed);
}

// The categories a file leaves out, by code and name: "03 (strade extraurbane
// principali) e 07 (motocicli)".
QString categoryList(const QVector<int> &categories)
{
    QStringList named;
    for (int c : categories)
        named << QStringLiteral("%1 (%2)").arg(c, 2, 10, QLatin1Char('0')).arg(SpeedLimitFile::categoryName(c));
    // One name comes back alone; three come back as "a, b e c".
    const QString last = named.takeLast();
    return named.isEmpty() ? last : named.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

// The file and its faults; the exercise opens without the categories left out, or not at
// all when none is left.
QString faultMessage(const QString &path, const SpeedLimitFile &file)
{
    const QVector<FileProblem> &problems = file.problems();
    // offered counts the categories that are not left out; 0 means every category is left out.
    const qsizetype offered = SpeedLimitFile::kCategories - file.leftOut().size();
    QString text = QStringLiteral("Il file delle domande sui limiti di velocità \"%1\" contiene errori")
                       .arg(QDir::toNativeSeparators(path));
    if (offered == 0)
        text += QStringLiteral(", e l'esercizio non si può aprire:\n");
    else if (file.leftOut().size() == 1)
        text += QStringLiteral(": la categoria %1 è esclusa dall'esercizio, le altre %2 sono proposte.\n")
                    .arg(categoryList(file.leftOut()))
                    .arg(offered);
    else
        text += QStringLiteral(": le categorie %1 sono escluse dall'esercizio, le altre %2 sono proposte.\n")
                    .arg(categoryList(file.leftOut()))
                    .arg(offered);
    // At most kFaultsShown problems are listed, each on its own line, prefixed with its line
    // number when line is above 0.
    for (int i = 0; i < problems.size() && i < kFaultsShown; ++i) {
        const FileProblem &p = problems.at(i);
        text += p.line > 0 ? QStringLiteral("\nriga %1: %2").arg(p.line).arg(p.reason) : QLatin1Char('\n') + p.reason;
    }
    // With 13 problems, 10 are listed and the count 3 is added; exactly 11 uses the singular
    // sentence; 10 or fewer give 0 or less and add nothing.
    const qsizetype more = problems.size() - kFaultsShown;
    if (more == 1)
        text += QStringLiteral("\n... e un altro errore.");
    else if (more > 1)
        text += QStringLiteral("\n... e altri %1 errori.").arg(more);
    return text;
}

} // namespace

// m_quiz is built from the file before buildControls, which asks it for each category's question
// count to fade the empty ones.
SpeedLimitScreen::SpeedLimitScreen(AppState &state, const SpeedLimitFile &file, QWidget *parent)
    : QDialog(parent), m_state(state), m_quiz(file, *state.services.random)
{
    setObjectName(QStringLiteral("Velocita"));
    setScreenTitle(this, QStringLiteral("Limiti di velocità"));
    Controls::setBackColor(this, Qt::white);
    coverScreen(this);
    buildControls();

    // Scaling runs before m_testo2 is resized below, so the resize takes m_testo's geometry as it
    // stands after scaling.
    ScaleFormToScreen(this, m_state.screenScale);
    // The coloured margin ends where the text ends, clear of the sign beside it.
    m_testo2->resize(m_testo->geometry().right() + 1 - m_testo2->x(), m_testo2->height());

    // Alt with the marked letter presses a button. The arrows and Tab reach the
    // categories, the questions and the signs, and Space or Enter press the one reached;
    // no other key acts.
    new KeyMap(this, QStringLiteral("limiti di velocità"),
               {KeyMap::arrowsMoveFocus(this, QStringLiteral("Passa tra categorie, domande e cartelli")),
                KeyRow::note(QStringLiteral("Alt+Z"), QStringLiteral("Soluzione")),
                KeyRow::note(QStringLiteral("Alt+U"), QStringLiteral("Uscita"))});
}

SpeedLimitScreen::~SpeedLimitScreen() = default;

// The file is looked up in the program folder. A read failure shows its error and stops. Problems
// are reported as an error that also stops the opening when no question is left, and otherwise as
// a warning before the screen opens.
void SpeedLimitScreen::go(AppState &state, QWidget *parent)
{
    const QString path = programPath(QStringLiteral("\\limiti vel.txt"));
    SpeedLimitFile file;
    QString error;
    if (!SpeedLimitFile::read(path, &file, &error)) {
        state.services.dialogs->message(parent, Dialogs::Icon::Error, error);
        return;
    }
    if (!file.problems().isEmpty()) {
        const bool noneLeft = file.questions().isEmpty();
        state.services.dialogs->message(parent, noneLeft ? Dialogs::Icon::Error : Dialogs::Icon::Warning,
                                        faultMessage(path, file));
        if (noneLeft)
            return;
    }
    SpeedLimitScreen screen(state, file, parent);
    screen.exec();
}

void SpeedLimitScreen::buildControls()
{
    // The category cells: two rows of eight, each a picture, a frame and a click area.
    const QRect cell = twips(0, 0, 1770, 1770);
    const int pictureSize = 96;
    for (int i = 0; i < SpeedLimitQuiz::kCategories; ++i) {
        // Cell i sits at column i % 8 and row i / 8 with 8 pixels between cells; i = 10 is column
        // 2, row 1.
        const QRect r(12 + (cell.width() + 8) * (i % 8), 10 + (cell.height() + 8) * (i / 8), cell.width(), cell.height());
        // QRect::center rounds towards the top left, so subtracting 47 rather than 48 centres the
        // 96-pixel picture exactly in an even-sized cell.
        ImageBox *picture = Controls::image(
            this, Design::arrayName(QStringLiteral("Cat"), i),
            QRect(r.center() - QPoint(pictureSize / 2 - 1, pictureSize / 2 - 1), QSize(pictureSize, pictureSize)),
            QStringLiteral(":/pictures/speed_category_%1.svg").arg(i + 1, 2, 10, QLatin1Char('0')));
        m_bordo << Controls::shape(this, Design::arrayName(QStringLiteral("Bordo"), i + 1), r,
                                   ShapeWidget::Kind::RoundedRectangle, QColor(), kGrey, 7);
        // The click area covers the whole cell and is made last, so it lies over the picture and
        // the frame. Its name and category number count from 1, while the picture's name counts
        // from 0.
        auto *area = Controls::image(this, Design::arrayName(QStringLiteral("CatI"), i + 1), r);
        connect(area, &ImageBox::clicked, this, [this, i] { selectCategory(i + 1); });
        ScreenReader::name(area, QStringLiteral("Categoria: %1").arg(SpeedLimitFile::categoryName(i + 1)));
        // A category the file leaves out shows faded, without its frame, and takes no click.
        if (m_quiz.questionCount(i + 1) == 0) {
            auto *faded = new QGraphicsOpacityEffect(picture);
            faded->setOpacity(0.25);
            picture->setGraphicsEffect(faded);
            m_bordo.last()->hide();
            area->setEnabled(false);
        }
    }

    // The question buttons: 1-10 in the first row, 11-17 in the second.
    const QRect button = twips(0, 0, 1230, 930);
    const QRect number = twips(0, 0, 1230, 615);
    for (int q = 1; q <= SpeedLimitQuiz::kShown; ++q) {
        // Ten buttons per row; question 12 is column 1, row 1.
        const QRect r(74 + (button.width() + 6) * ((q - 1) % 10), 270 + (button.height() + 6) * ((q - 1) / 10),
                      button.width(), button.height());
        auto *face = Controls::image(this, Design::arrayName(QStringLiteral("PPI"), q), r);
        showTile(face, TileColour::Grey);
        connect(face, &ImageBox::clicked, this, [this, q] { selectQuestion(q); });
        ScreenReader::name(face, QStringLiteral("Domanda %1").arg(q));
        m_ppi << face;
        QLabel *label = Controls::label(this, Design::arrayName(QStringLiteral("PPL"), q),
                                        QRect(r.x(), r.y() + 14, number.width(), number.height()), QString::number(q),
                                        arial(21.75), Qt::AlignCenter);
        onClick(label, [this, q] { selectQuestion(q); }, face);
        m_ppl << label;
    }
    // Sized to a button less 4 pixels; draw moves it onto the current question and hides it when
    // there is none.
    m_corrS = Controls::shape(this, QStringLiteral("CorrS"), QRect(0, 0, button.width() - 4, button.height()),
                              ShapeWidget::Kind::Oval, QColor(), kBlue, 10);

    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(twips(240, 6120, 14895, 1935));
    Controls::setBackColor(m_frame1, Qt::white);
    const QFont verdana = Design::font(QStringLiteral("Verdana"), 20.25);
    // Testo2 is created first, so it lies behind Testo, and its background shows as a coloured
    // margin around the text.
    m_testo2 = Controls::label(m_frame1, QStringLiteral("Testo2"), twips(60, 180, 14745, 1680), QString(), verdana);
    m_testo = Controls::label(m_frame1, QStringLiteral("Testo"), twips(120, 240, 12975, 1575), QString(), verdana,
                              Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel *l : {m_testo2, m_testo})
        Controls::setBackColor(l, Qt::white);
    // Hidden until a question has a speed to show.
    m_vell = Controls::image(m_frame1, QStringLiteral("Vell"), twips(13200, 240, 1500, 1500));
    m_vell->hide();

    QLabel *caption = Controls::label(this, QStringLiteral("Label1"), twips(600, 8400, 1695, 975),
                                      QStringLiteral("Limite Km/h"), Design::font(QStringLiteral("Verdana"), 20.25),
                                      Qt::AlignCenter);
    Controls::setTextColor(caption, kInk);

    // Each sign calls answer with its own speed. Five signs from 2400 twips and six from 720, all
    // 1680 apart, form two rows below the caption.
    const int firstRow[] = {15, 40, 45, 50, 70};
    const int secondRow[] = {80, 90, 100, 110, 130, 150};
    const auto sign = [this](int speed, int x, int y) {
        auto *image = Controls::image(this, Design::arrayName(QStringLiteral("Vel"), speed), twips(x, y, 1500, 1500),
                                      signPicture(speed));
        connect(image, &ImageBox::clicked, this, [this, speed] { answer(speed); });
        ScreenReader::name(image, QStringLiteral("Limite %1 km/h").arg(speed));
    };
    for (int i = 0; i < 5; ++i)
        sign(firstRow[i], 2400 + 1680 * i, 8160);
    for (int i = 0; i < 6; ++i)
        sign(secondRow[i], 720 + 1680 * i, 9840);

    auto *soluzione = Controls::button(this, QStringLiteral("SoluzioneP"), twips(11640, 9840, 3495, 615),
                                       QStringLiteral("Solu&zione"), arial(18), kButtonFace);
    connect(soluzione, &FlatButton::clicked, this, &SpeedLimitScreen::showSolution);
    m_esci = Controls::button(this, QStringLiteral("Esci"), twips(11640, 10680, 3495, 615), QStringLiteral("&Uscita"),
                              arial(18), kButtonFace);
    connect(m_esci, &FlatButton::clicked, this, &SpeedLimitScreen::leave);
}

void SpeedLimitScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first category comes from the quiz, so a category left out by the file is never the
    // opening one.
    m_firstActivation.onShow(this, [this] { selectCategory(m_quiz.firstCategory()); });
}

// The screen is redrawn only when the quiz reports that the selection changed.
void SpeedLimitScreen::selectCategory(int c)
{
    if (m_quiz.selectCategory(c))
        draw();
}

void SpeedLimitScreen::selectQuestion(int q)
{
    if (m_quiz.selectQuestion(q))
        draw();
}

// Ignored while no question is selected. A wrong answer beeps, an answer that ends the category
// also plays the end sound, and draw runs in every case.
void SpeedLimitScreen::answer(int speed)
{
    if (m_quiz.currentQuestion() == 0)
        return;
    const SpeedLimitQuiz::Outcome outcome = m_quiz.answer(speed);
    if (!outcome.right)
        m_state.services.beeper->beep();
    if (outcome.nextCategory)
        playEndOfCategorySound();
    draw();
}

void SpeedLimitScreen::showSolution()
{
    m_quiz.showSolution();
    draw();
}

// The short sound after the last question of a category, when the program folder has it.
void SpeedLimitScreen::playEndOfCategorySound()
{
    // Nothing plays when the file is missing or there is no media service.
    const QString sound = programPath(QStringLiteral("\\bip.wav"));
    if (!QFileInfo::exists(sound) || !m_state.services.media)
        return;
    m_state.services.media->send(QStringLiteral("open \"%1\" type MPEGVideo alias signorina").arg(sound));
    m_state.services.media->send(QStringLiteral("play signorina from 0"));
}

void SpeedLimitScreen::leave()
{
    m_esci->setEnabled(false);
    done(QDialog::Accepted);
}

// Redraws every control from the quiz's state; the current category's border is blue whatever its
// cell state.
void SpeedLimitScreen::draw()
{
    const int current = m_quiz.currentCategory();
    for (int c = 1; c <= SpeedLimitQuiz::kCategories; ++c)
        m_bordo.at(c - 1)->setBorderColor(c == current ? kBlue : cellColour(m_quiz.cell(c)));

    const int count = m_quiz.questionCount(current);
    // Buttons beyond the category's count are hidden; a category of 12 questions shows 1 to 12 and
    // hides the rest.
    for (int q = 1; q <= SpeedLimitQuiz::kShown; ++q) {
        const bool shown = q <= count;
        m_ppi.at(q - 1)->setVisible(shown);
        m_ppl.at(q - 1)->setVisible(shown);
        if (shown)
            showTile(m_ppi.at(q - 1), faceColour(m_quiz.face(current, q)));
    }
    const int q = m_quiz.currentQuestion();
    if (q > 0) {
        const QWidget *face = m_ppi.at(q - 1);
        m_corrS->move(face->x() + 2, face->y());
        m_corrS->raise();
    }
    m_corrS->setVisible(q > 0);

    m_testo->setText(flowedText(m_quiz.text(), m_testo));
    // The sign beside the text appears only for a speed above 0.
    const int speed = m_quiz.shownSpeed();
    if (speed > 0)
        m_vell->setSvg(signPicture(speed));
    m_vell->setVisible(speed > 0);
    // The background is white unless the quiz marks it green or red, and both labels take it so
    // that the margin matches the text.
    QColor background = Qt::white;
    if (m_quiz.background() == SpeedLimitQuiz::Background::Green)
        background = kGreen;
    else if (m_quiz.background() == SpeedLimitQuiz::Background::Red)
        background = kRed;
    for (QLabel *l : {m_testo2, m_testo})
        Controls::setBackColor(l, background);
}
