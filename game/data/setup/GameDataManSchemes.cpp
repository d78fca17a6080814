// The built-in schemes, user schemes made from them, the per-weapon queries of the current
// scheme and the cheat bits of the set-up.
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/LandscapeMan.h"
#include "net/NetworkMan.h"
#include "src/scene/actions/XCloneAction.h"

namespace {

using AddWeaponsFn = void (*)(SchemeData*);

// One row holds everything that differs between the built-in schemes; values common to all, such
// as one round to win, are set in CreateBuiltInSchemes.
struct BuiltInScheme {
    const char* pName;
    bool bTranslatable;
    const char* pHelp;
    const char* pHelpNet;
    AddWeaponsFn pfnAddWeapons;
    uint32_t uGameType;
    uint32_t uLockedLevel;
    uint32_t uHealthPC, uUtilityPC, uWeaponPC;
    uint32_t uCratesPerTurn;
    // Seconds; -1 gives each mine a random fuse.
    int32_t nMineDetonateTime;
    float fRetreatTime, fTurnTime, fRoundTime;
};

// Row order becomes the order in the profile's scheme list, and schemes are picked by index, so a
// row inserted in the middle shifts all later ones. Two rows may share a weapon table: Normal and
// SuddenDeath differ only in texts, crate chances, fuse and times.
const BuiltInScheme kBuiltInSchemes[] = {
    {"FEText.Easy", true, "FEText.EasyInfo", "FEText.EasyInfoNet", &GameDataMan::AddEasyWeapons, 0, 0, 10, 15, 25, 1, 3, 5, 90, 20},
    {"FEText.Normal", true, "FEText.NormalInfo", "FEText.NormalInfo", &GameDataMan::AddNormalWeapons, 0, 0, 6, 6, 18, 1, -1, 5, 45, 15},
    {"FEText.Pro", true, "FEText.ProInfo", "FEText.ProInfo", &GameDataMan::AddProWeapons, 0, 0, 5, 5, 10, 1, -1, 5, 30, 10},
    {"FEText.BnG", true, "FEText.BnGInfo", "FEText.BnGInfo", &GameDataMan::AddBnGWeapons, 0, 0, 3, 3, 6, 1, -1, 5, 45, 15},
    {"FEText.CloseQuarters", false, "FEText.MeleeInfo", "FEText.MeleeInfoNet", &GameDataMan::AddCloseQuartersWeapons, 0, 0, 5,
     5, 10, 1, 2, 5, 60, 35},
    {"FEText.GunShow", false, "FEText.GunShowInfo", "FEText.GunShowInfoNet", &GameDataMan::AddGunShowWeapons, 0, 0, 5, 5, 10,
     1, -1, 5, 60, 25},
    {"FEText.DeathFromAbove", false, "FEText.HeadsUpInfo", "FEText.HeadsUpInfo", &GameDataMan::AddDeathFromAboveWeapons, 0, 0,
     6, 6, 18, 1, -1, 5, 45, 25},
    {"FEText.LightSide", false, "FEText.LightsideInfo", "FEText.LightsideInfo", &GameDataMan::AddLightSideWeapons, 0, 0, 5, 10,
     15, 1, 0, 5, 45, 35},
    {"FEText.DarkSide", false, "FEText.DarksideInfo", "FEText.DarksideInfo", &GameDataMan::AddDarkSideWeapons, 0, 0, 6, 18, 6,
     1, 3, 5, 45, 35},
    {"FEText.SuddenDeath", false, "FEText.SuddenDeathInfo", "FEText.SuddenDeathInfo", &GameDataMan::AddNormalWeapons, 0, 0, 5,
     20, 25, 1, 3, 5, 45, 35},
    {"FEText.CrateShower", true, "FEText.CrateShowerInfo", "FEText.CrateShowerInfo", &GameDataMan::AddCrateShowerWeapons, 0, 0,
     25, 25, 50, 4, -1, 5, 45, 15},
    {"FEText.FortsScheme", true, "FEText.FortInfo", "FEText.FortInfo", &GameDataMan::AddFortsWeapons, 1, 0, 6, 6, 18, 1, -1, 5,
     45, 15},
    {"FEText.FortsProScheme", true, "FEText.FortsProInfo", "FEText.FortsProInfo", &GameDataMan::AddFortsProWeapons, 1, 36, 5,
     0, 10, 1, -1, 5, 30, 10},
    {"FEText.MenuWarzone", true, "FEText.WarzoneInfo", "FEText.WarzoneInfo", &GameDataMan::AddWarzoneWeapons, 0, 35, 6, 0, 12,
     1, -1, 3, 30, 20},
    {"FEText.FullPellumageScheme", true, "topsecret", "topsecret", &GameDataMan::AddFullPellumageWeapons, 0, 2, 50, 0, 0, 1,
     -1, 5, 45, 15},
};

// The weapons a new user scheme keeps only once unlocked: lock flag and weapon.
struct UnlockableWeapon {
    // A bit number within the profile's first word of lock flags, so it must stay below 32.
    int32_t nLockFlag;
    uint32_t uWeapon;
};
// For example, while flag 14 is clear, a new user scheme gets no ammo for weapon 34.
const UnlockableWeapon kUnlockableWeapons[] = {{14, 34}, {15, 16}, {16, 30}, {17, 18}, {18, 33}, {19, 4}};

// The weapons of each crate-weight rule.
const uint32_t kNotInCaverns[] = {6, 16, 17, 20, 21, 34, 35, 45};
// Weapon 47 is also among the extra weapons, so it needs both an open network match and lock flag
// 40 to keep its crate weight.
const uint32_t kNetworkOnly = 47;
const uint32_t kExtraWeapons[] = {20, 24, 25, 26, 27, 32, 47};
// These numbers index the caller's array directly and must stay below kNumWeapons.
const uint32_t kNotForChallengeAI[] = {17, 20, 30, 34};

// Entry w of the scheme's table, null past its end.
const WeaponSchemeData* Entry(const SchemeData* pScheme, uint32_t w)
{
    // Covers both a missing scheme and a short weapon table, so the queries below can run over all
    // 49 weapons without checks of their own.
    return pScheme && w < pScheme->m_WeaponData.GetCount() ? pScheme->m_WeaponData[w] : nullptr;
}

}  // namespace

