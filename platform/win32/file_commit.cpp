// The C run-time's _fileno and _commit.

#include <cerrno>
#include <cstdio>

#include <unistd.h>

#include "win32/win32.h"

// Turns a null stream or a negative descriptor into an errno failure before the POSIX call, and
// repeats an fsync that a signal interrupted.
int crt_fileno(std::FILE* file) {
    if (file == nullptr) {
        errno = EINVAL;
        return -1;
    }
    return fileno(file);
}

int crt_commit(int descriptor) {
    if (descriptor < 0) {
        errno = EBADF;
        return -1;
    }
    while (fsync(descriptor) != 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return 0;
}
