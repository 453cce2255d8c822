// The frame's commands drawn on the CPU. Each copy or fill becomes one quad in frame
// pixels, its corners snapped to the 1/256 pixel grid a rasteriser works on; a quad
// that lands axis-aligned on whole pixels with one texel per pixel (nearly every draw
// of the game) is copied row by row, any other is sampled at each pixel centre.
#include "kit/KCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

struct KCompositor::Picture {
    int side = 0, rows = 0;
    bool opaque = false;
    bool linear = false;
    std::vector<uint32_t> texels;  // 0xAARRGGBB, row 0 the picture's top
};

namespace {

// The recorder's blend factors are OpenGL's own enum values.
enum BlendFactor : uint32_t {
    kZero = 0,
    kOne = 1,
    kSrcColor = 0x0300,
    kOneMinusSrcColor = 0x0301,
    kSrcAlpha = 0x0302,
    kOneMinusSrcAlpha = 0x0303,
    kDstAlpha = 0x0304,
    kOneMinusDstAlpha = 0x0305,
    kDstColor = 0x0306,
    kOneMinusDstColor = 0x0307,
};

constexpr double kSubpixelSteps = 256.0;    // corners land on this grid, as a rasteriser's do
constexpr double kCoordinateLimit = 1.0e6;  // far beyond any frame; keeps conversions defined
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

// a * b / 255, rounded, for 8-bit values.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

inline uint32_t ToUnorm8(float value) {
    if (!(value > 0.0f)) return 0;  // NaN too
    if (value >= 1.0f) return 255;
    return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

// One factor for one channel; the frame has no alpha bits, so destination alpha is one.
inline uint32_t Factor(uint32_t factor, uint32_t srcChannel, uint32_t dstChannel, uint32_t srcAlpha) {
    switch (factor) {
        case kZero: return 0;
        case kOne: return 255;
        case kSrcColor: return srcChannel;
        case kOneMinusSrcColor: return 255 - srcChannel;
        case kSrcAlpha: return srcAlpha;
        case kOneMinusSrcAlpha: return 255 - srcAlpha;
        case kDstAlpha: return 255;
        case kOneMinusDstAlpha: return 0;
        case kDstColor: return dstChannel;
        case kOneMinusDstColor: return 255 - dstChannel;
        default: return 0;
    }
}

struct Blend {
    bool enabled = false;
    uint32_t source = kOne, destination = kZero;
};

// src is 0xAARRGGBB, dst 0x00RRGGBB.
inline uint32_t BlendPixel(uint32_t src, uint32_t dst, const Blend& blend) {
    const uint32_t a = src >> 24;
    if (blend.source == kSrcAlpha && blend.destination == kOneMinusSrcAlpha) {
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const uint32_t value = Mul255(Channel(src, shift), a) + Mul255(Channel(dst, shift), 255 - a);
            out |= std::min<uint32_t>(value, 255) << shift;
        }
        return out;
    }
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t s = Channel(src, shift), d = Channel(dst, shift);
        const uint32_t value = Mul255(s, Factor(blend.source, s, d, a)) + Mul255(d, Factor(blend.destination, s, d, a));
        out |= std::min<uint32_t>(value, 255) << shift;
    }
    return out;
}

// x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5].
using Affine = double[6];

void Compose(const Affine a, const Affine b, Affine out) {
    const double r[6] = {a[0] * b[0] + a[1] * b[3], a[0] * b[1] + a[1] * b[4], a[0] * b[2] + a[1] * b[5] + a[2],
                         a[3] * b[0] + a[4] * b[3], a[3] * b[1] + a[4] * b[4], a[3] * b[2] + a[4] * b[5] + a[5]};
    std::memcpy(out, r, sizeof(r));
}

void Translate(Affine m, double x, double y) {
    const Affine t = {1, 0, x, 0, 1, y};
    Compose(m, t, m);
}

// Degrees counter-clockwise, with the sine and cosine a float matrix holds.
void Rotate(Affine m, float degrees) {
    const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double s = static_cast<float>(std::sin(radians)), c = static_cast<float>(std::cos(radians));
    const Affine r = {c, -s, 0, s, c, 0};
    Compose(m, r, m);
}

