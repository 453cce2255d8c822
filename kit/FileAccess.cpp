// The game's files read only when they are regular files, and saved whole, through
// links, never over a file that could not be read; failed saves are told at the end.
#include "kit/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>

#ifdef _WIN32
// Windows has no symbolic links to follow here, no folder entries to flush, no
// permission bits to copy and no non-blocking opens; its files must be opened as
// bytes, and a rename there refuses to replace the old file.
#define O_NONBLOCK 0
#define O_CLOEXEC O_NOINHERIT
#define O_NOCTTY 0
#define O_NOFOLLOW 0
#define O_DIRECTORY 0
#undef O_RDONLY
#define O_RDONLY (_O_RDONLY | _O_BINARY)
#undef O_WRONLY
#define O_WRONLY (_O_WRONLY | _O_BINARY)
#define fsync _commit
#define lstat stat
#undef S_ISLNK
#define S_ISLNK(mode) false
#define readlink(path, target, size) (-1)
namespace {
int fchmod(int, int) { return 0; }
// Replaces the file at path, writing the move through to the disk.
int ReplaceWith(const char* temporary, const char* path) {
    return MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : (errno = EACCES, -1);
}
}  // namespace
#else
namespace {
int ReplaceWith(const char* temporary, const char* path) { return std::rename(temporary, path); }
}  // namespace
#endif

namespace {

// Paths found existing but unreadable this run: replacing them would lose the
// player's data that is still in them.
std::set<std::string> keptFiles;
std::vector<std::string> failedSaves;

// Links followed to reach the real file; the system's own limit is of this order.
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void SyncFolderOf(const std::string& path) {
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The file that path finally names, after every symbolic link on the way; a dangling
// link names the file it would create. Empty when the links go round in a loop.
std::string FollowLinks(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) return path;
        target[length] = '\0';
        path = target[0] == '/' ? std::string(target) : FolderOf(path) + "/" + target;
    }
    errno = ELOOP;
    return {};
}

FileReadStatus StatusOfOpenFailure(int error) {
    if (error == ENOENT || error == ENOTDIR) return FileReadStatus::Missing;
    if (error == EISDIR) return FileReadStatus::Directory;
    return FileReadStatus::Unreadable;
}

FileReadStatus StatusOfKind(mode_t mode) {
    if (S_ISDIR(mode)) return FileReadStatus::Directory;
    if (!S_ISREG(mode)) return FileReadStatus::NotRegular;
    return FileReadStatus::Ok;
}

// Opens for reading without ever waiting on a FIFO's writer; -1 with status set otherwise.
int OpenRegular(const std::string& path, FileReadStatus& status, struct stat& info) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        status = StatusOfOpenFailure(errno);
        return -1;
    }
    if (fstat(fd, &info) != 0) {
        status = FileReadStatus::Unreadable;
        close(fd);
        return -1;
    }
    status = StatusOfKind(info.st_mode);
    if (status != FileReadStatus::Ok) {
        close(fd);
        return -1;
    }
    return fd;
}

void KeepFromReplacement(const std::string& path, FileReadStatus status) {
    if (status == FileReadStatus::Ok || status == FileReadStatus::Missing || status == FileReadStatus::TooLarge) return;
    keptFiles.insert(path);
    std::fprintf(stderr, "Zirp: %s %s; it is kept as it is and will not be saved over\n", path.c_str(),
                 DescribeFileRead(status));
}

void NoteFailedSave(const std::string& path, const std::string& reason) { failedSaves.push_back(path + ": " + reason); }

}  // namespace

FileReadStatus ReadGameFile(const std::string& path, size_t maxBytes, bool refuseLonger, std::vector<uint8_t>& bytes) {
    bytes.clear();
    FileReadStatus status = FileReadStatus::Ok;
    struct stat info;
    const int fd = OpenRegular(path, status, info);
    if (fd < 0) {
        KeepFromReplacement(path, status);
        return status;
    }
    // The size on disk is only a hint (the file may change while it is read): the
    // buffer grows with what arrives, never beyond maxBytes.
    const uint64_t fileBytes = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    if (refuseLonger && fileBytes > maxBytes) {
        close(fd);
        return FileReadStatus::TooLarge;
    }
    bytes.resize(static_cast<size_t>(fileBytes < maxBytes ? fileBytes : maxBytes));
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            bytes.clear();
            KeepFromReplacement(path, FileReadStatus::Unreadable);
            return FileReadStatus::Unreadable;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return FileReadStatus::Ok;
}

const char* DescribeFileRead(FileReadStatus status) {
    switch (status) {
        case FileReadStatus::Ok: return "";
        case FileReadStatus::Missing: return "is missing";
        case FileReadStatus::Unreadable: return "could not be read";
        case FileReadStatus::Directory: return "is a directory, not a file";
        case FileReadStatus::NotRegular: return "is not a regular file";
        case FileReadStatus::TooLarge: return "is too large";
    }
    return "could not be read";
}

bool CheckGameFile(const std::string& path, FileReadStatus& failure) {
    struct stat info;
    const int fd = OpenRegular(path, failure, info);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool SaveWholeFile(const std::string& path, const void* bytes, size_t size, const char* temporarySuffix) {
    if (keptFiles.count(path) != 0) {
        NoteFailedSave(path, "not replaced, as it could not be read when the game started");
        return false;
    }
    const std::string real = FollowLinks(path);
    if (real.empty()) {
        NoteFailedSave(path, std::strerror(errno));
        return false;
    }
    const std::string temporary = real + temporarySuffix;
    // What a killed save left at the temporary name goes first (a link there is
    // removed, never followed); the new file is made afresh.
    const bool cleared = unlink(temporary.c_str()) == 0 || errno == ENOENT;
    const int fd = cleared ? open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666) : -1;
    if (fd < 0) {
        NoteFailedSave(path, "its new copy " + temporary + " cannot be made: " + std::strerror(errno));
        return false;
    }
    // The new file keeps the old one's permissions.
    struct stat old;
    if (stat(real.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
    const uint8_t* next = static_cast<const uint8_t*>(bytes);
    size_t left = size;
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        next += n;
        left -= static_cast<size_t>(n);
    }
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ReplaceWith(temporary.c_str(), real.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        NoteFailedSave(path, std::strerror(error));
        return false;
    }
    SyncFolderOf(real);
    return true;
}

std::vector<std::string> FailedSaves() { return failedSaves; }

std::string TakeFailedSavesReport() {
    if (failedSaves.empty()) return {};
    std::string text = "These files could not be saved and keep what they held before:\n";
    for (const std::string& failure : failedSaves) {
        text += failure + "\n";
        std::fprintf(stderr, "Zirp: could not save %s\n", failure.c_str());
    }
    failedSaves.clear();
    return text;
}

void ResetFileAccess() {
    keptFiles.clear();
    failedSaves.clear();
}
