// The font tool: its source lines, the same bytes on every run (and in the build's own file), and
// the tables and pages of the fixture font it makes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "src/app/AppModule.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XStateManager.h"
#include "src/scene/shading/XTextureMap.h"
#include "src/xml/XXmlModule.h"
#include "tests/support/TestEngine.h"
#include "tests/support/TestFont.h"
#include "tools/FontCompiler.h"
#include "tools/ObjectFileTool.h"

namespace {

// Fixture for tests that compile a font in memory and for tests that load the built one back. The
// engine therefore needs the scene and resource classes to read the bundle, and the XML classes
// for the conversion test.
class FontCompilerTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        QueueResourceFileClasses();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
        QueueXmlModuleClasses();
        RegisterXmlUnit();
    }
    void TearDown() override
    {
        // The action class tables and the state manager go while the engine is still up; the base
        // TearDown comes last.
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        EngineTest::TearDown();
    }
    static std::string Source()
    {
        // A source that cannot be opened gives an empty string, which then stops the caller at its
        // ParseFontSource check, as the required keys are absent.
        std::ifstream in(QIM_TEST_FONT_SOURCE);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(FontCompilerTest, SourceLines)
{
    struct Case {
        const char* text;
        const char* error;  // null when the source is read
    };
    // Errors tied to one line carry its number, counted from 1; checks on the source as a whole,
    // such as absent keys or a cell higher than the page, carry none. In the last case 32 is a
    // valid page size by itself, so only the comparison with the cell height of 40 can fail.
    const Case cases[] = {
        {"Name = F\nFont = f.ttf\nCharacters = 41-43 2605 # three and a star\n", nullptr},
        {"Name = F\nFont = f.ttf\nCellHeight = 20\nPageSize = 128\nMissing = 2A\nCharacters = 20\n", nullptr},
        {"Name = F\nFont = f.ttf\n", "Name, Font and Characters are required"},
        {"Name = F\nFont = f.ttf\nCharacters = 43-41\n", "line 3: \"43-41\" is not a code point or range (hex, 1 to FFFF)"},
        {"Name = F\nFont = f.ttf\nCharacters = 10000\n", "line 3: \"10000\" is not a code point or range (hex, 1 to FFFF)"},
        {"Name = F\nFont = ../f.ttf\nCharacters = 41\n", "line 2: the font is a file name in the font folder"},
        {"Name = F\nSize = 3\n", "line 2: unknown key \"Size\""},
        {"Name F\n", "line 1: not a \"Key = value\" line"},
        {"Name = F\nFont = f.ttf\nPageSize = 100\nCharacters = 41\n", "line 3: the page size is a power of two from 16 to 2048"},
        {"Name = F\nFont = f.ttf\nCellHeight = 40\nPageSize = 32\nCharacters = 41\n", "the cell height is larger than the page"},
    };
    for (const Case& c : cases) {
        FontSource source;
        std::string error;
        // One comparison serves both kinds of case: parsing must succeed exactly when no error
        // text is listed.
        EXPECT_EQ(ParseFontSource(c.text, &source, &error), c.error == nullptr) << c.text;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.text;
        }
    }
    FontSource source;
    std::string error;
    // The first case is read again for its values. The text after # is dropped, and the single
    // code point 2605 becomes a range that starts and ends at itself.
    ASSERT_TRUE(ParseFontSource(cases[0].text, &source, &error));
    EXPECT_EQ(source.ranges, (std::vector<std::pair<uint32_t, uint32_t>>{{0x41, 0x43}, {0x2605, 0x2605}}));
    // The first case sets no CellHeight, PageSize or Missing, so these three values are the
    // parser's defaults.
    EXPECT_EQ(source.cellHeight, 32u);
    EXPECT_EQ(source.pageSize, 256u);
    EXPECT_EQ(source.missing, '?');
}

TEST_F(FontCompilerTest, TwoRunsGiveTheBuildsBytes)
{
    FontSource source;
    std::string error, first, second;
    ASSERT_TRUE(ParseFontSource(Source(), &source, &error)) << error;
    // ASSERT is needed on both runs: two failed compilations could leave two equal strings and let
    // the comparison pass.
    ASSERT_TRUE(CompileFont(source, QIM_FONT_FOLDER, &first, &error)) << error;
    ASSERT_TRUE(CompileFont(source, QIM_FONT_FOLDER, &second, &error)) << error;
    EXPECT_EQ(first, second);
    // Equal runs in one process could still differ from what the separate tool wrote, so the
    // result is also held against the built bundle.
    EXPECT_EQ(first, ReadTestFontBytes()) << "the file fontc made in the build";

    // The source stays well formed and only the file name changes, so the failure must come from
    // opening the font. The message gives the folder and the name joined by a slash.
    source.fontFile = "NoSuchFont.ttf";
    EXPECT_FALSE(CompileFont(source, QIM_FONT_FOLDER, &first, &error));
    EXPECT_EQ(error, std::string(QIM_FONT_FOLDER) + "/NoSuchFont.ttf: cannot be read as a font");
}

