// A row of n like sprites from one of seven frames of the "festuff" sheet (its styles): the
// yes/no switch, the remove-team button, the pellum icons of a team row and the join-game marks.
// The active sprites stand centred on the anchor; the mirrored style (the pellum icon) runs
// rightwards with 3 units between sprites, every other leftwards. With the pulse on, the strip
// breathes while drawn at full alpha and shrinks for the two updates after a flash. A plain
// record of its row, which owns the sprite set; all work after set-up writes into its arrays.
#pragma once
#include <cstdint>

#include "src/core/math/XMathVectors.h"

class XSpriteSetInstance;

class TextItemHighlight {
public:
    // The styles.
    static constexpr int32_t kStyleRemove = 0;
    static constexpr int32_t kStyleYes = 1;
    static constexpr int32_t kStyleNo = 2;
    static constexpr int32_t kStyleJoinGame = 3;
    static constexpr int32_t kStyleJoinGameRow = 4;
    static constexpr int32_t kStyleRemoveWithIcons = 5;
    static constexpr int32_t kStylePellumIcon = 6;
    static constexpr int32_t kFlashUpdates = 2;
    static constexpr float kMirroredGap = 3.0f;

    // Binds the strip to the sprite set with count sprites of the style, the first active ones
    // drawn, laid out at the size read once through the pointer.
    void Init(XSpriteSetInstance* pSprites, const XMath::XVector3f& position, const float* pSize, int32_t style,
              bool pulse, uint32_t count, uint32_t activeCount);
    // Another frame; any style outside 1 to 6 is the remove button.
    void SetStyle(int32_t style);
    // Lays the sprites out for the frame at the clock (ms), size and colour.
    void Update(uint32_t now, const XMath::XColor4ub& colour, float size);
    // Moves every sprite with the anchor.
    void SetPosition(const XMath::XVector3f& position);
    // The next two updates draw at 0.8 of the size; "fehighlight" plays unless a flash runs.
    void Flash();

    XSpriteSetInstance* m_pSprites = nullptr;  // the owner's
    XMath::XCoord3f* m_pPositions = nullptr;
    XMath::XVector2f* m_pSizes = nullptr;
    XMath::XColor4ub* m_pColours = nullptr;
    uint8_t* m_pEnable = nullptr;
    uint8_t* m_pFrameNumbers = nullptr;
    float* m_pRotations = nullptr;
    XMath::XVector3f m_Position = {0.0f, 0.0f, 0.0f};
    uint8_t m_bMirrored = 0;
    int32_t m_nFlashCount = 0;
    uint32_t m_uLastTime = UINT32_MAX;
    uint8_t m_bPulse = 0;
    uint32_t m_uCount = 0;
    uint32_t m_uActiveCount = 0;
    XMath::XVector2f m_FrameSize = {0.0f, 0.0f};
    int32_t m_nStyle = 0;

private:
    bool HasArrays() const
    {
        return m_pPositions && m_pSizes && m_pColours && m_pEnable && m_pFrameNumbers && m_pRotations;
    }
};
