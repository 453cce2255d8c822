// Pictures as square power-of-two textures: the TGA reader, the platform's BMP
// path, and every drawing operation of the game as OpenGL 1.1 immediate-mode quads,
// recorded through the frame and issued when its pixels are needed.
#include "kit/KGraphic.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "kit/KSystem.h"
#include "kit/platform/Platform.h"

// The in-memory layout every reader produces: an 18-byte TGA header, then the
// pixel rows from the bottom of the picture to the top, without padding.
struct KGraphic::TgaImage {
    static constexpr size_t kHeaderBytes = 18;
    static constexpr size_t kWidthOffset = 12;
    static constexpr size_t kHeightOffset = 14;
    static constexpr size_t kBitsOffset = 16;

    static int Width(const std::vector<uint8_t>& image) { return Read16(image, kWidthOffset); }
    static int Height(const std::vector<uint8_t>& image) { return Read16(image, kHeightOffset); }
    static int Bits(const std::vector<uint8_t>& image) { return image[kBitsOffset]; }
    // Header plus the pixel bytes its size and depth promise (whole bytes a pixel).
    static uint64_t ExpectedBytes(int width, int height, int bits) {
        return kHeaderBytes + static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                                  static_cast<uint64_t>(bits / 8);
    }

private:
    static int Read16(const std::vector<uint8_t>& image, size_t offset) {
        return image[offset] | (image[offset + 1] << 8);
    }
};

namespace {

int16_t screenWidth = 0;
int16_t screenHeight = 0;
int16_t screenBits = 0;
bool linearFiltering = false;

// The game's largest sheet needs 1024; a side beyond this is a broken or hostile file
// (8192 x 8192 x 4 bytes is already 256 MiB).
constexpr int kMaxTextureSide = 8192;
constexpr uint32_t kTgaPrefix = 0x73686970;  // bytes 70 69 68 73 before some of the game's TGA files
constexpr int kMinTextureSide = 4;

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
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverMax);
    if (driverMax > 0 && side > driverMax) {
        return 0;
    }
    return side;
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

// Makes, binds and fills a side x side texture from RGBA texels (row 0 the picture's
// top) and returns its name; wrapping is clamped, both filters as given.
GLuint MakeTexture(int side, GLint internalFormat, const uint8_t* texels, GLfloat filter) {
    glEnable(GL_TEXTURE_2D);
    glLoadIdentity();
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    return name;
}

struct TexCoord {
    float s, t;
};

// --- The frame's commands ----------------------------------------------------------------
// Every drawing operation becomes one plain record of all it needs; frames are
// compared byte for byte, so every field is 4 bytes wide and there is no padding.

enum class CommandKind : uint32_t { SetView, Blit, BlitAlpha, BlitTransformed, FillRect };
constexpr uint32_t kMirrorH = 1, kMirrorV = 2, kClear = 4;

struct FrameCommand {
    CommandKind kind;
    uint32_t flags;
    uint32_t texture;
    uint32_t blendSource, blendDestination;
    float textureSide;
    // SetView: x, y, angle, zoom. Blits: source rectangle, then angle, zoom, alpha.
    // FillRect: x1, y1, x2, y2, red, green, blue, alpha.
    float value[8];
    int32_t dx, dy;
};
static_assert(sizeof(FrameCommand) == 16 * 4, "frame commands are compared as bytes");

std::vector<FrameCommand> pendingFrame;  // recorded since the last issue
std::vector<FrameCommand> lastFrame;     // the last frame issued whole at a present
bool lastFrameRepeatable = false;        // lastFrame is a frame that may be skipped when repeated
bool issuedMidFrame = false;             // part of this frame went out before its present
// Bumped whenever a texture is made, filled or deleted: the same commands over other
// textures are another frame.
uint64_t textureGeneration = 0;
uint64_t lastFrameGeneration = 0;

void Record(const FrameCommand& command) {
    pendingFrame.push_back(command);
}

