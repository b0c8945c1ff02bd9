/*
 * Builds and fills the history dialog for one category at a time. The constructor lays out every
 * control once at fixed design coordinates. showCategory then sets m_categoryIndex and calls
 * reload, which reads the HistorySummary and fills the exam rows, the readiness text, both charts
 * and the drill buttons. reload ends with showPass, which reads the PassSummary at the current
 * time and fills the pass frame. Each drill disables its button, runs the opener modally and then
 * calls reload, so the counts, charts and enabled states reflect what was answered.
 */
#include "results/ui/HistoryScreen.h"

#include "core/AppState.h"
#include "results/ResultsStore.h"
#include "results/ui/ChapterChart.h"
#include "results/ui/ErrorChart.h"
#include "results/ui/TrendChart.h"
#include "platform/Clock.h"
#include "practice/PracticeList.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"
#include "widgets/ScreenReader.h"

#include <QGroupBox>

namespace {

// The menu blue marks the selected category button and the action buttons; kIdle marks the
// category button that is not selected.
const QColor kMenuBlue = Design::bgr(0x00FFFFC0);
const QColor kIdle(235, 235, 235);
// Green, red and amber are shared by the exam verdicts, the readiness text and the pass
// percentage.
const QColor kPassed(0, 128, 0);
const QColor kFailed(192, 0, 0);
const QColor kAlmost(160, 100, 0);

QFont arial(qreal size, bool bold = false)
{
    return Design::font(QStringLiteral("Arial"), size, bold);
}

// The columns of the exam list: name, left, width, alignment.
struct Column
{
    const char *name;
    const char *caption;
    int left;
    int width;
    Qt::Alignment align;
};

const Column kColumns[] = {
    {"DataL", "Data", 12, 150, Qt::AlignLeft | Qt::AlignVCenter},
    {"SchedaL", "Scheda", 168, 92, Qt::AlignLeft | Qt::AlignVCenter},
    {"ErroriL", "Errori", 262, 56, Qt::AlignRight | Qt::AlignVCenter},
    {"EsitoL", "Esito", 334, 92, Qt::AlignLeft | Qt::AlignVCenter},
    {"TempoL", "Tempo", 420, 56, Qt::AlignRight | Qt::AlignVCenter},
};

// Revised AB papers are captioned "Revisione"; every other kind shows its paperCode.
QString paperCaption(PaperKind kind)
{
    return kind == PaperKind::RevisedAB ? QStringLiteral("Revisione") : paperCode(kind);
}

QString minutesAndSeconds(int seconds)
{
    // Each part is zero-padded to two digits, and minutes are not wrapped into hours: 125 s gives
    // "02:05" and 3725 s gives "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

HistoryScreen::HistoryScreen(AppState &state, const ResultsStore &store, DrillOpener openDrill, QWidget *parent)
    : QDialog(parent), m_state(state), m_store(store), m_openDrill(std::move(openDrill))
{
    setObjectName(QStringLiteral("Storico"));
    setScreenTitle(this, QStringLiteral("Storico dei risultati"));
    Controls::setBackColor(this, Qt::white);
    // The controls are built before ScaleFormToScreen so their design geometry is in place when
    // the form is scaled by m_state.screenScale.
    coverScreen(this);
    buildControls();
    ScaleFormToScreen(this, m_state.screenScale);

    // Esc leaves; the arrows and Tab reach the buttons, and Space or Enter press only a
    // button so reached, never one behind the candidate's back.
    new KeyMap(this, QStringLiteral("storico"),
               {KeyMap::arrowsMoveFocus(this, QStringLiteral("Passa da un pulsante all'altro")), KeyMap::leaving(m_esci)});
    // Until a category is shown, the labels are empty; this selects the first one (ab) and fills
    // the screen.
    showCategory(0);
}

void HistoryScreen::buildControls()
{
    Controls::label(this, QStringLiteral("TitoloL"), QRect(0, 6, 1024, 40), QStringLiteral("Storico e ripasso"),
                    arial(20.25, true), Qt::AlignCenter);

    // Index 0 is ab and 1 is am, the same order category() uses, so button i and m_categoryIndex i
    // always mean the same category.
    const Category *categories[] = {&m_state.ab, &m_state.am};
    for (int i = 0; i < 2; ++i) {
        // The buttons are 240 wide at steps of 260, so they start at 262 and 522.
        FlatButton *b = Controls::button(this, Design::arrayName(QStringLiteral("CategoriaP"), i),
                                         QRect(262 + 260 * i, 50, 240, 34), categories[i]->caption, arial(12, true), kIdle);
        connect(b, &FlatButton::clicked, this, [this, i] { showCategory(i); });
        m_categoryButtons << b;
    }
    m_readiness = Controls::label(this, QStringLiteral("PreparazioneL"), QRect(772, 48, 236, 38), QString(), arial(9.75, true),
                                  Qt::AlignRight | Qt::AlignVCenter);

    buildPassControls();

    const QFont frameFont = arial(14.25, true);
    QWidget *exams = Controls::frame(this, QStringLiteral("EsamiF"), QRect(16, 250, 488, 300), QStringLiteral("Ultimi esami"),
                                     frameFont);
    for (const Column &c : kColumns) {
        Controls::label(exams, QStringLiteral("Titolo") + QString::fromLatin1(c.name), QRect(c.left, 30, c.width, 20),
                        QString::fromLatin1(c.caption), arial(11.25, true), c.align);
    }
    Controls::shape(exams, QStringLiteral("LineaEsami"), QRect(12, 53, 464, 1), ShapeWidget::Kind::Rectangle,
                    Design::bgr(0x00ADA39A), Design::bgr(0x00ADA39A), 0);
    // There are kRows lines of 23 px starting at 58, so the last one ends at 287 inside the
    // 300-high frame. Each line holds one label per kColumns entry, so reload's row.at(0..4) are
    // Data, Scheda, Errori, Esito and Tempo.
    for (int r = 0; r < kRows; ++r) {
        QVector<QLabel *> row;
        for (const Column &c : kColumns)
            row << Controls::label(exams, Design::arrayName(QString::fromLatin1(c.name), r), QRect(c.left, 58 + 23 * r, c.width, 22),
                                   QString(), arial(11.25), c.align);
        m_rows << row;
    }
    // This label sits over the rows and is shown only when the category has no exams.
    m_noExams = Controls::label(exams, QStringLiteral("NessunEsameL"), QRect(12, 120, 464, 40),
                                QStringLiteral("Nessun esame registrato."), arial(12), Qt::AlignCenter);

    QWidget *chart = Controls::frame(this, QStringLiteral("GraficoF"), QRect(16, 556, 488, 136),
                                     QStringLiteral("Errori per esame"), frameFont);
    m_errorChart = new ErrorChart(chart);
    m_errorChart->setObjectName(QStringLiteral("ErroriG"));
    m_errorChart->setGeometry(10, 30, 468, 98);
    m_errorChart->setFont(arial(9.75));

    QWidget *chapters = Controls::frame(this, QStringLiteral("CapitoliF"), QRect(520, 92, 488, 600),
                                        QStringLiteral("Capitoli, dal più debole"), frameFont);
    m_chapterChart = new ChapterChart(chapters);
    m_chapterChart->setObjectName(QStringLiteral("CapitoliG"));
    m_chapterChart->setGeometry(10, 30, 468, 562);
    m_chapterChart->setFont(arial(9.75));

    m_mistakesButton = Controls::button(this, QStringLiteral("RipassaErroriP"), QRect(16, 708, 312, 44), QString(),
                                        arial(14.25, true), kMenuBlue);
    connect(m_mistakesButton, &FlatButton::clicked, this, &HistoryScreen::drillMistakes);
    m_chapterButton = Controls::button(this, QStringLiteral("RipassaCapitoloP"), QRect(344, 708, 400, 44),
                                       QStringLiteral("Ripassa il capitolo più debole"), arial(14.25, true), kMenuBlue);
    connect(m_chapterButton, &FlatButton::clicked, this, &HistoryScreen::drillWeakestChapter);
    m_esci = Controls::button(this, QStringLiteral("Esci"), QRect(760, 708, 248, 44), QStringLiteral("Uscita"), arial(14.25, true),
                              kMenuBlue);
    // The button is disabled before accept, so a repeated click while the dialog closes finds it
    // inactive.
    connect(m_esci, &FlatButton::clicked, this, [this] {
        m_esci->setEnabled(false);
        accept();
    });
}

// The chance of passing across the top: the figure large with its interval, the other
// paper of the category, the trend, the chapters to study and the plan's button. The
// texts take the focus, so a screen reader reads each one's name.
void HistoryScreen::buildPassControls()
{
    m_passFrame = Controls::frame(this, QStringLiteral("ProbabilitaF"), QRect(16, 88, 488, 156),
                                  QStringLiteral("Probabilità di superare l'esame"), arial(14.25, true));
    QWidget *pass = m_passFrame;
    // The label takes the focus from Tab or a click and draws a dotted border while focused; the
    // label is returned so the call can wrap Controls::label.
    const auto focusable = [](QLabel *label) {
        label->setFocusPolicy(Qt::StrongFocus);
        label->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted black; }"));
        return label;
    };
    m_percent = focusable(Controls::label(pass, QStringLiteral("PercentualeL"), QRect(12, 20, 140, 48), QString(), arial(30, true),
                                          Qt::AlignCenter));
    // The interval is not made focusable; its content is carried by the percentage's spoken
    // sentence.
    m_interval = Controls::label(pass, QStringLiteral("IntervalloL"), QRect(12, 68, 140, 34), QString(), arial(9.75),
                                 Qt::AlignCenter);
    m_otherPaper = focusable(Controls::label(pass, QStringLiteral("AltraSchedaL"), QRect(12, 104, 140, 44), QString(), arial(8.25),
                                             Qt::AlignCenter));
    Controls::label(pass, QStringLiteral("AndamentoL"), QRect(162, 24, 150, 16), QStringLiteral("Ultimi 30 giorni"), arial(8.25),
                    Qt::AlignLeft | Qt::AlignVCenter);
    m_trend = new TrendChart(pass);
    m_trend->setObjectName(QStringLiteral("AndamentoG"));
    m_trend->setGeometry(162, 40, 150, 108);
    m_gains = focusable(Controls::label(pass, QStringLiteral("GuadagnoL"), QRect(322, 24, 156, 80), QString(), arial(8.25),
                                        Qt::AlignLeft | Qt::AlignTop));
    m_studyButton = Controls::button(pass, QStringLiteral("StudiaP"), QRect(322, 106, 156, 40), QStringLiteral("Studia ora"),
                                     arial(12, true), kMenuBlue);
    connect(m_studyButton, &FlatButton::clicked, this, &HistoryScreen::studyPlan);
}

void HistoryScreen::showPass()
{
    // The services clock is used when one is set, otherwise the system time, so an injected clock
    // fixes "now" for the estimate and its trend.
    const QDateTime now = m_state.services.clock ? m_state.services.clock->now() : QDateTime::currentDateTime();
    m_pass = PassSummary::read(m_store, category(), now);
    const PassEstimate &main = m_pass.main();
    m_passFrame->setTitle(QStringLiteral("Probabilità di superare l'esame %1").arg(paperCode(main.paper)));
    // Without enough evidence, the figure shows "-" and the interval line states the minimum
    // number of answers instead.
    m_percent->setText(main.enough ? percentText(main.probability) : QStringLiteral("-"));
    m_interval->setText(main.enough ? intervalText(main)
                                    : QStringLiteral("Servono almeno %1 risposte").arg(PassEvidence::kMinRecentAnswers));
    // The colour is black without enough evidence, green from 0.8, amber from 0.5 and red below:
    // 0.8 is green, 0.65 amber, 0.49 red.
    Controls::setTextColor(m_percent, !main.enough ? Qt::black : main.probability >= 0.8 ? kPassed
                                                     : main.probability >= 0.5            ? kAlmost
                                                                                          : kFailed);
    ScreenReader::name(m_percent, passSentence(main));
    // The selected category button is given the chance as its spoken description, so reaching it
    // already tells the estimate.
    ScreenReader::name(m_categoryButtons.at(m_categoryIndex), category().caption, passSentence(main));

    QString other;
    // Estimates after index 0 are the other papers. Each pass of the loop overwrites the text and
    // the spoken name, so only the last one shows; the label is hidden when there is none.
    for (int i = 1; i < m_pass.estimates.size(); ++i) {
        const PassEstimate &e = m_pass.estimates.at(i);
        other = paperName(e.paper) + QStringLiteral(":\n")
                + (e.enough ? percentText(e.probability) + QLatin1Char(' ') + intervalText(e) : QStringLiteral("-"));
        ScreenReader::name(m_otherPaper, passSentence(e));
    }
    m_otherPaper->setText(other);
    m_otherPaper->setVisible(!other.isEmpty());

    m_trend->setDays(m_pass.trend);
    ScreenReader::name(m_trend, trendSentence(m_pass.trend));

    QString gains;
    if (!m_pass.topGains.isEmpty()) {
        gains = QStringLiteral("Da studiare:");
        // Each gain adds a line with the chapter name and its percentage gain under "Da
        // studiare:".
        for (const ChapterGain &g : std::as_const(m_pass.topGains))
            gains += QStringLiteral("\n%1 (+%2)").arg(category().chapterNames.value(g.chapter), percentText(g.gain));
    }
    m_gains->setText(gains);
    // An empty text would leave the focusable label silent, so the screen reader is given a fixed
    // sentence instead.
    ScreenReader::name(m_gains, gains.isEmpty() ? QStringLiteral("Nessun capitolo da indicare") : gains);
    // Study needs an opener and a bank whose lastIndex is above 0.
    m_studyButton->setEnabled(bool(m_openDrill) && category().bank.lastIndex() > 0);
}

// The plan as it stands now; what the candidate answers on it moves the estimate.
void HistoryScreen::studyPlan()
{
    // This uses the same clock choice as showPass, so the plan and the estimate it moves use the
    // same moment.
    const QDateTime now = m_state.services.clock ? m_state.services.clock->now() : QDateTime::currentDateTime();
    drill(m_studyButton, studyPlanList(m_store, category(), now), QStringLiteral("piano di studio"));
}

const Category &HistoryScreen::category() const
{
    const Category *categories[] = {&m_state.ab, &m_state.am};
    return *categories[m_categoryIndex];
}

void HistoryScreen::showCategory(int index)
{
    m_categoryIndex = index;
    // The back and hover colours are set equal, so hovering does not change how the selection
    // looks.
    for (int i = 0; i < m_categoryButtons.size(); ++i) {
        m_categoryButtons.at(i)->setBackColor(i == index ? kMenuBlue : kIdle);
        m_categoryButtons.at(i)->setHoverColor(i == index ? kMenuBlue : kIdle);
    }
    reload();
}

void HistoryScreen::reload()
{
    m_summary = HistorySummary::read(m_store, category());

    const QVector<ExamEntry> &exams = m_summary.exams;
    for (int r = 0; r < kRows; ++r) {
        const QVector<QLabel *> &row = m_rows.at(r);
        // Exams are stored oldest first and rows run newest first. With 3 exams, row 0 shows
        // exams[2], row 2 shows exams[0], and rows 3 to 9 are cleared; with more than kRows exams,
        // only the newest ten are listed.
        const int i = int(exams.size()) - 1 - r;
        if (i < 0) {
            for (QLabel *l : row)
                l->clear();
            continue;
        }
        const ExamEntry &e = exams.at(i);
        row.at(0)->setText(e.when.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        row.at(1)->setText(paperCaption(e.kind));
        row.at(2)->setText(QString::number(e.errors));
        row.at(3)->setText(e.passed ? QStringLiteral("IDONEO") : QStringLiteral("RESPINTO"));
        // The verdict is bolded from the label's own font; a cleared row keeps its bold and colour
        // but has no text.
        QFont verdict = row.at(3)->font();
        verdict.setBold(true);
        row.at(3)->setFont(verdict);
        Controls::setTextColor(row.at(3), e.passed ? kPassed : kFailed);
        row.at(4)->setText(minutesAndSeconds(e.secondsUsed));
    }
    m_noExams->setVisible(exams.isEmpty());
    const ExamStanding &standing = m_summary.standing;
    // The window length comes from a default ReadinessRule, the same one the standing is counted
    // over.
    m_readiness->setText(QStringLiteral("Preparazione: %1\n%2 superati negli ultimi %3")
                             .arg(readinessWord(standing.readiness))
                             .arg(standing.passed)
                             .arg(ReadinessRule().last));
    Controls::setTextColor(m_readiness, standing.readiness == Readiness::Ready    ? kPassed
                                        : standing.readiness == Readiness::Almost ? kAlmost
                                                                                  : kFailed);
    // The chart receives every exam, not only the ones that fit in the rows.
    m_errorChart->setExams(exams);
    m_chapterChart->setScores(m_summary.chapters);

    // The caption carries the number of statements to review, and the button is enabled only when
    // there is an opener and at least one mistake.
    m_mistakesButton->setText(QStringLiteral("Ripassa gli errori (%1)").arg(m_summary.mistakes.size()));
    m_mistakesButton->setEnabled(m_openDrill && !m_summary.mistakes.isEmpty());
    m_chapterButton->setEnabled(m_openDrill && m_summary.weakest.has_value());
    // showPass runs last, so the pass frame always matches the category just read.
    showPass();
}

void HistoryScreen::drillMistakes()
{
    drill(m_mistakesButton, m_summary.mistakes, QStringLiteral("ripasso degli errori"));
}

// The weakest chapter as its topic button gives it: in bank order, mixed inside each
// block.
void HistoryScreen::drillWeakestChapter()
{
    // With no weakest chapter (its button is then disabled), there is nothing to drill.
    if (!m_summary.weakest)
        return;
    PracticeList list = chapterPracticeList(category().chapters, *m_summary.weakest);
    // Shuffling uses the services' random source, so a fixed source gives a repeatable order.
    ShuffleWithinBlocks(list, category().bank, *m_state.services.random);
    drill(m_chapterButton, list, category().chapterNames.value(*m_summary.weakest - 1));
}

// The drill runs on a practice sheet over this screen; what was answered there is in
// the history when it closes, so the screen reads it again.
void HistoryScreen::drill(FlatButton *button, const QVector<qint16> &list, const QString &subject)
{
    // Without an opener or with an empty list, nothing happens and the button stays as it was.
    if (!m_openDrill || list.isEmpty())
        return;
    // The button is disabled while the sheet is open; reload, through showPass, recomputes the
    // enabled state of every drill button afterwards.
    button->setEnabled(false);
    m_openDrill(this, category(), list, subject);
    // The opener is modal, so this runs once the sheet is closed, when the answers are in the
    // store.
    reload();
}

