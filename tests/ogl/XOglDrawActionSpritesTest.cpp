#include <gtest/gtest.h>

#include <cmath>

#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "tests/ogl/DrawActionTest.h"

namespace {

using Calls = std::vector<std::string>;

Calls Only(const Calls& calls, std::initializer_list<const char*> prefixes)
{
    Calls out;
    for (const std::string& call : calls)
        for (const char* prefix : prefixes)
            if (call.rfind(prefix, 0) == 0) {
                out.push_back(call);
                break;
            }
    return out;
}

// What each glDrawArrays drew: the arrays read through the pointers last given (16-bit
// positions and texture coordinates, colour bytes), and the colour state after the flush.
struct Pointer {
    int32_t stride = 0;
    const uint8_t* p = nullptr;
};
struct Draw {
    int32_t count = 0;
    std::vector<int16_t> positions;  // x, y, z, w per vertex
    std::vector<int16_t> texCoords;  // s, t per vertex
    std::vector<uint8_t> colours;    // r, g, b, a per vertex, when the colour array is on
    std::array<float, 4> colour{};
};
Pointer s_vertex, s_texCoord, s_colour;
std::vector<Draw> s_draws;

void CaptureVertex(int32_t size, uint32_t type, int32_t stride, const void* p)
{
    s_vertex = {stride ? stride : 8, static_cast<const uint8_t*>(p)};
    XglLibraryApi().VertexPointer(size, type, stride, p);
}
void CaptureTexCoord(int32_t size, uint32_t type, int32_t stride, const void* p)
{
    s_texCoord = {stride ? stride : 4, static_cast<const uint8_t*>(p)};
    XglLibraryApi().TexCoordPointer(size, type, stride, p);
}
void CaptureColour(int32_t size, uint32_t type, int32_t stride, const void* p)
{
    s_colour = {stride ? stride : 4, static_cast<const uint8_t*>(p)};
    XglLibraryApi().ColorPointer(size, type, stride, p);
}
void CaptureDraw(uint32_t mode, int32_t first, int32_t count)
{
    Draw d;
    d.count = count;
    for (int32_t v = 0; v < count; ++v) {
        int16_t p[4], t[2];
        std::memcpy(p, s_vertex.p + v * s_vertex.stride, sizeof p);
        std::memcpy(t, s_texCoord.p + v * s_texCoord.stride, sizeof t);
        d.positions.insert(d.positions.end(), p, p + 4);
        d.texCoords.insert(d.texCoords.end(), t, t + 2);
        if (g_pGLState->current.clientArrays[kXglColorArray])
            d.colours.insert(d.colours.end(), s_colour.p + v * s_colour.stride, s_colour.p + v * s_colour.stride + 4);
    }
    std::copy(g_pGLState->colour, g_pGLState->colour + 4, d.colour.begin());
    s_draws.push_back(d);
    XglLibraryApi().DrawArrays(mode, first, count);
}

// Captures the draws while it lives.
struct DrawCapture {
    DrawCapture()
    {
        s_draws.clear();
        g_gl.VertexPointer = &CaptureVertex;
        g_gl.TexCoordPointer = &CaptureTexCoord;
        g_gl.ColorPointer = &CaptureColour;
        g_gl.DrawArrays = &CaptureDraw;
    }
    ~DrawCapture() { XglLoadLibraryApi(); }
};

// x, y pairs of the positions of a draw.
std::vector<int16_t> XY(const Draw& d)
{
    std::vector<int16_t> out;
    for (size_t v = 0; v < d.positions.size(); v += 4) out.insert(out.end(), {d.positions[v], d.positions[v + 1]});
    return out;
}

// Frame 0 covers the whole texture; frame 1 starts at (0.5, 0.25) and spans (0.25, 0.5).
XTexFont* MakeFont()
{
    XTexFont* font = QimNewContainer<XTexFont>();
    Fill<XMath::XCoord2f>(font->m_CharCoords, {{0, 0}, {0.5f, 0.25f}});
    Fill<XMath::XVector2f>(font->m_CharSizes, {{1, 1}, {0.25f, 0.5f}});
    return font;
}

template <class Set>
Set* MakeSprites(std::initializer_list<XMath::XCoord3f> positions, std::initializer_list<uint8_t> frames)
{
    Set* set = QimNewContainer<Set>();
    Fill<XMath::XCoord3f>(set->GetPosition(), positions);
    Fill<uint8_t>(set->GetFrameNumber(), frames);
    return set;
}

class DrawSpriteTest : public DrawActionTest {
protected:
    XShape* AddSpriteShape(XShader* pShader, XGeometry* pGeometry)
    {
        XShape* shape = QimNewContainer<XShape>();
        shape->SetShader(pShader);
        shape->SetGeometry(pGeometry);
        m_root->GetChildren().Append(shape);
        return shape;
    }
    // The draws of one frame of the root.
    std::vector<Draw> DrawFrame()
    {
        DrawCapture capture;
        EXPECT_EQ(m_action->Apply(m_root.get()), S_OK);
        return s_draws;
    }
};

}  // namespace

