// A changed frame drawn only inside the box around what changed gives the very
// pixels of the same frame drawn whole: random sequences of frames are drawn both
// ways and compared pixel for pixel; frames the rule cannot be sure of are drawn whole.
#include "KitTestSupport.h"

#include <random>

#include "kit/KFrameRecorder.h"

namespace {

using kittest::Rgba;

// One drawing operation of a scripted frame.
struct Op {
    enum Kind { Blit, BlitAlpha, Transformed, Fill, OffsetView, PlainView, Grab } kind;
    int picture;  // 0 background, 1 sprite, 2 odd-sized sprite, 3 the last grab
    // The source rectangle of a copy. A fill takes sx2 and sy2, times the zoom, as its width and
    // height, and leaves sx1 and sy1 unused.
    float sx1, sy1, sx2, sy2;
    // Where a copy or fill goes; an offset view takes its shift from the same two numbers.
    int dx, dy;
    float angle, zoom, alpha;
    bool mirrorH, mirrorV;
    float red, green, blue;
};

// A frame: how it starts, and its operations in order.
struct Frame {
    // Background covers the whole screen with the picture, Clear asks the view to clear it, and
    // Nothing only resets the view.
    enum Start { Background, Clear, Nothing } start;
    bool reloadSprite;  // the sprite gets other pixels before the frame is drawn
    std::vector<Op> ops;
};

// Makes the frames up front as plain data, so that the very same sequence can be drawn once in
// part and once whole.
class Script {
public:
    explicit Script(uint32_t seed) : random_(seed) {}

    // Each frame is the one before with a few changes, because a partial redraw needs neighbouring
    // frames that are mostly alike.
    std::vector<Frame> Make(int frames) {
        std::vector<Frame> script;
        // The first frame clears the screen, so nothing left from an earlier run can show through.
        Frame frame{Frame::Clear, false, {}};
        for (int i = 0; i < 6; ++i) frame.ops.push_back(RandomOp());
        script.push_back(frame);
        for (int n = 1; n < frames; ++n) {
            frame.reloadSprite = Chance(0.04);
            const double start = Uniform(0, 1);
            // 6% of the frames start with nothing, 6% with a clear and 88% with the background.
            frame.start = start < 0.06 ? Frame::Nothing : start < 0.12 ? Frame::Clear : Frame::Background;
            // Most frames change little, as in play; some repeat exactly.
            const int changes = Pick(0, 3);
            // With no changes the operations repeat as they were, though the start may still
            // differ.
            for (int c = 0; c < changes; ++c) Mutate(frame.ops);
            script.push_back(frame);
            // A grab or a moved view is seldom kept for long.
            std::erase_if(frame.ops, [&](const Op& op) {
                // This runs after the frame is stored, so a grab or moved view is in at least one
                // frame before it may be dropped from the next.
                return (op.kind == Op::Grab || op.kind == Op::OffsetView) && Chance(0.5);
            });
        }
        return script;
    }

private:
    // Both ends are included, so high must not be below low.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

