// The frame's commands, issued when the frame's pixels are needed (to OpenGL 1.1 as
// immediate-mode quads, or to the CPU compositor when the window draws in memory),
// and skipped at a present when they repeat the last frame.
#include "kit/KFrameRecorder.h"

#if ZIRP_KIT_GL
#include <GL/gl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/KCompositor.h"
#include "kit/KGraphic.h"
#include "kit/platform/Platform.h"

namespace {

std::vector<FrameCommand> pendingFrame;  // recorded since the last issue
std::vector<FrameCommand> lastFrame;     // the last frame issued whole at a present
bool lastFrameRepeatable = false;        // lastFrame is a frame that may be skipped when repeated
bool issuedMidFrame = false;             // part of this frame went out before its present
// Bumped whenever a texture is made, filled or deleted: the same commands over other
// textures are another frame.
uint64_t textureGeneration = 0;
uint64_t lastFrameGeneration = 0;
bool partialReplay = true;  // a changed frame may be drawn only where it changed
KFrameRecorder::Replay lastReplay = KFrameRecorder::Replay::Whole;

int ScreenWidth() { return KGraphic::GetScreenWidth(); }
int ScreenHeight() { return KGraphic::GetScreenHeight(); }

// Source sizes become vertex offsets truncated toward zero to 16 bits.
int SourceSpan(float from, float to) { return static_cast<int16_t>(static_cast<int>(to - from)); }

// Where a Blit or BlitAlpha puts its top-left corner, in GL's upward coordinates.
int CopyLeft(const FrameCommand& command) { return static_cast<int16_t>(command.dx); }
int CopyTop(const FrameCommand& command) {
    return static_cast<int16_t>(ScreenHeight() - static_cast<int16_t>(command.dy));
}

#if ZIRP_KIT_GL
struct TexCoord {
    float s, t;
};

// One quad with its top-left corner at (left, top) in GL's upward coordinates;
// the vertices go top-left, bottom-left, bottom-right, top-right.
void DrawQuad(const FrameCommand& command, int left, int top) {
    const float sx1 = command.value[0], sy1 = command.value[1];
    const float sx2 = command.value[2], sy2 = command.value[3];
    const int w = SourceSpan(sx1, sx2), h = SourceSpan(sy1, sy2);
    const bool mirrorH = (command.flags & FrameCommand::kMirrorH) != 0;
    const bool mirrorV = (command.flags & FrameCommand::kMirrorV) != 0;
    const float side = command.textureSide > 0 ? command.textureSide : 1.0f;
    // A texture shorter than its side holds the same texels in its top rows: down the
    // picture, coordinates are a power of two larger, which floats scale exactly, so
    // every sample lands on the same texel with the same weights as in the square.
    const float rows = command.textureRows > 0 ? command.textureRows : side;
    const float u1 = sx1 / side, v1 = sy1 / rows, u2 = sx2 / side, v2 = sy2 / rows;
    TexCoord corner[4];
    if (!mirrorH && !mirrorV) {
        corner[0] = {u1, v1};
        corner[1] = {u1, v2};
        corner[2] = {u2, v2};
        corner[3] = {u2, v1};
    } else if (mirrorH && mirrorV) {
        corner[0] = {u2, v2};
        corner[1] = {u2, v1};
        corner[2] = {u1, v1};
        corner[3] = {u1, v2};
    } else if (mirrorH) {
        corner[0] = {u2, v1};
        corner[1] = {u2, v2};
        corner[2] = {u1, v2};
        corner[3] = {u1, v1};
    } else {
        corner[0] = {u1, v2};
        corner[1] = {u1, v1};
        corner[2] = {u2, v1};
        corner[3] = {u2, v2};
    }
    glBegin(GL_QUADS);
    glTexCoord2f(corner[0].s, corner[0].t);
    glVertex3i(left, top, 0);
    glTexCoord2f(corner[1].s, corner[1].t);
    glVertex3i(left, top - h, 0);
    glTexCoord2f(corner[2].s, corner[2].t);
    glVertex3i(left + w, top - h, 0);
    glTexCoord2f(corner[3].s, corner[3].t);
    glVertex3i(left + w, top, 0);
    glEnd();
}

void IssueSetView(const FrameCommand& command) {
    if (command.flags & FrameCommand::kClear) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, ScreenWidth(), 0, ScreenHeight(), -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    float halfWidth = static_cast<float>(ScreenWidth() / 2);
    float halfHeight = static_cast<float>(ScreenHeight() / 2);
    glTranslatef(halfWidth, halfHeight, 0);
    glRotatef(command.value[2], 0, 0, 1);
    glScalef(command.value[3], command.value[3], 0);
    glTranslatef(-halfWidth, -halfHeight, 0);
    glTranslatef(command.value[0], command.value[1], 0);
}

// Blit and BlitAlpha differ only in blending.
void IssueCopy(const FrameCommand& command) {
    if (command.kind == FrameCommandKind::BlitAlpha) {
        glEnable(GL_BLEND);
        glBlendFunc(command.blendSource, command.blendDestination);
    } else {
        glDisable(GL_BLEND);
    }
    glBindTexture(GL_TEXTURE_2D, command.texture);
    DrawQuad(command, CopyLeft(command), CopyTop(command));
}

void IssueBlitTransformed(const FrameCommand& command) {
    const float sx1 = command.value[0], sy1 = command.value[1];
    const float sx2 = command.value[2], sy2 = command.value[3];
    const float angle = command.value[4], zoom = command.value[5], alpha = command.value[6];
    float halfWidth = (sx2 - sx1) * 0.5f;
    float halfHeight = (sy2 - sy1) * 0.5f;
    int16_t left16 = static_cast<int16_t>(command.dx);
    int16_t down16 = static_cast<int16_t>(command.dy);
    float centreX = static_cast<float>(left16) + halfWidth;
    float centreY = static_cast<float>(static_cast<int16_t>(ScreenHeight() - down16)) - halfHeight;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(centreX, centreY, 0);
    glRotatef(angle, 0, 0, 1);
    glScalef(zoom, zoom, 0);
    glColor4f(1, 1, 1, alpha);
    glEnable(GL_BLEND);
    glBlendFunc(command.blendSource, command.blendDestination);
    glBindTexture(GL_TEXTURE_2D, command.texture);
    // An odd width spans -(w - 1) / 2 .. (w + 1) / 2: the left edge is truncated toward zero.
    int left = static_cast<int16_t>(static_cast<int>(-halfWidth));
    int top = static_cast<int16_t>(static_cast<int>(halfHeight));
    DrawQuad(command, left, top);
    glColor4f(1, 1, 1, 1);
    glPopMatrix();
}

void IssueFillRect(const FrameCommand& command) {
    const float x1 = command.value[0], y1 = command.value[1];
    const float x2 = command.value[2], y2 = command.value[3];
    const float red = command.value[4], green = command.value[5], blue = command.value[6];
    const float alpha = command.value[7];
    float top = static_cast<float>(ScreenHeight()) - y1;
    float bottom = static_cast<float>(ScreenHeight()) - y2;
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    // The frame has no alpha bits, so the destination factor reads as one: a
    // translucent fill adds its colour and never darkens.
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    if (alpha == 1.0f) {
        glDisable(GL_BLEND);
        glColor3f(red, green, blue);
    } else {
        glColor4f(red, green, blue, alpha);
    }
    glBegin(GL_QUADS);
    glVertex3i(static_cast<int>(x1), static_cast<int>(top), 0);
    glVertex3i(static_cast<int>(x2), static_cast<int>(top), 0);
    glVertex3i(static_cast<int>(x2), static_cast<int>(bottom), 0);
    glVertex3i(static_cast<int>(x1), static_cast<int>(bottom), 0);
    glEnd();
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
}
#endif

// The CPU compositor when the window's frame lies in memory, bound to that frame.
KCompositor* SoftwareTarget() {
    const Platform::PixelFrame frame = Platform::SoftwareFrame();
    if (!frame.pixels) return nullptr;
    KCompositor& compositor = KCompositor::Shared();
    compositor.SetFrame(frame.pixels, frame.width, frame.height);
    return &compositor;
}

void IssueOne(const FrameCommand& command) {
    if (KCompositor* compositor = SoftwareTarget()) {
        compositor->Draw(command);
        return;
    }
#if ZIRP_KIT_GL
    switch (command.kind) {
        case FrameCommandKind::SetView: IssueSetView(command); break;
        case FrameCommandKind::Blit:
        case FrameCommandKind::BlitAlpha: IssueCopy(command); break;
        case FrameCommandKind::BlitTransformed: IssueBlitTransformed(command); break;
        case FrameCommandKind::FillRect: IssueFillRect(command); break;
    }
#endif
}

void Issue(const std::vector<FrameCommand>& commands) {
    for (const FrameCommand& command : commands) IssueOne(command);
}

// Spans [a, b] (either order) reach from 0 to at least limit.
bool Spans(int a, int b, int limit) { return std::min(a, b) <= 0 && std::max(a, b) >= limit; }

// A frame whose pixels owe nothing to the frame before: some command paints the
// whole screen opaquely after a view that fixes every matrix. Anything drawn before
// it is painted over; everything after it sets its own state. Other frames blend
// onto what was there, so running them again would not give the same pixels.
bool PaintsWholeScreen(const std::vector<FrameCommand>& commands) {
    bool plainView = false;  // a SetView with no offset, turn or zoom came last
    bool viewSet = false;
    for (const FrameCommand& command : commands) {
        switch (command.kind) {
            case FrameCommandKind::SetView:
                if (command.flags & FrameCommand::kClear) return true;
                viewSet = true;
                plainView =
                    command.value[0] == 0 && command.value[1] == 0 && command.value[2] == 0 && command.value[3] == 1;
                break;
            case FrameCommandKind::Blit: {
                if (!viewSet || !plainView) break;
                int left = CopyLeft(command);
                int top = CopyTop(command);
                int w = SourceSpan(command.value[0], command.value[2]);
                int h = SourceSpan(command.value[1], command.value[3]);
                if (Spans(left, left + w, ScreenWidth()) && Spans(top - h, top, ScreenHeight())) {
                    return true;
                }
                break;
            }
            case FrameCommandKind::FillRect: {
                if (!viewSet || !plainView || command.value[7] != 1.0f) break;
                int x1 = static_cast<int>(command.value[0]), x2 = static_cast<int>(command.value[2]);
                int top = static_cast<int>(static_cast<float>(ScreenHeight()) - command.value[1]);
                int bottom = static_cast<int>(static_cast<float>(ScreenHeight()) - command.value[3]);
                if (Spans(x1, x2, ScreenWidth()) && Spans(bottom, top, ScreenHeight())) return true;
                break;
            }
            default: break;
        }
    }
    return false;
}

// --- Damage -------------------------------------------------------------------------------

// A box of frame pixels in GL's upward coordinates, x1 <= x < x2 and y1 <= y < y2.
struct PixelBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    bool Empty() const { return x1 >= x2 || y1 >= y2; }
    bool Covers(const PixelBox& other) const {
        return x1 <= other.x1 && y1 <= other.y1 && x2 >= other.x2 && y2 >= other.y2;
    }
    void Add(const PixelBox& other) {
        if (other.Empty()) return;
        if (Empty()) {
            *this = other;
            return;
        }
        x1 = std::min(x1, other.x1);
        y1 = std::min(y1, other.y1);
        x2 = std::max(x2, other.x2);
        y2 = std::max(y2, other.y2);
    }
};