// Half size (2, 1) at (10, 20, 0): x 8..12 and y 19..21 in 1/16 units; frame 1's texture
// coordinates 0.5..0.75 and 0.25..0.75 in 1/256 units.
TEST_F(DrawSpriteTest, SpriteQuadsInFixedPoint)
{
    auto* set = MakeSprites<XSpriteSet>({{10, 20, 0}}, {1});
    Fill<XMath::XVector2f>(set->GetSize(), {{2, 1}});
    AddSpriteShape(MakeFont(), set);
    GlCallRecorder recorder;
    m_action->Apply(m_root.get());
    EXPECT_EQ(Only(recorder.Take(), {"GetIntegerv", "MatrixMode", "PushMatrix", "PopMatrix", "Scalef", "DrawArrays",
                                     "TexCoordPointer", "VertexPointer", "ColorPointer"}),
              (Calls{"TexCoordPointer(2, 0x1402, 0, *)", "VertexPointer(4, 0x1402, 0, *)", "GetIntegerv(0xBA0, *)",
                     "MatrixMode(0x1702)", "PushMatrix()", "Scalef(0.00390625, 0.00390625, 0.00390625)",
                     "MatrixMode(0x1700)", "PushMatrix()", "Scalef(0.0625, 0.0625, 0.0625)", "DrawArrays(0x4, 0, 6)",
                     "MatrixMode(0x1702)", "PopMatrix()", "MatrixMode(0x1700)", "PopMatrix()", "MatrixMode(0x1700)"}));
    const std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].positions, (std::vector<int16_t>{128, 304, 0, 1, 192, 304, 0, 1, 128, 336, 0, 1,
                                                         192, 304, 0, 1, 192, 336, 0, 1, 128, 336, 0, 1}));
    EXPECT_EQ(draws[0].texCoords, (std::vector<int16_t>{128, 64, 192, 64, 128, 192, 192, 64, 192, 192, 128, 192}));
    EXPECT_EQ(draws[0].colours, std::vector<uint8_t>{});
    EXPECT_EQ(draws[0].colour, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(m_action->GetPrimitiveCount(), 2);
    // afterwards: no vertex or texture-coordinate array wanted, colour white
    EXPECT_EQ(g_pGLState->wanted.clientArrays[kXglVertexArray], 0);
    EXPECT_EQ(g_pGLState->wanted.units[0] & kXglUnitTexCoordArray, 0);
}

// The corner offsets of a sprite of half size (1, 1) at the origin (vertices 0, 1, 2, 4), turned
// through the sine table. 1 radian is index (int)40.74 = 40: sine 0.83147, cosine (index 104)
// 0.55557, so (-1, -1) becomes (-1.38704, 0.27590) = (-22, 4) in 1/16 units (truncated).
TEST_F(DrawSpriteTest, RotationUsesTheSineTable)
{
    struct Case {
        const char* name;
        float rotation;
        std::vector<int16_t> xy;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"none", 0.0f, {-16, -16, 16, -16, -16, 16, 16, -16, 16, 16, -16, 16}},
        {"a full turn is index 0", 6.2831855f, {-16, -16, 16, -16, -16, 16, 16, -16, 16, 16, -16, 16}},
        {"one radian", 1.0f, {-22, 4, -4, -22, 4, 22, -4, -22, 22, -4, 4, 22}},
        {"not a number is index 0", nan, {-16, -16, 16, -16, -16, 16, 16, -16, 16, 16, -16, 16}},
    };
    for (const Case& c : cases) {
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        auto* set = MakeSprites<XSpriteSet>({{0, 0, 0}}, {0});
        Fill<float>(set->GetRotation(), {c.rotation});
        AddSpriteShape(MakeFont(), set);
        const std::vector<Draw> draws = DrawFrame();
        ASSERT_EQ(draws.size(), 1u) << c.name;
        EXPECT_EQ(XY(draws[0]), c.xy) << c.name;
    }
    // A huge angle converts without leaving int's range (UBSan watches).
    auto* set = MakeSprites<XSpriteSet>({{0, 0, 0}}, {0});
    Fill<float>(set->GetRotation(), {1e30f});
    AddSpriteShape(MakeFont(), set);
    EXPECT_EQ(DrawFrame().size(), 2u);
}