    // Fills in every field whatever the kind. A later mutation may touch a field the kind does not
    // use, and the frame then draws the same as before.
    Op RandomOp() {
        Op op{};
        const double kind = Uniform(0, 1);
        // The shares are 30% blended copies, 20% transformed, 15% fills, 15% opaque copies, 5%
        // grabs, 4% moved views and 11% plain views. The kinds that rule out a partial redraw are
        // kept rare.
        op.kind = kind < 0.30   ? Op::BlitAlpha
                  : kind < 0.50 ? Op::Transformed
                  : kind < 0.65 ? Op::Fill
                  : kind < 0.80 ? Op::Blit
                  : kind < 0.85 ? Op::Grab
                  : kind < 0.89 ? Op::OffsetView
                                : Op::PlainView;
        // Picture 0 is left out: the background is drawn only by the start of a frame.
        op.picture = Pick(1, 3);
        const float side = op.picture == 2 ? 33.0f : 32.0f;
        op.sx1 = static_cast<float>(Pick(0, 8));
        op.sy1 = static_cast<float>(Pick(0, 8));
        // The rectangle stays inside the picture: at most 8 + 24 = 32 columns, or 8 + 25 = 33 for
        // the odd one.
        op.sx2 = op.sx1 + static_cast<float>(Pick(1, static_cast<int>(side) - 8));
        // At most 8 + 23 = 31 rows, the height of the odd picture, which is the lowest of those
        // loaded.
        op.sy2 = op.sy1 + static_cast<float>(Pick(1, 23));
        // Some copies hang over an edge of the screen.
        op.dx = Pick(-40, 660);
        op.dy = Pick(-40, 500);
        // Exactly 0 in three of ten, as random angles would practically never give an unturned
        // copy; alpha gets its exact 1 in the same way.
        op.angle = Chance(0.3) ? 0.0f : static_cast<float>(Uniform(-180, 180));
        op.zoom = static_cast<float>(Uniform(0.3, 3.0));
        op.alpha = Chance(0.3) ? 1.0f : static_cast<float>(Uniform(0.05, 1.0));
        op.mirrorH = Chance(0.2);
        op.mirrorV = Chance(0.2);
        op.red = static_cast<float>(Uniform(0, 1));
        op.green = static_cast<float>(Uniform(0, 1));
        op.blue = static_cast<float>(Uniform(0, 1));
        return op;
    }

    void Mutate(std::vector<Op>& ops) {
        const double what = Uniform(0, 1);
        // An empty list always gets an insertion, since the other branches pick from 0 to size -
        // 1, which would be an invalid range.
        if (ops.empty() || what < 0.15) {
            // The position may equal the size, which appends. Elsewhere it changes what lies over
            // what.
            ops.insert(ops.begin() + Pick(0, static_cast<int>(ops.size())), RandomOp());
        } else if (what < 0.25) {
            ops.erase(ops.begin() + Pick(0, static_cast<int>(ops.size()) - 1));
        } else {
            Op& op = ops[Pick(0, static_cast<int>(ops.size()) - 1)];
            // Of all mutations 30% move the operation a few pixels, 15% change its alpha, 15% its
            // zoom and angle and 15% its red.
            if (what < 0.55) {
                op.dx += Pick(-6, 6);
                op.dy += Pick(-6, 6);
            } else if (what < 0.70) {
                op.alpha = static_cast<float>(Uniform(0.05, 1.0));  // a pulse
            } else if (what < 0.85) {
                op.zoom = static_cast<float>(Uniform(0.3, 3.0));
                // The angle adds up over the frames and is not brought back into -180 to 180.
                op.angle += 7.5f;
            } else {
                op.red = static_cast<float>(Uniform(0, 1));
            }
        }
    }

