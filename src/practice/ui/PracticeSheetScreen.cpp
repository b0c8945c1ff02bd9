#include "practice/ui/PracticeSheetScreen.h"

#include "core/AppState.h"
#include "core/FigureArchive.h"
#include "core/QuestionRecord.h"
#include "core/Settings.h"
#include "core/SheetSaving.h"
#include "narration/Narration.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/MediaChannel.h"
#include "platform/Pause.h"
#include "platform/ProgramFolder.h"
#include "practice/PracticeSheetFile.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FigureBox.h"
#include "widgets/FormScaling.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <cmath>

namespace {

// The position tiles: ten to a row, 82 x 62 pixels, the first at (102, 8).
constexpr int kTileWidth = 82;
constexpr int kTileHeight = 62;
constexpr int kTilesLeft = 102;
constexpr int kTilesTop = 8;
constexpr int kTilesPerRow = 10;
// The number on a tile sits this far below the tile's top.
constexpr int kNumberDrop = 11;

const QColor kGreenText(0, 128, 0);
const QColor kRedText(192, 0, 0);
const QColor kRing(0, 0, 255);
const QColor kButtonFace(192, 255, 255);

const QString kGrey = QStringLiteral(":/pictures/practice_tile_grey.svg");
const QString kGreen = QStringLiteral(":/pictures/practice_tile_green.svg");
const QString kRed = QStringLiteral(":/pictures/practice_tile_red.svg");

QFont arial(qreal size, bool bold = false)
{
    return Design::font(QStringLiteral("Arial"), size, bold);
}

// The tile picture of a result: green for right, red for wrong, grey while unanswered.
QString tileFor(QChar result)
{
    if (result == QLatin1Char('V'))
        return kGreen;
    if (result == QLatin1Char('R'))
        return kRed;
    return kGrey;
}

// Design pixels on the screen, rounded to the nearest with halves to even.
int scaled(float factor, int pixels)
{
    return int(std::nearbyint(double(factor) * pixels));
}

} // namespace

PracticeSheetScreen::PracticeSheetScreen(AppState &state, const Category &category, PracticeList list,
                                         const QString &subject, QWidget *parent)
    : QDialog(parent), m_state(state), m_category(category), m_sheet(category.bank, std::move(list)),
      m_narrator(state, NarrationPlace::Practice)
{
    setObjectName(category.sheetFormName);
    setScreenTitle(this, subject.isEmpty() ? category.practiceName()
                                           : category.practiceName() + QStringLiteral(": ") + subject);
    Controls::setBackColor(this, Qt::white);
    coverScreen(this);
    buildControls();

    ScaleFormToScreen(this, m_state.screenScale);
    RememberPictureFrame(m_img);

    m_audioI->setVisible(m_narrator.speakerShown());
    m_autoNarration = Settings::read().autoNarration();
    m_salvaP->setVisible(QFileInfo(PracticeSheetFile::folder(m_category)).isDir());
    for (ImageBox *flag : std::as_const(m_flags))
        flag->setVisible(m_category.languageFlags);

    new KeyPreview(this, [this](QKeyEvent *e) { return onKey(e); });
}

PracticeSheetScreen::~PracticeSheetScreen()
{
    if (audioShown())
        StopNarration(m_state);
}