// Which sprites are drawn, and from how long a set: Enable, frames the font has, and
// per-sprite arrays shorter than the count.
TEST_F(DrawSpriteTest, SpritesDrawnAndSkipped)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> frames, enable;
        uint32_t positions, sizes, rotations, colours;
        int32_t vertices;
    };
    const Case cases[] = {
        {"enable 1 0 1", {0, 0, 0}, {1, 0, 1}, 3, 0, 0, 0, 12},
        {"frame past the font", {0, 7, 1}, {}, 3, 0, 0, 0, 12},
        {"positions short", {0, 0, 0}, {}, 2, 0, 0, 0, 12},
        {"enable short", {0, 0, 0}, {1}, 3, 0, 0, 0, 6},
        {"one size for all", {0, 0, 0}, {}, 3, 1, 0, 0, 18},
        {"sizes short", {0, 0, 0}, {}, 3, 2, 0, 0, 12},
        {"rotations short", {0, 0, 0}, {}, 3, 0, 1, 0, 6},
        {"one colour for all", {0, 0, 0}, {}, 3, 0, 0, 1, 18},
        {"colours short", {0, 0, 0}, {}, 3, 0, 0, 2, 12},
    };
    for (const Case& c : cases) {
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        auto* set = QimNewContainer<XSpriteSet>();
        set->GetFrameNumber().MakeWritable(static_cast<uint32_t>(c.frames.size()));
        std::copy(c.frames.begin(), c.frames.end(), set->GetFrameNumber().MakeWritable(static_cast<uint32_t>(c.frames.size())));
        std::copy(c.enable.begin(), c.enable.end(), set->GetEnable().MakeWritable(static_cast<uint32_t>(c.enable.size())));
        std::fill_n(set->GetPosition().MakeWritable(c.positions), c.positions, XMath::XCoord3f{0, 0, 0});
        std::fill_n(set->GetSize().MakeWritable(c.sizes), c.sizes, XMath::XVector2f{1, 1});
        std::fill_n(set->GetRotation().MakeWritable(c.rotations), c.rotations, 0.0f);
        std::fill_n(set->GetColor().MakeWritable(c.colours), c.colours, XMath::XColor4ub{1, 2, 3, 4});
        AddSpriteShape(MakeFont(), set);
        const std::vector<Draw> draws = DrawFrame();
        ASSERT_EQ(draws.size(), 1u) << c.name;
        EXPECT_EQ(draws[0].count, c.vertices) << c.name;
        EXPECT_EQ(m_action->GetPrimitiveCount(), c.vertices / 3) << c.name;
    }
    // An empty set sends nothing at all.
    m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
    QimPtr<XSpriteSet> empty = QimNewContainer<XSpriteSet>();
    GlCallRecorder recorder;
    Action()->Traverse(empty.get());
    EXPECT_EQ(recorder.Take(), Calls{});
}

// No Color: white, one: the current colour, more: a colour array with each sprite's colour on
// its six vertices. Sizes: none is (1, 1), one is every sprite's.
TEST_F(DrawSpriteTest, SpriteColoursAndSizes)
{
    auto* one = MakeSprites<XSpriteSet>({{0, 0, 0}, {1, 1, 0}}, {0, 0});
    Fill<XMath::XColor4ub>(one->GetColor(), {{255, 0, 51, 255}});
    Fill<XMath::XVector2f>(one->GetSize(), {{2, 0.5f}});
    AddSpriteShape(MakeFont(), one);
    std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].colours, std::vector<uint8_t>{});
    EXPECT_EQ(draws[0].colour, (std::array<float, 4>{1, 0, 0.2f, 1}));
    EXPECT_EQ(XY(draws[0])[0], -32);  // (0 - 2) x 16
    EXPECT_EQ(XY(draws[0])[13], 8);   // sprite 1, vertex 0: (1 - 0.5) x 16

    m_root->GetChildren().Remove(0, 1);
    auto* many = MakeSprites<XSpriteSet>({{0, 0, 0}, {1, 1, 0}}, {0, 0});
    Fill<XMath::XColor4ub>(many->GetColor(), {{1, 2, 3, 4}, {5, 6, 7, 8}});
    AddSpriteShape(MakeFont(), many);
    draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    std::vector<uint8_t> expected;
    for (int v = 0; v < 6; ++v) expected.insert(expected.end(), {1, 2, 3, 4});
    for (int v = 0; v < 6; ++v) expected.insert(expected.end(), {5, 6, 7, 8});
    EXPECT_EQ(draws[0].colours, expected);
    EXPECT_EQ(XY(draws[0])[0], -16);  // no Size: half size 1
}

