// The frame drawn on the CPU: pictures kept as texels in memory, and the frame's
// commands (kit/KFrameRecorder.h) drawn into a frame of 0x00RRGGBB pixels with the
// same pixels OpenGL gives them: the same quads, the same sampling at pixel centres,
// the same blend factors on a frame without alpha bits. Every command is clipped to
// the frame and to the box it is drawn inside; nothing is written outside either.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/KFrameRecorder.h"

class KCompositor {
public:
    // A box of frame pixels from the top-left corner: x1 <= x < x2, y1 <= y < y2.
    struct Box {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };

    KCompositor();
    ~KCompositor();
    KCompositor(const KCompositor&) = delete;
    KCompositor& operator=(const KCompositor&) = delete;

    // The compositor draws into width x height pixels at frame, row after row; it
    // never owns them. A null frame draws nothing.
    void SetFrame(uint32_t* frame, int width, int height);
    uint32_t* Frame() const { return frame_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // --- Pictures -------------------------------------------------------------------
    // Takes side x rows texels of RGBA bytes (row 0 the picture's top) and returns the
    // picture's name, never 0. An opaque picture samples with alpha one, as a texture
    // without alpha does. The new picture becomes the bound one, as a new texture does.
    uint32_t AddPicture(const uint8_t* rgba, int side, int rows, bool opaque, bool linear);
    // A copy of the frame as an opaque side x rows picture, sampled nearest; black
    // beyond the frame.
    uint32_t AddFrameCopy(int side, int rows);
    void RemovePicture(uint32_t name);
    // The filter of the picture bound last (made, or drawn with), as a texture's is set.
    void SetBoundFilter(bool linear);
    bool HasPicture(uint32_t name) const;

    // --- Drawing ----------------------------------------------------------------------
    // Draws one command inside clip (cut to the frame): a view sets the matrix that
    // later commands are drawn under (and clears when asked), copies and fills paint.
    void Draw(const FrameCommand& command, const Box& clip);
    // Draws the command inside the whole frame.
    void Draw(const FrameCommand& command) { Draw(command, {0, 0, width_, height_}); }
    // Back to no view (the identity), nothing bound, and no pictures.
    void Reset();

    // How each pixel of the frame was last decided, for comparing frames with another
    // renderer's: kinds (one byte a frame pixel, or null for none) is kept up to date.
    enum DrawKind : uint8_t {
        kUprightOpaque = 0,   // by an unblended copy or fill on whole pixels at scale 1
        kUprightBlended = 1,  // by a blend of such a draw over what was there
        kSampled = 2,         // by a turned, zoomed or off-grid draw, or a blend over one
    };
    void SetKindMap(uint8_t* kinds) { kinds_ = kinds; }

    // The process's compositor, the one the kit draws the window's frame with.
    static KCompositor& Shared();

    struct Picture;

private:
    uint32_t* frame_ = nullptr;
    int width_ = 0, height_ = 0;
    // The model-view matrix of the last view: x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5],
    // in OpenGL's upward coordinates.
    double view_[6] = {1, 0, 0, 0, 1, 0};
    std::vector<std::unique_ptr<Picture>> pictures_;  // name = index + 1; freed ones null
    uint32_t bound_ = 0;
    uint8_t* kinds_ = nullptr;
};
