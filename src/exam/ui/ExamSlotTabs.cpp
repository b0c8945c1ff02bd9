/*
 * Builds three page tabs, ten statement tabs and a strip with one box per slot on the form, each a
 * shape with a numbered label and a click area on top, and turns clicks into slotChosen. The ten
 * statement tabs serve every page: show renumbers and retags them for the page of the slot on show
 * and copies each fill from the strip box of its slot, so the strip keeps the answered colours
 * that markAnswered sets. Screen-reader names come from nameSlot, which reads the answer and the
 * current slot from the session, so they are refreshed after each change.
 */
#include "exam/ui/ExamSlotTabs.h"

#include "exam/ExamSession.h"
#include "widgets/Controls.h"
#include "widgets/Design.h"
#include "widgets/ScreenReader.h"

#include <algorithm>

using Design::twips;

namespace {

const QColor kBack = Design::bgr(0x00D7E6D1);
const QColor kInactive = Design::bgr(0x0091A599);
const QColor kRed = Design::bgr(0x000000FF);
// With thirty slots and ten per page this gives three pages.
constexpr int kPages = kPaperSlots / ExamSession::kSlotsPerPage;

} // namespace

ExamSlotTabs::ExamSlotTabs(QWidget *form, const ExamSession &session) : QObject(form), m_form(form), m_session(session)
{
    for (int i = 0; i < kPages; ++i) {
        // The page tabs lie side by side, 4350 twips apart: page i starts at 1230, 5580 or 9930.
        const QRect tab = twips(1230 + 4350 * i, 1380, 4305, 750);
        Controls::shape(form, Design::arrayName(QStringLiteral("PagS"), i), tab, ShapeWidget::Kind::Rectangle, Qt::white);
        const int titleHeight = 24;
        const QString caption = QStringLiteral("Domande da %1 a %2").arg(10 * i + 1).arg(10 * i + 10);
        // The title is a band 24 high, centred vertically in its tab.
        QLabel *title = Controls::label(form, Design::arrayName(QStringLiteral("Label1"), i),
                                        QRect(tab.x(), tab.y() + (tab.height() - titleHeight) / 2, tab.width(), titleHeight),
                                        caption, Design::arial(14.25, true), Qt::AlignCenter);
        Controls::setTextColor(title, Design::bgr(0x0099A591));
        m_pageTitles << title;
        auto *area = Controls::image(form, Design::arrayName(QStringLiteral("PagI"), i), tab);
        ScreenReader::name(area, caption);
        connect(area, &ImageBox::clicked, this, [this, i] {
            // A negative first slot for the page means nothing is asked for.
            const int first = m_session.slotOfPage(i);
            if (first >= 0)
                emit slotChosen(first);
        });
        // Page tabs take no focus; their statements are reached through the statement tabs.
        area->setFocusPolicy(Qt::NoFocus);
    }

    for (int i = 0; i < ExamSession::kSlotsPerPage; ++i) {
        const QRect box = twips(1230 + 1305 * i, 2235, 1245, 750);
        m_tabs << Controls::shape(form, Design::arrayName(QStringLiteral("DomnS"), i), box, ShapeWidget::Kind::Rectangle,
                                  Qt::white);
        QLabel *number = Controls::label(form, Design::arrayName(QStringLiteral("DomnL"), i),
                                         twips(1230 + 1305 * i, 2400, 1245, 375), QString::number(i + 1), Design::arial(18, true),
                                         Qt::AlignCenter);
        m_tabNumbers << number;
        auto *area = Controls::image(form, Design::arrayName(QStringLiteral("DomnI"), i), box);
        nameSlot(area, i);
        // The click reads the label's tag rather than i, because show retags the labels for each
        // page: tab 3 on the third page carries tag 24 and asks for slot 23.
        connect(area, &ImageBox::clicked, this, [this, number] { emit slotChosen(Design::tag(number).toInt() - 1); });
        // Until the first show, only the first statement tab takes Tab.
        area->setFocusPolicy(i == 0 ? Qt::TabFocus : Qt::NoFocus);
        m_tabAreas << area;
    }

    for (int i = 0; i < kPaperSlots; ++i) {
        // Strip boxes are 375 twips apart, so slot 29's box starts at 2100 + 375 × 29 = 12975.
        const QRect box = twips(2100 + 375 * i, 3195, 345, 285);
        m_strip << Controls::shape(form, Design::arrayName(QStringLiteral("RispS"), i), box, ShapeWidget::Kind::Rectangle,
                                   Qt::white);
        m_stripNumbers << Controls::label(form, Design::arrayName(QStringLiteral("RispL"), i), box, QString::number(i + 1),
                                          Design::arial(12, true), Qt::AlignCenter);
        auto *area = Controls::image(form, Design::arrayName(QStringLiteral("RispI"), i), box);
        nameSlot(area, i);
        connect(area, &ImageBox::clicked, this, [this, i] { emit slotChosen(i); });
        area->setFocusPolicy(Qt::NoFocus);
        m_stripAreas << area;
    }
}

