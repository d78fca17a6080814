// The entity that shows one animated model: a creature, a weapon in hand, a crate, a splash, the
// theme's scenery. It names its model at any time and loads it only when asked, picks a lighter
// model on weaker devices, plays one clip at a time on its own clock (once or looping, over an
// idle pose) and carries a fixed snapshot block, so replays and resyncs show the same models in
// the same poses on every device.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/framework/BaseEntity.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_BaseMesh);

class XSimpleShader;

// The mesh instance of the resource in the scene layer (255: the one the resource names), or
// null when there is none of that name or it is another kind of resource.
QimPtr<XMeshInstance> CreateMeshInstance(const char* pName, uint8_t scene);

class BaseMesh : public BaseEntity {
    QIM_DECLARE_CLASS(BaseMesh)
public:
    static constexpr uint32_t kNameSize = 64;
    // Flags.
    static constexpr uint32_t kFlagNamed = 1u << 0;
    static constexpr uint32_t kFlagLoaded = 1u << 1;  // the instance exists
    // Modes of the current clip.
    static constexpr uint32_t kModeLoop = 1u << 0;
    static constexpr uint32_t kModeReturnToIdle = 1u << 1;
    static constexpr int32_t kNoAnim = -1;
    // Idle clips besides an index: look "Breathe" or "Base" up, or the model has neither.
    static constexpr int32_t kIdleLookUp = -1;
    static constexpr int32_t kNoIdle = -2;
    // The scene of LoadMesh that puts the instance in the layer its resource names.
    static constexpr uint8_t kResourceScene = 255;

    // The snapshot block, a copy of the members in this order. Every value stands between
    // reserved words that keep the guard word; the padding keeps the allocator's fill byte.
    struct State {
        uint32_t uReserved0;
        uint32_t m_uFlags;
        uint32_t auReserved1[2];
        uint32_t m_uMode;
        uint32_t auReserved2[2];
        int32_t m_nCurrentAnim;
        uint32_t auReserved3[2];
        float m_fTime;  // seconds into the current clip
        uint32_t auReserved4[2];
        float m_fSpeed;  // clip seconds per second; 0 holds the pose
        uint32_t auReserved5[2];
        float m_fLength;  // of the current clip, seconds
        uint32_t auReserved6[2];
        uint32_t m_uLastUpdate;  // ms, the clock of the previous advance
        uint32_t auReserved7[2];
        uint8_t m_bLooped;  // a looping clip wrapped since HasAnimLooped last asked
        uint8_t aPad0[3];
        uint32_t auReserved8[2];
        uint8_t m_bUseTickClock;  // advance on the tick clock, which runs while the game is paused
        uint8_t aPad1[3];
        uint32_t auReserved9[2];
        char m_szName[kNameSize];
        uint32_t auReserved10[2];
        int32_t m_nIdleAnim;
        uint32_t auReserved11[2];
        float m_fScale;
        uint32_t uReserved12;
    };
    static_assert(sizeof(State) == 204);
    static_assert(offsetof(State, m_uMode) == 16 && offsetof(State, m_nCurrentAnim) == 28 &&
                  offsetof(State, m_fTime) == 40 && offsetof(State, m_fSpeed) == 52 && offsetof(State, m_fLength) == 64 &&
                  offsetof(State, m_uLastUpdate) == 76 && offsetof(State, m_bLooped) == 88 &&
                  offsetof(State, m_bUseTickClock) == 100 && offsetof(State, m_szName) == 112 &&
                  offsetof(State, m_nIdleAnim) == 184 && offsetof(State, m_fScale) == 196);

    BaseMesh();
    ~BaseMesh();

    // Names the model (at most 63 characters are kept) and lets go of a loaded one; the entity
    // is suspended until LoadMesh.
    void SetMesh(const char* pName);
    // The same, for a live model that swaps.
    void ChangeMesh(const char* pName) { SetMesh(pName); }
    // Nothing when loaded. A model no bundle holds leaves the mesh unloaded.
    void LoadMesh(uint8_t scene = kResourceScene);
    void ReleaseInstance();

    // Nothing for a clip the loaded model does not have (FindAnim's -1 included).
    void PlayAnim(int32_t clip, uint32_t mode, bool returnToIdle, float speed, float startTime);
    void StopAnim(bool idle);
    void PlayIdleAnim();
    int32_t FindAnim(const char* pName);
    float GetAnimLength(int32_t clip);
    int32_t GetCurrentAnim() const { return m_State.m_nCurrentAnim; }
    // Once per wrap of a looping clip: the flag is cleared by the answer.
    bool HasAnimLooped();
    void SetAnimTime(bool hold, float time);
    void SetScale(float scale);
    // Skins for cut-out models; null and no effect for the others.
    void SetTextureOverride(XSimpleShader* pShader);
    XSimpleShader* GetTextureOverride();

    XMeshInstance* GetInstance() const { return m_pInstance.get(); }
    const char* GetName() const { return m_State.m_szName; }
    bool IsLoaded() const { return m_pInstance.get() != nullptr; }

    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic | kTaskFlagsDrawing; }
    void Init() override;
    void Shutdown() override {}
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PreRestore() override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    State m_State;

protected:
    QimPtr<XMeshInstance> m_pInstance;
    int32_t m_nPreviousAnim = kNoAnim;  // the clip to take away at the next advance

private:
    // The current clip becomes the one to take away; one still waiting for that is taken away
    // now, as nothing else would ever clear its weight.
    void RetireCurrentAnim();
    void ClearCurrentAnim();
    bool IsClip(int32_t clip);

    char m_szSavedName[kNameSize];
    uint8_t m_bWasLoaded = 0;
};
