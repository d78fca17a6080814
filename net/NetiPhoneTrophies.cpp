/*
 * Keeps two saved flags per trophy, unlocked and pending, and passes unlocks and scores to the
 * trophies thread. Flags() loads them from the save store on first use, which also starts that
 * thread. SaveFlags writes them back only after an unlock has marked them dirty.
 */
#include "net/NetiPhoneTrophies.h"

#include <cstdio>
#include <string>

#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "net/GameCenterInterface.h"
#include "net/TrophiesThread.h"
#include "src/core/object/QimDebug.h"
#include "src/core/object/XCountedRef.h"

namespace {

// Keys count from one: n = 0 with "pending" gives "challenge_1_pending".
std::string FlagKey(const char* pKind, uint32_t n)
{
    char key[48];
    std::snprintf(key, sizeof key, "challenge_%u_%s", n + 1, pKind);
    return key;
}

}  // namespace

void NetiPhoneTrophies::CacheTrophyData(XContainer* pTrophyData) { XAssignCounted(s_pCached, pTrophyData); }

NetiPhoneTrophies::TrophyFlags& NetiPhoneTrophies::Flags()
{
    if (!s_Flags.bLoaded) LoadFlags();
    return s_Flags;
}

void NetiPhoneTrophies::LoadFlags()
{
    SaveStore* store = SaveStore::GetInstance();
    for (uint32_t n = 0; n < kTrophiesNum; ++n) {
        store->SetBool(FlagKey("unlocked", n).c_str(), false, true);
        store->SetBool(FlagKey("pending", n).c_str(), false, true);
    }
    for (uint32_t n = 0; n < kTrophiesNum; ++n) {
        s_Flags.bUnlocked[n] = store->GetBool(FlagKey("unlocked", n).c_str());
        s_Flags.bPending[n] = store->GetBool(FlagKey("pending", n).c_str());
    }
    s_Flags.bDirty = false;
    // Set before the thread starts, so a later Flags() call does not load again.
    s_Flags.bLoaded = true;
    TrophiesThread::getInstance()->startThread();
}

void NetiPhoneTrophies::Update()
{
    // Called for its side effect: the flags are loaded and the thread started before
    // updateTrophies.
    Flags();
    TrophiesThread::getInstance()->updateTrophies();
    GameCenterInterface::SubmitNext(true);
}

void NetiPhoneTrophies::Unlock(uint32_t n)
{
    // Counted before the range check, so unknown and repeated trophies are recorded too.
    ++s_Events.uUnlocks, s_Events.uLastUnlock = n;
    if (n >= kTrophiesNum) {
        WriteDebugOutputF("NetiPhoneTrophies: no trophy %u\n", n);
        return;
    }
    TrophyFlags& flags = Flags();
    if (flags.bUnlocked[n]) return;
    TrophiesThread::getInstance()->unlock(n);
    flags.bDirty = true;
    SaveStore* store = SaveStore::GetInstance();
    // The cast makes counts above 2,147,483,647 negative.
    const std::string minutes = std::to_string(static_cast<int32_t>(store->GetUInt("LifeTimeMinutes")));
    Analytics::LogEventWithParameter(Analytics::kTrophyEvent, kTrophyNames[n], minutes.c_str(), false);
}

void NetiPhoneTrophies::SaveFlags()
{
    TrophyFlags& flags = Flags();
    // If this call was the first to load the flags, they are not dirty and nothing is written.
    if (!flags.bDirty) return;
    SaveStore* store = SaveStore::GetInstance();
    for (uint32_t n = 0; n < kTrophiesNum; ++n) {
        store->SetBool(FlagKey("pending", n).c_str(), flags.bPending[n]);
        store->SetBool(FlagKey("unlocked", n).c_str(), flags.bUnlocked[n]);
    }
    store->Write();
    flags.bDirty = false;
}

void NetiPhoneTrophies::UpdateLeaderboard(uint32_t n, uint32_t score)
{
    TrophiesThread::getInstance()->updateLeaderboard(n, score);
}
