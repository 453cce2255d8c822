// Where the game's files live, over the platform; the two millisecond clocks,
// error boxes and links.
#include "kit/KSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "kit/FileAccess.h"
#include "kit/platform/Platform.h"

// The installed data folder as seen from the installed program's folder; the build
// system sets it from its install layout.
#ifndef ZIRP_INSTALLED_DATA_FROM_PROGRAM
#define ZIRP_INSTALLED_DATA_FROM_PROGRAM "../share/zirp"
#endif

namespace {
constexpr const char* kUserFolderName = "zirp";
char programFolder[PATH_MAX] = "";
char dataFolder[PATH_MAX] = "";
// Empty while run from the build folder: the player's files then stay beside the program.
char userFolder[PATH_MAX] = "";
// Installed, with no folder of the player's own that can be used: nothing is saved.
bool userFolderRefused = false;
// A path shown to the player is cut in its middle beyond this (on stderr, in a box).
constexpr size_t kShownPathChars = 160;
constexpr size_t kBoxPathChars = 72;
// Every MakePath writes here; callers use the result before the next call.
char pathResult[PATH_MAX] = "";
char userPathResult[PATH_MAX] = "";
uint64_t counterFrequency = 0;

bool IsFolder(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

void CopyInto(char (&buffer)[PATH_MAX], const std::string& text) {
    // A folder whose name does not fit names no folder.
    int length = std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
    if (length < 0 || static_cast<size_t>(length) >= sizeof buffer) buffer[0] = '\0';
}

// FOLDER/name into result, the name as the data tables spell it ("data\menu.tga",
// "/data/s60"); an empty result when the whole path would not fit.
const char* JoinPath(char (&result)[PATH_MAX], const char* folder, const char* name) {
    result[0] = '\0';
    if (name == nullptr) {
        name = "";
    }
    if (name[0] == '\\' || name[0] == ':' || name[0] == '/') {
        ++name;
    }
    int length = std::snprintf(result, sizeof result, "%s%c%s", folder, Platform::kPathSeparator, name);
    // A path cut short would open some other file: too long a path names none.
    if (length < 0 || static_cast<size_t>(length) >= sizeof result) {
        result[0] = '\0';
        return result;
    }
    // Names are written with either kind of slash; the machine's own separator replaces
    // both. Only the name is changed: the folder is already the machine's spelling.
    for (char* c = result + std::strlen(folder) + 1; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') {
            *c = Platform::kPathSeparator;
        }
    }
    return result;
}

void FindFoldersOnce() {
    if (programFolder[0] == '\0') {
        KSystem::FindProgramFolder();
    }
}

std::string Shortened(const std::string& path, size_t chars) {
    if (path.size() <= chars) return path;
    return path.substr(0, chars / 3) + "..." + path.substr(path.size() - chars * 2 / 3);
}

// Why the player's own folder cannot take the player's files; empty when it can.
std::string ProblemWithUserFolder(const std::string& folder) {
    if (folder.empty()) return "this user has no home folder";
    if (folder.size() >= PATH_MAX) return std::strerror(ENAMETOOLONG);
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (!failed && !IsFolder(folder)) failed = std::make_error_code(std::errc::not_a_directory);
    return failed ? failed.message() : std::string();
}

// The folders a file of the player's goes into, made when first needed.
void MakeFoldersFor(const char* path) {
    if (path[0] == '\0') return;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
}
}  // namespace