PixelBox WholeScreen() { return {0, 0, ScreenWidth(), ScreenHeight()}; }

// Rasterising, filtering and rounding stay within this many pixels of a quad's
// mathematical outline.
constexpr float kFootprintMarginPixels = 2.0f;

// The box around [left, right] x [bottom, top] with the margin, cut to the screen;
// the whole screen for coordinates that are not finite.
PixelBox BoxAround(float left, float bottom, float right, float top) {
    if (!std::isfinite(left) || !std::isfinite(bottom) || !std::isfinite(right) || !std::isfinite(top)) {
        return WholeScreen();
    }
    const float limit = 1.0e6f;  // keeps the conversions to int defined
    auto clampToInt = [limit](float value) { return static_cast<int>(std::clamp(value, -limit, limit)); };
    PixelBox box{clampToInt(std::floor(std::min(left, right) - kFootprintMarginPixels)),
                 clampToInt(std::floor(std::min(bottom, top) - kFootprintMarginPixels)),
                 clampToInt(std::ceil(std::max(left, right) + kFootprintMarginPixels)),
                 clampToInt(std::ceil(std::max(bottom, top) + kFootprintMarginPixels))};
    const PixelBox screen = WholeScreen();
    box.x1 = std::max(box.x1, screen.x1);
    box.y1 = std::max(box.y1, screen.y1);
    box.x2 = std::min(box.x2, screen.x2);
    box.y2 = std::min(box.y2, screen.y2);
    return box;
}

