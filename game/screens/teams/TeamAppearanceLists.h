// The option lists of the team manager's appearance pages: speech banks, gravestones, forts and
// hats, each a list of text keys whose ids are the bank, gravestone, fort or hat numbers. The
// gold shop's items are listed only once bought (their lock flag set); bought shop hats follow
// the free ones. Skins, victory dances and particle choices are fixed lists whose index is the
// value itself.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "frontend/framework/windows/StringList.h"

class TeamAppearanceLists {
public:
    static constexpr uint32_t kGraveStones = 31;
    static constexpr uint32_t kForts = 26;
    static constexpr uint32_t kHats = 90;
    static constexpr uint32_t kSkins = 11;
    static constexpr uint32_t kVictoryDances = 8;
    static constexpr uint32_t kParticleChoices = 3;
    static constexpr uint32_t kFirstBonusHat = 80;
    static constexpr uint32_t kBonusHats = 3;

    // Whether lock flag n is set (the shop item bought).
    using LockFlag = std::function<bool(int32_t)>;

    // Builds every list by the lock flags.
    explicit TeamAppearanceLists(const LockFlag& isUnlocked);

    // The lock flag that lists the item, or -1 for an item that is always listed.
    static int32_t GraveLockFlag(uint32_t grave);
    static int32_t FortLockFlag(uint32_t fort);
    static int32_t HatLockFlag(uint32_t hat);
    // The first entry whose id is the value, or 0 when none is.
    static uint32_t FindById(const StringList& list, int32_t id);
    // The first entry of the speech list whose bank is named so, or 0 (bank 1) when none is.
    uint32_t FindSpeechBank(const char* pName) const;

    std::unique_ptr<StringList> m_pSpeech, m_pGrave, m_pFort, m_pHat, m_pSkin, m_pVictory, m_pParticles;
};
