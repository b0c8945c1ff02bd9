#pragma once

#include <QObject>
#include <QVector>

class ExamSession;
class ImageBox;
class LineWidget;
class QLabel;
class QWidget;
class ReviewState;
class ShapeWidget;

// The four rows of the review screen, on the form: each statement's number, figure,
// text, code, speaker and the mark behind the answer given, in the grid of answer
// columns. A row's text is the control that Tab reaches for the row (its number speaks
// through it): screen readers hear "Domanda 5, risposta data: Vero" and the statement.
class ReviewRows : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRows = 4;

    ReviewRows(QWidget *form, const ExamSession &session);

    // Puts each row's code, and with narration its speaker left of it, in the
    // bottom-right corner of its text. Done before the form is scaled.
    void placeCorners(bool narration);
    // Shows the four rows from the review's top row, in a language. A row control that
    // has the focus keeps it while it stays on show; else the focus goes to its row's text.
    void show(const ReviewState &review, int languageIndex);

    QLabel *number(int row) const { return m_domLa.at(row); }
    QLabel *text(int row) const { return m_testo.at(row); }
    ImageBox *figure(int row) const { return m_img.at(row); }
    ImageBox *speaker(int row) const { return m_audio.at(row); }
    ShapeWidget *mark(int row) const { return m_rett.at(row); }
    QLabel *letter(int row, bool isTrue) const { return (isTrue ? m_rispV : m_rispF).at(row); }

signals:
    void numberClicked(int row);
    void textClicked(int row);
    void figureClicked(int row);
    void speakerClicked(int row);

private:
    void nameRow(int row, int slot, const ReviewState &review);
    // The row of a figure, speaker or text; -1 for any other control.
    int rowOf(const QWidget *control) const;

    const ExamSession &m_session;
    QVector<QLabel *> m_domLa;
    QVector<ImageBox *> m_img;
    QVector<QLabel *> m_testo;
    QVector<QLabel *> m_codice;
    QVector<ImageBox *> m_audio;
    QVector<QLabel *> m_rispV;
    QVector<QLabel *> m_rispF;
    QVector<ShapeWidget *> m_rett;
    LineWidget *m_lineaVero = nullptr;
    LineWidget *m_lineaFalso = nullptr;
};
