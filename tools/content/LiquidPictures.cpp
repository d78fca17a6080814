// The liquids' pictures: the water, lava and bubble textures of the fallback themes, painted
// from a few gradients and an integer noise so that every build writes the same bytes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/content/ContentTools.h"
#include "tools/content/TgaFile.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

struct Palette {
    const char* pPrefix;
    Rgba waterDeep, waterShallow, waterBack, foam;
    Rgba lavaDark, lavaBright, lavaTop;
};

// Arctic's cold sea, Hell's red one; both with lava, which the lava themes fall back to.
constexpr Palette kPalettes[] = {
    {"Arctic_", {20, 60, 120, 210}, {70, 150, 200, 170}, {10, 40, 90, 200}, {230, 245, 255, 230},
     {150, 30, 10, 255}, {250, 150, 30, 255}, {255, 230, 120, 255}},
    {"Hell_", {90, 10, 10, 220}, {170, 50, 20, 180}, {60, 5, 5, 210}, {255, 200, 150, 230},
     {130, 20, 0, 255}, {255, 120, 0, 255}, {255, 220, 90, 255}},
};

uint32_t Hash(uint32_t x, uint32_t y)
{
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

uint8_t Mix(uint8_t a, uint8_t b, uint32_t t, uint32_t scale)
{
    return static_cast<uint8_t>((uint32_t{a} * (scale - t) + uint32_t{b} * t) / scale);
}

Rgba Mix(Rgba a, Rgba b, uint32_t t, uint32_t scale)
{
    return {Mix(a.r, b.r, t, scale), Mix(a.g, b.g, t, scale), Mix(a.b, b.b, t, scale), Mix(a.a, b.a, t, scale)};
}

struct Picture {
    uint32_t width, height;
    std::vector<Rgba> pixels;  // rows from the bottom, as the TGA stores them
    Rgba& At(uint32_t x, uint32_t y) { return pixels[y * width + x]; }
};

Picture Paint(uint32_t width, uint32_t height, auto&& colour)
{
    Picture p{width, height, std::vector<Rgba>(size_t{width} * height)};
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) p.At(x, y) = colour(x, y);
    return p;
}

bool WriteTga(const std::filesystem::path& path, const Picture& p)
{
    static_assert(sizeof(Rgba) == 4);
    const std::vector<uint8_t> bytes = EncodeTga32(reinterpret_cast<const uint8_t*>(p.pixels.data()), p.width, p.height, true);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::pair<std::string, Picture>> PaintTheme(const Palette& k)
{
    std::vector<std::pair<std::string, Picture>> out;
    // The body: deep at the bottom, lighter towards the surface, with a little grain.
    out.emplace_back("WaterFront", Paint(64, 64, [&](uint32_t x, uint32_t y) {
        Rgba c = Mix(k.waterDeep, k.waterShallow, y, 63);
        const uint8_t grain = static_cast<uint8_t>(Hash(x, y) & 7);
        c.b = static_cast<uint8_t>(c.b > 247 ? 255 : c.b + grain);
        return c;
    }));
    out.emplace_back("WaterBack", Paint(64, 64, [&](uint32_t, uint32_t y) { return Mix(k.waterBack, k.waterDeep, y, 63); }));
    // The top band: water below, foam fading out at the top edge.
    out.emplace_back("WaterTop1", Paint(64, 32, [&](uint32_t x, uint32_t y) {
        if (y < 20) return Mix(k.waterShallow, k.foam, y, 20);
        Rgba c = k.foam;
        c.a = static_cast<uint8_t>(c.a * (31 - y) / 12 + (Hash(x, y) & 15));
        return c;
    }));
    // Lava: bright veins through a dark crust, tiling across both edges.
    out.emplace_back("LavaBase", Paint(64, 64, [&](uint32_t x, uint32_t y) {
        const uint32_t n = (Hash(x / 8 % 8, y / 8 % 8) + Hash((x + 4) / 8 % 8, (y + 4) / 8 % 8)) & 255;
        return Mix(k.lavaDark, k.lavaBright, n, 255);
    }));
    out.emplace_back("LavaGradientTop", Paint(64, 16, [&](uint32_t, uint32_t y) { return Mix(k.lavaBright, k.lavaTop, y, 15); }));
    // A bubble: a light ring with a clear middle and a highlight.
    out.emplace_back("Bubble", Paint(16, 16, [&](uint32_t x, uint32_t y) {
        const int dx = 2 * static_cast<int>(x) - 15, dy = 2 * static_cast<int>(y) - 15;
        const int d2 = dx * dx + dy * dy;
        Rgba c = k.foam;
        if (d2 > 225) c.a = 0;
        else if (d2 > 144) c.a = 220;
        else c.a = (dx < -2 && dy > 2 && d2 < 64) ? 200 : 60;
        return c;
    }));
    return out;
}

}  // namespace

int RunLiquidTga(const std::vector<std::string>& args, std::ostream& err)
{
    if (args.size() != 1) {
        err << "usage: liquidtga OUTDIR\n";
        return 2;
    }
    const std::filesystem::path dir(args[0]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Palette& palette : kPalettes)
        for (const auto& [name, picture] : PaintTheme(palette)) {
            const std::filesystem::path path = dir / (std::string(palette.pPrefix) + name + ".tga");
            if (!WriteTga(path, picture)) {
                err << "liquidtga: " << path.string() << ": cannot be written\n";
                return 1;
            }
        }
    return 0;
}