void Scale(Affine m, float zoom) {
    const Affine s = {zoom, 0, 0, 0, zoom, 0};
    Compose(m, s, m);
}

// A quad to paint: corners A B C D (top-left, bottom-left, bottom-right, top-right
// before any turn) in frame pixels from the top, with texel coordinates.
struct Quad {
    double x[4], y[4];
    double u[4], v[4];
    const KCompositor::Picture* picture = nullptr;  // null: a plain colour
    uint32_t colour = 0;                            // 0x00RRGGBB of a plain quad
    uint32_t alpha = 255;                           // multiplies the texels' alpha, or a plain quad's alpha
    Blend blend;
};

inline uint32_t TexelAt(const KCompositor::Picture& picture, int u, int v) {
    return picture.texels[static_cast<size_t>(v) * static_cast<size_t>(picture.side) + static_cast<size_t>(u)];
}

// The picture at texel coordinates (u, v), clamped as a texture is, nearest or linear.
// Two channels of a texel in the 32-bit halves of one word: blue and red, or green and alpha.
inline uint64_t BlueRed(uint32_t texel) { return (texel & 0xFFu) | (uint64_t(texel & 0xFF0000u) << 16); }
inline uint64_t GreenAlpha(uint32_t texel) { return ((texel >> 8) & 0xFFu) | (uint64_t(texel >> 24) << 32); }

uint32_t Sample(const KCompositor::Picture& picture, double u, double v) {
    if (!picture.linear) {
        // Truncation is the floor here: below zero the texel is clamped to 0 either way.
        const int iu = u <= 0 ? 0 : u >= picture.side ? picture.side - 1 : static_cast<int>(u);
        const int iv = v <= 0 ? 0 : v >= picture.rows ? picture.rows - 1 : static_cast<int>(v);
        return TexelAt(picture, iu, iv);
    }
    // The coordinates are clamped to the picture; the taps beyond it read the border,
    // transparent black (opaque black for a picture without alpha).
    u = std::clamp(u, 0.0, static_cast<double>(picture.side)) - 0.5;
    v = std::clamp(v, 0.0, static_cast<double>(picture.rows)) - 0.5;
    const double fu = std::floor(u), fv = std::floor(v);
    const int u0 = static_cast<int>(fu), v0 = static_cast<int>(fv);
    const uint64_t wu = static_cast<uint64_t>((u - fu) * 256.0), wv = static_cast<uint64_t>((v - fv) * 256.0);
    uint32_t t00, t10, t01, t11;
    if (u0 >= 0 && v0 >= 0 && u0 + 1 < picture.side && v0 + 1 < picture.rows) {
        const uint32_t* row =
            &picture.texels[static_cast<size_t>(v0) * static_cast<size_t>(picture.side) + static_cast<size_t>(u0)];
        t00 = row[0], t10 = row[1], t01 = row[picture.side], t11 = row[picture.side + 1];
    } else {
        const uint32_t border = picture.opaque ? 0xFF000000u : 0u;
        auto tap = [&](int tu, int tv) {
            if (tu < 0 || tv < 0 || tu >= picture.side || tv >= picture.rows) return border;
            return TexelAt(picture, tu, tv);
        };
        t00 = tap(u0, v0), t10 = tap(u0 + 1, v0), t01 = tap(u0, v0 + 1), t11 = tap(u0 + 1, v0 + 1);
    }
    // Both halves at once: each stays below 2^32, so neither spills into the other.
    constexpr uint64_t kHalf = 32768u | (uint64_t(32768u) << 32), kChannels = 0xFFu | (uint64_t(0xFFu) << 32);
    auto mix = [&](uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
        const uint64_t top = a * (256 - wu) + b * wu, bottom = c * (256 - wu) + d * wu;
        return ((top * (256 - wv) + bottom * wv + kHalf) >> 16) & kChannels;
    };
    const uint64_t br = mix(BlueRed(t00), BlueRed(t10), BlueRed(t01), BlueRed(t11));
    const uint64_t ga = mix(GreenAlpha(t00), GreenAlpha(t10), GreenAlpha(t01), GreenAlpha(t11));
    return static_cast<uint32_t>((br & 0xFF) | ((br >> 32) << 16) | ((ga & 0xFF) << 8) | ((ga >> 32) << 24));
}

