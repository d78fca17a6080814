// Text descriptors: the stored form (order, packed colours, character records), refused input,
// binding and activation, the render switches over the shared attributes, and measuring texts
// in the fixture font.
#include <gtest/gtest.h>

#include <cmath>

#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "tests/app/resources/ResourceTest.h"
#include "tests/support/RecordingObjectStreams.h"
#include "tests/support/TestFont.h"

namespace {

using TextDescriptors = ResourceTest;

QimPtr<XTextDescriptor> NewDescriptor() { return QimPtr<XTextDescriptor>(QimNewObject<XTextDescriptor>()); }

TEST_F(TextDescriptors, WriteGivesTheStreamOrderPackedColoursAndOneRecordPerCharacter)
{
    // Group, shape and font are left unset, which is why the three objects are recorded as #0
    // below.
    QimPtr<XTextDescriptor> d = NewDescriptor();
    d->SetResourceId("Label");
    d->SetSectionId(3);
    d->SetSceneIndex(9);
    d->SetFlags(0x211);
    d->SetShadowOffset(2.0f, 3.0f);
    // Colours are packed with red in the highest byte and alpha in the lowest: {1, 2, 3, 4}
    // becomes 0x01020304.
    d->SetColours({1, 2, 3, 4}, {0xFF, 0x80, 0x00, 0x7F});
    // A record is initialised as Unicode, MappedVal, Index but written in the reverse order:
    // {0x2605, 0x0201, 8} comes out as 8, 513, 9733.
    d->SetCharacterMap({{0x0100, 0x0105, 7}, {0x2605, 0x0201, 8}});
    RecordingObjectOutputStream out;
    EXPECT_EQ(d->Write(&out), S_OK);
    const std::vector<std::string> expected = {
        "WriteString ResourceId \"Label\"",
        "WriteUint8 SectionId 3",
        "WriteObject TextGroup #0",
        "WriteObject TextShape #0",
        "WriteObject TextFont #0",
        "WriteUint32 NumChars 2",
        "WriteUint8 SceneIndex 9",
        "WriteUint16 Flags 529",
        "WriteFloat32 ShadowX 2",
        "WriteFloat32 ShadowY 3",
        "WriteUint32 ForegroundColour 16909060",   // 0x01020304
        "WriteUint32 BackgroundColour 4286578815", // 0xFF80007F
        "BeginValue CharacterMap",
        "WriteUint16 Index 7",
        "WriteUint16 MappedVal 261",
        "WriteUint16 Unicode 256",
        "EndValue",
        "BeginValue CharacterMap",
        "WriteUint16 Index 8",
        "WriteUint16 MappedVal 513",
        "WriteUint16 Unicode 9733",
        "EndValue",
    };
    // Comparing the whole list pins names, types and order together. Read takes the values back by
    // position, so swapping two writes would break stored bundles even if each value were right.
    EXPECT_EQ(out.Calls(), expected);
}

TEST_F(TextDescriptors, ReadTakesTheFieldsBackAndRefusesWhatCannotBe)
{
    QimPtr<XGroup> group(QimNewContainer<XGroup>());
    QimPtr<XShape> shape(QimNewContainer<XShape>());
    QimPtr<XMultiTexFont> font(QimNewContainer<XMultiTexFont>());
    // Pushes all fields up to the two colours but no character records, so that each case can pair
    // a record count with matching data, with too little data, or with none.
    auto script = [&](RecordingObjectInputStream& in, IXSerializable* pGroup, uint32_t count) {
        in.Push("Label", uint8_t{3}, pGroup, static_cast<IXSerializable*>(shape.get()),
                static_cast<IXSerializable*>(font.get()), count, uint8_t{9}, uint16_t{0x400}, 2.0f, 3.0f,
                uint32_t{0x01020304}, uint32_t{0xFF80007F});
    };
    {
        RecordingObjectInputStream in;
        script(in, group.get(), 2);
        // Two records in stream order: index, mapped value, Unicode.
        in.Push(uint16_t{7}, uint16_t{0x105}, uint16_t{0x100}, uint16_t{8}, uint16_t{0x201}, uint16_t{0x2605});
        QimPtr<XTextDescriptor> d = NewDescriptor();
        ASSERT_EQ(d->Read(&in), S_OK);
        // Nothing may be left over: a leftover value would mean that Read took fewer fields than
        // Write gives.
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_STREQ(d->GetResourceId(), "Label");
        EXPECT_EQ(*d->GetSectionIdAddress(), 3u);
        EXPECT_EQ(d->GetSceneIndex(), 9u);
        EXPECT_EQ(d->GetFlags(), 0x400u);
        EXPECT_EQ(d->GetShadowX(), 2.0f);
        EXPECT_EQ(d->GetShadowY(), 3.0f);
        const XMath::XColor4ub fg = d->GetForegroundColour(), bg = d->GetBackgroundColour();
        EXPECT_EQ((std::array<int, 4>{fg.r, fg.g, fg.b, fg.a}), (std::array<int, 4>{1, 2, 3, 4}));
        EXPECT_EQ((std::array<int, 4>{bg.r, bg.g, bg.b, bg.a}), (std::array<int, 4>{255, 128, 0, 127}));
        EXPECT_EQ(d->GetTextGroup(), group.get());
        EXPECT_EQ(d->GetTextShape(), shape.get());
        EXPECT_EQ(d->GetTextFont(), font.get());
        ASSERT_EQ(d->GetCharacterMap().size(), 2u);
        const XTextCharRecord r = d->GetCharacterMap()[1];
        EXPECT_EQ((std::array<int, 3>{r.Unicode, r.MappedVal, r.Index}), (std::array<int, 3>{0x2605, 0x201, 8}));
        // A character that is missing from the map yields 0, the same number that a record with
        // index 0 would give, so callers can't tell the two apart and end up at entry 0 of the
        // font's CharacterMap.
        EXPECT_EQ(d->FindCharIndex(0x2605), 8u);
        EXPECT_EQ(d->FindCharIndex(0x0100), 7u);
        EXPECT_EQ(d->FindCharIndex(0x0101), 0u) << "not in the map";
    }
    {
        // More records than the bytes left can hold: refused before any is allocated.
        RecordingObjectInputStream in;
        in.SetBytesLeft(100);
        // Even at one byte per value, 34 records of three values would need 102 bytes, just over
        // the 100 that the stream reports. No records are pushed, as Read has to give up on the
        // count alone.
        script(in, group.get(), 34);
        EXPECT_EQ(NewDescriptor()->Read(&in), E_FAIL);
    }
    {
        // A text group that is not a group.
        RecordingObjectInputStream in;
        // The font stands in the group's place, and the count is 0 so that the records can't be
        // the reason for the refusal.
        script(in, font.get(), 0);
        EXPECT_EQ(NewDescriptor()->Read(&in), E_FAIL);
    }
}

// The order of calls matters: Activate fails before Bind, a second Bind fails until Unbind, and
// Unbind drops the pointers to the group and font.
TEST_F(TextDescriptors, BindActivateCopyAndUnbind)
{
    QimPtr<XTextDescriptor> d = LoadTestFontDescriptor();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Activate(), E_FAIL) << "not bound";
    ASSERT_EQ(d->Bind(), S_OK);
    EXPECT_EQ(d->Bind(), E_FAIL) << "bound already";
    // Taken before Activate, which changes the cell heights inside the font itself.
    const float before = d->GetTextFont()->m_FontPages[1]->m_CharSizes[1].y;
    ASSERT_EQ(d->Activate(), S_OK);
    // Activation takes 1/256 off the height of every cell on both pages: 0.25 becomes 0.24609375.
    // Both numbers are exact in binary, so they can be compared without a tolerance.
    for (uint32_t p = 0; p < 2; ++p)
        for (const XMath::XVector2f& size : d->GetTextFont()->m_FontPages[p]->m_CharSizes)
            EXPECT_EQ(size.y, before - 1.0f / 256.0f);
    EXPECT_EQ(before, 0.25f);