// Appends without looking for schemes already there, so a second call on the same profile would
// add every row again.
void GameDataMan::CreateBuiltInSchemes()
{
    for (const BuiltInScheme& row : kBuiltInSchemes) {
        QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
        scheme->SetRoundsToWin(1);
        scheme->SetRetreatTime(row.fRetreatTime);
        scheme->SetTurnTime(row.fTurnTime);
        scheme->SetRoundTime(row.fRoundTime);
        scheme->SetHotSeatTime(5.0f);
        // The random fuse, -1, is stored as 0xFFFFFFFF; a reader has to compare with that or cast
        // back to signed.
        scheme->SetMineDetonateTime(static_cast<uint32_t>(row.nMineDetonateTime));
        scheme->SetHealthCrateChancePC(row.uHealthPC);
        scheme->SetUtilityCrateChancePC(row.uUtilityPC);
        scheme->SetWeaponCrateChancePC(row.uWeaponPC);
        scheme->SetCratesPerTurn(row.uCratesPerTurn);
        scheme->SetGameType(row.uGameType);
        if (row.uLockedLevel) scheme->SetLockedLevel(row.uLockedLevel);
        // Marks the scheme as built in; CreateUserScheme clears the mark on its copies.
        scheme->SetReadOnly(true);
        QimPtr<StringName> name = CreateDataObject<StringName>();
        name->SetName(XString(row.pName));
        name->SetTranslatable(row.bTranslatable);
        scheme->SetSchemeName(name);
        scheme->SetSchemeHelp(XString(row.pHelp));
        scheme->SetSchemeHelpNet(XString(row.pHelpNet));
        // Weapon numbers are positions in the scheme's table, so the 49 entries must go into a
        // still empty one, exactly once.
        row.pfnAddWeapons(scheme);
        m_pSaveGameData->m_Scheme.Append(scheme);
    }
}

// Copies the profile's current scheme under the new name and returns the copy's index. The profile
// must already hold at least one scheme, since scheme 0 is the fallback.
uint32_t GameDataMan::CreateUserScheme(const char* pName)
{
    uint32_t index = m_pSaveGameData->GetCurrentSchemeIndex();
    // An index past the list is also corrected in the profile, not just for this call.
    if (index >= m_pSaveGameData->m_Scheme.GetCount()) {
        index = 0;
        m_pSaveGameData->SetCurrentSchemeIndex(0);
    }
    QimPtr<IXCloneAction> clone;
    QimCreateInstance(CLSID_XCloneAction)->QueryInterface(IID_IXCloneAction, reinterpret_cast<void**>(clone.Receive()));
    // The copy needs its own name and weapon entries: with a shallow one, the renaming and the
    // ammo changes below would alter the source scheme too.
    clone->SetCloneMode(kCloneModeDeep);
    clone->Apply(m_pSaveGameData->m_Scheme[index]);
    QimPtr<SchemeData> copy = static_cast<SchemeData*>(clone->GetResult());
    // The copy inherits the source's read-only mark and lock level; left as they are, a scheme
    // made from a built-in one would stay read-only, and possibly locked.
    copy->SetReadOnly(false);
    copy->SetLockedLevel(0);
    copy->GetSchemeName()->SetName(XString(pName));
    // The name is the given text itself, not a text id to look up.
    copy->GetSchemeName()->SetTranslatable(false);
    copy->SetSchemeHelp(XString("topsecret"));
    copy->SetSchemeHelpNet(XString("topsecret"));
    // Works on the copy only, and only on ammo; turn delays and crate weights stay as copied. With
    // just bit 14 set in the flags, weapon 34 keeps its ammo and the other five listed drop to 0.
    for (const UnlockableWeapon& u : kUnlockableWeapons)
        if ((m_pSaveGameData->GetnLockFlags1() >> u.nLockFlag & 1u) == 0 && u.uWeapon < copy->m_WeaponData.GetCount())
            copy->m_WeaponData[u.uWeapon]->SetAmmo(0);
    m_pSaveGameData->m_Scheme.Append(copy);
    return m_pSaveGameData->m_Scheme.GetCount() - 1;
}

