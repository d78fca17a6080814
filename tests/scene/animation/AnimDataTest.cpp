// The animation data classes: their field tables, defaults, fixed-point frame data, object
// file round trips, and the seeds of the object-file fuzzer that hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/serial/ObjectFileLoading.h"
#include "src/scene/animation/XAnimData.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"
#include "tests/scene/animation/AnimTestSupport.h"
#include "tests/scene/animation/PaperClipFixture.h"

namespace {

// Lists the field names in table order. pClass must be a container class, since the cast is
// unchecked, and the class is initialised before its table is read. A name can occur twice, as
// "Name" does for XPaperClipLibrary.
std::vector<std::string> FieldNames(QimClass* pClass)
{
    XContainerClass* c = static_cast<XContainerClass*>(pClass);
    EXPECT_EQ(QimClass::Initialise(c), S_OK);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i) names.push_back(c->GetField(i)->GetName());
    return names;
}

// Returns null after a failed load, with the failure recorded by EXPECT, so callers assert the
// result before casting it.
QimPtr<IXSerializable> Load(const std::string& bytes)
{
    QimPtr<IXSerializable> root;
    EXPECT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()), S_OK);
    return root;
}

// A clip library of one clip with one channel, and its attribute map of two entries.
QimPtr<XAnimClipLibraryData> ClipLibraryData()
{
    QimPtr<XAnimClipLibraryData> data(QimNewContainer<XAnimClipLibraryData>());
    data->SetName("Crate");
    XAttributeMap* map = QimNewContainer<XAttributeMap>();
    // MakeWritable(2) gives the array two elements to fill. The map's four arrays run in parallel:
    // index 1 describes "Lid|Hinge" with field 3, sub-entry 1 and flags 8, so they have to keep
    // the same length.
    XString* paths = map->GetNodePath().MakeWritable(2);
    paths[0] = "Lid";
    paths[1] = "Lid|Hinge";
    FillArray<uint8_t>(map->GetField(), {2, 3});
    FillArray<uint8_t>(map->GetSubEntry(), {0, 1});
    FillArray<uint16_t>(map->GetFlags(), {1, 8});
    data->SetAttributeMap(map);
    XAnimClip* clip = QimNewContainer<XAnimClip>();
    clip->SetName("Open");
    clip->SetDuration(0.5f);
    // IsStatic and IsLinear are left at their defaults; the seed test expects IsStatic to read
    // back false.
    XAnimChannel* channel = QimNewContainer<XAnimChannel>();
    channel->SetMustContribute(true);
    channel->SetIsWeighted(true);
    channel->SetPreInfinity(kInfinityCycle);
    channel->SetPostInfinity(kInfinityOscillate);
    // KeyArray is a flat run of floats, and the count read back later is the number of floats, 4.
    FillArray(channel->GetKeyArray(), {0.0f, 1.0f, 0.5f, 2.0f});
    clip->GetAnimChannels().Append(channel);
    data->GetAnimClips().Append(clip);
    return data;
}

// Like the other scene fixtures here, this adds a suite name and no state of its own.
class AnimData : public SceneTest {};

}  // namespace

// The name lists are compared whole, so a field that is added, removed, renamed or moved fails its
// case. Fields are expected in the order in which they stand in an object file, which makes a
// reordering a change of format.
TEST_F(AnimData, FieldTablesAreInFileOrder)
{
    const struct {
        QimClass* pClass;
        std::vector<std::string> names;
    } cases[] = {
        {XAnimClipLibraryData::GetClassObject(), {"Name", "AttributeMap", "AnimClips"}},
        {XAnimClip::GetClassObject(), {"Name", "Duration", "AnimChannels"}},
        {XAnimChannel::GetClassObject(),
         {"MustContribute", "IsWeighted", "IsStatic", "IsLinear", "PreInfinity", "PostInfinity", "KeyArray"}},
        {XAttributeMap::GetClassObject(), {"NodePath", "Field", "SubEntry", "Flags"}},
        {XAnimInfo::GetClassObject(), {"HasAnimatedAlpha", "HasAnimatedColor"}},
        {XExpandedAnimInfo::GetClassObject(), {"Flags"}},
        {XPaperClipLibrary::GetClassObject(),
         {"Bounds", "BoundMode", "Name", "Name", "Shader", "Axis", "Status", "NumNodes", "NumTexFrames",
          "NumPaperClips", "FrameTimeLength", "FrameUVs", "PaperNodes", "PaperClips"}},
        {XPaperClip::GetClassObject(),
         {"Name", "NumFrames", "ActiveNodeElements", "NodeOffsets", "FrameNodeSize", "NodeOrder", "FrameData"}},
        {XPaperNode::GetClassObject(), {"Name", "TextureFrameID", "Positions", "UVs"}},
    };
    for (const auto& c : cases) EXPECT_EQ(FieldNames(c.pClass), c.names) << c.pClass->GetName();
}

