#include "practice/ui/TopicScreen.h"

#include "core/AppState.h"
#include "platform/ProgramFolder.h"
#include "practice/PracticeList.h"
#include "practice/ui/CustomTopicsScreen.h"
#include "practice/ui/JumpDialog.h"
#include "practice/ui/PracticeSheetScreen.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FormScaling.h"
#include "widgets/KeyMap.h"

#include <QFileInfo>

using Design::twips;

namespace {

const QColor kButtonFace(192, 255, 255);

// Up to this many chapters stand in one centred column; more fill two, this many on
// the left.
constexpr int kColumnRows = 13;

} // namespace

TopicScreen::TopicScreen(AppState &state, const Category &category, QWidget *parent)
    : QDialog(parent), m_state(state), m_category(category)
{
    setObjectName(category.topicFormName);
    setScreenTitle(this, category.practiceName() + QStringLiteral(" per argomento"));
    Controls::setBackColor(this, Qt::white);
    coverScreen(this);
    buildControls();
    ScaleFormToScreen(this, m_state.screenScale);
    // The keys: arrows between the buttons, Esc as "Uscita", Ctrl+B the jump dialog;
    // nothing else acts, and Space or Enter press only a button that Tab or an arrow reached.
    auto *keys = new KeyMap(this, QStringLiteral("argomenti"),
                            {KeyMap::arrowsMoveFocus(this, QStringLiteral("Passa da un argomento all'altro")),
                             KeyMap::leaving(m_esci), JumpDialog::keyRow(m_state, m_category, this)});
    // Tab goes down a column of chapters before the next.
    QList<QWidget *> order(m_chapterButtons.cbegin(), m_chapterButtons.cend());
    keys->setFocusOrder(order << m_esci);
}

void TopicScreen::buildControls()
{
    Controls::label(this, QStringLiteral("Label1"), twips(0, 90, 15360, 570), m_category.topicTitle,
                    Design::font(QStringLiteral("Arial"), 20.25, true), Qt::AlignCenter);

    const QFont font = Design::font(QStringLiteral("Arial"), 14.25, true);
    const int count = int(m_category.chapterNames.size());
    const bool twoColumns = count > kColumnRows;
    for (int n = 0; n < count; ++n) {
        QRect r;
        if (twoColumns) {
            const bool right = n >= kColumnRows;
            r = twips(right ? 7845 : 165, 720 + 720 * (right ? n - kColumnRows : n), 7350, 585);
        } else {
            r = twips(1192, 1440 + 720 * n, 12975, 585);
        }
        FlatButton *button = Controls::button(this, Design::arrayName(QStringLiteral("ArgP"), n), r,
                                              m_category.chapterNames.at(n), font, kButtonFace);
        connect(button, &FlatButton::clicked, this, [this, n] { practiseChapter(n + 1); });
        m_chapterButtons << button;
    }

    m_esci = Controls::button(this, QStringLiteral("Esci"), twips(165, 10500, 15030, 690), QStringLiteral("Uscita"),
                              Design::font(QStringLiteral("Arial"), 18, true), kButtonFace);
    connect(m_esci, &FlatButton::clicked, this, &QDialog::accept);
}

void TopicScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_firstActivation.onShow(this, [this] { firstActivation(); });
}

// A school's own topic list takes the chapter buttons' place: its screen opens at once,
// and closing it leads back to the menu.
void TopicScreen::firstActivation()
{
    if (!QFileInfo::exists(programPath(QLatin1Char('\\') + m_category.topicListFile)))
        return;
    {
        CustomTopicsScreen topics(m_state, m_category, this);
        topics.exec();
    }
    accept();
}

void TopicScreen::practiseChapter(int chapter)
{
    FlatButton *button = m_chapterButtons.value(chapter - 1);
    if (!button)
        return;
    Controls::disableWhileOpen(button);
    PracticeList list = chapterPracticeList(m_category.chapters, chapter);
    ShuffleWithinBlocks(list, m_category.bank, *m_state.services.random);
    practise(m_state, m_category, std::move(list), m_category.chapterNames.at(chapter - 1), this);
    button->setEnabled(true);
    button->setFocus(Qt::OtherFocusReason);
}
