// One picture as one power-of-two OpenGL texture addressed as a square of side T, with
// its size and blend factors, and every drawing operation of the game.
#pragma once

#include <cstdint>
#include <vector>

struct DecodedPicture;

class KGraphic {
public:
    KGraphic();   // complains when the screen size was never set, then goes on
    ~KGraphic();  // FreePicture

    // --- Loading -------------------------------------------------------------
    // Loads a TGA (path contains ".tga") or any other picture through the platform's
    // decoder into a new texture; false, with an error box, on any failure.
    bool LoadPicture(const char* path, bool alpha, bool keepPixels, bool sizedFormat);
    void FreePicture();            // safe to call again
    void SetBlendMode(bool mode);  // true: ordinary alpha blending
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }
    float GetTextureSide() const { return textureSide_; }
    // Rows the texture holds: fewer than its side when the picture leaves the square's
    // lower half or more empty (the same pixels are drawn either way).
    float GetTextureRows() const { return textureRows_; }
    unsigned GetTexture() const { return texture_; }
    const uint8_t* GetKeptPixels() const { return keptPixels_; }

    // --- Process-wide drawing state ----------------------------------------------
    static void SetScreenSize(int width, int height);
    static void SetTextureFiltering(bool linear);
    static int GetScreenWidth();
    static int GetScreenHeight();
    // Begins a frame's drawing: projection of the screen in pixels, optional clear.
    static void SetView(float x, float y, float angle, float zoom, bool clear);
    static void ResetView();  // SetView(0, 0, 0, 1, false)

    // --- Drawing -------------------------------------------------------------------
    // Opaque copy of the source rectangle to (dx, dy), no scaling.
    void Blit(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool mirrorH = false, bool mirrorV = false);
    // Blended copy; skipped when wholly off screen.
    void BlitAlpha(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool mirrorH = false,
                   bool mirrorV = false);
    // Blended copy turned (degrees, counter-clockwise) and zoomed about the centre of
    // its destination rectangle and faded by alpha.
    void BlitTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle, float zoom,
                         float alpha, bool mirrorH = false, bool mirrorV = false);
    // Untextured rectangle: opaque at alpha 1, otherwise added to the screen.
    static void FillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha);
    // Makes this picture a copy of the frame being drawn.
    bool GrabScreen();

private:
    // Loaded; Failed with the reader's box shown; Refused, its one box shown.
    enum class PictureRead { Loaded, Failed, Refused };
    static PictureRead ReadTga(const char* path, DecodedPicture& picture);
    static PictureRead ReadOtherPicture(const char* path, DecodedPicture& picture);

    unsigned texture_ = 0;
    uint8_t* keptPixels_ = nullptr;
    uint16_t blendSource_ = 0;
    uint16_t blendDestination_ = 0;
    float textureSide_ = 0;
    float textureRows_ = 0;
    float width_ = 0;
    float height_ = 0;
};
