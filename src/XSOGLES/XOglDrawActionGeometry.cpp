// The draw action's geometry handlers: vertex-data sets record GL pointers and the wanted
// client arrays in the GL state cache; primitive sets flush and draw from client memory.
// Every draw takes its runs from the geometry's draw ranges, so counts, strip lengths and
// indices that do not fit the arrays are never drawn; skinning weights only the vertices whose
// bones the skin has.
#include <algorithm>
#include <cstring>

#include "src/XSOGLES/XOglDrawAction.h"
#include "src/XSOGLES/XglApi.h"
#include "src/core/math/XMath.h"
#include "src/scene/geometry/GeometryDrawRanges.h"
#include "src/scene/nodes/XIndexArray.h"
#include "src/scene/nodes/XSkin.h"

namespace {

void WantArray(XglClientArray slot, bool on)
{
    if (g_pGLState) g_pGLState->wanted.clientArrays[slot] = on ? 1 : 0;
}

// p transformed by a row-vector matrix: x row 0 + y row 1 + z row 2 (+ row 3 for points).
XMath::XVector3f Transform(const XMath::XMatrix4f& m, const float* p, bool point)
{
    XMath::XVector3f r;
    r.x = p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + (point ? m.m[3][0] : 0.0f);
    r.y = p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + (point ? m.m[3][1] : 0.0f);
    r.z = p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + (point ? m.m[3][2] : 0.0f);
    return r;
}

uint32_t GlMode(XPrimitiveKind kind)
{
    switch (kind) {
    case XPrimitiveKind::kPoints: return xgl::POINTS;
    case XPrimitiveKind::kLines: return xgl::LINES;
    case XPrimitiveKind::kTriangles: return xgl::TRIANGLES;
    case XPrimitiveKind::kLineStrips: return xgl::LINE_STRIP;
    case XPrimitiveKind::kTriangleStrips: return xgl::TRIANGLE_STRIP;
    case XPrimitiveKind::kTriangleFans: return xgl::TRIANGLE_FAN;
    default: return ~0u;  // quads: GL ES has none
    }
}

// What a run adds to the primitive count.
int32_t Primitives(XPrimitiveKind kind, uint32_t count, bool indexed)
{
    switch (kind) {
    case XPrimitiveKind::kLines: return static_cast<int32_t>(count / 2);
    case XPrimitiveKind::kTriangles: return static_cast<int32_t>(count / 3);
    case XPrimitiveKind::kTriangleStrips: return static_cast<int32_t>(indexed ? count - 2 : count);
    default: return static_cast<int32_t>(count);
    }
}

// The runs a geo set's primitives (laid out as given) may draw through its indices with that
// many vertices, into the action's record.
const XDrawRanges& IndexedRuns(XDrawRanges& out, const XGeoSet& geoSet, const XPrimitiveLayout& layout,
                               const uint16_t* pIndices, uint32_t indexCount, uint32_t vertexCount)
{
    const uint16_t* lengths = layout.pLengths ? layout.pLengths->GetData() : nullptr;
    const uint32_t lengthCount = layout.pLengths ? layout.pLengths->GetCount() : 0;
    IndexedDrawRanges(layout.kind, geoSet.GetPrimitiveCount(), lengths, lengthCount, pIndices, indexCount, vertexCount,
                      out);
    return out;
}

}  // namespace

// Geo sets

// A set of the usual class of its family, with that class's own handler, is dispatched with a
// direct call of the handler (inlined here) and asked for its count without a virtual call:
// the class is final, so no other class has the handler. Any other set as by Traverse.
template <class Likely, XActionHandler Handler>
[[gnu::always_inline]] inline uint32_t XOglDrawAction::BindSet(XVertexDataSet* pSet)
{
    if (GetHandlerOf(pSet) != Handler) {
        Traverse(pSet);
        return pSet->GetVertexCount();
    }
    TraverseLikely<Handler>(pSet);
    return static_cast<Likely*>(pSet)->GetVertexCount();
}

