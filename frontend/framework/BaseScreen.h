// The screen base as the window tree sees it, until the screens are built: a hit test offers
// the screen each hot spot it visits but does not hit, with the distance from the touch, and
// the screen keeps the nearest for a touch that hits nothing.
#pragma once
#include <cfloat>
#include <cstdint>

#include "src/core/text/XString.h"

struct WindowHotSpot;

class BaseScreen {
public:
    // Kept only when strictly nearer than the best offer so far.
    void OfferNearestHotSpot(WindowHotSpot* pHotSpot, const XString& ownerId, float distance);

    WindowHotSpot* m_pNearestHotSpot = nullptr;
    XString m_NearestId;
    float m_fNearestDistance = FLT_MAX;
    uint32_t m_nOffers = 0;  // every offer, kept or not
};
