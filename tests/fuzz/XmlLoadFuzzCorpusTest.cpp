// Replays the XML object file fuzzer's corpus: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include "src/core/text/XMemoryStream.h"
#include "src/xml/XXmlObjectIn.h"
#include "tests/fuzz/FuzzCorpusTest.h"
#include "tests/fuzz/XmlLoadFuzzInput.h"

namespace {

using XmlLoadFuzzCorpusTest = FuzzCorpusTest;

TEST_F(XmlLoadFuzzCorpusTest, EveryInputReadsOrFailsCleanly)
{
    EXPECT_GE(Replay("xml_object_in", RunXmlLoadFuzzInput), 4u);
}

TEST_F(XmlLoadFuzzCorpusTest, SeedDocumentsRead)
{
    for (const char* name : {"library", "header_and_attributes", "scene_bundle", "every_value_type"}) {
        SCOPED_TRACE(name);
        std::string bytes = ReadFile(Corpus("xml_object_in") / name);
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        reader->SetStream(stream);
        FuzzGraphHook hook;  // one of them holds a cycle
        reader->SetInputHook(&hook);
        QimPtr<IXSerializable> root;
        EXPECT_EQ(reader->ReadObject(root.Receive(), nullptr), S_OK) << reader->GetErrorText();
        EXPECT_TRUE(root);
    }
}

}  // namespace
