// XMeshInstance: one showing of a mesh resource. The descriptor's graph hangs under the
// instance's root, shared as it is unless the instance must change parts of it (colour,
// shaders, animation, switch nodes): then the groups and cores are copied, with just the
// leaves that must change, and the rest stays shared. Clips play through a scheduler on the
// copy, or a cut-out library plays through its own instance; the instance is on the manager's
// update list from its first play until nothing is left to play.
#pragma once
#include "src/app/resources/XGraphBasedInstance.h"
#include "src/core/object/QimPtr.h"
#include "src/scene/animation/XAnimScheduler.h"
#include "src/scene/animation/XPaperClipInstance.h"
#include "src/scene/geometry/XVertexDataSet.h"

class XMeshDescriptor;

// State bits of a mesh instance.
constexpr uint8_t kMeshStateGraphCopied = 1u << 0;
constexpr uint8_t kMeshStateRegistered = 1u << 1;
constexpr uint8_t kMeshStateConstColour = 1u << 2;
constexpr uint8_t kMeshStateOwnShaders = 1u << 3;
constexpr uint8_t kMeshStateAnimatedAlpha = 1u << 4;
constexpr uint8_t kMeshStateAnimatedColour = 1u << 5;
constexpr uint8_t kMeshStateAnimatedTextures = 1u << 6;

// Flags of PlayAnim.
constexpr uint32_t kMeshPlayLoop = 1u << 0;
// Starts once what plays has ended (nothing is scheduled while a loop plays).
constexpr uint32_t kMeshPlayAfterCurrent = 1u << 1;
// Never cross-faded with the other clips.
constexpr uint32_t kMeshPlayIndependent = 1u << 2;
// Fades in until what plays ends instead of replacing it at once.
constexpr uint32_t kMeshPlayCrossFade = 1u << 3;

// What PlayAnim gives for a clip it did not start.
constexpr int32_t kMeshNoAnim = -1;

class XMeshInstance : public XGraphBasedInstance {
public:
    XMeshInstance() = default;
    ~XMeshInstance() override;

    uint32_t GetKind() override { return kResourceMesh; }
    const char* GetClassName() override { return "XMeshInstance"; }
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    // Advances the animation time (unless the root is frozen) and shows it; leaves the update
    // list once nothing is left to play, keeping the last pose.
    HRESULT Update(float seconds) override;
    uint8_t GetSectionId() override;
    HRESULT Recycle() override;
    void Abandon() override;

    static XInstancePool<XMeshInstance>& Pool();
    static uint32_t GetLiveCount();

    // The clip of that name; E_FAIL and index 0 when there is none.
    HRESULT FindAnimClip(const char* pName, uint32_t* pIndex);
    // Plays the clip at speed 1/duration and registers the instance for updates once. E_FAIL
    // and kMeshNoAnim, with nothing scheduled, for a clip that cannot start or a duration that
    // is not above 0. pId may be null for a caller that keeps no id.
    HRESULT PlayAnim(uint32_t clip, uint32_t flags, float duration, int32_t* pId);
    HRESULT PlayAnimByName(const char* pName, uint32_t flags, float duration, int32_t* pId);
    // kMeshNoAnim stops everything.
    HRESULT StopAnim(int32_t id);
    // Shows the clip at the time with the weight (a cut-out clip: that frame, not advancing).
    HRESULT SetAnimClipState(uint32_t clip, float time, float weight);
    HRESULT SetAnimWeight(uint32_t clip, float weight);
    bool IsAnimPlaying(int32_t id);
    float GetAnimLength(uint32_t clip);
    float GetAnimLengthByName(const char* pName);
    uint32_t GetAnimCount();
    // Null past the clips.
    const char* GetAnimName(uint32_t clip);
    // -1 for meshes without cut-out library and for names no node bears.
    int32_t FindPaperNode(const char* pName);
    HRESULT GetPaperNodeTransform(uint32_t node, XMath::XMatrix43f* pMatrix);
    HRESULT SetPaperClipShader(XSimpleShader* pShader);
    XSimpleShader* GetPaperClipShader();
    HRESULT SetColour(float r, float g, float b, float a);
    // The node's matrix within the instance (the root's transform included); the graph is
    // left as it was. E_FAIL for a null name or one the graph does not have.
    HRESULT GetNodeMatrix(const char* pName, XMath::XMatrix43f* pMatrix);
    // Re-evaluates the clips and brings every attached child to its node.
    HRESULT UpdateAttachments();

    uint8_t GetMeshState() const { return m_uMeshState; }
    bool IsPaper() const { return m_bPaper != 0; }
    float GetAnimTime() const { return m_fAnimTime; }
    // The graph under the root: the descriptor's own, or the instance's copy.
    XNode* GetGraph() const;
    const QimPtrArray<XNode>& GetSwitchNodes() const { return m_switchNodes; }
    XConstColorSet* GetConstColorSet() const { return m_pColours; }
    XAnimInstance* GetAnimInstance() const { return m_pAnim; }
    XAnimScheduler* GetScheduler() const { return m_pScheduler; }
    XPaperClipInstance* GetPaperClipInstance() const { return m_pPaper; }

private:
    XMeshDescriptor* Mesh() const;
    HRESULT CopyGraph(XNode* pGraph, XNode** ppCopy);
    void CollectSwitchNodes(XNode* pGraph);
    void ShareColourSet(XNode* pGraph);
    HRESULT Register();
    void Unregister();
    void ReleaseAnimation();

    QimPtrArray<XNode> m_switchNodes;
    uint8_t m_uMeshState = 0;
    uint8_t m_bPaper = 0;
    QimPtr<XConstColorSet> m_pColours;
    QimPtr<IXAnimClipLibrary> m_pClips;
    QimPtr<XAnimInstance> m_pAnim;
    QimPtr<XAnimScheduler> m_pScheduler;
    float m_fAnimTime = 0.0f;
    QimPtr<XPaperClipLibrary> m_pPaperLibrary;
    QimPtr<XPaperClipInstance> m_pPaper;
};
