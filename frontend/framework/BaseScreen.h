// The screen base as the window tree and the text blocks see it, until the screens are built: a
// hit test offers the screen each hot spot it visits but does not hit, with the distance from
// the touch, and the screen keeps the nearest for a touch that hits nothing; a text block that a
// finger drags holds the screen's paging, and a page drag under way keeps touches off the texts.
#pragma once
#include <cfloat>
#include <cstdint>

#include "src/core/text/XString.h"

struct WindowHotSpot;

class BaseScreen {
public:
    // Kept only when strictly nearer than the best offer so far.
    void OfferNearestHotSpot(WindowHotSpot* pHotSpot, const XString& ownerId, float distance);

    // Set while a text block is dragged: the screen does not page meanwhile.
    void SetTextScrolling(bool scrolling) { m_bTextScrolling = scrolling; }
    // A horizontal page drag is under way.
    bool IsPaging() const { return m_bPaging != 0; }

    WindowHotSpot* m_pNearestHotSpot = nullptr;
    XString m_NearestId;
    float m_fNearestDistance = FLT_MAX;
    uint32_t m_nOffers = 0;  // every offer, kept or not
    uint8_t m_bTextScrolling = 0;
    uint8_t m_bPaging = 0;
};
