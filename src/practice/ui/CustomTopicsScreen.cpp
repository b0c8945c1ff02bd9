/*
 * Shows the good topics of the category's topic list a page of buttons at a time and practises the
 * one pressed. The constructor builds hidden buttons and the page arrows; only at the first
 * activation is the list read, its problems reported and fillPage run, which maps topic numbers to
 * the buttons of m_page through m_buttonTopics. turnPage changes m_page and refills; a click looks
 * its topic up in m_buttonTopics and hands a list of its blocks to the practice screen.
 */
#include "practice/ui/CustomTopicsScreen.h"

#include "core/AppState.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "practice/PracticeList.h"
#include "practice/ui/JumpDialog.h"
#include "practice/ui/PracticeSheetScreen.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"

#include <QFontMetrics>

using Design::twips;

namespace {

const QColor kCyan(128, 255, 255);
const QColor kYellow(255, 255, 128);

// Captions shrink down to this size to fit their buttons.
constexpr qreal kSmallestCaption = 9;

// At most this many faults are listed in the message; the rest are counted.
constexpr int kListedProblems = 12;

} // namespace

CustomTopicsScreen::CustomTopicsScreen(AppState &state, const Category &category, QWidget *parent)
    : QDialog(parent), m_state(state), m_category(category)
{
    setObjectName(category.customTopicsFormName);
    setScreenTitle(this, category.practiceName() + QStringLiteral(" per argomento (sequenza personalizzata)"));
    Controls::setBackColor(this, Qt::white);
    coverScreen(this);
    buildControls();
    ScaleFormToScreen(this, m_state.screenScale);
    // Taken after ScaleFormToScreen, so fitCaption always starts from the scaled size.
    m_captionFont = m_buttons.first()->font();
    // Arrows move the focus, Page Up and Down turn pages, the exit key leaves, and Ctrl+B opens
    // JumpDialog.
    m_keys = new KeyMap(this, QStringLiteral("argomenti personalizzati"),
                        {KeyMap::arrowsMoveFocus(this, QStringLiteral("Passa da un argomento all'altro")),
                         {QStringLiteral("Pag↑, Pag↓"), QStringLiteral("Pagina precedente, successiva"),
                          {{Qt::Key_PageUp}, {Qt::Key_PageDown}},
                          [this](int key) { turnPage(key == Qt::Key_PageUp ? -1 : 1); }},
                         KeyMap::leaving(m_esci), JumpDialog::keyRow(m_state, m_category, this)});
    // Tab goes down a column of topics before the next.
    m_keys->setFocusOrder(QList<QWidget *>(m_buttons.cbegin(), m_buttons.cend()));
}

void CustomTopicsScreen::buildControls()
{
    Controls::label(this, QStringLiteral("Label1"), twips(0, 90, 15360, 570), m_category.customTopicsTitle,
                    Design::font(QStringLiteral("Arial"), 20.25, true), Qt::AlignCenter);

    const int perPage = m_category.topicButtonsPerPage;
    // The left column takes the odd button: 26 a page gives 13 and 13, a page of 5 would give 3
    // and 2.
    const int perColumn = (perPage + 1) / 2;
    const QFont font = Design::font(QStringLiteral("Arial"), 14.25, true);
    for (int i = 0; i < perPage; ++i) {
        const bool right = i >= perColumn;
        // Rows are 720 twips apart from 720 in each column; with 26 a page, button 13 is the top
        // of the right column.
        const QRect r = twips(right ? 7845 : 165, 720 + 720 * (right ? i - perColumn : i), 7350, 585);
        FlatButton *button = Controls::button(this, Design::arrayName(QStringLiteral("ArgP"), i), r, QString(), font, kYellow);
        button->hide();
        connect(button, &FlatButton::clicked, this, [this, i] { practiseTopic(i); });
        m_buttons << button;
    }
    // No slot maps to a topic until fillPage runs.
    m_buttonTopics.fill(-1, perPage);

    const QRect exit = twips(165, 10500, 7350, 690);
    m_esci = Controls::button(this, QStringLiteral("Esci"), exit, QStringLiteral("Uscita"),
                              Design::font(QStringLiteral("Arial"), 18, true), Qt::white);
    connect(m_esci, &FlatButton::clicked, this, &QDialog::accept);
    // A white button on the white form needs an outline to be seen.
    Controls::shape(this, QStringLiteral("EsciBordo"), exit, ShapeWidget::Kind::Rectangle, QColor(), QColor(160, 160, 160))
        ->raise();

    // Each arrow is a tile with a picture on it, in pixels rather than twips, the picture 25
    // across and 11 down inside the tile; both go into the given vector so fillPage can show or
    // hide them together.
    const auto arrow = [this](const QString &name, int left, const QString &picture, const QString &spoken, int delta,
                              QVector<ImageBox *> *pair) {
        *pair = Controls::arrowOnTile(this, name + QLatin1Char('_'), QRect(left, 688, 82, 62), name,
                                      QRect(left + 25, 699, 32, 40), picture, spoken, [this, delta] { turnPage(delta); });
    };
    arrow(QStringLiteral("Alto"), 838, QStringLiteral(":/pictures/practice_arrow_up.svg"), QStringLiteral("Pagina precedente"),
          -1, &m_upArrow);
    arrow(QStringLiteral("Basso"), 932, QStringLiteral(":/pictures/practice_arrow_down.svg"),
          QStringLiteral("Pagina successiva"), 1, &m_downArrow);
}

void CustomTopicsScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_firstActivation.onShow(this, [this] { firstActivation(); });
}

void CustomTopicsScreen::firstActivation()
{
    // The list lies in the program folder, its name joined with a backslash.
    const QString path = programPath(QLatin1Char('\\') + m_category.topicListFile);
    QString error;
    // On a read failure m_list stays without topics, so fillPage leaves every button hidden; the
    // screen still opens.
    if (!TopicList::read(path, m_category.bank, m_category.topicCapacity(), &m_list, &error)) {
        m_state.services.dialogs->message(this, Dialogs::Icon::Error, error);
    } else if (!m_list.problems().isEmpty()) {
        QStringList lines;
        const QVector<FileProblem> &problems = m_list.problems();
        // Only the first kListedProblems are listed: 15 problems give 12 lines and "... e altri 3
        // errori.".
        for (int i = 0; i < problems.size() && i < kListedProblems; ++i)
            lines << problems[i].describe(m_category.topicListFile);
        if (problems.size() > kListedProblems)
            lines << QStringLiteral("... e altri %1 errori.").arg(problems.size() - kListedProblems);
        m_state.services.dialogs->message(
            this, Dialogs::Icon::Error,
            QStringLiteral("Il file degli argomenti \"%1\" contiene errori: gli argomenti sbagliati non sono proposti.\n\n%2")
                .arg(m_category.topicListFile, lines.join(QLatin1Char('\n'))));
    }
    fillPage();
    // The topics come on show only now: the screen opens on the first of them.
    m_keys->focusFirstControl();
}

// Shows the topics of the page on show on their buttons, coloured by their headers, and
// the arrows to the pages before and after.
void CustomTopicsScreen::fillPage()
{
    const int perPage = m_category.topicButtonsPerPage;
    m_buttonTopics.fill(-1);
    const QVector<Topic> &topics = m_list.topics();
    for (int t = 0; t < topics.size(); ++t) {
        // Page and slot come from the topic's number: with 26 a page, number 30 goes to page 2,
        // button 4. Numbers of faulty topics leave their buttons hidden.
        if (topics[t].number / perPage + 1 == m_page)
            m_buttonTopics[topics[t].number % perPage] = t;
    }
    for (int i = 0; i < perPage; ++i) {
        FlatButton *button = m_buttons[i];
        const int t = m_buttonTopics[i];
        button->setVisible(t >= 0);
        if (t < 0)
            continue;
        const Topic &topic = topics[t];
        button->setCaptionAsWritten(topic.caption);
        fitCaption(button);
        Design::setTag(button, topic.headerLine);
        button->setBackColor(topic.cyan ? kCyan : kYellow);
        button->setHoverColor(topic.cyan ? kCyan : kYellow);
    }
    for (ImageBox *box : std::as_const(m_upArrow))
        box->setVisible(m_page > 1);
    // The down arrow follows the category's page count, not the last page that holds a topic.
    for (ImageBox *box : std::as_const(m_downArrow))
        box->setVisible(m_page < m_category.topicPages);
}

// A school may write captions longer than a button: the font shrinks until the caption
// fits on one line (down to a size that stays readable; beyond it, the caption wraps).
void CustomTopicsScreen::fitCaption(FlatButton *button)
{
    QFont font = m_captionFont;
    const int room = button->width() - 12;
    // Steps of half a point while above kSmallestCaption, so the last step can land just below it
    // (9.25 to 8.75); the width is measured with & taken as a mnemonic.
    while (font.pointSizeF() > kSmallestCaption && QFontMetrics(font).size(Qt::TextShowMnemonic, button->text()).width() > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
}

void CustomTopicsScreen::turnPage(int delta)
{
    const int page = m_page + delta;
    // Page Up on page 1 or Page Down on the last page does nothing.
    if (page < 1 || page > m_category.topicPages)
        return;
    m_page = page;
    fillPage();
}

void CustomTopicsScreen::practiseTopic(int button)
{
    // value() gives -1 for an index outside the vector, as for a hidden slot.
    const int t = m_buttonTopics.value(button, -1);
    if (t < 0)
        return;
    FlatButton *pressed = m_buttons[button];
    // The pressed button is disabled while practise runs, then enabled again with the focus back
    // on it.
    Controls::disableWhileOpen(pressed);
    const Topic &topic = m_list.topics()[t];
    PracticeList list = blocksPracticeList(m_category.bank, topic.keys);
    // The list follows the topic's keys in order; ShuffleWithinBlocks then reorders it with the
    // program's random service.
    ShuffleWithinBlocks(list, m_category.bank, *m_state.services.random);
    practise(m_state, m_category, std::move(list), topic.caption.trimmed(), this);
    pressed->setEnabled(true);
    pressed->setFocus(Qt::OtherFocusReason);
}
