/*
 * Shows three clickable flag images side by side. A click stores that flag's index as the
 * program's language and closes the dialog accepted.
 */
#include "narration/ui/LanguageDialog.h"

#include "core/AppState.h"
#include "widgets/Controls.h"
#include "widgets/FormBehaviour.h"

LanguageDialog::LanguageDialog(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("LinguaF"));
    setScreenTitle(this, QStringLiteral("Seleziona lingua"));
    Controls::setBackColor(this, Qt::white);
    QWidget *body = setUpFixedDialog(this, QSize(264, 65));

    QVector<ImageBox *> flags;
    for (int i = 0; i < 3; ++i) {
        // The flags are 68 pixels wide and start every 88 pixels from x=8, at 8, 96 and 184.
        ImageBox *flag = Controls::flag(body, i, QRect(8 + 88 * i, 8, 68, 44));
        flag->setCursor(Qt::PointingHandCursor);
        connect(flag, &ImageBox::clicked, this, [this, i] { choose(i); });
        flags << flag;
    }
    Controls::showLanguage(flags, m_state.languageIndex);
    fitDialogToScreen(this);
}

void LanguageDialog::choose(int languageIndex)
{
    // The index is written into the shared state before accept, so the caller already sees it when
    // the dialog returns.
    m_state.languageIndex = languageIndex;
    accept();
}
