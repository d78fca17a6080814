// The data of cut-out animation: small textured polygons (nodes) moved per frame by a 2 x 2
// matrix, a translation and a texture frame, all 16-bit fixed point with 7 fraction bits.
//
// A clip's FrameData opens with the base pose, eight values per node (m0 m1 m2 m3, x y z, the
// texture frame as a plain integer), indexed by the node's index; then comes one block of
// FrameNodeSize values for each frame after the first. In a block, a node's values start at
// its NodeOffsets entry and hold only the parts its ActiveNodeElements bits name, in the order
// matrix (bit 1), translation (bit 0), texture frame (bit 2). Frame 0 is the base pose.
#pragma once
#include "src/core/math/XMathVectors.h"
#include "src/core/text/XString.h"
#include "src/scene/animation/AnimClassTable.h"
#include "src/scene/nodes/XNode.h"

class XSimpleShader;

enum PaperAxis : uint32_t { kPaperAxis_Invalid, kPaperAxis_X, kPaperAxis_Z };
enum PaperClipLibraryStatus : uint32_t { kPaperLib_Invalid, kPaperLib_NodesComplete, kPaperLib_Complete };
extern const char* const g_PaperAxis_Items[];
extern const char* const g_PaperClipLibraryStatus_Items[];
extern const XSubType g_SubType_PaperAxis;
extern const XSubType g_SubType_PaperClipLibraryStatus;

// ActiveNodeElements bits.
constexpr uint32_t kPaperNodeTranslation = 1u << 0;
constexpr uint32_t kPaperNodeMatrix = 1u << 1;
constexpr uint32_t kPaperNodeTextureFrame = 1u << 2;
// Values per node in the base pose, and the fixed-point scale.
constexpr uint32_t kPaperBaseValues = 8;
constexpr float kPaperFixedOne = 128.0f;

// The 16-bit values a node's active bits take in a frame block.
constexpr uint32_t PaperActiveValueCount(uint32_t active)
{
    return ((active & kPaperNodeMatrix) ? 4u : 0u) + ((active & kPaperNodeTranslation) ? 3u : 0u) +
           ((active & kPaperNodeTextureFrame) ? 1u : 0u);
}

// A node's pose in one frame, values divided by 128 (the texture frame as it is).
struct XPaperPose {
    float m[4];
    float t[3];
    int32_t iTextureFrame;
};

class XPaperNode : public XContainer {
    QIM_DECLARE_CONTAINER(XPaperNode)
public:
    XPaperNode() = default;

    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    uint8_t GetTextureFrameID() const { return m_uTextureFrameID; }
    void SetTextureFrameID(uint8_t v) { m_uTextureFrameID = v; }
    // The vertices, three per face.
    XMFArray<XMath::XVector3f>& GetPositions() { return m_Positions; }
    const XMFArray<XMath::XVector3f>& GetPositions() const { return m_Positions; }
    // Two floats per vertex, inside the texture frame (0 to 1).
    XMFArray<float>& GetUVs() { return m_UVs; }
    const XMFArray<float>& GetUVs() const { return m_UVs; }

private:
    XString m_Name;
    uint8_t m_uTextureFrameID = 0;
    XMFArray<XMath::XVector3f> m_Positions;
    XMFArray<float> m_UVs;
};

