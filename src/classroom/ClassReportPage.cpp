/*
 * Turns a ClassReport into a self-contained HTML page, and that same page into an A4 landscape
 * PDF. html assembles a fixed style sheet, a candidates table whose error charts are PNGs painted
 * by errorChart and embedded as base64 data URLs, and a chapters table whose bars are built from
 * table cells. writeHtml saves the page as UTF-8. writePdf lays the page out with QTextDocument
 * and paints it slice by slice, with a numbered footer on each page. Both writers go through
 * writeFile, so the target is replaced only on commit, and every chart in one report shares the
 * scale from chartTop.
 */
#include "classroom/ClassReportPage.h"

#include "classroom/ClassReport.h"
#include "core/SystemError.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The chart's size in CSS pixels as placed in the page. The PNG is painted kChartScale times
// larger, so it stays sharp when printed.
constexpr int kChartWidth = 200;
constexpr int kChartHeight = 40;
constexpr int kChartScale = 2;
constexpr int kBarWidth = 120; // the chapters' bars
// Draws the dashed limit and fills the notes; the bar colours come from each exam's passed flag,
// not from this number.
constexpr int kMaxPassingErrors = 3;
// CSS pixels per inch, used to map the page layout onto the PDF writer's resolution.
constexpr double kCssDpi = 96.0;

const QString kTitle = QStringLiteral("Preparazione della classe all'esame di teoria");

const QColor kPassed(0, 150, 0);
const QColor kFailed(192, 0, 0);
const QColor kPassLine(0, 110, 0);
const QColor kBaseLine(160, 160, 160);

// The classes pronto, quasi and nonpronto are the names readinessClass returns. writePdf sets its
// own page layout on the writer.
const QString kStyle = QStringLiteral(
    "@page { size: A4 landscape; margin: 12mm; }\n"
    "body { font-family: 'Liberation Sans', Arial, sans-serif; font-size: 10pt; color: #000000; }\n"
    "h1 { font-size: 16pt; margin-bottom: 2px; }\n"
    "h2 { font-size: 12.5pt; margin-top: 18px; margin-bottom: 6px; }\n"
    "p.nota { font-size: 9pt; color: #404040; margin-top: 2px; margin-bottom: 2px; }\n"
    "table.dati { border-collapse: collapse; }\n"
    "table.dati th { background-color: #1f3864; color: #ffffff; font-weight: bold; text-align: left; padding: 4px 6px; }\n"
    "table.dati td { padding: 3px 6px; border-bottom: 1px solid #c8c8c8; vertical-align: middle; }\n"
    "td.num, th.num { text-align: right; }\n"
    "td.pronto { background-color: #c6efce; color: #005a00; font-weight: bold; }\n"
    "td.quasi { background-color: #ffe699; color: #6b4f00; font-weight: bold; }\n"
    "td.nonpronto { background-color: #ffc7ce; color: #9c0006; font-weight: bold; }\n"
    "td.vuoto { color: #707070; }\n"
    "p.firma { font-size: 8pt; color: #606060; margin-top: 14px; }\n");

// Codes, names and chapter captions pass through this before entering the HTML.
QString text(const QString &plain)
{
    return plain.toHtmlEscaped();
}

QString percentText(double percent)
{
    // lround rounds halves away from zero: 47.5 gives "48%".
    return QStringLiteral("%1%").arg(std::lround(percent));
}

QString readinessClass(Readiness readiness)
{
    // Any value the switch does not return for falls to "nonpronto", the same as NotReady.
    switch (readiness) {
    case Readiness::Ready:
        return QStringLiteral("pronto");
    case Readiness::Almost:
        return QStringLiteral("quasi");
    case Readiness::NotReady:
        break;
    }
    return QStringLiteral("nonpronto");
}

// The errors at the top of every chart of the report: at least 10, then whole fives
// above the worst exam shown, so the charts compare at a glance.
int chartTop(const ClassReport &report)
{
    int worst = 0;
    for (const CandidateReport &c : report.candidates) {
        for (const ExamEntry &e : c.latestExams)
            worst = std::max(worst, e.errors);
    }
    // Rounds up to a multiple of five with a floor of 10: a worst of 8 gives 10, 12 gives 15, 15
    // stays 15, and 16 gives 20.
    return std::max(10, (worst + 4) / 5 * 5);
}