// The vertices GL may read come out of the same pass: those of the coordinates and of every
// other set whose array is switched on (a set without elements is switched off and does not
// limit the count; a constant colour holds any count). The primitive handlers draw with it, so
// it is taken while each set is at hand rather than by a second walk over the geo set. Inline
// in each geo-set handler: a frame of its own costs every shape more than the sets' work.
[[gnu::always_inline]] inline uint32_t XOglDrawAction::BindSets(XGeoSet& geoSet)
{
    uint32_t count = 0;
    auto limit = [&count](uint32_t n) {
        if (n != 0 && n < count) count = n;
    };
    XWeightSet* weights = geoSet.GetWeightSet();
    if (weights)
        Traverse(weights);
    else
        m_pWeightSet = nullptr;
    if (XCoordSet* coords = geoSet.GetCoordSet()) {
        count = BindSet<XCoord3fSet, &Coord3fSetHandler>(coords);
    } else {
        WantArray(kXglVertexArray, false);
    }
    if (XColorSet* colours = geoSet.GetColorSet()) {
        limit(BindSet<XConstColorSet, &ConstColorSetHandler>(colours));
    } else {
        WantArray(kXglColorArray, false);
    }
    if (XTexCoordSet* texCoords = geoSet.GetTexCoordSet()) {
        Traverse(texCoords);
        limit(texCoords->GetVertexCount());
    } else {
        XglES::DisableAllTexCoordArrays();
    }
    if (XNormalSet* normals = geoSet.GetNormalSet()) {
        Traverse(normals);
        limit(normals->GetVertexCount());
    } else {
        WantArray(kXglNormalArray, false);
    }
    if (weights) limit(weights->GetVertexCount());
    return count;
}

HRESULT XOglDrawAction::GeoSetHandler(XActionBase* pAction, XContainer* pNode)
{
    Self(pAction)->BindSets(*static_cast<XGeoSet*>(pNode));
    return S_OK;
}

// The geo set's arrays drawn in the runs of its primitive layout.
HRESULT XOglDrawAction::ArrayPrimitiveHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    auto* geoSet = static_cast<XGeoSet*>(pNode);
    const uint32_t vertexCount = self->BindSets(*geoSet);
    const XPrimitiveLayout layout = geoSet->GetPrimitiveLayout();
    const XPrimitiveKind kind = layout.kind;
    const uint32_t mode = GlMode(kind);
    if (mode == ~0u) return S_OK;
    // Each run is drawn as it is found: the runs of an array draw need no record.
    const uint16_t* lengths = layout.pLengths ? layout.pLengths->GetData() : nullptr;
    const uint32_t lengthCount = layout.pLengths ? layout.pLengths->GetCount() : 0;
    ForEachRequestedRun(kind, geoSet->GetPrimitiveCount(), lengths, lengthCount, vertexCount,
                        [self, mode, kind](uint32_t first, uint32_t count) {
                            XglES::Flush();
                            g_gl.DrawArrays(mode, static_cast<int32_t>(first), static_cast<int32_t>(count));
                            self->AddPrimitives(Primitives(kind, count, false));
                        });
    return S_OK;
}

// Through the geo set's own 16-bit indices only: an index array of another width, or a stale
// one of an earlier geo set, is never drawn from.
HRESULT XOglDrawAction::IndexedPrimitiveHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* geoSet = static_cast<XIndexedGeoSet*>(pNode);
    const uint32_t vertexCount = Self(pAction)->BindSets(*geoSet);
    const XPrimitiveLayout layout = geoSet->GetPrimitiveLayout();
    const XPrimitiveKind kind = layout.kind;
    const uint32_t mode = GlMode(kind);
    if (kind == XPrimitiveKind::kTriangles) Self(pAction)->CountColourKeyDraw();
    XIndexArray* indexArray = geoSet->GetIndexSet();
    if (mode == ~0u || !indexArray || indexArray->GetClass() != XIndexSet::GetClassObject()) return S_OK;
    const XMFArray<uint16_t>& index = static_cast<XIndexSet*>(indexArray)->GetIndex();
    const uint16_t* indices = index.GetData();
    if (!index.GetCount()) return S_OK;
    const XDrawRanges& ranges = IndexedRuns(Self(pAction)->m_drawRanges, *geoSet, layout, indices, index.GetCount(),
                                            vertexCount);
    for (const XDrawRange& range : ranges.ranges) {
        XglES::Flush();
        g_gl.DrawElements(mode, static_cast<int32_t>(range.uCount), xgl::UNSIGNED_SHORT, indices + range.uFirst);
        Self(pAction)->AddPrimitives(Primitives(kind, range.uCount, true));
    }
    return S_OK;
}

// Vertex-data sets: each records its array in the wanted state before it sends its pointer,
// so that the pointer is the handler's last work and nothing is read again after it.

HRESULT XOglDrawAction::WeightSetHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* weights = static_cast<XWeightSet*>(pNode);
    Self(pAction)->m_pWeightSet = weights->GetWeights().GetCount() ? weights : nullptr;
    return S_OK;
}

