/*
 * Loads the input as an object graph, writes it to a first file, loads that and writes a second,
 * then compares the two files; the input's own bytes are never compared. The live-object count
 * taken before and after shows whether the graphs were freed. The class queueing, preparation and
 * counting here also serve the other fuzz inputs and must be done before the first count, or
 * objects kept for the whole process would look like leaks.
 */
#include "tests/fuzz/ObjectLoadFuzzInput.h"

#include <cstdlib>
#include <cstring>

#include "src/core/object/QimEngine.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectIn.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/actions/XTransparencyActions.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XShader.h"
#include "tests/support/BinaryTestClasses.h"
#include "tools/ObjectFileTool.h"

namespace {

// The file the writer makes of the graph.
QimPtr<XMemoryStream> WriteFile(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    FuzzRequire(stream && writer);
    writer->SetStream(stream);
    FuzzRequire(writer->WriteObject(pRoot, nullptr) == S_OK);
    return stream;
}

// Sizes are compared first, and two empty streams are equal without their buffer pointers being
// read.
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

// The graph outlives this call, so the hook is passed in by the caller and lives as long as the
// graph does.
HRESULT Load(const void* pData, size_t size, FuzzGraphHook* pHook, QimPtr<IXSerializable>* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(pData, static_cast<uint32_t>(size));
    QimPtr<IXObjectInputStream> reader = CreateBinaryObjectIn();
    FuzzRequire(stream && reader);
    reader->SetStream(stream);
    reader->SetInputHook(pHook);
    return reader->ReadObject(pRoot->Receive(), nullptr);
}

}  // namespace

void FuzzRequire(bool condition)
{
    if (!condition) std::abort();
}

uint32_t FuzzLiveObjects()
{
    uint32_t n = 0;
    // Initialised classes and those still only registered are walked as two separate lists, and
    // the sum covers both.
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered()) n += c->GetLiveCount();
    for (QimClass* c = QimClass::GetFirstRegistered(); c; c = c->GetNextRegistered()) n += c->GetLiveCount();
    return n;
}

void QueueObjectLoadFuzzClasses()
{
    QueueObjectFileClasses();
    QueueBinaryTestClasses();
}

// Queueing comes before the engine starts, and the classes are prepared only if the start returned
// S_OK.
bool StartObjectFuzzEngine()
{
    QueueObjectFileToolModules();
    QueueBinaryTestClasses();
    return QimInitialise(0) == S_OK && PrepareObjectFuzzClasses() == S_OK;
}

HRESULT PrepareObjectFuzzClasses()
{
    HRESULT hr = QimClass::InitialiseAll();
    // Its attributes stay shared once it has been made, whoever makes it.
    QimPtr<XInitTransparencyAction> transparency = QimNewObject<XInitTransparencyAction>();
    return hr;
}

void RunObjectLoadFuzzInput(const uint8_t* pData, size_t size)
{
    uint32_t before = FuzzLiveObjects();
    {
        // Declared before the roots, so the hooks are destroyed after the root pointers have let
        // go of their graphs.
        FuzzGraphHook hook, againHook;
        QimPtr<IXSerializable> root;
        HRESULT hr = Load(pData, size, &hook, &root);
        FuzzRequire(QIM_SUCCEEDED(hr) || !root);
        // Success without a root is allowed and has nothing to write back.
        if (QIM_SUCCEEDED(hr) && root) {
            QimPtr<XMemoryStream> first = WriteFile(root);
            XStreamBuffer buffer = {};
            XStreamStat stat = {};
            first->GetBuffer(&buffer);
            first->Stat(&stat);
            QimPtr<IXSerializable> again;
            // Stricter than the first load: a file the writer made must give exactly S_OK and a
            // root.
            FuzzRequire(Load(buffer.pBytes, stat.uSize, &againHook, &again) == S_OK && again);
            QimPtr<XMemoryStream> second = WriteFile(again);
            FuzzRequire(SameBytes(first, second));
        }
    }
    FuzzRequire(FuzzLiveObjects() == before);
}
