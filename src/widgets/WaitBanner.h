#pragma once

#include "widgets/FlatButton.h"

// The yellow "Attendi......" banner that a form shows in front while long work runs.
class WaitBanner : public FlatButton
{
    Q_OBJECT
public:
    // Placed on form at the design rectangle r.
    WaitBanner(QWidget *form, const QRect &r);

    // Brings the banner to the front, shows it and paints it before the work starts.
    void showNow();
};
