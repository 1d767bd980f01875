#include "engine/render/PictureScaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// The source pixels one target pixel along one axis takes, and their weights (summing to 1).
struct Taps {
    int first = 0;
    int count = 0;
    std::size_t weights = 0; // index of the first weight
};

// The whole source pixels covered by the stretch from `start` to `end` (either way round), within 0..dim.
// Coordinates a hair past a whole pixel (a glyph's edge in an atlas, given as a fraction) do not reach
// into the neighbouring pixel.
void coveredPixels(double start, double end, int dim, int& lo, int& hi) {
    constexpr double HAIR = 1e-3;
    lo = std::clamp(static_cast<int>(std::floor(std::min(start, end) + HAIR)), 0, std::max(0, dim - 1));
    hi = std::clamp(static_cast<int>(std::ceil(std::max(start, end) - HAIR)), lo + 1, std::max(lo + 1, dim));
}

// Target pixel k of n, along an axis that runs over the source from `start` to `end`, averages the source
// pixels under the window of its footprint (at least one pixel wide), clipped to lo..hi.
void axisTaps(double start, double end, int n, int lo, int hi, std::vector<Taps>& taps,
              std::vector<float>& weights) {
    taps.clear();
    weights.clear();
    const double delta = end - start;
    const double half = std::max(std::abs(delta) / n, 1.0) / 2;
    for (int k = 0; k < n; ++k) {
        const double centre = start + delta * (k + 0.5) / n;
        const double a = std::max(centre - half, static_cast<double>(lo));
        const double b = std::min(centre + half, static_cast<double>(hi));
        Taps t;
        t.weights = weights.size();
        if (b <= a) { // the window lies beyond the part: its nearest pixel
            t.first = std::clamp(static_cast<int>(std::floor(centre)), lo, hi - 1);
            t.count = 1;
            weights.push_back(1);
            taps.push_back(t);
            continue;
        }
        t.first = std::clamp(static_cast<int>(std::floor(a)), lo, hi - 1);
        const int last = std::clamp(static_cast<int>(std::ceil(b)) - 1, t.first, hi - 1);
        double sum = 0;
        for (int i = t.first; i <= last; ++i) {
            const double w = std::max(0.0, std::min(b, i + 1.0) - std::max(a, static_cast<double>(i)));
            weights.push_back(static_cast<float>(w));
            sum += w;
        }
        t.count = last - t.first + 1;
        for (int i = 0; i < t.count; ++i) {
            weights[t.weights + static_cast<std::size_t>(i)] =
                static_cast<float>(weights[t.weights + static_cast<std::size_t>(i)] / sum);
        }
        taps.push_back(t);
    }
}

// The factor of each byte of a pixel as it lies in memory, so that tinting runs over plain bytes.
void byteFactors(const PixelLayout& layout, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                 std::uint8_t (&factor)[4]) {
    const std::uint32_t factors =
        static_cast<std::uint32_t>(r) << layout.rShift | static_cast<std::uint32_t>(g) << layout.gShift |
        static_cast<std::uint32_t>(b) << layout.bShift | static_cast<std::uint32_t>(a) << layout.aShift;
    std::memcpy(factor, &factors, 4);
}

// x × f ÷ 255, rounded, without a division.
std::uint8_t times(std::uint8_t x, std::uint8_t f) {
    const unsigned p = static_cast<unsigned>(x) * f + 128;
    return static_cast<std::uint8_t>((p + (p >> 8)) >> 8);
}

// Rounded to the nearest whole value within 0..255 (NaN gives 0), as lround would, without a call into the
// maths library for every channel of every pixel.
// A tint applied to one pixel at a time: nothing to do when it is white and opaque, one product when only
// the alpha changes (a fading picture), one per channel otherwise.
class PixelTint {
public:
    PixelTint(const PixelLayout& layout, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : aShift_(layout.aShift), a_(a), colourless_((r & g & b) == 255) {
        byteFactors(layout, r, g, b, a, factor_);
    }
    bool untinted() const { return colourless_ && a_ == 255; }
    void apply(const std::uint8_t* in, std::uint8_t* out) const {
        if (colourless_) {
            std::uint32_t px;
            std::memcpy(&px, in, 4);
            const std::uint32_t alpha = times(static_cast<std::uint8_t>(px >> aShift_), a_);
            px = (px & ~(0xffu << aShift_)) | alpha << aShift_;
            std::memcpy(out, &px, 4);
            return;
        }
        for (int i = 0; i < 4; ++i) {
            out[i] = times(in[i], factor_[i]);
        }
    }

private:
    int aShift_;
    std::uint8_t a_;
    bool colourless_;
    std::uint8_t factor_[4];
};

std::uint8_t channel(float v) {
    const float within = v > 0 ? (v < 255 ? v : 255) : 0;
    return static_cast<std::uint8_t>(within + 0.5f);
}

} // namespace

