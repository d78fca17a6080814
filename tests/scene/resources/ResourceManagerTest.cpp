// The named resource manager: images loaded once by name whatever the case, from an image
// object file or a TGA file, graph sets handed out with the caller's reference, the purge of
// what only the manager holds, and the shared attribute list.
#include <gtest/gtest.h>

#include <string>

#include "src/core/object/Qimmo.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "tests/scene/SceneTest.h"
#include "tests/support/ObjectFileBytes.h"
#include "tests/support/StorageTestFolders.h"

namespace {

// A 2 x 2 TGA of 24 bits: header, then blue, green, red per pixel, bottom row first.
const std::string kTga = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x18\0", 18) + std::string(12, '\x40');

class ResourceManager : public SceneTest {
protected:
    void QueueSceneTestClasses() override { QimClass::QueueRegistration(XMemoryStream::GetClassObject()); }
    void SetUp() override
    {
        SceneTest::SetUp();
        manager = GetResourceManager();
        ASSERT_TRUE(manager);
    }
    void TearDown() override
    {
        manager = nullptr;
        SceneTest::TearDown();
    }
    static std::string Bytes(IXSerializable* pRoot)
    {
        return ObjectFileBytes(pRoot);
    }
    std::string Game(const std::string& name) const { return folders.Game() + "/" + name; }

    StorageTestFolders folders;
    QimPtr<IXResourceManager> manager;
};

TEST_F(ResourceManager, ImagesLoadOnceWhateverTheCaseAndGoAtPurge)
{
    StorageTestFolders::WriteFile(Game("Logo.tga"), kTga);
    QimPtr<XImage> stored = QimNewContainer<XImage>();
    stored->SetWidth(3);
    StorageTestFolders::WriteFile(Game("Icon.qim"), Bytes(stored));

    QimPtr<XImage> a, b, c, d;
    ASSERT_EQ(manager->GetImage(Game("Logo.tga").c_str(), a.Receive()), S_OK);
    EXPECT_EQ(a->GetWidth(), 2u);
    EXPECT_EQ(a->GetName(), XString(Game("Logo.tga").c_str()));
    ASSERT_EQ(manager->GetImage(Game("LOGO.TGA").c_str(), b.Receive()), S_OK) << "found by name, not loaded";
    EXPECT_EQ(a.get(), b.get());
    ASSERT_EQ(manager->GetImage(Game("Icon").c_str(), c.Receive()), S_OK) << "from Icon.qim";
    EXPECT_EQ(c->GetWidth(), 3u);
    ASSERT_EQ(manager->GetImage(Game("ICON").c_str(), d.Receive()), S_OK);
    EXPECT_EQ(c.get(), d.get());
    EXPECT_EQ(manager->GetImageCount(), 2u);

    manager->Purge(false);
    EXPECT_EQ(manager->GetImageCount(), 2u) << "held by the test";
    a = nullptr;
    b = nullptr;
    manager->Purge(false);
    EXPECT_EQ(manager->GetImageCount(), 1u);
    manager->Purge(true);
    EXPECT_EQ(manager->GetImageCount(), 0u);
    EXPECT_EQ(c->GetWidth(), 3u) << "the caller's reference keeps it";
}

TEST_F(ResourceManager, RefusedImagesAndNames)
{
    QimPtr<XImage> image;
    EXPECT_EQ(manager->GetImage(nullptr, image.Receive()), E_INVALIDARG);
    EXPECT_EQ(manager->GetImage("x", nullptr), E_INVALIDARG);
    EXPECT_EQ(manager->AddImage("x", nullptr), E_INVALIDARG);
    EXPECT_LT(manager->GetImage(Game("absent.tga").c_str(), image.Receive()), 0);
    // An object file that holds no image, a file that is no TGA by name, and one by name
    // whose bytes are no TGA.
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    StorageTestFolders::WriteFile(Game("group.qim"), Bytes(group));
    EXPECT_EQ(manager->GetImage(Game("group").c_str(), image.Receive()), E_FAIL);
    StorageTestFolders::WriteFile(Game("picture.png"), kTga);
    EXPECT_EQ(manager->GetImage(Game("picture.png").c_str(), image.Receive()), E_FAIL);
    StorageTestFolders::WriteFile(Game("broken.tga"), kTga.substr(0, 20));
    EXPECT_EQ(manager->GetImage(Game("broken.tga").c_str(), image.Receive()), E_FAIL);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(manager->GetImageCount(), 0u);

    // A name of 251 characters goes straight to the raw file.
    const std::string longName = Game(std::string(251 - folders.Game().size() - 5, 'z') + ".tga");
    ASSERT_EQ(longName.size(), 251u);
    StorageTestFolders::WriteFile(longName, kTga);
    StorageTestFolders::WriteFile(longName + ".qim", "not read");
    EXPECT_EQ(manager->GetImage(longName.c_str(), image.Receive()), S_OK);

    manager->SetRequestHandler(nullptr);
    EXPECT_EQ(manager->GetImage(Game("other.tga").c_str(), image.Receive()), E_FAIL) << "no handler";
}

TEST_F(ResourceManager, GraphSetsComeWithTheCallersReference)
{
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_XGraphSet);
    void* p = nullptr;
    ASSERT_EQ(made->QueryInterface(IID_IXGraphSet, &p), S_OK);
    QimPtr<IXGraphSet> set;
    set.Attach(static_cast<IXGraphSet*>(p));
    QimPtr<XGroup> node = QimNewContainer<XGroup>();
    set->AddGraph(&GUID_GeometryGraph, node.get(), "node");
    StorageTestFolders::WriteFile(Game("mesh.qim"), Bytes(set));

