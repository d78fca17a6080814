// A lasting or repeating sound of a game object (a burning fuse, a sheep, a rolling barrel):
// a small task attached as a child of its owner, so that it lives and dies with the owner, is
// kept in state snapshots, ends itself when its sound has run out and pans its sound to follow
// an object across the screen.
#pragma once
#include "game/framework/BaseEntity.h"
#include "game/match/physics/CollisionRecord.h"
#include "src/core/object/QimPtr.h"

class SoundInstance;

QIM_DECLARE_GUID(CLSID_BaseSound);

class BaseSound : public BaseEntity {
    QIM_DECLARE_CLASS(BaseSound)
public:
    // Restored without a restart: a punch's impact and the sheep's fanfare are over by then.
    static constexpr int32_t kFirePunchImpact = 24;
    static constexpr int32_t kSheepFanfare = 78;

    struct State {
        Guarded<int32_t> sample;
        Guarded<int32_t> bank;
        Guarded<int32_t> followId;  // tracked-object id, -1 none
        Guarded<uint32_t> loop;
        Guarded<uint8_t> playing;
        Guarded<uint32_t> endTime;  // game ms, 0 none
    };
    static_assert(sizeof(State) == 72);

    BaseSound();
    ~BaseSound();

    // "Misc/<name>" of effect sample n, and for a bank other than 0 "Speech/<bank>/<name>" of
    // entry n of the sample list, in one shared buffer; null for a number past 126.
    static const char* GetMiscSoundName(int32_t n);
    static const char* GetSampleName(int32_t bank, int32_t n);

    // Made, set up, initialised and added as the owner's child (the tree holds it).
    static QimPtr<BaseSound> CreateAttached(int32_t sample, int32_t bank, bool loop, TaskObject* pOwner);

    uint32_t Update(uint32_t gameTime) override;
    void Init() override;
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    virtual void Play();
    virtual bool IsPlaying() const { return m_State.playing.v != 0; }
    virtual void Stop();

    void SetSample(int32_t sample, int32_t bank, bool loop);
    void SetFollowId(int32_t id) { m_State.followId.v = id; }
    const State& GetState() const { return m_State; }
    SoundInstance* GetInstance() const { return m_pInstance; }

protected:
    State m_State;
    QimPtr<SoundInstance> m_pInstance;
};
