// The node base classes: defaults, counted references, release and loading.
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XSceneFunc.h"
#include "src/scene/nodes/XShape.h"
#include "tests/scene/SceneTest.h"
#include "tests/support/RecordingObjectStreams.h"

namespace {

class SceneNodes : public SceneTest {};

// Reads the count without changing it. Its address also serves below as a non-null function
// pointer for the scene function.
uint16_t Count(XContainer* p) { return p->m_uRefCount; }

TEST_F(SceneNodes, NewNodesHaveTheirDefaults)
{
    QimPtr<XNode> node(QimNewContainer<XNode>());
    EXPECT_EQ(node->GetBounds().x, 0.0f);
    EXPECT_EQ(node->GetBounds().Radius, -1.0f);
    EXPECT_EQ(node->GetBoundMode(), kUpdateModeDynamic);
    EXPECT_STREQ(node->GetName().c_str(), "");
    EXPECT_EQ(node->GetClassIndex(), XNode::GetClassObject()->GetFlags() & kClassIndexMask);
    QimPtr<XShape> shape(QimNewContainer<XShape>());
    EXPECT_EQ(shape->GetFlags(), 0u);
    EXPECT_EQ(shape->GetSortKey(), 0u);
    EXPECT_EQ(shape->GetShader(), nullptr);
    EXPECT_EQ(shape->GetGeometry(), nullptr);
    EXPECT_EQ(shape->GetParameters().GetCount(), 0u);
    EXPECT_TRUE(shape->GetParameters().GetArray()->IsStatic());
}

TEST_F(SceneNodes, SettingTheSameReferenceKeepsItAlive)
{
    QimPtr<XGroup> group(QimNewContainer<XGroup>());
    QimPtr<XCore> core(QimNewContainer<XCore>());
    group->SetCore(core.get());
    EXPECT_EQ(Count(core.get()), 2u);
    group->SetCore(core.get());
    EXPECT_EQ(Count(core.get()), 2u);
    group->SetCore(nullptr);
    EXPECT_EQ(Count(core.get()), 1u);
}

TEST_F(SceneNodes, ReleasingAShapeReleasesWhatItHolds)
{
    QimClass* shapes = XShape::GetClassObject();
    QimPtr<XShape> shader(QimNewContainer<XShape>());
    QimPtr<XShape> geometry(QimNewContainer<XShape>());
    QimPtr<XParameterChunk> chunk(QimNewContainer<XParameterChunk>());
    // The baseline is taken after shader and geometry exist, since both are XShape objects here
    // and are counted in the same class.
    uint32_t live = shapes->GetLiveCount();
    {
        QimPtr<XShape> shape(QimNewContainer<XShape>());
        shape->SetShader(shader.get());
        shape->SetGeometry(geometry.get());
        shape->GetParameters().Append(chunk.get());
        EXPECT_EQ(shapes->GetLiveCount(), live + 1);
        EXPECT_EQ(Count(chunk.get()), 2u);
    }
    EXPECT_EQ(shapes->GetLiveCount(), live);
    // All three are back at the one count of their local pointer, so the shape released each of
    // them once.
    EXPECT_EQ(Count(shader.get()), 1u);
    EXPECT_EQ(Count(geometry.get()), 1u);
    EXPECT_EQ(Count(chunk.get()), 1u);
}

TEST_F(SceneNodes, AChildOfTwoParentsOutlivesOne)
{
    QimPtr<XNode> child(QimNewContainer<XNode>());
    QimPtr<XInteriorNode> a(QimNewContainer<XInteriorNode>());
    {
        QimPtr<XInteriorNode> b(QimNewContainer<XInteriorNode>());
        a->GetChildren().Append(child.get());
        b->GetChildren().Append(child.get());
        // One count for child and one for each parent's list: 1 + 2 = 3. When b goes, only its own
        // count goes with it.
        EXPECT_EQ(Count(child.get()), 3u);
    }
    EXPECT_EQ(Count(child.get()), 2u);
}

TEST_F(SceneNodes, LoadingGivesModesAndNeverAFunctionAddress)
{
    // XNode's fields come last: Bounds, BoundMode, Name.
    QimPtr<XNode> node(QimNewContainer<XNode>());
    RecordingObjectInputStream in;
    // The values follow the order a container reads: tag, internal flags, user flags, field count,
    // then the four numbers of the bounds, the mode and the name. The 2 arrives as
    // kUpdateModeIgnore and 4.0 as the radius.
    in.Push("CTNR", 0u, 0u, 0u, 1.0, 2.0, 3.0, 4.0, 2u, "named");
    ASSERT_EQ(node->Read(&in), S_OK);
    EXPECT_EQ(node->GetBoundMode(), kUpdateModeIgnore);
    EXPECT_EQ(node->GetBounds().Radius, 4.0f);
    EXPECT_STREQ(node->GetName().c_str(), "named");

    // A scene function read from a file has no function, whatever the file holds.
    QimPtr<XSceneFunc> func(QimNewContainer<XSceneFunc>());
    // A non-null function is set first, so the null check after Read proves that loading cleared
    // it and not just that it started empty.
    func->SetFunction(reinterpret_cast<void*>(&Count));
    RecordingObjectInputStream funcIn;
    // The stream still holds a value for Function, which has to be consumed: otherwise 0x4005D0
    // and not 9 would end up in Flags.
    funcIn.Push("CTNR", 0u, 0u, 0u, 0x4005D0u, 9u);
    ASSERT_EQ(func->Read(&funcIn), S_OK);
    EXPECT_EQ(func->GetFunction(), nullptr);
    EXPECT_EQ(func->GetFlags(), 9u);
    // Nor from text (an XML file).
    func->SetFunction(reinterpret_cast<void*>(&Count));
    auto* field =
        static_cast<const XSFDescriptor*>(static_cast<XContainerClass*>(XSceneFunc::GetClassObject())->GetField(0));
    ASSERT_STREQ(field->GetName(), "Function");
    field->SetFromText("0x4005d0", func.get());
    EXPECT_EQ(func->GetFunction(), nullptr);
}

}  // namespace

namespace {

TEST_F(SceneNodes, AGroupWritesItsOwnFieldsFirst)
{
    QimPtr<XGroup> group(QimNewContainer<XGroup>());
    RecordingObjectOutputStream out;
    ASSERT_EQ(group->Write(&out), S_OK);
    // The field name of every call outside a value's members.
    std::vector<std::string> names;
    // Counts the open BeginValue calls, so that the members of a struct such as Bounds are
    // skipped. EndValue lowers it before the test and is itself excluded, while BeginValue raises
    // it after the test, so the struct's own name is still recorded.
    int depth = 0;
    for (const std::string& line : out.Calls()) {
        size_t space = line.find(' ');
        std::string op = line.substr(0, space);
        if (op == "EndValue") --depth;
        // The name is the second word: in "WriteObject ResolvedTarget #0" the spaces are at 11 and
        // 26, giving 26 - 11 - 1 = 14 characters. With no second space the length is huge and
        // substr stops at the end of the line.
        if (depth == 0 && op != "EndValue") names.push_back(line.substr(space + 1, line.find(' ', space + 1) - space - 1));
        if (op == "BeginValue") ++depth;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Tag", "InternalFlags", "UserFlags", "DxFieldCount", "Core", "Children",
                                               "Bounds", "BoundMode", "Name"}));
}

}  // namespace
