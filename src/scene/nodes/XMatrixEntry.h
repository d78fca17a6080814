// Matrix entries: the per-shape records of the cull-and-sort pass, a model-view matrix with the
// frustum planes its shapes cross, and the projection entries of the cameras. The pass makes
// them in pools and sets both fields before it uses an entry; an entry made by the factory is
// likewise left for its creator to set.
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

class XMatrixEntry : public XContainer {
    QIM_DECLARE_CONTAINER(XMatrixEntry)
public:
    XMatrixEntry() = default;

    uint16_t GetFrustumIntersectionMask() const { return m_uFrustumIntersectionMask; }
    void SetFrustumIntersectionMask(uint16_t mask) { m_uFrustumIntersectionMask = mask; }
    const XMath::XMatrix4f& GetMatrix() const { return m_Matrix; }
    void SetMatrix(const XMath::XMatrix4f& matrix) { m_Matrix = matrix; }

    // The index word of a display-list item: the matrix entry's index in bits 0-15 and the
    // projection entry's index modulo 64 in bits 16-21. E_INVALIDARG (word untouched) for a
    // matrix index that 16 bits cannot hold, which would name another entry.
    static HRESULT PackIndices(uint32_t matrixIndex, uint32_t projectionIndex, uint32_t* pWord)
    {
        if (!pWord) return E_POINTER;
        if (matrixIndex > 0xFFFF) return E_INVALIDARG;
        *pWord = matrixIndex | (projectionIndex & 0x3F) << 16;
        return S_OK;
    }
    static uint32_t GetMatrixIndex(uint32_t word) { return word & 0xFFFF; }
    static uint32_t GetProjectionIndex(uint32_t word) { return (word >> 16) & 0x3F; }

private:
    uint16_t m_uFrustumIntersectionMask = 0;
    XMath::XMatrix4f m_Matrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

class XProjectionMatrixEntry : public XMatrixEntry {
    QIM_DECLARE_CONTAINER(XProjectionMatrixEntry)
public:
    XProjectionMatrixEntry() = default;
};
