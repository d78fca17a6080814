/*
 * Loads the worked-example library from disk and from memory and checks that the same small object
 * graph comes back. Files go into the test's game folder and are then loaded by bare name, with
 * buffering off and on. The failure cases check both the returned code and that the caller's root
 * pointer ends up null.
 */
#include "src/core/serial/ObjectFileLoading.h"

#include <gtest/gtest.h>

#include "src/core/serial/XBinaryObjectIn.h"
#include "tests/core/serial/WorkedExampleFile.h"
#include "tests/support/BinaryTestClasses.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestEngine.h"

namespace {

class ObjectFileLoadingTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueBinaryTestClasses(); }

    static void ExpectWorkedExample(IXSerializable* pRoot)
    {
        // The assertions here leave this helper and not the calling test. The exact class match
        // comes before the cast because the cast itself checks nothing.
        ASSERT_TRUE(pRoot);
        ASSERT_EQ(pRoot->GetClass(), TestLibrary::GetClassObject());
        auto* library = static_cast<TestLibrary*>(pRoot);
        EXPECT_EQ(library->name, "Anims");
        ASSERT_EQ(library->clips.GetCount(), 1u);
        EXPECT_EQ(static_cast<TestClip*>(library->clips[0])->name, "Walk");
    }

    StorageTestFolders m_folders;
};

TEST_F(ObjectFileLoadingTest, FileLoadsStraightAndBuffered)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/lib.bin", WorkedExampleFile());
    for (uint32_t buffering : {0u, 1u}) {
        SCOPED_TRACE(buffering);
        QimPtr<IXSerializable> root;
        ASSERT_EQ(LoadObjectFromFileBuffered("lib.bin", buffering, root.Receive()), S_OK);
        ExpectWorkedExample(root);
    }
    QimPtr<IXSerializable> root;
    ASSERT_EQ(LoadObjectFromFile("lib.bin", root.Receive()), S_OK);  // the game's setting: 0
    ExpectWorkedExample(root);
}

TEST_F(ObjectFileLoadingTest, TruncatedFileFailsBothWays)
{
    StorageTestFolders::WriteFile(m_folders.Game() + "/cut.bin", WorkedExampleFile().substr(0, 340));
    for (uint32_t buffering : {0u, 1u}) {
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromFileBuffered("cut.bin", buffering, root.Receive()), kStreamEndOfData);
        EXPECT_FALSE(root);
    }
}

TEST_F(ObjectFileLoadingTest, MissingFileFailsBeforeAnythingIsMade)
{
    QimClass* reader = XBinaryObjectIn::GetClassObject();
    // Read beforehand because an earlier test in the same process may already have initialised the
    // class.
    bool wasInitialised = reader->IsInitialised();
    // A non-null start value shows that the loader itself clears the output when it fails.
    IXSerializable* root = reinterpret_cast<IXSerializable*>(1);
    EXPECT_EQ(LoadObjectFromFileBuffered("missing.bin", 1, &root), static_cast<HRESULT>(0x90000004u));
    EXPECT_EQ(root, nullptr);
    // A reader made once initialises its class; none was made.
    EXPECT_EQ(reader->IsInitialised(), wasInitialised);
}

TEST_F(ObjectFileLoadingTest, MemoryLoadWorksOnItsOwnCopy)
{
    auto* block = new std::string(WorkedExampleFile());
    QimPtr<IXSerializable> root;
    ASSERT_EQ(LoadObjectFromMemory(block->data(), static_cast<uint32_t>(block->size()), root.Receive()), S_OK);
    // Freed before the graph is inspected, so names or clips still pointing into the block would
    // be caught.
    delete block;
    ExpectWorkedExample(root);
    EXPECT_EQ(LoadObjectFromMemory(nullptr, 0, root.Receive()), kStreamEndOfData);
    EXPECT_FALSE(root);
}

TEST_F(ObjectFileLoadingTest, CreatedReaderIsIdleWithCountZero)
{
    IXObjectInputStream* reader = CreateBinaryObjectIn();
    ASSERT_TRUE(reader);
    // AddRef returns the count before the increment, so 0 means the factory hands over no
    // reference.
    EXPECT_EQ(reader->AddRef(), 0);
    EXPECT_EQ(static_cast<XBinaryObjectIn*>(reader)->GetState(), XBinaryObjectIn::kStateIdle);
    reader->Release();
}

}  // namespace
