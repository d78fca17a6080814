/*
 * Draws a JSON list of shapes into a canvas of packed 32-bit pixels. Fill walks the list in order
 * and draws rectangles, circles and polygons itself; noise, speckle, blades and fade go on to
 * Paint, which takes its variety from Hash and a seed, so equal input gives equal pixels. Both
 * write through Plot, which clips to the canvas and replaces the old pixel, alpha included, so a
 * half-transparent shape is not mixed with what lies below it. Blend does mix, for callers that
 * have a coverage value. When a shape is refused, Fill stops and the shapes before it stay drawn.
 */
#include "tools/content/ShapeRaster.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {

// The painters' one source of variety: a hash of whole numbers, the same on every machine.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t seed)
{
    // Unsigned products wrap modulo 2^32, which the hash counts on. Changing a constant here
    // changes the look of whatever Paint derives from a seed.
    uint32_t h = seed * 0x9E3779B9u ^ a * 0x85EBCA6Bu ^ b * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Channel by channel from a (t = 0) to b (t = 255).
uint32_t Mix(uint32_t a, uint32_t b, uint32_t t)
{
    uint32_t out = 0;
    for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t ca = (a >> (8 * k)) & 0xFF, cb = (b >> (8 * k)) & 0xFF;
        // Adding 127 rounds the division to the nearest value: 10 and 20 at t = 128 give (1270 +
        // 2560 + 127) / 255 = 15. t must not exceed 255, or 255 - t wraps round.
        out |= ((ca * (255 - t) + cb * t + 127) / 255) << (8 * k);
    }
    return out;
}

uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | alpha << 24; }

}  // namespace

bool ShapeRaster::InRange(double coordinate, std::string* pError)
{
    if (std::fabs(coordinate) <= kMaxCoordinate) return true;
    *pError = "a coordinate beyond a million pixels";
    return false;
}

ShapeRaster::ShapeRaster(uint32_t width, uint32_t height, uint32_t background)
    : m_uWidth(width), m_uHeight(height), m_Pixels(size_t{width} * height, background)
{
}

std::string ShapeRaster::ReadString(const json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : std::string();
}

bool ShapeRaster::ReadColour(const json& value, uint32_t* pColour)
{
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return false;
    uint32_t c = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The missing fourth entry becomes 255, so three numbers give an opaque colour: [255, 128,
        // 0] packs to 0xFF0080FF.
        const json& v = i < value.size() ? value[i] : json(255);
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 255) return false;
        c |= static_cast<uint32_t>(v.get<int64_t>()) << (8 * i);
    }
    *pColour = c;
    return true;
}

void ShapeRaster::Plot(int64_t column, int64_t row, uint32_t colour)
{
    // The painters lean on this test: a blade taller than the room above it loses its upper rows
    // here.
    if (column < 0 || row < 0 || column >= m_uWidth || row >= m_uHeight) return;
    m_Pixels[static_cast<size_t>(row) * m_uWidth + static_cast<size_t>(column)] = colour;
}

void ShapeRaster::Blend(int64_t column, int64_t row, uint32_t colour, uint8_t coverage)
{
    if (column < 0 || row < 0 || column >= m_uWidth || row >= m_uHeight) return;
    uint32_t& pixel = m_Pixels[static_cast<size_t>(row) * m_uWidth + static_cast<size_t>(column)];
    const uint32_t a = ((colour >> 24) * coverage + 127) / 255, under = pixel >> 24;
    // Alpha of the result times 255, and each channel weighted by its share of it.
    const uint32_t out = a * 255 + under * (255 - a);
    // out is 0 only when the colour's share and the pixel are both fully transparent; leaving here
    // keeps the divisions by out below defined.
    if (out == 0) return;
    uint32_t result = ((out + 127) / 255) << 24;
    for (uint32_t shift = 0; shift < 24; shift += 8) {
        // c is at most 255 * out and out at most 65,025, so 32 bits hold it. White at a = 128 over
        // opaque black: c = 255 * 128 * 255 = 8,323,200, and the channel becomes 128.
        const uint32_t c = ((colour >> shift) & 0xFF) * a * 255 + ((pixel >> shift) & 0xFF) * under * (255 - a);
        result |= ((c + out / 2) / out) << shift;
    }
    pixel = result;
}

