/*
 * Runs the speed-limit quiz over the questions a SpeedLimitFile offers, with m_questions and
 * m_answers indexed in parallel by category and question. selectCategory() and selectQuestion()
 * move the current position. answer() and showSolution() store only a question's first answer, and
 * face() and settleCell() read those answers back as button and cell colours. Until a category is
 * selected, answer() and showSolution() do nothing.
 */
#include "exercises/SpeedLimitQuiz.h"

#include "platform/Random.h"

#include <utility>

SpeedLimitQuiz::SpeedLimitQuiz(const SpeedLimitFile &file, Random &random) : m_cells(kCategories, Cell::Grey)
{
    for (int c = 1; c <= kCategories; ++c) {
        QVector<SpeedQuestion> questions = file.questionsOf(c);
        // last is -1 for an empty category, so no swap is made.
        const int last = int(questions.size()) - 1;
        // Shuffling comes before truncation, so the 17 questions kept are drawn from the whole
        // category.
        for (int i = 0; i <= last; ++i)
            std::swap(questions[i], questions[random.between(0, last)]);
        if (questions.size() > kShown)
            questions.resize(kShown);
        // The answers are sized to the kept questions, which keeps both vectors parallel.
        m_answers.append(QVector<Answer>(questions.size()));
        m_questions.append(questions);
    }
}

SpeedLimitQuiz::Face SpeedLimitQuiz::face(int c, int q) const
{
    const Answer &a = answerOf(c, q);
    if (a.speed == 0)
        return Face::Grey;
    if (a.speed != question(c, q).speed)
        return Face::Red;
    // showSolution() stores the right speed, so a question solved that way is never shown red.
    return a.bySolution ? Face::Yellow : Face::Green;
}

QString SpeedLimitQuiz::text() const
{
    if (m_question == 0)
        return QString();
    QString shown = question(m_category, m_question).text;
    // Each "$" becomes a newline, so "a$b" shows on two lines.
    return shown.replace(QLatin1Char('$'), QLatin1Char('\n'));
}

int SpeedLimitQuiz::firstCategory() const
{
    for (int c = 1; c <= kCategories; ++c) {
        if (questionCount(c) > 0)
            return c;
    }
    return 0;
}

bool SpeedLimitQuiz::selectCategory(int c)
{
    // Reselecting the current category neither settles nor resets it.
    if (c == m_category || questionCount(c) == 0)
        return false;
    if (m_category != 0)
        settleCell(m_category);
    m_category = c;
    // m_question is cleared first so that selectQuestion(1) does not reject question 1 as already
    // shown.
    m_question = 0;
    selectQuestion(1);
    return true;
}

// Red and green are final. Otherwise a red button makes the cell red, a yellow one
// amber, a grey one (with neither) leaves it grey, and all green make it green.
void SpeedLimitQuiz::settleCell(int c)
{
    Cell &cell = m_cells[c - 1];
    if (cell != Cell::Grey && cell != Cell::Amber)
        return;
    Cell settled = Cell::Green;
    // Faces green, yellow, grey settle amber; green, grey settle grey; any red settles red at
    // once.
    for (int q = 1; q <= questionCount(c); ++q) {
        const Face f = face(c, q);
        if (f == Face::Red) {
            settled = Cell::Red;
            break;
        }
        if (f == Face::Yellow)
            settled = Cell::Amber;
        else if (f == Face::Grey && settled == Cell::Green)
            settled = Cell::Grey;
    }
    cell = settled;
}

bool SpeedLimitQuiz::selectQuestion(int q)
{
    if (q == m_question || m_category == 0 || q < 1 || q > questionCount(m_category))
        return false;
    m_question = q;
    showAnswer();
    return true;
}

void SpeedLimitQuiz::showAnswer()
{
    // The question's stored answer sets the sign and background, with white when it is unanswered.
    const Answer &a = answerOf(m_category, m_question);
    m_shownSpeed = a.speed;
    if (a.speed == 0)
        m_background = Background::White;
    else
        m_background = a.speed == question(m_category, m_question).speed ? Background::Green : Background::Red;
}

SpeedLimitQuiz::Outcome SpeedLimitQuiz::answer(int v)
{
    if (m_question == 0)
        return {};
    Outcome outcome;
    outcome.right = v == question(m_category, m_question).speed;
    // Every click shows its sign and verdict, though only an unanswered question stores it.
    m_shownSpeed = v;
    m_background = outcome.right ? Background::Green : Background::Red;
    Answer &a = answerOf(m_category, m_question);
    // A right click after a wrong first answer shows green but does not move on.
    if (a.speed == 0) {
        a.speed = v;
        if (outcome.right)
            outcome.nextCategory = moveOn();
    }
    return outcome;
}

// After a right first answer: the next question, or after the last one of a category
// the first question of the next category offered. The last category offered stays on
// its last question.
bool SpeedLimitQuiz::moveOn()
{
    if (m_question < questionCount(m_category)) {
        selectQuestion(m_question + 1);
        return false;
    }
    // selectCategory() refuses categories without questions, so the first offered category after
    // the current one is taken.
    for (int c = m_category + 1; c <= kCategories; ++c) {
        if (selectCategory(c))
            return true;
    }
    return false;
}

void SpeedLimitQuiz::showSolution()
{
    if (m_question == 0)
        return;
    const int right = question(m_category, m_question).speed;
    m_shownSpeed = right;
    m_background = Background::Green;
    Answer &a = answerOf(m_category, m_question);
    // A stored wrong answer is kept, so the button stays red after the solution is shown.
    if (a.speed == 0)
        a = {right, true};
}
