#pragma once

#include "results/ResultsStore.h"

#include <QImage>
#include <QString>
#include <QVector>

struct ClassReport;

// The class report printed for the instructor: one self-contained HTML page in Italian
// (UTF-8, the charts embedded as PNG pictures) with the candidates from the least ready,
// a chart of the errors per exam beside each, and the class's chapters from the weakest
// with the share of wrong answers. The same page goes to PDF through Qt's text document
// and its PDF writer, A4 landscape. Codes and names are written as text, whatever
// characters they hold. Both need a QGuiApplication (fonts).
namespace ClassReportPage {

QString html(const ClassReport &report);

// Written whole or not at all; false with an Italian problem naming the file.
bool writeHtml(const ClassReport &report, const QString &path, QString *problem);
bool writePdf(const ClassReport &report, const QString &path, QString *problem);

// The chart of a candidate: one bar per exam, oldest on the left, green when passed and
// red otherwise, the pass line dashed, errors from 0 at the bottom to top at the top;
// drawn at twice its size on the page so it prints sharp.
QImage errorChart(const QVector<ExamEntry> &exams, int top);

} // namespace ClassReportPage