bool ShapeRaster::Fill(const json& shapes, uint32_t scale, std::string* pError)
{
    if (!shapes.is_array()) {
        *pError = "\"shapes\" is no list";
        return false;
    }
    const double s = scale;
    // Scales the number before InRange sees it, so the limit holds for canvas pixels and the casts
    // to int64_t below cannot overflow.
    auto number = [&](const json& shape, const char* key, double* pValue) {
        if (!shape.contains(key) || !shape[key].is_number()) {
            *pError = std::string("a shape lacks the number \"") + key + "\"";
            return false;
        }
        *pValue = shape[key].get<double>() * s;
        return InRange(*pValue, pError);
    };
    for (const json& shape : shapes) {
        uint32_t colour = 0;
        if (!shape.is_object() || !shape.contains("colour") || !ReadColour(shape["colour"], &colour)) {
            *pError = "a shape without a colour [r, g, b] or [r, g, b, a] of 0 to 255";
            return false;
        }
        const std::string kind = ReadString(shape, "type");
        if (kind == "rect") {
            double l, t, r, b;
            if (!number(shape, "left", &l) || !number(shape, "top", &t) || !number(shape, "right", &r) ||
                !number(shape, "bottom", &b))
                return false;
            // ceil(t - 0.5) is the first row whose middle is not above the edge. Left and top
            // edges are inside, right and bottom edges outside, so rectangles that share an edge
            // share no pixel. A top of 1.5 and a bottom of 3.5 fill rows 1 and 2: the middle of
            // row 3 is 3.5, no longer less than the bottom.
            for (int64_t y = std::max<int64_t>(0, int64_t(std::ceil(t - 0.5))); y < m_uHeight && y + 0.5 < b; ++y)
                for (int64_t x = std::max<int64_t>(0, int64_t(std::ceil(l - 0.5))); x < m_uWidth && x + 0.5 < r; ++x)
                    Plot(x, y, colour);
        } else if (kind == "circle") {
            double cx, cy, radius;
            if (!number(shape, "x", &cx) || !number(shape, "y", &cy) || !number(shape, "radius", &radius)) return false;
            const int64_t y0 = std::max<int64_t>(0, int64_t(std::floor(cy - radius)));
            const int64_t y1 = std::min<int64_t>(m_uHeight, int64_t(std::ceil(cy + radius)) + 1);
            const int64_t x0 = std::max<int64_t>(0, int64_t(std::floor(cx - radius)));
            const int64_t x1 = std::min<int64_t>(m_uWidth, int64_t(std::ceil(cx + radius)) + 1);
            for (int64_t y = y0; y < y1; ++y)
                for (int64_t x = x0; x < x1; ++x) {
                    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                    if (dx * dx + dy * dy <= radius * radius) Plot(x, y, colour);
                }
        } else if (kind == "polygon") {
            const json& points = shape.value("points", json::array());
            std::vector<std::pair<double, double>> p;
            for (const json& pt : points) {
                if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number()) {
                    *pError = "a polygon point is no [x, y]";
                    return false;
                }
                p.emplace_back(pt[0].get<double>() * s, pt[1].get<double>() * s);
                if (!InRange(p.back().first, pError) || !InRange(p.back().second, pError)) return false;
            }
            if (p.size() < 3) {
                *pError = "a polygon has fewer than three points";
                return false;
            }
            // Even-odd rule, row by row through the pixel middles.
            for (int64_t y = 0; y < m_uHeight; ++y) {
                const double py = y + 0.5;
                std::vector<double> crossings;
                for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
                    const auto [xi, yi] = p[i];
                    const auto [xj, yj] = p[j];
                    // An edge counts when exactly one of its ends lies below the row's middle.
                    // That leaves out horizontal edges, so yj - yi is not 0, and makes the
                    // crossings come in pairs. For (0,0), (4,0), (0,4) at py = 1.5 the crossings
                    // are 0 and 2.5, which fill columns 0 and 1.
                    if ((yi > py) != (yj > py)) crossings.push_back(xi + (py - yi) / (yj - yi) * (xj - xi));
                }
                std::sort(crossings.begin(), crossings.end());
                for (size_t k = 0; k + 1 < crossings.size(); k += 2)
                    for (int64_t x = std::max<int64_t>(0, int64_t(std::ceil(crossings[k] - 0.5)));
                         x < m_uWidth && x + 0.5 < crossings[k + 1]; ++x)
                        Plot(x, y, colour);
            }
        } else if (kind == "noise" || kind == "speckle" || kind == "blades" || kind == "fade") {
            if (!Paint(kind, shape, colour, scale, pError)) return false;
        } else {
            *pError = "a shape of unknown type \"" + kind + "\" (rect, circle, polygon, noise, speckle, blades or fade)";
            return false;
        }
    }
    return true;
}