    std::mt19937 random_;
};

// The products wrap at 256, so the colours vary across the screen and a copy from the wrong place
// shows.
Rgba BackgroundPixel(int x, int y) { return {uint8_t(x * 3), uint8_t(y * 5), uint8_t((x ^ y) & 0xFF), 255}; }
// Alpha runs from 0 in one corner to 62 x 4 = 248 in the other, so a blended copy always lets
// something of what lies beneath show.
Rgba SpritePixel(int x, int y) { return {uint8_t(200 + x), uint8_t(y * 8), 40, uint8_t((x + y) * 4)}; }
// Same size as the first sprite but other colours and alpha, so a stale texture after a reload is
// visible.
Rgba OtherSpritePixel(int x, int y) { return {30, uint8_t(255 - x * 6), uint8_t(y * 7), uint8_t(255 - (x * y) % 256)}; }
// The left 16 columns are opaque and the rest half transparent, which puts a hard alpha edge
// inside the picture.
Rgba OddSpritePixel(int x, int y) { return {uint8_t(x * 7), 90, uint8_t(y * 9), uint8_t(x < 16 ? 255 : 128)}; }

class DamageReplayTest : public kittest::ScreenTest {
protected:
    // Draws the script on a freshly loaded set of pictures; returns every frame's pixels.
    // presented, when given, gets what the window shows after each frame.
    std::vector<std::vector<uint8_t>> Draw(const std::vector<Frame>& script, bool partial, int& damageFrames,
                                           std::vector<std::vector<uint8_t>>* presented = nullptr) {
        KFrameRecorder::SetPartialReplay(partial);
        KGraphic::SetTextureFiltering(true);
        KGraphic* background = LoadTga("background.tga", 640, 480, 24, BackgroundPixel);
        KGraphic* sprite = LoadTga("sprite.tga", 32, 32, 32, SpritePixel);
        KGraphic* odd = LoadTga("odd.tga", 33, 31, 32, OddSpritePixel);
        // Holds the last grabbed screen across frames, so a difference in one frame can surface in
        // a later one.
        KGraphic grab;
        const std::string otherSprite = dir_.File("other.tga");
        kittest::WriteTga(otherSprite, 32, 32, 32, OtherSpritePixel);
        const std::string firstSprite = dir_.File("sprite.tga");
        bool spriteIsOther = false;
        // In the order of Op::picture, which indexes it directly.
        KGraphic* pictures[] = {background, sprite, odd, &grab};

        std::vector<std::vector<uint8_t>> frames;
        damageFrames = 0;
        for (const Frame& frame : script) {
            if (frame.reloadSprite) {
                // Switches between the two files, so each reload really brings other pixels. The
                // same KGraphic is loaded again, and the pointers in the table stay good.
                spriteIsOther = !spriteIsOther;
                EXPECT_TRUE(
                    sprite->LoadPicture((spriteIsOther ? otherSprite : firstSprite).c_str(), true, false, true));
            }
            if (frame.start == Frame::Clear) {
                KGraphic::SetView(0, 0, 0, 1, true);
            } else {
                // Each frame sets its view at the start, so a moved view left by the last frame
                // does not carry over.
                KGraphic::ResetView();
            }
            if (frame.start == Frame::Background) background->Blit(0, 0, 640, 480, 0, 0);
            for (const Op& op : frame.ops) {
                KGraphic* picture = pictures[op.picture];
                switch (op.kind) {
                    case Op::Blit:
                        picture->Blit(op.sx1, op.sy1, op.sx2, op.sy2, op.dx, op.dy, op.mirrorH, op.mirrorV);
                        break;
                    case Op::BlitAlpha:
                        picture->BlitAlpha(op.sx1, op.sy1, op.sx2, op.sy2, op.dx, op.dy, op.mirrorH, op.mirrorV);
                        break;
                    case Op::Transformed:
                        picture->BlitTransformed(op.sx1, op.sy1, op.sx2, op.sy2, op.dx, op.dy, op.angle, op.zoom,
                                                 op.alpha, op.mirrorH, op.mirrorV);
                        break;
                    case Op::Fill:
                        // The size is the source corner times the zoom: with sx2 = 20 and zoom 1.5
                        // the fill is 30 wide.
                        KGraphic::FillRect(static_cast<float>(op.dx), static_cast<float>(op.dy),
                                           static_cast<float>(op.dx) + op.sx2 * op.zoom,
                                           static_cast<float>(op.dy) + op.sy2 * op.zoom, op.red, op.green, op.blue,
                                           op.alpha);
                        break;
                    case Op::OffsetView:
                        // The remainder keeps the shift within 19 pixels either way, and a zoom of
                        // 0.3 to 3 becomes 1.003 to 1.03. The view holds for the operations after
                        // it, until a plain view.
                        KGraphic::SetView(static_cast<float>(op.dx % 20), static_cast<float>(op.dy % 20),
                                          op.angle * 0.05f, 1.0f + op.zoom * 0.01f, false);
                        break;
                    case Op::PlainView: KGraphic::ResetView(); break;
                    case Op::Grab: EXPECT_TRUE(grab.GrabScreen()); break;
                }
            }
            KScreen::Flip(true);
            // Asked after the flip, and before the next one, because it tells only about the last
            // replay.
            if (KFrameRecorder::LastReplay() == KFrameRecorder::Replay::Damage) ++damageFrames;
            frames.push_back(Headless::ReadFrame());
            if (presented) presented->push_back(Headless::ReadPresentedFrame());
        }
        // Partial replay is turned on again whatever the caller chose, so that a whole run does
        // not leave it off for what is drawn next.
        KFrameRecorder::SetPartialReplay(true);
        return frames;
    }
};

// The first differing pixel of two frames, for the failure message.
std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            // Three bytes a pixel and 640 pixels a row: byte 1923 belongs to pixel 641, which is
            // (1, 1).
            const size_t pixel = i / 3;
            return "pixel (" + std::to_string(pixel % 640) + ", " + std::to_string(pixel / 640) + ")";
        }
    }
    // Reached when the common part is equal, so only the lengths can differ.
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

