// The shape classes of the custom-draw unit. XCustomDraw is the scene node through which an
// entity that issues its own GL drawing gets its turn in the draw pass: it links back to the
// entity. The four liquid shapes carry only data; object files may hold them, and nothing draws
// them.
#pragma once
#include "src/scene/nodes/XShape.h"

class TaskObject;

QIM_DECLARE_GUID(CLSID_XWaterFront);
QIM_DECLARE_GUID(CLSID_XWaterBack);
QIM_DECLARE_GUID(CLSID_XCustomDraw);
QIM_DECLARE_GUID(CLSID_XLiquidPatch);
QIM_DECLARE_GUID(CLSID_XDirectionalPatch);

class XWaterFront : public XShape {
    QIM_DECLARE_CONTAINER(XWaterFront)
};

class XWaterBack : public XShape {
    QIM_DECLARE_CONTAINER(XWaterBack)
};

class XCustomDraw : public XShape {
    QIM_DECLARE_CONTAINER(XCustomDraw)
public:
    XCustomDraw() = default;
    ~XCustomDraw();

    // The task the node draws for; null also when the field holds an object that is no task
    // (a file can put any object there).
    TaskObject* GetTask() const;
    // Counted: the new object gains its reference before the old one loses its own.
    void SetTask(IXSerializable* pTask);
    uint32_t GetUserId() const { return m_uUserId; }
    void SetUserId(uint32_t id) { m_uUserId = id; }

private:
    IXSerializable* m_pTask = nullptr;
    uint32_t m_uUserId = 0;
};

class XLiquidPatch : public XShape {
    QIM_DECLARE_CONTAINER(XLiquidPatch)
public:
    uint32_t GetXSize() const { return m_uXSize; }
    void SetXSize(uint32_t v) { m_uXSize = v; }
    uint32_t GetYSize() const { return m_uYSize; }
    void SetYSize(uint32_t v) { m_uYSize = v; }
    bool GetFlipped() const { return m_bFlipped; }
    void SetFlipped(bool v) { m_bFlipped = v; }
    bool GetUseStencil() const { return m_bUseStencil; }
    void SetUseStencil(bool v) { m_bUseStencil = v; }
    XMFArray<uint8_t>& GetVerticesA() { return m_VerticesA; }
    XMFArray<uint8_t>& GetVerticesB() { return m_VerticesB; }
    XMFArray<uint16_t>& GetIndices() { return m_Indices; }

private:
    uint32_t m_uXSize = 0;
    uint32_t m_uYSize = 0;
    bool m_bFlipped = false;
    XMFArray<uint8_t> m_VerticesA;
    XMFArray<uint8_t> m_VerticesB;
    XMFArray<uint16_t> m_Indices;
    bool m_bUseStencil = false;
};

class XDirectionalPatch : public XShape {
    QIM_DECLARE_CONTAINER(XDirectionalPatch)
public:
    XMFArray<uint8_t>& GetVerticesLeft() { return m_VerticesLeft; }
    XMFArray<uint8_t>& GetVerticesRight() { return m_VerticesRight; }

private:
    XMFArray<uint8_t> m_VerticesLeft;
    XMFArray<uint8_t> m_VerticesRight;
};

// Queues the five classes in their registration order.
void QueueCustomDrawShapeClasses();
