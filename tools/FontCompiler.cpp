/*
 * Turns a short text description of a font into a serialised bundle of glyph pages and lookup
 * tables. RunFontCompiler reads the source, ParseFontSource checks it into a FontSource, and
 * CompileFont has BuildTextDescriptor rasterise the characters with FreeType before it serialises
 * the result. RenderTextLine is a separate entry that draws one line of text into a coverage
 * buffer, sizing the face through the same OpenSizedFace. Failures travel up as false plus a
 * message in *pError, and RunFontCompiler prints them.
 */
#include "tools/FontCompiler.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/text/XString.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"
#include "tools/ObjectFileTool.h"

namespace {

const char kUsage[] =
    "usage: fontc SOURCE FONT-FOLDER OUT\n"
    "  rasterises the font SOURCE names (found in FONT-FOLDER) into the text resource bundle OUT\n";

// Also strips '\r', so sources with Windows line ends parse the same.
std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Accepts the text only if all of it is a number no larger than the limit; *pValue is untouched
// otherwise. The eight-character cap keeps the value within 32 bits even in hex, so strtoul cannot
// overflow.
bool ParseNumber(const std::string& text, int base, uint32_t limit, uint32_t* pValue)
{
    if (text.empty() || text.size() > 8) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, base);
    if (*end != 0 || v > limit) return false;
    *pValue = static_cast<uint32_t>(v);
    return true;
}

// One rasterised character: its glyph id and its cell in a page.
struct Cell {
    uint16_t unicode;
    // Page number in the high byte, index within the page in the low byte.
    uint16_t glyphId;
    uint32_t page, x, y, width;  // pixels, y from the page's top
};

// Owns the FreeType handles. Both start null, so an early return at any stage of opening releases
// just what was made.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace()
    {
        // The face goes first: closing the library destroys its faces too, and the handle would
        // then dangle.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Makes an attribute and appends it to the list. Returns null when it cannot be made, which
// callers test before setting it up.
template <class A>
A* Attribute(XMFArray<XAttribute*>& attributes)
{
    A* a = QimNewContainer<A>();
    if (a) attributes.Append(a);
    return a;
}

// The em size whose ascent and descent fill a cell of the height, set on the face; the
// baseline's distance from the cell's top in *pBaseline.
bool OpenSizedFace(const std::string& path, uint32_t cellHeight, FreeTypeFace* pFace, int32_t* pBaseline, std::string* pError)
{
    if (FT_Init_FreeType(&pFace->library) != 0 || FT_New_Face(pFace->library, path.c_str(), 0, &pFace->face) != 0) {
        *pError = path + ": cannot be read as a font";
        return false;
    }
    FT_Face face = pFace->face;
    // In font units. The descender is normally negative, so the difference is the full height from
    // lowest to highest.
    const int32_t span = face->ascender - face->descender;
    if (!FT_IS_SCALABLE(face) || span <= 0) {
        *pError = path + ": not a scalable font";
        return false;
    }
    // Scales the em so that ascent plus descent, not the em itself, matches the cell. With a cell
    // of 32, 2048 units per em and a span of 2400, 32 * 2048 / 2400 gives 27 pixels. The product
    // is taken in 64 bits, and rounding down keeps the span from outgrowing the cell.
    const uint32_t em = static_cast<uint32_t>(uint64_t{cellHeight} * face->units_per_EM / static_cast<uint32_t>(span));
    if (FT_Set_Pixel_Sizes(face, 0, std::max(em, 1u)) != 0) {
        *pError = path + ": cannot be sized";
        return false;
    }
    *pBaseline = static_cast<int32_t>((face->size->metrics.ascender + 32) >> 6);
    return true;
}

}  // namespace

// Wraps pixel rows, given top row first, in a clamped texture map. The height must not be zero,
// and pRows must hold height rows of the same byte length as the image's own. Returns null when an
// object or the image layout cannot be made.
QimPtr<XOglTextureMap> ClampedTextureMap(const std::string& name, ImageFormat format, uint32_t width, uint32_t height,
                                         const uint8_t* pRows)
{
    QimPtr<XImage> image = QimNewContainer<XImage>();
    if (!image) return nullptr;
    image->SetName(name.c_str());
    image->SetFormat(format);
    image->SetWidth(static_cast<uint16_t>(width));
    image->SetHeight(static_cast<uint16_t>(height));
    image->SetMipLevels(1);
    // The layout follows from the format, size and mip count, so those are set before it and the
    // pixels are filled after it.
    if (image->UpdateLayout() != S_OK) return nullptr;
    // Rows go bottom up, as texture coordinates count them.
    uint8_t* pixels = image->MakeDataWritable();
    // Dividing by the height gives the row length because there is a single mip level.
    const size_t row = image->GetData().GetCount() / height;
    for (uint32_t y = 0; y < height; ++y) std::copy_n(pRows + (height - 1 - y) * row, row, pixels + y * row);
    // Runs after the copy, since it has to see the final pixels.
    image->ClassifyAlpha();
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    if (!map) return nullptr;
    map->SetTexture(image.get());
    map->SetEnable(true);
    map->SetBlend(kOglBlendModulate);
    map->SetAddressModeS(kAddressModeClamp);
    map->SetAddressModeT(kAddressModeClamp);
    return map;
}