    // A replacement takes the scene and flags, and its shape and font from its own group.
    QimPtr<XTextDescriptor> copy = LoadTestFontDescriptor();
    // Only the group is kept, so CopyFrom has to find the shape as the group's first child and the
    // font as that shape's shader.
    copy->SetTextGraph(copy->GetTextGroup(), nullptr, nullptr);
    d->SetSceneIndex(12);
    d->SetFlags(0x211);
    ASSERT_EQ(copy->CopyFrom(d.get()), S_OK);
    // Bind was never called on the copy; CopyFrom itself leaves it bound.
    EXPECT_TRUE(copy->IsBound());
    EXPECT_EQ(copy->GetSceneIndex(), 12u);
    EXPECT_EQ(copy->GetFlags(), 0x211u);
    ASSERT_TRUE(copy->GetTextShape());
    EXPECT_EQ(copy->GetTextShape(), copy->GetTextGroup()->GetChildren()[0]);
    EXPECT_EQ(copy->GetTextFont(), copy->GetTextShape()->GetShader());
    // A source of another descriptor class is refused with E_INVALIDARG, not with the E_FAIL used
    // for calls in the wrong state.
    QimPtr<XNullDescriptor> other(QimNewObject<XNullDescriptor>());
    EXPECT_EQ(copy->CopyFrom(other.get()), E_INVALIDARG);

