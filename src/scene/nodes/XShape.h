// XShape: the leaf that pairs a shader with a geometry.
#pragma once
#include "src/scene/nodes/XCore.h"
#include "src/scene/nodes/XNode.h"

// Bits 1-2 of a shape's Flags: its transparency class (0 opaque, 1 translucent, 2 cut-out).
constexpr uint32_t kShapeTransparencyMask = 0x6;

class XShape : public XNode {
    QIM_DECLARE_CONTAINER(XShape)
public:
    XShape() = default;
    ~XShape();

    uint32_t GetFlags() const { return m_uShapeFlags; }
    void SetFlags(uint32_t flags) { m_uShapeFlags = flags; }
    // The shader and the geometry are counted references; either may be null.
    XContainer* GetShader() const { return m_pShader; }
    void SetShader(XContainer* pShader);
    XContainer* GetGeometry() const { return m_pGeometry; }
    void SetGeometry(XContainer* pGeometry);
    uint32_t GetSortKey() const { return m_uSortKey; }
    void SetSortKey(uint32_t key) { m_uSortKey = key; }
    const XMFArray<XParameterChunk*>& GetParameters() const { return m_Parameters; }
    XMFArray<XParameterChunk*>& GetParameters() { return m_Parameters; }

private:
    uint32_t m_uShapeFlags = 0;
    XContainer* m_pShader = nullptr;
    XContainer* m_pGeometry = nullptr;
    uint32_t m_uSortKey = 0;
    XMFArray<XParameterChunk*> m_Parameters;
};
