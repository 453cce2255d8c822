// The CPU compositor on its own, without a window: any command, however wild its
// rectangle, colour, angle or zoom, writes only inside the frame and inside the box it
// is drawn in; and a few exact pixels of the copies it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "kit/KCompositor.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr uint32_t kGuard = 0xDEADBEEFu;
constexpr size_t kGuardPixels = 256;  // on either side of the frame
constexpr uint32_t kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kDstAlpha = 0x0304;

// A frame with guard pixels before and after it.
struct GuardedFrame {
    // 256 guards, 64 x 48 = 3072 frame pixels and 256 guards again: 3584 in one block, so a write
    // slightly outside the frame lands in memory the test owns and can inspect.
    std::vector<uint32_t> memory = std::vector<uint32_t>(kGuardPixels * 2 + kWidth * kHeight, kGuard);
    uint32_t* Pixels() { return memory.data() + kGuardPixels; }
    // Checks both ends in one pass: index i from the front and its mirror image from the back.
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuardPixels; ++i) {
            if (memory[i] != kGuard || memory[memory.size() - 1 - i] != kGuard) return false;
        }
        return true;
    }
};

// Four random bytes a texel, alpha included. They come from the same engine as the commands, so a
// seed fixes the pictures as well as what is drawn with them.
std::vector<uint8_t> RandomTexels(std::mt19937& random, int side, int rows) {
    std::vector<uint8_t> texels(size_t(side) * size_t(rows) * 4);
    for (uint8_t& byte : texels) byte = uint8_t(random());
    return texels;
}

