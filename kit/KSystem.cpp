// Paths beside the program, error boxes, the two clocks and links, over the platform.
#include "kit/KSystem.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "kit/platform/Platform.h"

namespace {
char programFolder[PATH_MAX] = "";
// Every MakePath writes here; callers use the result before the next call.
char pathResult[PATH_MAX] = "";
uint64_t counterFrequency = 0;
}  // namespace

void KSystem::FindProgramFolder() {
    std::string folder = Platform::ExecutableFolder();
    std::snprintf(programFolder, sizeof programFolder, "%s", folder.c_str());
    InitPreciseTimer();
}

const char* KSystem::GetProgramFolder() {
    return programFolder;
}

const char* KSystem::MakePath(const char* name) {
    pathResult[0] = '\0';
    if (programFolder[0] == '\0') {
        FindProgramFolder();
    }
    if (name == nullptr) {
        name = "";
    }
    // Names are written as the data tables spell them ("data\menu.tga", "/data/s60").
    if (name[0] == '\\' || name[0] == ':' || name[0] == '/') {
        ++name;
    }
    int length = std::snprintf(pathResult, sizeof pathResult, "%s/%s", programFolder, name);
    // A path cut short would open some other file: too long a path names none.
    if (length < 0 || static_cast<size_t>(length) >= sizeof pathResult) {
        pathResult[0] = '\0';
        return pathResult;
    }
    // Only the name is written with backslashes; a backslash in a folder's name here is
    // an ordinary character of that name.
    for (char* c = pathResult + std::strlen(programFolder) + 1; *c != '\0'; ++c) {
        if (*c == '\\') {
            *c = '/';
        }
    }
    return pathResult;
}

void KSystem::ErrorBox(const char* caption, const char* text) {
    Platform::ShowMessageBox(caption, text);
}

uint32_t KSystem::GetMilliseconds() {
    return Platform::Ticks();
}

void KSystem::InitPreciseTimer() {
    counterFrequency = Platform::PerformanceFrequency();
}

uint32_t KSystem::GetPreciseMilliseconds() {
    if (counterFrequency == 0) {
        return 0;
    }
    // 128 bits: counter x 1000 overflows 64 bits after a few days of a GHz counter.
    unsigned __int128 scaled = static_cast<unsigned __int128>(Platform::PerformanceCounter()) * 1000u;
    return static_cast<uint32_t>(scaled / counterFrequency);
}

void KSystem::OpenLink(const char* target) {
    if (target != nullptr) {
        Platform::OpenWithDefaultHandler(target);
    }
}
