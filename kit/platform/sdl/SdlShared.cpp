// The frame target, BMP decoding, the executable's folder and the link launcher,
// shared by the game's platform and its headless twin.
#include "kit/platform/sdl/SdlShared.h"

#include "kit/BmpDecoder.h"
#include "kit/FileAccess.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <thread>

extern char** environ;

namespace SdlShared {

namespace {

struct FramebufferFunctions {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
} fb;

template <typename F>
bool Fetch(F& function, const char* name, const char* suffix) {
    std::string full = std::string(name) + suffix;
    function = reinterpret_cast<F>(SDL_GL_GetProcAddress(full.c_str()));
    return function != nullptr;
}

int GlMajorVersion() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version ? std::atoi(version) : 0;
}

}  // namespace

void RequestKitContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool LoadFramebufferFunctions() {
    const char* suffix;
    bool blitListed;
    if (GlMajorVersion() >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) {
        suffix = "";
        blitListed = true;
    } else if (SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object")) {
        suffix = "EXT";
        blitListed = SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit");
    } else {
        fb = {};
        return false;
    }
    bool ok = Fetch(fb.genFramebuffers, "glGenFramebuffers", suffix) &&
              Fetch(fb.deleteFramebuffers, "glDeleteFramebuffers", suffix) &&
              Fetch(fb.bindFramebuffer, "glBindFramebuffer", suffix) &&
              Fetch(fb.genRenderbuffers, "glGenRenderbuffers", suffix) &&
              Fetch(fb.deleteRenderbuffers, "glDeleteRenderbuffers", suffix) &&
              Fetch(fb.bindRenderbuffer, "glBindRenderbuffer", suffix) &&
              Fetch(fb.renderbufferStorage, "glRenderbufferStorage", suffix) &&
              Fetch(fb.framebufferRenderbuffer, "glFramebufferRenderbuffer", suffix) &&
              Fetch(fb.checkFramebufferStatus, "glCheckFramebufferStatus", suffix);
    if (!ok) {
        fb = {};
        return false;
    }
    if (!blitListed || !Fetch(fb.blitFramebuffer, "glBlitFramebuffer", suffix)) {
        fb.blitFramebuffer = nullptr;
    }
    return true;
}

bool CreateFrameTarget(FrameTarget& target, int width, int height) {
    target = {};
    if (!fb.genFramebuffers) {
        return false;
    }
    fb.genFramebuffers(1, &target.framebuffer);
    fb.genRenderbuffers(1, &target.colour);
    fb.bindRenderbuffer(GL_RENDERBUFFER, target.colour);
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    fb.bindRenderbuffer(GL_RENDERBUFFER, 0);
    fb.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colour);
    if (fb.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DestroyFrameTarget(target);
        return false;
    }
    target.width = width;
    target.height = height;
    target.canBlit = fb.blitFramebuffer != nullptr;
    glViewport(0, 0, width, height);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void DestroyFrameTarget(FrameTarget& target) {
    if (fb.bindFramebuffer && target.framebuffer) {
        fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
        fb.deleteFramebuffers(1, &target.framebuffer);
    }
    if (fb.deleteRenderbuffers && target.colour) {
        fb.deleteRenderbuffers(1, &target.colour);
    }
    target = {};
}

void BindFrameTarget(const FrameTarget& target) {
    if (!fb.bindFramebuffer) {
        return;
    }
    fb.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

Letterbox FitFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return {0, 0, frameWidth, frameHeight};
    }
    // The largest frame-shaped rectangle that fits, in 64 bits against odd window sizes.
    int64_t width, height;
    if (static_cast<int64_t>(windowWidth) * frameHeight <= static_cast<int64_t>(windowHeight) * frameWidth) {
        width = windowWidth;  // the window is narrower than the frame: bars above and below
        height = width * frameHeight / frameWidth;
    } else {
        height = windowHeight;
        width = height * frameWidth / frameHeight;
    }
    return {static_cast<int>((windowWidth - width) / 2), static_cast<int>((windowHeight - height) / 2),
            static_cast<int>(width), static_cast<int>(height)};
}

bool IsWholeMultiple(const Letterbox& box, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || box.width <= 0 || box.height <= 0) {
        return false;
    }
    return box.width % frameWidth == 0 && box.height % frameHeight == 0 &&
           box.width / frameWidth == box.height / frameHeight;
}

int ChooseWindowScale(int frameWidth, int frameHeight, int desktopWidth, int desktopHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        return 1;
    }
    if (desktopWidth < 2 * frameWidth || desktopHeight < 2 * frameHeight) {
        return 1;
    }
    // 90 % in whole numbers: scale x frame <= desktop x 9 / 10.
    const int64_t byWidth = static_cast<int64_t>(desktopWidth) * 9 / (static_cast<int64_t>(frameWidth) * 10);
    const int64_t byHeight = static_cast<int64_t>(desktopHeight) * 9 / (static_cast<int64_t>(frameHeight) * 10);
    const int64_t scale = byWidth < byHeight ? byWidth : byHeight;
    return scale < 1 ? 1 : static_cast<int>(scale);
}

void BlitFrameToWindow(const FrameTarget& target, int windowWidth, int windowHeight, const WindowBox* only) {
    if (!target.framebuffer || !target.canBlit) {
        return;
    }
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLint scissorBox[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The same clear and blit as for the whole window, cut to the box: its pixels come
    // out exactly as they would in a whole copy.
    if (only) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(only->x, only->y, only->width, only->height);
    } else if (scissor) {
        glDisable(GL_SCISSOR_TEST);
    }

    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);  // the bars
    Letterbox box = FitFrame(target.width, target.height, windowWidth, windowHeight);
    fb.bindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    // Whole multiples stay sharp; any other size (a full screen) is smoothed.
    const bool sharp = IsWholeMultiple(box, target.width, target.height);
    fb.blitFramebuffer(0, 0, target.width, target.height, box.x, box.y, box.x + box.width,
                       box.y + box.height, GL_COLOR_BUFFER_BIT, sharp ? GL_NEAREST : GL_LINEAR);

    fb.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, target.width, target.height);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

