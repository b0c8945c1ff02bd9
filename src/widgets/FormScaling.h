#pragma once

#include "core/Scaling.h"

class QWidget;

// Scales and shifts every named control the form has now. Each step runs on its own
// and is skipped where the control lacks the property: position (controls inside a
// frame are not shifted), size, font (every control that shows text, whether it set its
// font or inherits it), line ends, border width. Each font is scaled from the size it
// had before the call, so a control that inherits its font from a scaled frame is not
// scaled twice.
void ScaleFormToScreen(QWidget *form, const ScreenScale &scale);

// The scale that ScaleFormToScreen gave the form's controls: factor 1 and no shift for a
// form at its design size. What a helper adds to a form later is placed by it.
ScreenScale formScale(const QWidget *form);
