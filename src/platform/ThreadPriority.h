#pragma once

// Lets the calling thread give way to the program's others when they compete for the
// processor (a nice value of 5 on Linux): for work that is needed after the window's
// first drawing, not before it.
void giveWayToOtherThreads();