void PracticeSheetScreen::buildControls()
{
    for (int p = 1; p <= PracticeSheet::kMaxPositions; ++p) {
        const QRect r(((p - 1) % kTilesPerRow) * kTileWidth + kTilesLeft, ((p - 1) / kTilesPerRow) * kTileHeight + kTilesTop,
                      kTileWidth, kTileHeight);
        auto *tile = Controls::image(this, Design::arrayName(QStringLiteral("PPI"), p), r, kGrey);
        connect(tile, &ImageBox::clicked, this, [this, p] { showQuestion(p); });
        QLabel *number = Controls::label(this, Design::arrayName(QStringLiteral("PPL"), p),
                                         QRect(r.x(), r.y() + kNumberDrop, kTileWidth, 40), QString::number(p),
                                         arial(26.25, true), Qt::AlignHCenter | Qt::AlignTop);
        Controls::setTextColor(number, Qt::black);
        onClick(number, [this, p] { showQuestion(p); });
        tile->hide();
        number->hide();
        m_tiles << tile;
        m_tileNumbers << number;
    }
    m_ring = Controls::shape(this, QStringLiteral("CorrS"), QRect(0, 0, kTileWidth - 4, kTileHeight),
                             ShapeWidget::Kind::Oval, QColor(), kRing, 10);
    m_ring->hide();
    m_ring->raise();

    m_frecSX = Controls::image(this, QStringLiteral("FrecSX"), QRect(10, kTilesTop, kTileWidth, kTileHeight),
                               QStringLiteral(":/pictures/practice_arrow_tile.svg"));
    m_freccSX = Controls::image(this, QStringLiteral("FreccSX"), QRect(10 + 12, kTilesTop + 14, 52, 32),
                                QStringLiteral(":/pictures/practice_arrow_left.svg"));
    m_frecDX = Controls::image(this, QStringLiteral("FrecDX"), QRect(932, kTilesTop, kTileWidth, kTileHeight),
                               QStringLiteral(":/pictures/practice_arrow_tile.svg"));
    m_freccDX = Controls::image(this, QStringLiteral("FreccDX"), QRect(932 + 18, kTilesTop + 15, 52, 32),
                                QStringLiteral(":/pictures/practice_arrow_right.svg"));
    for (ImageBox *box : {m_frecSX, m_freccSX})
        connect(box, &ImageBox::clicked, this, &PracticeSheetScreen::previousBlock);
    for (ImageBox *box : {m_frecDX, m_freccDX})
        connect(box, &ImageBox::clicked, this, &PracticeSheetScreen::nextBlock);
    for (ImageBox *box : {m_frecSX, m_freccSX, m_frecDX, m_freccDX})
        box->hide();

    QGroupBox *frame2 = Controls::frame(this, QStringLiteral("Frame2"), QRect(10, 330, 330, 330), QString(), arial(9));
    m_img = Controls::image(frame2, QStringLiteral("Img"), QRect(8, 16, 314, 306));
    m_img->hide();
    QGroupBox *frame1 = Controls::frame(this, QStringLiteral("Frame1"), QRect(352, 330, 662, 232), QString(), arial(9));
    m_testo = Controls::label(frame1, QStringLiteral("Testo"), QRect(12, 16, 638, 208), QString(), arial(20.25));

    m_audioI = Controls::image(this, QStringLiteral("AudioI"), QRect(362, 588, 42, 42),
                               QStringLiteral(":/pictures/speaker.svg"));
    m_audioI->hide();
    connect(m_audioI, &ImageBox::clicked, this, &PracticeSheetScreen::playNarration);

    const auto answerTile = [this](const QString &tileName, const QString &labelName, const QString &letter, int left) {
        auto *tile = Controls::image(this, tileName, QRect(left, 576, 100, 76), kGrey);
        QLabel *label = Controls::label(this, labelName, QRect(left, 582, 100, 62), letter, arial(36, true),
                                        Qt::AlignCenter);
        Controls::setTextColor(label, Qt::black);
        const QChar answer = letter.at(0);
        connect(tile, &ImageBox::clicked, this, [this, answer] { this->answer(answer); });
        onClick(label, [this, answer] { this->answer(answer); });
        return tile;
    };
    m_veroI = answerTile(QStringLiteral("VeroI"), QStringLiteral("VeroL"), QStringLiteral("V"), 440);
    m_falsoI = answerTile(QStringLiteral("FalsoI"), QStringLiteral("FalsoL"), QStringLiteral("F"), 556);

    m_prep = Controls::label(this, QStringLiteral("Prep"), QRect(680, 578, 222, 32), QStringLiteral(" Codice: "),
                             arial(14.25), Qt::AlignLeft | Qt::AlignVCenter, true);
    m_prepNum = Controls::label(this, QStringLiteral("PrepNum"), QRect(912, 578, 102, 32), QStringLiteral("00/00"),
                                arial(14.25, true), Qt::AlignCenter, true);
    Controls::label(this, QStringLiteral("RisposteL"), QRect(680, 620, 112, 32), QStringLiteral("Risposte:"),
                    arial(14.25, true), Qt::AlignLeft | Qt::AlignVCenter);
    m_giusteL = Controls::label(this, QStringLiteral("GiusteL"), QRect(792, 620, 110, 32), QStringLiteral("0 (0%)"),
                                arial(14.25, true), Qt::AlignLeft | Qt::AlignVCenter);
    Controls::setTextColor(m_giusteL, kGreenText);
    m_sbagliateL = Controls::label(this, QStringLiteral("SbagliateL"), QRect(912, 620, 102, 32), QStringLiteral("0 (0%)"),
                                   arial(14.25, true), Qt::AlignLeft | Qt::AlignVCenter);
    Controls::setTextColor(m_sbagliateL, kRedText);

    for (int i = 0; i < 3; ++i) {
        auto *flag = Controls::image(this, Design::arrayName(QStringLiteral("Bandiera"), i), QRect(362 + 84 * i, 676, 68, 44),
                                     Design::flagPicture(i));
        connect(flag, &ImageBox::clicked, this, [this, i] { chooseLanguage(i); });
        m_flags << flag;
    }

    m_salvaP = Controls::button(this, QStringLiteral("SalvaP"), QRect(680, 676, 160, 44), QStringLiteral("Salva"),
                                arial(14.25, true), kButtonFace);
    m_salvaP->hide();
    connect(m_salvaP, &FlatButton::clicked, this, &PracticeSheetScreen::save);
    m_esci = Controls::button(this, QStringLiteral("Esci"), QRect(854, 676, 160, 44), QStringLiteral("Uscita"),
                              arial(14.25, true), kButtonFace);
    connect(m_esci, &FlatButton::clicked, this, [this] {
        m_esci->setEnabled(false);
        accept();
    });
    for (FlatButton *button : {m_salvaP, m_esci})
        button->setFocusPolicy(Qt::NoFocus);
}

void PracticeSheetScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_firstActivation.onShow(this, [this] { firstActivation(); });
}

void PracticeSheetScreen::firstActivation()
{
    layOutBlock(true);
}

// Lays out the sheet's block on show: as many tiles as it has statements (up to 50),
// coloured by their results; fewer rows sit lower on the screen. With showFirst its
// first statement is shown.
void PracticeSheetScreen::layOutBlock(bool showFirst)
{
    const int n = m_sheet.blockLength();
    const float f = m_state.screenScale.factor;
    const int top = n > 40 ? scaled(f, 8) : n > 20 ? scaled(f, 70) : scaled(f, 132);
    for (int p = 1; p <= PracticeSheet::kMaxPositions; ++p) {
        ImageBox *tile = m_tiles.at(p - 1);
        QLabel *number = m_tileNumbers.at(p - 1);
        const bool shown = m_sheet.positionShown(p);
        tile->setVisible(shown);
        number->setVisible(shown);
        if (!shown)
            continue;
        tile->move(tile->x(), ((p - 1) / kTilesPerRow) * tile->height() + top);
        number->move(number->x(), tile->y() + scaled(f, kNumberDrop));
        paintPosition(p);
    }
    m_ring->setVisible(n > 1);
    m_frecSX->setVisible(m_sheet.hasPreviousBlock());
    m_freccSX->setVisible(m_sheet.hasPreviousBlock());
    m_frecDX->setVisible(m_sheet.hasNextBlock());
    m_freccDX->setVisible(m_sheet.hasNextBlock());
    m_prep->setText(QuestionRecord(m_sheet.record(m_sheet.pageOffset())).blockKey());
    if (showFirst)
        showQuestion(1);
}

void PracticeSheetScreen::paintPosition(int p)
{
    m_tiles.at(p - 1)->setSvg(tileFor(m_sheet.result(m_sheet.listIndexAt(p))));
}

void PracticeSheetScreen::showQuestion(int p)
{
    if (p < 1 || p > m_sheet.blockLength())
        return;
    if (audioShown())
        StopNarration(m_state);

    const int index = m_sheet.listIndexAt(p);
    m_veroI->setSvg(kGrey);
    m_falsoI->setSvg(kGrey);
    const QChar given = m_sheet.givenAnswer(index);
    if (given == QLatin1Char('V'))
        m_veroI->setSvg(tileFor(m_sheet.result(index)));
    else if (given == QLatin1Char('F'))
        m_falsoI->setSvg(tileFor(m_sheet.result(index)));
    const int current = m_sheet.currentPosition();
    if (current > 0)
        paintPosition(current);
    m_giusteL->setText(m_sheet.rightText());
    m_sbagliateL->setText(m_sheet.wrongText());
    if (p == current)
        return;

    m_sheet.setCurrentPosition(p);
    const ImageBox *tile = m_tiles.at(p - 1);
    m_ring->move(tile->x() + scaled(m_state.screenScale.factor, 2), tile->y());
    m_ring->raise();

    const QuestionRecord record(m_sheet.record(index));
    m_testo->setText(record.text(m_state.languageIndex));
    const int figure = record.figureNumber();
    QString code = record.questionCode();
    if (figure > 0)
        code += QStringLiteral(" Fig. %1").arg(figure);
    m_prep->setText(code);
    Design::setTag(m_audioI, record.narrationTag());
    m_prepNum->setText(m_sheet.blockNumberText());

    m_img->hide();
    if (figure != 0)
        FitPictureInBox(LoadFigureBytes(figure, true), m_img);
    if (m_sheet.noteFigure(figure) && QFileInfo::exists(programPath(QStringLiteral("\\bip.wav")))) {
        playBeep();
        if (m_autoNarration) {
            repaint();
            m_state.services.pause->pause(400);
        }
    }
    if (m_autoNarration && audioShown()) {
        repaint();
        playNarration();
    }
}