// The texel with the quad's alpha applied, or the plain colour with its alpha.
inline uint32_t Source(const Quad& quad, uint32_t texel) {
    const uint32_t a = Mul255(texel >> 24, quad.alpha);
    return (a << 24) | (texel & kRgbMask);
}

inline void Paint(uint32_t& pixel, uint32_t source, const Blend& blend) {
    pixel = blend.enabled ? BlendPixel(source, pixel, blend) : (source & kRgbMask);
}

bool IsWhole(double value) { return value == std::floor(value); }

// The quad lies on whole pixels, axis-aligned and upright, one texel per pixel: it
// is copied texel by texel (sampling at texel centres gives the texel itself under
// either filter).
// Marks how the pixels [x1, x2) of a row were decided by a draw of this kind.
inline void MarkKinds(uint8_t* kinds, int x1, int x2, bool blended, uint8_t kind) {
    if (!kinds) return;
    for (int x = x1; x < x2; ++x) kinds[x] = blended ? std::max(kinds[x], kind) : kind;
}

bool PaintUpright(const Quad& quad, uint32_t* frame, int width, const KCompositor::Box& clip, uint8_t* kinds) {
    const double left = quad.x[0], top = quad.y[0], right = quad.x[3], bottom = quad.y[1];
    if (quad.x[1] != left || quad.x[2] != right || quad.y[3] != top || quad.y[2] != bottom) return false;
    if (!(left < right && top < bottom) || !IsWhole(left) || !IsWhole(top) || !IsWhole(right) || !IsWhole(bottom)) {
        return false;
    }
    int du = 0, dv = 0;
    if (quad.picture) {
        const double spanX = right - left, spanY = bottom - top;
        const double stepU = (quad.u[3] - quad.u[0]) / spanX, stepV = (quad.v[1] - quad.v[0]) / spanY;
        if (quad.u[1] != quad.u[0] || quad.v[3] != quad.v[0] || std::abs(stepU) != 1.0 || std::abs(stepV) != 1.0 ||
            !IsWhole(quad.u[0]) || !IsWhole(quad.v[0])) {
            return false;
        }
        du = static_cast<int>(stepU);
        dv = static_cast<int>(stepV);
        // Every texel read must lie inside the picture; otherwise clamping decides.
        const double lastU = quad.u[0] + stepU * spanX, lastV = quad.v[0] + stepV * spanY;
        if (std::min(quad.u[0], lastU) < 0 || std::max(quad.u[0], lastU) > quad.picture->side ||
            std::min(quad.v[0], lastV) < 0 || std::max(quad.v[0], lastV) > quad.picture->rows) {
            return false;
        }
    }
    const int x1 = std::max(clip.x1, static_cast<int>(left)), x2 = std::min(clip.x2, static_cast<int>(right));
    const int y1 = std::max(clip.y1, static_cast<int>(top)), y2 = std::min(clip.y2, static_cast<int>(bottom));
    if (x1 >= x2 || y1 >= y2) return true;
    if (kinds) {
        const uint8_t kind = quad.blend.enabled ? KCompositor::kUprightBlended : KCompositor::kUprightOpaque;
        for (int y = y1; y < y2; ++y) {
            MarkKinds(kinds + static_cast<size_t>(y) * static_cast<size_t>(width), x1, x2, quad.blend.enabled, kind);
        }
    }
    if (!quad.picture) {
        const uint32_t source = (quad.alpha << 24) | quad.colour;
        for (int y = y1; y < y2; ++y) {
            uint32_t* row = frame + static_cast<size_t>(y) * static_cast<size_t>(width);
            if (!quad.blend.enabled) {
                std::fill(row + x1, row + x2, quad.colour);
                continue;
            }
            for (int x = x1; x < x2; ++x) Paint(row[x], source, quad.blend);
        }
        return true;
    }
    const KCompositor::Picture& picture = *quad.picture;
    // Texel of the pixel centre: the texel the step moves from, or the one before it.
    const int u0 = static_cast<int>(quad.u[0]) + (du < 0 ? -1 : 0) + du * (x1 - static_cast<int>(left));
    for (int y = y1; y < y2; ++y) {
        const int tv = static_cast<int>(quad.v[0]) + (dv < 0 ? -1 : 0) + dv * (y - static_cast<int>(top));
        const uint32_t* texels = picture.texels.data() + static_cast<size_t>(tv) * static_cast<size_t>(picture.side);
        uint32_t* row = frame + static_cast<size_t>(y) * static_cast<size_t>(width);
        int tu = u0;
        if (!quad.blend.enabled && du > 0) {
            for (int x = x1; x < x2; ++x) row[x] = texels[tu++] & kRgbMask;
            continue;
        }
        for (int x = x1; x < x2; ++x, tu += du) Paint(row[x], Source(quad, texels[tu]), quad.blend);
    }
    return true;
}