bool PictureScaler::scale(const PixelRows& source, const Corners& c, const PixelRows& target) {
    if (target.width <= 0 || target.height <= 0 || source.width <= 0 || source.height <= 0) {
        return true;
    }
    // The target's rows run along the source's rows, or (a quarter turn) along its columns.
    const bool turned = std::abs(c.topRightY - c.topLeftY) > std::abs(c.topRightX - c.topLeftX);
    const double a0 = turned ? c.topLeftY : c.topLeftX, a1 = turned ? c.topRightY : c.topRightX;
    const double b0 = turned ? c.topLeftX : c.topLeftY, b1 = turned ? c.bottomLeftX : c.bottomLeftY;
    const int dimA = turned ? source.height : source.width;
    const int dimB = turned ? source.width : source.height;
    const std::size_t strideA = turned ? static_cast<std::size_t>(source.pitch) : 4;
    const std::size_t strideB = turned ? 4 : static_cast<std::size_t>(source.pitch);
    int loA = 0, hiA = 0, loB = 0, hiB = 0;
    coveredPixels(a0, a1, dimA, loA, hiA);
    coveredPixels(b0, b1, dimB, loB, hiB);

    std::vector<Taps> tapsX, tapsY;
    std::vector<float> weightsX, weightsY;
    axisTaps(a0, a1, target.width, loA, hiA, tapsX, weightsX);
    axisTaps(b0, b1, target.height, loB, hiB, tapsY, weightsY);

    const PixelLayout& in = source.layout;
    const PixelLayout& out = target.layout;
    // One line of the source along the target's rows, blended down the target's column: alpha-weighted
    // colour and alpha per pixel.
    std::vector<float> line(static_cast<std::size_t>(hiA - loA) * 4);
    bool opaque = true;
    for (int y = 0; y < target.height; ++y) {
        std::fill(line.begin(), line.end(), 0.0f);
        const Taps& ty = tapsY[static_cast<std::size_t>(y)];
        for (int j = 0; j < ty.count; ++j) {
            const float w = weightsY[ty.weights + static_cast<std::size_t>(j)];
            const std::uint8_t* p = source.pixels + static_cast<std::size_t>(ty.first + j) * strideB +
                                    static_cast<std::size_t>(loA) * strideA;
            float* l = line.data();
            for (int i = loA; i < hiA; ++i, p += strideA, l += 4) {
                std::uint32_t px;
                std::memcpy(&px, p, 4);
                const float alpha = static_cast<float>((px >> in.aShift) & 0xff);
                if (alpha == 0) {
                    continue;
                }
                const float f = w * alpha * (1.0f / 255.0f);
                l[0] += f * static_cast<float>((px >> in.rShift) & 0xff);
                l[1] += f * static_cast<float>((px >> in.gShift) & 0xff);
                l[2] += f * static_cast<float>((px >> in.bShift) & 0xff);
                l[3] += w * alpha;
            }
        }
        std::uint8_t* row =
            target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch);
        for (int x = 0; x < target.width; ++x) {
            const Taps& tx = tapsX[static_cast<std::size_t>(x)];
            float r = 0, g = 0, b = 0, a = 0;
            const float* l = line.data() + static_cast<std::size_t>(tx.first - loA) * 4;
            const float* w = weightsX.data() + tx.weights;
            for (int i = 0; i < tx.count; ++i, l += 4) {
                r += w[i] * l[0];
                g += w[i] * l[1];
                b += w[i] * l[2];
                a += w[i] * l[3];
            }
            std::uint32_t px = 0;
            const std::uint8_t alpha = channel(a);
            if (alpha != 0) {
                const float toStraight = 255.0f / a;
                px = static_cast<std::uint32_t>(channel(r * toStraight)) << out.rShift |
                     static_cast<std::uint32_t>(channel(g * toStraight)) << out.gShift |
                     static_cast<std::uint32_t>(channel(b * toStraight)) << out.bShift |
                     static_cast<std::uint32_t>(alpha) << out.aShift;
            }
            opaque = opaque && alpha == 255;
            std::memcpy(row + static_cast<std::size_t>(x) * 4, &px, 4);
        }
    }
    return opaque;
}

