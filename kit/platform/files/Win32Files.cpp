// The saves' system calls on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "kit/platform/Platform.h"

namespace {

// A reader that opened the old file without sharing its deletion (the C library's
// open does) makes the replace fail until it closes it; such reads are short.
constexpr int kReplaceAttempts = 100;
constexpr DWORD kReplaceRetryMs = 20;
// A file that another game is replacing refuses to open for the moment of it.
constexpr int kOpenAttempts = 50;
constexpr DWORD kOpenRetryMs = 10;
// Another game's save of a few small files takes far less; a stuck one is not waited for.
constexpr DWORD kLockWaitMs = 10000;

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return ENOENT;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_WRITE_PROTECT: return EROFS;
        default: return EACCES;
    }
}

}  // namespace

namespace Platform {

int OpenForReading(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return -1;
    }
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // Sharing its deletion lets a save replace the file while it is read.
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
            if (fd < 0) CloseHandle(file);
            return fd;
        }
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
        Sleep(kOpenRetryMs);
    }
    errno = ErrnoOf(error);
    return -1;
}

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

bool ProcessRunning(int processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    DWORD code = 0;
    const bool running = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

bool MoveIntoPlace(const char* temporary, const char* path) {
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kReplaceAttempts; ++attempt) {
        if (MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) break;
        Sleep(kReplaceRetryMs);
    }
    errno = ErrnoOf(error);
    return false;
}

// A folder's read-only mark and _access say nothing of who may write in it (its
// security settings do): a file made there, and gone when closed, tells.
bool FolderTakesNewFiles(const std::string& folder) {
    char name[64];
    std::snprintf(name, sizeof name, "\\zirp-write-test-%lu.tmp", static_cast<unsigned long>(GetCurrentProcessId()));
    const std::string probe = folder + name;
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// A mutex named after the folder: every game of this desktop session sees the same one.
FolderLock LockFolder(const std::string& folder) {
    uint32_t hash = 2166136261u;  // FNV-1a over the folder as Windows compares names
    for (char c : folder) {
        const char folded = c == '/' ? '\\' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        hash = (hash ^ static_cast<uint8_t>(folded)) * 16777619u;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Local\\zirp-saves-%08x", static_cast<unsigned>(hash));
    FolderLock lock;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    if (!mutex) return lock;
    const DWORD waited = WaitForSingleObject(mutex, kLockWaitMs);
    // An abandoned mutex is ours now: its game died during a save, which left whole files.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(mutex);
        return lock;
    }
    lock.handle = reinterpret_cast<intptr_t>(mutex);
    return lock;
}

void UnlockFolder(FolderLock& lock) {
    if (lock.handle == -1) return;
    HANDLE mutex = reinterpret_cast<HANDLE>(lock.handle);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    lock.handle = -1;
}

void BringUpToDate(const std::string&) {}  // one file system for every game

}  // namespace Platform
