// Pictures as power-of-two textures addressed as squares: TGA and BMP files decoded and uploaded,
// and every drawing operation of the game, recorded as the frame's commands
// (kit/KFrameRecorder) and issued when its pixels are needed.
#include "kit/KGraphic.h"

#if ZIRP_KIT_GL
#include <GL/gl.h>
#else
#include <GLES2/gl2.h>  // the blend factors and formats a command names
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "kit/BmpDecoder.h"
#include "kit/FileAccess.h"
#include "kit/KCompositor.h"
#include "kit/KFrameRecorder.h"
#include "kit/KSystem.h"
#include "kit/TgaDecoder.h"
#include "kit/platform/Platform.h"

namespace {

// Pictures live as texels in memory, drawn by the CPU compositor, instead of textures;
// a kit built without GL (the page's) has nothing else.
bool OnCpu() { return !ZIRP_KIT_GL || Platform::GetRenderer() == Platform::Renderer::Software; }

int16_t screenWidth = 0;
int16_t screenHeight = 0;
bool linearFiltering = false;

// The game's largest sheet needs 1024; a side beyond this is a broken or hostile file
// (8192 x 8192 x 4 bytes is already 256 MiB).
constexpr int kMaxTextureSide = kMaxPictureSide;
// The largest picture's bytes, with room for its headers and padding.
constexpr size_t kMaxPictureFileBytes = size_t(kMaxPictureSide) * kMaxPictureSide * 4 + 4096;
constexpr int kMinTextureSide = 4;
#if ZIRP_KIT_GL
// Rows of a grabbed frame's square put together and uploaded at a time.
constexpr int kGrabStripRows = 32;
#endif

// Smallest power of two holding both sides, never below 4; 0 when beyond what we load.
int TextureSideFor(int width, int height) {
    int longest = std::max(width, height);
    int side = kMinTextureSide;
    while (side < longest) {
        if (side >= kMaxTextureSide) {
            return 0;
        }
        side *= 2;
    }
    GLint driverMax = 0;
#if ZIRP_KIT_GL
    if (!OnCpu()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverMax);
#endif
    if (driverMax > 0 && side > driverMax) {
        return 0;
    }
    return side;
}

// Rows of storage a picture of this height needs in a side x side texture: the
// smallest power of two with at least one row to spare below the picture, so that
// every sample beyond the picture still reads the transparent black margin, just as
// in the square (clamped to the last row, or the border, both zero). A picture that
// reaches the square's bottom keeps the whole square.
int TextureRowsFor(int height, int side) {
    int rows = kMinTextureSide;
    while (rows <= height && rows < side) {
        rows *= 2;
    }
    return rows;
}

// The driver keeps the storage of the last texture it drew with until its next draw,
// deleted or not (the menu sheet's 4 MiB stayed through the whole start of a game).
// A quad with no area makes it look at its textures again, touching no pixel, and
// the finish lets the queued frame's hold go too.
#if ZIRP_KIT_GL
void LetDriverDropDeletedTextures() {
    glBegin(GL_QUADS);
    for (int corner = 0; corner < 4; ++corner) {
        glVertex2i(0, 0);
    }
    glEnd();
    glFinish();
}
#endif

// Decoded files, texel squares and freed textures are megabytes each; once they are
// freed, the C library keeps their pages in the heap for later. Pictures come and go
// in bursts (start-up, a game's start and end), so the pages go back to the system.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// A pixel buffer that may legitimately be refused: the load fails instead of the game.
bool TryAllocate(std::vector<uint8_t>& buffer, uint64_t bytes) {
    try {
        buffer.assign(static_cast<size_t>(bytes), 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

#if ZIRP_KIT_GL
// Makes, binds and fills a side x rows texture from RGBA texels (row 0 the picture's
// top; null leaves it to be filled) and returns its name; wrapping is clamped, both
// filters as given.
GLuint MakeTexture(int side, int rows, GLint internalFormat, const uint8_t* texels, GLfloat filter) {
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Filters first: under the default mipmapping filter the driver would make room
    // for a whole mipmap chain (a third more memory) that no picture ever uses.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, side, rows, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    return name;
}
#endif

// The part of every copy's command that names the picture and its source rectangle.
FrameCommand CopyCommand(FrameCommandKind kind, uint32_t texture, float textureSide, float textureRows,
                         uint32_t blendSource, uint32_t blendDestination, float sx1, float sy1, float sx2, float sy2,
                         int dx, int dy, bool mirrorH, bool mirrorV) {
    FrameCommand command{};
    command.kind = kind;
    command.flags = (mirrorH ? FrameCommand::kMirrorH : 0) | (mirrorV ? FrameCommand::kMirrorV : 0);
    command.texture = texture;
    command.blendSource = blendSource;
    command.blendDestination = blendDestination;
    command.textureSide = textureSide;
    command.textureRows = textureRows;
    command.value[0] = sx1;
    command.value[1] = sy1;
    command.value[2] = sx2;
    command.value[3] = sy2;
    command.dx = dx;
    command.dy = dy;
    return command;
}

}  // namespace

// --- Loading ------------------------------------------------------------------------

KGraphic::KGraphic() {
    if (screenWidth == 0) {
        KSystem::ErrorBox("Screen Dimensions not specified, you will not see anything",
                          "KGraphic::SetScreenSize Not Called!");
    }
    SetBlendMode(true);
}

KGraphic::~KGraphic() { FreePicture(); }

KGraphic::PictureRead KGraphic::ReadTga(const char* path, DecodedPicture& picture) {
    std::vector<uint8_t> bytes;
    const FileReadStatus read = ReadGameFile(path, kMaxPictureFileBytes, true, bytes);
    if (read != FileReadStatus::Ok) {
        const char* caption = read == FileReadStatus::Directory    ? "File is a directory"
                              : read == FileReadStatus::NotRegular ? "File is not a regular file"
                              : read == FileReadStatus::TooLarge   ? "Picture is too large"
                                                                   : "Could not open file";
        KSystem::ErrorBox(caption, path);
        return PictureRead::Failed;
    }
    const TgaDecodeResult decoded = DecodeTga(bytes.data(), bytes.size(), picture);
    if (decoded == TgaDecodeResult::Ok) return PictureRead::Loaded;
    KSystem::ErrorBox(DescribeTgaDecode(decoded), path);
    return decoded == TgaDecodeResult::UnsupportedDepth ? PictureRead::Refused : PictureRead::Failed;
}

KGraphic::PictureRead KGraphic::ReadOtherPicture(const char* path, DecodedPicture& picture) {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    const char* failure = "File is corrupted";
    if (!Platform::DecodeBmp(path, pixels, width, height, failure)) {
        KSystem::ErrorBox(failure != nullptr ? failure : "File is corrupted", path);
        return PictureRead::Failed;
    }
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        KSystem::ErrorBox("Picture is too large", path);
        return PictureRead::Failed;
    }
    if (pixels.size() < size_t(width) * size_t(height) * 3u) {
        KSystem::ErrorBox("File is corrupted", path);
        return PictureRead::Failed;
    }
    // Blue, green, red from the bottom row up, to opaque RGBA from the top.
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(size_t(width) * size_t(height) * 4, 255);
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = pixels.data() + size_t(height - 1 - y) * size_t(width) * 3;
        uint8_t* target = picture.rgba.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, source += 3, target += 4) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return PictureRead::Loaded;
}

bool KGraphic::LoadPicture(const char* path, bool alpha, bool keepPixels, bool sizedFormat) {
    if (path == nullptr) {
        path = "";
    }
    DecodedPicture picture;
    const PictureRead read =
        std::strstr(path, ".tga") != nullptr ? ReadTga(path, picture) : ReadOtherPicture(path, picture);
    if (read == PictureRead::Failed) {
        KSystem::ErrorBox(path, "file not found or out of memory");
        return false;
    }
    if (read == PictureRead::Refused) {
        return false;
    }
    const int width = picture.width;
    const int height = picture.height;
    const int side = TextureSideFor(width, height);
    if (side == 0) {
        KSystem::ErrorBox("Picture is too large", path);
        return false;
    }
    // What was drawn so far goes out in today's order, before the GL calls below
    // (they reset the matrix and the bound texture).
    KFrameRecorder::Flush();
    // A picture object holds one texture; a second load replaces the first.
    FreePicture();

#if ZIRP_KIT_GL
    if (!OnCpu()) {
        glLoadIdentity();
        glFlush();
    }
#endif
    // A kept copy is of the whole square, so such a picture keeps square storage.
    const int rows = keepPixels ? side : TextureRowsFor(height, side);
    // A picture that fills its texture already is the texture's texels; any other is
    // copied into one whose margin stays transparent black.
    std::vector<uint8_t> texels;
    if (width == side && height == rows) {
        texels.swap(picture.rgba);
    } else {
        if (!TryAllocate(texels, static_cast<uint64_t>(side) * rows * 4u)) {
            KSystem::ErrorBox("Out of memory", path);
            return false;
        }
        for (int y = 0; y < height; ++y) {
            std::memcpy(texels.data() + static_cast<size_t>(y) * side * 4u,
                        picture.rgba.data() + static_cast<size_t>(y) * width * 4u, static_cast<size_t>(width) * 4u);
        }
    }
    picture.rgba.clear();
    picture.rgba.shrink_to_fit();

    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    textureSide_ = static_cast<float>(side);
    textureRows_ = static_cast<float>(rows);

    if (OnCpu()) {
        texture_ = KCompositor::Shared().AddPicture(texels.data(), side, rows, !alpha, linearFiltering);
    } else {
#if ZIRP_KIT_GL
        GLint internalFormat = alpha ? (sizedFormat ? GL_RGBA8 : GL_RGBA) : (sizedFormat ? GL_RGB8 : GL_RGB);
        texture_ = MakeTexture(side, rows, internalFormat, texels.data(), linearFiltering ? GL_LINEAR : GL_NEAREST);
#else
        (void)sizedFormat;
#endif
    }
    KFrameRecorder::NoteTextureChange();

    if (keepPixels) {
        keptPixels_ = new uint8_t[texels.size()];
        std::memcpy(keptPixels_, texels.data(), texels.size());
    }
    texels = {};
    ReturnFreedMemory();
    return true;
}

void KGraphic::FreePicture() {
    delete[] keptPixels_;
    keptPixels_ = nullptr;
    if (texture_ != 0) {
        // Commands drawn with this texture must reach GL while it still exists.
        KFrameRecorder::Flush();
        if (OnCpu()) {
            KCompositor::Shared().RemovePicture(texture_);
        } else {
#if ZIRP_KIT_GL
            GLuint name = texture_;
            glDeleteTextures(1, &name);
            LetDriverDropDeletedTextures();
#endif
        }
        texture_ = 0;
        KFrameRecorder::NoteTextureChange();
        ReturnFreedMemory();
    }
    width_ = 0;
    height_ = 0;
    textureRows_ = 0;
}

void KGraphic::SetBlendMode(bool mode) {
    blendSource_ = GL_SRC_ALPHA;
    blendDestination_ = mode ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA;
}

// --- Process-wide drawing state -------------------------------------------------------

void KGraphic::SetScreenSize(int width, int height) {
    // Recorded commands are issued with the size they were drawn at.
    KFrameRecorder::Flush();
    screenWidth = static_cast<int16_t>(width);
    screenHeight = static_cast<int16_t>(height);
    Platform::SetFrameFlushHook(&KFrameRecorder::Flush);
    SetTextureFiltering(false);
#if ZIRP_KIT_GL
    if (OnCpu()) return;
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
#endif
}

void KGraphic::SetTextureFiltering(bool linear) {
    // The filter lands on the texture bound last, so what was drawn goes out first.
    KFrameRecorder::Flush();
    KFrameRecorder::NoteTextureChange();
    linearFiltering = linear;
    if (OnCpu()) {
        KCompositor::Shared().SetBoundFilter(linear);
        return;
    }
#if ZIRP_KIT_GL
    GLfloat filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
#endif
}

int KGraphic::GetScreenWidth() { return screenWidth; }

int KGraphic::GetScreenHeight() { return screenHeight; }

void KGraphic::SetView(float x, float y, float angle, float zoom, bool clear) {
    FrameCommand command{};
    command.kind = FrameCommandKind::SetView;
    command.flags = clear ? FrameCommand::kClear : 0;
    command.value[0] = x;
    command.value[1] = y;
    command.value[2] = angle;
    command.value[3] = zoom;
    KFrameRecorder::Record(command);
}

void KGraphic::ResetView() { SetView(0, 0, 0, 1, false); }

// --- Drawing ----------------------------------------------------------------------------

void KGraphic::Blit(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool mirrorH, bool mirrorV) {
    // A picture without a texture would draw as a white box; it draws nothing.
    if (texture_ == 0) {
        return;
    }
    // An opaque copy ignores the blend factors: they stay 0 so equal copies compare equal.
    KFrameRecorder::Record(CopyCommand(FrameCommandKind::Blit, texture_, textureSide_, textureRows_, 0, 0, sx1, sy1,
                                       sx2, sy2, dx, dy, mirrorH, mirrorV));
}

void KGraphic::BlitAlpha(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool mirrorH, bool mirrorV) {
    int16_t left = static_cast<int16_t>(dx);
    int16_t down = static_cast<int16_t>(dy);
    // Wholly off screen: nothing is drawn. Touching an edge still draws.
    if (left > screenWidth || down > screenHeight || left + (sx2 - sx1) < 0 || down + (sy2 - sy1) < 0) {
        return;
    }
    if (texture_ == 0) {
        return;
    }
    KFrameRecorder::Record(CopyCommand(FrameCommandKind::BlitAlpha, texture_, textureSide_, textureRows_, blendSource_,
                                       blendDestination_, sx1, sy1, sx2, sy2, dx, dy, mirrorH, mirrorV));
}

void KGraphic::BlitTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy, float angle, float zoom,
                               float alpha, bool mirrorH, bool mirrorV) {
    if (zoom == 0 || alpha <= 0 || texture_ == 0) {
        return;
    }
    FrameCommand command = CopyCommand(FrameCommandKind::BlitTransformed, texture_, textureSide_, textureRows_,
                                       blendSource_, blendDestination_, sx1, sy1, sx2, sy2, dx, dy, mirrorH, mirrorV);
    command.value[4] = angle;
    command.value[5] = zoom;
    command.value[6] = alpha;
    KFrameRecorder::Record(command);
}

