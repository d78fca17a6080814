// The data classes of cores, skinning, effects and indirection: non-zero defaults, counted
// references, the reference node's write, and the index word of the matrix entries.
#include <string>
#include <vector>

#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XContainerSelector.h"
#include "src/scene/nodes/XEffectShapes.h"
#include "src/scene/nodes/XExportAttribute.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XIndexArray.h"
#include "src/scene/nodes/XMatrixEntry.h"
#include "src/scene/nodes/XSkin.h"
#include "tests/scene/SceneTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

class SceneDataClasses : public SceneTest {};

TEST_F(SceneDataClasses, NewObjectsHaveTheirDefaults)
{
    QimPtr<XBlurEffect> blur(QimNewContainer<XBlurEffect>());
    EXPECT_EQ(blur->GetBlendColour().a, 96);
    EXPECT_EQ(blur->GetBlendColour().r, 255);
    EXPECT_EQ(blur->GetBlurSeparation(), 1u);
    EXPECT_EQ(blur->GetFeedbackColour().a, 255);
    QimPtr<XBone> bone(QimNewContainer<XBone>());
    // All sixteen elements are checked, since a zeroed matrix would pass twelve of them: the
    // identity differs from it only on the diagonal.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(bone->GetPoseMatrix().m[i][j], i == j ? 1.0f : 0.0f);
            EXPECT_EQ(bone->GetTransform().m[i][j], i == j ? 1.0f : 0.0f);
        }
    EXPECT_FALSE(bone->GetAffine());
    // The temporary pointer lives until the end of the full expression, so the object still exists
    // when GetMask runs.
    EXPECT_EQ(QimPtr<XTraversalMask>(QimNewContainer<XTraversalMask>())->GetMask(), 0x7fffffffu);
    QimPtr<XBinSelector> bins(QimNewContainer<XBinSelector>());
    EXPECT_EQ(bins->GetOpaqueBin(), 1);
    EXPECT_EQ(bins->GetTransparentBin(), 2);
    EXPECT_EQ(QimPtr<XPlatformSelector>(QimNewContainer<XPlatformSelector>())->GetPlatform(), 31u);
    QimPtr<XMatrixEntry> entry(QimNewContainer<XMatrixEntry>());
    EXPECT_EQ(entry->GetFrustumIntersectionMask(), 0);
    EXPECT_EQ(entry->GetMatrix().m[3][3], 1.0f);
    EXPECT_EQ(QimPtr<XExportAttributeInt>(QimNewContainer<XExportAttributeInt>())->GetAttributeType(),
              kExportAttributeNone);
}

TEST_F(SceneDataClasses, ReferencesAreCountedAndReleasedOnce)
{
    QimPtr<XContainerSelector> target(QimNewContainer<XContainerSelector>());
    {
        QimPtr<XExternalReference> reference(QimNewContainer<XExternalReference>());
        reference->SetResolvedTarget(target.get());
        EXPECT_EQ(target->m_uRefCount, 2u);
        // A setter that added without releasing would show 3 here, and one that released without
        // adding would show 1.
        reference->SetResolvedTarget(target.get());
        EXPECT_EQ(target->m_uRefCount, 2u);
    }
    EXPECT_EQ(target->m_uRefCount, 1u);

    QimPtr<XIndexSet> positions(QimNewContainer<XIndexSet>());
    QimPtr<XIndexSet8> colours(QimNewContainer<XIndexSet8>());
    {
        QimPtr<XMultiIndexSet> multi(QimNewContainer<XMultiIndexSet>());
        multi->SetPositionIndices(positions.get());
        multi->SetNormalIndices(positions.get());
        multi->SetColorIndices(colours.get());
        multi->SetTexCoordIndices(colours.get());
        // positions is held by its own pointer and by two slots of multi, so 1 + 2 = 3; each slot
        // counts separately even when both name the same set.
        EXPECT_EQ(positions->m_uRefCount, 3u);
        multi->SetNormalIndices(nullptr);
        EXPECT_EQ(positions->m_uRefCount, 2u);
    }
    EXPECT_EQ(positions->m_uRefCount, 1u);
    EXPECT_EQ(colours->m_uRefCount, 1u);
    EXPECT_EQ(positions->GetIndex().GetArray()->GetArrayFlags() & kArrayFlagBulkData, kArrayFlagBulkData);

    QimPtr<XSkin> skin(QimNewContainer<XSkin>());
    QimPtr<XBone> bone(QimNewContainer<XBone>());
    skin->SetSkeleton(bone.get());
    skin->SetSkeleton(bone.get());
    EXPECT_EQ(bone->m_uRefCount, 2u);
    // Dropping the sole reference to the skin destroys it, and its reference to the skeleton goes
    // with it, so the bone falls from 2 to 1.
    skin = nullptr;
    EXPECT_EQ(bone->m_uRefCount, 1u);
}