// Render state for flat text over a scene: blended by alpha, drawn whatever the depth buffer holds
// and without writing to it, unlit, and visible from both sides.
void AddOverlayAttributes(XMFArray<XAttribute*>& attributes)
{
    if (auto* a = Attribute<XBlendModeGL>(attributes)) a->SetSourceFactor(kBlendFactorSrcAlpha), a->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
    if (auto* a = Attribute<XAlphaTest>(attributes)) a->SetCompareFunction(kCompareFunctionGreater), a->SetEnable(true);
    if (auto* a = Attribute<XDepthTest>(attributes)) a->SetCompareFunction(kCompareFunctionAlways), a->SetEnable(true);
    if (auto* a = Attribute<XZBufferWriteEnable>(attributes)) a->SetEnable(false);
    if (auto* a = Attribute<XLightingEnable>(attributes)) a->SetEnable(false);
    if (auto* a = Attribute<XCullFace>(attributes)) a->SetCullMode(kCullModeOff);
}

// Works in two passes: the first checks each character and adds up the advances, the second
// renders into a buffer of the width found. Coverage is one byte per pixel, top row first, with
// rows of pLine->width bytes. Empty text succeeds with width 0.
bool RenderTextLine(const std::string& fontPath, uint32_t lineHeight, const std::string& utf8, TextLine* pLine, std::string* pError)
{
    FreeTypeFace ft;
    int32_t baseline = 0;
    if (!OpenSizedFace(fontPath, lineHeight, &ft, &baseline, pError)) return false;
    FT_Face face = ft.face;
    // Glyph by glyph along the pen, each blended in at the larger coverage.
    struct Placed {
        int32_t pen;
        FT_UInt glyph;
    };
    std::vector<Placed> placed;
    int64_t pen = 0;
    for (uint32_t at = 0, n = 0; at < utf8.size(); at += n) {
        // Decoded to 16 bits, and n receives the number of bytes used, which moves the loop on.
        const uint16_t c = Utf8DecodeChar(utf8.c_str() + at, &n);
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        // Glyph 0 is FreeType's answer for a character the font does not map. It is an error here,
        // whereas BuildTextDescriptor leaves such characters to the missing one.
        if (glyph == 0) {
            *pError = fontPath + ": the font lacks character " + std::to_string(static_cast<uint32_t>(c));
            return false;
        }
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) {
            *pError = fontPath + ": cannot load character " + std::to_string(static_cast<uint32_t>(c));
            return false;
        }
        placed.push_back({static_cast<int32_t>(pen), glyph});
        // Advances are in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel. An
        // advance of 600 becomes 632 >> 6 = 9.
        pen += (face->glyph->advance.x + 32) >> 6;
        // Checked after every glyph, so a long text stops early and the buffer width stays
        // bounded; exactly 4096 is still accepted.
        if (pen > 4096) {
            *pError = "the text is wider than 4096 pixels";
            return false;
        }
    }
    pLine->width = static_cast<uint32_t>(pen);
    pLine->height = lineHeight;
    pLine->coverage.assign(size_t{pLine->width} * lineHeight, 0);
    for (const Placed& p : placed) {
        if (FT_Load_Glyph(face, p.glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
            *pError = fontPath + ": cannot render a glyph";
            return false;
        }
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bitmap = g->bitmap;
        for (uint32_t row = 0; row < bitmap.rows; ++row) {
            // bitmap_top is the distance from the baseline up to the bitmap's first row. With the
            // baseline at 25 and a top of 20, drawing starts at row 5. Parts outside the line are
            // clipped here and below, since a glyph can reach past its advance or the cell.
            const int32_t y = baseline - g->bitmap_top + static_cast<int32_t>(row);
            if (y < 0 || y >= static_cast<int32_t>(lineHeight)) continue;
            for (uint32_t col = 0; col < bitmap.width; ++col) {
                const int32_t x = p.pen + g->bitmap_left + static_cast<int32_t>(col);
                if (x < 0 || x >= static_cast<int32_t>(pLine->width)) continue;
                uint8_t& c = pLine->coverage[static_cast<size_t>(y) * pLine->width + static_cast<size_t>(x)];
                // The larger value wins so that the empty margin of one glyph does not erase a
                // neighbour it overlaps.
                c = std::max(c, bitmap.buffer[static_cast<int64_t>(row) * bitmap.pitch + col]);
            }
        }
    }
    return true;
}