void KSystem::FindProgramFolder() {
    const std::string program = Platform::ExecutableFolder();
    CopyInto(programFolder, program);
    const std::string installedData = program + "/" + ZIRP_INSTALLED_DATA_FROM_PROGRAM;
    const bool dataBeside = IsFolder(program + "/data");
    // Without data of its own the program reads the installed data folder; should
    // neither exist, paths stay beside the program and name files that are missing.
    std::error_code unresolved;
    const std::filesystem::path resolved = std::filesystem::canonical(installedData, unresolved);
    // Named without "bin/..": the player may be shown where a file is.
    CopyInto(dataFolder, !dataBeside && IsFolder(installedData + "/data")
                             ? (unresolved ? installedData : resolved.string())
                             : program);
    // A build folder is the program folder with data/ beside it and writable by this
    // user; anything else is an installed game, which writes only to the player's folder.
    const bool buildFolder = dataBeside && Platform::FolderTakesNewFiles(program);
    userFolder[0] = '\0';
    userFolderRefused = false;
    if (!buildFolder) {
        const std::string perUser = Platform::UserDataFolder(kUserFolderName);
        // Never beside the program or in the current folder instead: an installed game
        // that cannot keep the player's files says so once and keeps none.
        const std::string problem = ProblemWithUserFolder(perUser);
        if (problem.empty()) {
            CopyInto(userFolder, perUser);
        } else {
            userFolderRefused = true;
            const std::string where = perUser.empty() ? "" : " " + Shortened(perUser, kShownPathChars);
            const std::string told =
                "The folder for your settings and high scores" + where + " cannot be used (" + problem + ")";
            // The folders are found again with the window: said once.
            static std::string alreadyTold;
            if (told != alreadyTold) std::fprintf(stderr, "Zirp: %s: nothing will be saved.\n", told.c_str());
            alreadyTold = told;
            // A box does not wrap its lines: the path goes on a line of its own, short.
            RefuseSaves("The folder for your settings and high scores" +
                        (perUser.empty() ? std::string(" ") : ",\n" + Shortened(perUser, kBoxPathChars) + ",\n") +
                        "cannot be used (" + problem + "): nothing will be saved.");
        }
    }
    InitPreciseTimer();
}

bool KSystem::IsInstalled() {
    FindFoldersOnce();
    return userFolder[0] != '\0' || userFolderRefused;
}

const char* KSystem::MakePath(const char* name) {
    FindFoldersOnce();
    return JoinPath(pathResult, dataFolder, name);
}

const char* KSystem::MakeUserPath(const char* name) {
    if (!IsInstalled()) return JoinPath(userPathResult, programFolder, name);
    if (userFolderRefused) {
        userPathResult[0] = '\0';  // names no file: reads find nothing, saves are refused
        return userPathResult;
    }
    MakeFoldersFor(JoinPath(userPathResult, userFolder, name));
    return userPathResult;
}

const char* KSystem::MakeStartFolderPath(const char* name) {
    if (IsInstalled()) return MakeUserPath(name);
    CopyInto(userPathResult, name ? name : "");
    return userPathResult;
}

void KSystem::ErrorBox(const char* caption, const char* text) { Platform::ShowMessageBox(caption, text); }

namespace {
bool millisecondsHeld = false;
uint32_t heldMilliseconds = 0;
}  // namespace

uint32_t KSystem::GetMilliseconds() { return millisecondsHeld ? heldMilliseconds : Platform::Ticks(); }

void KSystem::HoldMilliseconds(uint32_t milliseconds) {
    heldMilliseconds = milliseconds;
    millisecondsHeld = true;
}

void KSystem::ReleaseMilliseconds() { millisecondsHeld = false; }

void KSystem::Sleep(uint32_t milliseconds) {
    const uint64_t frequency = Platform::PerformanceFrequency();
    if (frequency == 0 || milliseconds == 0) return;
    const unsigned __int128 ticks = static_cast<unsigned __int128>(frequency) * milliseconds / 1000u;
    Platform::SleepUntilCounter(Platform::PerformanceCounter() + static_cast<uint64_t>(ticks));
}

void KSystem::InitPreciseTimer() { counterFrequency = Platform::PerformanceFrequency(); }

uint32_t KSystem::GetPreciseMilliseconds() {
    if (counterFrequency == 0) {
        return 0;
    }
    // 128 bits: counter x 1000 overflows 64 bits after a few days of a GHz counter.
    unsigned __int128 scaled = static_cast<unsigned __int128>(Platform::PerformanceCounter()) * 1000u;
    return static_cast<uint32_t>(scaled / counterFrequency);
}

bool KSystem::OpenLink(const char* target) { return target != nullptr && Platform::OpenWithDefaultHandler(target); }

void KSystem::KeepWrittenFiles() { Platform::KeepWrittenFiles(); }

void KSystem::OnLeave(void (*saveAll)()) { Platform::OnLeave(saveAll); }

void KSystem::ShowEnded() { Platform::ShowEnded(); }
