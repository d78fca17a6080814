/*
 * Loads an object graph from a file or a memory block by creating a new binary reader, attaching
 * the input, asking it for the root object and detaching the input again. The path loaders end in
 * ReadGraph, which can put a buffered stream between file and reader; the memory loader hands its
 * block straight to the concrete reader. Each load has its own reader, so no state passes from one
 * load to the next.
 */
#include "src/core/serial/ObjectFileLoading.h"

#include "src/core/serial/XBinaryObjectIn.h"
#include "src/core/storage/XEngineSettings.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XStoragePaths.h"
#include "src/core/text/XBufferedStream.h"

namespace {

// Reads one graph from the stream with a new reader, through a buffered stream when asked.
HRESULT ReadGraph(IXStream* pSource, bool buffered, IXSerializable** ppObject)
{
    QimPtr<IXObjectInputStream> pReader = CreateBinaryObjectIn();
    if (!pReader) return E_FAIL;
    QimPtr<IXStream> pInput = pSource;
    if (buffered) {
        QimPtr<IUnknown> pUnknown = QimCreateInstance(CLSID_XBufferedStream);
        QimPtr<IXStream> pBuffered;
        if (!pUnknown || QIM_FAILED(pUnknown->QueryInterface(IID_IXStream, reinterpret_cast<void**>(pBuffered.Receive()))))
            return E_FAIL;
        static_cast<XBufferedStream*>(pBuffered.get())->SetStream(pSource);
        pInput = pBuffered;
    }
    HRESULT hr = pReader->SetStream(pInput);
    if (QIM_FAILED(hr)) return hr;
    hr = pReader->ReadObject(ppObject, nullptr);
    // Detached whether or not the read succeeded, and hr keeps the result of ReadObject. The
    // source can be the XFile local to LoadObjectFromFileBuffered, which ends soon after this
    // returns.
    pReader->SetStream(nullptr);
    return hr;
}

}  // namespace

IXObjectInputStream* CreateBinaryObjectIn()
{
    IUnknown* pUnknown = QimCreateInstance(CLSID_XBinaryObjectIn);
    // The identity of a reader is its input-stream part.
    return static_cast<IXObjectInputStream*>(pUnknown);
}

HRESULT LoadObjectFromFile(const char* pPath, IXSerializable** ppObject)
{
    uint32_t buffering = 0xFFFFFFFFu;  // a missing setting means buffered reading
    GetEngineSetting("QIM.FileBuffering", &buffering);
    return LoadObjectFromFileBuffered(pPath, buffering, ppObject);
}

HRESULT LoadObjectFromFileBuffered(const char* pPath, uint32_t buffering, IXSerializable** ppObject)
{
    if (!ppObject) return E_POINTER;
    *ppObject = nullptr;
    XFile file;
    HRESULT hr = file.Open(pPath, kStorageRead);
    if (QIM_FAILED(hr)) return hr;
    return ReadGraph(&file, buffering != 0, ppObject);
}

HRESULT LoadObjectFromMemory(const void* pData, uint32_t length, IXSerializable** ppObject)
{
    if (!ppObject) return E_POINTER;
    *ppObject = nullptr;
    QimPtr<IXObjectInputStream> pReader = CreateBinaryObjectIn();
    if (!pReader) return E_FAIL;
    // The block outlives the load, so the reader works on it in place.
    auto* pBinary = static_cast<XBinaryObjectIn*>(pReader.get());
    // A null block is read as zero bytes whatever length says: null with length 100 becomes the
    // address of s_empty with length 0. The load thus never passes the null pointer that detaches
    // the reader below.
    static const uint8_t s_empty = 0;
    HRESULT hr = pBinary->SetMemory(pData ? pData : &s_empty, pData ? length : 0);
    if (QIM_FAILED(hr)) return hr;
    hr = pReader->ReadObject(ppObject, nullptr);
    pBinary->SetMemory(nullptr, 0);
    return hr;
}
