/*
 * Turns the packed frame data of a clip library into one list of triangles. Setup builds the shape
 * and its arrays, sized for the vertices of all the library's nodes. Play picks a clip; each
 * Update then turns the clip time into a frame, has BuildFrame write that frame and only
 * afterwards moves the time on. BuildFrame and GetNodeTransform both take their poses from the
 * library's GetNodePose. Until Setup has succeeded m_pLibrary is null, and calls that need it
 * fail.
 */
#include "src/scene/animation/XPaperClipInstance.h"

#include <cmath>
#include <cstring>

#include "src/core/object/QimClass.h"
#include "src/scene/CountedAssign.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureStage.h"

QIM_DEFINE_GUID(IID_IXPaperClipInstance, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x00, 0x04);
QIM_DEFINE_GUID(CLSID_XPaperClipInstance, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x01, 0x04);

QIM_BEGIN_INTERFACE_MAP(XPaperClipInstance)
QIM_INTERFACE_ENTRY(IID_IXPaperClipInstance, IXPaperClipInstance)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXPaperClipInstance)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XPaperClipInstance, XPaperClipInstance, &CLSID_XPaperClipInstance, kClassKindPlain,
                       nullptr, &QimCreateObject<XPaperClipInstance>, &g_XSAnimUnit, 0)

namespace {

// So large that the shape is never culled: its vertices move every frame.
constexpr float kPaperShapeRadius = 50000.0f;
// Angles of this size or less, of either sign, count as no rotation in SetNodeOverride.
constexpr float kPaperNoRotation = 0.00001f;

template <class T>
void Drop(T*& member)
{
    AssignCounted(member, static_cast<T*>(nullptr));
}

}  // namespace

XPaperClipInstance::XPaperClipInstance() = default;

XPaperClipInstance::~XPaperClipInstance() { ReleaseParts(); }

// Run by the destructor, by Setup before it builds anew and again when one of its allocations
// fails. It empties m_pLibrary too, which Update, Play and FindClip test.
void XPaperClipInstance::ReleaseParts()
{
    Drop(m_pShape);
    Drop(m_pLibrary);
    Drop(m_pFaces);
    Drop(m_pPositions);
    Drop(m_pTexCoords);
    Drop(m_pColours);
}

HRESULT XPaperClipInstance::Setup(XPaperClipLibrary* pLibrary, XInteriorNode* pParent)
{
    // Tested before anything is touched, so a refused library leaves an earlier setup as it was.
    if (!pLibrary || !pLibrary->IsPlayable()) return E_FAIL;
    std::memset(m_Overrides, 0, sizeof(m_Overrides));
    std::memset(m_pNodeOverride, 0, sizeof(m_pNodeOverride));
    m_uOverrideCount = 0;
    ReleaseParts();
    AssignCounted(m_pLibrary, pLibrary);
    AssignCounted(m_pShape, QimNewContainer<XShape>());
    AssignCounted(m_pFaces, QimNewContainer<XTriangleSet>());
    AssignCounted(m_pPositions, QimNewContainer<XCoord3fSet>());
    AssignCounted(m_pTexCoords, QimNewContainer<XTexCoord2fSet>());
    AssignCounted(m_pColours, QimNewContainer<XColor4ubSet>());
    if (!m_pShape || !m_pFaces || !m_pPositions || !m_pTexCoords || !m_pColours) {
        ReleaseParts();
        return E_FAIL;
    }
    m_pShape->SetShader(pLibrary->GetShader());
    m_uClip = 0;
    m_uFrame = 0;
    m_fLastTime = 0.0f;
    m_fClipTime = 0.0f;
    m_fRate = 1.0f;
    m_uVertexCount = 0;
    // Sums over every node the library holds: the same total that IsPlayable compares with each
    // clip's draw order, so what a clip draws fits.
    for (uint32_t i = 0; i < pLibrary->GetPaperNodes().GetCount(); ++i) m_uVertexCount += pLibrary->GetNodeVertexCount(i);
    m_pPositions->GetElements().MakeWritable(m_uVertexCount);
    m_pTexCoords->GetElements().MakeWritable(m_uVertexCount);
    m_pColours->GetElements().MakeWritable(m_uVertexCount);
    m_pFaces->SetCoordSet(m_pPositions);
    m_pFaces->SetTexCoordSet(m_pTexCoords);
    m_pFaces->SetColorSet(m_pColours);
    m_pFaces->SetPrimitiveCount(m_uVertexCount / 3);
    m_pShape->SetGeometry(m_pFaces);
    m_pShape->SetBounds({0.0f, 0.0f, 0.0f, kPaperShapeRadius});
    m_pShape->SetBoundMode(kUpdateModeStatic);
    BuildFrame(0);
    if (pParent) pParent->GetChildren().Append(m_pShape);
    return S_OK;
}