// The pixels a command may change, drawn under a plain view (no offset, turn or
// zoom) when plainView, under some other view when not.
PixelBox Footprint(const FrameCommand& command, bool plainView) {
    switch (command.kind) {
        case FrameCommandKind::SetView:
            // A view changes no pixel unless it clears, but moves everything after it.
            return WholeScreen();
        case FrameCommandKind::Blit:
        case FrameCommandKind::BlitAlpha: {
            if (!plainView) return WholeScreen();
            const float left = static_cast<float>(CopyLeft(command));
            const float top = static_cast<float>(CopyTop(command));
            const float w = static_cast<float>(SourceSpan(command.value[0], command.value[2]));
            const float h = static_cast<float>(SourceSpan(command.value[1], command.value[3]));
            return BoxAround(left, top - h, left + w, top);
        }
        case FrameCommandKind::BlitTransformed: {
            if (!plainView) return WholeScreen();
            // Turning and zooming about the centre keep every corner within its
            // zoomed distance from the centre.
            const float sx1 = command.value[0], sy1 = command.value[1];
            const float sx2 = command.value[2], sy2 = command.value[3];
            const float halfWidth = (sx2 - sx1) * 0.5f, halfHeight = (sy2 - sy1) * 0.5f;
            const float centreX = static_cast<float>(static_cast<int16_t>(command.dx)) + halfWidth;
            const float centreY =
                static_cast<float>(static_cast<int16_t>(ScreenHeight() - static_cast<int16_t>(command.dy))) -
                halfHeight;
            const float reachX = std::abs(halfWidth) + 1.0f, reachY = std::abs(halfHeight) + 1.0f;
            const float radius = std::abs(command.value[5]) * std::sqrt(reachX * reachX + reachY * reachY);
            return BoxAround(centreX - radius, centreY - radius, centreX + radius, centreY + radius);
        }
        case FrameCommandKind::FillRect: {
            if (!plainView) return WholeScreen();
            const float height = static_cast<float>(ScreenHeight());
            return BoxAround(command.value[0], height - command.value[3], command.value[2], height - command.value[1]);
        }
    }
    return WholeScreen();
}

