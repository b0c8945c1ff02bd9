/*
 * Orders the Tab-reachable widgets of a form by their positions mapped to form coordinates.
 * readingOrder groups them into lines, and tabOrder puts a screen's own order in the places of
 * those controls and moves the leading ones first. first and next filter that order to visible,
 * enabled widgets and step round it. towards picks the nearest widget in an arrow's direction by a
 * weighted distance.
 */
#include "widgets/FocusOrder.h"

#include <QWidget>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

bool takesTab(const QWidget *w)
{
    // A widget with a focus proxy is left out, since the focus goes to the proxy.
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

QRect onForm(QWidget *form, const QWidget *w)
{
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

QList<QWidget *> controlsOf(QWidget *form)
{
    // The search is recursive, so controls inside frames and other containers count too.
    QList<QWidget *> all = form->findChildren<QWidget *>();
    all.erase(std::remove_if(all.begin(), all.end(), [](const QWidget *w) { return !takesTab(w); }), all.end());
    return all;
}

bool usable(QWidget *form, const QWidget *w)
{
    return w->isVisibleTo(form) && w->isEnabled();
}

} // namespace

namespace FocusOrder {

QList<QWidget *> readingOrder(QWidget *form)
{
    QList<QWidget *> controls = controlsOf(form);
    // A stable sort, so controls with the same top keep their child order.
    std::stable_sort(controls.begin(), controls.end(), [form](const QWidget *a, const QWidget *b) {
        return onForm(form, a).top() < onForm(form, b).top();
    });
    QList<QWidget *> ordered;
    auto lineStart = controls.begin();
    while (lineStart != controls.end()) {
        const QRect first = onForm(form, *lineStart);
        // A line ends at the first control whose middle is below the bottom of the line's first
        // control. A first control at top 100 and 20 high has bottom 119; one at top 110 and 20
        // high has middle 119, so it joins the line.
        auto lineEnd = std::find_if(lineStart, controls.end(), [&](const QWidget *w) {
            return onForm(form, w).center().y() > first.bottom();
        });
        // A control of zero height has a middle below its own bottom, so the line would be empty;
        // this keeps the loop moving.
        if (lineEnd == lineStart)
            ++lineEnd;
        std::stable_sort(lineStart, lineEnd, [form](const QWidget *a, const QWidget *b) {
            return onForm(form, a).left() < onForm(form, b).left();
        });
        ordered += QList<QWidget *>(lineStart, lineEnd);
        lineStart = lineEnd;
    }
    return ordered;
}

QList<QWidget *> tabOrder(QWidget *form, const QList<QWidget *> &ownOrder, const QList<QWidget *> &leading)
{
    QList<QWidget *> order = readingOrder(form);
    auto next = ownOrder.cbegin();
    // Each place held by a listed control takes the next control of ownOrder. With reading order A
    // B C D and ownOrder C A, the result is C B A D.
    for (QWidget *&w : order) {
        if (next != ownOrder.cend() && ownOrder.contains(w))
            w = *next++;
    }
    QList<QWidget *> firstOnes;
    // A leading control that is not in the order is dropped; only its first occurrence is moved.
    for (QWidget *w : leading) {
        if (order.removeOne(w))
            firstOnes << w;
    }
    return firstOnes + order;
}

namespace {

QList<QWidget *> usableTabOrder(QWidget *form, const QList<QWidget *> &ownOrder, const QList<QWidget *> &leading)
{
    QList<QWidget *> order = tabOrder(form, ownOrder, leading);
    // Filtered after ordering, so hidden controls still hold their places during the ownOrder
    // swap.
    order.erase(std::remove_if(order.begin(), order.end(), [form](const QWidget *w) { return !usable(form, w); }),
                order.end());
    return order;
}

} // namespace

QWidget *first(QWidget *form, const QList<QWidget *> &ownOrder, const QList<QWidget *> &leading)
{
    const QList<QWidget *> order = usableTabOrder(form, ownOrder, leading);
    return order.isEmpty() ? nullptr : order.first();
}

QWidget *next(QWidget *form, const QList<QWidget *> &ownOrder, bool forward, const QList<QWidget *> &leading)
{
    const QList<QWidget *> order = usableTabOrder(form, ownOrder, leading);
    if (order.isEmpty())
        return nullptr;
    // A focused widget outside the order counts as none focused.
    const qsizetype at = order.indexOf(form->focusWidget());
    if (at < 0)
        return forward ? order.first() : order.last();
    const qsizetype n = order.size();
    // Adding n - 1 rather than subtracting 1 keeps the modulo from going negative: going back from
    // 0 of 5 gives 4.
    return order.at((at + (forward ? 1 : n - 1)) % n);
}

QWidget *towards(QWidget *form, int arrowKey)
{
    const QList<QWidget *> controls = controlsOf(form);
    QWidget *from = form->focusWidget();
    // With no focus, focus on the form, or focus on a widget Tab does not reach, the first usable
    // control in reading order is returned, without ownOrder.
    if (!from || from == form || !controls.contains(from)) {
        const QList<QWidget *> order = readingOrder(form);
        const auto first = std::find_if(order.cbegin(), order.cend(), [form](const QWidget *w) { return usable(form, w); });
        return first == order.cend() ? nullptr : *first;
    }
    const QPoint start = onForm(form, from).center();
    QWidget *best = nullptr;
    long bestScore = LONG_MAX;
    for (QWidget *w : controls) {
        if (w == from || !usable(form, w))
            continue;
        const QPoint d = onForm(form, w).center() - start;
        int ahead = 0;
        int aside = 0;
        switch (arrowKey) {
        // ahead is the distance along the arrow and aside the distance across it; y grows
        // downward, so Up negates it.
        case Qt::Key_Left: ahead = -d.x(); aside = d.y(); break;
        case Qt::Key_Right: ahead = d.x(); aside = d.y(); break;
        case Qt::Key_Up: ahead = -d.y(); aside = d.x(); break;
        case Qt::Key_Down: ahead = d.y(); aside = d.x(); break;
        default: return nullptr;
        }
        // Only what lies that way: within the control's span across, or nearer ahead
        // than aside.
        const QRect r = onForm(form, w);
        const QRect f = onForm(form, from);
        const bool vertical = arrowKey == Qt::Key_Up || arrowKey == Qt::Key_Down;
        const bool inSpan = vertical ? r.right() >= f.left() && r.left() <= f.right()
                                     : r.bottom() >= f.top() && r.top() <= f.bottom();
        // Controls behind or level are skipped; one outside the span across counts only within 45
        // degrees of the arrow.
        if (ahead <= 0 || (!inSpan && std::abs(aside) > ahead))
            continue;
        // A control off to the side counts as farther than one straight ahead.
        const long score = long(ahead) + 3L * std::abs(aside);
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    return best;
}

} // namespace FocusOrder