// Needs a library, which Update tests and Setup has assigned before either gets here.
const XPaperClip* XPaperClipInstance::CurrentClip() const
{
    const XMFArray<XPaperClip*>& clips = m_pLibrary->GetPaperClips();
    return m_uClip < clips.GetCount() ? clips[m_uClip] : nullptr;
}

// Writes the nodes packed in the clip's draw order; v moves on only for drawn nodes, so a skipped
// one leaves no gap. The pose's matrix comes first, then the override's rotation, the pose's
// translation and last the override's offset. An override therefore turns a node about its own
// origin, not the shape's.
void XPaperClipInstance::BuildFrame(uint32_t frame)
{
    const XPaperClip* clip = CurrentClip();
    if (!clip) return;
    XMath::XCoord3f* positions = m_pPositions->GetElements().MakeWritable(m_uVertexCount);
    XMath::XCoord2f* uvs = m_pTexCoords->GetElements().MakeWritable(m_uVertexCount);
    XMath::XColor4ub* colours = m_pColours->GetElements().MakeWritable(m_uVertexCount);
    if (!positions || !uvs || !colours) return;
    const float* frameUVs = m_pLibrary->GetFrameUVs().GetData();
    const bool axisX = m_pLibrary->GetAxis() == kPaperAxis_X;
    uint32_t v = 0;
    for (uint8_t index : clip->GetNodeOrder()) {
        const XPaperNode* node = m_pLibrary->GetPaperNodes()[index];
        const uint32_t count = m_pLibrary->GetNodeVertexCount(index);
        XPaperPose pose;
        // Setup checked the tables; a library changed since then is still read only inside them.
        if (count == 0 || v + count > m_uVertexCount || node->GetUVs().GetCount() < 2 * count ||
            !m_pLibrary->GetNodePose(m_uClip, frame, index, &pose) || pose.iTextureFrame < 0 ||
            4 * (static_cast<uint32_t>(pose.iTextureFrame) + 1) > m_pLibrary->GetFrameUVs().GetCount())
            continue;
        // The draw order can name indices up to 255, but the override table ends at
        // kPaperOverrideNodes.
        const XPaperOverride* o = index < kPaperOverrideNodes ? m_pNodeOverride[index] : nullptr;
        const float* uv = frameUVs + 4 * static_cast<uint32_t>(pose.iTextureFrame);
        XMath::XColor4ub colour;
        const uint32_t packed = o ? o->uColour : 0xFFFFFFFFu;
        std::memcpy(&colour, &packed, sizeof(colour));
        const XMath::XVector3f* p = node->GetPositions().GetData();
        const float* nodeUVs = node->GetUVs().GetData();
        for (uint32_t k = 0; k < count; ++k, ++v) {
            float x, y, z;
            // With the X axis the pose's 2x2 matrix acts on y and z and leaves x alone; otherwise
            // it acts on x and y and leaves z alone.
            if (axisX) {
                x = p[k].x;
                y = pose.m[0] * p[k].y + pose.m[1] * p[k].z;
                z = pose.m[2] * p[k].y + pose.m[3] * p[k].z;
                if (o) {
                    // Kept aside because the next line still needs the old y. A quarter turn takes
                    // (y, z) = (1, 0) to (0, -1).
                    const float ry = y * o->fCos + z * o->fSin;
                    z = z * o->fCos - y * o->fSin;
                    y = ry;
                }
            } else {
                x = pose.m[0] * p[k].x + pose.m[1] * p[k].y;
                y = pose.m[2] * p[k].x + pose.m[3] * p[k].y;
                z = p[k].z;
                if (o) {
                    const float rx = x * o->fCos + y * o->fSin;
                    y = y * o->fCos - x * o->fSin;
                    x = rx;
                }
            }
            x += pose.t[0];
            y += pose.t[1];
            z += pose.t[2];
            if (o) {
                x += o->fX;
                y += o->fY;
            }
            positions[v] = {x, y, z};
            colours[v] = colour;
            // Node coordinates are relative to the texture frame's rectangle: corner (0.5, 0),
            // size (0.25, 0.5) and node point (1, 1) give (0.75, 0.5).
            uvs[v] = {uv[0] + nodeUVs[2 * k] * uv[2], uv[1] + nodeUVs[2 * k + 1] * uv[3]};
        }
    }
}