class XPaperClip : public XContainer {
    QIM_DECLARE_CONTAINER(XPaperClip)
public:
    XPaperClip() = default;

    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    uint32_t GetNumFrames() const { return m_uNumFrames; }
    void SetNumFrames(uint32_t v) { m_uNumFrames = v; }
    uint32_t GetFrameNodeSize() const { return m_uFrameNodeSize; }
    void SetFrameNodeSize(uint32_t v) { m_uFrameNodeSize = v; }
    // One per node index.
    XMFArray<uint32_t>& GetActiveNodeElements() { return m_ActiveNodeElements; }
    const XMFArray<uint32_t>& GetActiveNodeElements() const { return m_ActiveNodeElements; }
    // One per node index, in 16-bit values from the start of a frame block.
    XMFArray<uint32_t>& GetNodeOffsets() { return m_NodeOffsets; }
    const XMFArray<uint32_t>& GetNodeOffsets() const { return m_NodeOffsets; }
    // Node indices in drawing order.
    XMFArray<uint8_t>& GetNodeOrder() { return m_NodeOrder; }
    const XMFArray<uint8_t>& GetNodeOrder() const { return m_NodeOrder; }
    XMFArray<int16_t>& GetFrameData() { return m_FrameData; }
    const XMFArray<int16_t>& GetFrameData() const { return m_FrameData; }

private:
    XString m_Name;
    uint32_t m_uNumFrames = 0;
    XMFArray<uint32_t> m_ActiveNodeElements;
    XMFArray<uint32_t> m_NodeOffsets;
    uint32_t m_uFrameNodeSize = 0;
    XMFArray<uint8_t> m_NodeOrder;
    XMFArray<int16_t> m_FrameData;
};

class XPaperClipLibrary : public XNode {
    QIM_DECLARE_CONTAINER(XPaperClipLibrary)
public:
    XPaperClipLibrary() = default;
    ~XPaperClipLibrary();

    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    // Counted; may be null.
    XSimpleShader* GetShader() const { return m_pShader; }
    void SetShader(XSimpleShader* p);
    PaperAxis GetAxis() const { return m_Axis; }
    void SetAxis(PaperAxis v) { m_Axis = v; }
    PaperClipLibraryStatus GetStatus() const { return m_Status; }
    void SetStatus(PaperClipLibraryStatus v) { m_Status = v; }
    uint32_t GetNumNodes() const { return m_uNumNodes; }
    void SetNumNodes(uint32_t v) { m_uNumNodes = v; }
    uint32_t GetNumTexFrames() const { return m_uNumTexFrames; }
    void SetNumTexFrames(uint32_t v) { m_uNumTexFrames = v; }
    uint32_t GetNumPaperClips() const { return m_uNumPaperClips; }
    void SetNumPaperClips(uint32_t v) { m_uNumPaperClips = v; }
    float GetFrameTimeLength() const { return m_fFrameTimeLength; }
    void SetFrameTimeLength(float v) { m_fFrameTimeLength = v; }
    // Four floats per texture frame: u offset, v offset, u scale, v scale.
    XMFArray<float>& GetFrameUVs() { return m_FrameUVs; }
    const XMFArray<float>& GetFrameUVs() const { return m_FrameUVs; }
    XMFArray<XPaperNode*>& GetPaperNodes() { return m_PaperNodes; }
    const XMFArray<XPaperNode*>& GetPaperNodes() const { return m_PaperNodes; }
    XMFArray<XPaperClip*>& GetPaperClips() { return m_PaperClips; }
    const XMFArray<XPaperClip*>& GetPaperClips() const { return m_PaperClips; }

    // Whether the library can be played: complete, and every table as long as its counts need,
    // every node, clip, offset and texture frame inside its table, every clip with frames and
    // a frame length above 0. Files come from outside: the cut-out instance plays nothing else.
    bool IsPlayable() const;
    // The pose of node (an index, not a drawing position) in a frame of a clip; false, with
    // nothing written, when the clip, frame or node or a value it needs is past its table.
    bool GetNodePose(uint32_t clip, uint32_t frame, uint32_t node, XPaperPose* pPose) const;
    // The vertices of a node; 0 for a node past the table or null.
    uint32_t GetNodeVertexCount(uint32_t node) const;

private:
    XString m_Name;
    XSimpleShader* m_pShader = nullptr;
    PaperAxis m_Axis = kPaperAxis_Invalid;
    PaperClipLibraryStatus m_Status = kPaperLib_Invalid;
    uint32_t m_uNumNodes = 0;
    uint32_t m_uNumTexFrames = 0;
    uint32_t m_uNumPaperClips = 0;
    float m_fFrameTimeLength = 0.0f;
    XMFArray<float> m_FrameUVs;
    XMFArray<XPaperNode*> m_PaperNodes;
    XMFArray<XPaperClip*> m_PaperClips;
};
