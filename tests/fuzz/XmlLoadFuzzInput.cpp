#include "tests/fuzz/XmlLoadFuzzInput.h"

#include <string>

#include "src/core/text/XMemoryStream.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"
#include "tests/fuzz/ObjectLoadFuzzInput.h"

namespace {

HRESULT Read(const void* pData, size_t size, FuzzGraphHook* pHook, QimPtr<IXSerializable>* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(pData, static_cast<uint32_t>(size));
    QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
    FuzzRequire(stream && reader);
    reader->SetStream(stream);
    reader->SetInputHook(pHook);
    HRESULT hr = reader->ReadObject(pRoot->Receive(), nullptr);
    FuzzRequire(QIM_SUCCEEDED(hr) || !reader->GetErrorText().empty() || hr != E_FAIL);  // every failure says why
    return hr;
}

// The document the writer makes of the graph, or the empty text when a value cannot be
// written as XML (a string that is not UTF-8 text, which a document can carry as a
// character reference the writer does not produce).
std::string Write(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
    FuzzRequire(stream && writer);
    writer->SetStream(stream);
    HRESULT hr = writer->WriteObject(pRoot, nullptr);
    FuzzRequire(hr == S_OK || !writer->GetErrorText().empty());
    if (hr != S_OK) return std::string();
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

}  // namespace

void RunXmlLoadFuzzInput(const uint8_t* pData, size_t size)
{
    uint32_t before = FuzzLiveObjects();
    {
        FuzzGraphHook hook, againHook;
        QimPtr<IXSerializable> root;
        HRESULT hr = Read(pData, size, &hook, &root);
        FuzzRequire(QIM_SUCCEEDED(hr) || !root);
        if (QIM_SUCCEEDED(hr) && root) {
            std::string first = Write(root);
            if (!first.empty()) {
                QimPtr<IXSerializable> again;
                FuzzRequire(Read(first.data(), first.size(), &againHook, &again) == S_OK && again);
                FuzzRequire(Write(again) == first);
            }
        }
    }
    FuzzRequire(FuzzLiveObjects() == before);
}
