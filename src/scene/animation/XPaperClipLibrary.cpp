/*
 * Describes the paper clip types field by field and decodes their packed 16-bit frame data into
 * poses. GetNodePose reads one node at one frame and falls back on the clip's base record for the
 * parts the frame does not carry. IsPlayable runs the clips through the same GetNodePose, so a
 * library it accepts has a readable pose and a valid texture frame for each node with vertices in
 * a draw order. The counts are fields of their own beside the arrays, so both methods check them
 * against the arrays' real lengths.
 */
#include "src/scene/animation/XPaperClipLibrary.h"

#include <cmath>

#include "src/scene/CountedAssign.h"
#include "src/scene/shading/XShader.h"

const char* const g_PaperAxis_Items[] = {"kPaperAxis_Invalid", "kPaperAxis_X", "kPaperAxis_Z", nullptr};
const char* const g_PaperClipLibraryStatus_Items[] = {"kPaperLib_Invalid", "kPaperLib_NodesComplete",
                                                      "kPaperLib_Complete", nullptr};
const XSubType g_SubType_PaperAxis = {"PaperAxis", nullptr, g_PaperAxis_Items};
const XSubType g_SubType_PaperClipLibraryStatus = {"PaperClipLibraryStatus", nullptr, g_PaperClipLibraryStatus_Items};

namespace {

constexpr XSubType kSubTypeSimpleShader = {"XSimpleShader", nullptr, nullptr};
constexpr XSubType kSubTypePaperNode = {"XPaperNode", nullptr, nullptr};
constexpr XSubType kSubTypePaperClip = {"XPaperClip", nullptr, nullptr};

}  // namespace

QIM_BEGIN_FIELDS(XPaperNode)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD(Uint8, TextureFrameID, m_uTextureFrameID, 0)
QIM_ARRAY_FIELD(Vector3f, Positions, m_Positions)
QIM_ARRAY_FIELD(Float32, UVs, m_UVs)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPaperClip)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD(Uint32, NumFrames, m_uNumFrames, 0)
QIM_ARRAY_FIELD(Uint32, ActiveNodeElements, m_ActiveNodeElements)
QIM_ARRAY_FIELD(Uint32, NodeOffsets, m_NodeOffsets)
QIM_FIELD(Uint32, FrameNodeSize, m_uFrameNodeSize, 0)
QIM_ARRAY_FIELD(Uint8, NodeOrder, m_NodeOrder)
QIM_ARRAY_FIELD(Int16, FrameData, m_FrameData)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPaperClipLibrary)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD_EX(Ctr, Shader, m_pShader, 0, &kSubTypeSimpleShader, nullptr)
QIM_ENUM_FIELD(Axis, m_Axis, &g_SubType_PaperAxis, kPaperAxis_Invalid)
QIM_ENUM_FIELD(Status, m_Status, &g_SubType_PaperClipLibraryStatus, kPaperLib_Invalid)
QIM_FIELD(Uint32, NumNodes, m_uNumNodes, 0)
QIM_FIELD(Uint32, NumTexFrames, m_uNumTexFrames, 0)
QIM_FIELD(Uint32, NumPaperClips, m_uNumPaperClips, 0)
QIM_FIELD(Float32, FrameTimeLength, m_fFrameTimeLength, 0.0f)
QIM_ARRAY_FIELD(Float32, FrameUVs, m_FrameUVs)
QIM_ARRAY_FIELD_EX(Ctr, PaperNodes, m_PaperNodes, 0, &kSubTypePaperNode, nullptr)
QIM_ARRAY_FIELD_EX(Ctr, PaperClips, m_PaperClips, 0, &kSubTypePaperClip, nullptr)
QIM_END_FIELDS()

XPaperClipLibrary::~XPaperClipLibrary() { AssignCounted(m_pShader, static_cast<XSimpleShader*>(nullptr)); }

// An instance already set up keeps the shader it took in Setup.
void XPaperClipLibrary::SetShader(XSimpleShader* p) { AssignCounted(m_pShader, p); }

// A missing node counts as having no vertices. BuildFrame relies on this: a count above 0 proves
// that the node exists.
uint32_t XPaperClipLibrary::GetNodeVertexCount(uint32_t node) const
{
    if (node >= m_PaperNodes.GetCount() || !m_PaperNodes[node]) return 0;
    return m_PaperNodes[node]->GetPositions().GetCount();
}