// Any other quad: a parallelogram, its texel coordinates affine across it. A pixel is
// painted when its centre lies inside, counting the edges from A and not those
// opposite, so quads that share an edge never both paint a pixel on it.
void PaintParallelogram(const Quad& quad, uint32_t* frame, int width, const KCompositor::Box& clip, uint8_t* kinds) {
    const double ax = quad.x[0], ay = quad.y[0];
    const double rx = quad.x[3] - ax, ry = quad.y[3] - ay;  // A to D: s runs 0..1
    const double dx = quad.x[1] - ax, dy = quad.y[1] - ay;  // A to B: t runs 0..1
    const double det = rx * dy - dx * ry;
    if (!(std::abs(det) > 1e-12)) return;  // no area (or not finite): nothing is drawn
    double minX = ax, maxX = ax, minY = ay, maxY = ay;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, quad.x[i]);
        maxX = std::max(maxX, quad.x[i]);
        minY = std::min(minY, quad.y[i]);
        maxY = std::max(maxY, quad.y[i]);
    }
    const int x1 = std::max(clip.x1, static_cast<int>(std::max(std::floor(minX), -kCoordinateLimit)));
    const int x2 = std::min(clip.x2, static_cast<int>(std::min(std::ceil(maxX) + 1, kCoordinateLimit)));
    const int y1 = std::max(clip.y1, static_cast<int>(std::max(std::floor(minY), -kCoordinateLimit)));
    const int y2 = std::min(clip.y2, static_cast<int>(std::min(std::ceil(maxY) + 1, kCoordinateLimit)));
    if (x1 >= x2 || y1 >= y2) return;
    // s and t of a point (px, py): the inverse of P = A + s (D - A) + t (B - A).
    const double sdx = dy / det, sdy = -dx / det, tdx = -ry / det, tdy = rx / det;
    const double du_ds = quad.u[3] - quad.u[0], du_dt = quad.u[1] - quad.u[0];
    const double dv_ds = quad.v[3] - quad.v[0], dv_dt = quad.v[1] - quad.v[0];
    const uint32_t plain = (quad.alpha << 24) | quad.colour;
    // Where kinds are kept, pixels within a pixel and a half of an edge count as this
    // draw's too: another rasteriser's rounding may put their centres inside.
    const double markS = kinds ? 1.5 * std::hypot(dx, dy) / std::abs(det) : 0;
    const double markT = kinds ? 1.5 * std::hypot(rx, ry) / std::abs(det) : 0;
    const int markX1 = kinds ? std::max(clip.x1, x1 - 2) : x1, markX2 = kinds ? std::min(clip.x2, x2 + 2) : x2;
    const int markY1 = kinds ? std::max(clip.y1, y1 - 2) : y1, markY2 = kinds ? std::min(clip.y2, y2 + 2) : y2;
    for (int y = markY1; y < markY2; ++y) {
        const double py = y + 0.5 - ay;
        // Where s and t are in [0, 1) along this row: x within [lo, hi).
        double lo = markX1, hi = markX2;
        auto narrow = [&](double at0, double perX, double margin) {  // value at x + 0.5 = 0 is at0, grows by perX
            if (perX == 0) {
                if (!(at0 >= -margin && at0 < 1 + margin)) hi = lo;
                return;
            }
            double a = (-margin - at0) / perX, b = (1 + margin - at0) / perX;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, std::floor(a) - 1);
            hi = std::min(hi, std::ceil(b) + 1);
        };
        const double s0 = (0.5 - ax) * sdx + py * sdy, t0 = (0.5 - ax) * tdx + py * tdy;
        narrow(s0, sdx, markS);
        narrow(t0, tdx, markT);
        if (!(lo < hi)) continue;
        const int from = std::max(markX1, static_cast<int>(lo)), to = std::min(markX2, static_cast<int>(hi));
        uint32_t* row = frame + static_cast<size_t>(y) * static_cast<size_t>(width);
        const bool paintRow = y >= y1 && y < y2;
        for (int x = from; x < to; ++x) {
            const double s = s0 + x * sdx, t = t0 + x * tdx;
            const bool inside = paintRow && x >= x1 && x < x2 && s >= 0 && s < 1 && t >= 0 && t < 1;
            if (!inside) {
                if (kinds && s >= -markS && s < 1 + markS && t >= -markT && t < 1 + markT) {
                    kinds[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                        KCompositor::kSampled;
                }
                continue;
            }
            uint32_t source = plain;
            if (quad.picture) {
                const double u = quad.u[0] + s * du_ds + t * du_dt, v = quad.v[0] + s * dv_ds + t * dv_dt;
                source = Source(quad, Sample(*quad.picture, u, v));
            }
            Paint(row[x], source, quad.blend);
            if (kinds)
                kinds[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    KCompositor::kSampled;
        }
    }
}

