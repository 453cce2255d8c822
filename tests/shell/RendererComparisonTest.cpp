// One scripted session of the whole program played on both renderers at once, each
// frame of the CPU compositor compared with OpenGL's: identical where unblended
// copies and fills on whole pixels decide a pixel, within 1 of each channel where a
// blend of them does, within 2 where a turned, zoomed or filtered draw does (with
// the few pixels an edge's rounding puts on the other side counted and bounded).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/shell/SessionStream.h"

namespace {

struct Kind {
    const char* name;
    int tolerance;
    long long pixels = 0, beyond = 0;  // compared, and over the tolerance
    int largest = 0;
};

std::FILE* StartSession(const char* renderer) {
    const std::string command = std::string("ZIRP_RENDERER=") + renderer + " " + ZIRP_SESSION_FRAMES;
    return popen(command.c_str(), "r");
}

TEST(RendererComparisonTest, ScriptedSessionGivesTheSamePixelsOnBothRenderers) {
    std::FILE* gl = StartSession("gl");
    std::FILE* software = StartSession("software");
    ASSERT_NE(gl, nullptr);
    ASSERT_NE(software, nullptr);
    std::vector<uint8_t> glFrame, softwareFrame, unusedKinds, kinds;
    SessionStream::Header a{}, b{};
    Kind byKind[] = {{"unblended copies and fills", 0}, {"blends of them", 1}, {"turned, zoomed or filtered", 2}};
    int presents = 0, phases[3] = {0, 0, 0};
    std::string firstBeyond;
    for (;;) {
        const bool moreGl = SessionStream::Read(gl, a, glFrame, unusedKinds);
        const bool moreSoftware = SessionStream::Read(software, b, softwareFrame, kinds);
        ASSERT_EQ(moreGl, moreSoftware) << "the sessions ended at different presents, after " << presents;
        if (!moreGl) break;
        ASSERT_EQ(a.present, b.present);
        ASSERT_EQ(a.phase, b.phase) << "present " << a.present;
        ASSERT_TRUE(b.hasKinds);
        ++presents;
        ++phases[std::clamp(a.phase, 0, 2)];
        // Only the changed regions hold new pixels; everything else was compared before.
        const int x1 = std::min(a.x1, b.x1), y1 = std::min(a.y1, b.y1);
        const int x2 = std::max(a.x2, b.x2), y2 = std::max(a.y2, b.y2);
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) {
                const size_t at = size_t(y) * SessionStream::kWidth + size_t(x);
                int difference = 0;
                for (int c = 0; c < 3; ++c) {
                    difference =
                        std::max(difference, std::abs(int(glFrame[at * 3 + c]) - int(softwareFrame[at * 3 + c])));
                }
                Kind& kind = byKind[std::min<int>(kinds[at], 2)];
                ++kind.pixels;
                kind.largest = std::max(kind.largest, difference);
                if (difference > kind.tolerance) {
                    ++kind.beyond;
                    if (firstBeyond.empty() && kinds[at] < 2) {
                        firstBeyond = "present " + std::to_string(a.present) + " at " + std::to_string(x) + "," +
                                      std::to_string(y) + " by " + std::to_string(difference);
                    }
                }
            }
        }
    }
    EXPECT_EQ(pclose(gl), 0);
    EXPECT_EQ(pclose(software), 0);
    // The session went through the menu, a game and its end.
    EXPECT_GT(phases[0], 100);
    EXPECT_GT(phases[1], 500);
    EXPECT_GT(phases[2], 20);
    for (const Kind& kind : byKind) {
        std::printf("%s: %lld pixels compared, largest difference %d, %lld beyond %d\n", kind.name, kind.pixels,
                    kind.largest, kind.beyond, kind.tolerance);
        RecordProperty(std::string("largest difference, ") + kind.name, kind.largest);
        EXPECT_GT(kind.pixels, 0) << kind.name;
    }
    EXPECT_EQ(byKind[0].beyond, 0) << firstBeyond;
    EXPECT_EQ(byKind[1].beyond, 0) << firstBeyond;
    // A turned edge's pixel centre can fall on either side of it under two rasterisers'
    // rounding: such pixels stay a small share of what those draws decide.
    EXPECT_LT(byKind[2].beyond * 1000, byKind[2].pixels);
}

}  // namespace
