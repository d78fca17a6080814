// Turns the touch device's joystick messages into raw pads for pad ids 0 to 3: a tap, a drag,
// a pinch and a touch inside one of 21 screen regions each become button bits and analogue
// bytes. The game's task service calls Translate at the start of every tick, which hands the
// four pads to the player manager and keeps the moving regions (around the current creature,
// the aiming cursor, the girder and the target) in place. A key of the keyboard gives the one
// bit no region does.
#pragma once
#include "game/framework/input/PadState.h"
#include "src/app/BaseTask.h"
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_RawInputTranslator);

// The last touch position, normalised to [0, 1] with (0, 0) the bottom left of the screen.
extern float g_fLastTouchX;
extern float g_fLastTouchY;

struct TouchRegion {
    float x, y, w, h;  // fractions of the screen; (x, y) the bottom left
    const char* pName;
    uint32_t uBit;
    uint8_t bExclusive;  // a press stops the scan
    uint8_t bNearest;    // the press goes to the nearest centre among these regions
    uint8_t bPressed;
};

class RawInputTranslator : public Service {
    QIM_DECLARE_CLASS(RawInputTranslator)
public:
    static constexpr uint32_t kPads = 4;
    static constexpr uint32_t kRegions = 21;

    RawInputTranslator();
    ~RawInputTranslator();

    // Null while none lives.
    static RawInputTranslator* GetInstance();

    HRESULT HandleMessage(Message* pMessage) override;
    uint32_t TimedUpdate(uint32_t time) override;
    uint32_t FrameUpdate(uint32_t time) override;

    // The pad bits a key of the platform's keyboard may hold: the direction bit, which no touch
    // region gives.
    static constexpr uint32_t kKeyButtons = kPadTriangle;
    // Holds or lets go of key bits (outside kKeyButtons ignored) from whichever thread reads the
    // keyboard; the next translation puts them into pad 0.
    static void SetKeyButtons(uint32_t bits, bool down);
    static uint32_t GetKeyButtons();

    void Translate();
    // Moves a region that follows something on screen; false while it has nothing to follow.
    bool PlaceRegion(TouchRegion& region);

    const RawPadState& GetPad(uint32_t id) const { return m_Pads[id]; }
    TouchRegion& GetRegion(uint32_t index) { return m_Regions[index]; }
    bool WasTouched() const { return m_bTouched != 0; }

private:
    void OnButton(uint32_t button, uint32_t padId, bool down);
    void OnAxis(uint32_t axis, uint32_t padId, float value);
    void ScanRegions(RawPadState& pad, bool down);
    void PlacePoint(TouchRegion& region, const float* pWorld);

    TaskListener m_Subscription;
    RawPadState m_Pads[kPads];
    uint8_t m_bTouched = 0;
    float m_fScreenWidth = 480.0f;
    float m_fScreenHeight = 320.0f;
    uint8_t m_bEnabled = 1;
    // Each translator keeps its own copy, so the tablet's shrink happens once per translator.
    TouchRegion m_Regions[kRegions];
};