// The quad in the plane of the axes: X (1, 0, 0) and Y (0, 0, 1) put the height along z.
TEST_F(DrawSpriteTest, PlaneAlignedSprites)
{
    auto* set = MakeSprites<XPlaneAlignedSpriteSet>({{10, 20, 0}}, {0});
    Fill<XMath::XVector2f>(set->GetSize(), {{2, 1}});
    set->SetPlaneXAxis({1, 0, 0});
    set->SetPlaneYAxis({0, 0, 1});
    AddSpriteShape(MakeFont(), set);
    const std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].positions, (std::vector<int16_t>{128, 320, -16, 1, 192, 320, -16, 1, 128, 320, 16, 1,
                                                         192, 320, -16, 1, 192, 320, 16, 1, 128, 320, 16, 1}));
}

// The centre goes through the model-view matrix (a move by (1, 2, 3)) and the quad is built
// around it in eye space with the matrix at identity; the matrix comes back afterwards.
TEST_F(DrawSpriteTest, BillboardsFaceTheViewer)
{
    auto* set = MakeSprites<XBillboardSpriteSet>({{0, 0, 0}}, {0});
    AddSpriteShape(MakeFont(), set);
    XMath::XMatrix4f view;
    view.SetIdentity();
    view.m[3][0] = 1, view.m[3][1] = 2, view.m[3][2] = 3;
    m_action->SetViewMatrix(&view);
    const std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(std::vector<int16_t>(draws[0].positions.begin(), draws[0].positions.begin() + 4),
              (std::vector<int16_t>{0, 16, 48, 1}));
    EXPECT_EQ(std::vector<int16_t>(draws[0].positions.begin() + 16, draws[0].positions.begin() + 20),
              (std::vector<int16_t>{32, 48, 48, 1}));
    float m[16];
    g_gl.GetFloatv(xgl::MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[12], 1);
    EXPECT_EQ(m[13], 2);
    EXPECT_EQ(m[14], 3);
}

// A scratch buffer of 192 bytes holds two sprites: five are drawn in three calls.
TEST_F(DrawSpriteTest, LargeSetsAreDrawnInChunks)
{
    m_action->SetBufferSize(2 * XOglDrawAction::kScratchBytesPerSprite);
    auto* set = MakeSprites<XSpriteSet>({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {0, 0, 0, 0, 0});
    AddSpriteShape(MakeFont(), set);
    const std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].count, 12);
    EXPECT_EQ(draws[1].count, 12);
    EXPECT_EQ(draws[2].count, 6);
    EXPECT_EQ(XY(draws[2])[0], 48);  // sprite 4: (4 - 1) x 16
    EXPECT_EQ(m_action->GetPrimitiveCount(), 10);
}

// Positions past the 16-bit range saturate: (3000 - 1) x 16 and (-3000 - 1) x 16.
TEST_F(DrawSpriteTest, FarPositionsSaturate)
{
    auto* set = MakeSprites<XSpriteSet>({{3000, -3000, 0}}, {0});
    AddSpriteShape(MakeFont(), set);
    const std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(XY(draws[0])[0], 32767);
    EXPECT_EQ(XY(draws[0])[1], -32768);
}

