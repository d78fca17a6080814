// An XML object file larger than the read buffer's window, loaded from inside a zip archive:
// the reader's second pass seeks the member back to its start.
#include <gtest/gtest.h>

#include <string>

#include "src/core/storage/XMultiStorage.h"
#include "src/core/text/XMemoryStream.h"
#include "src/xml/XXmlModule.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"
#include "src/zip/XZipArchive.h"
#include "src/zip/XZipManager.h"
#include "src/zip/XZipModule.h"
#include "tests/support/BinaryTestClasses.h"
#include "tests/support/TestEngine.h"
#include "tests/zip/ZipTestArchives.h"

namespace {

// Fixture for loading objects through the engine's default storage, which a test replaces with its
// own chain of archives.
class XmlInZipTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        // Both sides of the round trip need their classes: zip to open the archive, XML to write
        // and read the document, and the test objects it holds.
        QueueZipModuleClasses();
        QueueXmlModuleClasses();
        QueueBinaryTestClasses();
    }
    void TearDown() override
    {
        // The default storage is global state: cleared here, so the test's chain does not stay
        // installed for whatever runs next.
        SetDefaultStorage(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(XmlInZipTest, LargeDocumentLoadsFromAnArchive)
{
    // Declared outside the block so that the text outlives the library, writer and stream that
    // made it; the load below starts from bytes alone.
    std::string document;
    {
        QimPtr<TestLibrary> library = QimNewObject<TestLibrary>();
        library->name = "big";
        for (int i = 0; i < 800; ++i) {
            QimPtr<TestClip> clip = QimNewObject<TestClip>();
            clip->name = ("clip number " + std::to_string(i)).c_str();
            // Eighths are exact in binary floating point, so the last clip's 799 / 8 = 99.875 can
            // be compared for equality after the trip through text.
            clip->duration = static_cast<float>(i) / 8;
            library->clips.Append(clip);
        }
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
        writer->SetStream(stream);
        ASSERT_EQ(writer->WriteObject(library, nullptr), S_OK);
        XStreamBuffer buffer{};
        XStreamStat stat{};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        // The buffer carries the pointer and the stat the length; the bytes are copied before the
        // stream goes away.
        document.assign(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    }
    // Guards the premise: below 196608 bytes the document might no longer outgrow the read window,
    // and the test would pass without exercising the seek.
    ASSERT_GT(document.size(), 3u * 65536);
    std::string bytes = MakeZip(ZipMaker::kPythonDeflated, {{"Particles/Big.xml", document}});
    QimPtr<XMemoryStream> file = XMemoryStream::CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    QimPtr<XZipArchive> archive;
    ASSERT_EQ(XZipManager::Get()->OpenArchiveFromStream(file, archive.Receive()), S_OK);
    QimPtr<IXMultiStorage> chain = static_cast<IXMultiStorage*>(QimCreateInstance(CLSID_XMultiStorage));
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->InsertStorage(archive), S_OK);
    SetDefaultStorage(chain);

    QimPtr<IXSerializable> root;
    // The path must equal the member name given to MakeZip, as the object is looked up through the
    // default storage.
    ASSERT_EQ(LoadObjectFromXmlFile("Particles/Big.xml", root.Receive()), S_OK);
    // The type is checked before the static_cast below, which does not check it.
    ASSERT_TRUE(root && TestIsA(root, TestLibrary::GetClassObject()));
    auto* library = static_cast<TestLibrary*>(root.get());
    EXPECT_STREQ(library->name.c_str(), "big");
    // An assertion, not an expectation: clips[799] is read next.
    ASSERT_EQ(library->clips.GetCount(), 800u);
    auto* last = static_cast<TestClip*>(library->clips[799]);
    EXPECT_STREQ(last->name.c_str(), "clip number 799");
    EXPECT_EQ(last->duration, 799.0f / 8);
}

}  // namespace
