/*
 * Turns the number ranges of the looks into ordered lists of text keys and tells which lock flag
 * guards an item. The constructor does all the listing: for each grave, fort and hat it gets the
 * flag from the matching lock function and puts it to the caller's callback. A flag set later does
 * not change a list already built. Locked items and the two-pass orders make positions differ from
 * values, so FindById and FindSpeechBank lead from a stored value back to its position.
 */
#include "game/screens/teams/TeamAppearanceLists.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "game/world/audio/SoundBankMan.h"

namespace {

// The shop items with the lock flags that list them, in flag order.
constexpr uint32_t kShopHats[] = {33, 35, 37, 39, 51, 53, 55, 57, 61, 63};
constexpr int32_t kFirstHatFlag = 4;
constexpr uint32_t kFirstShopFort = 3, kShopForts = 3;
constexpr int32_t kFirstFortFlag = 20;
constexpr uint32_t kFirstShopGrave = 22, kShopGraves = 6;
constexpr int32_t kFirstGraveFlag = 23;
// The speech banks of the first pass; the other banks follow in the second.
constexpr uint32_t kFirstSpeechBanks[] = {1, 2, 3, 4, 5, 17, 18};

// Hats 33 to 72 except 45 and 46 wait for the second pass, and all shop hats are among them. Hat
// 45 is therefore listed before hat 34, though neither has a lock flag.
bool InFirstHatPass(uint32_t hat) { return hat <= 32 || hat == 45 || hat == 46 || hat >= 73; }

bool InFirstSpeechPass(uint32_t bank)
{
    for (uint32_t b : kFirstSpeechBanks)
        if (b == bank) return true;
    return false;
}

void AddKey(StringList& list, const char* pFormat, uint32_t n, int32_t id)
{
    char key[48];
    std::snprintf(key, sizeof(key), pFormat, n);
    list.Add(key, id);
}

// Keys "<format> n + 1" for 0 .. count - 1, each with id 0: the index is the value.
std::unique_ptr<StringList> IndexList(const char* pFormat, uint32_t count)
{
    auto list = std::make_unique<StringList>();
    for (uint32_t n = 0; n < count; ++n) AddKey(*list, pFormat, n + 1, 0);
    return list;
}

// A negative flag lists the item without asking. An empty callback cannot be called, so it counts
// as nothing unlocked and keeps the shop items out.
bool Listed(int32_t flag, const TeamAppearanceLists::LockFlag& isUnlocked)
{
    return flag < 0 || (isUnlocked && isUnlocked(flag));
}

}  // namespace

// Grave 24 is the third shop grave and gives flag 23 + (24 - 22) = 25.
int32_t TeamAppearanceLists::GraveLockFlag(uint32_t grave)
{
    return grave >= kFirstShopGrave && grave < kFirstShopGrave + kShopGraves
               ? kFirstGraveFlag + static_cast<int32_t>(grave - kFirstShopGrave)
               : -1;
}

int32_t TeamAppearanceLists::FortLockFlag(uint32_t fort)
{
    return fort >= kFirstShopFort && fort < kFirstShopFort + kShopForts
               ? kFirstFortFlag + static_cast<int32_t>(fort - kFirstShopFort)
               : -1;
}

// The position in kShopHats makes the flag, so reordering that table would tie hats to other
// flags: hat 39 at index 3 gives 4 + 3 = 7.
int32_t TeamAppearanceLists::HatLockFlag(uint32_t hat)
{
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kShopHats)); ++i)
        if (kShopHats[i] == hat) return kFirstHatFlag + i;
    return -1;
}

TeamAppearanceLists::TeamAppearanceLists(const LockFlag& isUnlocked)
    : m_pSpeech(std::make_unique<StringList>()),
      m_pGrave(std::make_unique<StringList>()),
      m_pFort(std::make_unique<StringList>()),
      m_pHat(std::make_unique<StringList>()),
      m_pSkin(IndexList("FEText.Skin%u", kSkins)),
      m_pVictory(IndexList("FEText.Victory%u", kVictoryDances)),
      m_pParticles(IndexList("FEText.CustomParticles%u", kParticleChoices))
{
    // Bank 0 is the effects bank and never a team's voice.
    const char* const* keys = g_pSoundBankMan ? g_pSoundBankMan->GetBankTextKeys() : nullptr;
    // Both passes walk the same numbers and each bank matches just one of them, so none is listed
    // twice and 17 and 18 come before 6.
    for (bool first : {true, false})
        for (uint32_t bank = 1; bank < SoundBankMan::kNumBanks; ++bank)
            if (InFirstSpeechPass(bank) == first) {
                XString key;
                if (keys) key = keys[bank];
                else key.Format("FEText.%s", SoundBankMan::GetBankName(bank));
                m_pSpeech->Add(key.c_str(), static_cast<int32_t>(bank));
            }
    // Keys count from 1 but ids from 0: grave 22 is shown by "FEText.Grave23" and keeps id 22.
    for (uint32_t grave = 0; grave < kGraveStones; ++grave)
        if (Listed(GraveLockFlag(grave), isUnlocked)) AddKey(*m_pGrave, "FEText.Grave%u", grave + 1, int32_t(grave));
    for (uint32_t fort = 0; fort < kForts; ++fort)
        if (Listed(FortLockFlag(fort), isUnlocked)) AddKey(*m_pFort, "FEText.Fort%u", fort + 1, int32_t(fort));
    for (bool first : {true, false})
        for (uint32_t hat = 0; hat < kHats; ++hat) {
            if (InFirstHatPass(hat) != first || !Listed(HatLockFlag(hat), isUnlocked)) continue;
            // Hat keys carry the hat's own number, without the + 1 of graves and forts, because 0
            // is the bare head with its own key.
            if (hat == 0) m_pHat->Add("FEText.HatNone", 0);
            else AddKey(*m_pHat, "FEText.Hat%u", hat, int32_t(hat));
        }
}

// A miss looks the same as a hit on the first entry, so a value whose item is still locked selects
// position 0.
uint32_t TeamAppearanceLists::FindById(const StringList& list, int32_t id)
{
    for (uint32_t n = 0; n < list.GetCount(); ++n)
        if (list.GetId(n) == id) return n;
    return 0;
}

uint32_t TeamAppearanceLists::FindSpeechBank(const char* pName) const
{
    for (uint32_t n = 0; n < m_pSpeech->GetCount(); ++n)
        if (std::strcmp(SoundBankMan::GetBankName(static_cast<uint32_t>(m_pSpeech->GetId(n))), pName ? pName : "") == 0)
            return n;
    return 0;
}
