// Texture stages, texture maps and texture generators.
#include <cmath>
#include <numbers>

#include "src/scene/shading/XTextureMap.h"
#include "tests/scene/SceneTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

// These tests pin the defaults, stream reading, reference counts and matrix updates of texture
// stages, texture maps and 2D texture placements. The stream test replays a hand-built record,
// once with the obsolete fields and once without, and expects both to leave the stage in the same
// state. The placement tests follow one changed bit: a new placement has it set, setters raise it,
// and UpdateMatrix rebuilds the matrix and clears it.
class TextureStages : public SceneTest {};

TEST_F(TextureStages, ANewStageIsDisabledRepeatsAndFiltersLinearlyWithoutMipLevels)
{
    QimPtr<XTextureStage> stage(QimNewContainer<XTextureStage>());
    EXPECT_FALSE(stage->GetEnable());
    EXPECT_EQ(stage->GetTexCoordIndex(), 0);
    EXPECT_EQ(stage->GetAddressModeS(), kAddressModeRepeat);
    EXPECT_EQ(stage->GetAddressModeT(), kAddressModeRepeat);
    EXPECT_EQ(stage->GetMagFilter(), kFilterModeLinear);
    EXPECT_EQ(stage->GetMinFilter(), kFilterModeLinear);
    EXPECT_EQ(stage->GetMipFilter(), kFilterModeNone);
    EXPECT_EQ(stage->GetMaxAnisotropy(), 1.0f);
    EXPECT_EQ(stage->GetTextureGen(), nullptr);
    QimPtr<XOglTextureMap> map(QimNewContainer<XOglTextureMap>());
    EXPECT_EQ(map->GetBlend(), kOglBlendModulate);
    const XMath::XColor4f* c = map->GetBlendColor();
    EXPECT_EQ(c->r + c->g + c->b, 0.0f);
    EXPECT_EQ(c->a, 1.0f);
    EXPECT_EQ(map->GetTexture(), nullptr);
}

// The fields after the container header, as a file of the given version holds them.
void PushStage(RecordingObjectInputStream& in, bool withObsolete)
{
    // The pushes must follow the order in which Read takes the values, as the stream carries no
    // field names. The obsolete fields sit between the live ones, so a reader that skipped one
    // would shift every value after it.
    in.Push("CTNR", uint64_t{0}, uint64_t{0}, uint64_t{0});
    in.Push(2.0);  // MaxAnisotropy
    if (withObsolete) in.Push(uint64_t{0x31545844});  // FourCC
    in.Push(uint64_t{1}, uint64_t{3});  // Enable, TexCoordIndex
    if (withObsolete) in.Push(uint64_t{9});  // MaxMipMapLevel
    // Read back as clamp (3) for S, mirror (2) for T, nearest (1) for the mag and min filters and
    // linear (2) for the mip filter. All five differ from a new stage's defaults.
    in.Push(uint64_t{3}, uint64_t{2}, uint64_t{1}, uint64_t{1}, uint64_t{2});  // address modes, filters
    if (withObsolete)
        for (int i = 0; i < 16; ++i) in.Push(static_cast<double>(i));  // Matrix
    in.Push(static_cast<IXSerializable*>(nullptr));  // TextureGen
}

TEST_F(TextureStages, ObsoleteFieldsOfOlderFilesAreReadAndDropped)
{
    for (bool older : {true, false}) {
        QimPtr<XTextureStage> stage(QimNewContainer<XTextureStage>());
        // Set before Read and absent from the stream, so a 42 afterwards shows that Read neither
        // loads nor resets the handle.
        stage->SetApiHandle(42);
        RecordingObjectInputStream in;
        // Only the older pass sets a version. It makes Read expect the 18 extra values: FourCC,
        // MaxMipMapLevel and the 16 matrix elements.
        if (older) in.SetVersion(XTextureStage::GetClassObject(), 0);
        PushStage(in, older);
        ASSERT_EQ(stage->Read(&in), S_OK) << (older ? "version 0" : "version 1");
        EXPECT_EQ(in.Remaining(), 0u) << "every stored value consumed";
        EXPECT_EQ(stage->GetMaxAnisotropy(), 2.0f);
        EXPECT_TRUE(stage->GetEnable());
        EXPECT_EQ(stage->GetTexCoordIndex(), 3);
        EXPECT_EQ(stage->GetAddressModeS(), kAddressModeClamp);
        EXPECT_EQ(stage->GetAddressModeT(), kAddressModeMirror);
        EXPECT_EQ(stage->GetMagFilter(), kFilterModeNearest);
        EXPECT_EQ(stage->GetMinFilter(), kFilterModeNearest);
        EXPECT_EQ(stage->GetMipFilter(), kFilterModeLinear);
        EXPECT_EQ(stage->GetApiHandle(), 42u) << "the handle is never read";
    }
}

