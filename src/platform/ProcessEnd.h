#pragma once

// Ends the process with `status` once everything of the program's own has gone: the
// history and the settings written, the temporary folder emptied, the other copy's lock
// released, the threads joined. What is left then is Qt's and the libraries' memory,
// which the system takes back whole; freeing it block by block (fontconfig's
// configuration, the fonts, the plug-ins) made every exit a millisecond or two longer.
//
// `return endProcess(status);` at the end of main, after the application object is the
// last thing alive. In a build with the address sanitizer it returns `status`, so that
// the sanitizer's leak check runs at the normal end of the process.
int endProcess(int status);
// Whether endProcess() returns: in a build with the address sanitizer.
bool endProcessReturns();