// The one source of chance for a run. Every call advances the engine, so adding or reordering
// calls changes all the commands that follow for the same seed.
class Wild {
public:
    explicit Wild(uint32_t seed) : random_(seed) {}
    // Mostly ordinary values, sometimes far out, sometimes not numbers at all.
    float Value(float low, float high) {
        // One draw picks the class: 3% NaN, 1% each plus and minus infinity, 7% up to a billion
        // either way, 8% up to 70000, and the remaining 80% within low and high.
        const double pick = Uniform(0, 1);
        if (pick < 0.03) return std::numeric_limits<float>::quiet_NaN();
        if (pick < 0.05) return std::numeric_limits<float>::infinity() * (pick < 0.04 ? 1 : -1);
        if (pick < 0.12) return float(Uniform(-1e9, 1e9));
        if (pick < 0.20) return float(Uniform(-70000, 70000));
        return float(Uniform(low, high));
    }
    // One time in ten the bounds are ignored and any int may come back, negative ones too. A
    // caller that needs an index must reduce the result itself.
    int Int(int low, int high) {
        if (Uniform(0, 1) < 0.1) return int(random_());
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    // The standard fixes the engine's numbers but not how a distribution uses them, so the same
    // seed may give other commands with another standard library.
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    std::mt19937& Engine() { return random_; }

private:
    std::mt19937 random_;
};

FrameCommand RandomCommand(Wild& wild, const std::vector<uint32_t>& pictures) {
    FrameCommand command{};
    const double kind = wild.Uniform(0, 1);
    // The shares are 10% views, 25% opaque copies, 20% blended, 25% transformed and 20% fills.
    command.kind = kind < 0.1    ? FrameCommandKind::SetView
                   : kind < 0.35 ? FrameCommandKind::Blit
                   : kind < 0.55 ? FrameCommandKind::BlitAlpha
                   : kind < 0.8  ? FrameCommandKind::BlitTransformed
                                 : FrameCommandKind::FillRect;
    command.flags = uint32_t(wild.Int(0, 7));
    // Now and then a name that was never made or was removed.
    command.texture = wild.Uniform(0, 1) < 0.1 ? uint32_t(wild.Int(0, 100)) : pictures[size_t(wild.Int(0, 2)) % 3];
    const uint32_t factors[] = {0,         1,      0x0300, 0x0301, kSrcAlpha, kOneMinusSrcAlpha,
                                kDstAlpha, 0x0305, 0x0306, 0x0307, 0x1234};
    // The cast to size_t and the remainder keep the index within 0 to 10 even when Int returns a
    // wild or negative value.
    command.blendSource = factors[size_t(wild.Int(0, 10)) % 11];
    command.blendDestination = factors[size_t(wild.Int(0, 10)) % 11];
    // The same size is given whichever picture is named, so it fits the 32 x 16 one but
    // contradicts the 32 x 32 and the 1 x 1.
    command.textureSide = 32;
    command.textureRows = 16;
    // All slots are filled first; those with a meaning of their own for the kind are then drawn
    // again from a range that suits it, so that enough commands draw something visible.
    for (float& value : command.value) value = wild.Value(-80, 120);
    if (command.kind == FrameCommandKind::SetView) {
        command.value[3] = wild.Value(-3, 3);
    } else if (command.kind == FrameCommandKind::BlitTransformed) {
        command.value[4] = wild.Value(-720, 720);
        command.value[5] = wild.Value(-4, 4);
        command.value[6] = wild.Value(-0.5f, 1.5f);
    } else if (command.kind == FrameCommandKind::FillRect) {
        // Colour and alpha reach half a unit beyond 0 to 1 on both sides, so that clamping is
        // exercised even without the wild values.
        for (int i = 4; i < 8; ++i) command.value[i] = wild.Value(-0.5f, 1.5f);
    }
    command.dx = wild.Int(-100, 100);
    command.dy = wild.Int(-100, 100);
    return command;
}

TEST(CompositorTest, WildCommandsWriteOnlyInsideFrameAndClip) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Wild wild(seed);
        KCompositor compositor;
        GuardedFrame frame;
        compositor.SetFrame(frame.Pixels(), kWidth, kHeight);
        // A full square, a picture with fewer rows than its side, a one-texel one.
        std::vector<uint32_t> pictures;
        auto texels = RandomTexels(wild.Engine(), 32, 32);
        pictures.push_back(compositor.AddPicture(texels.data(), 32, 32, false, false));
        texels = RandomTexels(wild.Engine(), 32, 16);
        pictures.push_back(compositor.AddPicture(texels.data(), 32, 16, true, true));
        texels = RandomTexels(wild.Engine(), 1, 1);
        pictures.push_back(compositor.AddPicture(texels.data(), 1, 1, false, true));
        for (int n = 0; n < 3000; ++n) {
            const FrameCommand command = RandomCommand(wild, pictures);
            // The corners are drawn independently, so the box may be empty, inverted or partly or
            // wholly off the frame.
            KCompositor::Box clip{wild.Int(-20, kWidth + 20), wild.Int(-20, kHeight + 20), wild.Int(-20, kWidth + 20),
                                  wild.Int(-20, kHeight + 20)};
            // Three commands in ten get the whole frame, where the guards are the only limit left
            // to check.
            if (wild.Uniform(0, 1) < 0.3) clip = {0, 0, kWidth, kHeight};
            // Taken before each command, since the pixels outside the box must keep what earlier
            // commands left there, not a fixed colour.
            const std::vector<uint32_t> before(frame.memory);
            compositor.Draw(command, clip);
            ASSERT_TRUE(frame.GuardsIntact()) << "command " << n;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const size_t at = kGuardPixels + size_t(y) * kWidth + size_t(x);
                    // The box is half open: x2 and y2 are outside. An inverted box holds no pixel,
                    // so the whole frame must then stay unchanged.
                    const bool inside = x >= clip.x1 && x < clip.x2 && y >= clip.y1 && y < clip.y2;
                    if (!inside) {
                        ASSERT_EQ(frame.memory[at], before[at]) << "command " << n << " at " << x << "," << y;
                    }
                }
            }
            // A frame copy of any size reads only the frame.
            if (n % 500 == 0) compositor.RemovePicture(compositor.AddFrameCopy((wild.Int(1, 128) & 127) | 1, 3));
        }
    }
}