    QimPtr<IXGraphSet> first, second;
    ASSERT_EQ(manager->GetGraphSet(Game("mesh.qim").c_str(), first.Receive()), S_OK);
    ASSERT_EQ(manager->GetGraphSet(Game("MESH.QIM").c_str(), second.Receive()), S_OK);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(first->GetGraphCount(), 1u);
    // The manager's reference and the two of the callers.
    EXPECT_EQ(first->AddRef(), 3u);
    first->Release();
    first = nullptr;
    second = nullptr;
    manager->Purge(false);
    EXPECT_EQ(manager->GetGraphSetCount(), 0u);

    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    StorageTestFolders::WriteFile(Game("group.qim"), Bytes(group));
    EXPECT_EQ(manager->GetGraphSet(Game("group.qim").c_str(), first.Receive()), E_FAIL);
}

TEST_F(ResourceManager, ShareObjectHandsOutTheFirstEqualOne)
{
    QimPtr<XCullFace> a = QimNewAttribute<XCullFace>();
    QimPtr<XCullFace> b = QimNewAttribute<XCullFace>();
    QimPtr<XCullFace> c = QimNewAttribute<XCullFace>();
    // The class's prototype default was registered as its class was initialised.
    const uint32_t before = manager->GetSharedCount();
    EXPECT_EQ(before, 1u);
    a->SetCullMode(kCullModeOff);
    b->SetCullMode(kCullModeOff);
    c->SetCullMode(kCullModeFront);
    EXPECT_EQ(ShareAttribute(a), a.get());
    EXPECT_EQ(manager->ShareObject(b), a.get()) << "equal: the registered one";
    EXPECT_EQ(ShareAttribute(c), c.get());
    EXPECT_EQ(manager->GetSharedCount(), before + 2);
    EXPECT_EQ(a->m_uRefCount, 2u);
    EXPECT_EQ(b->m_uRefCount, 1u) << "one handed back unregistered gains no reference";
    EXPECT_EQ(ShareAttribute(nullptr), nullptr);
    a = nullptr;
    c = nullptr;
    manager->Purge(false);
    EXPECT_EQ(manager->GetSharedCount(), before) << "the prototypes are held by the state manager";
}

}  // namespace
