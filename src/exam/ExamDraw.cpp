/*
 * Draws exam papers from one category's bank. draw repeats whole attempts, each filled by
 * drawByChapter or drawRevised, and shuffles a filled paper with mix. Both drawers fill slots in
 * order, keep sets of what the paper already uses, and try random picks before falling back to
 * listing every index that still fits. The Outcome tells draw whether another attempt can help:
 * Blocked retries, and BadData stops at once. revisedCandidateGroups reads the raw record bytes
 * once for all revised groups.
 */
#include "exam/ExamDraw.h"

#include "core/ChapterTable.h"
#include "core/QuestionBank.h"
#include "core/QuestionRecord.h"
#include "platform/Random.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// The figure a record shows, as the text that clashes with another slot's; empty for a
// record without a figure ("000", or a blank field), which never clashes.
QString figureKey(const QuestionRecord &record)
{
    const QString text = record.figureText();
    // A figure field that is blank or "000" returns empty, so it is never added to the figure set.
    if (text.trimmed().isEmpty() || text == QLatin1String("000"))
        return QString();
    return text;
}

} // namespace

int mixingPasses(PaperKind kind)
{
    return kind == PaperKind::AB ? 4 : 1;
}

ExamDraw::ExamDraw(const Category &category, Random &random)
    : m_bank(category.bank), m_chapters(category.chapters), m_random(random), m_bankFileName(category.bankFile)
{
}

bool ExamDraw::draw(PaperKind kind, QVector<qint16> *paper, QString *error)
{
    // Each attempt starts from a zeroed paper, so slots from a failed attempt never carry over.
    for (int attempt = 0; attempt < kPaperAttempts; ++attempt) {
        *paper = QVector<qint16>(kPaperSlots, 0);
        const Outcome outcome = kind == PaperKind::RevisedAB ? drawRevised(*paper, error)
                                                             : drawByChapter(kind, *paper, error);
        if (outcome == Outcome::Filled) {
            mix(*paper, mixingPasses(kind));
            return true;
        }
        // BadData cannot change on another attempt, so the loop stops. Blocked may clear with
        // different earlier picks. When every attempt fails, the message of the last attempt stays
        // in *error.
        if (outcome == Outcome::BadData)
            break;
    }
    *paper = QVector<qint16>(kPaperSlots, 0);
    return false;
}

ExamDraw::Outcome ExamDraw::drawByChapter(PaperKind kind, QVector<qint16> &paper, QString *error)
{
    const QVector<int> &chapters = slotChapters(kind);
    QSet<QString> keys;
    QSet<QString> figures;
    for (int s = 0; s < kPaperSlots; ++s) {
        const int chapter = chapters.at(s);
        const std::optional<ChapterRange> range = m_chapters.find(chapter);
        if (!range) {
            *error = QStringLiteral("Non è possibile comporre la scheda d'esame: il capitolo %1 manca dalla tabella "
                                    "dei capitoli di %2.")
                         .arg(chapter)
                         .arg(m_bankFileName);
            return Outcome::BadData;
        }
        // The range must lie within 1 to lastIndex before any record is read. A range of 40 to 35,
        // or one ending at 900 in an 850-record bank, stops the draw.
        if (range->first < 1 || range->first > range->last || range->last > m_bank.lastIndex()) {
            *error = QStringLiteral("Non è possibile comporre la scheda d'esame: il capitolo %1 occupa le domande da "
                                    "%2 a %3, ma il file delle domande %4 ne contiene %5.")
                         .arg(chapter)
                         .arg(range->first)
                         .arg(range->last)
                         .arg(m_bankFileName)
                         .arg(m_bank.lastIndex());
            return Outcome::BadData;
        }
        // A record fits when its block key is unused and its figure, if it has one, is unused.
        // Records without a figure never clash on figure.
        const auto fits = [&](int index) {
            const QuestionRecord record(m_bank.record(index));
            const QString figure = figureKey(record);
            return !keys.contains(record.blockKey()) && (figure.isEmpty() || !figures.contains(figure));
        };

        int chosen = -1;
        // Up to kRedrawsPerSlot random picks are tried, and the first that fits is kept.
        for (int tries = 0; tries < kRedrawsPerSlot && chosen < 0; ++tries) {
            const int r = m_random.between(range->first, range->last);
            if (fits(r))
                chosen = r;
        }
        // As a fallback, every fitting index of the range is listed and one is picked from the
        // list. An empty list means earlier slots used up the chapter, which a fresh attempt may
        // avoid, hence Blocked.
        if (chosen < 0) {
            QVector<int> fitting;
            for (int i = range->first; i <= range->last; ++i) {
                if (fits(i))
                    fitting << i;
            }
            if (fitting.isEmpty()) {
                *error = shortfallMessage(kind, chapter);
                return Outcome::Blocked;
            }
            chosen = fitting.at(m_random.between(0, int(fitting.size()) - 1));
        }

        // The chosen record's key and figure join the sets, so later slots of any chapter avoid
        // them.
        const QuestionRecord record(m_bank.record(chosen));
        paper[s] = qint16(chosen);
        keys.insert(record.blockKey());
        const QString figure = figureKey(record);
        if (!figure.isEmpty())
            figures.insert(figure);
    }
    return Outcome::Filled;
}

