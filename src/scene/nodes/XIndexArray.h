// Index arrays, through which indexed geo sets draw: 16-bit and 8-bit index sets, and the
// multi-index set that indexes each vertex attribute through an index array of its own.
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

class XIndexArray : public XContainer {
    QIM_DECLARE_CONTAINER(XIndexArray)
public:
    XIndexArray() = default;

    // A handle the rendering back end may keep for an index buffer (0 none); never stored.
    uint32_t GetIndexAPIHandle() const { return m_uIndexAPIHandle; }
    void SetIndexAPIHandle(uint32_t handle) { m_uIndexAPIHandle = handle; }

private:
    uint32_t m_uIndexAPIHandle = 0;
};

class XIndexSet : public XIndexArray {
    QIM_DECLARE_CONTAINER(XIndexSet)
public:
    XIndexSet() = default;

    const XMFArray<uint16_t>& GetIndex() const { return m_Index; }
    XMFArray<uint16_t>& GetIndex() { return m_Index; }

private:
    XMFArray<uint16_t> m_Index{kBulkData};
};

class XIndexSet8 : public XIndexArray {
    QIM_DECLARE_CONTAINER(XIndexSet8)
public:
    XIndexSet8() = default;

    const XMFArray<uint8_t>& GetIndex() const { return m_Index; }
    XMFArray<uint8_t>& GetIndex() { return m_Index; }

private:
    XMFArray<uint8_t> m_Index{kBulkData};
};

class XMultiIndexSet : public XIndexArray {
    QIM_DECLARE_CONTAINER(XMultiIndexSet)
public:
    XMultiIndexSet() = default;
    ~XMultiIndexSet();

    // Counted references; any may be null.
    XIndexArray* GetPositionIndices() const { return m_pPositionIndices; }
    void SetPositionIndices(XIndexArray* pIndices);
    XIndexArray* GetNormalIndices() const { return m_pNormalIndices; }
    void SetNormalIndices(XIndexArray* pIndices);
    XIndexArray* GetColorIndices() const { return m_pColorIndices; }
    void SetColorIndices(XIndexArray* pIndices);
    XIndexArray* GetTexCoordIndices() const { return m_pTexCoordIndices; }
    void SetTexCoordIndices(XIndexArray* pIndices);

private:
    XIndexArray* m_pPositionIndices = nullptr;
    XIndexArray* m_pNormalIndices = nullptr;
    XIndexArray* m_pColorIndices = nullptr;
    XIndexArray* m_pTexCoordIndices = nullptr;
};