// Reads "Key = value" lines in any order. A repeated key replaces the earlier value, except
// Characters, which adds to the ranges. On failure *pSource may be partly filled.
bool ParseFontSource(const std::string& text, FontSource* pSource, std::string* pError)
{
    *pSource = FontSource{};
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Everything from '#' on is a comment, so no value can contain that character. Without
        // one, find gives npos and the whole line is kept.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        auto fail = [&](const std::string& what) {
            *pError = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (eq == std::string::npos) return fail("not a \"Key = value\" line");
        const std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        uint32_t n = 0;
        if (key == "Name") {
            if (value.empty()) return fail("an empty name");
            pSource->name = value;
        } else if (key == "Font") {
            if (value.empty() || value.find('/') != std::string::npos) return fail("the font is a file name in the font folder");
            pSource->fontFile = value;
        } else if (key == "CellHeight") {
            if (!ParseNumber(value, 10, 255, &n) || n < 4) return fail("the cell height is 4 to 255 pixels");
            pSource->cellHeight = n;
        } else if (key == "PageSize") {
            // n & (n - 1) is zero only for powers of two: 256 & 255 is 0, while 96 & 95 is 64.
            if (!ParseNumber(value, 10, 2048, &n) || n < 16 || (n & (n - 1))) return fail("the page size is a power of two from 16 to 2048");
            pSource->pageSize = n;
        } else if (key == "Missing") {
            if (!ParseNumber(value, 16, 0xFFFF, &n) || n == 0) return fail("the missing character is a hex code point from 1 to FFFF");
            pSource->missing = static_cast<uint16_t>(n);
        } else if (key == "Characters") {
            std::istringstream items(value);
            std::string item;
            while (items >> item) {
                const size_t dash = item.find('-');
                uint32_t first = 0, last = 0;
                // A lone code point is a range of one: without a dash both ends parse the whole
                // item. "41-5A" gives 0x41 to 0x5A, and an open end such as "41-" fails because
                // ParseNumber refuses empty text.
                if (!ParseNumber(item.substr(0, dash), 16, 0xFFFF, &first) ||
                    !ParseNumber(dash == std::string::npos ? item : item.substr(dash + 1), 16, 0xFFFF, &last) || first == 0 ||
                    last < first)
                    return fail("\"" + item + "\" is not a code point or range (hex, 1 to FFFF)");
                pSource->ranges.emplace_back(first, last);
            }
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    if (pSource->name.empty() || pSource->fontFile.empty() || pSource->ranges.empty()) {
        *pError = "Name, Font and Characters are required";
        return false;
    }
    // Only checked once all lines are read, because the two keys may come in either order.
    if (pSource->cellHeight > pSource->pageSize) {
        *pError = "the cell height is larger than the page";
        return false;
    }
    return true;
}

// Rasterises the characters onto square pages, then builds the font, its lookup tables and the
// small scene graph that draws with it. *pDescriptor is set only on success.
bool BuildTextDescriptor(const FontSource& source, const std::string& fontFolder, QimPtr<XTextDescriptor>* pDescriptor, std::string* pError)
{
    FreeTypeFace ft;
    const std::string path = fontFolder + "/" + source.fontFile;
    int32_t baseline = 0;
    if (!OpenSizedFace(path, source.cellHeight, &ft, &baseline, pError)) return false;
    FT_Face face = ft.face;

    std::vector<uint16_t> characters;
    for (auto [first, last] : source.ranges)
        for (uint32_t c = first; c <= last; ++c) characters.push_back(static_cast<uint16_t>(c));
    // The missing character always gets a glyph, even if no range names it; sorting and removing
    // duplicates then leaves one cell per character.
    characters.push_back(source.missing);
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    // Characters the font does not hold are left to the missing one.
    std::erase_if(characters, [&](uint16_t c) { return FT_Get_Char_Index(face, c) == 0; });
    // The binary search works because erasing kept the order. From here on the missing character
    // is sure to have a cell.
    if (!std::binary_search(characters.begin(), characters.end(), source.missing)) {
        *pError = path + ": the font lacks the missing character";
        return false;
    }

    const uint32_t size = source.pageSize, height = source.cellHeight;
    std::vector<std::vector<uint8_t>> pages;  // top row first while drawing
    std::vector<Cell> cells;
    // Starting at 256, as if a page were full, makes the first character open the first page.
    uint32_t x = 0, y = 0, inPage = 256;
    for (uint16_t c : characters) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) {
            *pError = path + ": cannot render character " + std::to_string(c);
            return false;
        }
        const FT_GlyphSlot g = face->glyph;
        // The cell is as wide as the advance, at least one pixel and at most a page, so it always
        // fits on an empty row.
        const uint32_t width = std::clamp<uint32_t>(static_cast<uint32_t>(std::max<FT_Pos>((g->advance.x + 32) >> 6, 1)), 1, size);
        // Cells are packed left to right with a one-pixel gap between them and between rows, which
        // keeps texture filtering from picking up a neighbour. On a page of 256 with 32-pixel
        // cells, rows start at 0, 33, 66 and so on.
        if (x + width > size) x = 0, y += height + 1;
        // A page ends when its 256 indices are used, as the index has one byte, or when another
        // row would not fit.
        if (inPage == 256 || y + height > size) {
            // At most 240 pages keeps the largest glyph id at 0xEFFF, so 0xFFFF stays free to mean
            // "no glyph" below.
            if (pages.size() == 0xF0) {
                *pError = "the glyphs need more pages than glyph ids can address";
                return false;
            }
            pages.emplace_back(size_t{size} * size, 0);
            x = y = inPage = 0;
        }
        std::vector<uint8_t>& page = pages.back();
        const FT_Bitmap& bitmap = g->bitmap;
        for (uint32_t row = 0; row < bitmap.rows; ++row) {
            const int32_t py = baseline - g->bitmap_top + static_cast<int32_t>(row);
            if (py < 0 || py >= static_cast<int32_t>(height)) continue;
            for (uint32_t col = 0; col < bitmap.width; ++col) {
                // Measured from the cell's left edge; pixels beyond the advance are cut so that
                // they cannot land in the next cell.
                const int32_t px = g->bitmap_left + static_cast<int32_t>(col);
                if (px < 0 || px >= static_cast<int32_t>(width)) continue;
                page[(y + static_cast<uint32_t>(py)) * size + x + static_cast<uint32_t>(px)] =
                    bitmap.buffer[static_cast<int64_t>(row) * bitmap.pitch + col];
            }
        }
        const uint32_t pageIndex = static_cast<uint32_t>(pages.size() - 1);
        // The third cell on the second page gets id 1 << 8 | 2 = 0x0102.
        cells.push_back({c, static_cast<uint16_t>(pageIndex << 8 | inPage), pageIndex, x, y, width});
        ++inPage;
        x += width + 1;
    }

    QimPtr<XMultiTexFont> font = QimNewContainer<XMultiTexFont>();
    font->SetName(source.name.c_str());
    AddOverlayAttributes(font->m_Attributes);
    const float unit = 1.0f / static_cast<float>(size);
    for (uint32_t p = 0; p < pages.size(); ++p) {
        QimPtr<XOglTextureMap> map =
            ClampedTextureMap(source.name + "/page" + std::to_string(p), kImageFormat_A8, size, size, pages[p].data());
        if (!map) {
            *pError = "out of memory";
            return false;
        }
        QimPtr<XMultiTexFontPage> page = QimNewContainer<XMultiTexFontPage>();
        page->SetName(map->GetTexture()->GetName());
        page->SetTexture(map.get());
        uint32_t count = 0;
        // The arrays are sized to the exact number of cells on this page. Indices were handed out
        // from 0 without gaps, so the loop below fills every slot.
        for (const Cell& cell : cells) count += cell.page == p;
        uint16_t* codes = page->m_CharacterMap.MakeWritable(count);
        XMath::XCoord2f* coords = page->m_CharCoords.MakeWritable(count);
        XMath::XVector2f* sizes = page->m_CharSizes.MakeWritable(count);
        for (const Cell& cell : cells) {
            if (cell.page != p) continue;
            const uint32_t i = cell.glyphId & 0xFFu;
            codes[i] = cell.unicode;
            // ClampedTextureMap flips the rows, so the corner is measured from the bottom. On a
            // page of 256, a cell 32 high at y = 33 starts at (256 - 33 - 32) / 256 = 191 / 256.
            coords[i] = {static_cast<float>(cell.x) * unit, static_cast<float>(size - cell.y - height) * unit};
            sizes[i] = {static_cast<float>(cell.width) * unit, static_cast<float>(height) * unit};
        }
        font->m_FontPages.Append(page.get());
    }

    // CharacterMap: index 0 is the missing character's glyph, then one index per character.
    auto glyphOf = [&](uint16_t c) {
        // Needs the cells in code point order, which they have because the characters were sorted
        // before drawing.
        auto it = std::lower_bound(cells.begin(), cells.end(), c, [](const Cell& cell, uint16_t u) { return cell.unicode < u; });
        return it != cells.end() && it->unicode == c ? it->glyphId : uint16_t{0xFFFF};
    };
    const uint16_t missing = glyphOf(source.missing);
    uint16_t* characterMap = font->m_CharacterMap.MakeWritable(static_cast<uint32_t>(cells.size() + 1));
    uint16_t* ascii = font->m_AsciiMap.MakeWritable(256);
    characterMap[0] = missing;
    std::vector<XTextCharRecord> records;
    for (uint32_t i = 0; i < cells.size(); ++i) {
        characterMap[i + 1] = cells[i].glyphId;
        // The record ties a code point to its glyph id and to its place in the character map,
        // shifted by one for the missing glyph at index 0.
        records.push_back({cells[i].unicode, cells[i].glyphId, static_cast<uint16_t>(i + 1)});
    }
    // Each byte value is looked up as a code point of the same number, and those without a cell
    // show the missing glyph.
    for (uint32_t b = 0; b < 256; ++b) {
        const uint16_t g = glyphOf(static_cast<uint16_t>(b));
        ascii[b] = g == 0xFFFF ? missing : g;
    }

    // The sprite set is left empty here; the shape joins it to the font, and the group is the root
    // handed to the descriptor.
    QimPtr<XMultiPageSpriteSet> sprites = QimNewContainer<XMultiPageSpriteSet>();
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    shape->SetName(source.name.c_str());
    shape->SetShader(font.get());
    shape->SetGeometry(sprites.get());
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    group->SetName(source.name.c_str());
    group->GetChildren().Append(shape.get());

    QimPtr<XTextDescriptor> descriptor = QimNewObject<XTextDescriptor>();
    descriptor->SetResourceId(source.name.c_str());
    descriptor->SetTextGraph(group.get(), shape.get(), font.get());
    descriptor->SetCharacterMap(std::move(records));
    *pDescriptor = descriptor;
    return true;
}