bool StartVideo(uint32_t subsystems) {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    const bool onPurpose = chosen != nullptr && chosen[0] != '\0';
    const bool started = SDL_InitSubSystem(subsystems | SDL_INIT_VIDEO) == 0;
    const char* driver = started ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool showsNothing = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                              std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
    if (!onPurpose && showsNothing) {
        std::fprintf(stderr, "Zirp needs a graphical display (no X11 or Wayland display was found)\n");
        std::exit(1);
    }
    return started;
}

WindowBox WindowBoxOf(int x1, int y1, int x2, int y2, int frameWidth, int frameHeight, int windowWidth,
                      int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        return {0, 0, windowWidth, windowHeight};
    }
    const Letterbox box = FitFrame(frameWidth, frameHeight, windowWidth, windowHeight);
    // Frame rows counted upward, then scaled outward to whole window pixels.
    const int64_t up1 = frameHeight - y2, up2 = frameHeight - y1;
    auto floorScale = [](int64_t v, int64_t num, int64_t den) { return v * num / den; };
    auto ceilScale = [](int64_t v, int64_t num, int64_t den) { return (v * num + den - 1) / den; };
    int64_t left = box.x + floorScale(std::max<int64_t>(x1, 0), box.width, frameWidth) - 1;
    int64_t bottom = box.y + floorScale(std::max<int64_t>(up1, 0), box.height, frameHeight) - 1;
    int64_t right = box.x + ceilScale(std::min<int64_t>(x2, frameWidth), box.width, frameWidth) + 1;
    int64_t top = box.y + ceilScale(std::min<int64_t>(up2, frameHeight), box.height, frameHeight) + 1;
    left = std::max<int64_t>(left, 0);
    bottom = std::max<int64_t>(bottom, 0);
    right = std::min<int64_t>(right, windowWidth);
    top = std::min<int64_t>(top, windowHeight);
    if (right <= left || top <= bottom) {
        return {0, 0, 0, 0};
    }
    return {static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
            static_cast<int>(top - bottom)};
}

bool DecodeBmpFile(const char* path, std::vector<uint8_t>& pixels, int& width, int& height,
                   const char*& failure) {
    pixels.clear();
    width = height = 0;
    // The largest picture's bytes with room for headers, palette and row padding.
    constexpr size_t kMaxBmpFileBytes = static_cast<size_t>(kMaxPictureSide) * kMaxPictureSide * 4 + 4096;
    std::vector<uint8_t> bytes;
    switch (ReadGameFile(path ? path : "", kMaxBmpFileBytes, true, bytes)) {
        case FileReadStatus::Ok:
            break;
        case FileReadStatus::Missing:
            failure = "file not found";
            return false;
        case FileReadStatus::Directory:
            failure = "File is a directory";
            return false;
        case FileReadStatus::NotRegular:
            failure = "File is not a regular file";
            return false;
        case FileReadStatus::TooLarge:
            failure = "Picture is too large";
            return false;
        default:
            failure = "File could not be read";
            return false;
    }
    return DecodeBmp(bytes.data(), bytes.size(), pixels, width, height, failure);
}

std::string ExecutableFolderOfProcess() {
    std::string folder;
    if (char* base = SDL_GetBasePath()) {
        folder = base;
        SDL_free(base);
    } else {
        char exe[PATH_MAX];
        ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (length > 0) {
            folder.assign(exe, static_cast<size_t>(length));
            size_t slash = folder.rfind('/');
            folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
        }
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::string UserDataFolderFrom(const char* xdgDataHome, const char* home, const char* program) {
    auto withoutTrailingSlashes = [](std::string folder) {
        while (!folder.empty() && folder.back() == '/') {
            folder.pop_back();
        }
        return folder;
    };
    std::string base;
    // The base directory specification ignores a relative XDG_DATA_HOME.
    if (xdgDataHome && xdgDataHome[0] == '/') {
        base = withoutTrailingSlashes(xdgDataHome);
    } else if (home && home[0] == '/') {
        base = withoutTrailingSlashes(home) + "/.local/share";
    } else {
        return {};
    }
    return base + "/" + (program ? program : "");
}

std::string UserDataFolderOfProcess(const char* program) {
    const char* home = std::getenv("HOME");
    // A service account without HOME still has a home folder in the user database.
    if (!home || home[0] == '\0') {
        if (const passwd* user = getpwuid(getuid())) {
            home = user->pw_dir;
        }
    }
    return UserDataFolderFrom(std::getenv("XDG_DATA_HOME"), home, program);
}

bool SpawnDefaultHandler(const char* target) {
    if (!target) {
        return false;
    }
    std::string argument = target;  // passed as one argument, spaces and quotes untouched
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    // xdg-open says at once when nothing on this desktop opens the target; a browser
    // it started in its place keeps it running, which counts as opened.
    constexpr int kVerdictWaitMs = 2000, kVerdictPollMs = 20;
    for (int waited = 0; waited < kVerdictWaitMs; waited += kVerdictPollMs) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (done < 0 && errno != EINTR) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kVerdictPollMs));
    }
    // Reap only our own child, so no other part of the program loses its exit status.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace SdlShared
