/*
 * A hidden flat button that takes no focus and serves as a waiting banner. showNow paints the
 * whole window at once and flushes events, so the banner appears before the caller's blocking work
 * begins.
 */
#include "widgets/WaitBanner.h"

#include "widgets/Design.h"

#include <QCoreApplication>

WaitBanner::WaitBanner(QWidget *form, const QRect &r) : FlatButton(form)
{
    setObjectName(QStringLiteral("Attendi"));
    setGeometry(r);
    setText(QStringLiteral("Attendi......"));
    setFont(Design::font(QStringLiteral("Arial"), 36, true));
    setBackColor(Design::bgr(0x0000FFFF));
    setHoverColor(backColor());
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void WaitBanner::showNow()
{
    raise();
    show();
    window()->repaint();
    QCoreApplication::processEvents();
}
