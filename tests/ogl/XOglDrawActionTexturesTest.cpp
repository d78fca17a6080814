#include <gtest/gtest.h>

#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/core/object/ComponentRegistry.h"
#include "src/scene/shading/XTextureGen.h"
#include "tests/ogl/DrawActionTest.h"

namespace {

using Calls = std::vector<std::string>;

// The calls whose text starts with one of the prefixes.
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

// An image laid out for its size, levels and format, its data the given bytes (the rest 0).
XImage* MakeImage(ImageFormat format, uint16_t width, uint16_t height, uint16_t levels, std::vector<uint8_t> bytes = {})
{
    XImage* image = QimNewContainer<XImage>();
    image->SetFormat(format);
    image->SetWidth(width);
    image->SetHeight(height);
    image->SetMipLevels(levels);
    EXPECT_GE(image->UpdateLayout(), 0);
    uint8_t* data = image->MakeDataWritable();
    EXPECT_LE(bytes.size(), image->GetData().GetCount());
    for (size_t i = 0; i < bytes.size() && i < image->GetData().GetCount(); ++i) data[i] = bytes[i];
    return image;
}

XOglTextureMap* MakeMap(XImage* image, OglBlend blend = kOglBlendReplace, FilterMode mip = kFilterModeNone)
{
    XOglTextureMap* map = QimNewContainer<XOglTextureMap>();
    map->SetTexture(image);
    map->SetEnable(true);
    map->SetBlend(blend);
    map->SetMagFilter(kFilterModeNearest);
    map->SetMinFilter(kFilterModeNearest);
    map->SetMipFilter(mip);
    map->SetAddressModeS(kAddressModeClamp);
    map->SetAddressModeT(kAddressModeClamp);
    return map;
}

class DrawTextureTest : public DrawActionTest {
protected:
    void SetUp() override
    {
        DrawActionTest::SetUp();
        if (HasFatalFailure()) return;
        m_manager = static_cast<XOglApiResourceManager*>(QimCreateInstance(CLSID_XOglApiResourceManager));
        ASSERT_TRUE(m_manager);
    }
    void TearDown() override
    {
        XOglDrawAction::ForcePvrtcSupport(-1);
        m_manager = nullptr;
        DrawActionTest::TearDown();
    }

    // A shape of the textured quad whose shader's one stage is the stage given.
    XShape* AddTexturedShape(XTextureStage* pStage, XGeometry* pGeometry = nullptr)
    {
        XShape* shape = AddShape(kFull, {});
        static_cast<XSimpleShader*>(shape->GetShader())->m_TextureStages.Append(pStage);
        shape->SetGeometry(pGeometry ? pGeometry : TexturedQuad());
        return shape;
    }

    QimPtr<XOglApiResourceManager> m_manager;
};

}  // namespace

