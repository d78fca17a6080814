// The scenery behind a match: the theme's animated model and its ambient particles. In sudden
// death the model plays its sudden-death clip and then loops; the earthquake jolts the resting
// creatures through it. The sudden-death clock and the jolt are match logic, the same on every
// peer; the model's idle animation and the particles are presentation.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/framework/BaseEntity.h"
#include "src/core/object/QimPtr.h"

class BaseMesh;
class MiniEmitterMan;
struct ThemeRecord;

QIM_DECLARE_GUID(CLSID_BaseBackground);

class BaseBackground : public BaseEntity {
    QIM_DECLARE_CLASS(BaseBackground)
public:
    // The snapshot block: the sudden-death clock between reserved words that keep the guard
    // word; the padding keeps the allocator's fill byte.
    struct State {
        uint32_t uReserved0;
        uint32_t m_uSuddenDeathStart;  // game ms, stored 100 ms early
        uint32_t auReserved1[2];
        uint8_t m_bLoopStarted;
        uint8_t aPad[3];
        uint32_t uReserved2;
    };
    static_assert(sizeof(State) == 24);
    static_assert(offsetof(State, m_uSuddenDeathStart) == 4 && offsetof(State, m_bLoopStarted) == 16 &&
                  offsetof(State, uReserved2) == 20);

    // Where the scenery stands until Build places it, and where the anchors are read.
    static constexpr float kInitialX = 240.0f, kInitialZ = -280.0f;
    // The tall-screen phones stretch the scenery to their wider view.
    static constexpr float kTallScaleX = 1.18f, kTallScaleY = 1.16f;

    BaseBackground();
    ~BaseBackground();

    // Places the scenery and creates the record's ambient emitters.
    void Build(const ThemeRecord* pTheme);
    void StartSuddenDeath(uint32_t now);
    // Throws resting creatures, crates, mines and barrels into the air; logic random numbers
    // only.
    void ApplyEarthquakeJolt(float strength);
    // Stored for the screens shown over a match; the background itself does not act on it.
    void SetOverlayFlag(bool on) { m_bOverlay = on; }

    void Init() override;
    uint32_t Update(uint32_t now) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic; }
    void Shutdown() override;
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseEntity::GetStateSize(); }

    BaseMesh* GetScenery() const { return m_pScenery.get(); }
    MiniEmitterMan* GetEmitters() const { return m_pEmitters.get(); }
    bool IsSuddenDeathStarted() const { return m_bSuddenDeathStarted; }
    bool IsLoopStarted() const { return m_State.m_bLoopStarted != 0; }
    bool GetOverlayFlag() const { return m_bOverlay; }
    int32_t GetSuddenDeathClip() const { return m_nSuddenDeathClip; }
    int32_t GetSuddenDeathLoopClip() const { return m_nSuddenDeathLoopClip; }
    float GetSuddenDeathLength() const { return m_fSuddenDeathLength; }

    State m_State;

protected:
    // Sets the clip's weight in the scenery's instance; nothing for -1 or without one.
    void SetClipWeight(int32_t clip, float weight);
    // Init, then the theme subclasses' two snow emitters.
    void InitWithSnow();

    QimPtr<BaseMesh> m_pScenery;            // also a child task
    QimPtr<MiniEmitterMan> m_pEmitters;     // also a child task
    bool m_bOverlay = false;
    bool m_bSuddenDeathStarted = false;
    bool m_bSuddenDeathEnabled = true;
    int32_t m_nSuddenDeathClip = -1;
    int32_t m_nSuddenDeathLoopClip = -1;
    float m_fSuddenDeathLength = 0.0f;
    // Where Build put the scenery; a restore that reloads or rescales the model is undone.
    float m_vPlacement[3] = {kInitialX, -0.0f, kInitialZ};
    float m_vScale[3] = {1.0f, 1.0f, 1.0f};

private:
    // Enough resting active creatures blasted that six (or all) move.
    void JoltPellums(float strength);
    void JoltObjects(float strength);
};

// The theme subclasses: the base behaviour plus two fixed snow emitters, in front of and behind
// the scenery.
QIM_DECLARE_GUID(CLSID_CheeseBackground);
class CheeseBackground : public BaseBackground {
    QIM_DECLARE_CLASS(CheeseBackground)
public:
    void Init() override { InitWithSnow(); }
};
QIM_DECLARE_GUID(CLSID_ManhattanBackground);
class ManhattanBackground : public BaseBackground {
    QIM_DECLARE_CLASS(ManhattanBackground)
public:
    void Init() override { InitWithSnow(); }
};
QIM_DECLARE_GUID(CLSID_MedievalBackground);
class MedievalBackground : public BaseBackground {
    QIM_DECLARE_CLASS(MedievalBackground)
public:
    void Init() override { InitWithSnow(); }
};
QIM_DECLARE_GUID(CLSID_ConstructionBackground);
class ConstructionBackground : public BaseBackground {
    QIM_DECLARE_CLASS(ConstructionBackground)
public:
    void Init() override { InitWithSnow(); }
};
QIM_DECLARE_GUID(CLSID_SportBackground);
class SportBackground : public BaseBackground {
    QIM_DECLARE_CLASS(SportBackground)
public:
    void Init() override { InitWithSnow(); }
};