void PictureScaler::sampleNearest(const PixelRows& source, const Corners& c, const PixelRows& target,
                                  std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (target.width <= 0 || target.height <= 0 || source.width <= 0 || source.height <= 0) {
        return;
    }
    // Source position of the target's pixel centres: start + x · dx + y · dy.
    const double dxX = (c.topRightX - c.topLeftX) / target.width,
                 dxY = (c.topRightY - c.topLeftY) / target.width;
    const double dyX = (c.bottomLeftX - c.topLeftX) / target.height;
    const double dyY = (c.bottomLeftY - c.topLeftY) / target.height;
    const double farX = c.topRightX + c.bottomLeftX - c.topLeftX,
                 farY = c.topRightY + c.bottomLeftY - c.topLeftY;
    int loX = 0, hiX = 0, loY = 0, hiY = 0;
    coveredPixels(std::min({c.topLeftX, c.topRightX, c.bottomLeftX, farX}),
                  std::max({c.topLeftX, c.topRightX, c.bottomLeftX, farX}), source.width, loX, hiX);
    coveredPixels(std::min({c.topLeftY, c.topRightY, c.bottomLeftY, farY}),
                  std::max({c.topLeftY, c.topRightY, c.bottomLeftY, farY}), source.height, loY, hiY);
    const PixelTint tint(source.layout, r, g, b, a);
    const bool untinted = tint.untinted();
    if (dxY == 0 && dyX == 0) {
        // Upright (mirrored or not): every row takes the same source columns, found once; a row of the
        // source for each row of the target.
        std::vector<std::size_t> columns(static_cast<std::size_t>(target.width));
        for (int x = 0; x < target.width; ++x) {
            const double sx = c.topLeftX + dxX * (x + 0.5);
            columns[static_cast<std::size_t>(x)] =
                static_cast<std::size_t>(std::clamp(static_cast<int>(std::floor(sx)), loX, hiX - 1)) * 4;
        }
        for (int y = 0; y < target.height; ++y) {
            const int iy =
                std::clamp(static_cast<int>(std::floor(c.topLeftY + dyY * (y + 0.5))), loY, hiY - 1);
            const std::uint8_t* row =
                source.pixels + static_cast<std::size_t>(iy) * static_cast<std::size_t>(source.pitch);
            std::uint8_t* out =
                target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch);
            if (untinted) {
                for (int x = 0; x < target.width; ++x, out += 4) {
                    std::memcpy(out, row + columns[static_cast<std::size_t>(x)], 4);
                }
                continue;
            }
            for (int x = 0; x < target.width; ++x, out += 4) {
                tint.apply(row + columns[static_cast<std::size_t>(x)], out);
            }
        }
        return;
    }
    for (int y = 0; y < target.height; ++y) {
        double sx = c.topLeftX + dxX / 2 + dyX * (y + 0.5), sy = c.topLeftY + dxY / 2 + dyY * (y + 0.5);
        std::uint8_t* out =
            target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch);
        for (int x = 0; x < target.width; ++x, sx += dxX, sy += dxY, out += 4) {
            const int ix = std::clamp(static_cast<int>(std::floor(sx)), loX, hiX - 1);
            const int iy = std::clamp(static_cast<int>(std::floor(sy)), loY, hiY - 1);
            const std::uint8_t* in = source.pixels +
                                     static_cast<std::size_t>(iy) * static_cast<std::size_t>(source.pitch) +
                                     static_cast<std::size_t>(ix) * 4;
            tint.apply(in, out);
        }
    }
}