    ASSERT_EQ(d->Unbind(), S_OK);
    EXPECT_FALSE(d->IsBound());
    EXPECT_EQ(d->GetTextFont(), nullptr);
    EXPECT_EQ(d->GetTextGroup(), nullptr);
    // Binding again works although the group and font pointers are gone, so S_OK from Bind is no
    // proof that there is a font.
    EXPECT_EQ(d->Bind(), S_OK);
}

TEST_F(TextDescriptors, SwitchesPutTheSharedAttributesIntoTheFont)
{
    QimPtr<XTextDescriptor> d = LoadTestFontDescriptor();
    XMultiTexFont* font = d->GetTextFont();
    // Gives the first attribute whose class matches exactly, or null if the font has none.
    auto find = [&](const QimClass* cls) -> XAttribute* {
        for (XAttribute* a : font->m_Attributes)
            if (a->GetClass() == cls) return a;
        return nullptr;
    };
    const uint32_t count = font->m_Attributes.GetCount();
    struct Case {
        HRESULT (XTextDescriptor::*set)(bool);
        bool on;
        uint16_t flags;
    };
    // The cases run in this order on one descriptor and the flags add up: 0x01 for depth write,
    // 0x02 for depth test and 0x10 for additive. Turning depth write off at 0x13 therefore leaves
    // 0x12. Moving a case changes the expected flags of those after it.
    const Case cases[] = {
        {&XTextDescriptor::SetDepthWrite, true, 0x01},  {&XTextDescriptor::SetDepthTest, true, 0x03},
        {&XTextDescriptor::SetAdditive, true, 0x13},    {&XTextDescriptor::SetDepthWrite, false, 0x12},
        {&XTextDescriptor::SetDepthTest, false, 0x10},  {&XTextDescriptor::SetAdditive, false, 0x00},
    };
    XAttribute* first[3] = {};
    for (const Case& c : cases) {
        EXPECT_EQ(((*d).*c.set)(c.on), S_OK);
        EXPECT_EQ(d->GetFlags(), c.flags);
        auto* z = static_cast<XZBufferWriteEnable*>(find(XZBufferWriteEnable::GetClassObject()));
        auto* depth = static_cast<XDepthTest*>(find(XDepthTest::GetClassObject()));
        auto* blend = static_cast<XBlendModeGL*>(find(XBlendModeGL::GetClassObject()));
        ASSERT_TRUE(z && depth && blend);
        EXPECT_EQ(z->GetEnable(), (c.flags & 1) != 0);
        // Switching the depth test off keeps the attribute enabled and sets the comparison to
        // always pass. In OpenGL a disabled depth test would stop depth writes too, whereas the
        // two switches here are independent.
        EXPECT_EQ(depth->GetCompareFunction(), (c.flags & 2) ? kCompareFunctionLessEqual : kCompareFunctionAlways);
        EXPECT_TRUE(depth->GetEnable());
        EXPECT_EQ(blend->GetSourceFactor(), kBlendFactorSrcAlpha);
        // The source factor is source alpha in both modes; additive only changes the destination
        // factor from one minus source alpha to one.
        EXPECT_EQ(blend->GetDestFactor(), (c.flags & 0x10) ? kBlendFactorOne : kBlendFactorOneMinusSrcAlpha);
        // The attribute just put in is a shared one, marked as such.
        XAttribute* put = c.set == &XTextDescriptor::SetDepthWrite  ? static_cast<XAttribute*>(z)
                          : c.set == &XTextDescriptor::SetDepthTest ? static_cast<XAttribute*>(depth)
                                                                    : static_cast<XAttribute*>(blend);
        // Both bits have to be set. Only the attribute switched in this round is checked, since in
        // the first rounds the others can still be the font's own.
        EXPECT_EQ(put->m_uFlags & 0x3000000u, 0x3000000u);
        if (&c == &cases[0]) first[0] = z;
    }
    EXPECT_EQ(font->m_Attributes.GetCount(), count) << "replaced, not added";
    // Every descriptor shares the same attribute objects.
    QimPtr<XTextDescriptor> other = LoadTestFontDescriptor();
    other->SetDepthWrite(true);
    uint32_t shared = 0;
    // Pointers are compared, not values: a separately loaded font must hold the very same object.
    // Changing such an attribute in place would therefore change every font that uses it.
    for (XAttribute* a : other->GetTextFont()->m_Attributes) shared += a == first[0];
    EXPECT_EQ(shared, 1u);
}

