// Feeds arbitrary bytes to the reader of "limiti vel.txt" as the exercise reads them
// (Windows-1252, at most 32768 bytes), then plays the exercise on what it accepted. Every
// question must hold together (category 01-16 and offered, a speed with a sign, a text,
// its line inside the file), every fault must say where and why, and the exercise must
// take any sequence of clicks on any such file.
#include "exercises/SpeedLimitFile.h"
#include "exercises/SpeedLimitQuiz.h"
#include "platform/Cp1252.h"
#include "platform/Random.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > std::size_t(SpeedLimitFile::kMaxBytes))
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = Cp1252::decode(bytes);
    const SpeedLimitFile file = SpeedLimitFile::parse(text);
    const qsizetype lines = text.count(QLatin1String("\r\n")) + 1;

    for (const SpeedQuestion &q : file.questions()) {
        if (q.category < 1 || q.category > SpeedLimitFile::kCategories || !SpeedLimitFile::signedSpeeds().contains(q.speed)
            || q.text.trimmed().isEmpty() || q.line < 1 || q.line > lines || q.text.contains(QLatin1Char('\r'))
            || file.leftOut().contains(q.category))
            std::abort();
    }
    for (const FileProblem &p : file.problems()) {
        if (p.reason.isEmpty() || p.line < 0 || p.line > lines)
            std::abort();
    }

    MersenneRandom random(size);
    SpeedLimitQuiz quiz(file, random);
    const QVector<int> &speeds = SpeedLimitFile::signedSpeeds();
    for (std::size_t i = 0; i < size && i < 64; ++i) {
        const int b = data[i];
        switch (b % 4) {
        case 0:
            quiz.selectCategory(b / 4 % 18);
            break;
        case 1:
            quiz.selectQuestion(b / 4 % 19);
            break;
        case 2:
            quiz.answer(speeds.at(b / 4 % speeds.size()));
            break;
        default:
            quiz.showSolution();
            break;
        }
        const int c = quiz.currentCategory();
        if (quiz.currentQuestion() > quiz.questionCount(c) || quiz.questionCount(c) > SpeedLimitQuiz::kShown)
            std::abort();
        quiz.text();
    }
    return 0;
}