void PictureScaler::sampleTurned(const PixelRows& source, const Parallelogram& q, const PixelRows& target,
                                 std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    for (int y = 0; y < target.height; ++y) {
        std::memset(target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch), 0,
                    static_cast<std::size_t>(target.width) * 4);
    }
    // Where a point lies along the parallelogram's two sides (s along the top edge, t down the left one):
    // the inverse of [sides], applied to the point less the top-left corner.
    const double ax = q.x[1] - q.x[0], ay = q.y[1] - q.y[0];
    const double bx = q.x[2] - q.x[0], by = q.y[2] - q.y[0];
    const double det = ax * by - ay * bx;
    if (source.width <= 0 || source.height <= 0 || !(std::abs(det) > 1e-9)) {
        return; // nothing to sample, or no area to show it on
    }
    const double sx = by / det, sy = -bx / det; // ds per target pixel along x and y
    const double tx = -ay / det, ty = ax / det;
    const double du = q.u[1] - q.u[0], dv = q.v[1] - q.v[0]; // picture coordinates along s
    const double eu = q.u[2] - q.u[0], ev = q.v[2] - q.v[0]; // and along t
    // Within the picture's own rectangle: a picture in an atlas never shows its neighbours.
    const double farU = q.u[1] + q.u[2] - q.u[0], farV = q.v[1] + q.v[2] - q.v[0];
    int loU = 0, hiU = 0, loV = 0, hiV = 0;
    coveredPixels(std::min({q.u[0], q.u[1], q.u[2], farU}), std::max({q.u[0], q.u[1], q.u[2], farU}),
                  source.width, loU, hiU);
    coveredPixels(std::min({q.v[0], q.v[1], q.v[2], farV}), std::max({q.v[0], q.v[1], q.v[2], farV}),
                  source.height, loV, hiV);
    const PixelTint tint(source.layout, r, g, b, a);
    // The pixels x of a row where a + x · step lies within 0..1, widened by a pixel at each end (the test
    // of each pixel decides): the rest of the row is left alone.
    const auto within = [](double a, double step, int width, int& from, int& to) {
        if (step == 0) {
            if (!(a >= -1e-9 && a < 1 + 1e-9)) {
                to = from;
            }
            return;
        }
        const double p = -a / step, q = (1 - a) / step;
        const double lo = std::min(p, q), hi = std::max(p, q);
        from = std::max(from, static_cast<int>(std::clamp(std::floor(lo), -1.0, width + 1.0)) - 1);
        to = std::min(to, static_cast<int>(std::clamp(std::ceil(hi), -1.0, width + 1.0)) + 2);
    };
    for (int y = 0; y < target.height; ++y) {
        const double px = 0.5 - q.x[0], py = y + 0.5 - q.y[0];
        const double s0 = sx * px + sy * py, t0 = tx * px + ty * py;
        int from = 0, to = target.width;
        within(s0, sx, target.width, from, to);
        within(t0, tx, target.width, from, to);
        from = std::max(from, 0);
        double s = s0 + sx * from, t = t0 + tx * from;
        std::uint8_t* out = target.pixels +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch) +
                            static_cast<std::size_t>(from) * 4;
        for (int x = from; x < to; ++x, s += sx, t += tx, out += 4) {
            if (!(s >= 0 && s < 1 && t >= 0 && t < 1)) {
                continue;
            }
            const double u = q.u[0] + s * du + t * eu, v = q.v[0] + s * dv + t * ev;
            const int iu = std::clamp(static_cast<int>(std::floor(u)), loU, hiU - 1);
            const int iv = std::clamp(static_cast<int>(std::floor(v)), loV, hiV - 1);
            const std::uint8_t* in = source.pixels +
                                     static_cast<std::size_t>(iv) * static_cast<std::size_t>(source.pitch) +
                                     static_cast<std::size_t>(iu) * 4;
            tint.apply(in, out);
        }
    }
}

void PictureScaler::tint(const PixelRows& source, const PixelRows& target, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b, std::uint8_t a) {
    std::uint8_t factor[4];
    byteFactors(source.layout, r, g, b, a, factor);
    const int width = std::min(source.width, target.width), height = std::min(source.height, target.height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in =
            source.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(source.pitch);
        std::uint8_t* out =
            target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch);
        for (int i = 0; i < width * 4; ++i) {
            out[i] = times(in[i], factor[i & 3]);
        }
    }
}

} // namespace engine
