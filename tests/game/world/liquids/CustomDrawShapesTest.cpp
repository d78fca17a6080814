// The custom-draw unit's shape classes: their fields after those of the shape, a task kept
// alive when set again, and a group of the four liquid shapes through an object file, which
// is also a seed of the object-file fuzzer's corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/world/liquids/CustomDraw.h"
#include "game/world/liquids/XCustomDraw.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/ObjectFileBytes.h"

namespace {

// Checks the shape classes in three ways: the field tables of their class objects, the reference a
// draw node holds on its task, and a group written to object-file bytes and loaded back. The
// written bytes serve twice, first compared with the seed file named here, then loaded and checked
// child by child. A change of the written format therefore shows against the seed even when writer
// and reader still agree. The path climbs four directories from this source file, out of
// tests/game/world/liquids, to reach fuzz.
const std::filesystem::path kSeed =
    std::filesystem::path(__FILE__).parent_path() / "../../../../fuzz/corpus/load_object_from_memory/liquid_shapes";

class CustomDrawShapes : public GameTest {
protected:
    void QueueTestClasses() override
    {
        GameTest::QueueTestClasses();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
    }
    void TearDown() override
    {
        // These tables and the state manager are static, so they would outlive the fixture if they
        // were not dropped here.
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GameTest::TearDown();
    }
};

std::string WriteFile(IXSerializable* pRoot)
{
    return ObjectFileBytes(pRoot);
}

TEST_F(CustomDrawShapes, FieldsFollowThoseOfTheShape)
{
    // Indices count the inherited fields too: the shape's own take 0 to 7, so 8 is the first that
    // a derived class adds. Moving or inserting a field shifts the numbers after it.
    struct {
        QimClass* (*pfnClass)();
        uint32_t index;
        const char* pName;
    } const fields[] = {
        {&XCustomDraw::GetClassObject, 8, "Task"},           {&XCustomDraw::GetClassObject, 9, "UserId"},
        {&XLiquidPatch::GetClassObject, 8, "XSize"},         {&XLiquidPatch::GetClassObject, 9, "YSize"},
        {&XLiquidPatch::GetClassObject, 10, "Flipped"},      {&XLiquidPatch::GetClassObject, 11, "VerticesA"},
        {&XLiquidPatch::GetClassObject, 12, "VerticesB"},    {&XLiquidPatch::GetClassObject, 13, "Indices"},
        {&XLiquidPatch::GetClassObject, 14, "UseStencil"},   {&XDirectionalPatch::GetClassObject, 8, "VerticesLeft"},
        {&XDirectionalPatch::GetClassObject, 9, "VerticesRight"},
    };
    for (const auto& f : fields) {
        QimClass* c = f.pfnClass();
        // XLiquidPatch comes up in seven rows, so Initialise must also give S_OK for a class that
        // is already initialised.
        ASSERT_EQ(QimClass::Initialise(c), S_OK);
        EXPECT_EQ(c->GetParent(), XShape::GetClassObject());
        const XFieldDescriptor* d = static_cast<XContainerClass*>(c)->GetField(f.index);
        ASSERT_NE(d, nullptr) << c->GetName() << " " << f.index;
        EXPECT_STREQ(d->GetName(), f.pName) << c->GetName();
    }
    for (auto* c : {XWaterFront::GetClassObject(), XWaterBack::GetClassObject()}) {
        ASSERT_EQ(QimClass::Initialise(c), S_OK);
        // A null at 8, the first index after the shape's fields, shows that these two classes add
        // none of their own.
        EXPECT_EQ(static_cast<XContainerClass*>(c)->GetField(8), nullptr) << c->GetName();
    }
}

TEST_F(CustomDrawShapes, SettingTheTaskAlreadyHeldKeepsItAlive)
{
    QimPtr<XCustomDraw> node = QimNewContainer<XCustomDraw>();
    TaskObject* task = CreateTaskObject(CLSID_CustomDraw);
    ASSERT_TRUE(task);
    node->SetTask(task);  // the node's reference is the only one
    // The order inside SetTask matters here: releasing the old task before referencing the new one
    // would take the count from 1 to 0 and destroy the very object being set. GetClass below then
    // has to work on a live task.
    node->SetTask(task);
    ASSERT_EQ(node->GetTask(), task);
    EXPECT_EQ(task->GetClass(), CustomDraw::GetClassObject());
    CustomDraw::ReleaseDrawNode(node);
    EXPECT_EQ(node->GetTask(), nullptr);
}

TEST_F(CustomDrawShapes, TheLiquidShapesLoadFromAnObjectFile)
{
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    QimPtr<XLiquidPatch> patch = QimNewContainer<XLiquidPatch>();
    // The two sizes differ, so a swap between writing and loading would fail the checks below.
    patch->SetXSize(16);
    patch->SetYSize(8);
    patch->SetFlipped(true);
    patch->SetUseStencil(true);
    uint8_t* a = patch->GetVerticesA().MakeWritable(3);
    a[0] = 1, a[1] = 2, a[2] = 3;
    uint16_t* indices = patch->GetIndices().MakeWritable(2);
    // 65535 is the largest 16-bit value, so an index cut to one byte or read as signed would not
    // compare equal.
    indices[0] = 7, indices[1] = 65535;
    QimPtr<XDirectionalPatch> directional = QimNewContainer<XDirectionalPatch>();
    directional->GetVerticesRight().MakeWritable(1)[0] = 9;
    QimPtr<XCustomDraw> custom = QimNewContainer<XCustomDraw>();
    custom->SetUserId(11);
    QimPtr<XWaterFront> front = QimNewContainer<XWaterFront>();
    QimPtr<XWaterBack> back = QimNewContainer<XWaterBack>();
    // The order of these calls fixes both the bytes compared with the seed and the child indices 0
    // to 4 used after loading.
    group->GetChildren().Append(front.get());
    group->GetChildren().Append(back.get());
    group->GetChildren().Append(patch.get());
    group->GetChildren().Append(directional.get());
    group->GetChildren().Append(custom.get());
    const std::string file = WriteFile(group);
    // Binary mode keeps the bytes from being translated. If the file cannot be opened, the string
    // read is empty and the comparison fails, but as an EXPECT it still lets the loading be
    // tested.
    std::ifstream seed(kSeed, std::ios::binary);
    EXPECT_EQ(file, std::string(std::istreambuf_iterator<char>(seed), {})) << "the corpus seed";

    QimPtr<IXSerializable> root;
    ASSERT_EQ(LoadObjectFromMemory(file.data(), static_cast<uint32_t>(file.size()), root.Receive()), S_OK);
    auto* loaded = static_cast<XGroup*>(static_cast<XContainer*>(root.get()));
    // An ASSERT, because the lines below index children 0 to 4 without further checks.
    ASSERT_EQ(loaded->GetChildren().GetCount(), 5u);
    EXPECT_EQ(loaded->GetChildren()[0]->GetClass(), XWaterFront::GetClassObject());
    EXPECT_EQ(loaded->GetChildren()[1]->GetClass(), XWaterBack::GetClassObject());
    auto* p = static_cast<XLiquidPatch*>(loaded->GetChildren()[2]);
    EXPECT_EQ(p->GetXSize(), 16u);
    EXPECT_EQ(p->GetYSize(), 8u);
    EXPECT_TRUE(p->GetFlipped());
    EXPECT_TRUE(p->GetUseStencil());
    ASSERT_EQ(p->GetVerticesA().GetCount(), 3u);
    EXPECT_EQ(p->GetVerticesA()[2], 3u);
    // VerticesB was never filled: an empty array has to come back with count 0 and must not
    // disturb the Indices that follow it.
    EXPECT_EQ(p->GetVerticesB().GetCount(), 0u);
    ASSERT_EQ(p->GetIndices().GetCount(), 2u);
    EXPECT_EQ(p->GetIndices()[1], 65535u);
    auto* d = static_cast<XDirectionalPatch*>(loaded->GetChildren()[3]);
    EXPECT_EQ(d->GetVerticesLeft().GetCount(), 0u);
    EXPECT_EQ(d->GetVerticesRight()[0], 9u);
    auto* c = static_cast<XCustomDraw*>(loaded->GetChildren()[4]);
    EXPECT_EQ(c->GetUserId(), 11u);
    // No task was set before writing, so the loaded node holds none.
    EXPECT_EQ(c->GetTask(), nullptr);
}

}  // namespace
