// The darkening of the match behind the weapon panel and the in-game menus: one "ScreenDarken"
// mesh in the scene layer just above the HUD, its darkness following the mesh's "FadeIn" and
// "FadeOut" clips, advanced by a fixed step per 20 ms tick. A process-wide object reached
// through g_pScreenDarken, made by whichever user comes first and never destroyed; until the
// mesh is loaded nothing darkens. The mesh belongs to the running game: the game's shutdown
// unloads it, so a game booted later in the process loads its own.
#pragma once
#include <cstdint>

#include "src/core/object/QimPtr.h"

class XMeshInstance;

class ScreenDarken {
public:
    enum State : int32_t {
        kIdle = 0,
        kDarkening = 1,
        kDark = 2,
        kLightening = 3,
        kNotLoaded = 4,
    };
    static constexpr uint8_t kScene = 18;   // kSceneScreenDarken
    static constexpr uint32_t kStepMs = 20;
    static constexpr float kFadeRate = 2.0f;  // clip time per second
    // A lightening stops short of the clip's end.
    static constexpr float kLightenEnd = 0.9f;

    ScreenDarken() = default;
    ScreenDarken(const ScreenDarken&) = delete;
    ScreenDarken& operator=(const ScreenDarken&) = delete;

    // g_pScreenDarken, made on first use.
    static ScreenDarken& Get();

    // Makes the mesh once, hidden; a later call, or one that finds no mesh, changes nothing.
    void Load();
    // Lets the mesh go and stands as a new overlay does: not loaded, its clips unknown, its fade
    // and clock at 0. The next Load makes the mesh afresh.
    void Unload();
    void Darken();
    // Immediately: the lightening ends in this call and the mesh is hidden.
    void Lighten(bool immediately);
    // One 20 ms step of the running fade.
    void Update();

    int32_t GetState() const { return m_nState; }
    bool IsLoaded() const { return m_bLoaded; }
    // Darkening or dark.
    bool IsDark() const { return m_nState == kDarkening || m_nState == kDark; }
    float GetProgress() const { return m_fProgress; }
    uint32_t GetTime() const { return m_uTime; }
    XMeshInstance* GetMesh() const { return m_pMeshInUse; }

private:
    // A clip the mesh lacks was logged by Load and is left alone (-1).
    void SetClip(int32_t clip, float time, float weight);
    int32_t FindClip(const char* pName);

    bool m_bLoaded = false;
    int32_t m_nState = kNotLoaded;
    QimPtr<XMeshInstance> m_pMesh;
    XMeshInstance* m_pMeshInUse = nullptr;
    int32_t m_nBaseClip = -1, m_nFadeInClip = -1, m_nFadeOutClip = -1;
    float m_fProgress = 0.0f;
    uint32_t m_uTime = 0;
    uint32_t m_uPreviousTime = 0;
};

// The overlay once a user has made it, else null.
extern ScreenDarken* g_pScreenDarken;