// A green sprite over the square 0.25..0.75 of the view covers pixels 5 and 6 on both axes.
TEST_F(DrawSpriteTest, SpritesReachTheScreen)
{
    auto* set = MakeSprites<XSpriteSet>({{0.5f, 0.5f, 0}}, {0});
    Fill<XMath::XVector2f>(set->GetSize(), {{0.25f, 0.25f}});
    Fill<XMath::XColor4ub>(set->GetColor(), {{0, 255, 0, 255}});
    AddSpriteShape(MakeFont(), set);
    m_action->Apply(m_root.get());
    for (int xy : {5, 6}) ExpectNear(ReadPixel(xy, xy), {0, 255, 0, 255}, "inside");
    ExpectNear(ReadPixel(4, 5), {51, 51, 51, 255}, "left");
    ExpectNear(ReadPixel(5, 7), {51, 51, 51, 255}, "above");
    ExpectNear(ReadPixel(2, 2), {51, 51, 51, 255}, "elsewhere");
}

// Colour bytes are components x 255 truncated: 0.5 -> 127, 0.25 -> 63.
TEST_F(DrawSpriteTest, ParticleColours)
{
    struct Case {
        const char* name;
        std::vector<XMath::XColor4f> colours;
        std::vector<float> alphas;
        bool array;
        std::array<uint8_t, 4> rgba;
    };
    const XMath::XColor4f orange = {1, 0.5f, 0, 0.25f}, black = {0, 0, 0, 0};
    const Case cases[] = {
        {"colours and alphas", {orange, black}, {0.5f, 0}, true, {255, 127, 0, 127}},
        {"alphas only", {}, {0.5f, 0}, true, {255, 255, 255, 127}},
        {"colours only", {orange, black}, {}, true, {255, 127, 0, 63}},
        {"one colour", {orange}, {}, false, {255, 127, 0, 63}},
        {"one alpha", {}, {0.5f}, false, {255, 255, 255, 127}},
        {"one of each", {orange}, {0.5f}, false, {255, 127, 0, 63}},
        {"neither", {}, {}, false, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        auto* set = QimNewContainer<XParticleSet>();
        Fill<XMath::XCoord4f>(set->GetPositionSize(), {{0, 0, 0, 1}});
        std::copy(c.colours.begin(), c.colours.end(), set->GetColor().MakeWritable(static_cast<uint32_t>(c.colours.size())));
        std::copy(c.alphas.begin(), c.alphas.end(), set->GetAlpha().MakeWritable(static_cast<uint32_t>(c.alphas.size())));
        AddSpriteShape(MakeFont(), set);
        const std::vector<Draw> draws = DrawFrame();
        ASSERT_EQ(draws.size(), 1u) << c.name;
        if (c.array) {
            ASSERT_EQ(draws[0].colours.size(), 24u) << c.name;
            EXPECT_EQ(std::vector<uint8_t>(draws[0].colours.begin() + 20, draws[0].colours.end()),
                      std::vector<uint8_t>(c.rgba.begin(), c.rgba.end()))
                << c.name;
        } else {
            EXPECT_EQ(draws[0].colours.size(), 0u) << c.name;
            for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(draws[0].colour[k], c.rgba[k] / 255.0f) << c.name << k;
        }
    }
}

// The frame is the whole part of Frame (1.7 is frame 1); frames the font lacks or that are not
// numbers are left out. Half size is the fourth value: (10, 20) +- 2.
TEST_F(DrawSpriteTest, ParticleFramesAndSizes)
{
    auto* set = QimNewContainer<XParticleSet>();
    Fill<XMath::XCoord4f>(set->GetPositionSize(), {{10, 20, 0, 2}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}});
    Fill<float>(set->GetFrame(), {1.7f, 5.0f, std::numeric_limits<float>::quiet_NaN(), -0.5f});
    AddSpriteShape(MakeFont(), set);
    const std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].count, 12);
    EXPECT_EQ((std::vector<int16_t>(draws[0].positions.begin(), draws[0].positions.begin() + 2)),
              (std::vector<int16_t>{128, 288}));
    EXPECT_EQ((std::vector<int16_t>(draws[0].texCoords.begin(), draws[0].texCoords.begin() + 2)),
              (std::vector<int16_t>{128, 64}));
    EXPECT_EQ((std::vector<int16_t>(draws[0].texCoords.begin() + 12, draws[0].texCoords.begin() + 14)),
              (std::vector<int16_t>{0, 0}));  // -0.5 truncates to frame 0
}

// Multi-page text