TEST_F(DamageReplayTest, RandomFramesGiveThePixelsOfWholeFrames) {
    constexpr int kFrames = 80;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const std::vector<Frame> script = Script(seed).Make(kFrames);
        int damageFrames = 0, wholeDamageFrames = 0;
        const auto partial = Draw(script, true, damageFrames);
        const auto whole = Draw(script, false, wholeDamageFrames);
        // Makes sure the reference run took no short way, or both runs could share the same
        // mistake.
        EXPECT_EQ(wholeDamageFrames, 0);
        // The comparison means something only if many frames took the short way.
        EXPECT_GE(damageFrames, kFrames / 8);
        ASSERT_EQ(partial.size(), whole.size());
        for (size_t n = 0; n < partial.size(); ++n) {
            // Stops at the first bad frame, as a grab can carry its wrong pixels into later ones.
            ASSERT_TRUE(partial[n] == whole[n]) << "frame " << n << ", " << FirstDifference(partial[n], whole[n]);
        }
    }
}

// On a window shown from memory, each present copies only the region it names: after
// any run of frames the window must show what drawing every frame whole gives.
TEST_F(DamageReplayTest, PresentedWindowShowsWholeFrames) {
    if (kittest::OnGl()) GTEST_SKIP() << "the window is read back only when it is shown from memory";
    constexpr int kFrames = 80;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<Frame> script = Script(seed).Make(kFrames);
        int damageFrames = 0, wholeDamageFrames = 0;
        std::vector<std::vector<uint8_t>> presented;
        // The returned frames are ignored here; it is the window's content that is compared with
        // the whole run.
        Draw(script, true, damageFrames, &presented);
        const auto whole = Draw(script, false, wholeDamageFrames);
        EXPECT_GE(damageFrames, kFrames / 8);
        ASSERT_EQ(presented.size(), whole.size());
        for (size_t n = 0; n < presented.size(); ++n) {
            // Every frame is compared, not just the last, because a region left out of one present
            // may be covered up by a later one.
            ASSERT_TRUE(presented[n] == whole[n]) << "frame " << n << ", " << FirstDifference(presented[n], whole[n]);
        }
    }
}

class DamageBoxTest : public kittest::ScreenTest {
protected:
    // The base class sets up first, since loading the pictures relies on it.
    void SetUp() override {
        ScreenTest::SetUp();
        background_ = LoadTga("background.tga", 640, 480, 24, BackgroundPixel);
        sprite_ = LoadTga("sprite.tga", 32, 32, 32, SpritePixel);
    }
    // Only the gem at (gemX, 100) depends on the arguments. The background, the sprite at (400,
    // 300) and the fill are the same each time, so two calls differ in one command at most.
    void DrawScene(int gemX, float gemAlpha) {
        KGraphic::ResetView();
        background_->Blit(0, 0, 640, 480, 0, 0);
        sprite_->BlitAlpha(0, 0, 32, 32, 400, 300);
        sprite_->BlitTransformed(0, 0, 32, 32, gemX, 100, 0, 1, gemAlpha);
        KGraphic::FillRect(10, 10, 50, 30, 1, 1, 0, 1);
    }
    static Platform::FrameRegion LastRegion() {
        Platform::FrameRegion region;
        EXPECT_TRUE(Headless::LastPresentRegion(region));
        return region;
    }
    KGraphic* background_ = nullptr;
    KGraphic* sprite_ = nullptr;
};