// The part of every copy's command that names the picture and its source rectangle.
FrameCommand CopyCommand(CommandKind kind, uint32_t texture, float textureSide, uint32_t blendSource,
                         uint32_t blendDestination, float sx1, float sy1, float sx2, float sy2, int dx,
                         int dy, bool mirrorH, bool mirrorV) {
    FrameCommand command{};
    command.kind = kind;
    command.flags = (mirrorH ? kMirrorH : 0) | (mirrorV ? kMirrorV : 0);
    command.texture = texture;
    command.blendSource = blendSource;
    command.blendDestination = blendDestination;
    command.textureSide = textureSide;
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

KGraphic::~KGraphic() {
    FreePicture();
}

std::vector<uint8_t> KGraphic::ReadTga(const char* path, bool& ok) {
    ok = false;
    std::vector<uint8_t> image;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        KSystem::ErrorBox("Could not open file", path);
        return image;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    if (size <= 0) {
        KSystem::ErrorBox("file is 0 byte", path);
        std::fclose(file);
        return image;
    }
    uint8_t prefix[4] = {0, 0, 0, 0};
    std::fseek(file, 0, SEEK_SET);
    size_t prefixRead = std::fread(prefix, 1, 4, file);
    uint32_t prefixValue = prefix[0] | (prefix[1] << 8) | (prefix[2] << 16) |
                           (static_cast<uint32_t>(prefix[3]) << 24);
    long offset = (prefixRead == 4 && prefixValue == kTgaPrefix) ? 4 : 0;
    if (!TryAllocate(image, static_cast<uint64_t>(size - offset))) {
        KSystem::ErrorBox("Out of memory", path);
        std::fclose(file);
        return {};
    }
    std::fseek(file, offset, SEEK_SET);
    size_t got = image.empty() ? 0 : std::fread(image.data(), 1, image.size(), file);
    std::fclose(file);
    if (got < image.size()) {
        KSystem::ErrorBox("Out of data to read", path);
        return {};
    }
    // Bytes from the file are checked before any pixel is read from them.
    if (image.size() < TgaImage::kHeaderBytes) {
        KSystem::ErrorBox("Picture header is incomplete", path);
        return {};
    }
    int width = TgaImage::Width(image);
    int height = TgaImage::Height(image);
    int bits = TgaImage::Bits(image);
    if (bits >= 24) {
        if (TextureSideFor(width, height) == 0) {
            KSystem::ErrorBox("Picture is too large", path);
            return {};
        }
        if (image.size() < TgaImage::ExpectedBytes(width, height, bits)) {
            KSystem::ErrorBox("Picture data is incomplete", path);
            return {};
        }
    }
    ok = true;
    return image;
}

std::vector<uint8_t> KGraphic::ReadOtherPicture(const char* path, bool& ok) {
    ok = false;
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    const char* failure = "File is corrupted";
    if (!Platform::DecodeBmp(path, pixels, width, height, failure)) {
        KSystem::ErrorBox(failure != nullptr ? failure : "File is corrupted", path);
        return {};
    }
    // The TGA header holds 16-bit sizes.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        KSystem::ErrorBox("Picture is too large", path);
        return {};
    }
    uint64_t pixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3u;
    if (pixels.size() < pixelBytes) {
        KSystem::ErrorBox("File is corrupted", path);
        return {};
    }
    std::vector<uint8_t> image;
    if (!TryAllocate(image, TgaImage::kHeaderBytes + pixelBytes)) {
        KSystem::ErrorBox("out of memory (tmpBitmapBits)", "error");
        return {};
    }
    image[TgaImage::kWidthOffset] = static_cast<uint8_t>(width & 0xFF);
    image[TgaImage::kWidthOffset + 1] = static_cast<uint8_t>(width >> 8);
    image[TgaImage::kHeightOffset] = static_cast<uint8_t>(height & 0xFF);
    image[TgaImage::kHeightOffset + 1] = static_cast<uint8_t>(height >> 8);
    image[TgaImage::kBitsOffset] = 24;
    std::memcpy(image.data() + TgaImage::kHeaderBytes, pixels.data(), pixelBytes);
    ok = true;
    return image;
}