TEST_F(FontCompilerTest, AFolderInPlaceOfTheSourceOrTheBundleIsSaidSoAndNothingIsWritten)
{
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/qim_fontc_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern, out = folder + "/out.qim";
    // Each case puts the folder in one position and a usable path in the other, so only the
    // argument under test can cause the error.
    const struct {
        std::string source, target, line;
    } cases[] = {
        {folder, out, "fontc: " + folder + ": is a folder, not a font source\n"},
        {QIM_TEST_FONT_SOURCE, folder, "fontc: " + folder + ": is a folder, not a bundle to write\n"},
    };
    for (const auto& c : cases) {
        // The pointers borrow the strings of the case, which outlive the call. The program name
        // counts as an argument, hence the 4.
        const char* argv[] = {"fontc", c.source.c_str(), QIM_FONT_FOLDER, c.target.c_str()};
        std::ostringstream err;
        EXPECT_EQ(RunFontCompiler(4, argv, err), 1);
        EXPECT_EQ(err.str(), c.line);
        // The same check serves both cases: the first must not create out.qim, the second must not
        // leave a file inside the folder given as target.
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.line;
    }
    std::filesystem::remove_all(folder);
}

// The descriptor's records, references and packed colours go through XML and back to the
// same bytes.
TEST_F(FontCompilerTest, TheFixtureGoesThroughXmlUnchanged)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qim_font_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string xml = (dir / "font.xml").string(), back = (dir / "font.bdl").string();
    std::ostringstream out, err;
    const char* toXml[] = {"qimobj", "convert", QIM_TEST_FONT, xml.c_str()};
    ASSERT_EQ(RunObjectFileTool(4, toXml, out, err), 0) << err.str();
    const char* toBinary[] = {"qimobj", "convert", xml.c_str(), back.c_str()};
    ASSERT_EQ(RunObjectFileTool(4, toBinary, out, err), 0) << err.str();
    std::ifstream in(back, std::ios::binary);
    // Comparing whole files also catches a change in order or in a default value that a check of
    // single fields would miss.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ReadTestFontBytes());
    std::filesystem::remove_all(dir);
}