// The array must have room for kNumWeapons values; all of them are written, even without a current
// scheme. The same holds for the three queries below.
void GameDataMan::GetSchemeAmmo(uint32_t* pAmmo) const
{
    for (uint32_t w = 0; w < kNumWeapons; ++w) {
        const WeaponSchemeData* entry = Entry(GetCurrentScheme(), w);
        pAmmo[w] = entry ? entry->GetAmmo() : 0;
    }
}

void GameDataMan::GetSchemeTurnDelays(uint32_t* pDelays) const
{
    for (uint32_t w = 0; w < kNumWeapons; ++w) {
        const WeaponSchemeData* entry = Entry(GetCurrentScheme(), w);
        pDelays[w] = entry ? entry->GetTurnDelay() : 0;
    }
}

void GameDataMan::GetChallengeAIAmmo(uint32_t* pAmmo) const
{
    // Has to run first, as it overwrites the whole array and would undo the zeros set below.
    GetSchemeAmmo(pAmmo);
    for (uint32_t w : kNotForChallengeAI) pAmmo[w] = 0;
}

// Starts from the scheme's own weights and then only sets zeros, so the rules can overlap and run
// in any order; weapon 20 is in two of the lists. The remaining weights are not rescaled, so their
// sum varies.
void GameDataMan::GetSchemeCrateWeights(float* pWeights) const
{
    for (uint32_t w = 0; w < kNumWeapons; ++w) {
        const WeaponSchemeData* entry = Entry(GetCurrentScheme(), w);
        pWeights[w] = entry ? entry->GetChanceInCrateWeight() : 0.0f;
    }
    // Without a landscape the cavern rule is skipped and those weapons keep their weights.
    const BaseLandscape* land = g_pLandscapeMan ? g_pLandscapeMan->GetLandscape() : nullptr;
    if (land && (land->GetFlags() & LANDSCAPE_CAVERN))
        for (uint32_t w : kNotInCaverns) pWeights[w] = 0.0f;
    if (!NetworkMan::IsMatchOpen()) pWeights[kNetworkOnly] = 0.0f;
    if (!GetLockFlag(kLockFlagExtraWeapons))
        for (uint32_t w : kExtraWeapons) pWeights[w] = 0.0f;
}

// Numbers wrap at 32, so 33 sets bit 1. Unlike IsCheatActive, this and ToggleCheatBit need a
// current set-up to exist.
void GameDataMan::SetCheatBit(uint32_t n)
{
    m_pGameData->SetCheatMask(static_cast<CheatEnum>(m_pGameData->GetCheatMask() | 1u << (n & 31)));
}

void GameDataMan::ToggleCheatBit(uint32_t n)
{
    // Flips the one bit and keeps the others: mask 5 with n = 2 becomes 1, and a second call
    // brings back 5.
    m_pGameData->SetCheatMask(static_cast<CheatEnum>(m_pGameData->GetCheatMask() ^ 1u << (n & 31)));
}

bool GameDataMan::IsCheatActive(uint32_t n) const
{
    // An open network match makes every cheat read as off, but the mask is kept, so the cheats
    // count again once the match is closed.
    if (NetworkMan::IsMatchOpen() || !m_pGameData) return false;
    return (m_pGameData->GetCheatMask() >> (n & 31) & 1u) != 0;
}

// Follows from the set-up's logic type alone; the cheat mask plays no part.
bool GameDataMan::IsGoldenDonkeyMode() const
{
    return m_pGameData &&
           (m_pGameData->GetLogicType() == kLogicTypeChallenge || m_pGameData->GetLogicType() == kLogicTypeWarZone);
}

bool GameDataMan::IsIPad() { return GetDeviceType() == 6; }