bool SameCommand(const FrameCommand& a, const FrameCommand& b) {
    return std::memcmp(&a, &b, sizeof(FrameCommand)) == 0;
}

bool IsPlainView(const FrameCommand& command) {
    return command.value[0] == 0 && command.value[1] == 0 && command.value[2] == 0 && command.value[3] == 1;
}

std::vector<bool> lastPlain, nextPlain;  // kept between frames, so no frame allocates

// Whether each command of a frame is drawn under a plain view.
void PlainViews(const std::vector<FrameCommand>& commands, std::vector<bool>& plain) {
    plain.resize(commands.size());
    // Before its first view a frame draws under the last frame's final view, which may
    // be anything; what it draws there is painted over in a frame that paints the
    // whole screen, but where it changed it counts as the whole screen.
    bool current = false;
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].kind == FrameCommandKind::SetView) current = IsPlainView(commands[i]);
        plain[i] = current;
    }
}

// The pixels where drawing `next` over textures unchanged since `last` was drawn can
// differ from what `last` left. Commands are matched in order: a common beginning,
// a common end, and in between, when both frames have as many commands there, one by
// one. Every pixel outside the result is touched by the same matched commands, in
// the same order and under the same view, in both frames. When the result is not
// empty, nextPlain holds next's views.
PixelBox Damage(const std::vector<FrameCommand>& last, const std::vector<FrameCommand>& next) {
    const size_t shorter = std::min(last.size(), next.size());
    size_t begin = 0;
    while (begin < shorter && SameCommand(last[begin], next[begin])) ++begin;
    size_t end = 0;  // matched commands at the end of both
    while (end < shorter - begin && SameCommand(last[last.size() - 1 - end], next[next.size() - 1 - end])) ++end;
    PixelBox damage;
    if (begin == last.size() && begin == next.size()) {
        return damage;
    }
    PlainViews(last, lastPlain);
    PlainViews(next, nextPlain);
    const bool oneByOne = last.size() == next.size();
    for (size_t i = begin; i < last.size() - end; ++i) {
        if (oneByOne && SameCommand(last[i], next[i])) continue;
        damage.Add(Footprint(last[i], lastPlain[i]));
    }
    for (size_t i = begin; i < next.size() - end; ++i) {
        if (oneByOne && SameCommand(last[i], next[i])) continue;
        damage.Add(Footprint(next[i], nextPlain[i]));
    }
    return damage;
}