// One row per format: the upload calls, and the four texels of a 2 x 2 image sampled back on
// the quad (texel 0 at the bottom left, 1 bottom right, 2 top left, 3 top right). 16-bit
// words are stored low byte first and read by GL as its packed type.
TEST_F(DrawTextureTest, UploadFormats)
{
    struct Case {
        const char* name;
        ImageFormat format;
        std::vector<uint8_t> bytes;
        Calls calls;
        Rgba texels[4];
    };
    const Case cases[] = {
        {"R8G8B8", kImageFormat_R8G8B8, {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30},
         {"PixelStorei(0xCF5, 1)", "TexImage2D(0xDE1, 0, 6407, 2, 2, 0, 0x1907, 0x1401, *)"},
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {10, 20, 30, 255}}},
        {"A8R8G8B8", kImageFormat_A8R8G8B8, {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4},
         {"PixelStorei(0xCF5, 4)", "TexImage2D(0xDE1, 0, 6408, 2, 2, 0, 0x1908, 0x1401, *)"},
         {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {1, 2, 3, 4}}},
        // the fourth byte goes to GL as it is
        {"X8R8G8B8", kImageFormat_X8R8G8B8, {255, 0, 0, 7, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255},
         {"PixelStorei(0xCF5, 4)", "TexImage2D(0xDE1, 0, 6408, 2, 2, 0, 0x1908, 0x1401, *)"},
         {{255, 0, 0, 7}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 255}}},
        // 0xF801 red, 0x07C1 green, 0x003F blue (alpha bit 0 set), 0x0000 transparent black
        {"A1R5G5B5", kImageFormat_A1R5G5B5, {0x01, 0xF8, 0xC1, 0x07, 0x3F, 0x00, 0x00, 0x00},
         {"PixelStorei(0xCF5, 2)", "TexImage2D(0xDE1, 0, 6408, 2, 2, 0, 0x1908, 0x8034, *)"},
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}}},
        // 0xF800 red, 0x07E0 green, 0x001F blue, 0xFFFF white
        {"R5G6B5", kImageFormat_R5G6B5, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF},
         {"PixelStorei(0xCF5, 2)", "TexImage2D(0xDE1, 0, 6407, 2, 2, 0, 0x1907, 0x8363, *)"},
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}},
        // an alpha texture under Replace keeps the fragment's white
        {"A8", kImageFormat_A8, {0, 64, 128, 255},
         {"PixelStorei(0xCF5, 1)", "TexImage2D(0xDE1, 0, 6406, 2, 2, 0, 0x1906, 0x1401, *)"},
         {{255, 255, 255, 0}, {255, 255, 255, 64}, {255, 255, 255, 128}, {255, 255, 255, 255}}},
        // 0xF00F red, 0x0F0F green, 0x00FF blue, 0x8888 = 8 x 17 = 136 in every channel
        {"A4R4G4B4", kImageFormat_A4R4G4B4, {0x0F, 0xF0, 0x0F, 0x0F, 0xFF, 0x00, 0x88, 0x88},
         {"PixelStorei(0xCF5, 2)", "TexImage2D(0xDE1, 0, 6408, 2, 2, 0, 0x1908, 0x8033, *)"},
         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {136, 136, 136, 136}}},
    };
    const int pixelX[4] = {1, 6, 1, 6}, pixelY[4] = {1, 1, 6, 6};
    for (const Case& c : cases) {
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        g_gl.Clear(xgl::COLOR_BUFFER_BIT);
        AddTexturedShape(MakeMap(MakeImage(c.format, 2, 2, 1, c.bytes)));
        GlCallRecorder recorder;
        ASSERT_EQ(m_action->Apply(m_root.get()), S_OK) << c.name;
        EXPECT_EQ(Only(recorder.Take(), {"PixelStorei", "TexImage2D", "CompressedTexImage2D"}), c.calls) << c.name;
        for (int i = 0; i < 4; ++i) ExpectNear(ReadPixel(pixelX[i], pixelY[i]), c.texels[i], c.name);
        EXPECT_EQ(g_gl.GetError(), 0u) << c.name;
    }
}

namespace {

struct Level {
    int32_t level, width, height;
    const void* pixels;
};
std::vector<Level> s_levels;
void CaptureTexImage(uint32_t target, int32_t level, int32_t internal, int32_t w, int32_t h, int32_t border, uint32_t format,
                     uint32_t type, const void* pixels)
{
    s_levels.push_back({level, w, h, pixels});
    XglLibraryApi().TexImage2D(target, level, internal, w, h, border, format, type, pixels);
}

}  // namespace