HRESULT XPaperClipInstance::Update(float time)
{
    if (!m_pLibrary) return E_FAIL;
    const XPaperClip* clip = CurrentClip();
    if (m_bPlaying && clip && clip->GetNumFrames() != 0) {
        const uint32_t frames = clip->GetNumFrames();
        // Setup accepted only a frame length above 0. At 0.1 per frame, a clip time of 0.25 shows
        // frame 2.
        const double at = static_cast<double>(m_fClipTime) / m_pLibrary->GetFrameTimeLength();
        // Truncated; a negative or non-number time shows the first frame.
        uint32_t f = at >= 0.0 ? (at < 4294967295.0 ? static_cast<uint32_t>(at) : 0xFFFFFFFFu) : 0u;
        // In a clip of 10 frames, 23 becomes 13 by the subtraction and 3 by the remainder when
        // looping; otherwise the last frame, 9, stays on show.
        if (f >= frames) {
            if (m_bLoop) {
                m_fClipTime = 0.0f;
                f -= frames;
                // One long update can pass the clip more than once.
                if (f >= frames) f %= frames;
            } else {
                // Stop sets m_uFrame to 0, but the store after BuildFrame puts the last frame
                // back, so GetNodeTransform agrees with the vertices shown.
                Stop();
                f = frames - 1;
            }
        }
        BuildFrame(f);
        m_uFrame = f;
    }
    // The time is noted even while advancing is off, so switching it on again causes no jump.
    // Going from 1.0 to 1.5 at rate 2 adds 1.0.
    const float previous = m_fLastTime;
    m_fLastTime = time;
    if (m_bAdvance) m_fClipTime += (time - previous) * m_fRate;
    return S_OK;
}

// Case-sensitive; the first of equal names wins. Play refuses kPaperNoClip for any library, as no
// clip count exceeds it.
uint32_t XPaperClipInstance::FindClip(const char* pName)
{
    if (!m_pLibrary || !pName) return kPaperNoClip;
    const XMFArray<XPaperClip*>& clips = m_pLibrary->GetPaperClips();
    for (uint32_t i = 0; i < m_pLibrary->GetNumPaperClips() && i < clips.GetCount(); ++i)
        if (clips[i] && std::strcmp(clips[i]->GetName().c_str(), pName) == 0) return i;
    return kPaperNoClip;
}

// Gives the pose at m_uFrame without the node's override. Points are row vectors here: pose.m[1],
// the share of y in x for the Z axis, goes to row 1, column 0, and the translation fills row 3.
HRESULT XPaperClipInstance::GetNodeTransform(uint32_t node, XMath::XMatrix43f* pMatrix)
{
    XPaperPose pose;
    if (!m_pLibrary || !pMatrix || !m_pLibrary->GetNodePose(m_uClip, m_uFrame, node, &pose)) return E_INVALIDARG;
    *pMatrix = XMath::XMatrix43f::kIdentity;
    if (m_pLibrary->GetAxis() == kPaperAxis_Z) {
        pMatrix->m[0][0] = pose.m[0];
        pMatrix->m[1][0] = pose.m[1];
        pMatrix->m[0][1] = pose.m[2];
        pMatrix->m[1][1] = pose.m[3];
    } else {
        pMatrix->m[1][1] = pose.m[0];
        pMatrix->m[2][1] = pose.m[1];
        pMatrix->m[1][2] = pose.m[2];
        pMatrix->m[2][2] = pose.m[3];
    }
    for (int i = 0; i < 3; ++i) pMatrix->m[3][i] = pose.t[i];
    return S_OK;
}