// 16-bit truncations the kit's coordinates go through on their way to OpenGL.
int Truncate16(int value) { return static_cast<int16_t>(value); }
int SourceSpan(float from, float to) { return static_cast<int16_t>(static_cast<int>(to - from)); }

double Snap(double value) {
    if (!std::isfinite(value)) return value;
    value = std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
    return std::round(value * kSubpixelSteps) / kSubpixelSteps;
}

}  // namespace

KCompositor::KCompositor() = default;
KCompositor::~KCompositor() = default;

void KCompositor::SetFrame(uint32_t* frame, int width, int height) {
    frame_ = frame;
    width_ = frame ? std::max(width, 0) : 0;
    height_ = frame ? std::max(height, 0) : 0;
}

uint32_t KCompositor::AddPicture(const uint8_t* rgba, int side, int rows, bool opaque, bool linear) {
    auto picture = std::make_unique<Picture>();
    picture->side = std::max(side, 1);
    picture->rows = std::max(rows, 1);
    picture->opaque = opaque;
    picture->linear = linear;
    const size_t count = static_cast<size_t>(picture->side) * static_cast<size_t>(picture->rows);
    picture->texels.assign(count, opaque ? 0xFF000000u : 0u);
    if (rgba && side > 0 && rows > 0) {
        const uint32_t forcedAlpha = opaque ? 0xFF000000u : 0u;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* texel = rgba + i * 4;
            picture->texels[i] = (uint32_t(texel[3]) << 24) | Pack(texel[0], texel[1], texel[2]) | forcedAlpha;
        }
    }
    for (size_t i = 0; i < pictures_.size(); ++i) {
        if (!pictures_[i]) {
            pictures_[i] = std::move(picture);
            bound_ = static_cast<uint32_t>(i + 1);
            return bound_;
        }
    }
    pictures_.push_back(std::move(picture));
    bound_ = static_cast<uint32_t>(pictures_.size());
    return bound_;
}

uint32_t KCompositor::AddFrameCopy(int side, int rows) {
    const uint32_t name = AddPicture(nullptr, side, rows, true, false);
    Picture& picture = *pictures_[name - 1];
    const int copyRows = std::min(height_, picture.rows), copyColumns = std::min(width_, picture.side);
    for (int y = 0; y < copyRows; ++y) {
        const uint32_t* from = frame_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
        uint32_t* to = picture.texels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.side);
        for (int x = 0; x < copyColumns; ++x) to[x] = from[x] | 0xFF000000u;
    }
    return name;
}

