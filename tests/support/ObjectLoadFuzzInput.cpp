/*
 * Loads the input bytes as an object file and, when that works, writes the graph, loads the result
 * and writes it once more. The two written files are compared with each other, because accepted
 * input need not be byte for byte what the writer would make. Around all this the live objects of
 * the listed classes are counted, so a reference leaked by the loader or the writer shows as a
 * difference. Each check goes through Require, which ends the process.
 */
#include "ObjectLoadFuzzInput.h"

#include <cstdlib>
#include <cstring>

#include "BinaryTestClasses.h"
#include "ObjectFileLoading.h"
#include "XBinaryObjectOut.h"
#include "XMemoryStream.h"

namespace {

// The table is built on the first call, not during static initialisation. The closing null is what
// ends the loops over it.
QimClass* const* FuzzClasses()
{
    static QimClass* const s_classes[] = {TestContainer::GetClassObject(), TestLibrary::GetClassObject(),
                                          TestClip::GetClassObject(),      TestChannel::GetClassObject(),
                                          TestAttributeMap::GetClassObject(), nullptr};
    return s_classes;
}

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG.
void Require(bool condition)
{
    if (!condition) std::abort();
}

uint32_t LiveObjects(QimClass* const* ppClasses)
{
    uint32_t n = 0;
    for (QimClass* const* c = ppClasses; *c; ++c) n += (*c)->GetLiveCount();
    return n;
}

// The file the writer makes of the graph.
QimPtr<XMemoryStream> WriteFile(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    Require(stream && writer);
    writer->SetStream(stream);
    Require(writer->WriteObject(pRoot, nullptr) == S_OK);
    return stream;
}

// Sizes are compared first, so memcmp never runs past the shorter file; for two empty files it is
// not called at all.
bool SameBytes(XMemoryStream* a, XMemoryStream* b)
{
    XStreamBuffer ba = {}, bb = {};
    XStreamStat sa = {}, sb = {};
    a->GetBuffer(&ba);
    b->GetBuffer(&bb);
    a->Stat(&sa);
    b->Stat(&sb);
    return sa.uSize == sb.uSize && (sa.uSize == 0 || std::memcmp(ba.pBytes, bb.pBytes, sa.uSize) == 0);
}

// Reads back a file the writer has just made, so here, unlike with the fuzzed bytes, a refusal is
// a broken expectation.
QimPtr<IXSerializable> Load(XMemoryStream* pFile)
{
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    pFile->GetBuffer(&buffer);
    pFile->Stat(&stat);
    QimPtr<IXSerializable> root;
    Require(LoadObjectFromMemory(buffer.pBytes, stat.uSize, root.Receive()) == S_OK);
    return root;
}

}  // namespace

void QueueObjectLoadFuzzClasses()
{
    for (QimClass* const* c = FuzzClasses(); *c; ++c) QimClass::QueueRegistration(*c);
}

void RunObjectLoadFuzzInput(const uint8_t* pData, size_t size) { RunObjectLoadFuzzInput(pData, size, FuzzClasses()); }

void RunObjectLoadFuzzInput(const uint8_t* pData, size_t size, QimClass* const* ppClasses)
{
    // Taken as a baseline, so objects that were alive before this input do not count as leaks.
    uint32_t before = LiveObjects(ppClasses);
    {
        // The smart pointers live in this inner block so that their references are gone before the
        // final count.
        QimPtr<IXSerializable> root;
        HRESULT hr = LoadObjectFromMemory(pData, static_cast<uint32_t>(size), root.Receive());
        // A failed load must not hand out a half-built root.
        Require(QIM_SUCCEEDED(hr) || !root);
        if (QIM_SUCCEEDED(hr)) {
            QimPtr<XMemoryStream> first = WriteFile(root);
            QimPtr<IXSerializable> again = Load(first);
            QimPtr<XMemoryStream> second = WriteFile(again);
            Require(SameBytes(first, second));
        }
    }
    Require(LiveObjects(ppClasses) == before);
}
