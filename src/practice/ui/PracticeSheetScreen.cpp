/*
 * Runs one practice sheet as a modal dialog over a PracticeSheet that holds the list, the blocks,
 * the answers and the current position. PositionTiles draws the block's tiles, and its signals are
 * routed to showQuestion, previousBlock and nextBlock. showQuestion is the hub: it repaints the
 * answer tiles, the tiles and the totals, and when the position changes it loads the statement,
 * figure, beep and narration. answer feeds the sheet, logs first answers to the results history
 * and advances after right ones. Saving and reopening reset the count that decides whether Esc
 * asks before leaving.
 */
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
#include "practice/ui/PositionTiles.h"
#include "widgets/ClickWatcher.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FigureBox.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"

#include <QFileInfo>

namespace {

const QColor kGreenText(0, 128, 0);
const QColor kRedText(192, 0, 0);
const QColor kButtonFace(192, 255, 255);

const QString kGrey = QStringLiteral(":/pictures/practice_tile_grey.svg");

QFont arial(qreal size, bool bold = false)
{
    return Design::font(QStringLiteral("Arial"), size, bold);
}

// The picture of an answer tile: green when the answer given was right, red when wrong.
QString answerTile(QChar result)
{
    // Only called for a given answer, so any result but V counts as wrong here.
    return result == QLatin1Char('V') ? QStringLiteral(":/pictures/practice_tile_green.svg")
                                      : QStringLiteral(":/pictures/practice_tile_red.svg");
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

    // The speaker's visibility also serves as the switch for narration, since audioShown, the
    // destructor and the key hook all test it.
    m_audioI->setVisible(m_narrator.speakerShown());
    m_autoNarration = Settings::read().autoNarration();
    // Salva appears only when the category's practice folder exists as a directory.
    m_salvaP->setVisible(QFileInfo(PracticeSheetFile::folder(m_category)).isDir());
    for (ImageBox *flag : std::as_const(m_flags))
        flag->setVisible(m_category.languageFlags);
    Controls::showLanguage(m_flags, m_state.languageIndex);
    setUpKeys();
}

PracticeSheetScreen::~PracticeSheetScreen()
{
    // Stops any narration still playing when the sheet closes, but only where the speaker was
    // shown.
    if (audioShown())
        StopNarration(m_state);
}

void PracticeSheetScreen::buildControls()
{
    // Built first so its tiles exist before the other controls; its three signals drive the choice
    // of statement and block.
    m_tiles = new PositionTiles(this, m_sheet);
    connect(m_tiles, &PositionTiles::positionChosen, this, &PracticeSheetScreen::showQuestion);
    connect(m_tiles, &PositionTiles::previousBlock, this, &PracticeSheetScreen::previousBlock);
    connect(m_tiles, &PositionTiles::nextBlock, this, &PracticeSheetScreen::nextBlock);

    QGroupBox *frame2 = Controls::frame(this, QStringLiteral("Frame2"), QRect(10, 330, 330, 330), QString(), arial(9));
    m_img = Controls::image(frame2, QStringLiteral("Img"), QRect(8, 16, 314, 306));
    m_img->hide();
    QGroupBox *frame1 = Controls::frame(this, QStringLiteral("Frame1"), QRect(352, 330, 662, 232), QString(), arial(9));
    m_testo = Controls::label(frame1, QStringLiteral("Testo"), QRect(12, 16, 638, 208), QString(), arial(20.25));

    m_audioI = Controls::image(this, QStringLiteral("AudioI"), QRect(362, 588, 42, 42),
                               QStringLiteral(":/pictures/speaker.svg"));
    m_audioI->hide();
    ScreenReader::name(m_audioI, QStringLiteral("Ascolta la domanda"));
    connect(m_audioI, &ImageBox::clicked, this, &PracticeSheetScreen::playNarration);

    // Builds the V and F tiles the same way. Each starts grey, and clicks on the tile or its
    // letter both answer with that letter.
    const auto answerTile = [this](const QString &tileName, const QString &labelName, const QString &letter, int left) {
        auto *tile = Controls::image(this, tileName, QRect(left, 576, 100, 76), kGrey);
        QLabel *label = Controls::label(this, labelName, QRect(left, 582, 100, 62), letter, arial(36, true),
                                        Qt::AlignCenter);
        Controls::setTextColor(label, Qt::black);
        // The answer is taken from the label's first letter, so the labels "V" and "F" decide
        // which answer each tile gives.
        const QChar answer = letter.at(0);
        ScreenReader::answerButton(tile, answer == QLatin1Char('V') ? QStringLiteral("Vero") : QStringLiteral("Falso"));
        connect(tile, &ImageBox::clicked, this, [this, answer] { this->answer(answer); });
        onClick(label, [this, answer] { this->answer(answer); }, tile);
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

    // There are three language flags, 84 pixels apart; a click passes the flag's index to
    // chooseLanguage.
    for (int i = 0; i < 3; ++i) {
        ImageBox *flag = Controls::flag(this, i, QRect(362 + 84 * i, 676, 68, 44));
        connect(flag, &ImageBox::clicked, this, [this, i] { chooseLanguage(i); });
        m_flags << flag;
    }

    m_salvaP = Controls::button(this, QStringLiteral("SalvaP"), QRect(680, 676, 160, 44), QStringLiteral("Salva"),
                                arial(14.25, true), kButtonFace);
    m_salvaP->hide();
    connect(m_salvaP, &FlatButton::clicked, this, &PracticeSheetScreen::save);
    m_esci = Controls::button(this, QStringLiteral("Esci"), QRect(854, 676, 160, 44), QStringLiteral("Uscita"),
                              arial(14.25, true), kButtonFace);
    // The button disables itself before accept, and leaveByKey reaches this same path through
    // click().
    connect(m_esci, &FlatButton::clicked, this, [this] {
        m_esci->setEnabled(false);
        accept();
    });
}

void PracticeSheetScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_firstActivation.onShow(this, [this] { firstActivation(); });
}

void PracticeSheetScreen::firstActivation()
{
    // Opens the block already on the sheet and shows its first statement.
    layOutBlock(true);
}

// Lays out the sheet's block on show: as many tiles as it has statements (up to 50),
// coloured by their results; fewer rows sit lower on the screen. With showFirst its
// first statement is shown.
void PracticeSheetScreen::layOutBlock(bool showFirst)
{
    m_tiles->layOut(m_state.screenScale.factor);
    // Until a statement is shown, Prep holds the block key of the block's first record, at
    // pageOffset. showQuestion later replaces it with the statement's code and figure.
    m_prep->setText(QuestionRecord(m_sheet.record(m_sheet.pageOffset())).blockKey());
    if (showFirst)
        showQuestion(1);
}

void PracticeSheetScreen::showQuestion(int p)
{
    // Out-of-range positions, such as an arrow key moving past the block's end, are ignored.
    if (p < 1 || p > m_sheet.blockLength())
        return;
    if (audioShown())
        StopNarration(m_state);

    const int index = m_sheet.listIndexAt(p);
    // Both answer tiles are reset to grey; then only the tile of the answer already given is
    // coloured by its result.
    m_veroI->setSvg(kGrey);
    m_falsoI->setSvg(kGrey);
    const QChar given = m_sheet.givenAnswer(index);
    if (given == QLatin1Char('V'))
        m_veroI->setSvg(answerTile(m_sheet.result(index)));
    else if (given == QLatin1Char('F'))
        m_falsoI->setSvg(answerTile(m_sheet.result(index)));
    (given == QLatin1Char('V') ? m_falsoI : m_veroI)->setChecked(false);
    (given == QLatin1Char('V') ? m_veroI : m_falsoI)->setChecked(given != QLatin1Char(' '));
    const int current = m_sheet.currentPosition();
    // Repaints the old current tile first, so a new answer to it shows before the position moves.
    if (current > 0)
        m_tiles->paint(current);
    showTotals();
    // If the position is unchanged, the call ends here, after the repaint. This is how answer()
    // refreshes the screen.
    if (p == current)
        return;

    // The focus is read before the position changes, so tellStatement knows whether to move it to
    // the new tile.
    const bool onTheTiles = m_tiles->positionOf(focusWidget()) > 0;
    m_sheet.setCurrentPosition(p);
    m_tiles->ring(p, m_state.screenScale.factor);
    if (m_sheet.positionShown(p))
        m_tiles->paint(p);

    const QuestionRecord record(m_sheet.record(index));
    m_testo->setText(record.text(m_state.languageIndex));
    const int figure = record.figureNumber();
    m_prep->setText(record.codeAndFigure());
    Design::setTag(m_audioI, record.narrationTag());
    // prepNum shows the sheet's block number text, which is set again on every change of
    // statement.
    m_prepNum->setText(m_sheet.blockNumberText());
    tellStatement(p, onTheTiles);

    // The old figure is hidden first, so a statement without a figure (number 0) shows none.
    m_img->hide();
    if (figure != 0)
        FitPictureInBox(LoadFigureBytes(figure, true), m_img);
    // The beep plays only when the sheet's noteFigure says so and the sound file exists. With auto
    // narration, the form is drawn and there is a pause of 400 before narration, which shares the
    // beep's channel, replaces it.
    if (m_sheet.noteFigure(figure) && QFileInfo::exists(programPath(QStringLiteral("\\bip.wav")))) {
        playBeep();
        if (m_autoNarration) {
            repaint();
            m_state.services.pause->pause(400);
        }
    }
    // repaint draws the new statement before narration starts, and narration plays only while the
    // speaker is shown.
    if (m_autoNarration && audioShown()) {
        repaint();
        playNarration();
    }
}

// Screen readers hear the statement on show from the answers, which it describes, or
// from its tile when the focus is on the tiles: the focus then follows the statement.
void PracticeSheetScreen::tellStatement(int p, bool onTheTiles)
{
    // For example, "Domanda 3 di 12: " followed by the statement's text. Both answer tiles carry
    // this as their description.
    const QString statement = QStringLiteral("Domanda %1 di %2: %3").arg(p).arg(m_sheet.blockLength()).arg(m_testo->text());
    ScreenReader::name(m_veroI, QStringLiteral("Vero"), statement);
    ScreenReader::name(m_falsoI, QStringLiteral("Falso"), statement);
    // Moving the focus to the new tile lets the reader speak that tile; otherwise the focus is
    // retold where it is.
    if (onTheTiles && focusWidget() != m_tiles->tile(p))
        m_tiles->tile(p)->setFocus(Qt::OtherFocusReason);
    else
        ScreenReader::retellFocus(this);
}

// The totals, told to screen readers as they change.
void PracticeSheetScreen::showTotals()
{
    m_giusteL->setText(m_sheet.rightText());
    m_sbagliateL->setText(m_sheet.wrongText());
    ScreenReader::name(m_giusteL, QStringLiteral("Risposte giuste: %1").arg(m_sheet.rightText()));
    ScreenReader::name(m_sbagliateL, QStringLiteral("Risposte sbagliate: %1").arg(m_sheet.wrongText()));
}

void PracticeSheetScreen::answer(QChar letter)
{
    // With no statement on show (position below 1), a key or click answers nothing.
    if (m_sheet.currentPosition() < 1)
        return;
    const int listIndex = m_sheet.listIndexAt(m_sheet.currentPosition());
    // The answer state is checked before the sheet records the new one; a space means the
    // statement had no answer yet.
    const bool first = m_sheet.givenAnswer(listIndex) == QLatin1Char(' ');
    const QChar result = m_sheet.answer(letter);
    // The first answer to a statement goes into the results history, as it counts here.
    if (first && m_state.results) {
        // Each entry holds the clock time, the category's short name, the question code, the
        // letter and whether it was right. When results is null, nothing is logged.
        m_state.results->recordPracticeAnswer({m_state.services.clock->now(), m_category.shortName,
                                               QuestionRecord(m_sheet.record(listIndex)).questionCode(), letter,
                                               result == QLatin1Char('V')});
    }
    // The position is unchanged, so this only repaints the answer tiles, the tiles and the totals.
    showQuestion(m_sheet.currentPosition());
    if (result != QLatin1Char('V'))
        return;
    int next = 0;
    // Only a right answer moves on. The sheet decides whether to show another position in next,
    // open the next block or stay put.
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
    // The guard matters because Page Up and Page Down reach here even when no block lies that way.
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
    Controls::showLanguage(m_flags, languageIndex);
    if (position < 1)
        return;
    // Setting the position to -1 defeats showQuestion's same-position early return. This forces
    // the statement to reload in the new language.
    m_sheet.setCurrentPosition(-1);
    showQuestion(position);
}

void PracticeSheetScreen::playNarration()
{
    const int position = m_sheet.currentPosition();
    // With nothing on show, the narrator gets an empty record.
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
    // The open and play commands go over the single media channel, so this sound replaces whatever
    // plays. Without a media service, nothing is sent.
    media->send(QStringLiteral("open \"%1\" type MPEGVideo alias signorina").arg(path));
    media->send(QStringLiteral("play signorina from 0"));
}

bool PracticeSheetScreen::audioShown() const
{
    // isVisibleTo tests the speaker's own setting relative to this form. It holds even before the
    // dialog is on screen or after it is hidden.
    return m_audioI && m_audioI->isVisibleTo(this);
}

void PracticeSheetScreen::save()
{
    // A non-empty result from save means the sheet was written. Only then is the answered count
    // taken, so a cancelled save keeps Esc asking.
    if (!SheetSaving::save(*m_state.services.dialogs, this, PracticeSheetFile::folder(m_category), QStringLiteral(".tvp"),
                           PracticeSheetFile::lines(m_sheet.saved()))
             .isEmpty())
        m_answeredWhenSaved = m_sheet.answered();
}

void PracticeSheetScreen::reopen()
{
    const std::optional<SavedPracticeSheet> saved = PracticeSheetFile::choose(*m_state.services.dialogs, this, m_category);
    if (!saved)
        return;
    // The redisplay neither stops nor starts narration.
    const bool audio = m_audioI->isVisibleTo(this);
    // While the speaker is hidden, audioShown is false, so the showQuestion calls below neither
    // stop nor auto-play narration. Its earlier visibility is put back afterwards.
    m_audioI->hide();
    m_sheet.restore(*saved);
    // The reopened sheet counts as saved, so Esc asks only about answers given after this point.
    m_answeredWhenSaved = m_sheet.answered();
    // showFirst is false, because the saved position is shown next instead of position 1.
    layOutBlock(false);
    showQuestion(saved->position);
    m_audioI->setVisible(audio);
}

// V and F answer, Ctrl+A reopens a saved sheet, Ctrl+B closes the sheet as ever, and
// keys move between statements and blocks. On a sheet whose category asks for it, any
// key first silences the sound. Nothing else acts; Space and Enter press only what Tab
// has reached.
void PracticeSheetScreen::setUpKeys()
{
    // Arrow keys move relative to the current position through the sheet's positionAfter. A result
    // outside the block is dropped by showQuestion.
    auto *keys = new KeyMap(
        this, QStringLiteral("scheda di esercitazione"),
        {{QStringLiteral("V"), QStringLiteral("Risponde Vero"), {{Qt::Key_V}}, [this] { answer(QLatin1Char('V')); }},
         {QStringLiteral("F"), QStringLiteral("Risponde Falso"), {{Qt::Key_F}}, [this] { answer(QLatin1Char('F')); }},
         {QStringLiteral("←, →"), QStringLiteral("Domanda precedente, successiva del blocco"), {{Qt::Key_Left}, {Qt::Key_Right}},
          [this](int key) { showQuestion(m_sheet.positionAfter(key == Qt::Key_Left ? -1 : 1)); }, KeyRow::Repeats},
         {QStringLiteral("Pag↑, Pag↓"), QStringLiteral("Blocco precedente, successivo"), {{Qt::Key_PageUp}, {Qt::Key_PageDown}},
          [this](int key) { key == Qt::Key_PageUp ? previousBlock() : nextBlock(); }},
         {QStringLiteral("Esc"), QStringLiteral("Uscita (chiede prima di perdere risposte non salvate)"), {{Qt::Key_Escape}},
          [this] { leaveByKey(); }},
         {QStringLiteral("Ctrl+A"), QStringLiteral("Apre una scheda salvata"), {{Qt::Key_A, Qt::ControlModifier}},
          [this] { reopen(); }, KeyRow::Repeats},
         {QStringLiteral("Ctrl+B"), QStringLiteral("Chiude la scheda"), {{Qt::Key_B, Qt::ControlModifier}}, [this] { accept(); },
          KeyRow::Repeats}});
    // Tab reaches the V and F tiles before any other control.
    keys->setFirstInFocusOrder({m_veroI, m_falsoI});
    // Where the category asks for it, the hook stops narration before every key is handled.
    if (m_category.keyStopsSheetSound) {
        keys->setBeforeEveryKey([this] {
            if (audioShown())
                StopNarration(m_state);
        });
    }
}

// Esc leaves as "Uscita" does; when answers given since the sheet was opened, saved or
// reopened would be lost, it asks first, so a stray Esc loses nothing.
void PracticeSheetScreen::leaveByKey()
{
    // For example, if 7 answers were given and 5 were counted at the last save, Esc asks. The
    // default reply is No, so a stray Enter also keeps the sheet open.
    if (m_sheet.answered() > m_answeredWhenSaved) {
        const Dialogs::Button reply = m_state.services.dialogs->message(
            this, Dialogs::Icon::Question,
            QStringLiteral("Le risposte date non sono salvate. Uscire lo stesso dalla scheda?"),
            Dialogs::Yes | Dialogs::No, Dialogs::No);
        if (reply != Dialogs::Yes)
            return;
    }
    // click() sends Esc down the same path as the Uscita button.
    m_esci->click();
}

void practise(AppState &state, const Category &category, PracticeList list, const QString &subject, QWidget *parent)
{
    if (list.isEmpty())
        return;
    // The sheet lives on the stack, so it is destroyed, and its narration stopped, as soon as exec
    // returns.
    PracticeSheetScreen sheet(state, category, std::move(list), subject, parent);
    sheet.exec();
}
