#include "app/MainMenu.h"

#include "app/ListBankToHtml.h"
#include "app/SettingsDialog.h"
#include "core/AppState.h"
#include "core/ProgramVersion.h"
#include "core/Settings.h"
#include "core/TempFolder.h"
#include "exam/ui/ExamLauncher.h"
#include "exercises/ui/CrossingScreen.h"
#include "exercises/ui/SpeedLimitScreen.h"
#include "app/ProgramResults.h"
#include "classroom/Classroom.h"
#include "classroom/Outbox.h"
#include "classroom/ServerConnection.h"
#include "classroom/ui/ClassroomPanel.h"
#include "results/ui/HistoryScreen.h"
#include "narration/Narration.h"
#include "narration/NarrationFolder.h"
#include "practice/ui/PracticeSheetScreen.h"
#include "platform/Dialogs.h"
#include "platform/DriveRoots.h"
#include "platform/Pause.h"
#include "platform/ProgramFolder.h"
#include "practice/ui/TopicScreen.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"
#include "widgets/WaitBanner.h"

#include <QApplication>
#include <QGroupBox>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

const QColor kMenuBlue = Design::bgr(0x00FFFFC0);
const QColor kRevisedRed = Design::bgr(0x000000FF);

QString tempFolder()
{
    return programPath(QStringLiteral("\\TMP"));
}

} // namespace

