// The vertex-data sets a geo set draws from: one array object per vertex attribute, one class
// per element layout. Element i of a set describes vertex i. The families are XCoordSet,
// XNormalSet, XColorSet, XTexCoordSet and XWeightSet; a geo set's reference field takes any
// class of the matching family. The classes hold data only: the scaled and packed layouts are
// stored and copied here and decoded by their readers.
#pragma once
#include <limits>

#include "src/core/math/XMathVectors.h"
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

// The vertex count of a set that gives every vertex the same value (a constant colour).
constexpr uint32_t kAnyVertexCount = std::numeric_limits<uint32_t>::max();

class XVertexDataSet : public XContainer {
    QIM_DECLARE_CONTAINER(XVertexDataSet)
public:
    XVertexDataSet() = default;

    // The number of vertices the set holds a value for: the element count of its array,
    // kAnyVertexCount for a value shared by all vertices, 0 for a set without data.
    virtual uint32_t GetVertexCount() const { return 0; }
};

class XCoordSet : public XVertexDataSet {
    QIM_DECLARE_CONTAINER(XCoordSet)
public:
    XCoordSet() = default;
};
class XNormalSet : public XVertexDataSet {
    QIM_DECLARE_CONTAINER(XNormalSet)
public:
    XNormalSet() = default;
};
class XColorSet : public XVertexDataSet {
    QIM_DECLARE_CONTAINER(XColorSet)
public:
    XColorSet() = default;
};
class XTexCoordSet : public XVertexDataSet {
    QIM_DECLARE_CONTAINER(XTexCoordSet)
public:
    XTexCoordSet() = default;
};

// The one element array of a vertex-data class, a bulk-data array (its field has the class's
// own name: Coord, Normal, Color or TexCoord).
template <class Family, class Element>
class XVertexArraySet : public Family {
public:
    using ElementType = Element;

    const XMFArray<Element>& GetElements() const { return m_Elements; }
    XMFArray<Element>& GetElements() { return m_Elements; }
    uint32_t GetVertexCount() const override { return m_Elements.GetCount(); }

protected:
    XMFArray<Element> m_Elements{kBulkData};
};

// x, y, z as floats. Final, as XConstColorSet: the draw action's geometry handlers take the
// vertex count of the two usual sets of their families without a virtual call.
class XCoord3fSet final : public XVertexArraySet<XCoordSet, XMath::XCoord3f> {
    QIM_DECLARE_CONTAINER(XCoord3fSet)
public:
    XCoord3fSet() = default;
};

// x, y, z as signed 16-bit integers, used as they are.
class XCoord3sSet : public XVertexArraySet<XCoordSet, XMath::XCoord3s> {
    QIM_DECLARE_CONTAINER(XCoord3sSet)
public:
    XCoord3sSet() = default;
};

// As XCoord3sSet, with an origin and a scale per axis (data only: nothing draws or bounds it).
class XCoord3psSet : public XCoord3sSet {
    QIM_DECLARE_CONTAINER(XCoord3psSet)
public:
    XCoord3psSet() = default;

    const XMath::XCoord3f& GetOrigin() const { return m_Origin; }
    void SetOrigin(const XMath::XCoord3f& origin) { m_Origin = origin; }
    const XMath::XVector3f& GetScale() const { return m_Scale; }
    void SetScale(const XMath::XVector3f& scale) { m_Scale = scale; }

private:
    XMath::XCoord3f m_Origin{};
    XMath::XVector3f m_Scale{};
};

// As XCoord3sSet; the value on axis a is component x Scale.a / 32768.
class XCoord3sSet_4fScale : public XCoord3sSet {
    QIM_DECLARE_CONTAINER(XCoord3sSet_4fScale)
public:
    XCoord3sSet_4fScale() = default;

    const XMath::XCoord4f& GetScale() const { return m_Scale; }
    void SetScale(const XMath::XCoord4f& scale) { m_Scale = scale; }

private:
    XMath::XCoord4f m_Scale{};
};

// As XCoord3sSet; the value is component / 2^FractionalBits.
class XCoord3sSet_1uScale : public XCoord3sSet {
    QIM_DECLARE_CONTAINER(XCoord3sSet_1uScale)
public:
    XCoord3sSet_1uScale() = default;