QString pngDataUrl(const QImage &image)
{
    // A QBuffer over png lets QImage::save write the PNG into memory, and the data URL then keeps
    // the page a single file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString chartCell(const CandidateReport &c, int top)
{
    // A candidate without exams gets a text cell instead of an image, so the row keeps its number
    // of columns.
    if (c.latestExams.isEmpty())
        return QStringLiteral("<td class=\"vuoto\">nessun esame</td>");
    QStringList errors;
    for (const ExamEntry &e : c.latestExams)
        errors << QString::number(e.errors);
    // The alt text lists the same error counts, oldest first, so the numbers can be read without
    // the image.
    const QString alt = QStringLiteral("Errori negli ultimi %1 esami: %2").arg(c.latestExams.size()).arg(errors.join(QStringLiteral(", ")));
    // The width and height attributes place the double-sized PNG at its CSS size.
    return QStringLiteral("<td><img src=\"%1\" width=\"%2\" height=\"%3\" alt=\"%4\"></td>")
        .arg(pngDataUrl(ClassReportPage::errorChart(c.latestExams, top)))
        .arg(kChartWidth)
        .arg(kChartHeight)
        .arg(alt);
}

QString ruleNote(const ReadinessRule &rule)
{
    // almostFrom is just over half of minPassed: minPassed 5 gives 3, so QUASI reads "da 3 a 4".
    // With minPassed 1 or 2, almostFrom is not below minPassed and the QUASI clause is left out.
    const int almostFrom = rule.minPassed / 2 + 1;
    QString note = QStringLiteral("<b>PRONTO</b>: almeno %1 esami superati negli ultimi %2").arg(rule.minPassed).arg(rule.last);
    if (almostFrom < rule.minPassed)
        note += QStringLiteral("; <b>QUASI</b>: da %1 a %2").arg(almostFrom).arg(rule.minPassed - 1);
    note += QStringLiteral("; <b>NON PRONTO</b>: meno. Un esame è superato con al massimo %1 errori.").arg(kMaxPassingErrors);
    return note;
}

void appendCandidates(QStringList &page, const ClassReport &report)
{
    // Computed once, so every row's chart is drawn against the same top.
    const int top = chartTop(report);
    page << QStringLiteral("<h2>Allievi, dal meno pronto</h2>")
         << QStringLiteral("<p class=\"nota\">%1</p>").arg(ruleNote(report.rule))
         << QStringLiteral("<p class=\"nota\">Il capitolo più debole è quello con la quota più alta di risposte errate fra"
                           " quelli con almeno %1 risposte, negli esami e nelle esercitazioni. Il grafico mostra gli errori"
                           " degli ultimi %2 esami, dal più vecchio; la linea tratteggiata è il limite di %3 errori, la scala"
                           " arriva a %4.</p>")
                .arg(ChapterScore::kMinAnswersToJudge)
                .arg(ClassReport::kChartExams)
                .arg(kMaxPassingErrors)
                .arg(top)
         << QStringLiteral("<table class=\"dati\" cellspacing=\"0\" cellpadding=\"4\">")
         << QStringLiteral("<thead><tr><th>Codice</th><th>Allievo</th><th class=\"num\">Esami<br>ultimi %1 giorni</th>"
                           "<th class=\"num\">Superati<br>ultimi %2</th><th class=\"num\">Errori medi<br>ultimi %2</th>"
                           "<th>Capitolo più debole</th><th>Preparazione</th>%3<th>Errori per esame</th></tr></thead>")
                .arg(ClassReport::kRecentDays)
                .arg(report.rule.last)
                .arg(report.hasPass() ? QStringLiteral("<th>Probabilità<br>di superare</th>") : QString())
         << QStringLiteral("<tbody>");
    for (const CandidateReport &c : report.candidates) {
        const QString weakest = c.weakest ? QStringLiteral("%1 (%2 errate)").arg(text(chapterCaption(*c.weakest)),
                                                                                   percentText(c.weakest->percentWrong()))
                                          : QStringLiteral("-");
        // A candidate with no exams considered shows "-" rather than "0 su 0".
        const QString passed = c.standing.considered > 0
                                   ? QStringLiteral("%1 su %2").arg(c.standing.passed).arg(c.standing.considered)
                                   : QStringLiteral("-");
        // The optional pass cell and the chart cell share %9, so a row has the extra cell only
        // when c.pass is set.
        page << QStringLiteral("<tr><td>%1</td><td>%2</td><td class=\"num\">%3</td><td class=\"num\">%4</td>"
                               "<td class=\"num\">%5</td><td>%6</td><td class=\"%7\">%8</td>%9</tr>")
                    .arg(text(c.candidate.code), text(c.candidate.name), QString::number(c.examsRecent), passed,
                         averageText(c.standing.averageErrors), weakest, readinessClass(c.standing.readiness),
                         readinessWord(c.standing.readiness),
                         (c.pass ? QStringLiteral("<td>%1</td>").arg(passCaption(*c.pass)) : QString()) + chartCell(c, top));
    }
    // An empty class still gets one row spanning every column: 8, or 9 with the pass column.
    if (report.candidates.isEmpty())
        page << QStringLiteral("<tr><td colspan=\"%1\" class=\"vuoto\">Nessun allievo registrato.</td></tr>")
                    .arg(report.hasPass() ? 9 : 8);
    page << QStringLiteral("</tbody></table>");
}

QString shareBar(double percent)
{
    // The wrong share is rounded to whole bar pixels: 25% of 120 gives 30 red and 90 grey. A
    // zero-width cell is left out, so 0% and 100% each give a single cell.
    const int wrong = int(std::lround(kBarWidth * percent / 100.0));
    QString cells;
    if (wrong > 0)
        cells += QStringLiteral("<td width=\"%1\" bgcolor=\"#c00000\" style=\"background-color: #c00000; padding: 0\">&nbsp;</td>").arg(wrong);
    if (wrong < kBarWidth)
        cells += QStringLiteral("<td width=\"%1\" bgcolor=\"#e8e8e8\" style=\"background-color: #e8e8e8; padding: 0\">&nbsp;</td>")
                     .arg(kBarWidth - wrong);
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" width=\"%1\" style=\"border-collapse: collapse; font-size: 5pt\"><tr>%2</tr></table>")
        .arg(kBarWidth)
        .arg(cells);
}