TEST_F(FontCompilerTest, FixtureTablesAndPages)
{
    QimPtr<XTextDescriptor> d = LoadTestFontDescriptor();
    ASSERT_TRUE(d);
    EXPECT_STREQ(d->GetResourceId(), "TestFont");
    XMultiTexFont* font = d->GetTextFont();
    ASSERT_TRUE(font);
    ASSERT_TRUE(d->GetTextShape());
    EXPECT_EQ(d->GetTextShape()->GetShader(), font);
    ASSERT_EQ(d->GetTextGroup()->GetChildren().GetCount(), 1u);
    // The shape that draws with the font is the group's only child.
    EXPECT_EQ(d->GetTextGroup()->GetChildren()[0], d->GetTextShape());

    // ' ', '?', 'A'-'O' on page 0, 'P' and the star on page 1; index 0 is '?'.
    std::vector<uint16_t> characters = {0x20, 0x3F};
    // The loop includes 'P', so the list has 2 + 16 + 1 = 19 characters, in ascending order like
    // the records.
    for (uint16_t c = 'A'; c <= 'P'; ++c) characters.push_back(c);
    characters.push_back(0x2605);
    const std::vector<XTextCharRecord>& records = d->GetCharacterMap();
    ASSERT_EQ(records.size(), characters.size());
    for (uint16_t i = 0; i < records.size(); ++i) {
        // A glyph value holds the page in its high byte and the cell on that page in its low byte.
        // Page 0 takes 17 cells, so i = 16 ('O') gives 0x0010, i = 17 ('P') gives 0x0100 and i =
        // 18 (the star) gives 0x0101.
        const uint16_t glyph = i < 17 ? i : static_cast<uint16_t>(0x0100 + i - 17);
        EXPECT_EQ(records[i].Unicode, characters[i]) << i;
        EXPECT_EQ(records[i].MappedVal, glyph) << i;
        // Index is one above the record's position because entry 0 of the font's map is kept for
        // the missing character: 'A' is record 2 and has index 3.
        EXPECT_EQ(records[i].Index, i + 1) << i;
        EXPECT_EQ(font->m_CharacterMap[i + 1u], glyph) << i;
    }
    EXPECT_EQ(font->m_CharacterMap.GetCount(), characters.size() + 1);
    EXPECT_EQ(font->m_CharacterMap[0], 0x0001u) << "the missing character '?'";
    ASSERT_EQ(font->m_AsciiMap.GetCount(), 256u);
    EXPECT_EQ(font->m_AsciiMap['A'], 0x0002u);
    EXPECT_EQ(font->m_AsciiMap['P'], 0x0100u);
    // Zero is a real glyph, the first cell of page 0, so it cannot be used to mark a character the
    // font lacks.
    EXPECT_EQ(font->m_AsciiMap[' '], 0x0000u);
    EXPECT_EQ(font->m_AsciiMap['z'], 0x0001u) << "not in the font: the missing character";
    EXPECT_EQ(font->m_AsciiMap[0xE9], 0x0001u);

    ASSERT_EQ(font->m_FontPages.GetCount(), 2u);
    for (uint32_t p = 0; p < 2; ++p) {
        XMultiTexFontPage* page = font->m_FontPages[p];
        const uint32_t n = p == 0 ? 17 : 2;
        ASSERT_EQ(page->m_CharacterMap.GetCount(), n);
        ASSERT_EQ(page->m_CharCoords.GetCount(), n);
        ASSERT_EQ(page->m_CharSizes.GetCount(), n);
        // p * 17 skips the characters of page 0, so cell 0 of page 1 is characters[17], the 'P'.
        for (uint32_t g = 0; g < n; ++g) EXPECT_EQ(page->m_CharacterMap[g], characters[p * 17 + g]);
        auto* map = static_cast<XTextureMap*>(page->GetTexture());
        ASSERT_TRUE(map);
        XImage* image = map->GetTexture();
        ASSERT_TRUE(image);
        ASSERT_EQ(image->GetWidth(), 64u);
        ASSERT_EQ(image->GetHeight(), 64u);
        ASSERT_EQ(image->GetFormat(), kImageFormat_A8);
        // One byte a pixel and no padding between rows, which is what lets the loops below index
        // with y * 64 + x.
        ASSERT_EQ(image->GetData().GetCount(), 64u * 64u);
        // Every cell is 16 pixels high, whole pixels on the page, and inside it; the pixels
        // of the page that no cell covers hold no ink, and every glyph but the space has ink.
        std::vector<bool> covered(64 * 64, false);
        for (uint32_t g = 0; g < n; ++g) {
            const XMath::XCoord2f at = page->m_CharCoords[g];
            const XMath::XVector2f size = page->m_CharSizes[g];
            // 16 of 64 pixels is 0.25, which a float holds exactly, so plain equality is enough.
            EXPECT_EQ(size.y, 0.25f);
            const float x0 = at.x * 64, y0 = at.y * 64, w = size.x * 64;
            // Going to int and back changes any value with a fraction: 12.5 would come back as 12.
            // ASSERT is used because the pixel loops below rely on these numbers.
            ASSERT_EQ(x0, static_cast<float>(static_cast<int>(x0)));
            ASSERT_EQ(y0, static_cast<float>(static_cast<int>(y0)));
            ASSERT_EQ(w, static_cast<float>(static_cast<int>(w)));
            ASSERT_GE(w, 4.0f) << g;
            ASSERT_LE(x0 + w, 64.0f);
            ASSERT_LE(y0 + 16, 64.0f);
            uint32_t ink = 0;
            for (int y = static_cast<int>(y0); y < static_cast<int>(y0) + 16; ++y)
                for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x) {
                    EXPECT_FALSE(covered[y * 64 + x]) << "cells overlap";
                    // The mark serves twice: it shows an overlap with a later cell, and it leaves
                    // the uncovered pixels for the last loop.
                    covered[y * 64 + x] = true;
                    ink += image->GetData()[y * 64 + x];
                }
            if (characters[p * 17 + g] != ' ') {
                EXPECT_GT(ink, 0u) << g;
            }
        }
        for (uint32_t i = 0; i < 64 * 64; ++i)
            if (!covered[i]) {
                // ASSERT stops at the first stray pixel, where EXPECT could report thousands.
                ASSERT_EQ(image->GetData()[i], 0u) << i;
            }
    }
}

}  // namespace
