// The game's files read only when they are regular files, and saved whole, through
// links, never over a file that could not be read; failed saves are told at the end.
#include "kit/FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "kit/platform/Platform.h"
#include "kit/platform/files/FileCalls.h"

namespace {

// Paths found existing but unreadable this run: replacing them would lose the
// player's data that is still in them.
std::set<std::string> keptFiles;
std::vector<std::string> failedSaves;
// Why saves without a path are refused, and whether the player has been told.
std::string refusal;
bool refusalTold = false;

// Links followed to reach the real file; the system's own limit is of this order.
constexpr int kMaxLinkHops = 40;

// Where the machine's separator is not the slash, both separate folders.
constexpr const char* kSeparators = Platform::kPathSeparator == '/' ? "/" : "/\\";
constexpr const char* kTemporaryEnding = ".tmp";

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of(kSeparators);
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
    const int fd = Platform::OpenForReading(path.c_str());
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

// FILE.PID.tmp beside the file: no other game ever makes, removes or renames it.
std::string TemporaryNameOf(const std::string& real, int processId) {
    return real + "." + std::to_string(processId) + kTemporaryEnding;
}

// The process whose temporary file of real this name is; 0 when it is none.
int WriterOfTemporary(const std::string& real, const std::string& candidate) {
    const size_t slash = real.find_last_of(kSeparators);
    const std::string prefix = (slash == std::string::npos ? real : real.substr(slash + 1)) + ".";
    if (candidate.size() <= prefix.size() + std::strlen(kTemporaryEnding) ||
        candidate.compare(0, prefix.size(), prefix) != 0 || !candidate.ends_with(kTemporaryEnding))
        return 0;
    const std::string digits =
        candidate.substr(prefix.size(), candidate.size() - prefix.size() - std::strlen(kTemporaryEnding));
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

// What saves of games killed midway left beside real; a live game's are its own.
void ClearStaleTemporaries(const std::string& real) {
    std::error_code failed;
    std::filesystem::directory_iterator entries(FolderOf(real), failed);
    if (failed) return;
    const int self = Platform::ProcessId();
    for (const std::filesystem::directory_entry& entry : entries) {
        const int writer = WriterOfTemporary(real, entry.path().filename().string());
        if (writer == 0 || writer == self || Platform::ProcessRunning(writer)) continue;
        // A link there is removed, never followed; a folder is not ours to clear.
        struct stat info;
        const std::string path = entry.path().string();
        if (lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(path.c_str());
    }
}

// The bytes into a private temporary file, renamed over real; the reason when not.
bool ReplaceWhole(const std::string& path, const std::string& real, const void* bytes, size_t size) {
    ClearStaleTemporaries(real);
    const std::string temporary = TemporaryNameOf(real, Platform::ProcessId());
    // A name of this process's that exists is left from an earlier process of the same id.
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
    if (error == 0 && !Platform::MoveIntoPlace(temporary.c_str(), real.c_str())) error = errno;
    if (error != 0) {
        unlink(temporary.c_str());
        NoteFailedSave(path, std::strerror(error));
        return false;
    }
    SyncFolderOf(real);
    return true;
}

// The file path finally names, or empty with the failure noted.
std::string RealFileToSave(const std::string& path) {
    if (path.empty()) {
        // Too long a path, or no folder to put it in: no file of that name can be made.
        if (refusal.empty()) NoteFailedSave("(a file whose path is too long)", std::strerror(ENAMETOOLONG));
        return {};
    }
    if (keptFiles.count(path) != 0) {
        NoteFailedSave(path, "not replaced, as it could not be read when the game started");
        return {};
    }
    const std::string real = FollowLinks(path);
    if (real.empty()) NoteFailedSave(path, std::strerror(errno));
    return real;
}

// Holds the folder of real for the length of one save.
class SaveLock {
public:
    explicit SaveLock(const std::string& real) : lock_(Platform::LockFolder(FolderOf(real))) {}
    ~SaveLock() { Platform::UnlockFolder(lock_); }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    Platform::FolderLock lock_;
};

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

bool SaveWholeFile(const std::string& path, const void* bytes, size_t size) {
    const std::string real = RealFileToSave(path);
    if (real.empty()) return false;
    SaveLock lock(real);
    return ReplaceWhole(path, real, bytes, size);
}

bool UpdateWholeFile(const std::string& path, size_t maxBytes, const FileUpdate& update) {
    const std::string real = RealFileToSave(path);
    if (real.empty()) return false;
    SaveLock lock(real);
    Platform::BringUpToDate(real);
    std::vector<uint8_t> current;
    FileReadStatus status = FileReadStatus::Ok;
    struct stat info;
    const int fd = OpenRegular(real, status, info);
    if (fd >= 0) {
        current.resize(maxBytes);
        size_t got = 0;
        while (got < current.size()) {
            const ssize_t n = read(fd, current.data() + got, current.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) status = FileReadStatus::Unreadable;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        close(fd);
        current.resize(got);
    }
    // What another game left there unreadable is kept, as at the start.
    if (status != FileReadStatus::Ok && status != FileReadStatus::Missing) {
        NoteFailedSave(path, std::string("not replaced, as it ") + DescribeFileRead(status));
        return false;
    }
    const std::vector<uint8_t> bytes = update(status == FileReadStatus::Ok ? &current : nullptr);
    return ReplaceWhole(path, real, bytes.data(), bytes.size());
}

std::vector<std::string> FailedSaves() { return failedSaves; }

void RefuseSaves(const std::string& reason) {
    if (reason == refusal) return;
    refusal = reason;
    refusalTold = false;
}

std::string TakeFailedSavesReport() {
    std::string text;
    // Said on stderr when it was decided.
    if (!refusal.empty() && !refusalTold) {
        text = refusal + "\n";
        refusalTold = true;
    }
    if (failedSaves.empty()) return text;
    text += "These files could not be saved and keep what they held before:\n";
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
    refusal.clear();
    refusalTold = false;
}