namespace {

XOglTextureMap* PageTexture(uint16_t width)
{
    XImage* image = QimNewContainer<XImage>();
    image->SetFormat(kImageFormat_A8);
    image->SetWidth(width);
    image->SetHeight(1);
    image->UpdateLayout();
    XOglTextureMap* map = QimNewContainer<XOglTextureMap>();
    map->SetTexture(image);
    map->SetEnable(true);
    return map;
}

// Page 0 has glyph 0 over its whole texture; page 1 glyphs 0 and 1 over its halves.
XMultiTexFont* MakePagedFont()
{
    XMultiTexFont* font = QimNewContainer<XMultiTexFont>();
    XMultiTexFontPage* pages[2] = {QimNewContainer<XMultiTexFontPage>(), QimNewContainer<XMultiTexFontPage>()};
    Fill<XMath::XCoord2f>(pages[0]->m_CharCoords, {{0, 0}});
    Fill<XMath::XVector2f>(pages[0]->m_CharSizes, {{1, 1}});
    Fill<XMath::XCoord2f>(pages[1]->m_CharCoords, {{0, 0}, {0.5f, 0.5f}});
    Fill<XMath::XVector2f>(pages[1]->m_CharSizes, {{0.5f, 0.5f}, {0.5f, 0.5f}});
    for (int p = 0; p < 2; ++p) {
        pages[p]->SetTexture(PageTexture(static_cast<uint16_t>(p + 1)));
        font->m_FontPages.Append(pages[p]);
    }
    return font;
}

XMultiPageSpriteSet* MakeText(std::initializer_list<XMath::XCoord3f> positions, std::initializer_list<uint16_t> frames)
{
    auto* set = QimNewContainer<XMultiPageSpriteSet>();
    Fill<XMath::XCoord3f>(set->GetPosition(), positions);
    Fill<uint16_t>(set->GetFrameNumber(), frames);
    return set;
}

}  // namespace

// All glyphs on page 1: nothing is drawn for page 0, and page 1's texture is bound (by the
// font's handler run again) before its one draw. Interleaved 16-byte vertices, 1/64 units.
TEST_F(DrawSpriteTest, MultiPageTextDrawsOncePerPageWithGlyphs)
{
    XMultiTexFont* font = MakePagedFont();
    AddSpriteShape(font, MakeText({{1, 2, 0}, {3, 2, 0}}, {0x0101, 0x0100}));
    GlCallRecorder recorder;
    m_action->Apply(m_root.get());
    const Calls calls = Only(recorder.Take(), {"BindTexture", "DrawArrays", "VertexPointer", "TexCoordPointer"});
    char bind[64];
    std::snprintf(bind, sizeof bind, "BindTexture(0xDE1, 0x%X)", font->m_FontPages[1]->GetTexture()->GetApiHandle());
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(Calls(calls.end() - 4, calls.end()),
              (Calls{bind, "TexCoordPointer(2, 0x1402, 16, *)", "VertexPointer(4, 0x1402, 16, *)", "DrawArrays(0x4, 0, 12)"}));
    EXPECT_EQ(Action()->GetCurrentFontPage(), 0);

    const std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    // glyph 1 of page 1 at (1, 2): corners (0, 1) .. (2, 3) x 64; texture 0.5 .. 1 x 256
    EXPECT_EQ((std::vector<int16_t>(draws[0].positions.begin(), draws[0].positions.begin() + 4)),
              (std::vector<int16_t>{0, 64, 0, 1}));
    EXPECT_EQ((std::vector<int16_t>(draws[0].texCoords.begin(), draws[0].texCoords.begin() + 12)),
              (std::vector<int16_t>{128, 128, 256, 128, 128, 256, 256, 128, 256, 256, 128, 256}));
    EXPECT_EQ(draws[0].colour, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(m_action->GetPrimitiveCount(), 4);
}

TEST_F(DrawSpriteTest, MultiPageTextSkipsWhatItCannotDraw)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> frames;
        std::vector<int32_t> draws;
    };
    const Case cases[] = {
        {"both pages", {0x0000, 0x0101, 0x0100}, {6, 12}},
        {"page past the font", {0x0500, 0x0000}, {6}},
        {"glyph past the page", {0x0009, 0x0101}, {6}},
    };
    for (const Case& c : cases) {
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        auto* set = QimNewContainer<XMultiPageSpriteSet>();
        std::copy(c.frames.begin(), c.frames.end(), set->GetFrameNumber().MakeWritable(static_cast<uint32_t>(c.frames.size())));
        std::fill_n(set->GetPosition().MakeWritable(static_cast<uint32_t>(c.frames.size())), c.frames.size(),
                    XMath::XCoord3f{0, 0, 0});
        AddSpriteShape(MakePagedFont(), set);
        std::vector<int32_t> counts;
        for (const Draw& d : DrawFrame()) counts.push_back(d.count);
        EXPECT_EQ(counts, c.draws) << c.name;
    }
    // Under a texture font (not a paged one) nothing is drawn.
    m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
    AddSpriteShape(MakeFont(), MakeText({{0, 0, 0}}, {0x0000}));
    EXPECT_EQ(DrawFrame().size(), 0u);
}

