#include "platform/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

int endProcess(int status)
{
#ifdef __SANITIZE_ADDRESS__
    return status;
#else
    // Only the program's own streams: flushing every stream would wait for the lock of
    // one a library reads on another thread (libspeechd's, on a voice still connecting)
    // for as long as that read lasts.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
#endif
}
