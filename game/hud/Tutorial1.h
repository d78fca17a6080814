// The first lesson: panning and zooming the camera, the turn clock running out and passing the
// turn to the next creature, choosing a weapon in the weapon panel and the wind carrying two
// demonstration shots. It works on creature 0 and, from the turn clock on, on creature 1.
#pragma once
#include <cstdint>

#include "game/hud/BaseTutorial.h"

QIM_DECLARE_GUID(CLSID_Tutorial1);

class Tutorial1 : public BaseTutorial {
    QIM_DECLARE_CLASS(Tutorial1)
public:
    Tutorial1();

    // The zoom level the zoom step compares with, and its marks (bit 0 zoomed in, bit 1 out).
    int32_t m_nRememberedZoom = 0;
    uint32_t m_uZoomMarks = 0;
    float m_vSavedPan[2] = {};
    uint32_t m_uDeadline = 0;

    // The steps, in lesson order.
    void Welcome();
    void WaitWelcome();
    void StartPan();
    void WaitPan();
    void WaitPanTime();
    void WaitConfirm();
    void StartZoom();
    void WaitZoom();
    void EndZoom();
    void StartClock();
    void RunClock();
    void WaitArrow();
    void GiveGrenade();
    void ChooseBazooka();
    void StartWind();
    void ShowWind();
    void PressUp();
    void ReleaseUp();
    void PressFire();
    void ReleaseFire();
    void WaitShot();
    void PressRight();
    void ReleaseRight();
    void PressFireAgain();
    void ReleaseFireAgain();
    void WaitShotAgain();
    void StartGoodbye();
    void WaitGoodbye();
    void Goodbye();

private:
    // The deadline has come.
    bool Due() const { return static_cast<int32_t>(GetClock() - m_uDeadline) >= 0; }
    void After(uint32_t ms) { m_uDeadline = GetClock() + ms; }
};
