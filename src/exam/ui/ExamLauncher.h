#pragma once

#include "exam/ExamDraw.h"

struct AppState;
class QWidget;
class WaitBanner;

// Draws a paper of the given kind and sits the exam on a fresh ExamScreen shown modally
// over parent. The revised paper takes a moment to draw and is drawn behind the wait
// banner. A paper that cannot be drawn is reported in a message box and no exam opens.
void sitExam(AppState &state, PaperKind kind, QWidget *parent, WaitBanner *banner);