MainMenu::MainMenu(AppState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_banks(state.ab, state.am),
      m_results(std::make_unique<ProgramResults>(*state.services.clock, SqliteResultsStore::userDatabasePath(), Outbox::userOutboxPath(),
                                                 ServerConnection::classroomService()))
{
    m_state.results = m_results.get();
    setObjectName(QStringLiteral("MainF"));
    setScreenTitle(this);
    Controls::setBackColor(this, Qt::white);
    coverScreen(this);
    buildControls();

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    m_state.screenScale = computeScreenScale(size.width(), size.height());
    ScaleFormToScreen(this, m_state.screenScale);
    m_audioI->move(m_audioI->x(), int(std::lround(719 * m_state.screenScale.factor)));

    setUpKeys();
    emptyTempFolder(tempFolder());
}

MainMenu::~MainMenu()
{
    m_classroomPanel->setClassroom(nullptr);
    if (m_state.results == m_results.get())
        m_state.results = nullptr;
}

// A button of a category's menu; a screen reader says the frame's caption after the
// button's, as both frames offer "Prova d'esame".
FlatButton *MainMenu::menuButton(QGroupBox *frame, const QString &name, int top, const QString &caption)
{
    FlatButton *button = Controls::button(frame, name, QRect(192, top, 329, 41), caption,
                                          Design::font(QStringLiteral("Arial"), 14.25, true), kMenuBlue);
    ScreenReader::name(button, QString(), frame->title());
    return button;
}

void MainMenu::buildControls()
{
    const QFont frameFont = Design::font(QStringLiteral("Arial"), 14.25, true);

    Controls::image(this, QStringLiteral("Image1"), QRect(32, 104, 315, 246), QStringLiteral(":/pictures/menu_title.svg"));
    Controls::image(this, QStringLiteral("Image2"), QRect(168, 368, 305, 369), QStringLiteral(":/pictures/menu_road.svg"));

    m_frameAB = Controls::frame(this, QStringLiteral("FrameAB"), QRect(464, 32, 537, 273),
                                QStringLiteral("Patente A e B"), frameFont);
    m_esameAB = menuButton(m_frameAB, Design::arrayName(QStringLiteral("EsameABp"), 0), 24, QStringLiteral("Prova d'esame"));
    m_argomentoAB = menuButton(m_frameAB, QStringLiteral("ArgomentoAB"), 88, QStringLiteral("Esercitazione per argomento"));
    m_incrocio1 = menuButton(m_frameAB, Design::arrayName(QStringLiteral("IncrocioAB"), 1), 152, QStringLiteral("Incroci: esercizi"));
    m_limVelocita = menuButton(m_frameAB, QStringLiteral("LimVelocita"), 216, QStringLiteral("Limiti di velocità: esercizi"));
    Controls::image(m_frameAB, QStringLiteral("Image3"), QRect(8, 40, 168, 132), QStringLiteral(":/pictures/menu_car.svg"));
    m_frameAB->hide();

    m_frameP = Controls::frame(this, QStringLiteral("FrameP"), QRect(464, 384, 537, 209), QStringLiteral("Patente AM"),
                               frameFont);
    m_esameP = menuButton(m_frameP, Design::arrayName(QStringLiteral("EsamePp"), 0), 24, QStringLiteral("Prova d'esame"));
    connect(m_esameAB, &FlatButton::clicked, this, &MainMenu::examFromABButton);
    connect(m_esameP, &FlatButton::clicked, this, &MainMenu::examFromAMButton);
    connect(m_argomentoAB, &FlatButton::clicked, this, [this] { openTopics(m_state.ab, m_argomentoAB); });
    m_argomentoP = menuButton(m_frameP, QStringLiteral("ArgomentoP"), 88, QStringLiteral("Esercitazione per argomento"));
    connect(m_argomentoP, &FlatButton::clicked, this, [this] { openTopics(m_state.am, m_argomentoP); });
    m_incrocio0 = menuButton(m_frameP, Design::arrayName(QStringLiteral("IncrocioAB"), 0), 152,
                             QStringLiteral("Incroci: esercizi/soluzioni"));
    Controls::image(m_frameP, QStringLiteral("Image4"), QRect(8, 24, 184, 180), QStringLiteral(":/pictures/menu_moped.svg"));
    m_frameP->hide();
    connect(m_incrocio0, &FlatButton::clicked, this, [this] { crossings(m_incrocio0, 0); });
    connect(m_incrocio1, &FlatButton::clicked, this, [this] { crossings(m_incrocio1, 1); });
    connect(m_limVelocita, &FlatButton::clicked, this, [this] { SpeedLimitScreen::go(m_state, this); });

    m_esci = Controls::button(this, QStringLiteral("Esci"), QRect(656, 640, 329, 41), QStringLiteral("Uscita"),
                              Design::font(QStringLiteral("Arial"), 14.25, true), kMenuBlue);
    m_esci->hide();
    connect(m_esci, &FlatButton::clicked, this, [this] {
        m_esci->setEnabled(false);
        close();
    });

    m_revisione = Controls::image(this, QStringLiteral("RevisioneI"), QRect(280, 464, 89, 89));
    connect(m_revisione, &ImageBox::clicked, this, &MainMenu::toggleRevisedExamMode);
    ScreenReader::name(m_revisione, QStringLiteral("Esame di revisione della patente A e B"));
    m_revisione->setFocusPolicy(Qt::NoFocus); // a hidden switch: no Tab stop, no focus frame

    m_audioI = Controls::image(this, QStringLiteral("AudioI"), QRect(152, 544, 42, 42), QStringLiteral(":/pictures/speaker.svg"));
    m_audioI->hide();

    auto *credits = Controls::frame(this, QStringLiteral("Frame1"), QRect(720, 696, 289, 57), QString(),
                                    Design::font(QStringLiteral("Comic Sans MS"), 12));
    const QFont creditFont = Design::font(QStringLiteral("Comic Sans MS"), 12);
    Controls::label(credits, QStringLiteral("Label1"), QRect(8, 8, 273, 21), QStringLiteral("TAVRI: quiz per la patente"),
                    creditFont, Qt::AlignRight | Qt::AlignVCenter);
    Controls::label(credits, QStringLiteral("Label2"), QRect(8, 30, 273, 21),
                    QStringLiteral("Versione %1 - uso didattico").arg(programVersion()),
                    creditFont, Qt::AlignRight | Qt::AlignVCenter);

    // In the free corner above the title picture, as wide as the picture, in the
    // menu's own style.
    m_storico = Controls::button(this, QStringLiteral("StoricoP"), QRect(32, 40, 315, 41), QStringLiteral("Storico e ripasso"),
                                 Design::font(QStringLiteral("Arial"), 14.25, true), kMenuBlue);
    m_storico->hide();
    connect(m_storico, &FlatButton::clicked, this, &MainMenu::openHistory);

    m_classroomPanel = new ClassroomPanel(m_state, this);
    connect(m_classroomPanel, &ClassroomPanel::candidateChanged, this, &MainMenu::refreshHistoryLater);

    m_waitBanner = new WaitBanner(this, QRect(62, 256, 900, 153));
}

void MainMenu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_firstActivation.onShow(this, [this] { firstActivation(); });
}