// The vertices change only at the next Update; until then m_uFrame is still the frame of the clip
// before. Advancing is turned back on, even after SetAdvance(false).
HRESULT XPaperClipInstance::Play(uint32_t clip, bool loop)
{
    if (!m_pLibrary || clip >= m_pLibrary->GetNumPaperClips()) return E_INVALIDARG;
    m_bPlaying = 1;
    m_bLoop = loop;
    m_uClip = clip;
    m_bAdvance = 1;
    return S_OK;
}

HRESULT XPaperClipInstance::SetClipTime(float time)
{
    m_fClipTime = time;
    return S_OK;
}

// Scales only time still to come. A negative rate runs the clip backwards, and below 0 Update
// shows the first frame.
HRESULT XPaperClipInstance::SetRate(float rate)
{
    m_fRate = rate;
    return S_OK;
}

// With advancing off, Update still rebuilds a playing clip, so a caller can step through it with
// SetClipTime.
HRESULT XPaperClipInstance::SetAdvance(bool advance)
{
    m_bAdvance = advance;
    return S_OK;
}

HRESULT XPaperClipInstance::SetLoop(bool loop)
{
    m_bLoop = loop;
    return S_OK;
}

HRESULT XPaperClipInstance::IsPlaying(uint8_t* pPlaying)
{
    if (pPlaying) *pPlaying = m_bPlaying;
    return S_OK;
}

// Leaves the clip time and the advance flag alone, so Update may go on counting time while it
// rebuilds nothing.
HRESULT XPaperClipInstance::Stop()
{
    m_bPlaying = 0;
    m_bLoop = 0;
    m_uFrame = 0;
    return S_OK;
}

XSimpleShader* XPaperClipInstance::GetShader()
{
    return m_pShape ? static_cast<XSimpleShader*>(m_pShape->GetShader()) : nullptr;
}

HRESULT XPaperClipInstance::SetShader(XSimpleShader* pShader)
{
    if (!m_pShape) return E_FAIL;
    m_pShape->SetShader(pShader);
    return S_OK;
}

HRESULT XPaperClipInstance::SetTextureAttribute(XContainer* pObject)
{
    XSimpleShader* shader = GetShader();
    if (!shader || shader->m_TextureStages.GetCount() == 0 || !shader->m_TextureStages[0] || !pObject ||
        !ClassDerivesFrom(pObject->GetClass(), XTextureGen::GetClassObject()))
        return E_INVALIDARG;
    // This changes the shader itself, so whatever else uses the same shader gets the generator
    // too.
    shader->m_TextureStages[0]->SetTextureGen(static_cast<XTextureGen*>(pObject));
    return S_OK;
}

HRESULT XPaperClipInstance::SetNodeOverride(uint32_t node, uint32_t record, uint32_t colour, float x, float y,
                                            float angle)
{
    if (node >= kPaperOverrideNodes || record >= kPaperOverrideRecords) return E_INVALIDARG;
    XPaperOverride& o = m_Overrides[record];
    o.fX = x;
    o.fY = y;
    o.uColour = colour;
    const bool none = std::fabs(angle) <= kPaperNoRotation;
    o.fCos = none ? 1.0f : std::cos(angle);
    o.fSin = none ? 0.0f : std::sin(angle);
    // A pointer into m_Overrides, not a copy: nodes given the same record share it, and refilling
    // the record changes them all.
    m_pNodeOverride[node] = &o;
    ++m_uOverrideCount;
    return S_OK;
}

HRESULT XPaperClipInstance::GetNodeOverride(uint32_t record, float* pX, float* pY, float* pAngle, uint32_t* pColour)
{
    if (record >= kPaperOverrideRecords) return E_INVALIDARG;
    const XPaperOverride& o = m_Overrides[record];
    if (pX) *pX = o.fX;
    if (pY) *pY = o.fY;
    if (pAngle) *pAngle = std::asin(o.fSin);
    if (pColour) *pColour = o.uColour;
    return S_OK;
}

// Cuts only the links from nodes to records; the records keep their values, and GetNodeOverride
// still returns them.
HRESULT XPaperClipInstance::ClearNodeOverrides()
{
    if (m_uOverrideCount) std::memset(m_pNodeOverride, 0, sizeof(m_pNodeOverride));
    m_uOverrideCount = 0;
    return S_OK;
}
