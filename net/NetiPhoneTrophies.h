// The game-service glue of the achievements. So far only its cache of the profile's trophy
// record, which the achievement code reads.
#pragma once
#include "XContainer.h"

class NetiPhoneTrophies {
public:
    // Keeps a reference to the record (null forgets the cached one).
    static void CacheTrophyData(XContainer* pTrophyData);
    static XContainer* GetCachedTrophyData() { return s_pCached; }

private:
    static inline XContainer* s_pCached = nullptr;
};
