#pragma once

#include "core/Scaling.h"

class QWidget;

// Scales and shifts every named control the form has now. Each step runs on its own
// and is skipped where the control lacks the property: position (controls inside a
// frame are not shifted), size, font, line ends, border width. Every control's font is
// scaled from the size it had before the call, so a control that inherits its font
// from a scaled frame is not scaled twice.
void ScaleFormToScreen(QWidget *form, const ScreenScale &scale);
