#pragma once

// A short wait that paces narration, beeps and auto-advance. The screen does not
// respond meanwhile: what the user types or clicks during the wait is lost.
class Pause
{
public:
    virtual ~Pause() = default;
    virtual void pause(int milliseconds) = 0;
};

// Waits in an event loop of its own, so windows still repaint and timers still fire
// (an exam's clock goes on ticking), while every user input that arrives meanwhile
// (keys, mouse buttons, the wheel, touch, shortcuts, the window's close box) is
// dropped, not kept for later.
//
// Reentrancy: a timer that fires during the wait runs as usual. If it opens a modal
// window, that window's loop runs inside the wait: input is dropped only until the
// wait's time is up, so the window can be used after it, and the wait returns when
// that window has closed. A caller must therefore check after the wait that its screen
// is still going on (the exam screen does). Waits nest: input stays dropped while any
// of them runs.
class EventLoopPause : public Pause
{
public:
    void pause(int milliseconds) override;
};