bool Overlaps(const PixelBox& a, const PixelBox& b) { return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2; }

// Issues the frame under a scissor to box. A copy or fill whose footprint misses the
// box changes no pixel there and sets all of its own state, so it is left out: a
// small change costs OpenGL a few quads, not the whole frame's. Views are always
// issued, as everything after them depends on them.
void IssueInside(const std::vector<FrameCommand>& commands, const std::vector<bool>& plain, const PixelBox& box) {
    if (KCompositor* compositor = SoftwareTarget()) {
        const KCompositor::Box clip{box.x1, ScreenHeight() - box.y2, box.x2, ScreenHeight() - box.y1};
        for (size_t i = 0; i < commands.size(); ++i) {
            const FrameCommand& command = commands[i];
            if (command.kind == FrameCommandKind::SetView || Overlaps(Footprint(command, plain[i]), box)) {
                compositor->Draw(command, clip);
            }
        }
        return;
    }
#if ZIRP_KIT_GL
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    for (size_t i = 0; i < commands.size(); ++i) {
        const FrameCommand& command = commands[i];
        if (command.kind == FrameCommandKind::SetView) {
            IssueSetView(command);
        } else if (Overlaps(Footprint(command, plain[i]), box)) {
            IssueOne(command);
        }
    }
    glDisable(GL_SCISSOR_TEST);
#endif
}

}  // namespace

void KFrameRecorder::Record(const FrameCommand& command) { pendingFrame.push_back(command); }

void KFrameRecorder::Flush() {
    if (pendingFrame.empty()) {
        return;
    }
    Issue(pendingFrame);
    pendingFrame.clear();
    // The present will not see the whole frame, so it cannot tell it repeats.
    issuedMidFrame = true;
    lastFrameRepeatable = false;
}

bool KFrameRecorder::Finish(Platform::FrameRegion& changed) {
    const bool targetHoldsLastFrame = lastFrameRepeatable && !issuedMidFrame &&
                                      textureGeneration == lastFrameGeneration && Platform::FrameKeptAcrossPresents();
    issuedMidFrame = false;
    PixelBox damage;
    if (targetHoldsLastFrame) {
        damage = Damage(lastFrame, pendingFrame);
    } else {
        damage = WholeScreen();
    }
    if (damage.Empty()) {
        // The frame target still holds exactly these pixels.
        lastReplay = Replay::Skipped;
        pendingFrame.clear();
        return false;
    }
    const bool whole = !partialReplay || damage.Covers(WholeScreen()) || !PaintsWholeScreen(pendingFrame);
    if (whole) {
        Issue(pendingFrame);
        lastReplay = Replay::Whole;
    } else {
        // Outside the damage every pixel sees the same commands as in the last frame,
        // so it keeps the pixel it has. The damage came from Damage, which left this
        // frame's views in nextPlain.
        IssueInside(pendingFrame, nextPlain, damage);
        lastReplay = Replay::Damage;
    }
    // The region is in screen pixels from the top.
    const PixelBox drawn = whole ? WholeScreen() : damage;
    changed = {drawn.x1, ScreenHeight() - drawn.y2, drawn.x2, ScreenHeight() - drawn.y1};
    lastFrameRepeatable = PaintsWholeScreen(pendingFrame);
    lastFrameGeneration = textureGeneration;
    std::swap(pendingFrame, lastFrame);
    pendingFrame.clear();
    return true;
}

void KFrameRecorder::SetPartialReplay(bool enabled) { partialReplay = enabled; }

KFrameRecorder::Replay KFrameRecorder::LastReplay() { return lastReplay; }

void KFrameRecorder::Forget() {
    pendingFrame.clear();
    lastFrame.clear();
    lastFrameRepeatable = false;
    issuedMidFrame = false;
    ++textureGeneration;
    Platform::SetFrameFlushHook(&KFrameRecorder::Flush);
}

void KFrameRecorder::NoteTextureChange() { ++textureGeneration; }
