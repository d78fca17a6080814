// The screen-fade requests of the game flow and the front end: a fade type, a level and a step
// per 20 ms tick. Nothing advances or draws the fade yet; the request is what callers leave
// behind for a renderer of it.
#pragma once
#include <cstdint>

#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_FadeMan);

// Fade types that set the level when requested.
constexpr int32_t kFadeToColour = 1;    // from level 0
constexpr int32_t kFadeFromColour = 2;  // from level 1

// Bit 0 of the request flags: the full step; without it the fade runs at three quarters.
constexpr int32_t kFadeFlagFullRate = 1;

class FadeMan : public Service {
    QIM_DECLARE_CLASS(FadeMan)
public:
    FadeMan();
    ~FadeMan();

    // A new request replaces the running one; rate is the level change per second. Other types
    // than the two above keep the level.
    void StartFade(int32_t type, int32_t unused, int32_t flags, float rate);
    // Marks the fade done with a step of 0, keeping level and type.
    void Stop();

    uint32_t TimedUpdate(uint32_t) override { return 20; }

    float GetLevel() const { return m_fLevel; }
    float GetStep() const { return m_fStep; }
    int32_t GetType() const { return m_eType; }
    bool IsDone() const { return m_bDone != 0; }

private:
    float m_fLevel;  // the unset-float pattern until a request sets it
    float m_fStep = 0.0f;
    int32_t m_eType;
    uint8_t m_bDone = 1;
};

// The one fade service (null while none lives).
extern FadeMan* g_pFadeMan;

// Forwards to the fade service; nothing without one.
void StartFade(int32_t type, int32_t unused, int32_t flags, float rate);