// A 4 x 2 A8R8G8B8 chain of 3 levels: 4 x 2 at byte 0, 2 x 1 at byte 32, 1 x 1 at byte 40. The
// image goes to GL again only when its changed bit is set.
TEST_F(DrawTextureTest, MipChainsUploadOnceAndAgainWhenChanged)
{
    XImage* image = MakeImage(kImageFormat_A8R8G8B8, 4, 2, 3);
    AddTexturedShape(MakeMap(image));
    s_levels.clear();
    GlCallRecorder recorder;
    g_gl.TexImage2D = &CaptureTexImage;
    m_action->Apply(m_root.get());
    const uint8_t* data = image->GetData().GetData();
    ASSERT_EQ(s_levels.size(), 3u);
    const Level expected[3] = {{0, 4, 2, data}, {1, 2, 1, data + 32}, {2, 1, 1, data + 40}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s_levels[i].level, expected[i].level);
        EXPECT_EQ(s_levels[i].width, expected[i].width);
        EXPECT_EQ(s_levels[i].height, expected[i].height);
        EXPECT_EQ(s_levels[i].pixels, expected[i].pixels) << i;
    }
    EXPECT_FALSE(image->IsChanged());
    recorder.Take();
    s_levels.clear();
    m_action->Apply(m_root.get());
    const Calls second = recorder.Take();
    EXPECT_EQ(s_levels.size(), 0u);
    EXPECT_EQ(Only(second, {"TexParameteri"}), Calls{});  // parameters go with uploads only
    const uint32_t name = static_cast<XTextureMap*>(static_cast<XSimpleShader*>(
                                                        static_cast<XShape*>(m_root->GetChildren()[0])->GetShader())
                                                        ->m_TextureStages[0])
                              ->GetApiHandle();
    char bind[64];
    std::snprintf(bind, sizeof bind, "BindTexture(0xDE1, 0x%X)", name);
    EXPECT_EQ(Only(second, {"BindTexture"}), Calls{bind});
    image->MarkChanged();
    m_action->Apply(m_root.get());
    EXPECT_EQ(s_levels.size(), 3u);
    XglLoadLibraryApi();
}

// A 4 x 4 4-bit PVRTC chain of 3 levels: each level takes max(w, 8) x max(h, 8) x 4 bits =
// 32 bytes, at offsets 0, 32 and 64 of 96.
TEST_F(DrawTextureTest, PvrtcLevelsGoCompressedWhereGlHasThem)
{
    XImage* image = MakeImage(kImageFormat_PVRCT_V1_RGBA_4bpp, 4, 4, 3);
    ASSERT_EQ(image->GetData().GetCount(), 96u);
    AddTexturedShape(MakeMap(image));
    XOglDrawAction::ForcePvrtcSupport(1);
    {
        GlCallRecorder recorder;
        m_action->Apply(m_root.get());
        EXPECT_EQ(Only(recorder.Take(), {"PixelStorei", "TexImage2D", "CompressedTexImage2D"}),
                  (Calls{"CompressedTexImage2D(0xDE1, 0, 0x8C02, 4, 4, 0, 32, *)",
                         "CompressedTexImage2D(0xDE1, 1, 0x8C02, 2, 2, 0, 32, *)",
                         "CompressedTexImage2D(0xDE1, 2, 0x8C02, 1, 1, 0, 32, *)"}));
    }
    // Without the extension (Mesa) nothing goes, and the shape draws untextured.
    g_gl.GetError();
    XOglDrawAction::ForcePvrtcSupport(0);
    image->MarkChanged();
    GlCallRecorder recorder;
    m_action->Apply(m_root.get());
    EXPECT_EQ(Only(recorder.Take(), {"PixelStorei", "TexImage2D", "CompressedTexImage2D"}), Calls{});
    EXPECT_EQ(g_pGLState->current.units[0] & kXglUnitTexture2D, 0);
    ExpectNear(ReadPixel(4, 4), {255, 255, 255, 255}, "untextured");
}

