/*
 * Loads images and graph sets from storage by name for the resource manager. An image request
 * tries the serialized object file first and falls back to reading the whole named file into
 * memory and decoding it as TGA, while a graph set has only the object-file route. Both results
 * leave with a reference that belongs to the caller, and the out pointer is null on failure once
 * the arguments have been accepted.
 */
#include "src/scene/resources/XResourceRequestHandler.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "src/core/object/Qimmo.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/storage/IXStorage.h"
#include "src/core/storage/XStoragePaths.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/images/XTgaLoader.h"

QIM_DEFINE_GUID(IID_IXResourceRequestHandler, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x22);
QIM_DEFINE_GUID(CLSID_XResourceRequestHandler, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x22);

QIM_BEGIN_INTERFACE_MAP(XResourceRequestHandler)
QIM_INTERFACE_ENTRY(IID_IXResourceRequestHandler, IXResourceRequestHandler)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(XResourceRequestHandler, XResourceRequestHandler, &CLSID_XResourceRequestHandler, kClassKindPlain,
                    nullptr)

namespace {

// Longest name that still gets the ".qim" object-file attempt.
constexpr size_t kMaxObjectImageName = 250;

bool IsTgaName(const char* pName)
{
    // Only the text after the last dot counts: "wall.TGA" matches, while "wall.tga.bak" and a name
    // without a dot do not.
    const char* dot = std::strrchr(pName, '.');
    return dot && strcasecmp(dot + 1, "tga") == 0;
}

}  // namespace

HRESULT XResourceRequestHandler::LoadImage(const char* pName, XImage** ppImage)
{
    if (!pName || !ppImage) return E_INVALIDARG;
    *ppImage = nullptr;
    // A null result is not remembered, so the next call asks again. Without a storage even the
    // object-file attempt below is skipped.
    if (!m_pStorage) m_pStorage = GetDefaultStorage();
    if (!m_pStorage) return E_FAIL;

    if (std::strlen(pName) <= kMaxObjectImageName) {
        XString path(pName);
        // The suffix is added to the full name, so "wall.tga" is first looked for as
        // "wall.tga.qim".
        path.Append(".qim");
        QimPtr<IXSerializable> object;
        if (LoadObjectFromFile(path.c_str(), object.Receive()) >= 0 && object) {
            // This check is what makes the downcast valid. An object of another class ends the
            // request; only a failed or empty load falls through to the raw file.
            if (!ClassDerivesFrom(object->GetClass(), XImage::GetClassObject())) return E_FAIL;
            auto* image = static_cast<XImage*>(object.get());
            image->SetName(XString(pName));
            *ppImage = image;
            image->AddRef();
            return S_OK;
        }
    }

    QimPtr<IXStream> file;
    HRESULT hr = m_pStorage->OpenStream(pName, kStorageRead, file.Receive());
    if (hr < 0) return hr;
    XStreamStat stat{};
    hr = file->Stat(&stat);
    if (hr < 0) return hr;
    std::vector<uint8_t> bytes(stat.uSize);
    uint32_t got = 0;
    hr = file->Read(bytes.data(), stat.uSize, &got);
    if (hr < 0) return hr;
    // A short read counts as a failure, so the decoder is not given a partly filled buffer.
    if (got != stat.uSize) return E_FAIL;
    file = nullptr;
    // Testing the extension after the read lets a missing file report its open error, whatever its
    // extension.
    if (!IsTgaName(pName)) return E_FAIL;

    QimPtr<XMemoryStream> memory = XMemoryStream::CreateCopy(bytes.data(), got);
    QimPtr<IUnknown> loaderObject = QimCreateInstance(CLSID_XTgaLoader);
    void* p = nullptr;
    if (!memory || !loaderObject || loaderObject->QueryInterface(IID_IXImageReader, &p) < 0) return E_FAIL;
    QimPtr<IXImageReader> loader;
    loader.Attach(static_cast<IXImageReader*>(p));
    QimPtr<XImage> image = QimNewContainer<XImage>();
    if (!image || loader->ReadImage(memory, image) < 0) return E_FAIL;
    image->SetName(XString(pName));
    *ppImage = image.get();
    // The local pointer releases its reference on return, so the caller needs one of its own.
    image->AddRef();
    return S_OK;
}

HRESULT XResourceRequestHandler::LoadGraphSet(const char* pName, IXGraphSet** ppGraphSet)
{
    if (!pName || !ppGraphSet) return E_INVALIDARG;
    *ppGraphSet = nullptr;
    QimPtr<IXSerializable> object;
    HRESULT hr = LoadObjectFromFile(pName, object.Receive());
    if (hr < 0) return hr;
    void* p = nullptr;
    if (!object || object->QueryInterface(IID_IXGraphSet, &p) < 0) return E_FAIL;
    *ppGraphSet = static_cast<IXGraphSet*>(p);
    return S_OK;
}