void MainMenu::firstActivation()
{
    m_waitBanner->showNow();
    if (!loadBanks()) {
        close();
        return;
    }
    m_state.audioRoot = findNarrationRoot(driveRoots());
    m_audioI->setVisible(m_state.narrationAvailable());
    Design::setTag(m_audioI, m_state.audioRoot);

    m_frameAB->show();
    m_frameP->show();
    m_menusShown = true;
    showExitBySettings();
    m_waitBanner->hide();
    m_esameAB->setFocus();
    // The results history is opened once the menu has been drawn (paintEvent): the menu
    // needs only to know whether to offer it, and a file that will not open takes its
    // button away again, with the reason.
    refreshHistory(HistoryFile::NotYet);
    m_historyAfterDrawing = true;
    emit menuReady();
}

void MainMenu::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (std::exchange(m_historyAfterDrawing, false)) {
        refreshHistoryLater();
        QTimer::singleShot(0, this, &MainMenu::startVoice);
    }
}

void MainMenu::startVoice()
{
    if (isVisible())
        StartVoiceIfOn(m_state);
}

bool MainMenu::loadBanks()
{
    const QString error = m_banks.takeInto(m_state.ab, m_state.am);
    if (error.isEmpty()) {
        if (!m_banks.figureWarning().isEmpty()) {
            m_waitBanner->hide();
            m_state.services.dialogs->message(this, Dialogs::Icon::Warning, m_banks.figureWarning());
        }
        return true;
    }
    m_waitBanner->hide();
    m_state.services.dialogs->message(this, Dialogs::Icon::Error, error + QStringLiteral("\n\nIl programma verrà chiuso."));
    return false;
}

// The menu's hot keys, and the arrows and Tab between its buttons, the frame of A and B
// first; the buttons take the focus as buttons do, and Space or Enter press them.
void MainMenu::setUpKeys()
{
    const auto whenMenusShown = [this](std::function<void()> run) {
        return [this, run = std::move(run)] {
            if (m_menusShown)
                run();
        };
    };
    auto *keys = new KeyMap(
        this, QStringLiteral("menu principale"),
        {KeyMap::arrowsMoveFocus(this, QStringLiteral("Passa da un pulsante all'altro")),
         {QStringLiteral("Ctrl+P, Ctrl+Alt+P, Ctrl+Alt+C"), QStringLiteral("Configurazione del programma"),
          {{Qt::Key_P, Qt::ControlModifier}, {Qt::Key_P, Qt::ControlModifier | Qt::AltModifier},
           {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier}},
          whenMenusShown([this] { openSettings(); })},
         {QStringLiteral("Ctrl+S"), QStringLiteral("Elenco delle domande A e B in una pagina web"),
          {{Qt::Key_S, Qt::ControlModifier}}, whenMenusShown([this] { ListBankToHtml(m_state, this, m_waitBanner); })},
         {QStringLiteral("Ctrl+H"), QStringLiteral("Storico e ripasso"), {{Qt::Key_H, Qt::ControlModifier}},
          KeyMap::clicking(m_storico)},
         m_classroomPanel->instructorKey(),
         {QStringLiteral("Esc, Ctrl+Alt+U"), QStringLiteral("Chiude il programma"),
          {{Qt::Key_Escape}, {Qt::Key_U, Qt::ControlModifier | Qt::AltModifier}}, [this] { close(); }}},
        KeyMap::Keyboard::Usual);
    keys->setFocusOrder({m_storico, m_esameAB, m_argomentoAB, m_incrocio1, m_limVelocita, m_esameP, m_argomentoP, m_incrocio0,
                         m_classroomPanel->instructorButton(), m_esci});
}

void MainMenu::openSettings()
{
    SettingsDialog settings(m_state, this);
    settings.exec();
    showExitBySettings();
}

void MainMenu::toggleRevisedExamMode()
{
    m_state.revisedExamMode = !m_state.revisedExamMode;
    const bool normal = !m_state.revisedExamMode;
    for (FlatButton *b : {m_esameP, m_argomentoP, m_incrocio0, m_incrocio1, m_argomentoAB, m_limVelocita})
        b->setEnabled(normal);
    const QColor face = normal ? kMenuBlue : kRevisedRed;
    m_esameAB->setBackColor(face);
    m_esameAB->setHoverColor(face);
}