// Images GL cannot take as they are: nothing is uploaded, no GL error is raised, texturing is
// off for the map and the shape is still drawn (white).
TEST_F(DrawTextureTest, UnusableImagesUploadNothingAndDrawUntextured)
{
    struct Case {
        const char* name;
        XImage* image;
    };
    XImage* levelsPastLayout = MakeImage(kImageFormat_A8R8G8B8, 4, 4, 1);
    levelsPastLayout->SetMipLevels(3);  // one level laid out, three claimed
    XImage* wrongSize = MakeImage(kImageFormat_A8R8G8B8, 4, 4, 1);
    wrongSize->SetWidth(8);  // the data holds a 4 x 4 level
    const Case cases[] = {
        {"X1R5G5B5 has no mapping", MakeImage(kImageFormat_X1R5G5B5, 2, 2, 1)},
        {"palette format", MakeImage(kImageFormat_P8, 2, 2, 1)},
        {"levels past the layout", levelsPastLayout},
        {"size past the data", wrongSize},
    };
    for (const Case& c : cases) {
        m_root->GetChildren().Remove(0, m_root->GetChildren().GetCount());
        g_gl.Clear(xgl::COLOR_BUFFER_BIT);
        AddTexturedShape(MakeMap(c.image));
        GlCallRecorder recorder;
        ASSERT_EQ(m_action->Apply(m_root.get()), S_OK) << c.name;
        EXPECT_EQ(Only(recorder.Take(), {"PixelStorei", "TexImage2D", "CompressedTexImage2D"}), Calls{}) << c.name;
        EXPECT_EQ(g_gl.GetError(), 0u) << c.name;
        EXPECT_EQ(g_pGLState->current.units[0] & kXglUnitTexture2D, 0) << c.name;
        ExpectNear(ReadPixel(4, 4), {255, 255, 255, 255}, c.name);
    }
}

// GL_NEAREST 9728, GL_LINEAR 9729, GL_NEAREST_MIPMAP_NEAREST 9984, GL_LINEAR_MIPMAP_NEAREST
// 9985, GL_NEAREST_MIPMAP_LINEAR 9986, GL_LINEAR_MIPMAP_LINEAR 9987.
TEST_F(DrawTextureTest, StageFiltersFollowTheMipAndMinFilters)
{
    const int32_t table[4][4] = {
        {9728, 9728, 9729, 9729},
        {9984, 9984, 9985, 9985},
        {9984, 9986, 9987, 9987},
        {9984, 9986, 9987, 9987},
    };
    for (uint32_t mip = 0; mip < 5; ++mip) {
        for (uint32_t min = 0; min < 4; ++min) {
            QimPtr<XTextureStage> stage = QimNewContainer<XTextureStage>();
            stage->SetEnable(true);
            stage->SetMipFilter(static_cast<FilterMode>(mip));
            stage->SetMinFilter(static_cast<FilterMode>(min));
            GlCallRecorder recorder;
            Action()->Traverse(stage.get());
            Calls expected;
            if (mip < 4) expected.push_back("TexParameteri(0xDE1, 0x2801, " + std::to_string(table[mip][min]) + ")");
            EXPECT_EQ(Only(recorder.Take(), {"TexParameteri(0xDE1, 0x2801"}), expected) << mip << " " << min;
        }
    }
}

// GL_REPEAT 10497, GL_CLAMP_TO_EDGE 33071; Mirror and Border have no GL value here (0).
TEST_F(DrawTextureTest, StageWrapAndMagnification)
{
    struct Case {
        AddressMode s, t;
        FilterMode mag;
        Calls calls;
    };
    const Case cases[] = {
        {kAddressModeRepeat, kAddressModeClamp, kFilterModeNearest,
         {"TexParameteri(0xDE1, 0x2802, 10497)", "TexParameteri(0xDE1, 0x2803, 33071)",
          "TexParameteri(0xDE1, 0x2800, 9728)"}},
        {kAddressModeMirror, kAddressModeBorder, kFilterModeAnisotropic,
         {"TexParameteri(0xDE1, 0x2802, 0)", "TexParameteri(0xDE1, 0x2803, 0)", "TexParameteri(0xDE1, 0x2800, 9729)"}},
        {kAddressModeInvalid, kAddressModeRepeat, kFilterModeNone,
         {"TexParameteri(0xDE1, 0x2802, 0)", "TexParameteri(0xDE1, 0x2803, 10497)", "TexParameteri(0xDE1, 0x2800, 9728)"}},
    };
    for (const Case& c : cases) {
        QimPtr<XTextureStage> stage = QimNewContainer<XTextureStage>();
        stage->SetEnable(true);
        stage->SetAddressModeS(c.s);
        stage->SetAddressModeT(c.t);
        stage->SetMagFilter(c.mag);
        GlCallRecorder recorder;
        Action()->Traverse(stage.get());
        const Calls calls = recorder.Take();
        EXPECT_EQ(Only(calls, {"TexParameteri(0xDE1, 0x2802", "TexParameteri(0xDE1, 0x2803", "TexParameteri(0xDE1, 0x2800"}),
                  c.calls);
        // without a generator the texture matrix is reset
        EXPECT_EQ(Only(calls, {"MatrixMode", "LoadIdentity"}),
                  (Calls{"MatrixMode(0x1702)", "LoadIdentity()", "MatrixMode(0x1700)"}));
        g_gl.GetError();  // the zero wrap values are GL's invalid enum
    }
    // A stage that is off turns texturing off and sends no parameters.
    QimPtr<XTextureStage> off = QimNewContainer<XTextureStage>();
    GlCallRecorder recorder;
    g_pGLState->wanted.units[0] = kXglUnitTexture2D;
    Action()->Traverse(off.get());
    EXPECT_EQ(Only(recorder.Take(), {"TexParameter"}), Calls{});
    EXPECT_EQ(g_pGLState->wanted.units[0] & kXglUnitTexture2D, 0);
}