TEST_F(TextureStages, ReferencesAreCountedAndSettingTheSameKeepsTheCount)
{
    QimPtr<XTextureGen> gen(QimNewContainer<XTextureGen>());
    QimPtr<XImage> image(QimNewContainer<XImage>());
    QimPtr<XTextureMap> map(QimNewContainer<XTextureMap>());
    QimPtr<XScreenCopy> copy(QimNewContainer<XScreenCopy>());
    map->SetTextureGen(gen.get());
    map->SetTexture(image.get());
    map->SetTexture(image.get());
    copy->SetImage(image.get());
    // The test's pointer and the map make 2. The image has 3: the test, the map and the screen
    // copy, with the repeated SetTexture adding none.
    EXPECT_EQ(gen->m_uRefCount, 2u);
    EXPECT_EQ(image->m_uRefCount, 3u);
    // Dropping the last reference destroys the map, which must release its generator and image in
    // turn.
    map = nullptr;
    copy = nullptr;
    EXPECT_EQ(gen->m_uRefCount, 1u);
    EXPECT_EQ(image->m_uRefCount, 1u);
}

TEST_F(TextureStages, APlacementStartsStaleWithTheIdentity)
{
    QimPtr<XTexturePlacement2D> p(QimNewContainer<XTexturePlacement2D>());
    const XMath::XMatrix4f* m = p->GetMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(m->m[i][j], i == j ? 1.0f : 0.0f);
    EXPECT_EQ(p->GetOffset()->x, 0.0f);
    EXPECT_EQ(p->GetRepeatUV()->y, 1.0f);
    EXPECT_EQ(p->GetRotateUV(), 0.0f);
    EXPECT_NE(p->m_uFlags & kQimChangedFlag, 0u);

    // Cleared by hand, so that the checks below show which setters raise the bit.
    p->m_uFlags &= ~kQimChangedFlag;
    p->SetMatrix(m);
    EXPECT_EQ(p->m_uFlags & kQimChangedFlag, 0u) << "SetMatrix leaves the changed bit alone";
    // Zero is already the current rotation, yet the bit is raised: the setter marks the placement
    // without comparing values.
    p->SetRotateUV(0.0f);
    EXPECT_NE(p->m_uFlags & kQimChangedFlag, 0u);
    QimPtr<XTexturePlacement2DParameters> params(QimNewContainer<XTexturePlacement2DParameters>());
    params->m_uFlags &= ~kQimChangedFlag;
    const XMath::XVector2f once = {1, 1};
    params->SetRepeatUV(&once);
    EXPECT_NE(params->m_uFlags & kQimChangedFlag, 0u);
}

TEST_F(TextureStages, UpdateMatrixRebuildsOnlyWhenChanged)
{
    QimPtr<XTexturePlacement2D> p(QimNewContainer<XTexturePlacement2D>());
    // No setter is needed first, because a new placement already carries the changed bit.
    ASSERT_EQ(p->UpdateMatrix(), S_OK);
    // The default placement: identity in x and y, the z row zero.
    const float identityXY[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(p->GetMatrix()->m[i][j], identityXY[i][j], 1e-6) << i << j;
    // The second call finds the bit cleared by the first and returns 1, a success code distinct
    // from S_OK.
    EXPECT_EQ(p->UpdateMatrix(), 1) << "nothing changed";

    // A quarter turn, offset (0.25, 0), repeat (2, 3), worked by hand: rotation rows (0, 1)
    // and (-1, 0); the translation row (0.5, -0.5) after the centring, (0.5, -0.25) after
    // the offset; rows 0 and 1 scaled by 2 and 3, row 2 by 0; then (0.5, 0.5) added to the
    // translation row only (its w is 1).
    const XMath::XVector2f offset = {0.25f, 0.0f};
    const XMath::XVector2f repeat = {2.0f, 3.0f};
    p->SetOffset(&offset);
    p->SetRepeatUV(&repeat);
    p->SetRotateUV(static_cast<float>(std::numbers::pi / 2));
    ASSERT_EQ(p->UpdateMatrix(), S_OK);
    // The centre (-0.5, -0.5) turns into (0.5, -0.5), and the offset (0.25, 0) turns into (0,
    // 0.25), so it ends up in y. The repeat scales the rotation rows only: the last row is (0.5 +
    // 0.5, -0.25 + 0.5) = (1, 0.25).
    const float expected[4][4] = {{0, 2, 0, 0}, {-3, 0, 0, 0}, {0, 0, 0, 0}, {1, 0.25f, 0, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(p->GetMatrix()->m[i][j], expected[i][j], 1e-6) << i << j;
    EXPECT_EQ(p->m_uFlags & kQimChangedFlag, 0u);
}

}  // namespace
