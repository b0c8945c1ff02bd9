#pragma once

#include <QObject>

class ImageBox;
class LineWidget;
class QWidget;

// The exam screen's answer buttons, "Vero" and "Falso" under their captions, and the
// cross drawn on the answer given. Screen readers hear them as buttons, checked while
// theirs is the answer given, and described by the statement on show.
class ExamAnswers : public QObject
{
    Q_OBJECT
public:
    explicit ExamAnswers(QWidget *form);

    ImageBox *vero() const { return m_vero; }
    ImageBox *falso() const { return m_falso; }

    // A new statement on show, unanswered ('V' or 'F' once answered); description is
    // what screen readers hear with either button.
    void showStatement(const QString &description, QChar given);
    // Draws the cross on the answer given and checks its button.
    void mark(QChar given);

signals:
    void answered(bool isTrue);

private:
    ImageBox *m_vero;
    ImageBox *m_falso;
    LineWidget *m_line1;
    LineWidget *m_line2;
};