// GL_REPLACE 7681, GL_MODULATE 8448, GL_DECAL 8449, GL_ADD 260, GL_BLEND 3042.
TEST_F(DrawTextureTest, EnvironmentModes)
{
    struct Case {
        OglBlend blend;
        Calls calls;
    };
    const Case cases[] = {
        {kOglBlendReplace, {"TexEnvi(0x2300, 0x2200, 7681)"}},
        {kOglBlendModulate, {"TexEnvi(0x2300, 0x2200, 8448)"}},
        {kOglBlendDecal, {"TexEnvi(0x2300, 0x2200, 8449)"}},
        {kOglBlendAdd, {"TexEnvi(0x2300, 0x2200, 260)"}},
        {kOglBlendBlend, {"TexEnvfv(0x2300, 0x2201, *)", "TexEnvi(0x2300, 0x2200, 3042)"}},
        {static_cast<OglBlend>(9), {"TexEnvi(0x2300, 0x2200, 7681)"}},
    };
    for (const Case& c : cases) {
        QimPtr<XOglTextureMap> map = MakeMap(MakeImage(kImageFormat_A8, 1, 1, 1), c.blend);
        GlCallRecorder recorder;
        Action()->Traverse(map.get());
        EXPECT_EQ(Only(recorder.Take(), {"TexEnv"}), c.calls) << c.blend;
    }
    // Without an image: texturing off and no environment.
    QimPtr<XOglTextureMap> empty = QimNewContainer<XOglTextureMap>();
    GlCallRecorder recorder;
    Action()->Traverse(empty.get());
    EXPECT_EQ(Only(recorder.Take(), {"TexEnv", "BindTexture", "GenTextures"}), Calls{});
}

// Blend mode with BlendColor (0, 1, 0, 1) over a white texel: GL_BLEND gives
// Cf (1 - Ct) + Cc Ct = (0, 1, 0) for the white fragment.
TEST_F(DrawTextureTest, BlendColourReachesTheEnvironment)
{
    XOglTextureMap* map = MakeMap(MakeImage(kImageFormat_R8G8B8, 1, 1, 1, {255, 255, 255}), kOglBlendBlend);
    const XMath::XColor4f green = {0, 1, 0, 1};
    map->SetBlendColor(&green);
    AddTexturedShape(map);
    m_action->Apply(m_root.get());
    ExpectNear(ReadPixel(4, 4), {0, 255, 0, 255}, "blend colour");
}

