/*
 * Reads a record's texts from character 31 on, one per language, separated by tabs, and builds the
 * code shown with its figure.
 */
#include "core/QuestionRecord.h"

QStringList QuestionRecord::questionTexts() const
{
    // A record of 30 characters or fewer yields one empty text, so text() can always fall back to
    // element 0.
    if (m_line.size() <= 30)
        return {QString()};
    return m_line.mid(30).split(QLatin1Char('\t'));
}

QString QuestionRecord::text(int languageIndex) const
{
    const QStringList texts = questionTexts();
    if (languageIndex >= 0 && languageIndex < texts.size())
        return texts.at(languageIndex);
    return texts.at(0);
}

QString QuestionRecord::codeAndFigure() const
{
    const int figure = figureNumber();
    return figure > 0 ? QStringLiteral("%1 Fig. %2").arg(questionCode()).arg(figure) : questionCode();
}