TEST_F(TextDescriptors, MeasuringInTheFixtureFont)
{
    QimPtr<XTextDescriptor> d = LoadTestFontDescriptor();
    ASSERT_TRUE(d);
    XMultiTexFont* font = d->GetTextFont();
    // Widths in font units: cell width over the height of page 0's cell 0.
    auto width = [&](uint32_t page, uint32_t cell) {
        return font->m_FontPages[page]->m_CharSizes[cell].x / font->m_FontPages[0]->m_CharSizes[0].y;
    };
    // The pairs are page and cell: 'A' is cell 2 of page 0, the star cell 1 of page 1. The
    // question mark, cell 1 of page 0, is what missing characters are shown as.
    const float a = width(0, 2), b = width(0, 3), p = width(1, 0), star = width(1, 1), question = width(0, 1);
    EXPECT_FLOAT_EQ(d->GetTextWidth(""), 0.0f);
    EXPECT_FLOAT_EQ(d->GetTextWidth("AB"), a + b);
    EXPECT_FLOAT_EQ(d->GetTextWidth("P\xE2\x98\x85"), p + star);
    EXPECT_FLOAT_EQ(d->GetTextWidth("Az"), a + question) << "a character not in the map measures as index 0";
    // Malformed text measures 0 as a whole; the valid 'A' in front of it doesn't count.
    EXPECT_EQ(d->GetTextWidth("A\xE2\x98"), 0.0f) << "cut short";
    EXPECT_EQ(d->GetTextWidth("A\xFF"), 0.0f) << "not UTF-8";
    EXPECT_EQ(d->GetTextWidth(nullptr), 0.0f);

    struct Fit {
        const char* text;
        float maxWidth, size;
        uint32_t bytes;
    };
    // FitText returns bytes, not characters, and cuts only between characters: the star takes
    // three bytes, so "A", star, "P" gives 4 when the star just fits and 1 when it just doesn't.
    // The limit is compared with the width times the size, and an exact match still fits: at size
    // 10, a limit of ten times a + b holds "AB", 2 bytes.
    const Fit fits[] = {
        {"", 100.0f, 1.0f, 0},
        {"ABAB", 2 * (a + b), 1.0f, 4},
        {"ABAB", 2 * (a + b) - 0.01f, 1.0f, 3},
        {"ABAB", a + b, 1.0f, 2},
        {"ABAB", (a + b) * 10.0f, 10.0f, 2},
        {"ABAB", a * 10.0f - 0.01f, 10.0f, 0},
        {"A\xE2\x98\x85P", a + star, 1.0f, 4},
        {"A\xE2\x98\x85P", a + star - 0.01f, 1.0f, 1},
    };
    for (const Fit& f : fits) EXPECT_EQ(d->FitText(f.text, f.maxWidth, f.size), f.bytes) << f.text << " " << f.maxWidth;

    // Glyph lookups: below 256 through the ASCII map, above through the character map.
    EXPECT_EQ(d->GlyphOfUnit(d->GetTextFont(), 'A'), 0x0002u);
    // A glyph number holds the page in its high byte and the cell in its low byte: 0x0101 is page
    // 1, cell 1.
    EXPECT_EQ(d->GlyphOfUnit(d->GetTextFont(), 0x2605), 0x0101u);
    EXPECT_EQ(d->GlyphOfUnit(d->GetTextFont(), 0x2606), 0x0001u) << "not in the map: CharacterMap[0]";
    EXPECT_EQ(d->GlyphOfByte(d->GetTextFont(), 'P'), 0x0100u);
    // A map index past the font's CharacterMap falls back to its entry 0.
    std::vector<XTextCharRecord> records = d->GetCharacterMap();
    // The last record is the star's, as the lookup below shows: its glyph goes from 0x0101 to
    // 0x0001.
    records.back().Index = 999;
    d->SetCharacterMap(records);
    EXPECT_EQ(d->GlyphOfUnit(d->GetTextFont(), 0x2605), 0x0001u);
    EXPECT_FLOAT_EQ(d->GetTextWidth("\xE2\x98\x85"), question);
}