// A new map's name comes from the pool (by size) and is attached as the map's "OpenGLHandle"
// record; when the map ends the name is free for the next map of that size.
TEST_F(DrawTextureTest, TextureNamesComeFromThePoolAndGoBack)
{
    XOglTextureMap* map = MakeMap(MakeImage(kImageFormat_A8, 4, 2, 1));
    AddTexturedShape(map);
    m_action->Apply(m_root.get());
    const uint32_t name = map->GetApiHandle();
    ASSERT_NE(name, 0u);
    const XOglApiResourceManager::PoolSlot& slot = m_manager->GetPool()[0];
    EXPECT_EQ(slot.uName, name);
    EXPECT_EQ(slot.bInUse, 1);
    EXPECT_EQ(slot.uWidth, 4u);
    EXPECT_EQ(slot.uHeight, 2u);
    EXPECT_EQ(m_manager->GetRecordCount(), 1u);
    m_root->GetChildren().Remove(0, 1);  // the shape, its shader and the map end
    EXPECT_EQ(m_manager->GetRecordCount(), 0u);
    EXPECT_EQ(slot.bInUse, 0);
    XOglTextureMap* again = MakeMap(MakeImage(kImageFormat_A8, 4, 2, 1));
    AddTexturedShape(again);
    XOglTextureMap* other = MakeMap(MakeImage(kImageFormat_A8, 2, 2, 1));
    AddTexturedShape(other);
    m_action->Apply(m_root.get());
    EXPECT_EQ(again->GetApiHandle(), name);
    EXPECT_NE(other->GetApiHandle(), name);
    EXPECT_NE(other->GetApiHandle(), 0u);
}

// Each stage goes to its unit, and unit 0 is active again afterwards.
TEST_F(DrawTextureTest, MultiTextureStageAppliesEachUnit)
{
    QimPtr<XMultiTextureStage> stages = QimNewContainer<XMultiTextureStage>();
    for (int i = 0; i < 2; ++i) {
        XTextureStage* stage = QimNewContainer<XTextureStage>();
        stage->SetEnable(true);
        stages->m_TextureStages.Append(stage);
    }
    GlCallRecorder recorder;
    Action()->Traverse(stages.get());
    EXPECT_EQ(Only(recorder.Take(), {"ActiveTexture"}), (Calls{"ActiveTexture(0x84C1)", "ActiveTexture(0x84C0)"}));
    EXPECT_EQ(g_pGLState->UnitsInUse(), 2u);  // the stages keep their count
    EXPECT_EQ(Action()->GetDrawFlags() & kOglDrawMultiTextureStage, 0);
}

namespace {

float s_loaded[16];
void CaptureLoadMatrix(const float* m)
{
    std::copy(m, m + 16, s_loaded);
    XglLibraryApi().LoadMatrixf(m);
}

}  // namespace

// The matrix goes to GL's texture matrix as it is; a placement rebuilds it first when changed:
// RepeatUV (2, 3) with no offset or turn scales s by 2 and t by 3.
TEST_F(DrawTextureTest, TextureMatricesAreLoaded)
{
    QimPtr<XTextureMatrix> matrix = QimNewContainer<XTextureMatrix>();
    XMath::XMatrix4f m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = static_cast<float>(i + 1);
    matrix->SetMatrix(&m);
    {
        GlCallRecorder recorder;
        Action()->Traverse(matrix.get());
        EXPECT_EQ(recorder.Take(), (Calls{"MatrixMode(0x1702)", "LoadMatrixf(*)", "MatrixMode(0x1700)"}));
    }
    g_gl.LoadMatrixf = &CaptureLoadMatrix;
    Action()->Traverse(matrix.get());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(s_loaded[i], static_cast<float>(i + 1));
    QimPtr<XTexturePlacement2D> placement = QimNewContainer<XTexturePlacement2D>();
    const XMath::XVector2f repeat = {2, 3};
    placement->SetRepeatUV(&repeat);
    Action()->Traverse(placement.get());
    XglLoadLibraryApi();
    EXPECT_FLOAT_EQ(s_loaded[0], 2);
    EXPECT_FLOAT_EQ(s_loaded[5], 3);
    EXPECT_FLOAT_EQ(s_loaded[15], 1);
}

