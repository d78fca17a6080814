#include "net/NetiPhoneTrophies.h"

#include "src/core/object/XCountedRef.h"

void NetiPhoneTrophies::CacheTrophyData(XContainer* pTrophyData) { XAssignCounted(s_pCached, pTrophyData); }
