#pragma once

// Lets the heaps of the program's threads grow a few megabytes at a time instead of a
// page or two (glibc's top pad; nothing on other systems). Each growth is a call that
// holds the process's memory map for writing, and every page fault of every other
// thread waits for it: at start the menu, the fonts' thread and the banks' thread fill
// their heaps at once, and made some 90 such calls between them. The memory is only
// reserved; a page costs nothing until it is written.
//
// Called first thing in main, before any thread is started.
void growHeapsInLargeSteps();