// The frame so far (red) is copied into the one screen-copy texture, the view cleared (blue),
// and the quad drawn with a texel of the copy is red again. 512 x 256 below width 481.
TEST_F(DrawTextureTest, ScreenCopyTakesTheFrame)
{
    m_action->SetScreenCopySize(8, 8);
    QimPtr<XScreenCopy> copy = QimNewContainer<XScreenCopy>();
    AddTexturedShape(copy.get(), TexturedQuad(4.5f / 512, 4.5f / 256, 4.5f / 512, 4.5f / 256));
    g_gl.ClearColor(1, 0, 0, 1);
    g_gl.Clear(xgl::COLOR_BUFFER_BIT);
    g_gl.ClearColor(0, 0, 1, 1);
    GlCallRecorder recorder;
    m_action->Apply(m_root.get());
    Calls calls = recorder.Take();
    EXPECT_EQ(Only(calls, {"CopyTexImage2D", "Viewport", "Clear("}),
              (Calls{"CopyTexImage2D(0xDE1, 0, 0x1907, 0, 0, 512, 256, 0)", "Viewport(0, 0, 8, 8)", "Clear(0x4100)"}));
    ExpectNear(ReadPixel(4, 4), {255, 0, 0, 255}, "the copied frame");
    const uint32_t name = XOglDrawAction::GetScreenCopyTexture();
    EXPECT_NE(name, 0u);
    m_action->SetScreenCopySize(481, 320);
    Action()->Traverse(copy.get());
    calls = recorder.Take();
    EXPECT_EQ(Only(calls, {"GenTextures"}), Calls{});
    EXPECT_EQ(Only(calls, {"CopyTexImage2D", "Viewport"}),
              (Calls{"CopyTexImage2D(0xDE1, 0, 0x1907, 0, 0, 512, 512, 0)", "Viewport(0, 0, 481, 320)"}));

    // Under the record of another render context the name is none of that context's: there is
    // no copy until the next one, which names a texture of its own.
    XglESState* const first = g_pGLState;
    XglESState other{};
    XglES::ResetState(&other);
    g_pGLState = &other;
    EXPECT_EQ(XOglDrawAction::GetScreenCopyTexture(), 0u);
    Action()->Traverse(copy.get());
    EXPECT_EQ(Only(recorder.Take(), {"GenTextures"}), Calls{"GenTextures(1, *)"});
    EXPECT_NE(XOglDrawAction::GetScreenCopyTexture(), 0u);
    g_pGLState = first;
}

