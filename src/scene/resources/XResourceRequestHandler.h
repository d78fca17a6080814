// XResourceRequestHandler: turns a name into an image or a graph set for the resource manager.
// An image comes from an engine object file "<name>.qim" holding an XImage, else from the
// named file read as a TGA; a graph set from the named object file.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"

struct IXGraphSet;
#include "src/core/storage/IXStorage.h"
class XImage;

QIM_DECLARE_GUID(IID_IXResourceRequestHandler);
QIM_DECLARE_GUID(CLSID_XResourceRequestHandler);

struct IXResourceRequestHandler : IUnknown {
    // The image with the caller's reference and its Name set to the name; E_FAIL when the file
    // is neither an image object file nor a TGA file, or the open or read failure.
    virtual HRESULT LoadImage(const char* pName, XImage** ppImage) = 0;
    // The root of the object file with the load's reference; E_FAIL when it is no graph set.
    virtual HRESULT LoadGraphSet(const char* pName, IXGraphSet** ppGraphSet) = 0;

protected:
    ~IXResourceRequestHandler() = default;
};

class XResourceRequestHandler : public QimObject<IXResourceRequestHandler, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XResourceRequestHandler)
public:
    XResourceRequestHandler() = default;

    HRESULT LoadImage(const char* pName, XImage** ppImage) override;
    HRESULT LoadGraphSet(const char* pName, IXGraphSet** ppGraphSet) override;

private:
    QimPtr<IXStorage> m_pStorage;  // the default storage, fetched on first use
};
