#include "platform/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

// GCC names the address sanitizer with a macro, clang as a feature.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRI_ADDRESS_SANITIZER 1
#endif
#endif

bool endProcessReturns()
{
#ifdef TAVRI_ADDRESS_SANITIZER
    return true;
#else
    return false;
#endif
}

int endProcess(int status)
{
    if (endProcessReturns())
        return status;
    // Only the program's own streams: flushing every stream would wait for the lock of
    // one a library reads on another thread (libspeechd's, on a voice still connecting)
    // for as long as that read lasts.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
