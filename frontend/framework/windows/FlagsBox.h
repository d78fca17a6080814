// A window box showing the five flag pictures ("Flags", 64 x 256 pixels: five flags and a cell
// frame, 64 x 30 each) in a grid of 74-unit cells, the selected one pulsing. Entering the box
// only takes the focus; the directions then move the selection over a fixed grid of three flags
// above two.
#pragma once
#include "frontend/framework/windows/WindowBox.h"

QIM_DECLARE_GUID(CLSID_FlagsBox);

class FlagsBox : public WindowBox {
    QIM_DECLARE_CLASS(FlagsBox)
public:
    static constexpr uint32_t kFlags = 5;
    static constexpr uint32_t kSprites = 15;
    static constexpr uint32_t kFrames = 6;
    static constexpr float kCell = 74.0f;
    static constexpr uint8_t kSceneFrontendSprites = 24;

    // The box's set-up, then the flags' sprite set on its frame.
    void Init() override;
    // The box's frame, then the flags at the frame clock; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    bool IsHighlighted() override;
    bool ContainsHighlight() override;
    BaseWindow* FindHighlighted() override { return nullptr; }
    void Highlight() override;
    void Unhighlight() override;
    // Takes the focus; once it has it, the window's enter.
    void OnEnter() override;
    void OnUp() override;
    void OnDown() override;
    void OnLeft() override;
    void OnRight() override;

    QimPtr<XSpriteSetInstance> m_pFlags;
    uint8_t m_bActive = 0;
    int32_t m_iSelectedFlag = 0;

private:
    enum Direction { kUp, kDown, kLeft, kRight };
    void Move(Direction direction);
};