void appendChapters(QStringList &page, const ClassReport &report)
{
    page << QStringLiteral("<h2>Capitoli della classe, dal più debole</h2>");
    // With no chapters, the table and its note are replaced by one line.
    if (report.chapters.isEmpty()) {
        page << QStringLiteral("<p class=\"nota\">Nessuna risposta registrata.</p>");
        return;
    }
    page << QStringLiteral("<p class=\"nota\">Tutte le risposte degli allievi elencati. I capitoli con meno di %1 risposte"
                           " vengono dopo gli altri.</p>")
                .arg(ChapterScore::kMinAnswersToJudge)
         << QStringLiteral("<table class=\"dati\" cellspacing=\"0\" cellpadding=\"4\">")
         << QStringLiteral("<thead><tr><th>Capitolo</th><th class=\"num\">Risposte</th><th class=\"num\">Errate</th>"
                           "<th>Quota errata</th></tr></thead><tbody>");
    for (const ChapterScore &s : report.chapters) {
        page << QStringLiteral("<tr><td>%1</td><td class=\"num\">%2</td><td class=\"num\">%3</td><td>%4</td></tr>")
                    .arg(text(chapterCaption(s)))
                    .arg(s.answered)
                    .arg(percentText(s.percentWrong()), shareBar(s.percentWrong()));
    }
    page << QStringLiteral("</tbody></table>");
}

// Lays the page out at the screen's 96 pixels to the inch, as a browser does, cut into
// pages of the writer's printable area, each with its number at the foot.
void printPages(const QString &page, QPdfWriter &writer)
{
    // With a writer at 1200 dpi, scale is 12.5, so the layout works in CSS pixels and is scaled up
    // only when painted.
    const double scale = writer.resolution() / kCssDpi;
    const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
    QFont footFont(QStringLiteral("Liberation Sans"));
    footFont.setPixelSize(10);
    // A band 25 px high is kept free below each slice for the footer.
    const double footHeight = 2.5 * footFont.pixelSize();
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(page);
    // The layout page is the printable area in CSS pixels minus the footer band, so pageCount
    // splits the text into slices that each fit above the footer.
    document.setPageSize(QSizeF(area.width() / scale, area.height() / scale - footHeight));
    const double pageHeight = document.pageSize().height();
    const int pages = document.pageCount();

    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        // Shifting up by i page heights and clipping to that slice paints only the i-th part of
        // the single layout at the top of the sheet.
        painter.translate(0, -i * pageHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * pageHeight, document.pageSize().width(), pageHeight);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.save();
        painter.scale(scale, scale);
        painter.setFont(footFont);
        painter.setPen(QColor(96, 96, 96));
        // The footer goes into the band reserved below the slice, aligned to the bottom right.
        painter.drawText(QRectF(0, pageHeight, document.pageSize().width(), footHeight), Qt::AlignRight | Qt::AlignBottom,
                         QStringLiteral("%1 · pagina %2 di %3").arg(kTitle).arg(i + 1).arg(pages));
        painter.restore();
    }
}

