#pragma once

#include <QObject>

class ImageBox;
class QLabel;
class QWidget;
class ReviewRows;
class ShapeWidget;

// The review screen's enlarged view of one row: its figure three times as large and its
// text in a larger font on a white panel framed in blue, with the speaker and the
// answer mark, over a click-catcher that covers the form and closes the view.
class EnlargedView : public QObject
{
    Q_OBJECT
public:
    // Builds the hidden controls on the form, above those made before.
    explicit EnlargedView(QWidget *form);

    bool isOpen() const;
    // Opens the view of a row within the frame of the list; given is the answer of the
    // row's statement ("V", "F" or a space), factor the form's scale.
    void open(const ReviewRows &rows, int row, const QRect &listFrame, QChar given, double factor);
    void close();
    // The row on show, kept in the speaker's Tag.
    int row() const;

signals:
    void closeClicked();
    void speakerClicked();

private:
    QWidget *m_form;
    ShapeWidget *m_imgBrd = nullptr;
    QLabel *m_imgCor = nullptr;
    ImageBox *m_imgBig = nullptr;
    QLabel *m_txtBig = nullptr;
    ImageBox *m_sfondo = nullptr;
    ImageBox *m_audioII = nullptr;
    ShapeWidget *m_rettG = nullptr;
    QLabel *m_risp = nullptr;
};
