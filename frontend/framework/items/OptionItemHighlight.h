// The arrows of option and mesh rows and the nine-slice box between them, drawn from the row's
// "festuff" sprite set (20 sprites: the two arrows, the box and the box upside down, its pressed
// look). A pressed arrow slides outward for a moment and the box flips while pressed; while the
// row is active and nothing slides, the arrows and the box breathe. A plain record of its row,
// which owns the sprite set; all work after set-up writes into the set's arrays.
#pragma once
#include <cstdint>

#include "src/core/math/XMathVectors.h"

class XSpriteSetInstance;

class OptionItemHighlight {
public:
    static constexpr uint32_t kSprites = 20;
    static constexpr uint32_t kPressedMs = 950;
    static constexpr uint32_t kReleasedMs = 150;
    static constexpr uint8_t kInactiveAlpha = 100;

    // Binds the strip to the sprite set, gives it 20 sprites and frames and places the arrows.
    void Init(XSpriteSetInstance* pSprites, const XMath::XVector3f& left, const XMath::XVector3f& right, bool boxShown,
              bool arrowsShown);
    // Lays the sprites out for the frame at the clock (ms); the colour is the arrows'.
    void Update(uint32_t now, const XMath::XColor4ub& colour, bool active, float height);
    // The triggers of this frame: each set now or at the previous call restarts its timer, at
    // 950 ms while set and 150 ms once clear.
    void SetPressed(bool left, bool right, bool flash);
    // The arrows' colours; both alphas 100 while the strip is inactive.
    void SetArrowColours(const XMath::XColor4ub& left, const XMath::XColor4ub& right);
    // Moves both arrows along x.
    void Shift(float dx);

    XSpriteSetInstance* m_pSprites = nullptr;  // the owner's
    XMath::XCoord3f* m_pPositions = nullptr;
    XMath::XVector2f* m_pSizes = nullptr;
    XMath::XColor4ub* m_pColours = nullptr;
    uint8_t* m_pEnable = nullptr;
    uint8_t* m_pFrameNumbers = nullptr;
    float* m_pRotations = nullptr;
    XMath::XVector3f m_Left = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_Right = {0.0f, 0.0f, 0.0f};
    uint8_t m_bBoxShown = 0;
    uint32_t m_uLeftTimer = 0;
    uint32_t m_uRightTimer = 0;
    uint32_t m_uFlashTimer = 0;
    uint8_t m_bPreviousLeft = 0;
    uint8_t m_bPreviousRight = 0;
    uint8_t m_bPreviousFlash = 0;
    uint32_t m_uLastTime = 0;  // 0: no update yet
    uint8_t m_bActive = 1;
    uint8_t m_bArrowsShown = 0;
    XMath::XColor4ub m_BoxColour = {0, 174, 87, 255};

private:
    bool HasArrays() const
    {
        return m_pPositions && m_pSizes && m_pColours && m_pEnable && m_pFrameNumbers && m_pRotations;
    }
};
