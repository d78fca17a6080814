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

// The bundle's bytes. False with a reason when the font cannot be read, lacks the missing
// character, or the glyphs do not fit the pages a font can address.
bool CompileFont(const FontSource& source, const std::string& fontFolder, std::string* pBytes, std::string* pError);

// fontc SOURCE FONT-FOLDER OUT: 0 on success, 1 with one line "fontc: FILE: what failed" on
// the error stream, 2 with the usage for a wrong command line. Needs the engine started with
// the object file tool's classes.
int RunFontCompiler(int argc, const char* const* argv, std::ostream& err);
