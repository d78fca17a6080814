#include "frontend/framework/BaseScreen.h"

void BaseScreen::OfferNearestHotSpot(WindowHotSpot* pHotSpot, const XString& ownerId, float distance)
{
    ++m_nOffers;
    if (!(distance < m_fNearestDistance)) return;
    m_pNearestHotSpot = pHotSpot;
    m_NearestId = ownerId;
    m_fNearestDistance = distance;
}