void KCompositor::RemovePicture(uint32_t name) {
    if (name == 0 || name > pictures_.size()) return;
    pictures_[name - 1].reset();
    if (bound_ == name) bound_ = 0;
    while (!pictures_.empty() && !pictures_.back()) pictures_.pop_back();
}

void KCompositor::SetBoundFilter(bool linear) {
    if (bound_ != 0 && bound_ <= pictures_.size() && pictures_[bound_ - 1]) pictures_[bound_ - 1]->linear = linear;
}

bool KCompositor::HasPicture(uint32_t name) const {
    return name != 0 && name <= pictures_.size() && pictures_[name - 1] != nullptr;
}

void KCompositor::Reset() {
    pictures_.clear();
    bound_ = 0;
    const double identity[6] = {1, 0, 0, 0, 1, 0};
    std::memcpy(view_, identity, sizeof(view_));
}

KCompositor& KCompositor::Shared() {
    static KCompositor compositor;
    return compositor;
}

void KCompositor::Draw(const FrameCommand& command, const Box& wanted) {
    const Box clip{std::max(wanted.x1, 0), std::max(wanted.y1, 0), std::min(wanted.x2, width_),
                   std::min(wanted.y2, height_)};
    const double screenHeight = height_;
    if (command.kind == FrameCommandKind::SetView) {
        if ((command.flags & FrameCommand::kClear) && frame_ && clip.x1 < clip.x2 && clip.y1 < clip.y2) {
            for (int y = clip.y1; y < clip.y2; ++y) {
                uint32_t* row = frame_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
                std::fill(row + clip.x1, row + clip.x2, 0u);
                if (kinds_) {
                    MarkKinds(kinds_ + static_cast<size_t>(y) * static_cast<size_t>(width_), clip.x1, clip.x2, false,
                              kUprightOpaque);
                }
            }
        }
        const double halfWidth = width_ / 2, halfHeight = height_ / 2;
        double m[6] = {1, 0, 0, 0, 1, 0};
        Translate(m, halfWidth, halfHeight);
        Rotate(m, command.value[2]);
        Scale(m, command.value[3]);
        Translate(m, -halfWidth, -halfHeight);
        Translate(m, command.value[0], command.value[1]);
        std::memcpy(view_, m, sizeof(view_));
        return;
    }
    if (!frame_ || clip.x1 >= clip.x2 || clip.y1 >= clip.y2) {
        // Drawing nothing still binds the texture a copy names.
        if (command.kind != FrameCommandKind::FillRect) bound_ = command.texture;
        return;
    }

    Quad quad;
    double m[6];
    std::memcpy(m, view_, sizeof(m));
    // Corners in OpenGL's upward coordinates before the matrix.
    double cx[4], cy[4];
    if (command.kind == FrameCommandKind::FillRect) {
        const float x1 = command.value[0], y1 = command.value[1], x2 = command.value[2], y2 = command.value[3];
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
        auto toInt = [](double value) { return std::trunc(std::clamp(value, -kCoordinateLimit, kCoordinateLimit)); };
        const double left = toInt(x1), right = toInt(x2);
        const double top = toInt(screenHeight - y1), bottom = toInt(screenHeight - y2);
        // (x1, y1), (x2, y1), (x2, y2), (x1, y2), taken as A, D, C, B.
        cx[0] = left, cy[0] = top;
        cx[3] = right, cy[3] = top;
        cx[2] = right, cy[2] = bottom;
        cx[1] = left, cy[1] = bottom;
        quad.colour = Pack(ToUnorm8(command.value[4]), ToUnorm8(command.value[5]), ToUnorm8(command.value[6]));
        // An opaque fill is exactly alpha 1; any other adds its colour times alpha.
        if (command.value[7] == 1.0f) {
            quad.alpha = 255;
        } else {
            quad.alpha = ToUnorm8(command.value[7]);
            quad.blend = {true, kSrcAlpha, kDstAlpha};
        }
    } else {
        const uint32_t name = command.texture;
        bound_ = name;
        if (name == 0 || name > pictures_.size() || !pictures_[name - 1]) return;
        quad.picture = pictures_[name - 1].get();
        const float sx1 = command.value[0], sy1 = command.value[1], sx2 = command.value[2], sy2 = command.value[3];
        if (!std::isfinite(sx1) || !std::isfinite(sy1) || !std::isfinite(sx2) || !std::isfinite(sy2)) return;
        const int w = SourceSpan(sx1, sx2), h = SourceSpan(sy1, sy2);
        double left, top;
        if (command.kind == FrameCommandKind::BlitTransformed) {
            const float angle = command.value[4], zoom = command.value[5], alpha = command.value[6];
            const float halfWidth = (sx2 - sx1) * 0.5f, halfHeight = (sy2 - sy1) * 0.5f;
            const float centreX = static_cast<float>(Truncate16(command.dx)) + halfWidth;
            const float centreY =
                static_cast<float>(Truncate16(static_cast<int>(screenHeight) - Truncate16(command.dy))) - halfHeight;
            Translate(m, centreX, centreY);
            Rotate(m, angle);
            Scale(m, zoom);
            left = Truncate16(static_cast<int>(-halfWidth));
            top = Truncate16(static_cast<int>(halfHeight));
            quad.alpha = ToUnorm8(alpha);
            quad.blend = {true, command.blendSource, command.blendDestination};
        } else {
            left = Truncate16(command.dx);
            top = Truncate16(static_cast<int>(screenHeight) - Truncate16(command.dy));
            quad.blend = {command.kind == FrameCommandKind::BlitAlpha, command.blendSource, command.blendDestination};
        }
        cx[0] = left, cy[0] = top;
        cx[1] = left, cy[1] = top - h;
        cx[2] = left + w, cy[2] = top - h;
        cx[3] = left + w, cy[3] = top;
        // Texel coordinates by the mirror flags: the same corners OpenGL is given.
        const bool mirrorH = (command.flags & FrameCommand::kMirrorH) != 0;
        const bool mirrorV = (command.flags & FrameCommand::kMirrorV) != 0;
        const double u1 = sx1, v1 = sy1, u2 = sx2, v2 = sy2;
        double cu[4], cv[4];
        if (!mirrorH && !mirrorV) {
            cu[0] = u1, cv[0] = v1, cu[1] = u1, cv[1] = v2, cu[2] = u2, cv[2] = v2, cu[3] = u2, cv[3] = v1;
        } else if (mirrorH && mirrorV) {
            cu[0] = u2, cv[0] = v2, cu[1] = u2, cv[1] = v1, cu[2] = u1, cv[2] = v1, cu[3] = u1, cv[3] = v2;
        } else if (mirrorH) {
            cu[0] = u2, cv[0] = v1, cu[1] = u2, cv[1] = v2, cu[2] = u1, cv[2] = v2, cu[3] = u1, cv[3] = v1;
        } else {
            cu[0] = u1, cv[0] = v2, cu[1] = u1, cv[1] = v1, cu[2] = u2, cv[2] = v1, cu[3] = u2, cv[3] = v2;
        }
        // A shorter texture holds the square's top rows: its texel rows are the same.
        for (int i = 0; i < 4; ++i) {
            quad.u[i] = cu[i];
            quad.v[i] = cv[i];
        }
    }
    for (int i = 0; i < 4; ++i) {
        const double x = m[0] * cx[i] + m[1] * cy[i] + m[2];
        const double y = m[3] * cx[i] + m[4] * cy[i] + m[5];
        quad.x[i] = Snap(x);
        quad.y[i] = Snap(screenHeight - y);
        if (!std::isfinite(quad.x[i]) || !std::isfinite(quad.y[i])) return;
    }
    if (!PaintUpright(quad, frame_, width_, clip, kinds_)) PaintParallelogram(quad, frame_, width_, clip, kinds_);
}
