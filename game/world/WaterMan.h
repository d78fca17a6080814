// The water manager: the sea at the bottom of the landscape, from y = 0 up to the water level
// that creatures, crates, rounds and the camera compare heights with. Sudden death raises it by
// 10 units, one unit per tick, while an activity keeps the turn from moving on. The level is
// match logic: it changes only on the 20 ms tick and is part of every snapshot.
#pragma once
#include <cstdint>
#include <string>

#include "game/framework/BaseManager.h"
#include "game/world/BaseMesh.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_WaterMan);

class WaterMan : public BaseManager {
    QIM_DECLARE_CLASS(WaterMan)
public:
    static constexpr float kStartLevel = 45.0f;
    static constexpr float kRaiseHeight = 10.0f;
    static constexpr uint32_t kSplashCount = 10;
    static constexpr uint32_t kBubbleSourceCount = 8;

    // The snapshot block, a copy of the members in this order; the reserved words hold the
    // guard word and the padding the allocator's fill byte, so every device writes the same
    // bytes.
    struct State {
        XMath::XVector3f m_vLevel;        // y is the level; x and z hold the guard word
        XMath::XVector3f m_vTargetLevel;  // y is the level being risen to
        uint32_t uReserved0;
        int32_t m_nRaiseActivity;  // the open "Raising water" activity, -1 for none
        uint32_t auReserved1[2];
        uint8_t m_bStarted;
        uint8_t aPad0[3];
        uint32_t auReserved2[2];
        uint8_t m_bSplashActive;
        uint8_t aPad1[3];
        uint32_t uReserved3;
    };
    static_assert(sizeof(State) == 60);

    WaterMan();
    ~WaterMan();

    static WaterMan* GetInstance() { return s_pInstance; }
    // The running match's water level; the start level without a water manager.
    static float GetLevel() { return s_pInstance ? s_pInstance->m_State.m_vLevel.y : kStartLevel; }

    // Aims 10 units above the current level and opens the activity that holds the turn until
    // the water gets there.
    void RaiseWater();
    // A splash mesh where something enters the water: x and z of the position, just above the
    // level. The classic themes have none; with all ten playing the splash is dropped.
    void Splash(const XMath::XVector3f& position);
    // The theme the surfaces were made for (empty before Init).
    const std::string& GetThemeName() const { return m_Theme; }
    BaseMesh* GetSplash(uint32_t i) const { return i < kSplashCount ? m_apSplash[i].get() : nullptr; }

    void Init() override;
    uint32_t Update(uint32_t time) override;
    uint32_t FrameUpdate(uint32_t) override { return 0; }
    uint32_t GetTaskFlags() override { return kTaskFlagsLogic; }
    uint32_t SaveState(uint8_t* pBuffer) override;
    uint32_t LoadState(const uint8_t* pBuffer) override;
    bool CheckState(const uint8_t* pBuffer) override;
    void ReportStateDiff(const uint8_t* pA, const uint8_t* pB) override;
    void PostRestore() override;
    uint32_t GetStateSize() override { return sizeof(State) + BaseManager::GetStateSize(); }

    State m_State;

private:
    // The theme's liquid surface (and, on water, the bubbles with their sources and the light
    // streaks) as child tasks.
    void CreateSurfaces(bool lava);
    TaskObject* AddChild(const GUID& clsid);
    void CreateSplashes();
    void UpdateSplashes();

    // Closes the raise activity, if one is open.
    void EndRaise();
    // Whether fewer than two teams still have a living creature (the match is as good as over).
    static bool MatchDecided();

    std::string m_Theme;
    QimPtr<BaseMesh> m_apSplash[kSplashCount];  // child tasks, loaded only while they splash
    int32_t m_nGoAnim = -1;  // the clip "Go" of the splash mesh, looked up once

    static inline WaterMan* s_pInstance = nullptr;
};