// A 32 x 32 chain of 6 levels on the 8 x 8 view samples level 2 (32 / 8 = 4 texels a pixel),
// which the stand-in fills with colour 2, (0, 128, 128). Sizes above 512 draw as they are.
TEST_F(DrawTextureTest, MipColourModeDrawsTheLevelColours)
{
    XOglTextureMap* map = MakeMap(MakeImage(kImageFormat_R8G8B8, 32, 32, 6), kOglBlendReplace, kFilterModeNearest);
    AddTexturedShape(map);
    m_action->SetMipColourMode(1);
    EXPECT_EQ(m_action->GetMipColourMode(), 1);
    m_action->Apply(m_root.get());
    ExpectNear(ReadPixel(4, 4), {0, 128, 128, 255}, "level 2");
    XOglTextureMap* standIn = Action()->GetMipColourMap(10 * 5 + 5);
    ASSERT_NE(standIn, nullptr);
    EXPECT_NE(standIn, map);
    EXPECT_EQ(map->GetApiHandle(), 0u);  // the original never reached GL
    XImage* colours = standIn->GetTexture();
    EXPECT_EQ(colours->GetFormat(), kImageFormat_A8R8G8B8);
    const uint8_t* data = colours->GetData().GetData();
    const uint32_t level1 = colours->GetOffsets()[1], level5 = colours->GetOffsets()[5];
    EXPECT_EQ((std::vector<uint8_t>(data, data + 4)), (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_EQ((std::vector<uint8_t>(data + level1, data + level1 + 4)), (std::vector<uint8_t>{128, 128, 128, 255}));
    EXPECT_EQ((std::vector<uint8_t>(data + level5, data + level5 + 4)), (std::vector<uint8_t>{128, 0, 0, 255}));

    m_root->GetChildren().Remove(0, 1);
    XOglTextureMap* large = MakeMap(MakeImage(kImageFormat_R8G8B8, 1024, 1, 1), kOglBlendReplace);
    AddTexturedShape(large);
    m_action->Apply(m_root.get());
    EXPECT_NE(large->GetApiHandle(), 0u);
    for (uint32_t slot = 0; slot < XOglDrawAction::kMipColourSlots; ++slot) {
        if (slot == 55) continue;
        EXPECT_EQ(Action()->GetMipColourMap(slot), nullptr) << slot;
    }
    m_action->SetMipColourMode(0);
    m_root->GetChildren().Remove(0, 1);
    XOglTextureMap* plain = MakeMap(MakeImage(kImageFormat_R8G8B8, 32, 32, 6), kOglBlendReplace, kFilterModeNearest);
    AddTexturedShape(plain);
    m_action->Apply(m_root.get());
    ExpectNear(ReadPixel(4, 4), {0, 0, 0, 255}, "its own black texels");
}

// The colour-key shaders bind their 1 x 1 texture: a shape drawn in shader colour-key mode
// shows colour 0, (51, 51, 51), over a clear colour of black.
TEST_F(DrawTextureTest, ColourKeyShadersBindTheirTexture)
{
    AddShape(Full({1, 0, 0, 1}), {});
    g_gl.ClearColor(0, 0, 0, 1);
    g_gl.Clear(xgl::COLOR_BUFFER_BIT);
    m_action->SetShaderColourKeyMode(1);
    GlCallRecorder recorder;
    m_action->Apply(m_root.get());
    EXPECT_EQ(Only(recorder.Take(), {"TexImage2D"}), Calls{"TexImage2D(0xDE1, 0, 6408, 1, 1, 0, 0x1908, 0x1401, *)"});
    EXPECT_NE(Action()->GetColourKeyShader(0)->m_TextureStages[0]->GetApiHandle(), 0u);
}

// With the pool full a new map makes its own name, still attached as its record.
TEST_F(DrawTextureTest, FullPoolFallsBackToAnUnpooledName)
{
    for (uint32_t i = 0; i < XOglApiResourceManager::kPoolSize; ++i) ASSERT_NE(m_manager->AcquireTextureName(i, 7), 0u);
    ASSERT_EQ(m_manager->AcquireTextureName(1, 1), 0u);
    XOglTextureMap* map = MakeMap(MakeImage(kImageFormat_A8, 1, 1, 1));
    AddTexturedShape(map);
    GlCallRecorder recorder;
    m_action->Apply(m_root.get());
    EXPECT_EQ(Only(recorder.Take(), {"GenTextures"}), Calls{"GenTextures(1, *)"});
    EXPECT_NE(map->GetApiHandle(), 0u);
    EXPECT_EQ(m_manager->GetRecordCount(), 1u);
}

TEST_F(DrawTextureTest, BindingsNameTheMatrixEntryClass)
{
    auto it = ComponentRegistry::Find(ComponentRegistry::kCategoryBindings, &CLSID_XOglDrawAction);
    ASSERT_FALSE(it.IsEnd());
    EXPECT_STREQ(it->pszName, "XOglDrawAction_Bindings");
    EXPECT_EQ(it->pData, &CLSID_XMatrixEntry);
}

// A stage's generator replaces the reset of the texture matrix; the generic one does nothing.
TEST_F(DrawTextureTest, StageGenerators)
{
    struct Case {
        const char* name;
        XTextureGen* gen;
        Calls calls;
    };
    const Case cases[] = {
        {"none", nullptr, {"MatrixMode(0x1702)", "LoadIdentity()", "MatrixMode(0x1700)"}},
        {"matrix", QimNewContainer<XTextureMatrix>(), {"MatrixMode(0x1702)", "LoadMatrixf(*)", "MatrixMode(0x1700)"}},
        {"generic", QimNewContainer<XGenericTextureGen>(), {}},
    };
    for (const Case& c : cases) {
        QimPtr<XTextureStage> stage = QimNewContainer<XTextureStage>();
        stage->SetTextureGen(c.gen);
        GlCallRecorder recorder;
        Action()->Traverse(stage.get());
        EXPECT_EQ(Only(recorder.Take(), {"MatrixMode", "Load"}), c.calls) << c.name;
    }
}