// The frame data starts with one base record per node: values 0 to 3 are the matrix, 4 to 6 the
// translation, 7 the texture frame. One block of GetFrameNodeSize() values follows for each frame
// after the first. With 3 nodes, a block size of 10 and a node offset of 4, frame 2 is read 14
// values past the 3 base records. On false the pose is left unwritten; pPose must not be null.
bool XPaperClipLibrary::GetNodePose(uint32_t clip, uint32_t frame, uint32_t node, XPaperPose* pPose) const
{
    if (clip >= m_uNumPaperClips || clip >= m_PaperClips.GetCount() || !m_PaperClips[clip]) return false;
    const XPaperClip& c = *m_PaperClips[clip];
    if (frame >= c.GetNumFrames() || node >= m_uNumNodes || node >= c.GetActiveNodeElements().GetCount() ||
        node >= c.GetNodeOffsets().GetCount())
        return false;
    const int16_t* data = c.GetFrameData().GetData();
    const uint64_t count = c.GetFrameData().GetCount();
    const uint64_t base = uint64_t{kPaperBaseValues} * node;
    if (base + kPaperBaseValues > count) return false;
    // Frame 0 is the base pose: every part comes from the base record.
    const uint32_t active = frame == 0 ? 0 : c.GetActiveNodeElements()[node];
    // For frame 0 the unsigned subtraction wraps, but the result is then not used.
    const uint64_t blockStart = uint64_t{kPaperBaseValues} * m_uNumNodes + uint64_t{frame - 1} * c.GetFrameNodeSize();
    uint64_t at = frame == 0 ? 0 : blockStart + c.GetNodeOffsets()[node];
    // The values must end inside the node's own block as well as inside the array: offset 8 with 4
    // values ends at 12, too far for a block of 10.
    if (frame != 0 && (c.GetNodeOffsets()[node] + uint64_t{PaperActiveValueCount(active)} > c.GetFrameNodeSize() ||
                       at + PaperActiveValueCount(active) > count))
        return false;
    const int16_t* matrix = data + base;
    const int16_t* translation = data + base + 4;
    const int16_t* texture = data + base + 7;
    // Parts present are packed in the order matrix, translation, texture frame, and absent ones
    // take no room: without a matrix, the translation sits at the offset itself and the texture
    // frame 3 values on.
    if (active & kPaperNodeMatrix) {
        matrix = data + at;
        at += 4;
    }
    if (active & kPaperNodeTranslation) {
        translation = data + at;
        at += 3;
    }
    if (active & kPaperNodeTextureFrame) texture = data + at;
    // Matrix and translation are fixed-point, a raw kPaperFixedOne meaning 1.0; the texture frame
    // is a plain index.
    for (int i = 0; i < 4; ++i) pPose->m[i] = matrix[i] / kPaperFixedOne;
    for (int i = 0; i < 3; ++i) pPose->t[i] = translation[i] / kPaperFixedOne;
    pPose->iTextureFrame = *texture;
    return true;
}

bool XPaperClipLibrary::IsPlayable() const
{
    // The negated comparison also refuses a frame length that is not a number. Update divides by
    // this length.
    if (m_Status != kPaperLib_Complete || !(m_fFrameTimeLength > 0.0f) || !std::isfinite(m_fFrameTimeLength))
        return false;
    if (m_uNumNodes > m_PaperNodes.GetCount() || uint64_t{m_uNumTexFrames} * 4 > m_FrameUVs.GetCount() ||
        m_uNumPaperClips == 0 || m_uNumPaperClips > m_PaperClips.GetCount())
        return false;
    uint64_t vertices = 0;
    for (uint32_t i = 0; i < m_PaperNodes.GetCount(); ++i) {
        const XPaperNode* node = m_PaperNodes[i];
        if (!node) continue;
        const uint32_t n = node->GetPositions().GetCount();
        if (uint64_t{n} * 2 > node->GetUVs().GetCount()) return false;
        vertices += n;
    }
    for (uint32_t c = 0; c < m_uNumPaperClips; ++c) {
        const XPaperClip* clip = m_PaperClips[c];
        if (!clip || clip->GetNumFrames() == 0 || clip->GetActiveNodeElements().GetCount() < m_uNumNodes ||
            clip->GetNodeOffsets().GetCount() < m_uNumNodes)
            return false;
        // The frame count is known to be at least 1 here, so the subtraction cannot wrap; 64 bits
        // keep the products from overflowing.
        const uint64_t needed = uint64_t{kPaperBaseValues} * m_uNumNodes +
                                uint64_t{clip->GetNumFrames() - 1} * clip->GetFrameNodeSize();
        if (needed > clip->GetFrameData().GetCount()) return false;
        // Without a frame block every frame after the first reads what the second reads; the
        // check of the data's length above bounds the walk in every other case.
        const uint32_t frames = clip->GetFrameNodeSize() == 0 && clip->GetNumFrames() > 2 ? 2 : clip->GetNumFrames();
        // With nodes of 6 and 3 vertices the shape holds 9: the order 0, 1 draws 9 and passes,
        // while 0, 1, 1 draws 12 and is refused.
        uint64_t drawn = 0;
        for (uint8_t node : clip->GetNodeOrder()) {
            if (node >= m_uNumNodes) return false;
            const uint32_t n = GetNodeVertexCount(node);
            if (n == 0) continue;
            drawn += n;
            for (uint32_t f = 0; f < frames; ++f) {
                XPaperPose pose;
                if (!GetNodePose(c, f, node, &pose) || pose.iTextureFrame < 0 ||
                    static_cast<uint32_t>(pose.iTextureFrame) >= m_uNumTexFrames)
                    return false;
            }
        }
        // A node drawn twice would write past the vertices the shape was made with.
        if (drawn > vertices) return false;
    }
    return true;
}