// Gradients colour the bottom vertices (0, 1, 3) and the top ones (2, 4, 5) of the sprites
// from FirstGradientCharacter on; the others keep the sprite's colour on all six.
TEST_F(DrawSpriteTest, MultiPageGradients)
{
    const XMath::XColor4ub red = {255, 0, 0, 255}, blue = {0, 0, 255, 255}, green = {0, 255, 0, 255};
    struct Case {
        const char* name;
        GradientFlags settings;
        uint32_t first;
        std::vector<XMath::XColor4ub> vertices;  // sprite 1's six, empty when no colour array
    };
    const Case cases[] = {
        {"top", kGradientTop, 0, {red, red, blue, red, blue, blue}},
        {"bottom", kGradientBottom, 0, {green, green, red, green, red, red}},
        {"both", kGradientBoth, 1, {green, green, blue, green, blue, blue}},
        {"none", kGradientNone, 0, {}},
        {"past the sprites", kGradientBoth, 2, {}},
    };
    for (const Case& c : cases) {
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        XMultiPageSpriteSet* set = MakeText({{0, 0, 0}, {2, 0, 0}}, {0x0000, 0x0000});
        Fill<XMath::XColor4ub>(set->GetColor(), {red});
        set->SetGradientSettings(c.settings);
        set->SetFirstGradientCharacter(c.first);
        set->SetTopColor(blue);
        set->SetBottomColor(green);
        AddSpriteShape(MakePagedFont(), set);
        const std::vector<Draw> draws = DrawFrame();
        ASSERT_EQ(draws.size(), 1u) << c.name;
        if (c.vertices.empty()) {
            EXPECT_EQ(draws[0].colours.size(), 0u) << c.name;
            EXPECT_EQ(draws[0].colour, (std::array<float, 4>{1, 0, 0, 1})) << c.name;
            continue;
        }
        ASSERT_EQ(draws[0].colours.size(), 48u) << c.name;
        for (int v = 0; v < 6; ++v) {
            const XMath::XColor4ub& want = c.vertices[v];
            EXPECT_EQ(std::vector<uint8_t>(draws[0].colours.begin() + 24 + 4 * v, draws[0].colours.begin() + 28 + 4 * v),
                      (std::vector<uint8_t>{want.r, want.g, want.b, want.a}))
                << c.name << " vertex " << v;
        }
        if (c.first == 1) {  // sprite 0 keeps its own colour
            EXPECT_EQ(std::vector<uint8_t>(draws[0].colours.begin(), draws[0].colours.begin() + 4),
                      (std::vector<uint8_t>{255, 0, 0, 255}));
        }
    }
}

// Multi-page positions saturate past +-511 units: (600 - 1) x 64 > 32767.
TEST_F(DrawSpriteTest, MultiPagePositionsSaturate)
{
    AddSpriteShape(MakePagedFont(), MakeText({{600, -600, 0}}, {0x0000}));
    const std::vector<Draw> draws = DrawFrame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(XY(draws[0])[0], 32767);
    EXPECT_EQ(XY(draws[0])[1], -32768);
}

// The screen-text node sets up pixel space (origin top left, y down) and puts it back.
TEST_F(DrawSpriteTest, ScreenTextPushesAndPopsThePixelProjection)
{
    QimPtr<XScreenText> text = QimNewContainer<XScreenText>();
    GlCallRecorder recorder;
    Action()->Traverse(text.get());
    EXPECT_EQ(recorder.Take(),
              (Calls{"GetIntegerv(0xBA2, *)", "MatrixMode(0x1701)", "PushMatrix()", "LoadIdentity()", "Rotatef(0, 0, 0, 1)",
                     "Orthof(0, 8, 8, 0, -1, 1)", "MatrixMode(0x1700)", "PushMatrix()", "LoadIdentity()",
                     "Rotatef(0, 0, 0, 1)", "MatrixMode(0x1701)", "PopMatrix()", "MatrixMode(0x1700)", "PopMatrix()"}));
}
