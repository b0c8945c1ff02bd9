#pragma once

#include <QObject>
#include <QVector>

class ExamSession;
class ImageBox;
class QLabel;
class QWidget;
class ShapeWidget;

// The exam screen's ways to a statement: the three page tabs ("Domande da 1 a 10"), the
// ten statement tabs of the page on show and the answer strip of all thirty. Each is a
// click area that screen readers name with its statement and the answer given
// ("Domanda 7 di 30, risposta data: Vero"). Tab reaches one of them only, the tab of the
// statement on show, and the screen's arrows move from statement to statement; the page
// tabs and the strip, which lead to the same statements, take no focus. The controls lie
// on the form.
class ExamSlotTabs : public QObject
{
    Q_OBJECT
public:
    ExamSlotTabs(QWidget *form, const ExamSession &session);

    // Draws the tabs for slot s coming on show after slot previous (-1 for none): the
    // page's title and the statement's numbers turn red, the tabs take the page's
    // numbers and answer colours.
    void show(int s, int previous);
    // Colours the strip box and the tab of an answered slot with the form's colour.
    void markAnswered(int slot);

    // The one tile that Tab reaches: the tab of the statement on show.
    QWidget *tabStop() const;
    // Whether a tile has the form's focus.
    bool holdsFocus() const;

signals:
    // A tab or strip box asks for that slot; a page tab, for the first of its page.
    void slotChosen(int slot);

private:
    void nameSlot(QWidget *area, int slot);

    QWidget *m_form;
    const ExamSession &m_session;
    QVector<QLabel *> m_pageTitles;
    QVector<QLabel *> m_tabNumbers;
    QVector<ShapeWidget *> m_tabs;
    QVector<ImageBox *> m_tabAreas;
    QVector<ShapeWidget *> m_strip;
    QVector<QLabel *> m_stripNumbers;
    QVector<ImageBox *> m_stripAreas;
};