    uint8_t GetFractionalBits() const { return m_uFractionalBits; }
    void SetFractionalBits(uint8_t bits) { m_uFractionalBits = bits; }

private:
    uint8_t m_uFractionalBits = 0;
};

// A flat block of floats whose layout belongs to its skinning (data only: it counts no
// vertices, so nothing draws it).
class XNgcSkinCoordSet : public XCoordSet {
    QIM_DECLARE_CONTAINER(XNgcSkinCoordSet)
public:
    XNgcSkinCoordSet() = default;

    const XMFArray<float>& GetCoords() const { return m_Coord; }
    XMFArray<float>& GetCoords() { return m_Coord; }

private:
    XMFArray<float> m_Coord{kBulkData};
};

// x, y, z, w as floats, drawn as x, y, z with a 16-byte stride. Skinned is run-time data of
// the skinning (never stored in files).
class XCoord4fSet : public XVertexArraySet<XCoordSet, XMath::XCoord4f> {
    QIM_DECLARE_CONTAINER(XCoord4fSet)
public:
    XCoord4fSet() = default;

    const XMFArray<XMath::XCoord4f>& GetSkinned() const { return m_Skinned; }
    XMFArray<XMath::XCoord4f>& GetSkinned() { return m_Skinned; }

private:
    XMFArray<XMath::XCoord4f> m_Skinned;
};

// Four signed 16-bit integers.
class XCoord4sSet : public XVertexArraySet<XCoordSet, XMath::XCoord4s> {
    QIM_DECLARE_CONTAINER(XCoord4sSet)
public:
    XCoord4sSet() = default;
};

// As XCoord4sSet, with an origin and a scale (data only: nothing draws or bounds it).
class XCoord4psSet : public XCoord4sSet {
    QIM_DECLARE_CONTAINER(XCoord4psSet)
public:
    XCoord4psSet() = default;

    const XMath::XCoord4f& GetOrigin() const { return m_Origin; }
    void SetOrigin(const XMath::XCoord4f& origin) { m_Origin = origin; }
    const XMath::XVector4f& GetScale() const { return m_Scale; }
    void SetScale(const XMath::XVector4f& scale) { m_Scale = scale; }

private:
    XMath::XCoord4f m_Origin{};
    XMath::XVector4f m_Scale{};
};

// Three floats.
class XNormal3fSet : public XVertexArraySet<XNormalSet, XMath::XNormal3f> {
    QIM_DECLARE_CONTAINER(XNormal3fSet)
public:
    XNormal3fSet() = default;
};

// Three signed 16-bit integers.
class XNormal3sSet : public XVertexArraySet<XNormalSet, XMath::XNormal3s> {
    QIM_DECLARE_CONTAINER(XNormal3sSet)
public:
    XNormal3sSet() = default;
};

// As XNormal3sSet, with a fixed-point shift (data only).
class XNormal3sSet_1uScale : public XNormal3sSet {
    QIM_DECLARE_CONTAINER(XNormal3sSet_1uScale)
public:
    XNormal3sSet_1uScale() = default;

    uint8_t GetFractionalBits() const { return m_uFractionalBits; }
    void SetFractionalBits(uint8_t bits) { m_uFractionalBits = bits; }

private:
    uint8_t m_uFractionalBits = 0;
};

// Three 8-bit integers.
class XNormal3bSet : public XVertexArraySet<XNormalSet, XMath::XNormal3b> {
    QIM_DECLARE_CONTAINER(XNormal3bSet)
public:
    XNormal3bSet() = default;
};

// Four floats.
class XNormal4fSet : public XVertexArraySet<XNormalSet, XMath::XNormal4f> {
    QIM_DECLARE_CONTAINER(XNormal4fSet)
public:
    XNormal4fSet() = default;
};

// Four 8-bit integers.
class XNormal4bSet : public XVertexArraySet<XNormalSet, XMath::XNormal4b> {
    QIM_DECLARE_CONTAINER(XNormal4bSet)
public:
    XNormal4bSet() = default;
};

// Red, green, blue, alpha as floats.
class XColor4fSet : public XVertexArraySet<XColorSet, XMath::XColor4f> {
    QIM_DECLARE_CONTAINER(XColor4fSet)
public:
    XColor4fSet() = default;
};

// Red, green, blue, alpha as unsigned bytes.
class XColor4ubSet : public XVertexArraySet<XColorSet, XMath::XColor4ub> {
    QIM_DECLARE_CONTAINER(XColor4ubSet)
public:
    XColor4ubSet() = default;
};