// Frame pixels and texels of a tiny scene, where each row is one fact.
TEST(CompositorTest, CopiesAndFillsGiveExactPixels) {
    KCompositor compositor;
    // A mid grey of 128 a channel, neither black nor white, lets both blending and untouched
    // pixels show.
    std::vector<uint32_t> frame(kWidth * kHeight, 0x00808080u);
    compositor.SetFrame(frame.data(), kWidth, kHeight);
    // A 4 x 4 picture: texel (x, y) has red 10 x + 1, green 10 y + 1, alpha 255 but in column 3 (128).
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            uint8_t* texel = &rgba[size_t(y * 4 + x) * 4];
            texel[0] = uint8_t(10 * x + 1);
            texel[1] = uint8_t(10 * y + 1);
            texel[2] = 0;
            texel[3] = x == 3 ? 128 : 255;
        }
    }
    const uint32_t picture = compositor.AddPicture(rgba.data(), 4, 4, false, true);
    // Copies the whole 4 x 4 picture to (dx, dy); the source corner stays at 0,0 from the zeroed
    // command.
    auto copy = [&](FrameCommandKind kind, int dx, int dy, uint32_t flags) {
        FrameCommand command{};
        command.kind = kind;
        command.flags = flags;
        command.texture = picture;
        command.blendSource = kSrcAlpha;
        command.blendDestination = kOneMinusSrcAlpha;
        command.textureSide = 4;
        command.value[2] = 4;
        command.value[3] = 4;
        command.value[5] = 1;  // a transformed copy's zoom
        command.value[6] = 1;  // and alpha
        command.dx = dx;
        command.dy = dy;
        compositor.Draw(command);
    };
    auto fill = [&](float x1, float y1, float x2, float y2, float grey, float alpha) {
        FrameCommand command{};
        command.kind = FrameCommandKind::FillRect;
        command.value[0] = x1, command.value[1] = y1, command.value[2] = x2, command.value[3] = y2;
        command.value[4] = command.value[5] = command.value[6] = grey;
        command.value[7] = alpha;
        compositor.Draw(command);
    };
    // The drawings stand apart, so each expected pixel depends on one command and the grey alone.
    copy(FrameCommandKind::Blit, 0, 0, 0);
    // Mirroring both ways is a half turn: texel (3,3) comes first and (0,0) last.
    copy(FrameCommandKind::Blit, 10, 0, FrameCommand::kMirrorH | FrameCommand::kMirrorV);
    copy(FrameCommandKind::BlitAlpha, 20, 0, 0);
    copy(FrameCommandKind::BlitTransformed, 30, 0, 0);  // angle 0, zoom 1: the same pixels as BlitAlpha
    copy(FrameCommandKind::Blit, -2, 10, 0);            // hangs over the left edge
    // 0.2 x 255 = 51, which is 0x33 in each channel.
    fill(40, 10, 44, 12, 0.2f, 1.0f);
    fill(40, 20, 44, 22, 0.2f, 0.5f);  // adds half the colour to the grey
    // Pixels read as 0xRRGGBB. The half texel is texel (3,1), red 31 and green 11: red is 15.6 +
    // 63.75, and rounding each product first gives 16 + 64 = 80, or 0x50, where rounding the sum
    // would give 79. The copy at -2 shows texel column 2 at the edge, red 21 or 0x15. The
    // translucent fill gives 128 + 51 / 2 = 153.5, rounded to 154 or 0x9A.
    struct Case {
        const char* what;
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {"opaque copy, top-left texel", 0, 0, 0x010100},
        {"opaque copy ignores alpha", 3, 3, 0x1F1F00},
        {"beside the copy", 4, 0, 0x808080},
        {"turned copy starts with the last texel", 10, 0, 0x1F1F00},
        {"turned copy ends with the first", 13, 3, 0x010100},
        {"blended opaque texel", 20, 1, 0x010B00},
        {"blended half texel: 31 x 128 / 255 + 128 x 127 / 255", 23, 1, 0x504640},
        {"transformed copy as blended", 33, 1, 0x504640},
        {"copy over the edge keeps its texels", 0, 10, 0x150100},
        {"opaque fill", 40, 10, 0x333333},
        {"fill's right edge is outside", 44, 10, 0x808080},
        {"translucent fill adds", 43, 21, 0x9A9A9A},
    };
    // The top byte is masked off, since only the three colours are specified here.
    for (const Case& c : cases) {
        EXPECT_EQ(frame[size_t(c.y) * kWidth + size_t(c.x)] & 0xFFFFFFu, c.pixel) << c.what;
    }
}

}  // namespace