// The descriptor goes into a graph set under the font's name, and the set is what gets serialised.
// On failure *pError has been filled by the step that failed.
bool CompileFont(const FontSource& source, const std::string& fontFolder, std::string* pBytes, std::string* pError)
{
    QimPtr<XTextDescriptor> descriptor;
    if (!BuildTextDescriptor(source, fontFolder, &descriptor, pError)) return false;
    QimPtr<XGraphSet> set = QimNewObject<XGraphSet>();
    set->AddGraph(&GUID_GeometryGraph, descriptor.get(), source.name.c_str());
    return BinaryObjectBytes(set.get(), pBytes, pError);
}

// Returns 0 on success, 1 when a file or the compilation fails, and 2 for a wrong number of
// arguments.
int RunFontCompiler(int argc, const char* const* argv, std::ostream& err)
{
    if (argc != 4) {
        err << kUsage;
        return 2;
    }
    auto fail = [&](const std::string& file, const std::string& what) {
        err << "fontc: " << file << ": " << what << "\n";
        return 1;
    };
    std::error_code ec;
    // Tested by hand because opening a folder for reading can succeed on some platforms. With an
    // error code, a missing path gives false instead of throwing and is reported by the open
    // below.
    if (std::filesystem::is_directory(argv[1], ec)) return fail(argv[1], "is a folder, not a font source");
    if (std::filesystem::is_directory(argv[3], ec)) return fail(argv[3], "is a folder, not a bundle to write");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail(argv[1], "cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    FontSource source;
    std::string error, bytes;
    if (!ParseFontSource(text.str(), &source, &error)) return fail(argv[1], error);
    if (!CompileFont(source, argv[2], &bytes, &error)) return fail(argv[1], error);
    // Opened only after compilation has succeeded, since truncating earlier would destroy an
    // existing bundle over a mistake in the source.
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    // The flush is part of the test: a full disk may only show once buffered bytes are written
    // out.
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
        out.close();
        std::filesystem::remove(argv[3], ec);  // no cut bundle is left
        return fail(argv[3], "cannot be written");
    }
    return 0;
}
