// The landscape's scene node and its relatives of the unit "XLandscape": one picture of the
// landscape in the layouts of several devices. Only XPCBitmapLandscape is made on this device
// (one triangle strip set per 128 x 128 chunk); the others are known so that object files that
// hold them load.
#pragma once
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"

QIM_DECLARE_GUID(CLSID_XBitmapLandscape);
QIM_DECLARE_GUID(CLSID_XPCBitmapLandscape);
QIM_DECLARE_GUID(CLSID_XXenonBitmapLandscape);
QIM_DECLARE_GUID(CLSID_XPSPBitmapImage);
QIM_DECLARE_GUID(CLSID_XPSPBitmapLandscape);
QIM_DECLARE_GUID(CLSID_XPSPMultimapLandscape);

class XBitmapLandscape : public XShape {
    QIM_DECLARE_CONTAINER(XBitmapLandscape)
public:
    uint32_t GetWidth() const { return m_uWidth; }
    void SetWidth(uint32_t width) { m_uWidth = width; }
    uint32_t GetHeight() const { return m_uHeight; }
    void SetHeight(uint32_t height) { m_uHeight = height; }

private:
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
};

class XPCBitmapLandscape : public XBitmapLandscape {
    QIM_DECLARE_CONTAINER(XPCBitmapLandscape)
public:
    // Element i is the strip set of chunk i, chunks in row-major order.
    XMFArray<XTriangleStripSet*>& GetGeometryChunks() { return m_GeometryChunks; }
    // Empty here: the device landscape holds the chunk textures itself.
    XMFArray<XShader*>& GetImageChunks() { return m_ImageChunks; }

private:
    XMFArray<XTriangleStripSet*> m_GeometryChunks;
    XMFArray<XShader*> m_ImageChunks;
};

class XXenonBitmapLandscape : public XBitmapLandscape {
    QIM_DECLARE_CONTAINER(XXenonBitmapLandscape)
private:
    XMFArray<XTriangleStripSet*> m_GeometryChunks;
    XMFArray<XShader*> m_ImageChunks;
};

class XPSPBitmapImage : public XContainer {
    QIM_DECLARE_CONTAINER(XPSPBitmapImage)
public:
    uint32_t GetType() const { return m_uType; }
    void SetType(uint32_t type) { m_uType = type; }

private:
    uint32_t m_uType = 0;
    XMFArray<uint16_t> m_ImageData;
};

class XPSPBitmapLandscape : public XBitmapLandscape {
    QIM_DECLARE_CONTAINER(XPSPBitmapLandscape)
private:
    XMFArray<XPSPBitmapImage*> m_ImageChunks;
};

class XPSPMultimapLandscape : public XBitmapLandscape {
    QIM_DECLARE_CONTAINER(XPSPMultimapLandscape)
private:
    XMFArray<uint32_t> m_Type;
    XMFArray<uint16_t> m_ImageData;
};