void ExamSlotTabs::nameSlot(QWidget *area, int slot)
{
    const QChar answer = m_session.answer(slot);
    const QString given = answer == QLatin1Char('V')   ? QStringLiteral("risposta data: Vero")
                          : answer == QLatin1Char('F') ? QStringLiteral("risposta data: Falso")
                                                       : QStringLiteral("senza risposta");
    const QString shown = slot == m_session.currentSlot() ? QStringLiteral(", in vista") : QString();
    ScreenReader::name(area, QStringLiteral("Domanda %1 di %2, %3%4").arg(slot + 1).arg(kPaperSlots).arg(given, shown));
}

void ExamSlotTabs::show(int s, int previous)
{
    const int page = ExamSession::pageOf(s);
    // Page titles are recoloured only on the first show or when the page changes.
    if (previous < 0 || ExamSession::pageOf(previous) != page) {
        for (QLabel *title : std::as_const(m_pageTitles))
            Controls::setTextColor(title, kInactive);
        Controls::setTextColor(m_pageTitles.at(page), kRed);
    }
    for (int b = 0; b < ExamSession::kSlotsPerPage; ++b) {
        const int slot = page * ExamSession::kSlotsPerPage + b;
        QLabel *number = m_tabNumbers.at(b);
        Design::setTag(number, slot + 1);
        number->setText(QString::number(slot + 1));
        Controls::setTextColor(number, kInactive);
        // A tab copies its strip box's fill; a white fill gets a black border, while an answered
        // colour also becomes the border.
        const QColor fill = m_strip.at(slot)->fillColor();
        m_tabs.at(b)->setFillColor(fill);
        m_tabs.at(b)->setBorderColor(fill == Qt::white ? QColor(Qt::black) : fill);
        nameSlot(m_tabAreas.at(b), slot);
    }
    // The tab of the slot on show turns red: slot 23 is tab 3 of its page.
    Controls::setTextColor(m_tabNumbers.at(s % ExamSession::kSlotsPerPage), kRed);
    // Only the tab of the slot on show takes Tab, which moves the single tab stop with the
    // statement.
    for (int b = 0; b < ExamSession::kSlotsPerPage; ++b)
        m_tabAreas.at(b)->setFocusPolicy(b == s % ExamSession::kSlotsPerPage ? Qt::TabFocus : Qt::NoFocus);
    for (QLabel *number : std::as_const(m_stripNumbers))
        Controls::setTextColor(number, kInactive);
    Controls::setTextColor(m_stripNumbers.at(s), kRed);
    // Only the previous and the new strip boxes are renamed, since ", in vista" changes only on
    // them.
    for (int slot : {previous, s}) {
        if (slot >= 0)
            nameSlot(m_stripAreas.at(slot), slot);
    }
}

void ExamSlotTabs::markAnswered(int slot)
{
    ShapeWidget *box = m_strip.at(slot);
    box->setFillColor(kBack);
    box->setBorderColor(kBack);
    // The tab index is taken within the page of the slot, so the tab coloured is the one for the
    // page on show.
    ShapeWidget *tab = m_tabs.at(slot % ExamSession::kSlotsPerPage);
    tab->setFillColor(kBack);
    tab->setBorderColor(kBack);
    nameSlot(m_tabAreas.at(slot % ExamSession::kSlotsPerPage), slot);
    nameSlot(m_stripAreas.at(slot), slot);
}

QWidget *ExamSlotTabs::tabStop() const
{
    const int s = m_session.currentSlot();
    // With no slot on show, the first statement tab is the tab stop.
    return m_tabAreas.at(s < 0 ? 0 : s % ExamSession::kSlotsPerPage);
}

bool ExamSlotTabs::holdsFocus() const
{
    const QWidget *focused = m_form->focusWidget();
    // Only the ten statement tabs count as holding the focus; page tabs and strip boxes take no
    // focus.
    return std::any_of(m_tabAreas.cbegin(), m_tabAreas.cend(), [focused](const QWidget *tab) { return tab == focused; });
}
