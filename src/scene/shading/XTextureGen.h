// Texture-coordinate generators: a stage's optional transform of its texture coordinates.
// XTextureMatrix applies a 4 x 4 matrix; XTexturePlacement2D keeps that matrix in step with an
// offset, a repeat and a rotation (the matrix is stale while the changed bit is set, until the
// default handler rebuilds it); XTexturePlacement2DParameters holds the same three values as a
// shape's parameter block.
#pragma once
#include "src/core/math/XMathMatrix.h"
#include "src/core/math/XMathVectors.h"
#include "src/scene/nodes/XCore.h"

class XTextureGen : public XContainer {
    QIM_DECLARE_CONTAINER(XTextureGen)
public:
    XTextureGen() = default;
};

class XTextureMatrix : public XTextureGen {
    QIM_DECLARE_CONTAINER(XTextureMatrix)
public:
    XTextureMatrix();
    const XMath::XMatrix4f* GetMatrix() const { return &m_matrix; }
    void SetMatrix(const XMath::XMatrix4f* p) { m_matrix = *p; }  // leaves the changed bit alone

private:
    XMath::XMatrix4f m_matrix;
};

// The three placement values and their setters, which mark the object changed.
#define QIM_TEXTURE_PLACEMENT_VALUES                                                   \
public:                                                                                \
    const XMath::XVector2f* GetOffset() const { return &m_offset; }                    \
    void SetOffset(const XMath::XVector2f* p)                                          \
    {                                                                                  \
        m_offset = *p;                                                                 \
        m_uFlags |= kQimChangedFlag;                                                   \
    }                                                                                  \
    const XMath::XVector2f* GetRepeatUV() const { return &m_repeatUV; }                \
    void SetRepeatUV(const XMath::XVector2f* p)                                        \
    {                                                                                  \
        m_repeatUV = *p;                                                               \
        m_uFlags |= kQimChangedFlag;                                                   \
    }                                                                                  \
    float GetRotateUV() const { return m_fRotateUV; }                                  \
    void SetRotateUV(float angle)                                                      \
    {                                                                                  \
        m_fRotateUV = angle;                                                           \
        m_uFlags |= kQimChangedFlag;                                                   \
    }                                                                                  \
                                                                                       \
private:                                                                               \
    XMath::XVector2f m_offset = {0.0f, 0.0f};                                          \
    XMath::XVector2f m_repeatUV = {1.0f, 1.0f};                                        \
    float m_fRotateUV = 0.0f;

class XTexturePlacement2D : public XTextureMatrix {
    QIM_DECLARE_CONTAINER(XTexturePlacement2D)
    QIM_TEXTURE_PLACEMENT_VALUES
public:
    // Rebuilds the matrix from the placement when the changed bit is set, then clears the bit:
    // rotation about z by RotateUV around the texture's centre, then Offset and RepeatUV, with
    // z dropped. 0 when it rebuilt, 1 when nothing had changed.
    HRESULT UpdateMatrix();
};

class XTexturePlacement2DParameters : public XParameterChunk {
    QIM_DECLARE_CONTAINER(XTexturePlacement2DParameters)
    QIM_TEXTURE_PLACEMENT_VALUES
};

#undef QIM_TEXTURE_PLACEMENT_VALUES

// A generator the back end leaves alone.
class XGenericTextureGen : public XTextureMatrix {
    QIM_DECLARE_CONTAINER(XGenericTextureGen)
public:
    XGenericTextureGen() = default;
};
