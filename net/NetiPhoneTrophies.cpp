#include "NetiPhoneTrophies.h"

#include "XCountedRef.h"

void NetiPhoneTrophies::CacheTrophyData(XContainer* pTrophyData) { XAssignCounted(s_pCached, pTrophyData); }
