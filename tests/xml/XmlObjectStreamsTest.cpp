#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BinaryTestClasses.h"
#include "TestEngine.h"
#include "XMemoryStream.h"
#include "XXmlModule.h"
#include "XXmlObjectIn.h"
#include "XXmlObjectOut.h"
#include "XmlTestClasses.h"

namespace {

struct HookLog : IXObjectInputHook {
    HRESULT HandleObjectReadEvent(uint32_t, IXSerializable*) override { return S_OK; }
    HRESULT HandleReservedEvent(uint32_t, IXSerializable*) override { return S_OK; }
    HRESULT HandleUnknownFieldEvent(IXSerializable*, const char* pName) override
    {
        unknown.push_back(pName);
        return S_OK;
    }
    HRESULT HandleMissingFieldEvent(IXSerializable*, const char* pName) override
    {
        missing.push_back(pName);
        return S_OK;
    }
    std::vector<std::string> unknown, missing;
};

std::string StreamText(XMemoryStream* stream)
{
    XStreamBuffer buffer{};
    XStreamStat stat{};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

class XmlObjectStreamsTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueXmlModuleClasses();
        RegisterXmlUnit();
        QueueXmlTestClasses();
        QueueBinaryTestClasses();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }

    std::string Write(IXSerializable* root, bool skipDefaults = true)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
        writer->SetStream(stream);
        writer->SetSkipDefaults(skipDefaults);
        EXPECT_EQ(writer->WriteObject(root, nullptr), S_OK);
        return StreamText(stream);
    }
    HRESULT Read(const std::string& text, IXSerializable** ppRoot, IXObjectInputHook* hook = nullptr)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(text.data(), static_cast<uint32_t>(text.size()));
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        reader->SetStream(stream);
        reader->SetInputHook(hook);
        return reader->ReadObject(ppRoot, nullptr);
    }
    static XmlTestNode* NewNode() { return QimNewContainer<XmlTestNode>(); }
};

TEST_F(XmlObjectStreamsTest, Probe)
{
    QimPtr<XmlTestNode> a = NewNode(), b = NewNode();
    a->SetName("a<b&c");
    a->SetCount(3);
    a->SetScale(0.1f);
    a->SetPosition({1, 2.5f, -3});
    a->SetBlend(2);
    int32_t* v = a->m_Values.MakeWritable(3);
    v[0] = 1; v[1] = -2; v[2] = 300;
    uint8_t* d = a->m_Data.MakeWritable(100);
    for (int i = 0; i < 100; ++i) d[i] = static_cast<uint8_t>(i);
    a->SetLink(b);
    b->SetName("b");
    printf("%s", Write(a).c_str());
}

}  // namespace