void KGraphic::FillRect(float x1, float y1, float x2, float y2, float red, float green, float blue, float alpha) {
    FrameCommand command{};
    command.kind = FrameCommandKind::FillRect;
    command.value[0] = x1;
    command.value[1] = y1;
    command.value[2] = x2;
    command.value[3] = y2;
    command.value[4] = red;
    command.value[5] = green;
    command.value[6] = blue;
    command.value[7] = alpha;
    KFrameRecorder::Record(command);
}

bool KGraphic::GrabScreen() {
    const int width = screenWidth;
    const int height = screenHeight;
    if (width <= 0 || height <= 0) {
        return false;
    }
    int side = TextureSideFor(width, height);
    if (side == 0) {
        return false;
    }
    // The frame read must hold everything drawn so far.
    KFrameRecorder::Flush();
    const int rows = TextureRowsFor(height, side);
    if (OnCpu()) {
        const Platform::PixelFrame frame = Platform::SoftwareFrame();
        if (!frame.pixels) return false;
        FreePicture();
        KCompositor& compositor = KCompositor::Shared();
        compositor.SetFrame(frame.pixels, frame.width, frame.height);
        texture_ = compositor.AddFrameCopy(side, rows);
        KFrameRecorder::NoteTextureChange();
        width_ = static_cast<float>(width);
        height_ = static_cast<float>(height);
        textureSide_ = static_cast<float>(side);
        textureRows_ = static_cast<float>(rows);
        return true;
    }
#if ZIRP_KIT_GL
    // The texture goes up a strip of rows at a time, so no square of texels is held here.
    std::vector<uint8_t> read;
    std::vector<uint8_t> strip;
    if (!TryAllocate(read, static_cast<uint64_t>(width) * kGrabStripRows * 4u) ||
        !TryAllocate(strip, static_cast<uint64_t>(side) * kGrabStripRows * 4u)) {
        return false;
    }
    FreePicture();
    // A grabbed frame is always sampled nearest, whatever filtering pictures use.
    texture_ = MakeTexture(side, rows, GL_RGB, nullptr, GL_NEAREST);
    KFrameRecorder::NoteTextureChange();
    glReadBuffer(Platform::FrameReadBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const size_t readRowBytes = static_cast<size_t>(width) * 4u;
    const size_t rowBytes = static_cast<size_t>(side) * 4u;
    for (int top = 0; top < rows; top += kGrabStripRows) {
        const int stripRows = std::min(kGrabStripRows, rows - top);
        const int frameRows = std::clamp(height - top, 0, stripRows);
        std::fill(strip.begin(), strip.end(), uint8_t{0});  // below and beside the frame: black
        if (frameRows > 0) {
            // Read rows come bottom first; texel row 0 must be the frame's top.
            glReadPixels(0, height - top - frameRows, width, frameRows, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
            for (int row = 0; row < frameRows; ++row) {
                const uint8_t* source = read.data() + static_cast<size_t>(row) * readRowBytes;
                uint8_t* target = strip.data() + static_cast<size_t>(frameRows - 1 - row) * rowBytes;
                for (int x = 0; x < width; ++x, source += 4, target += 4) {
                    target[0] = source[0];
                    target[1] = source[1];
                    target[2] = source[2];
                    target[3] = 255;
                }
            }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, side, stripRows, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    }
    read = {};
    strip = {};
    ReturnFreedMemory();
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    textureSide_ = static_cast<float>(side);
    textureRows_ = static_cast<float>(rows);
    return true;
#else
    return false;
#endif
}
