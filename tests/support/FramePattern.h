// A small picture drawn on a platform's 640 x 480 frame and read back pixel for
// pixel: an opaque quad, a quad blended by destination alpha (which shows whole only
// on a frame without alpha bits) and the clear colour around them. Shared by the
// smoke tests of the real platforms; include the platform's GL header first.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "kit/platform/Platform.h"

namespace framepattern {

struct Pixel {
    uint8_t r, g, b, a;
};

inline Pixel ReadFramePixel(int x, int y) {
    Pixel pixel{};
    glReadBuffer(Platform::FrameReadBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

inline void DrawQuad(int x1, int y1, int x2, int y2) {  // top-left origin, as the game draws
    glBegin(GL_QUADS);
    glVertex2i(x1, 480 - y1);
    glVertex2i(x2, 480 - y1);
    glVertex2i(x2, 480 - y2);
    glVertex2i(x1, 480 - y2);
    glEnd();
}

// Blue all over, a red quad over (100, 50)-(132, 82), a green one over (300, 200)-(310, 210).
inline void Draw() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    DrawQuad(100, 50, 132, 82);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA);  // only an opaque destination shows it whole
    glColor4f(0, 1, 0, 1);
    DrawQuad(300, 200, 310, 210);
    glDisable(GL_BLEND);
}

// The pattern's edges and insides, read back from the frame; round names the attempt.
inline void ExpectDrawn(int round) {
    struct Expected {
        int x, y;
        Pixel pixel;
    } expected[] = {
        {100, 50, {255, 0, 0, 255}}, {131, 81, {255, 0, 0, 255}},  {132, 81, {0, 0, 255, 255}},
        {99, 50, {0, 0, 255, 255}},  {305, 205, {0, 255, 0, 255}}, {0, 0, {0, 0, 255, 255}},
    };
    for (const Expected& e : expected) {
        Pixel got = ReadFramePixel(e.x, e.y);
        EXPECT_EQ(got.r, e.pixel.r) << e.x << "," << e.y << " round " << round;
        EXPECT_EQ(got.g, e.pixel.g) << e.x << "," << e.y << " round " << round;
        EXPECT_EQ(got.b, e.pixel.b) << e.x << "," << e.y << " round " << round;
        EXPECT_EQ(got.a, 255) << e.x << "," << e.y << " round " << round;
    }
}

// Draws the pattern, then checks it before and after a present: the frame target keeps it.
inline void DrawAndExpectKeptAcrossPresent() {
    Draw();
    for (int round = 0; round < 2; ++round) {
        ExpectDrawn(round);
        Platform::SetSwapInterval(1);  // vsync may be refused; the present goes on regardless
        Platform::Present();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

}  // namespace framepattern