bool KGraphic::LoadPicture(const char* path, bool alpha, bool keepPixels, bool sizedFormat) {
    if (path == nullptr) {
        path = "";
    }
    bool ok = false;
    std::vector<uint8_t> image =
        std::strstr(path, ".tga") != nullptr ? ReadTga(path, ok) : ReadOtherPicture(path, ok);
    if (!ok) {
        KSystem::ErrorBox(path, "file not found or out of memory");
        return false;
    }
    int bits = TgaImage::Bits(image);
    if (bits < 24) {
        KSystem::ErrorBox("Non supported Format", path);
        return false;
    }
    int width = TgaImage::Width(image);
    int height = TgaImage::Height(image);
    int side = TextureSideFor(width, height);
    if (side == 0) {
        KSystem::ErrorBox("Picture is too large", path);
        return false;
    }
    // What was drawn so far goes out in today's order, before the GL calls below
    // (they reset the matrix and the bound texture).
    FlushFrame();
    // A picture object holds one texture; a second load replaces the first.
    FreePicture();

    glLoadIdentity();
    glFlush();
    std::vector<uint8_t> texels;
    if (!TryAllocate(texels, static_cast<uint64_t>(side) * side * 4u)) {
        KSystem::ErrorBox("Out of memory", path);
        return false;
    }
    if (bits == 24 || bits == 32) {
        const size_t bytesPerPixel = static_cast<size_t>(bits / 8);
        const uint8_t* rows = image.data() + TgaImage::kHeaderBytes;
        for (int y = 0; y < height; ++y) {
            // Rows are stored bottom-up; texel row 0 is the picture's top.
            const uint8_t* source = rows + static_cast<size_t>(height - 1 - y) * width * bytesPerPixel;
            uint8_t* target = texels.data() + static_cast<size_t>(y) * side * 4u;
            for (int x = 0; x < width; ++x, source += bytesPerPixel, target += 4) {
                target[0] = source[2];
                target[1] = source[1];
                target[2] = source[0];
                target[3] = bits == 32 ? source[3] : 255;
            }
        }
    }
    // Other depths above 24 bits stay transparent black, and the load still succeeds.
    image.clear();
    image.shrink_to_fit();

    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    textureSide_ = static_cast<float>(side);

    GLint internalFormat = alpha ? (sizedFormat ? GL_RGBA8 : GL_RGBA) : (sizedFormat ? GL_RGB8 : GL_RGB);
    texture_ = MakeTexture(side, internalFormat, texels.data(), linearFiltering ? GL_LINEAR : GL_NEAREST);
    ++textureGeneration;

    if (keepPixels) {
        keptPixels_ = new uint8_t[texels.size()];
        std::memcpy(keptPixels_, texels.data(), texels.size());
        keptSide_ = side;
    }
    return true;
}

void KGraphic::FreePicture() {
    delete[] keptPixels_;
    keptPixels_ = nullptr;
    keptSide_ = 0;
    if (texture_ != 0) {
        // Commands drawn with this texture must reach GL while it still exists.
        FlushFrame();
        GLuint name = texture_;
        glDeleteTextures(1, &name);
        texture_ = 0;
        ++textureGeneration;
    }
    width_ = 0;
    height_ = 0;
}

void KGraphic::SetBlendMode(bool mode) {
    blendSource_ = GL_SRC_ALPHA;
    blendDestination_ = mode ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA;
}

// --- Process-wide drawing state -------------------------------------------------------

void KGraphic::SetScreenSize(int width, int height, int bitsPerPixel) {
    // Recorded commands are issued with the size they were drawn at.
    FlushFrame();
    screenWidth = static_cast<int16_t>(width);
    screenHeight = static_cast<int16_t>(height);
    screenBits = static_cast<int16_t>(bitsPerPixel);
    Platform::SetFrameFlushHook(&KGraphic::FlushFrame);
    SetTextureFiltering(false);
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_FLAT);
}

