// The frame target shared by the windowed platforms and the headless twin.
#include "kit/platform/shared/GlFrameTarget.h"

#include "kit/platform/shared/FrameMapping.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace GlFrameTarget {

namespace {

// One table shared by every target. LoadFramebufferFunctions leaves it either empty or complete
// except perhaps for blitFramebuffer, so the other functions can test a single pointer before
// using the rest.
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

// Set at the start of LoadFramebufferFunctions, as Fetch calls through it.
ProcLookup lookupProc = nullptr;

// Joins name and suffix, so "glBindFramebuffer" with "EXT" looks up glBindFramebufferEXT. The
// function pointer is overwritten even when the lookup finds nothing.
template <typename F>
bool Fetch(F& function, const char* name, const char* suffix) {
    std::string full = std::string(name) + suffix;
    function = reinterpret_cast<F>(lookupProc(full.c_str()));
    return function != nullptr;
}

// The extension is listed, as a whole word, by the current context.
bool ExtensionListed(const char* name) {
    // Null without a current context, and also in a core profile, which no longer answers this
    // query; the caller therefore tests the version first.
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) {
        return false;
    }
    const size_t length = std::strlen(name);
    // A plain substring match is not enough: GL_EXT_texture would also be found inside
    // GL_EXT_texture3D. After a partial match the search goes on one character later.
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

int GlMajorVersion() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // atoi stops at the first dot, so "4.6" gives 4. A string that does not begin with a number
    // gives 0, which leaves the decision to the extension list.
    return version ? std::atoi(version) : 0;
}

}  // namespace

// Needs a current context, and has to succeed before CreateFrameTarget can make anything.
bool LoadFramebufferFunctions(ProcLookup lookup) {
    lookupProc = lookup;
    if (!lookup) {
        fb = {};
        return false;
    }
    const char* suffix;
    bool blitListed;
    // Version 3 and the ARB extension share the unsuffixed names, and both include the blit.
    if (GlMajorVersion() >= 3 || ExtensionListed("GL_ARB_framebuffer_object")) {
        suffix = "";
        blitListed = true;
    } else if (ExtensionListed("GL_EXT_framebuffer_object")) {
        // The older extension has suffixed names and leaves the blit to an extension of its own,
        // which may be absent.
        suffix = "EXT";
        blitListed = ExtensionListed("GL_EXT_framebuffer_blit");
    } else {
        fb = {};
        return false;
    }
    // Stops at the first missing function; the table is then emptied so that no half-filled one is
    // ever used.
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
    // A missing blit is no failure: targets can still be drawn into, but have canBlit false. The
    // explicit null also drops a pointer kept from an earlier load.
    if (!blitListed || !Fetch(fb.blitFramebuffer, "glBlitFramebuffer", suffix)) {
        fb.blitFramebuffer = nullptr;
    }
    return true;
}

// Overwrites the handles in target without deleting what they name, so a live target has to go
// through DestroyFrameTarget first.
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
    // The driver may refuse the format or size. DestroyFrameTarget then deletes both objects and
    // binds the window's buffer again.
    if (fb.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DestroyFrameTarget(target);
        return false;
    }
    target.width = width;
    target.height = height;
    target.canBlit = fb.blitFramebuffer != nullptr;
    // The viewport belongs to the context and may still have the window's size, while the draw and
    // read buffers set next belong to the framebuffer object just bound.
    glViewport(0, 0, width, height);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
}

void DestroyFrameTarget(FrameTarget& target) {
    // Each handle is tested separately, so an empty or partly built target is accepted, and a
    // second call does nothing because the handles are zeroed at the end.
    if (fb.bindFramebuffer && target.framebuffer) {
        fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
        fb.deleteFramebuffers(1, &target.framebuffer);
    }
    if (fb.deleteRenderbuffers && target.colour) {
        fb.deleteRenderbuffers(1, &target.colour);
    }
    target = {};
}

// Changes the binding alone; the viewport stays as it was.
void BindFrameTarget(const FrameTarget& target) {
    if (!fb.bindFramebuffer) {
        return;
    }
    fb.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
}

Letterbox FitFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        // Without a usable size the frame's own size is returned at the origin, so the box has no
        // zero side as long as the frame has none.
        return {0, 0, frameWidth, frameHeight};
    }
    // The largest frame-shaped rectangle that fits, in 64 bits against odd window sizes.
    int64_t width, height;
    // Compares the two aspect ratios by cross-multiplying, without rounding. A 320x200 frame in
    // 800x600 gives 160000 <= 192000, so the box is 800x500 with y = 50.
    if (static_cast<int64_t>(windowWidth) * frameHeight <= static_cast<int64_t>(windowHeight) * frameWidth) {
        width = windowWidth;  // the window is narrower than the frame: bars above and below
        height = width * frameHeight / frameWidth;
    } else {
        // A 320x200 frame in 1920x1080 comes here: height 1080, width 1080 * 320 / 200 = 1728, and
        // x = 96.
        height = windowHeight;
        width = height * frameWidth / frameHeight;
    }
    // An odd remainder puts the extra bar pixel on the far side: 5 spare columns give 2 on the
    // left and 3 on the right. y counts from the caller's own edge, the bottom for the blit and
    // the top in FrameScaler.
    return {static_cast<int>((windowWidth - width) / 2), static_cast<int>((windowHeight - height) / 2),
            static_cast<int>(width), static_cast<int>(height)};
}

