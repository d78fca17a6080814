/*
 * Runs one input through the XML reader and checks three rules: a failed read hands out no root, a
 * document that was read writes the same text again after a second read, and no object stays alive
 * afterwards. Read and Write set up a new stream and a new reader or writer on each call, so
 * nothing carries over between the passes.
 */
#include "XmlLoadFuzzInput.h"

#include <cstdlib>
#include <string>

#include "BinaryTestClasses.h"
#include "ObjectLoadFuzzInput.h"
#include "XMemoryStream.h"
#include "XXmlModule.h"
#include "XXmlObjectIn.h"
#include "XXmlObjectOut.h"

namespace {

void Require(bool condition)
{
    // abort also works in builds where NDEBUG turns assert off, and a fuzzer records it as a
    // crash.
    if (!condition) std::abort();
}

uint32_t LiveObjects()
{
    uint32_t n = 0;
    // Only these four classes are counted; a leaked object of another class would not show.
    for (QimClass* c : {TestLibrary::GetClassObject(), TestClip::GetClassObject(), TestChannel::GetClassObject(),
                        TestAttributeMap::GetClassObject()})
        n += c->GetLiveCount();
    return n;
}

HRESULT Read(const void* pData, size_t size, IXSerializable** ppRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(pData, static_cast<uint32_t>(size));
    QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
    Require(stream && reader);
    reader->SetStream(stream);
    return reader->ReadObject(ppRoot, nullptr);
}

std::string Write(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
    Require(stream && writer);
    writer->SetStream(stream);
    Require(writer->WriteObject(pRoot, nullptr) == S_OK);
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

}  // namespace

void QueueXmlLoadFuzzClasses()
{
    QueueObjectLoadFuzzClasses();
    QueueXmlModuleClasses();
}

void RunXmlLoadFuzzInput(const uint8_t* pData, size_t size)
{
    uint32_t before = LiveObjects();
    {
        QimPtr<IXSerializable> root;
        HRESULT hr = Read(pData, size, root.Receive());
        // Success with a null root is allowed: a document without objects has nothing to hand out.
        Require(QIM_SUCCEEDED(hr) || !root);
        if (QIM_SUCCEEDED(hr) && root) {
            std::string first = Write(root);
            QimPtr<IXSerializable> again;
            Require(Read(first.data(), first.size(), again.Receive()) == S_OK && again);
            // The comparison is with the first output, not the input, whose quotes, indentation
            // and field order may differ from the writer's.
            Require(Write(again) == first);
        }
    }
    // root and again are released when the inner block ends, so a higher count is a leak.
    Require(LiveObjects() == before);
}