void KGraphic::SetTextureFiltering(bool linear) {
    // The filter lands on the texture bound last, so what was drawn goes out first.
    FlushFrame();
    ++textureGeneration;
    linearFiltering = linear;
    GLfloat filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

int KGraphic::GetScreenWidth() {
    return screenWidth;
}

int KGraphic::GetScreenHeight() {
    return screenHeight;
}

void KGraphic::SetView(float x, float y, float angle, float zoom, bool clear) {
    FrameCommand command{};
    command.kind = CommandKind::SetView;
    command.flags = clear ? kClear : 0;
    command.value[0] = x;
    command.value[1] = y;
    command.value[2] = angle;
    command.value[3] = zoom;
    Record(command);
}

void KGraphic::ResetView() {
    SetView(0, 0, 0, 1, false);
}

// --- Drawing ----------------------------------------------------------------------------

namespace {

// Source sizes become vertex offsets truncated toward zero to 16 bits.
int SourceSpan(float from, float to) {
    return static_cast<int16_t>(static_cast<int>(to - from));
}

// Where a Blit or BlitAlpha puts its top-left corner, in GL's upward coordinates.
int CopyLeft(const FrameCommand& command) {
    return static_cast<int16_t>(command.dx);
}
int CopyTop(const FrameCommand& command) {
    return static_cast<int16_t>(screenHeight - static_cast<int16_t>(command.dy));
}

// One quad with its top-left corner at (left, top) in GL's upward coordinates;
// the vertices go top-left, bottom-left, bottom-right, top-right.
void DrawQuad(const FrameCommand& command, int left, int top) {
    const float sx1 = command.value[0], sy1 = command.value[1];
    const float sx2 = command.value[2], sy2 = command.value[3];
    const int w = SourceSpan(sx1, sx2), h = SourceSpan(sy1, sy2);
    const bool mirrorH = (command.flags & kMirrorH) != 0, mirrorV = (command.flags & kMirrorV) != 0;
    const float side = command.textureSide > 0 ? command.textureSide : 1.0f;
    const float u1 = sx1 / side, v1 = sy1 / side, u2 = sx2 / side, v2 = sy2 / side;
    TexCoord corner[4];
    if (!mirrorH && !mirrorV) {
        corner[0] = {u1, v1}; corner[1] = {u1, v2}; corner[2] = {u2, v2}; corner[3] = {u2, v1};
    } else if (mirrorH && mirrorV) {
        corner[0] = {u2, v2}; corner[1] = {u2, v1}; corner[2] = {u1, v1}; corner[3] = {u1, v2};
    } else if (mirrorH) {
        corner[0] = {u2, v1}; corner[1] = {u2, v2}; corner[2] = {u1, v2}; corner[3] = {u1, v1};
    } else {
        corner[0] = {u1, v2}; corner[1] = {u1, v1}; corner[2] = {u2, v1}; corner[3] = {u2, v2};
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
    if (command.flags & kClear) {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenWidth, 0, screenHeight, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    float halfWidth = static_cast<float>(screenWidth / 2);
    float halfHeight = static_cast<float>(screenHeight / 2);
    glTranslatef(halfWidth, halfHeight, 0);
    glRotatef(command.value[2], 0, 0, 1);
    glScalef(command.value[3], command.value[3], 0);
    glTranslatef(-halfWidth, -halfHeight, 0);
    glTranslatef(command.value[0], command.value[1], 0);
}

// Blit and BlitAlpha differ only in blending.
void IssueCopy(const FrameCommand& command) {
    if (command.kind == CommandKind::BlitAlpha) {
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
    float centreY = static_cast<float>(static_cast<int16_t>(screenHeight - down16)) - halfHeight;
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
    float top = static_cast<float>(screenHeight) - y1;
    float bottom = static_cast<float>(screenHeight) - y2;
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

void Issue(const std::vector<FrameCommand>& commands) {
    for (const FrameCommand& command : commands) {
        switch (command.kind) {
            case CommandKind::SetView: IssueSetView(command); break;
            case CommandKind::Blit:
            case CommandKind::BlitAlpha: IssueCopy(command); break;
            case CommandKind::BlitTransformed: IssueBlitTransformed(command); break;
            case CommandKind::FillRect: IssueFillRect(command); break;
        }
    }
}

// Spans [a, b] (either order) reach from 0 to at least limit.
bool Spans(int a, int b, int limit) {
    return std::min(a, b) <= 0 && std::max(a, b) >= limit;
}

// A frame whose pixels owe nothing to the frame before: some command paints the
// whole screen opaquely after a view that fixes every matrix. Anything drawn before
// it is painted over; everything after it sets its own state. Other frames blend
// onto what was there, so running them again would not give the same pixels.
bool PaintsWholeScreen(const std::vector<FrameCommand>& commands) {
    bool plainView = false;  // a SetView with no offset, turn or zoom came last
    bool viewSet = false;
    for (const FrameCommand& command : commands) {
        switch (command.kind) {
            case CommandKind::SetView:
                if (command.flags & kClear) return true;
                viewSet = true;
                plainView = command.value[0] == 0 && command.value[1] == 0 && command.value[2] == 0 &&
                            command.value[3] == 1;
                break;
            case CommandKind::Blit: {
                if (!viewSet || !plainView) break;
                int left = CopyLeft(command);
                int top = CopyTop(command);
                int w = SourceSpan(command.value[0], command.value[2]);
                int h = SourceSpan(command.value[1], command.value[3]);
                if (Spans(left, left + w, screenWidth) && Spans(top - h, top, screenHeight)) return true;
                break;
            }
            case CommandKind::FillRect: {
                if (!viewSet || !plainView || command.value[7] != 1.0f) break;
                int x1 = static_cast<int>(command.value[0]), x2 = static_cast<int>(command.value[2]);
                int top = static_cast<int>(static_cast<float>(screenHeight) - command.value[1]);
                int bottom = static_cast<int>(static_cast<float>(screenHeight) - command.value[3]);
                if (Spans(x1, x2, screenWidth) && Spans(bottom, top, screenHeight)) return true;
                break;
            }
            default:
                break;
        }
    }
    return false;
}

}  // namespace

void KGraphic::Blit(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool mirrorH,
                    bool mirrorV) {
    // A picture without a texture would draw as a white box; it draws nothing.
    if (texture_ == 0) {
        return;
    }
    // An opaque copy ignores the blend factors: they stay 0 so equal copies compare equal.
    Record(CopyCommand(CommandKind::Blit, texture_, textureSide_, 0, 0, sx1, sy1, sx2, sy2, dx, dy,
                       mirrorH, mirrorV));
}

void KGraphic::BlitAlpha(float sx1, float sy1, float sx2, float sy2, int dx, int dy, bool mirrorH,
                         bool mirrorV) {
    int16_t left = static_cast<int16_t>(dx);
    int16_t down = static_cast<int16_t>(dy);
    // Wholly off screen: nothing is drawn. Touching an edge still draws.
    if (left > screenWidth || down > screenHeight || left + (sx2 - sx1) < 0 ||
        down + (sy2 - sy1) < 0) {
        return;
    }
    if (texture_ == 0) {
        return;
    }
    Record(CopyCommand(CommandKind::BlitAlpha, texture_, textureSide_, blendSource_, blendDestination_,
                       sx1, sy1, sx2, sy2, dx, dy, mirrorH, mirrorV));
}

void KGraphic::BlitTransformed(float sx1, float sy1, float sx2, float sy2, int dx, int dy,
                               float angle, float zoom, float alpha, bool mirrorH, bool mirrorV) {
    if (zoom == 0 || alpha <= 0 || texture_ == 0) {
        return;
    }
    FrameCommand command =
        CopyCommand(CommandKind::BlitTransformed, texture_, textureSide_, blendSource_,
                    blendDestination_, sx1, sy1, sx2, sy2, dx, dy, mirrorH, mirrorV);
    command.value[4] = angle;
    command.value[5] = zoom;
    command.value[6] = alpha;
    Record(command);
}

void KGraphic::FillRect(float x1, float y1, float x2, float y2, float red, float green, float blue,
                        float alpha) {
    FrameCommand command{};
    command.kind = CommandKind::FillRect;
    command.value[0] = x1;
    command.value[1] = y1;
    command.value[2] = x2;
    command.value[3] = y2;
    command.value[4] = red;
    command.value[5] = green;
    command.value[6] = blue;
    command.value[7] = alpha;
    Record(command);
}

// --- The frame's issue ------------------------------------------------------------------------

void KGraphic::FlushFrame() {
    if (pendingFrame.empty()) {
        return;
    }
    Issue(pendingFrame);
    pendingFrame.clear();
    // The present will not see the whole frame, so it cannot tell it repeats.
    issuedMidFrame = true;
    lastFrameRepeatable = false;
}

bool KGraphic::FinishFrame() {
    const bool repeat = lastFrameRepeatable && !issuedMidFrame && textureGeneration == lastFrameGeneration &&
                        Platform::FrameKeptAcrossPresents() && pendingFrame.size() == lastFrame.size() &&
                        std::memcmp(pendingFrame.data(), lastFrame.data(),
                                    pendingFrame.size() * sizeof(FrameCommand)) == 0;
    issuedMidFrame = false;
    if (repeat) {
        // The frame target still holds exactly these pixels.
        pendingFrame.clear();
        return false;
    }
    Issue(pendingFrame);
    lastFrameRepeatable = PaintsWholeScreen(pendingFrame);
    lastFrameGeneration = textureGeneration;
    std::swap(pendingFrame, lastFrame);
    pendingFrame.clear();
    return true;
}

void KGraphic::ForgetFrames() {
    pendingFrame.clear();
    lastFrame.clear();
    lastFrameRepeatable = false;
    issuedMidFrame = false;
    ++textureGeneration;
    Platform::SetFrameFlushHook(&KGraphic::FlushFrame);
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
    FlushFrame();
    std::vector<uint8_t> frame;
    std::vector<uint8_t> texels;
    if (!TryAllocate(frame, static_cast<uint64_t>(width) * height * 4u) ||
        !TryAllocate(texels, static_cast<uint64_t>(side) * side * 4u)) {
        return false;
    }
    glReadBuffer(Platform::FrameReadBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    // Read rows come bottom first; texel row 0 must be the frame's top.
    for (int row = 0; row < height; ++row) {
        const uint8_t* source = frame.data() + static_cast<size_t>(row) * width * 4u;
        uint8_t* target = texels.data() + static_cast<size_t>(height - 1 - row) * side * 4u;
        for (int x = 0; x < width; ++x, source += 4, target += 4) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target[3] = 255;
        }
    }
    FreePicture();
    // A grabbed frame is always sampled nearest, whatever filtering pictures use.
    texture_ = MakeTexture(side, GL_RGB, texels.data(), GL_NEAREST);
    ++textureGeneration;
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    textureSide_ = static_cast<float>(side);
    return true;
}