QVector<int> ExamDraw::revisedCandidates(int group) const
{
    // Groups are 1-based: group 1 is element 0.
    return revisedCandidateGroups().at(group - 1);
}

// One pass over the bank's bytes for all the groups: a record is Windows-1252, one byte
// a character, so its key and mark are compared where they lie without decoding it.
QVector<QVector<int>> ExamDraw::revisedCandidateGroups() const
{
    // The table is built once per process. Each key maps to a bit mask of the groups that list it,
    // bit g-1 for group g, so a key shared by groups 1 and 3 maps to 5.
    static const QHash<QByteArray, int> groupsOfKey = [] {
        QHash<QByteArray, int> groups;
        for (int g = 1; g <= kRevisedGroups; ++g) {
            for (const QString &key : revisedGroupKeys(g))
                groups[key.toLatin1()] |= 1 << (g - 1);
        }
        return groups;
    }();
    constexpr qsizetype keyLength = 5;
    constexpr qsizetype markAt = 15;
    QVector<QVector<int>> candidates(kRevisedGroups);
    const int last = m_bank.lastIndex();
    for (int i = 1; i <= last; ++i) {
        const QByteArrayView bytes = m_bank.recordBytes(i);
        // Records of 15 bytes or fewer cannot hold the mark at offset 15 and are skipped, as is
        // any mark other than R.
        if (bytes.size() <= markAt || bytes.at(markAt) != 'R')
            continue;
        // The first 5 bytes are looked up without copying, and an unlisted key gives mask 0, so
        // its record joins no group. The loop walks bits until the shifted mask is zero: mask 5
        // adds the index to groups 0 and 2.
        const int groups = groupsOfKey.value(QByteArray::fromRawData(bytes.data(), keyLength));
        for (int g = 0; groups >> g; ++g) {
            if (groups & (1 << g))
                candidates[g] << i;
        }
    }
    return candidates;
}

ExamDraw::Outcome ExamDraw::drawRevised(QVector<qint16> &paper, QString *error)
{
    const QVector<int> &groups = slotChapters(PaperKind::RevisedAB);
    // Candidates are computed once per attempt and shared by all slots.
    const QVector<QVector<int>> candidatesOfGroup = revisedCandidateGroups();
    constexpr qsizetype codeLength = 8;
    QSet<QByteArray> codes;
    for (int s = 0; s < kPaperSlots; ++s) {
        const int group = groups.at(s);
        const QVector<int> &candidates = candidatesOfGroup.at(group - 1);
        // A group with no candidates is bad data, since no redraw can fill it.
        if (candidates.isEmpty()) {
            *error = shortfallMessage(PaperKind::RevisedAB, group);
            return Outcome::BadData;
        }
        // A record's code is its first 8 bytes, or the whole record if it is shorter. Each chosen
        // code joins the set, so no code appears twice on the paper.
        const auto code = [&](int index) {
            const QByteArrayView bytes = m_bank.recordBytes(index);
            return bytes.first(std::min(codeLength, bytes.size())).toByteArray();
        };
        const auto fits = [&](int index) { return !codes.contains(code(index)); };
        const int lastPosition = int(candidates.size()) - 1;

        int chosen = -1;
        for (int tries = 0; tries < kRedrawsPerSlot && chosen < 0; ++tries) {
            const int r = candidates.at(m_random.between(0, lastPosition));
            if (fits(r))
                chosen = r;
        }
        if (chosen < 0) {
            QVector<int> fitting;
            for (int c : candidates) {
                if (fits(c))
                    fitting << c;
            }
            if (fitting.isEmpty()) {
                // Codes never clash across groups, so drawing again cannot help.
                *error = shortfallMessage(PaperKind::RevisedAB, group);
                return Outcome::BadData;
            }
            chosen = fitting.at(m_random.between(0, int(fitting.size()) - 1));
        }
        paper[s] = qint16(chosen);
        codes.insert(code(chosen));
    }
    return Outcome::Filled;
}

void ExamDraw::mix(QVector<qint16> &paper, int passes)
{
    for (int p = 0; p < passes; ++p) {
        // Each pass swaps every slot with a slot picked at random from the whole paper.
        for (int i = 0; i < kPaperSlots; ++i)
            std::swap(paper[i], paper[m_random.between(0, kPaperSlots - 1)]);
    }
}

QString ExamDraw::shortfallMessage(PaperKind kind, int chapterOrGroup) const
{
    // needed counts the slots the paper's layout gives to that chapter or group, for example three
    // for a revised group.
    const int needed = int(slotChapters(kind).count(chapterOrGroup));
    if (kind == PaperKind::RevisedAB) {
        return QStringLiteral("Non è possibile comporre la scheda d'esame di revisione: il gruppo %1 non ha almeno "
                              "%2 domande contrassegnate \"R\" con codici diversi nel file delle domande %3.")
            .arg(chapterOrGroup)
            .arg(needed)
            .arg(m_bankFileName);
    }
    return QStringLiteral("Non è possibile comporre la scheda d'esame: il capitolo %1 del file delle domande %2 non "
                          "ha almeno %3 domande con argomento e figura diversi.")
        .arg(chapterOrGroup)
        .arg(m_bankFileName)
        .arg(needed);
}
