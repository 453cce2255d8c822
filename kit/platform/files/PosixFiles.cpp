// The saves' system calls on Linux and in the browser's file system, where each
// page of the game has files of its own and the pages share what they keep.
#include <sys/file.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "kit/platform/Platform.h"
#include "kit/platform/files/FileCalls.h"

namespace Platform {

int OpenForReading(const char* path) { return open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }

int ProcessId() { return static_cast<int>(getpid()); }

bool ProcessRunning(int processId) {
    if (processId <= 0) return true;  // 0 and below name groups, not one process
    return kill(static_cast<pid_t>(processId), 0) == 0 || errno != ESRCH;
}

bool MoveIntoPlace(const char* temporary, const char* path) { return std::rename(temporary, path) == 0; }

bool FolderTakesNewFiles(const std::string& folder) { return access(folder.c_str(), W_OK) == 0; }

FolderLock LockFolder(const std::string& folder) {
    FolderLock lock;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lock;
    int locked;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        close(fd);
        return lock;
    }
    lock.handle = fd;
    return lock;
}

void UnlockFolder(FolderLock& lock) {
    if (lock.handle < 0) return;
    close(static_cast<int>(lock.handle));  // the lock goes with the descriptor
    lock.handle = -1;
}

void BringUpToDate([[maybe_unused]] const std::string& path) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ zirpFiles.bringUpToDate(UTF8ToString($0)); }, path.c_str());
#endif
}

}  // namespace Platform
