#include "platform/ThreadPriority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#endif

void giveWayToOtherThreads()
{
#ifdef Q_OS_LINUX
    // On Linux a nice value belongs to a thread, and 0 names the calling one. A failure
    // leaves the thread as it was, which is only slower.
    (void)setpriority(PRIO_PROCESS, 0, 5);
#endif
}