HRESULT XOglDrawAction::Coord3sSetHandler(XActionBase*, XContainer* pNode)
{
    const auto& coords = static_cast<XCoord3sSet*>(pNode)->GetElements();
    WantArray(kXglVertexArray, coords.GetCount() != 0);
    if (coords.GetCount()) g_gl.VertexPointer(3, xgl::SHORT, 0, coords.GetData());
    return S_OK;
}

// Skinning is the rare case: it runs out of line, so that the plain pointer of every other
// shape costs no more than the other vertex sets' handlers.
HRESULT XOglDrawAction::Coord3fSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    const auto& coords = static_cast<XCoord3fSet*>(pNode)->GetElements();
    WantArray(kXglVertexArray, coords.GetCount() != 0);
    if (!coords.GetCount()) return S_OK;
    if (self->m_pWeightSet && self->m_pBones) [[unlikely]]
        self->SkinnedVertexPointer(&coords.GetData()->x, coords.GetCount());
    else
        g_gl.VertexPointer(3, xgl::FLOAT, 0, coords.GetData());
    return S_OK;
}

void XOglDrawAction::SkinnedVertexPointer(const float* pCoords, uint32_t count)
{
    const float* data = Skin(pCoords, count, true, m_positions);
    g_gl.LoadIdentity();
    SetView(GetView());  // the next shape reloads its matrix
    g_gl.VertexPointer(3, xgl::FLOAT, 0, data);
}

HRESULT XOglDrawAction::Coord4fSetHandler(XActionBase*, XContainer* pNode)
{
    const auto& coords = static_cast<XCoord4fSet*>(pNode)->GetElements();
    WantArray(kXglVertexArray, coords.GetCount() != 0);
    if (coords.GetCount()) g_gl.VertexPointer(3, xgl::FLOAT, 16, coords.GetData());
    return S_OK;
}

// Skinned with palette weights, normals are blended by the bones' rotations and renormalised;
// with plain weights they are left off.
HRESULT XOglDrawAction::Normal3fSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    const auto& normals = static_cast<XNormal3fSet*>(pNode)->GetElements();
    if (!normals.GetCount()) {
        WantArray(kXglNormalArray, false);
        return S_OK;
    }
    const float* data = &normals.GetData()->x;
    if (self->m_pWeightSet && self->m_pBones) {
        if (!self->m_pWeightSet->GetBoneIndices()) {
            WantArray(kXglNormalArray, false);
            return S_OK;
        }
        data = self->Skin(data, normals.GetCount(), false, self->m_normals);
    }
    g_gl.NormalPointer(xgl::FLOAT, 0, data);
    WantArray(kXglNormalArray, true);
    return S_OK;
}

HRESULT XOglDrawAction::Color4fSetHandler(XActionBase*, XContainer* pNode)
{
    const auto& colours = static_cast<XColor4fSet*>(pNode)->GetElements();
    WantArray(kXglColorArray, colours.GetCount() != 0);
    if (colours.GetCount()) g_gl.ColorPointer(4, xgl::FLOAT, 0, colours.GetData());
    return S_OK;
}

HRESULT XOglDrawAction::Color4ubSetHandler(XActionBase*, XContainer* pNode)
{
    const auto& colours = static_cast<XColor4ubSet*>(pNode)->GetElements();
    WantArray(kXglColorArray, colours.GetCount() != 0);
    if (colours.GetCount()) g_gl.ColorPointer(4, xgl::UNSIGNED_BYTE, 0, colours.GetData());
    return S_OK;
}

HRESULT XOglDrawAction::ConstColorSetHandler(XActionBase*, XContainer* pNode)
{
    // One copy of the four components: they are laid out as the record's colour.
    static_assert(sizeof(XMath::XColor4f) == sizeof g_pGLState->colour);
    if (XglESState* state = g_pGLState) {
        state->wanted.clientArrays[kXglColorArray] = 0;
        std::memcpy(state->colour, &static_cast<XConstColorSet*>(pNode)->GetColor(), sizeof state->colour);
    }
    return S_OK;
}

// Inside a multi-texture-coordinate set only the client-active unit; otherwise every unit in use.
void XOglDrawAction::TexCoordPointer(int32_t size, uint32_t type, const void* pData)
{
    const bool one = (m_uFlags & kOglDrawMultiTexCoordSet) != 0;
    const uint32_t units = one || !g_pGLState ? 1 : (g_pGLState->UnitsInUse() ? g_pGLState->UnitsInUse() : 1);
    for (uint32_t i = 0; i < units; ++i) {
        if (!one) XglES::ClientActiveTexture(i);
        if (pData) {
            g_gl.TexCoordPointer(size, type, 0, pData);
            XglES::EnableTexCoordArray();
        } else {
            XglES::DisableTexCoordArray();
        }
    }
    if (!one) XglES::ClientActiveTexture(0);
}