// EsamePp(0): the AM exam, or the revised AB exam while the revised mode is on.
void MainMenu::examFromAMButton()
{
    Controls::disableWhileOpen(m_esameP);
    sitExam(m_state, m_state.revisedExamMode ? PaperKind::RevisedAB : PaperKind::AM, this, m_waitBanner);
    m_esameP->setEnabled(true);
    m_esameP->setFocus();
}

// EsameABp(0): the AB exam; while the revised mode is on, the revised AB exam through
// the AM button's handler, after which the AM button stays disabled as the mode wants.
void MainMenu::examFromABButton()
{
    Controls::disableWhileOpen(m_esameAB);
    if (m_state.revisedExamMode) {
        examFromAMButton();
        m_esameP->setEnabled(false);
    } else {
        sitExam(m_state, PaperKind::AB, this, m_waitBanner);
    }
    m_esameAB->setEnabled(true);
    m_esameAB->setFocus();
}

// "Esercitazione per argomento": the category's topic screen, the button disabled while
// it is open.
void MainMenu::openTopics(const Category &category, FlatButton *button)
{
    Controls::disableWhileOpen(button);
    {
        TopicScreen topics(m_state, category, this);
        topics.exec();
    }
    button->setEnabled(true);
    button->setFocus();
}

// IncrocioAB(mode): the intersections exercise of the mode's figure set; the button
// stays disabled while the exercise is open.
void MainMenu::crossings(FlatButton *button, int mode)
{
    Controls::disableWhileOpen(button);
    CrossingScreen::go(m_state, mode, this);
    button->setEnabled(true);
    button->setFocus();
}

void MainMenu::showExitBySettings()
{
    m_esci->setVisible(Settings::read().showExitButton());
}

// Back on the menu after any screen, the settings form included: the history button
// follows the "Autoscuola" switch and the state of the history, and a problem the
// history met meanwhile is told now, once, rather than over an exam. Every screen is
// a child of the menu and goes when it closes; the menu's activation covers the rest.
void MainMenu::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshHistoryLater();
}

void MainMenu::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    if (event->removed())
        refreshHistoryLater();
}

void MainMenu::refreshHistoryLater()
{
    if (m_menusShown)
        QTimer::singleShot(0, this, [this] { refreshHistory(); });
}

void MainMenu::refreshHistory(HistoryFile file)
{
    // Nothing to refresh once the menu has been closed, the program ending.
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    const ProgramResults::Place place = m_results->refresh();
    Classroom *classroom = place == ProgramResults::Place::Classroom ? m_results->classroom() : nullptr;
    m_classroomPanel->setClassroom(classroom);
    bool offered = classroom && classroom->candidate();
    if (place == ProgramResults::Place::Home)
        offered = file == HistoryFile::Open ? m_results->home().available() : !m_results->home().givenUp();
    m_storico->setVisible(offered);
    const QString notice = m_results->takeNotice();
    if (!notice.isEmpty())
        m_state.services.dialogs->message(this, Dialogs::Icon::Warning, notice);
}

// At home the history file; on a classroom PC the signed-in candidate's results, asked
// of the school's server behind the wait banner.
void MainMenu::openHistory()
{
    std::shared_ptr<const ResultsStore> classroomHistory;
    const ResultsStore *store = m_results->home().store();
    if (m_results->place() == ProgramResults::Place::Classroom) {
        m_waitBanner->showNow();
        QString problem;
        classroomHistory = m_results->classroom()->readHistory(&problem);
        m_state.services.pause->pause(Classroom::kSettleMs);
        m_waitBanner->hide();
        if (!classroomHistory) {
            m_state.services.dialogs->message(this, Dialogs::Icon::Warning, problem);
            return;
        }
        store = classroomHistory.get();
    }
    if (!store)
        return;
    Controls::disableWhileOpen(m_storico);
    {
        HistoryScreen screen(
            m_state, *store,
            [this](QWidget *parent, const Category &category, const QVector<qint16> &list, const QString &subject) {
                practise(m_state, category, list, subject, parent);
            },
            this);
        screen.exec();
    }
    m_storico->setEnabled(true);
    m_storico->setFocus();
}

void MainMenu::closeEvent(QCloseEvent *event)
{
    emptyTempFolder(tempFolder());
    QWidget::closeEvent(event);
}
