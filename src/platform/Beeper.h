#pragma once

// The system beep: a short sound of the program's own. It plays on a channel of its
// own, so it never takes the channel of narration and of "bip.wav", and the program
// never waits for it to end.
class Beeper
{
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};