bool IsWholeMultiple(const Letterbox& box, int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || box.width <= 0 || box.height <= 0) {
        return false;
    }
    // The factors must also agree, or pixels would become oblong. A box smaller than the frame
    // leaves a remainder and fails.
    return box.width % frameWidth == 0 && box.height % frameHeight == 0 &&
           box.width / frameWidth == box.height / frameHeight;
}

int ChooseWindowScale(int frameWidth, int frameHeight, int desktopWidth, int desktopHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        return 1;
    }
    // Holding twice the frame does not guarantee scale 2: for 640x480 on 1920x1040 the width
    // allows 17280 / 6400 = 2 but the height only 9360 / 4800 = 1, so the result is 1.
    if (desktopWidth < 2 * frameWidth || desktopHeight < 2 * frameHeight) {
        return 1;
    }
    // 90 % in whole numbers: scale x frame <= desktop x 9 / 10.
    const int64_t byWidth = static_cast<int64_t>(desktopWidth) * 9 / (static_cast<int64_t>(frameWidth) * 10);
    const int64_t byHeight = static_cast<int64_t>(desktopHeight) * 9 / (static_cast<int64_t>(frameHeight) * 10);
    const int64_t scale = byWidth < byHeight ? byWidth : byHeight;
    return scale < 1 ? 1 : static_cast<int>(scale);
}

// Does nothing for a target that cannot blit, so the caller has to check canBlit and show the
// frame another way.
void BlitFrameToWindow(const FrameTarget& target, int windowWidth, int windowHeight, const WindowBox* only) {
    if (!target.framebuffer || !target.canBlit) {
        return;
    }
    // Clear colour and scissor are read before anything below changes them, and put back at the
    // end.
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
        // A scissor left on by the drawing code would otherwise cut both the clear and the blit.
        glDisable(GL_SCISSOR_TEST);
    }

    // The window's buffer has to be bound first, since glDrawBuffer acts on whichever framebuffer
    // is bound.
    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glViewport(0, 0, windowWidth, windowHeight);
    Letterbox box = FitFrame(target.width, target.height, windowWidth, windowHeight);
    // The bars, where the frame leaves any: the blit writes every pixel of its box.
    const bool bars = box.x > 0 || box.y > 0 || box.width < windowWidth || box.height < windowHeight;
    if (bars) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Moves only the read side to the frame; the draw side stays on the window.
    fb.bindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    // Whole multiples stay sharp; any other size (a full screen) is smoothed.
    const bool sharp = IsWholeMultiple(box, target.width, target.height);
    fb.blitFramebuffer(0, 0, target.width, target.height, box.x, box.y, box.x + box.width, box.y + box.height,
                       GL_COLOR_BUFFER_BIT, sharp ? GL_NEAREST : GL_LINEAR);

    // Binds the target for reading and drawing again. The viewport was not saved and comes back
    // covering the whole frame, so a caller using a smaller one must set it again.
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
    // The margin can reach one pixel past the window, and a scissor box is expected to lie within
    // it.
    left = std::max<int64_t>(left, 0);
    bottom = std::max<int64_t>(bottom, 0);
    right = std::min<int64_t>(right, windowWidth);
    top = std::min<int64_t>(top, windowHeight);
    if (right <= left || top <= bottom) {
        // As a scissor box this lets no pixel through, unlike a null `only`, which means the whole
        // window.
        return {0, 0, 0, 0};
    }
    return {static_cast<int>(left), static_cast<int>(bottom), static_cast<int>(right - left),
            static_cast<int>(top - bottom)};
}

void WindowToFrame(int frameWidth, int frameHeight, int windowWidth, int windowHeight, int& x, int& y) {
    Letterbox box = FitFrame(frameWidth, frameHeight, windowWidth, windowHeight);
    // x and y are both input and output: the inputs are copied to double parameters, so writing
    // the results cannot disturb them. For a 320x200 frame in 800x600, point (400, 40) gives (160,
    // -4), in the bar above the frame.
    FrameMapping::WindowPointToFrame(x, y, box.x, box.y, box.width, box.height, frameWidth, frameHeight, x, y);
}

}  // namespace GlFrameTarget