TEST_F(AnimData, FreshPaperClipIsEmpty)
{
    QimPtr<XPaperClip> clip(QimNewContainer<XPaperClip>());
    EXPECT_EQ(clip->GetNumFrames(), 0u);
    EXPECT_EQ(clip->GetFrameNodeSize(), 0u);
    EXPECT_STREQ(clip->GetName().c_str(), "");
    EXPECT_EQ(clip->GetActiveNodeElements().GetCount(), 0u);
    EXPECT_EQ(clip->GetNodeOffsets().GetCount(), 0u);
    EXPECT_EQ(clip->GetNodeOrder().GetCount(), 0u);
    EXPECT_EQ(clip->GetFrameData().GetCount(), 0u);
}

// Stored integers are divided by 128: -64 gives -0.5 and 256 gives 2. GetNodePose takes clip,
// frame and node, in that order.
TEST_F(AnimData, FrameDataIsFixedPointWithSevenFractionBits)
{
    QimPtr<XPaperClipLibrary> library = TwoNodeLibrary();
    XPaperPose pose;
    ASSERT_TRUE(library->GetNodePose(0, 2, 0, &pose));
    EXPECT_EQ(pose.t[0], -0.5f);  // -64
    EXPECT_EQ(pose.t[1], 0.5f);   // 64
    EXPECT_EQ(pose.m[0], 1.0f);   // 128, from the base pose: bit 1 is not active
    ASSERT_TRUE(library->GetNodePose(0, 0, 1, &pose));
    EXPECT_EQ(pose.t[0], 2.0f);  // 256
    // Active bits 5: the matrix from the base record, the translation from the block's first
    // three values, the texture frame from the fourth.
    ASSERT_TRUE(library->GetNodePose(0, 1, 0, &pose));
    // 5 has bits 0 and 2 set, for translation and texture frame. Bit 1, the matrix, is clear, so 1
    // and 0 come from the base pose.
    EXPECT_EQ(pose.m[0], 1.0f);
    EXPECT_EQ(pose.m[1], 0.0f);
    EXPECT_EQ(pose.t[0], 1.0f);
    EXPECT_EQ(pose.iTextureFrame, 1);
    // Frame 3 of 3, node 2 of 2 and clip 1 of 1 are each one past the last valid index. The call
    // reports this by returning false.
    EXPECT_FALSE(library->GetNodePose(0, 3, 0, &pose));
    EXPECT_FALSE(library->GetNodePose(0, 0, 2, &pose));
    EXPECT_FALSE(library->GetNodePose(1, 0, 0, &pose));
}

TEST_F(AnimData, WorkedExampleIsThreeHundredFortyEightBytes)
{
    QimPtr<XAnimClipLibraryData> data(QimNewContainer<XAnimClipLibraryData>());
    data->SetName("Anims");
    XAnimClip* clip = QimNewContainer<XAnimClip>();
    clip->SetName("Walk");
    clip->SetDuration(1.5f);
    data->GetAnimClips().Append(clip);
    const std::string file = WriteObjectFile(data);
    // The fixed size catches a change in the written layout even when writer and reader still
    // agree with each other.
    EXPECT_EQ(file.size(), 348u);
    QimPtr<IXSerializable> root = Load(file);
    ASSERT_TRUE(root);
    // The class is asserted first because the casts below are unchecked. They go down by way of
    // XContainer, and the result is a borrowed pointer, so root has to stay in scope while back is
    // used.
    ASSERT_EQ(root->GetClass(), XAnimClipLibraryData::GetClassObject());
    XAnimClipLibraryData* back = static_cast<XAnimClipLibraryData*>(static_cast<XContainer*>(root.get()));
    EXPECT_STREQ(back->GetName().c_str(), "Anims");
    // No attribute map was set, and the missing object comes back as null, not as an empty map.
    EXPECT_EQ(back->GetAttributeMap(), nullptr);
    ASSERT_EQ(back->GetAnimClips().GetCount(), 1u);
    EXPECT_STREQ(back->GetAnimClips()[0]->GetName().c_str(), "Walk");
    EXPECT_EQ(back->GetAnimClips()[0]->GetDuration(), 1.5f);
}

