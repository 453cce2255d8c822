// The frame recorder: every drawing operation of a frame becomes one plain command,
// and the commands reach OpenGL only when the frame's pixels are needed: at the
// present, before anything reads the frame target, and before a texture is made,
// changed or deleted.
//
// Invariant: the frame target always ends up holding exactly the pixels that issuing
// every recorded command, in order, onto the frame target would give. A present may
// leave a pixel alone only when the target already holds its value: the last frame
// owed nothing to the one before it (it painted the whole screen), was issued whole
// at its present over the textures still in use, and every command that touches the
// pixel is the same, in the same order and under the same view, in both frames. A
// frame that repeats the last one is skipped; a changed one is drawn inside the box
// around what changed (scissor), or whole when the rule cannot be sure.
#pragma once

#include <cstdint>

#include "kit/platform/Platform.h"

enum class FrameCommandKind : uint32_t { SetView, Blit, BlitAlpha, BlitTransformed, FillRect };

// Frames are compared byte for byte, so every field is 4 bytes wide and there is
// no padding; unused fields stay zero.
struct FrameCommand {
    static constexpr uint32_t kMirrorH = 1, kMirrorV = 2, kClear = 4;  // flags

    FrameCommandKind kind;
    uint32_t flags;
    uint32_t texture;
    uint32_t blendSource, blendDestination;
    float textureSide;  // T: the source rectangle's coordinates are divided by it across
    float textureRows;  // rows the texture holds, a power of two up to T (0: T)
    // SetView: x, y, angle, zoom. Blits: source rectangle, then angle, zoom, alpha.
    // FillRect: x1, y1, x2, y2, red, green, blue, alpha.
    float value[8];
    int32_t dx, dy;  // copies: destination's top-left corner, screen pixels from the top
};
static_assert(sizeof(FrameCommand) == 17 * 4, "frame commands are compared as bytes");

class KFrameRecorder {
public:
    // Appends one command to the frame being drawn.
    static void Record(const FrameCommand& command);
    // Issues what was recorded so far (the frame can then no longer be skipped).
    static void Flush();
    // At a present: issues the frame unless it repeats the last one exactly; true
    // when the frame target changed, with changed set to the part that did.
    static bool Finish(Platform::FrameRegion& changed);
    // A new or closed GL context: nothing recorded or remembered refers to it.
    static void Forget();
    // Drawing a changed frame only inside the box around what changed (on by default);
    // off, every changed frame is drawn whole, for comparisons.
    static void SetPartialReplay(bool enabled);
    enum class Replay { Skipped, Damage, Whole };
    static Replay LastReplay();  // how the last present drew its frame
    // A texture was made, filled, deleted or refiltered: the same commands now draw
    // another frame. Call after the change (and Flush before it).
    static void NoteTextureChange();
};