HRESULT XOglDrawAction::TexCoord2sSetHandler(XActionBase* pAction, XContainer* pNode)
{
    const auto& coords = static_cast<XTexCoord2sSet*>(pNode)->GetElements();
    Self(pAction)->TexCoordPointer(2, xgl::SHORT, coords.GetCount() ? coords.GetData() : nullptr);
    return S_OK;
}

HRESULT XOglDrawAction::TexCoord2fSetHandler(XActionBase* pAction, XContainer* pNode)
{
    const auto& coords = static_cast<XTexCoord2fSet*>(pNode)->GetElements();
    Self(pAction)->TexCoordPointer(2, xgl::FLOAT, coords.GetCount() ? coords.GetData() : nullptr);
    return S_OK;
}

HRESULT XOglDrawAction::TexCoord3fSetHandler(XActionBase*, XContainer* pNode)
{
    const auto& coords = static_cast<XTexCoord3fSet*>(pNode)->GetElements();
    if (coords.GetCount()) {
        g_gl.TexCoordPointer(3, xgl::FLOAT, 0, coords.GetData());
        XglES::EnableTexCoordArray();
    } else {
        XglES::DisableTexCoordArray();
    }
    return S_OK;
}

HRESULT XOglDrawAction::MultiTexCoordSetHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    const auto& sets = static_cast<XMultiTexCoordSet*>(pNode)->GetTexCoordSets();
    self->m_uFlags |= kOglDrawMultiTexCoordSet;
    for (uint32_t i = 0; i < sets.GetCount() && i < kXglMaxTextureUnits; ++i) {
        XglES::ClientActiveTexture(i);
        pAction->Traverse(sets[i]);
    }
    XglES::ClientActiveTexture(0);
    self->m_uFlags &= static_cast<uint8_t>(~kOglDrawMultiTexCoordSet);
    return S_OK;
}

// Skinning

// The current weight set's blend of the vertices (points with the bones' translations, or
// directions without, renormalised) into the buffer. Vertices past the ones the weights can
// place (a bone index outside the skin ends them) keep their unskinned values. The input on
// failure to grow the buffer.
const float* XOglDrawAction::Skin(const float* pIn, uint32_t count, bool points, XDynArray<XMath::XVector3f>& buffer)
{
    if (buffer.GetCount() < count && !buffer.Resize(count, XMath::XVector3f{0, 0, 0})) return pIn;
    const XWeightSet& weights = *m_pWeightSet;
    XBone* const* bones = m_pBones->GetData();
    const uint32_t boneCount = m_pBones->GetCount();
    const uint32_t perVertex = weights.GetWeightCount();
    const uint32_t skinned = SkinWeightRange(weights, count, boneCount).uVertexCount;
    const float* w = weights.GetWeights().GetData();
    const XMFArray<uint8_t>* palette = weights.GetBoneIndices();
    for (uint32_t v = 0; v < count; ++v) {
        const float* p = pIn + 3 * v;
        XMath::XVector3f sum = {p[0], p[1], p[2]};
        if (v < skinned) {
            sum = {0, 0, 0};
            for (uint32_t k = 0; k < perVertex; ++k) {
                const float weight = w[v * perVertex + k];
                if (k > 0 && weight == 0.0f) continue;
                const uint32_t bone = palette ? (*palette)[v * perVertex + k] : k;
                if (!bones[bone]) continue;
                const XMath::XVector3f t = Transform(bones[bone]->GetTransform(), p, points);
                sum.x += weight * t.x;
                sum.y += weight * t.y;
                sum.z += weight * t.z;
            }
            if (!points) {
                const float lengthSquared = sum.x * sum.x + sum.y * sum.y + sum.z * sum.z;
                if (lengthSquared > 0.0f) {
                    const float scale = XMath::InvSqrt(lengthSquared);
                    sum = {sum.x * scale, sum.y * scale, sum.z * scale};
                }
            }
        }
        buffer[v] = sum;
    }
    return &buffer[0].x;
}

// The skin's bones for its geometry; no bound sphere.
HRESULT XOglDrawAction::SkinShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    XOglDrawAction* self = Self(pAction);
    self->m_pBones = &static_cast<XSkinShape*>(pNode)->GetBones();
    const uint8_t showBounds = self->m_uShowBounds;
    self->m_uShowBounds = 0;
    HRESULT hr = ShapeHandler(pAction, pNode);
    self->m_pBones = nullptr;
    self->m_uShowBounds = showBounds;
    return hr;
}
