/*
 * A small fixed-size dialog where a block or quiz number is typed and its practice opened. keyRow
 * gives other screens' key maps a Ctrl+B row that builds the dialog on the stack and runs it
 * modally each time. confirm hands the typed digits to jumpPracticeList and either reports an
 * invalid number or passes the list to practise, titled by the number's length.
 */
#include "practice/ui/JumpDialog.h"

#include "core/AppState.h"
#include "platform/Dialogs.h"
#include "practice/PracticeList.h"
#include "practice/ui/PracticeSheetScreen.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/FocusFrame.h"
#include "widgets/ScreenReader.h"
#include "widgets/FormBehaviour.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScreen>

using Design::twips;

namespace {

const QColor kButtonFace(212, 208, 200);

} // namespace

JumpDialog::JumpDialog(AppState &state, const Category &category, QWidget *parent)
    : QDialog(parent), m_state(state), m_category(category)
{
    setObjectName(category.jumpFormName);
    setScreenTitle(this, category.practiceName() + QStringLiteral(": blocco o quiz"));
    // A title bar without the close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Controls::setBackColor(this, Qt::white);
    setFixedSize(twips(0, 0, 5955, 2085).size());

    Controls::label(this, QStringLiteral("Label4"), QRect(8, 18, 232, 40), QStringLiteral("Numero blocco o quiz:"),
                    Design::font(QStringLiteral("Arial"), 15.75, true), Qt::AlignRight | Qt::AlignVCenter);
    m_bloccoT = Controls::textBox(this, QStringLiteral("BloccoT"), QRect(248, 16, 138, 44),
                                  Design::font(QStringLiteral("Arial"), 20.25, true));
    // Only digits can be typed (Backspace works as ever); Enter does nothing.
    m_bloccoT->setMaxLength(7);
    // An empty text passes the validator too; jumpPracticeList alone judges the digits.
    m_bloccoT->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_bloccoT));
    ScreenReader::name(m_bloccoT, QStringLiteral("Numero blocco o quiz"));

    const QFont buttonFont = Design::font(QStringLiteral("Arial"), 14.25, true);
    m_ok = Controls::button(this, QStringLiteral("Ok"), QRect(36, 80, 150, 44), QStringLiteral("Conferma"), buttonFont,
                            kButtonFace);
    connect(m_ok, &FlatButton::clicked, this, &JumpDialog::confirm);
    FlatButton *exitP = Controls::button(this, QStringLiteral("ExitP"), QRect(211, 80, 150, 44), QStringLiteral("Annulla"),
                                         buttonFont, kButtonFace);
    connect(exitP, &FlatButton::clicked, this, &QDialog::reject);

    // A dialog keeps its design size and opens centred on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    new FocusFrame(this);
    m_bloccoT->setFocus();
}

KeyRow JumpDialog::keyRow(AppState &state, const Category &category, QWidget *parent)
{
    return KeyRow(QStringLiteral("Ctrl+B"), QStringLiteral("Apre un blocco o un quiz dato il suo numero"),
                  {{Qt::Key_B, Qt::ControlModifier}}, [&state, &category, parent] {
                      JumpDialog jump(state, category, parent);
                      jump.exec();
                  });
}

void JumpDialog::confirm()
{
    // Ok stays disabled until confirm ends, through the error message or the practice; the focus
    // goes to the text box so it is not left on the disabled button.
    m_ok->setEnabled(false);
    m_bloccoT->setFocus();
    const QString number = m_bloccoT->text();
    PracticeList list = jumpPracticeList(m_category.bank, number, *m_state.services.random);
    if (list.isEmpty())
        m_state.services.dialogs->message(this, Dialogs::Icon::Error, QStringLiteral("Numero blocco/quiz non valido"));
    else
        practise(m_state, m_category, std::move(list),
                 (number.size() == 5 ? QStringLiteral("blocco ") : QStringLiteral("quiz ")) + number, this);
    m_ok->setEnabled(true);
}

// Esc and Enter do not close the dialog: only "Annulla" does.
void JumpDialog::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Every other key keeps QDialog's handling.
    QDialog::keyPressEvent(event);
}
