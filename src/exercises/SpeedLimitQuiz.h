#pragma once

#include "exercises/SpeedLimitFile.h"

#include <QVector>

class Random;

// The speed-limit exercise: 16 categories of questions, each category's questions
// shuffled when the exercise opens and at most 17 of them asked. A category the file
// leaves out has no question and cannot be chosen. The first answer to a question
// counts; a right first answer moves on, after the last question of a category to the
// first of the next category offered. Each category cell keeps a state that is settled
// when the candidate leaves the category.
class SpeedLimitQuiz
{
public:
    static constexpr int kCategories = SpeedLimitFile::kCategories;
    static constexpr int kShown = 17;

    // The face of a question button.
    enum class Face { Grey, Green, Red, Yellow };
    // The state a category cell keeps: grey and amber are settled again on every
    // leaving, red and green are final.
    enum class Cell { Grey, Amber, Red, Green };
    // The background of the question text.
    enum class Background { White, Green, Red };

    struct Outcome
    {
        bool right = false;
        // The right first answer was the last of its category, and the next category
        // is now current.
        bool nextCategory = false;
    };

    // Shuffles each category of the file with the generator, category 01 first.
    SpeedLimitQuiz(const SpeedLimitFile &file, Random &random);

    // Category 1-16 and question 1-17; 0 before the first selection.
    int currentCategory() const { return m_category; }
    int currentQuestion() const { return m_question; }
    // The first category offered; 0 when the file offers none.
    int firstCategory() const;
    // How many questions category c shows (1-17; 0 for a category left out).
    int questionCount(int c) const { return c >= 1 && c <= kCategories ? int(m_questions.at(c - 1).size()) : 0; }
    const SpeedQuestion &question(int c, int q) const { return m_questions.at(c - 1).at(q - 1); }
    Face face(int c, int q) const;
    Cell cell(int c) const { return m_cells.at(c - 1); }

    // The current question's text, each "$" a line break.
    QString text() const;
    // The speed whose sign is shown beside the text; 0 for none.
    int shownSpeed() const { return m_shownSpeed; }
    Background background() const { return m_background; }

    // Makes category c current and shows its first question, after settling the state of
    // the category left. False when c is already current or not offered.
    bool selectCategory(int c);
    // Shows question q of the current category; false when it is already shown.
    bool selectQuestion(int q);
    // The candidate clicks the sign of speed v: the sign and the verdict are shown; only
    // the first answer to a question is kept, and a right one moves on.
    Outcome answer(int v);
    // Shows the right sign; an unanswered question is marked as solved by the solution.
    void showSolution();

private:
    struct Answer
    {
        int speed = 0; // 0: not answered
        bool bySolution = false;
    };

    Answer &answerOf(int c, int q) { return m_answers[c - 1][q - 1]; }
    const Answer &answerOf(int c, int q) const { return m_answers.at(c - 1).at(q - 1); }
    void settleCell(int c);
    void showAnswer();
    bool moveOn();

    QVector<QVector<SpeedQuestion>> m_questions;
    QVector<QVector<Answer>> m_answers;
    QVector<Cell> m_cells;
    int m_category = 0;
    int m_question = 0;
    int m_shownSpeed = 0;
    Background m_background = Background::White;
};