// Fill passes on four kinds by name, so the last branch takes what is not noise, speckle or blades
// as a fade. Rows and sizes are whole unscaled pixels in the shape and are multiplied by the scale
// here, which has to be at least 1.
bool ShapeRaster::Paint(const std::string& kind, const json& shape, uint32_t colour, uint32_t scale, std::string* pError)
{
    auto whole = [&](const char* key, int64_t fallback, int64_t* pValue) {
        if (!shape.contains(key)) {
            *pValue = fallback;
            return true;
        }
        if (!shape[key].is_number_integer() || shape[key].get<int64_t>() < 0 || shape[key].get<int64_t>() > 65536) {
            *pError = std::string("\"") + key + "\" of a " + kind + " is no whole number from 0 to 65536";
            return false;
        }
        *pValue = shape[key].get<int64_t>();
        return true;
    };
    const int64_t w = m_uWidth, h = m_uHeight;
    int64_t seed = 0, top = 0, bottom = 0;
    if (!whole("seed", 1, &seed) || !whole("top", 0, &top) || !whole("bottom", h / scale, &bottom)) return false;
    top *= scale, bottom = std::min(h, bottom * scale);
    const uint32_t s = uint32_t(seed);
    if (kind == "noise") {
        // Value noise between the two colours over the rows top .. bottom, on a lattice that wraps
        // at the canvas width and height, so that a power-of-two texture tiles without a seam.
        uint32_t other = 0;
        int64_t cell = 0;
        if (!shape.contains("colour2") || !ReadColour(shape["colour2"], &other) || !whole("cell", 8, &cell)) {
            // A failing "whole" has already given its reason; this general message is for a bad
            // "colour2". The test needs *pError to be empty on entry.
            if (pError->empty()) *pError = "a noise without a second colour \"colour2\"";
            return false;
        }
        cell *= scale;
        // cell < 1 is tested first, as cell is the divisor in the two tests after it. A cell that
        // divides both sides gives whole counts nx and ny, which the wrap below relies on.
        if (cell < 1 || w % cell || h % cell) {
            *pError = "a noise cell must divide the canvas";
            return false;
        }
        const uint32_t nx = uint32_t(w / cell), ny = uint32_t(h / cell), c = uint32_t(cell);
        for (int64_t y = top; y < bottom; ++y)
            for (int64_t x = 0; x < w; ++x) {
                const uint32_t i = uint32_t(x) / c, j = uint32_t(y) / c, fx = uint32_t(x) % c, fy = uint32_t(y) % c;
                // The modulo joins the last cell to the first: with 64 pixels and cells of 8, nx
                // is 8 and the right neighbour of cell 7 is cell 0.
                const uint32_t v00 = Hash(i, j, s) & 255, v10 = Hash((i + 1) % nx, j, s) & 255;
                const uint32_t v01 = Hash(i, (j + 1) % ny, s) & 255, v11 = Hash((i + 1) % nx, (j + 1) % ny, s) & 255;
                const uint32_t top2 = v00 * (c - fx) + v10 * fx, bottom2 = v01 * (c - fx) + v11 * fx;
                Plot(x, y, Mix(colour, other, (top2 * (c - fy) + bottom2 * fy) / (c * c)));
            }
    } else if (kind == "speckle") {
        // Dots of one colour, a given number per 64 x 64 pixels of the unscaled canvas.
        int64_t density = 0, size = 0;
        if (!whole("density", 8, &density) || !whole("size", 1, &size)) return false;
        // w and bottom - top are scaled pixels, so the divisor carries the scale squared: density
        // 8 on 128 x 128 pixels at scale 2 gives 8 * 16,384 / 16,384 = 8 dots.
        const int64_t dots = density * w * (bottom - top) / (64 * 64 * int64_t(scale) * scale);
        size *= scale;
        for (int64_t d = 0; d < dots && bottom > top; ++d) {
            const int64_t x = Hash(uint32_t(d), 1, s) % uint64_t(w), y = top + Hash(uint32_t(d), 2, s) % uint64_t(bottom - top);
            for (int64_t dy = 0; dy < size; ++dy)
                for (int64_t dx = 0; dx < size; ++dx) Plot((x + dx) % w, y + dy < bottom ? y + dy : y, colour);
        }
    } else if (kind == "blades") {
        // A blade in every column from the row "bottom" upwards, of a height up to "height",
        // fading from the colour's alpha at its foot to 17 at its tip.
        int64_t height = 0;
        if (!whole("height", 8, &height)) return false;
        height *= scale;
        const uint32_t alpha = colour >> 24;
        for (int64_t x = 0; x < w && height > 0; ++x) {
            const int64_t n = 1 + Hash(uint32_t(x), 3, s) % uint64_t(height);
            // k counts up from the foot. Alpha 255 and n = 4 give 255, 195, 136 and 76; a colour
            // whose alpha is 17 or less gives 17 throughout.
            for (int64_t k = 0; k < n; ++k)
                Plot(x, bottom - 1 - k, WithAlpha(colour, 17 + (alpha > 17 ? (alpha - 17) * uint32_t(n - k) / uint32_t(n) : 0)));
        }
    } else {
        // The colour over the rows top .. bottom, its alpha going from "from" to "to".
        int64_t from = 0, to = 0;
        if (!whole("from", 255, &from) || !whole("to", 255, &to) || from > 255 || to > 255) {
            if (pError->empty()) *pError = "a fade's \"from\" and \"to\" must be alphas of 0 to 255";
            return false;
        }
        for (int64_t y = top; y < bottom; ++y) {
            // Dividing by the number of rows less one makes the last row reach "to" exactly: five
            // rows from 0 to 100 go 0, 25, 50, 75, 100. A single row takes "from", which avoids a
            // division by zero.
            const int64_t a = bottom - top > 1 ? from + (to - from) * (y - top) / (bottom - top - 1) : from;
            for (int64_t x = 0; x < w; ++x) Plot(x, y, WithAlpha(colour, uint32_t(a)));
        }
    }
    return true;
}

std::vector<uint8_t> ShapeRaster::GetRgba() const
{
    std::vector<uint8_t> rgba(m_Pixels.size() * 4);
    // Shifting the bytes out, in place of copying memory, gives red, green, blue, alpha whatever
    // the machine's byte order.
    for (size_t i = 0; i < m_Pixels.size(); ++i)
        for (size_t k = 0; k < 4; ++k) rgba[i * 4 + k] = static_cast<uint8_t>(m_Pixels[i] >> (8 * k));
    return rgba;
}
