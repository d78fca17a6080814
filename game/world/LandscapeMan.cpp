#include "LandscapeMan.h"

LandscapeMan* g_pLandscapeMan = nullptr;

LandscapeMan::LandscapeMan(BaseLandscape* pLandscape) : m_pLandscape(pLandscape) { g_pLandscapeMan = this; }

LandscapeMan::~LandscapeMan()
{
    if (g_pLandscapeMan == this) g_pLandscapeMan = nullptr;
}
