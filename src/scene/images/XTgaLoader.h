// XTgaLoader: the image reader for TGA files. The resource loading creates one by class id for
// every image file whose extension is "tga" and asks it to read the stream into an empty image.
#pragma once
#include "src/core/object/QimClass.h"

struct IXStream;
class XImage;

QIM_DECLARE_GUID(IID_IXImageReader);
QIM_DECLARE_GUID(CLSID_XTgaLoader);

struct IXImageReader : IUnknown {
    // Reads the stream into the image: 0, or E_FAIL with the image as it was.
    virtual HRESULT ReadImage(IXStream* pStream, XImage* pImage) = 0;

protected:
    ~IXImageReader() = default;
};

// Grey scale gives an A8 image, 24 bits R8G8B8, 32 bits A8R8G8B8 (R8G8B8 when every alpha is
// 255) with the transparency class in Flags; the bottom picture row comes first.
class XTgaLoader : public QimObject<IXImageReader, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XTgaLoader)
public:
    XTgaLoader() = default;

    HRESULT ReadImage(IXStream* pStream, XImage* pImage) override;
};
