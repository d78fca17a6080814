// The font tool fontc: rasterises a TrueType font through FreeType into the glyph pages of a
// multi-page font and writes it, with its text descriptor and character map, as a bundle (an
// object file whose root is a graph set holding the descriptor). The engine's own classes and
// binary writer make the file, so the same source and font give the same bytes every time.
//
// A font source is a text of "Key = value" lines ('#' starts a comment):
//   Name = GameFont          the descriptor's resource name (and the font's)
//   Font = DejaVuSans-Bold.ttf   the font file, in the font folder given to the tool
//   CellHeight = 32          pixels per line: the height of every glyph cell
//   PageSize = 256           width and height of each page image in pixels
//   Missing = 003F           the character shown for characters the font does not hold
//   Characters = 0020-007E 00A0-00FF 2605   code points (hex), ranges or single ones;
//                            the key may appear on several lines
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/serial/QimArray.h"
#include "src/scene/images/ImageFormat.h"

class XAttribute;
class XOglTextureMap;
class XTextDescriptor;

struct FontSource {
    std::string name;
    std::string fontFile;
    uint32_t cellHeight = 32;
    uint32_t pageSize = 256;
    uint16_t missing = '?';
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // inclusive
};

// False with a one-line reason for a line it cannot read or a value out of range.
bool ParseFontSource(const std::string& text, FontSource* pSource, std::string* pError);

// The text descriptor of the font: its graph (a group over a shape of a multi-page sprite set
// and the font), character map and the resource name of the source. False with a reason when
// the font cannot be read, lacks the missing character, or the glyphs do not fit the pages a
// font can address.
bool BuildTextDescriptor(const FontSource& source, const std::string& fontFolder, QimPtr<XTextDescriptor>* pDescriptor,
                         std::string* pError);

// The bundle of that descriptor alone: the bytes. False for the faults above.
bool CompileFont(const FontSource& source, const std::string& fontFolder, std::string* pBytes, std::string* pError);

// One image of the pixel rows (given from the top; stored bottom up, as texture coordinates
// count them) on a clamped texture map that modulates; null without memory.
QimPtr<XOglTextureMap> ClampedTextureMap(const std::string& name, ImageFormat format, uint32_t width, uint32_t height,
                                         const uint8_t* pRows);

// The render states of plain alpha-blended drawing over everything (texts, logos): alpha
// blend, alpha test above 0, depth test always, no depth writes, no lighting, no culling.
void AddOverlayAttributes(XMFArray<XAttribute*>& attributes);

// One line of text, as the font tool sizes fonts: coverage 0 to 255 per pixel, rows from the
// top, `height` rows (the line height) of the pen's width.
struct TextLine {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> coverage;
};
// False with a reason when the font cannot be read, lacks a character of the UTF-8 text, or
// the line would be wider than 4096 pixels.
bool RenderTextLine(const std::string& fontPath, uint32_t lineHeight, const std::string& utf8, TextLine* pLine, std::string* pError);

// fontc SOURCE FONT-FOLDER OUT: 0 on success, 1 with one line "fontc: FILE: what failed" on
// the error stream, 2 with the usage for a wrong command line. Needs the engine started with
// the object file tool's classes.
int RunFontCompiler(int argc, const char* const* argv, std::ostream& err);
