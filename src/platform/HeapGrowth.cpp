#include "platform/HeapGrowth.h"

#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void growHeapsInLargeSteps()
{
#ifdef __GLIBC__
    // A thread's first heap is made this much larger too, so the fonts' thread never
    // grows its own. A failure leaves the default, which is only slower.
    constexpr int kStep = 4 * 1024 * 1024;
    (void)mallopt(M_TOP_PAD, kStep);
#endif
}