// One gem that pulses or moves is drawn again only around where it was and is.
TEST_F(DamageBoxTest, ChangedGemRedrawsOnlyAroundWhereItWasAndIs) {
    // The gem is 32 wide, so at 100 it spans 100 to 132. Moved to 140 it ends at 172, and the box
    // must also take in the place it left.
    struct Case {
        const char* name;
        int x;
        float alpha;
        int left, right;  // the columns the box must span
    } cases[] = {
        {"pulsing in place", 100, 0.5f, 100, 132},
        {"moved right", 140, 1.0f, 100, 172},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same frame, so the change measured is the one between this and
        // the next flip.
        DrawScene(100, 1.0f);
        KScreen::Flip(true);
        DrawScene(c.x, c.alpha);
        KScreen::Flip(true);
        EXPECT_TRUE(Headless::LastPresentChanged());
        // The box is worth checking only if the frame was drawn in part, so the test stops here
        // otherwise.
        ASSERT_EQ(KFrameRecorder::LastReplay(), KFrameRecorder::Replay::Damage);
        const Platform::FrameRegion box = LastRegion();
        // The box may be somewhat larger than the gem, so these are lower bounds on its reach; the
        // limits further down keep it from growing to the whole screen.
        EXPECT_LE(box.x1, c.left);
        EXPECT_GE(box.x2, c.right);
        EXPECT_LE(box.y1, 100);
        EXPECT_GE(box.y2, 132);
        // Nowhere near the other sprite or the fill.
        EXPECT_LT(box.x2, 200);
        EXPECT_GT(box.y1, 40);
        EXPECT_LT(box.y2, 200);
    }
}

// Frames the rule cannot vouch for are drawn whole.
TEST_F(DamageBoxTest, FramesTheRuleCannotVouchForAreDrawnWhole) {
    struct Case {
        const char* name;
        std::function<void()> second;  // drawn after DrawScene(100, 1) was presented
    } cases[] = {
        {"a grab mid-frame",
         [&] {
             // A change of alpha alone is drawn in part, as the test above shows, so a whole
             // redraw here must come from what the case adds.
             DrawScene(100, 0.5f);
             KGraphic grab;
             ASSERT_TRUE(grab.GrabScreen());
         }},
        {"a texture reloaded",
         [&] {
             const std::string path = dir_.File("other.tga");
             kittest::WriteTga(path, 32, 32, 32, OtherSpritePixel);
             // The sprite keeps these pixels for the cases that follow, which does no harm: their
             // first two frames are drawn with them too.
             ASSERT_TRUE(sprite_->LoadPicture(path.c_str(), true, false, true));
             DrawScene(100, 0.5f);
         }},
        {"filtering changed",
         [&] {
             KGraphic::SetTextureFiltering(true);
             DrawScene(100, 0.5f);
         }},
        {"a frame that does not cover the screen",
         [&] {
             KGraphic::ResetView();
             sprite_->BlitTransformed(0, 0, 32, 32, 100, 100, 0, 1, 0.5f);
         }},
        {"a moved view",
         [&] {
             KGraphic::ResetView();
             background_->Blit(0, 0, 640, 480, 0, 0);
             // The background is drawn before the view moves, so the screen is covered and the
             // moved view is the only obstacle.
             KGraphic::SetView(3, 0, 0, 1, false);
             sprite_->BlitTransformed(0, 0, 32, 32, 100, 100, 0, 1, 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawScene(100, 1.0f);
        KScreen::Flip(true);
        // The same scene again must be skipped, which shows that the recorder has a settled frame
        // to compare with and that nothing of the previous case lingers.
        DrawScene(100, 1.0f);
        KScreen::Flip(true);
        ASSERT_EQ(KFrameRecorder::LastReplay(), KFrameRecorder::Replay::Skipped);
        c.second();
        KScreen::Flip(true);
        EXPECT_EQ(KFrameRecorder::LastReplay(), KFrameRecorder::Replay::Whole);
        const Platform::FrameRegion region = LastRegion();
        // A frame drawn whole must also be presented whole, 640 x 480.
        EXPECT_EQ(region.x1, 0);
        EXPECT_EQ(region.y1, 0);
        EXPECT_EQ(region.x2, 640);
        EXPECT_EQ(region.y2, 480);
    }
}

}  // namespace
