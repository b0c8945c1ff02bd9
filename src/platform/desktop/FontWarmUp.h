#pragma once

#include <thread>

// Reads the desktop's font configuration on a thread of its own, while the program
// builds its first window. Qt reads it (fontconfig's files, then the list of every
// installed font) the first time any text is measured or drawn, which takes longer
// than building the whole menu; read ahead, it is ready when the menu first draws its
// text. Qt's font database is safe to use from any thread and guards its filling with a
// lock, so the window's first text waits for the reading under way instead of starting
// a second one.
//
// Made once the application object exists (the font database belongs to the
// desktop's platform plugin), and joined when it goes.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();

    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

private:
    std::thread m_thread;
};