TEST_F(AnimData, ClipLibrarySeedIsTheWritersFile)
{
    const std::string seed = ReadFuzzSeed("anim_clip_library_data");
    // The comparison is byte for byte, so a change to the values in ClipLibraryData or to the file
    // format also needs a new seed.
    EXPECT_EQ(WriteObjectFile(ClipLibraryData()), seed);
    // Loading the seed instead of fresh output checks that the stored bytes themselves can be
    // read.
    QimPtr<IXSerializable> root = Load(seed);
    ASSERT_TRUE(root);
    XAnimClipLibraryData* data = static_cast<XAnimClipLibraryData*>(static_cast<XContainer*>(root.get()));
    ASSERT_TRUE(data->GetAttributeMap());
    ASSERT_EQ(data->GetAttributeMap()->GetNodePath().GetCount(), 2u);
    EXPECT_STREQ(data->GetAttributeMap()->GetNodePath()[1].c_str(), "Lid|Hinge");
    EXPECT_EQ(data->GetAttributeMap()->GetFlags()[1], 8);
    XAnimChannel* channel = data->GetAnimClips()[0]->GetAnimChannels()[0];
    EXPECT_TRUE(channel->GetIsWeighted());
    EXPECT_FALSE(channel->GetIsStatic());
    EXPECT_EQ(channel->GetPostInfinity(), kInfinityOscillate);
    ASSERT_EQ(channel->GetKeyArray().GetCount(), 4u);
    EXPECT_EQ(channel->GetKeyArray()[3], 2.0f);
}

TEST_F(AnimData, CutOutSeedIsTheWritersFileAndReadsBackWhole)
{
    QimPtr<XPaperClipLibrary> library = TwoNodeLibrary();
    XSimpleShader* shader = QimNewContainer<XSimpleShader>();
    // The shader becomes part of the written file, so leaving out this call would change the bytes
    // compared with the seed.
    library->SetShader(shader);
    const std::string seed = ReadFuzzSeed("paper_clip_library");
    EXPECT_EQ(WriteObjectFile(library), seed);
    QimPtr<IXSerializable> root = Load(seed);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetClass(), XPaperClipLibrary::GetClassObject());
    XPaperClipLibrary* back = static_cast<XPaperClipLibrary*>(static_cast<XContainer*>(root.get()));
    EXPECT_STREQ(back->GetName().c_str(), "Puppet");
    ASSERT_TRUE(back->GetShader());
    EXPECT_EQ(back->GetAxis(), kPaperAxis_Z);
    EXPECT_EQ(back->GetStatus(), kPaperLib_Complete);
    EXPECT_EQ(back->GetNumNodes(), 2u);
    EXPECT_EQ(back->GetNumTexFrames(), 2u);
    EXPECT_EQ(back->GetNumPaperClips(), 1u);
    EXPECT_EQ(back->GetFrameTimeLength(), 1.0f);
    // Two texture frames with four UVs each make eight.
    EXPECT_EQ(back->GetFrameUVs().GetCount(), 8u);
    ASSERT_EQ(back->GetPaperNodes().GetCount(), 2u);
    EXPECT_STREQ(back->GetPaperNodes()[1]->GetName().c_str(), "Arm");
    EXPECT_EQ(back->GetPaperNodes()[1]->GetPositions()[2].y, 1.0f);
    const XPaperClip* clip = back->GetPaperClips()[0];
    EXPECT_EQ(clip->GetNumFrames(), 3u);
    EXPECT_EQ(clip->GetFrameNodeSize(), 9u);
    // Node 0 stores four values in a frame's block, three for the translation and one for the
    // texture frame, so node 1 starts at offset 4.
    EXPECT_EQ(clip->GetNodeOffsets()[1], 4u);
    EXPECT_EQ(clip->GetNodeOrder()[0], 1);
    ASSERT_EQ(clip->GetFrameData().GetCount(), 34u);
    // This is the raw stored integer; with seven fraction bits -128 stands for -1.
    EXPECT_EQ(clip->GetFrameData()[21], -128);
    // The question goes to the loaded library, so whatever playing depends on has to have come out
    // of the file.
    EXPECT_TRUE(back->IsPlayable());
}
