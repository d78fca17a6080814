// The wind bar: the match's wind as a direction and one of four strengths, a fan that turns
// faster in stronger wind, and a glow while the current creature holds a weapon the wind
// carries. One mesh with animation clips; the HUD shows and hides it (elements 1 and 6) and
// places it at its anchor on every tick.
#pragma once
#include <cstdint>

#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/object/QimPtr.h"

class HudWindBar {
public:
    // The side shown: the left clips while the wind blows left, the right ones from 0 up, and
    // none while it is calm.
    enum Side : int32_t { kLeft = 0, kRight = 1, kCalm = 3 };
    static constexpr int32_t kSteps = 4;
    static constexpr float kCalmBelow = 0.05f;
    static constexpr float kGlowCyclesPerSecond = 0.5f;

    // Makes the "HudWindBar" mesh on the HUD layer, hidden, and finds its clips.
    void Init();
    // One tick, dt the milliseconds since the previous one: reads the match's wind, the current
    // creature's weapon kind and the turn logic's state.
    void Update(float dt);
    // The tick on the given wind, weapon kind and turn state (-1 without a turn logic, which
    // never glows).
    void Step(float dt, float wind, int32_t weaponKind, int32_t turnState);
    void Show();
    void Hide();
    void SetPosition(float x, float y, float z);

    // The weapon kinds the wind carries: the Bazooka, the Napalm Strike and the Parachute.
    static bool IsGlowKind(int32_t kind) { return kind == 0 || kind == 35 || kind == 41; }

    int32_t GetSide() const { return m_nSide; }
    float GetFanPhase() const { return m_fFanPhase; }
    float GetGlowPhase() const { return m_fGlowPhase; }
    bool IsGlowing() const { return m_bGlow; }
    XMeshInstance* GetMesh() const { return m_pMesh.get(); }

private:
    int32_t FindClip(const char* pName) const;
    void SetClip(int32_t clip, float time, float weight);

    int32_t m_nSide = kRight;
    float m_fFanPhase = 0.0f;
    float m_fGlowPhase = 0.0f;
    QimPtr<XMeshInstance> m_pMesh;
    int32_t m_nBaseClip = -1, m_nFanClip = -1, m_nGlowClip = -1;
    int32_t m_anStepClips[2][kSteps] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
    bool m_bGlow = false;
};
