#pragma once

#include <QDialog>

struct Category;

// The question-count form of a category's bank ("ConteggiQuiz" for AB, "ConteggiQuizAM"
// for AM): a grid of labels with, for each chapter, its question stems, true and false
// statements and their sum, and a totals row. Closed with its close box.
class QuestionCountDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QuestionCountDialog(const Category &category, QWidget *parent = nullptr);
};