void PracticeSheetScreen::answer(QChar letter)
{
    if (m_sheet.currentPosition() < 1)
        return;
    const int listIndex = m_sheet.listIndexAt(m_sheet.currentPosition());
    const bool first = m_sheet.givenAnswer(listIndex) == QLatin1Char(' ');
    const QChar result = m_sheet.answer(letter);
    // The first answer to a statement goes into the results history, as it counts here.
    if (first && m_state.results) {
        m_state.results->recordPracticeAnswer({m_state.services.clock->now(), m_category.shortName,
                                               QuestionRecord(m_sheet.record(listIndex)).questionCode(), letter,
                                               result == QLatin1Char('V')});
    }
    showQuestion(m_sheet.currentPosition());
    if (result != QLatin1Char('V'))
        return;
    int next = 0;
    switch (m_sheet.advanceAfterRight(&next)) {
    case PracticeSheet::Advance::ShowPosition:
        showQuestion(next);
        break;
    case PracticeSheet::Advance::NextBlock:
        nextBlock();
        break;
    case PracticeSheet::Advance::Stay:
        break;
    }
}

void PracticeSheetScreen::previousBlock()
{
    if (!m_sheet.hasPreviousBlock())
        return;
    m_sheet.previousBlock();
    layOutBlock(true);
}

void PracticeSheetScreen::nextBlock()
{
    if (!m_sheet.hasNextBlock())
        return;
    m_sheet.nextBlock();
    layOutBlock(true);
}

void PracticeSheetScreen::chooseLanguage(int languageIndex)
{
    const int position = m_sheet.currentPosition();
    m_state.languageIndex = languageIndex;
    if (position < 1)
        return;
    m_sheet.setCurrentPosition(-1);
    showQuestion(position);
}

void PracticeSheetScreen::playNarration()
{
    const int position = m_sheet.currentPosition();
    m_narrator.play(position > 0 ? m_sheet.record(m_sheet.listIndexAt(position)) : QString());
}

// The beep of a new figure shares the narration's one channel: it replaces whatever
// plays and starts from its beginning.
void PracticeSheetScreen::playBeep()
{
    MediaChannel *media = m_state.services.media;
    if (!media)
        return;
    const QString path = programPath(QStringLiteral("\\bip.wav"));
    media->send(QStringLiteral("open \"%1\" type MPEGVideo alias signorina").arg(path));
    media->send(QStringLiteral("play signorina from 0"));
}

bool PracticeSheetScreen::audioShown() const
{
    return m_audioI && m_audioI->isVisibleTo(this);
}

void PracticeSheetScreen::save()
{
    SheetSaving::save(*m_state.services.dialogs, this, PracticeSheetFile::folder(m_category), QStringLiteral(".tvp"),
                      PracticeSheetFile::lines(m_sheet.saved()));
}

void PracticeSheetScreen::reopen()
{
    const std::optional<SavedPracticeSheet> saved = PracticeSheetFile::choose(*m_state.services.dialogs, this, m_category);
    if (!saved)
        return;
    // The redisplay neither stops nor starts narration.
    const bool audio = m_audioI->isVisibleTo(this);
    m_audioI->hide();
    m_sheet.restore(*saved);
    layOutBlock(false);
    showQuestion(saved->position);
    m_audioI->setVisible(audio);
}

// V and F answer, Ctrl+A reopens a saved sheet, Ctrl+B closes the sheet; every other
// key is swallowed. On a sheet whose category asks for it, any key first silences
// the sound.
bool PracticeSheetScreen::onKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return true;
    if (m_category.keyStopsSheetSound && audioShown())
        StopNarration(m_state);
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier && key == Qt::Key_B) {
        accept();
    } else if (mods == Qt::ControlModifier && key == Qt::Key_A) {
        reopen();
    } else if (mods == Qt::NoModifier && (key == Qt::Key_V || key == Qt::Key_F) && !event->isAutoRepeat()) {
        answer(key == Qt::Key_V ? QLatin1Char('V') : QLatin1Char('F'));
    }
    return true;
}

void practise(AppState &state, const Category &category, PracticeList list, const QString &subject, QWidget *parent)
{
    if (list.isEmpty())
        return;
    PracticeSheetScreen sheet(state, category, std::move(list), subject, parent);
    sheet.exec();
}
