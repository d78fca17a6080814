// The six bitmap landscape classes of the unit "XLandscape": made by class id, their fields
// where the object files expect them, and a landscape node with its chunk strips through an
// object file. The files written here are seeds of the object-file fuzzer's corpus.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/world/landscape/LandscapeModule.h"
#include "game/world/landscape/XBitmapLandscape.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/actions/XActionClass.h"
#include "src/scene/shading/XStateManager.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/ObjectFileBytes.h"

namespace {

// Derived from this source file's own path: three levels up from tests/game/world is the root that
// holds the fuzz folder. Moving this file means changing the number of levels.
const std::filesystem::path kCorpus =
    std::filesystem::path(__FILE__).parent_path() / "../../../fuzz/corpus/load_object_from_memory";

class BitmapLandscapeClasses : public GameTest {
protected:
    // The base fixture's classes are queued first and the landscape unit is registered last, after
    // the scene's classes and unit.
    void QueueTestClasses() override
    {
        GameTest::QueueTestClasses();
        QueueSceneModuleClasses();
        RegisterSceneUnit();
        RegisterLandscapeUnit();
    }
    // The action class tables and the state manager singleton go before the base fixture is torn
    // down, so neither carries over into the next test.
    void TearDown() override
    {
        XActionClass::ReleaseClassTables();
        XStateManagerSingleton::Stop();
        GameTest::TearDown();
    }
};

std::string WriteFile(IXSerializable* pRoot)
{
    return ObjectFileBytes(pRoot);
}

// Binary mode keeps the bytes as stored. A seed that cannot be opened gives an empty string rather
// than an error, so a missing file shows up as a failed comparison in the caller.
std::string ReadSeed(const std::string& name)
{
    std::ifstream in(kCorpus / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both casts are unchecked, so the pointer must really belong to an XContainer. They go down
// through IXSerializable one step at a time, and a null pointer stays null.
XContainer* AsContainer(IUnknown* p) { return static_cast<XContainer*>(static_cast<IXSerializable*>(p)); }

// What one class is expected to be. The class object is held as a function to call, so it is
// fetched while a test runs and not while the static table is being built.
struct ClassRow {
    const GUID* pClassId;
    QimClass* (*pfnClass)();
    const char* pName;
    const char* pSeed;
    // The class id as the file stores it: the first three groups least significant byte first.
    uint8_t fileId[16];
};

// A further landscape class needs a row here and a seed file of the given name in the corpus,
// because the test below compares the written bytes with that file.
const ClassRow kClasses[] = {
    {&CLSID_XBitmapLandscape, &XBitmapLandscape::GetClassObject, "XBitmapLandscape", "landscape_bitmap",
     {0xAD, 0xE9, 0x0B, 0xA7, 0xDF, 0x52, 0xF2, 0x4D, 0x98, 0x10, 0xA5, 0xD1, 0xAF, 0x98, 0x68, 0x1D}},
    {&CLSID_XPCBitmapLandscape, &XPCBitmapLandscape::GetClassObject, "XPCBitmapLandscape", "landscape_pc_bitmap",
     {0x61, 0x14, 0x58, 0xDF, 0x36, 0xC2, 0x9C, 0x46, 0xB2, 0xFE, 0x49, 0x3B, 0x1E, 0x46, 0x04, 0x3A}},
    {&CLSID_XXenonBitmapLandscape, &XXenonBitmapLandscape::GetClassObject, "XXenonBitmapLandscape",
     "landscape_xenon_bitmap",
     {0x3B, 0xFE, 0xFB, 0xC8, 0x88, 0x23, 0x8C, 0x4B, 0xA9, 0x47, 0xAB, 0x15, 0x0A, 0x16, 0x18, 0xCF}},
    {&CLSID_XPSPBitmapImage, &XPSPBitmapImage::GetClassObject, "XPSPBitmapImage", "landscape_psp_image",
     {0xBB, 0xB3, 0x90, 0x96, 0x08, 0xB5, 0x6F, 0x41, 0x90, 0x60, 0x07, 0x83, 0x9D, 0xFC, 0x08, 0x54}},
    {&CLSID_XPSPBitmapLandscape, &XPSPBitmapLandscape::GetClassObject, "XPSPBitmapLandscape", "landscape_psp_bitmap",
     {0x44, 0x0D, 0x20, 0xB5, 0xF9, 0xE5, 0x9A, 0x4F, 0x8D, 0x69, 0x05, 0x47, 0x18, 0xE1, 0xD0, 0x5A}},
    {&CLSID_XPSPMultimapLandscape, &XPSPMultimapLandscape::GetClassObject, "XPSPMultimapLandscape",
     "landscape_psp_multimap",
     {0x78, 0x0F, 0x3F, 0x53, 0x94, 0xFA, 0x5C, 0x43, 0xA0, 0xE1, 0xA0, 0x6B, 0xFA, 0x3B, 0x80, 0xED}},
};

// Goes from id to object to file for each row: the factory must give an object of the very class
// object that the row names, and the file written from it must contain the class id.
TEST_F(BitmapLandscapeClasses, EachIsMadeByItsClassIdAndWrittenUnderIt)
{
    for (const ClassRow& row : kClasses) {
        SCOPED_TRACE(row.pName);
        QimPtr<IUnknown> made(Qimmo::GetInstance()->CreateInstance(*row.pClassId));
        ASSERT_TRUE(made);
        XContainer* object = AsContainer(made.get());
        EXPECT_EQ(object->GetClass(), row.pfnClass());
        EXPECT_STREQ(object->GetClass()->GetName(), row.pName);
        const std::string file = WriteFile(object);
        EXPECT_NE(file.find(std::string(reinterpret_cast<const char*>(row.fileId), 16)), std::string::npos);
        // The whole file must match, not just the id, so a change to the written format or to a
        // default field value fails here until the seed is renewed.
        EXPECT_EQ(file, ReadSeed(row.pSeed));
    }
}

// Indices count inherited fields too. Width and Height sit at 8 and 9, so eight fields come before
// them, and the classes built on XBitmapLandscape start their own at 10. XPSPBitmapImage starts at
// 0, having no inherited fields.
TEST_F(BitmapLandscapeClasses, FieldsFollowThoseOfTheShape)
{
    struct {
        QimClass* (*pfnClass)();
        uint32_t index;
        const char* pName;
        uint8_t flags;
    } const fields[] = {
        {&XBitmapLandscape::GetClassObject, 8, "Width", 0x08},
        {&XBitmapLandscape::GetClassObject, 9, "Height", 0x08},
        {&XPCBitmapLandscape::GetClassObject, 10, "GeometryChunks", 0x09},
        {&XPCBitmapLandscape::GetClassObject, 11, "ImageChunks", 0x09},
        {&XXenonBitmapLandscape::GetClassObject, 10, "GeometryChunks", 0x09},
        {&XXenonBitmapLandscape::GetClassObject, 11, "ImageChunks", 0x09},
        {&XPSPBitmapImage::GetClassObject, 0, "Type", 0x08},
        {&XPSPBitmapImage::GetClassObject, 1, "ImageData", 0x09},
        {&XPSPBitmapLandscape::GetClassObject, 10, "ImageChunks", 0x09},
        {&XPSPMultimapLandscape::GetClassObject, 10, "Type", 0x09},
        {&XPSPMultimapLandscape::GetClassObject, 11, "ImageData", 0x09},
    };
    for (const auto& f : fields) {
        QimClass* c = f.pfnClass();
        // The class is initialised before its fields are asked for. Both this check and the null
        // check below stop the test, because the lines after them use the descriptor.
        ASSERT_EQ(QimClass::Initialise(c), S_OK);
        const XFieldDescriptor* d = static_cast<XContainerClass*>(c)->GetField(f.index);
        ASSERT_NE(d, nullptr) << c->GetName() << " " << f.index;
        EXPECT_STREQ(d->GetName(), f.pName) << c->GetName();
        EXPECT_EQ(d->GetFlags(), f.flags) << c->GetName() << " " << f.pName;
    }
}

TEST_F(BitmapLandscapeClasses, NodeWithChunkStripsRoundTrips)
{
    // A node nobody has touched must start with zero sizes and empty lists; otherwise the values
    // read back later would prove little.
    QimPtr<XPCBitmapLandscape> fresh(QimNewContainer<XPCBitmapLandscape>());
    EXPECT_EQ(fresh->GetWidth(), 0u);
    EXPECT_EQ(fresh->GetHeight(), 0u);
    EXPECT_EQ(fresh->GetGeometryChunks().GetCount(), 0u);
    EXPECT_EQ(fresh->GetImageChunks().GetCount(), 0u);

    QimPtr<XPCBitmapLandscape> node(QimNewContainer<XPCBitmapLandscape>());
    node->SetWidth(1280);
    node->SetHeight(640);
    // The strips get the counts 10, 11 and 12. Being different, they show after loading that the
    // order was kept as well as the number.
    for (uint32_t i = 0; i < 3; ++i) {
        QimPtr<XTriangleStripSet> strip(QimNewContainer<XTriangleStripSet>());
        strip->SetPrimitiveCount(10 + i);
        ASSERT_EQ(node->GetGeometryChunks().Append(strip), S_OK);
    }
    const std::string file = WriteFile(node);
    // The bytes are compared before loading, so a failure here points to the writer and a failure
    // further down to the loader.
    EXPECT_EQ(file, ReadSeed("landscape_pc_bitmap_chunks"));
    QimPtr<IXSerializable> root;
    // root holds the reference to the loaded tree. The plain pointers loaded and back only borrow
    // it and are valid as long as root is.
    ASSERT_EQ(LoadObjectFromMemory(file.data(), static_cast<uint32_t>(file.size()), root.Receive()), S_OK);
    XContainer* loaded = static_cast<XContainer*>(root.get());
    // The cast below is unchecked, so the test must stop here if the file produced another class.
    ASSERT_EQ(loaded->GetClass(), XPCBitmapLandscape::GetClassObject());
    XPCBitmapLandscape* back = static_cast<XPCBitmapLandscape*>(loaded);
    EXPECT_EQ(back->GetWidth(), 1280u);
    EXPECT_EQ(back->GetHeight(), 640u);
    ASSERT_EQ(back->GetGeometryChunks().GetCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(back->GetGeometryChunks()[i]->GetPrimitiveCount(), 10 + i);
    EXPECT_EQ(back->GetImageChunks().GetCount(), 0u);
}

}  // namespace