bool writeFile(const QString &path, const std::function<bool(QSaveFile &)> &write, QString *problem)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier file in place. The && chain stops at the first step that fails.
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit())
        return true;
    *problem = QStringLiteral("impossibile scrivere il file \"%1\": %2.").arg(QDir::toNativeSeparators(path), SystemError::explain(file.errorString()));
    return false;
}

} // namespace

namespace ClassReportPage {

QImage errorChart(const QVector<ExamEntry> &exams, int top)
{
    // Painted at kChartScale times the CSS size, then scaled so the drawing code works in CSS
    // pixels.
    QImage image(kChartWidth * kChartScale, kChartHeight * kChartScale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kChartScale, kChartScale);
    const double bottom = kChartHeight - 1.0;
    // Maps errors to y with zero on the bottom row and top errors 2 px below the upper edge: with
    // top 10, 3 errors sit at 39 − 3·37/10 = 27.9.
    const auto yOf = [&](double errors) { return bottom - errors * (kChartHeight - 3.0) / top; };
    // Slots are sized for kChartExams exams, so fewer exams leave the right side empty instead of
    // widening the bars; each bar fills the middle 70% of its slot.
    const double slot = double(kChartWidth) / ClassReport::kChartExams;
    for (int i = 0; i < exams.size(); ++i) {
        const ExamEntry &e = exams.at(i);
        // An exam without errors still shows as a sliver.
        const double y = std::min(yOf(std::min(e.errors, top)), bottom - 1.5);
        p.fillRect(QRectF(i * slot + slot * 0.15, y, slot * 0.7, bottom - y), e.passed ? kPassed : kFailed);
    }
    p.setPen(QPen(kBaseLine, 1.0));
    // Half a pixel below bottom, so the one-pixel line sits on a single pixel row under the bars.
    p.drawLine(QPointF(0, bottom + 0.5), QPointF(kChartWidth, bottom + 0.5));
    p.setPen(QPen(kPassLine, 1.0, Qt::DashLine));
    p.drawLine(QPointF(0, yOf(kMaxPassingErrors)), QPointF(kChartWidth, yOf(kMaxPassingErrors)));
    return image;
}

QString html(const ClassReport &report)
{
    // The same timestamp text heads the page and fills its closing line.
    const QString when = report.madeAt.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm"));
    QStringList page{QStringLiteral("<!DOCTYPE html>"),
                     QStringLiteral("<html lang=\"it\">"),
                     QStringLiteral("<head>"),
                     QStringLiteral("<meta charset=\"utf-8\">"),
                     QStringLiteral("<title>%1</title>").arg(kTitle),
                     QStringLiteral("<style>\n%1</style>").arg(kStyle),
                     QStringLiteral("</head>"),
                     QStringLiteral("<body>"),
                     QStringLiteral("<h1>%1</h1>").arg(kTitle),
                     QStringLiteral("<p class=\"nota\">Situazione al %1: %2.</p>")
                         .arg(when, report.candidates.size() == 1 ? QStringLiteral("1 allievo")
                                                                  : QStringLiteral("%1 allievi").arg(report.candidates.size()))};
    appendCandidates(page, report);
    appendChapters(page, report);
    page << QStringLiteral("<p class=\"firma\">Stampato da TAVRI il %1.</p>").arg(when) << QStringLiteral("</body>")
         << QStringLiteral("</html>");
    return page.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool writeHtml(const ClassReport &report, const QString &path, QString *problem)
{
    // Encoded as UTF-8 to match the charset the page declares.
    const QByteArray bytes = html(report).toUtf8();
    // A write shorter than the bytes counts as a failure, so the file is not committed.
    return writeFile(path, [&](QSaveFile &file) { return file.write(bytes) == bytes.size(); }, problem);
}

bool writePdf(const ClassReport &report, const QString &path, QString *problem)
{
    return writeFile(
        path,
        [&](QSaveFile &file) {
            // The painter in printPages ends when that function returns, so the PDF is complete
            // before writeFile commits the file.
            QPdfWriter writer(&file);
            writer.setCreator(QStringLiteral("TAVRI"));
            writer.setTitle(kTitle);
            // Margins in millimetres, in QMarginsF order: 12 left, 10 top, 12 right, 8 bottom.
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 10, 12, 8),
                                             QPageLayout::Millimeter));
            printPages(html(report), writer);
            return true;
        },
        problem);
}

} // namespace ClassReportPage
