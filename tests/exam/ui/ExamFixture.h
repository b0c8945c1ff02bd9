#pragma once

#include "ScreenTest.h"
#include "TestFolder.h"
#include "TestServices.h"

#include "core/AppState.h"
#include "exam/ExamSession.h"
#include "widgets/ShapeWidget.h"

#include <QDir>
#include <QImage>
#include <memory>

// The right answers of the fixture's statements, by bank index 1 to 30.
inline const QString kFixtureRights = QStringLiteral("VFFVVFVFFVVFVFFVVFVFFVVFVFFVVF");

// A program folder, test services and an exam session on a small bank of one category
// whose paper holds its 30 statements in reverse order: slot s shows bank index
// 30 - s. Statement n reads "Affermazione n", in French "Affirmation n"; statement 12
// shows figure 7, which the override folder supplies. What the screens record for the
// history goes to results.
struct ExamFixture
{
    TestFolder folder;
    TestServices services;
    AppState state;
    RecordingResults results;
    std::unique_ptr<ExamSession> session;

    explicit ExamFixture(bool abBank)
    {
        QStringList records{QStringLiteral("banca di prova")};
        for (int n = 1; n <= 30; ++n) {
            records << makeRecord(QStringLiteral("%1%2").arg(abBank ? 11 : 1, 2, 10, QLatin1Char('0')).arg(n, 3, 10, QLatin1Char('0')),
                                  1, n == 12 ? 7 : 0, kFixtureRights.at(n - 1),
                                  QStringLiteral("Affermazione %1\tAffirmation %1").arg(n), QLatin1Char(' '),
                                  QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0')));
        }
        Category &category = abBank ? state.ab : state.am;
        category.bank = QuestionBank(records);
        state.services = services.services();
        state.results = &results;
        QVector<qint16> paper;
        for (int s = 0; s < 30; ++s)
            paper << qint16(30 - s);
        session = std::make_unique<ExamSession>(category, abBank ? PaperKind::AB : PaperKind::AM, paper);
        QImage figure(40, 30, QImage::Format_RGB32);
        figure.fill(Qt::darkGreen);
        QDir().mkpath(folder.file(QStringLiteral("IMG")));
        figure.save(folder.file(QStringLiteral("IMG/007.png")));
    }

    // The right answer of the statement at bank index n.
    static QChar rightFor(int bankIndex) { return kFixtureRights.at(bankIndex - 1); }
};