// Four 4-bit channels in 16 bits.
class XColor4444Set : public XVertexArraySet<XColorSet, XMath::XColor4444> {
    QIM_DECLARE_CONTAINER(XColor4444Set)
public:
    XColor4444Set() = default;
};

// One colour for every vertex; white and opaque when new.
class XConstColorSet final : public XColorSet {
    QIM_DECLARE_CONTAINER(XConstColorSet)
public:
    XConstColorSet() = default;

    const XMath::XColor4f& GetColor() const { return m_Color; }
    void SetColor(const XMath::XColor4f& color) { m_Color = color; }
    uint32_t GetVertexCount() const override { return kAnyVertexCount; }

private:
    XMath::XColor4f m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

// One texture-coordinate set per texture unit: element i feeds unit i.
class XMultiTexCoordSet : public XTexCoordSet {
    QIM_DECLARE_CONTAINER(XMultiTexCoordSet)
public:
    XMultiTexCoordSet() = default;

    const XMFArray<XTexCoordSet*>& GetTexCoordSets() const { return m_TexCoordSets; }
    XMFArray<XTexCoordSet*>& GetTexCoordSets() { return m_TexCoordSets; }
    // The fewest vertices of its sets that are set and hold their own array (a nested
    // multi-set counts no vertices); kAnyVertexCount without any.
    uint32_t GetVertexCount() const override;

private:
    XMFArray<XTexCoordSet*> m_TexCoordSets;
};

// u, v as floats.
class XTexCoord2fSet : public XVertexArraySet<XTexCoordSet, XMath::XCoord2f> {
    QIM_DECLARE_CONTAINER(XTexCoord2fSet)
public:
    XTexCoord2fSet() = default;
};

// u, v, w as floats.
class XTexCoord3fSet : public XVertexArraySet<XTexCoordSet, XMath::XCoord3f> {
    QIM_DECLARE_CONTAINER(XTexCoord3fSet)
public:
    XTexCoord3fSet() = default;
};

// u, v as signed 16-bit integers.
class XTexCoord2sSet : public XVertexArraySet<XTexCoordSet, XMath::XCoord2s> {
    QIM_DECLARE_CONTAINER(XTexCoord2sSet)
public:
    XTexCoord2sSet() = default;
};

// Four signed 16-bit integers.
class XTexCoord4sSet : public XVertexArraySet<XTexCoordSet, XMath::XCoord4s> {
    QIM_DECLARE_CONTAINER(XTexCoord4sSet)
public:
    XTexCoord4sSet() = default;
};

// Skinning weights: WeightCount weights per vertex, vertex after vertex. Weight j of vertex i
// (Weight[i x WeightCount + j]) belongs to bone j of the skin.
class XWeightSet : public XVertexDataSet {
    QIM_DECLARE_CONTAINER(XWeightSet)
public:
    XWeightSet() = default;

    uint16_t GetWeightCount() const { return m_uWeightCount; }
    void SetWeightCount(uint16_t count) { m_uWeightCount = count; }
    const XMFArray<float>& GetWeights() const { return m_Weight; }
    XMFArray<float>& GetWeights() { return m_Weight; }
    // The vertices whose weights are all present: Weight's length / WeightCount, rounded
    // down; kAnyVertexCount when a vertex has no weights.
    uint32_t GetVertexCount() const override;
    // The bone of each weight, parallel to Weight; null when weight j belongs to bone j.
    virtual const XMFArray<uint8_t>* GetBoneIndices() const { return nullptr; }

private:
    uint16_t m_uWeightCount = 0;
    XMFArray<float> m_Weight;
};

// As XWeightSet, but weight j of vertex i belongs to bone Indices[i x WeightCount + j].
class XPaletteWeightSet : public XWeightSet {
    QIM_DECLARE_CONTAINER(XPaletteWeightSet)
public:
    XPaletteWeightSet() = default;

    const XMFArray<uint8_t>& GetIndices() const { return m_Indices; }
    XMFArray<uint8_t>& GetIndices() { return m_Indices; }
    // The vertices whose weights and bone indices are all present.
    uint32_t GetVertexCount() const override;
    const XMFArray<uint8_t>* GetBoneIndices() const override { return &m_Indices; }

private:
    XMFArray<uint8_t> m_Indices{kBulkData};
};