// Hostile cells: a font without pages, and cells without height once activated, measure 0.
TEST_F(TextDescriptors, CellsWithoutHeightMeasureNothing)
{
    QimPtr<XTextDescriptor> d = LoadTestFontDescriptor();
    XMultiTexFont* font = d->GetTextFont();
    // 'B' (cell 3) 1/256 high: nothing left once activated.
    font->m_FontPages[0]->m_CharSizes.MakeWritable(17)[3].y = 1.0f / 256.0f;
    // Activate takes 1/256 off each cell height, which brings 'B' to exactly 0, and it needs Bind
    // first.
    ASSERT_EQ(d->Bind(), S_OK);
    ASSERT_EQ(d->Activate(), S_OK);
    // Worked out after activation, so that it uses the same reduced heights as the measuring.
    const float a = font->m_FontPages[0]->m_CharSizes[2].x / font->m_FontPages[0]->m_CharSizes[0].y;
    // 'B' adds nothing; dividing its width by a height of 0 would give infinity instead.
    EXPECT_FLOAT_EQ(d->GetTextWidth("ABA"), 2 * a);
    EXPECT_TRUE(std::isfinite(d->GetTextWidth("ABA")));
    font->m_FontPages.Remove(0, 2);
    EXPECT_EQ(d->GetTextWidth("ABA"), 0.0f);
    // Without pages each character measures 0, so all three bytes fit even into a width of 0.
    EXPECT_EQ(d->FitText("ABA", 0.0f, 1.0f), 3u);
}

}  // namespace