TEST_F(SceneDataClasses, AReferenceWritesANullTargetAndStaysAsItWas)
{
    QimPtr<XContainerSelector> target(QimNewContainer<XContainerSelector>());
    QimPtr<XExternalReference> reference(QimNewContainer<XExternalReference>());
    reference->SetResourceName(XString("common:/Meshes/Tree.xom"));
    reference->SetResolvedTarget(target.get());
    RecordingObjectOutputStream out;
    ASSERT_EQ(reference->Write(&out), S_OK);
    // The check inside the loop proves nothing if no line names the field, so sawTarget makes sure
    // that it was written.
    bool sawTarget = false;
    for (const std::string& line : out.Calls())
        if (line.find("ResolvedTarget") != std::string::npos) {
            sawTarget = true;
            EXPECT_EQ(line, "WriteObject ResolvedTarget #0");  // #0 is null
        }
    EXPECT_TRUE(sawTarget);
    // Writing null must not clear the live object: the target and its count of 2 are the same as
    // before Write.
    EXPECT_EQ(reference->GetResolvedTarget(), target.get());
    EXPECT_EQ(target->m_uRefCount, 2u);
}

TEST_F(SceneDataClasses, ALoadedAttributeKeepsTheTypeTheFileGives)
{
    QimPtr<XExportAttributeFloat> attribute(QimNewContainer<XExportAttributeFloat>());
    // The descriptor comes from the base class but reads into an XExportAttributeFloat, which
    // works because the field is inherited.
    const XFieldDescriptor* field = static_cast<XContainerClass*>(XExportAttribute::GetClassObject())->GetField(2);
    ASSERT_STREQ(field->GetName(), "AttributeType");
    RecordingObjectInputStream in;
    // A float attribute is given the string type on purpose: the loaded value must stand and not
    // be replaced by one derived from the class.
    in.Push(static_cast<uint32_t>(kExportAttributeString));
    ASSERT_EQ(field->Read(&in, attribute.get()), S_OK);
    EXPECT_EQ(attribute->GetAttributeType(), kExportAttributeString);
}

TEST_F(SceneDataClasses, AMatrixIndexBeyondSixteenBitsIsRefused)
{
    // The matrix index fills the low 16 bits and the projection index, taken modulo 64, starts at
    // bit 16. So {7, 65} gives 65 % 64 = 1, 1 << 16 = 0x00010000, and with 7 the word 0x00010007.
    // A projection of 64 wraps to 0 without an error, while a matrix index of 0x10000 is refused.
    const struct {
        uint32_t matrix, projection;
        HRESULT hr;
        uint32_t word;
    } cases[] = {
        {0, 0, S_OK, 0x00000000u},         {0xFFFF, 63, S_OK, 0x003FFFFFu},   {5, 64, S_OK, 0x00000005u},
        {7, 65, S_OK, 0x00010007u},        {0x10000, 0, E_INVALIDARG, 0xAAAAAAAAu},
        {0xFFFFFFFFu, 1, E_INVALIDARG, 0xAAAAAAAAu},
    };
    for (const auto& c : cases) {
        // A pattern that no accepted case produces, so a refused call that still wrote to word is
        // noticed.
        uint32_t word = 0xAAAAAAAAu;
        EXPECT_EQ(XMatrixEntry::PackIndices(c.matrix, c.projection, &word), c.hr) << c.matrix;
        EXPECT_EQ(word, c.word) << c.matrix;
        if (c.hr == S_OK) {
            EXPECT_EQ(XMatrixEntry::GetMatrixIndex(word), c.matrix);
            // The projection index comes back reduced, so 65 is read as 1; the matrix index comes
            // back unchanged.
            EXPECT_EQ(XMatrixEntry::GetProjectionIndex(word), c.projection % 64);
        }
    }
}

}  // namespace
