// An edit row whose value is one of a list of options, stepped by left and right arrows (taps or
// the pad) that wrap round. The chosen index lives in a variable of the caller (or the row's
// own) that the row reads every tick and writes on every step. A fixed row has no arrows; a
// locked one hides them. An index outside the options shows "----", and a step from it lands on
// the first (right) or the last (left) option.
#pragma once
#include <memory>
#include <vector>

#include "frontend/framework/items/EditMenuItem.h"
#include "frontend/framework/items/OptionItemHighlight.h"

QIM_DECLARE_GUID(CLSID_OptionMenuItem);

class OptionMenuItem : public EditMenuItem {
    QIM_DECLARE_CLASS(OptionMenuItem)
public:
    static constexpr int32_t kRightHotSpot = 2;
    static constexpr int32_t kLeftHotSpot = 3;
    static constexpr float kBoxHeight = 1.5f;
    static constexpr const char* kNoOption = "----";

    OptionMenuItem();
    ~OptionMenuItem();

    // A negative arrow scale makes a fixed row (taken positive); narrow leaves 3.2 heights for
    // the arrows instead of 2.
    static QimPtr<OptionMenuItem> Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                         int32_t count, int32_t* pWatched, BaseWindow* pParent, uint8_t narrow,
                                         float width, float height, float labelFraction, float valueFraction,
                                         float arrowScale);

    // The row's update, then a watched index changed from outside is shown; 20.
    uint32_t Update(uint32_t clock) override;
    // Label and value, then the arrows and box with their hot spots; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The edit row's activation, then the "festuff" arrows, their hot spots and the box's.
    void Init() override;
    void Shutdown() override;
    // The arrows' sprite set, so what hangs from the row hangs under them.
    IXResourceInstance* GetMeshNode() override;
    // The previous option (wrapping), written to the watched variable; "cursorselect", the
    // left callback, and the left arrow slides.
    void OnLeft() override;
    // The next option, the same way with the right callback.
    void OnRight() override;

    // Copies of the strings; nothing without strings or with n of 0 or less. The row's own index
    // is clamped below n; the watched variable is not written.
    void SetOptions(const char* const* ppOptions, int32_t n);
    // The current option's text (or the string itself), or "----" outside the options.
    void ShowCurrentOption();
    // Hides the arrows and turns their hot spots off from the next frame.
    void SetLocked(bool locked) { m_bLocked = locked ? 1 : 0; }
    // Moves the arrows and the box hot spot along x.
    void ShiftHighlight(float dx);
    void SetHighlightColour(const XMath::XColor4ub& colour);

    int32_t m_nCurrent = 0;
    int32_t* m_pWatched = nullptr;
    int32_t m_nCount = 0;
    float m_fArrowScale = 1.0f;
    QimPtr<XSpriteSetInstance> m_pOptionSprites;
    std::vector<XString> m_Options;
    uint8_t m_bFixed = 0;
    uint8_t m_bLocked = 0;
    std::unique_ptr<OptionItemHighlight> m_pStrip;

protected:
    // The edit row with a centred value: the watched variable's option (or, without one, option
    // n of options 0 to n, the row keeping its own index), or "----".
    void InitialiseOption(const char* pId, const char* pLabelKey, const char* const* ppOptions, int32_t count,
                          int32_t* pWatched, BaseWindow* pParent, float width, float height, float labelFraction,
                          float valueFraction, float arrowScale);

private:
    bool InRange(int32_t n) const { return n >= 0 && n < m_nCount; }
    // The step's common part: the index written, the sound, the callback, the text, the slide.
    void Step(int32_t next, WindowCallback which, bool left);
};
