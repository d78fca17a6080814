/*
 * Owns the match set-up (m_pGameData) and the player's profile (m_pSaveGameData), and builds,
 * checks, loads and stores the set-up. Init creates both with default teams, schemes and trophy
 * data, then reads the challenge tables and the options text and copies the first profile teams
 * into the set-up. A set-up from outside, whether handed to SetGameData or read by LoadGameData,
 * must pass IsPlayableGameData before it replaces the current one. Many methods use the two
 * objects without a null check, so Init or CreateDefaultData has to run first.
 */
#include "game/data/setup/GameDataMan.h"

#include <cstring>

#include "game/actors/RandomPellumName.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/SetupText.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveLocationTable.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TextMan.h"
#include "game/match/input/PlayerMan.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/landscape/LevelPicture.h"
#include "net/async/AsyncMatchMan.h"
#include "game/match/NetiPhoneTrophies.h"
#include "net/NetworkMan.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/storage/XReplacingFile.h"
#include "src/core/text/XMemoryStream.h"

GameDataMan* g_pGameDataMan = nullptr;

namespace {

// Stands for no challenge, no war-zone mission and no scheme game type.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kMaxTeams = 4;
constexpr uint32_t kMaxPellumsPerTeam = 4;
constexpr uint32_t kMaxAlliedGroup = 4;
constexpr uint32_t kMaxTeamsPerGroup = 3;
constexpr uint32_t kMaxControl = 5;
// The path buffer of the set-up file.
constexpr size_t kMaxPath = 256;
// Prefilled into the debug coordinates; a value still at or above it after parsing was not given
// in the options text.
constexpr float kAbsent = 9999999.0f;

// Indexed by allied group minus one, or by the team's own index when it has no group.
const XMath::XColor4ub kTeamColours[4] = {
    {255, 128, 128, 255}, {128, 128, 255, 255}, {128, 255, 128, 255}, {255, 255, 128, 255}};

// Speech banks of team slots and computer characters 0 to 10.
const uint32_t kDefaultSpeechBanks[11] = {2, 2, 2, 2, 7, 9, 18, 6, 1, 3, 4};

// The ready-made profile teams: slot, control (the computer character) and speech bank.
struct BuiltInTeam {
    uint32_t uSlot;
    uint32_t uControl;
    uint32_t uSpeechBank;
};
const BuiltInTeam kBuiltInTeams[5] = {{4, 4, 7}, {5, 2, 6}, {6, 1, 8}, {7, 3, 9}, {8, 5, 12}};

void GiveNewRanks(TeamData* pTeam)
{
    QimPtr<RankData> deathMatch = CreateDataObject<RankData>();
    QimPtr<RankData> total = CreateDataObject<RankData>();
    QimPtr<RankData> network = CreateDataObject<RankData>();
    pTeam->SetDeathMatchRank(deathMatch);
    pTeam->SetTotalMatchRank(total);
    pTeam->SetNetworkRank(network);
}

// Draws four names, as many as IsPlayableGameData allows pellums in a team.
void GiveRandomNames(TeamData* pTeam)
{
    XString* names = pTeam->m_PellumNames.MakeWritable(4);
    for (uint32_t i = 0; i < 4; ++i) names[i] = GetRandomPellumName();
}

}  // namespace

GameDataMan::GameDataMan()
{
    // Only the bytes in front of sLoadLevel are cleared. That member is a string object already
    // constructed, and zeroing it would overwrite its state, so plain fields that must start at
    // zero belong before it.
    std::memset(static_cast<void*>(&m_Debug), 0, offsetof(DebugParameters, sLoadLevel));
    m_ChallengeTable.Reset(0);
    // The two tables differ in the name number given to teams the file does not name: 0 here
    // above, 15 for the war zone.
    m_WarZoneTable.Reset(15);
    g_pGameDataMan = this;
}

GameDataMan::~GameDataMan()
{
    g_pGameDataMan = nullptr;
    // The index is a member of this object, so the global pointer must not outlive it. An instance
    // set by someone else in the meantime is left alone.
    if (SchemeOptionIndex::GetInstance() == &m_SchemeOptionIndex) SchemeOptionIndex::SetInstance(nullptr);
    // The cached trophy data belongs to the profile, so the cache is emptied before the profile is
    // given up below.
    NetiPhoneTrophies::CacheTrophyData(nullptr);
    for (SchemeData** kept : {&m_pTurnBasedScheme, &m_pSurvivalScheme, &m_pSurvivalAIScheme})
        XAssignCounted(*kept, static_cast<SchemeData*>(nullptr));
    XAssignCounted(m_pFeedbackData, static_cast<GameFeedbackData*>(nullptr));
    XAssignCounted(m_pSaveGameData, static_cast<SaveGameData*>(nullptr));
    XAssignCounted(m_pGameData, static_cast<GameData*>(nullptr));
}

void GameDataMan::Init()
{
    // The feedback object comes first because CreateDefaultData, which can also be called later on
    // its own, resets its message flag when it exists.
    QimPtr<GameFeedbackData> feedback = CreateDataObject<GameFeedbackData>();
    XAssignCounted(m_pFeedbackData, feedback.get());
    m_pFeedbackData->SetShowChallengeMessage(false);
    CreateDefaultData();
    SchemeOptionIndex::SetInstance(&m_SchemeOptionIndex);
    m_Themes.clear();
    m_Themes.reserve(kNumThemes);
    BuildThemes();
    ParseChallengeParameters();
    ParseDLCChallengeParameters();
    // Has to come before the team copies below, which take their number from m_Debug.uTeams.
    ReadDebugParameters();
    // With the default of 2, the first two profile teams take part. The minimum also bounds a
    // negative Teams value from the text, which reads as a huge unsigned number.
    const uint32_t teams = std::min(m_Debug.uTeams, m_pSaveGameData->m_Team.GetCount());
    for (uint32_t i = 0; i < teams; ++i) {
        // The set-up gets clones, so changes a match makes to its teams do not reach the profile.
        QimPtr<XContainer> copy = XContainer::Clone(m_pSaveGameData->m_Team[i]);
        m_pGameData->m_Team.Append(static_cast<TeamData*>(copy.get()));
    }
    m_pGameData->SetUIScreen(kSplashScreen);
    m_pGameData->SetCheatMask(kNoCheats);
    ApplyVolumes();
    // Skins built before are made again from their placeholders by the next BuildTeamSkin.
    for (TeamSkinSlot& slot : m_TeamSkins) {
        slot.pShader = nullptr;
        slot.pTextureMap = nullptr;
    }
}

void GameDataMan::SetAttractDemoEnabled(bool on)
{
    m_bAttractDemoEnabled = on;
    // The idle time is counted from the moment of switching on, whatever deadline was set before.
    if (on && g_pFlowLink) g_pFlowLink->m_uDeadline = g_pFlowLink->m_uTime + GameFlowLink::kAttractIdleMs;
}

// Replaces both the set-up and the profile with fresh ones. SetDefaults and CreateBuiltInSchemes
// run after the two assignments because they work on the members, and the current scheme can be
// looked up only once the schemes are there.
void GameDataMan::CreateDefaultData()
{
    QimPtr<GameData> game = CreateDataObject<GameData>();
    XAssignCounted(m_pGameData, game.get());
    QimPtr<SaveGameData> profile = CreateDataObject<SaveGameData>();
    XAssignCounted(m_pSaveGameData, profile.get());
    if (m_pFeedbackData) m_pFeedbackData->SetShowChallengeMessage(false);
    SetDefaults();
    CreateBuiltInSchemes();

    QimPtr<TrophyData> trophy = CreateDataObject<TrophyData>();
    // One time for each of the 35 entries of a ChallengeTable, first for the challenges, then for
    // the war-zone missions.
    std::memset(trophy->m_ChallengeTimes.MakeWritable(35), 0, 35 * sizeof(int32_t));
    std::memset(trophy->m_WarZoneTimes.MakeWritable(35), 0, 35 * sizeof(int32_t));
    trophy->m_RankingTableNPID.MakeWritable(4);
    for (XMFArray<int32_t>* a : {&trophy->m_OnlineGamesPlayed, &trophy->m_OnlineGamesWon, &trophy->m_OnlineKills,
                                 &trophy->m_OnlineDamage})
        std::memset(a->MakeWritable(4), 0, 4 * sizeof(int32_t));
    for (XMFArray<uint32_t>* a : {&trophy->m_RankingTableSize, &trophy->m_RankingTablePosition})
        std::memset(a->MakeWritable(4), 0, 4 * sizeof(uint32_t));
    for (XMFArray<uint16_t>* a : {&trophy->m_RankingTableSlot, &trophy->m_RankingTableRefreshGames})
        std::memset(a->MakeWritable(4), 0, 4 * sizeof(uint16_t));
    m_pSaveGameData->SetCurrentTrophyData(trophy);

    // Run after the trophy data is set, since it also hands that data to the trophy cache.
    ApplyVolumes();
    const uint32_t index = m_pSaveGameData->GetCurrentSchemeIndex();
    // An index past the end leaves the set-up without a scheme, and IsPlayableGameData refuses
    // such a set-up.
    m_pGameData->SetScheme(index < m_pSaveGameData->m_Scheme.GetCount() ? m_pSaveGameData->m_Scheme[index] : nullptr);
    // During Init this is still the constructor's 0; ReadDebugParameters sets the number again
    // once the options are read.
    m_pGameData->SetNumPellums(m_Debug.uPellums);
    SetLockFlag(kLockFlagFullSet);
}

void GameDataMan::SetDefaults()
{
    SaveStore* store = SaveStore::GetInstance();
    const uint32_t type = GetDeviceType();
    // Low graphics start switched on for device types 6 to 11, the same range UseHDLandscape
    // accepts.
    store->SetBool("bLowGFX", type >= 6 && type <= 11, true);
    for (const char* key : {"bHudEnabled", "bMusic", "bSfx", "bShowHints", "bVibrate"}) store->SetBool(key, true, true);
    const std::string today = GetLocalDateString();
    store->SetString("LeagueStartDate", today.c_str(), true);
    store->SetString("TeamHistoryStartDate", today.c_str(), true);

    m_pSaveGameData->SetMusicVolume(1.0f);
    m_pSaveGameData->SetSfxVolume(1.0f);
    m_pGameData->SetCurrentChallenge(kNone);
    m_pGameData->SetCurrentWarZone(kNone);

    for (const BuiltInTeam& row : kBuiltInTeams) {
        QimPtr<TeamData> team = CreateDataObject<TeamData>();
        // Must precede the setters below, which replace several of its values: the speech bank,
        // the name, the default-team mark and the random pellum names.
        PopulateNewTeam(team, row.uSlot);
        team->SetsSpeechBank(SoundBankMan::GetBankName(row.uSpeechBank));
        team->SetControl(row.uControl);
        team->SetDefaultTeam(true);
        // Slot 4 gives the key "Team.Name.4" for the team and "Team.T4.W0" to "Team.T4.W3" for its
        // pellums.
        const XString nameId = SetupFormat("Team.Name.%u", row.uSlot);
        team->SetTeamNameId(nameId);
        team->SetTeamName(SetupKeyText(nameId.c_str()));
        team->SetGraveStone(LogicRandomBelow(22));
        team->SetVictoryDance(LogicRandomBelow(8));
        team->SetCurrentChallenge(0);
        team->SetNumPellums(4);
        team->SetCurrentTutorial(0);
        team->SetPellumsHealth(100);
        team->SetPlayerID(row.uSlot);
        team->SetArtilleryMode(false);
        XString* names = team->m_PellumNames.MakeWritable(4);
        for (uint32_t w = 0; w < 4; ++w) names[w] = SetupKeyText(SetupFormat("Team.T%u.W%u", row.uSlot, w).c_str());
        m_pSaveGameData->m_Team.Append(team);
    }
}

// Gives a team the starting values shared by built-in and newly created teams. It neither sets the
// control nor adds the team to the profile; both are left to the caller.
void GameDataMan::PopulateNewTeam(TeamData* pTeam, uint32_t slot)
{
    GiveNewRanks(pTeam);
    pTeam->SetGraveStone(LogicRandomU32() % 22);
    pTeam->SetDefaultTeam(false);
    const XString nameId = SetupFormat("FEText.Team%u", slot);
    pTeam->SetTeamNameId(nameId);
    pTeam->SetTeamName(SetupKeyText(nameId.c_str()));
    WriteDebugOutputF("PopulateNewTeam Index %u\n", slot);
    SetDefaultSpeechBank(pTeam, slot);
    pTeam->SetsSpeechBankPackage(XString(""));
    pTeam->SetPlayerID(slot);
    pTeam->SetNumPellums(4);
    pTeam->SetCurrentTutorial(0);
    pTeam->SetCurrentChallenge(0);
    pTeam->SetPellumsHealth(100);
    GiveRandomNames(pTeam);
}

void GameDataMan::SetDefaultSpeechBank(TeamData* pTeam, uint32_t index)
{
    // Slots 0 to 3 share bank 2. Slot 6 gets bank 18 here, but SetDefaults then gives the built-in
    // team of that slot bank 8 from its own table.
    if (index <= 10) {
        const char* name = SoundBankMan::GetBankName(kDefaultSpeechBanks[index]);
        WriteDebugOutputF("\nDamnSpeech = %s\n", name);
        pTeam->SetsSpeechBank(name);
    } else {
        // The remainder is 0 to 32, so the bank drawn is 1 to 33 and bank 0 never comes up.
        pTeam->SetsSpeechBank(SoundBankMan::GetBankName(1 + LogicRandomU32() % 33));
    }
}

// Adds a team with control 0 to the profile and returns its index, which is the last one.
uint32_t GameDataMan::CreateNewTeam()
{
    QimPtr<TeamData> team = CreateDataObject<TeamData>();
    PopulateNewTeam(team, 0);
    team->SetControl(0);
    // The key itself is stored as the name here, whereas PopulateNewTeam stores the text looked up
    // for its key.
    team->SetTeamName(XString("FEText.NewTeam"));
    GiveNewRanks(team);
    team->SetCurrentTutorial(0);
    team->SetCurrentChallenge(0);
    team->SetPellumsHealth(100);
    GiveRandomNames(team);
    SchemeData* scheme = GetCurrentScheme();
    // The mode follows the scheme selected at creation; without a scheme it is off.
    team->SetArtilleryMode(scheme && scheme->GetArtilleryMode());
    m_pSaveGameData->m_Team.Append(team);
    return m_pSaveGameData->m_Team.GetCount() - 1;
}

// Writes the defaults, lets the options text overwrite them, then applies the result to debug
// positions, team control, theme and pellum count. Fields parsed without a default here, such as
// uFMV or uPellumHealth, keep what they held before: zero on the first call, the previous reading
// afterwards.
void GameDataMan::ReadDebugParameters()
{
    DebugParameters& d = m_Debug;
    d.uPellums = 8;
    d.uTeams = 2;
    d.uCrates = 4;
    d.uTurnCrates = 1;
    d.uBarrels = 4;
    d.uMines = 8;
    d.fExpRadiusCrate = 4.0f;
    d.fExpRadiusBarrel = 8.0f;
    d.fExpDamageCrate = 10.0f;
    d.fExpDamageBarrel = 20.0f;
    d.fWind = -10.0f;
    d.nUseMask = -1;
    d.nLoadReplay = 0;
    d.sLoadLevel = "";
    const float nearZoom = GetDeviceType() == 6 ? 160.0f : 95.0f;
    d.afZoomDistances[0] = nearZoom;
    // The middle distance is halfway between near and far: 250 on device type 6, 217.5 on the
    // others.
    d.afZoomDistances[1] = (nearZoom + 340.0f) * 0.5f;
    d.afZoomDistances[2] = 340.0f;

    float pellumX[16], pellumY[16];
    // A team without an entry in the text gets control 0.
    int32_t teamControl[4] = {0, 0, 0, 0};
    // Marks all 16 positions as not given before the parser writes to them.
    for (uint32_t k = 0; k < 16; ++k) pellumX[k] = pellumY[k] = kAbsent;
    if (g_pParserMan) {
        ParserMan& p = *g_pParserMan;
        // Lets the parser's signed interface write into unsigned fields of the same size.
        auto asInt = [](auto& field) { return reinterpret_cast<int32_t*>(&field); };
        p.AddIntKey("FMV", asInt(d.uFMV), 1);
        p.AddIntKey("Frontend", asInt(d.uFrontend), 1);
        p.AddIntKey("Theme", &d.nTheme, 1);
        p.AddIntKey("Pellums", asInt(d.uPellums), 1);
        p.AddIntKey("PellumHealth", asInt(d.uPellumHealth), 1);
        p.AddIntKey("Teams", asInt(d.uTeams), 1);
        p.AddIntKey("Crates", asInt(d.uCrates), 1);
        p.AddIntKey("Barrels", asInt(d.uBarrels), 1);
        p.AddFloatKey("ExpRadiusCrate", &d.fExpRadiusCrate, 1);
        p.AddFloatKey("ExpRadiusBarrel", &d.fExpRadiusBarrel, 1);
        p.AddFloatKey("ExpDamageCrate", &d.fExpDamageCrate, 1);
        p.AddFloatKey("ExpDamageBarrel", &d.fExpDamageBarrel, 1);
        p.AddIntKey("Mines", asInt(d.uMines), 1);
        p.AddIntKey("Turn Crates", asInt(d.uTurnCrates), 1);
        p.AddIntKey("LoadReplay", &d.nLoadReplay, 1);
        p.AddFloatKey("Wind", &d.fWind, 1);
        p.AddStringKey("LoadLevel", &d.sLoadLevel, 1);
        p.AddIntKey("UseMask", &d.nUseMask, 1);
        p.AddFloatKey("PellumX", pellumX, 16);
        p.AddFloatKey("PellumY", pellumY, 16);
        p.AddIntKey("TeamControl", teamControl, 4);
        // Without the options text (no archive, or one that cannot be read) the boot does what
        // the shipped text says: the front end, not a match nobody chose. A text without the
        // key keeps the record's value.
        if (!p.ParseFile(kTuningFileGameOptions)) d.uFrontend = kShippedFrontend;
    }

    d.uNumDebugPositions = 0;
    for (uint32_t k = 0; k < 16; ++k) {
        // Each coordinate is judged alone. A pair with only X given still counts as a position,
        // and its Y keeps the value it had.
        const bool hasX = pellumX[k] < kAbsent, hasY = pellumY[k] < kAbsent;
        if (hasX) d.avDebugPositions[k].x = pellumX[k];
        if (hasY) d.avDebugPositions[k].y = pellumY[k];
        d.avDebugPositions[k].z = 0.0f;
        if (hasX || hasY) ++d.uNumDebugPositions;
    }
    // The limit of four matches the size of teamControl, and without a set-up the loop does not
    // run.
    const uint32_t teams = std::min(m_pGameData ? m_pGameData->m_Team.GetCount() : 0u, kMaxTeams);
    for (uint32_t i = 0; i < teams; ++i) m_pGameData->m_Team[i]->SetControl(static_cast<uint32_t>(teamControl[i]));
    // The first call always draws a theme. Later calls keep it unless Frontend is 0.
    if (!m_bThemeChosen || d.uFrontend == 0) ChooseRandomTheme();
    m_bThemeChosen = true;
    if (m_pGameData) m_pGameData->SetNumPellums(d.uPellums);
}

bool GameDataMan::GetLockFlag(int32_t n) const
{
    if (n < 0 || n >= static_cast<int32_t>(kNumLockFlags) || !m_pSaveGameData) return false;
    const uint32_t words[3] = {m_pSaveGameData->GetnLockFlags1(), m_pSaveGameData->GetnLockFlags2(),
                               m_pSaveGameData->GetnLockFlags3()};
    // Flag 40 lies in the second word (40 / 32 = 1) at bit 8 (40 % 32). The range check above
    // keeps the word index within 0 to 2.
    return (words[n / 32] >> (n % 32) & 1u) != 0;
}

namespace {

// The profile word that holds lock flag n (0 to 95).
uint32_t& LockWord(SaveGameData* pProfile, int32_t n)
{
    return n < 32 ? pProfile->m_nLockFlags1 : n < 64 ? pProfile->m_nLockFlags2 : pProfile->m_nLockFlags3;
}

}  // namespace

// Returns the state before the call, so a caller can tell whether the flag was newly set. A number
// out of range or a missing profile also gives false and changes nothing.
bool GameDataMan::SetLockFlag(int32_t n)
{
    if (n < 0 || n >= static_cast<int32_t>(kNumLockFlags) || !m_pSaveGameData) return false;
    const bool was = GetLockFlag(n);
    // A reference to the profile's own word, so the change lands directly in the profile.
    LockWord(m_pSaveGameData, n) |= 1u << (n % 32);
    return was;
}

// Like SetLockFlag, returns the earlier state: true means the flag was set until now.
bool GameDataMan::ClearLockFlag(int32_t n)
{
    if (n < 0 || n >= static_cast<int32_t>(kNumLockFlags) || !m_pSaveGameData) return false;
    const bool was = GetLockFlag(n);
    LockWord(m_pSaveGameData, n) &= ~(1u << (n % 32));
    return was;
}

uint32_t GameDataMan::GetSchemeGameType() const
{
    SchemeData* scheme = GetCurrentScheme();
    return scheme ? scheme->GetGameType() : kNone;
}

void GameDataMan::SelectScheme(uint32_t index, bool network)
{
    if (index >= m_pSaveGameData->m_Scheme.GetCount()) {
        WriteDebugOutputF("GameDataMan::SelectScheme scheme %u of %u does not exist; scheme 0 instead\n", index,
                          m_pSaveGameData->m_Scheme.GetCount());
        // Scheme 0 stands in for a missing one, but only if there is one at all; with an empty
        // list the selection stays as it was.
        index = 0;
        if (m_pSaveGameData->m_Scheme.GetCount() == 0) return;
    }
    m_pSaveGameData->SetCurrentSchemeIndex(index);
    SchemeData* scheme = m_pSaveGameData->m_Scheme[index];
    m_pGameData->SetScheme(scheme);
    // Network matches get a turn time of at most 45: 60 becomes 45, while 30 stays. The limit is
    // written into the profile's scheme object itself. Only when it applies does a read-only
    // scheme also get one round to win.
    if (network && scheme->GetTurnTime() > 45.0f) {
        scheme->SetTurnTime(45.0f);
        if (scheme->GetReadOnly()) scheme->SetRoundsToWin(1);
    }
}

// Checks everything a set-up needs before it may become the current one: its class, the teams, the
// scheme with its weapons, the theme and the level file name. It changes nothing, so callers can
// keep the old set-up on refusal.
bool GameDataMan::IsPlayableGameData(IXSerializable* pObject) const
{
    // The class is compared before the cast, because a loaded file may hold an object of any kind.
    if (!pObject || pObject->GetClass() != GameData::GetClassObject()) return false;
    auto* game = static_cast<GameData*>(pObject);
    const uint32_t teams = game->m_Team.GetCount();
    if (teams < 1 || teams > kMaxTeams) return false;
    // Counts teams by effective group. Groups {0, 1, 1, 0} land in slots 0, 0, 0 and 3, so slot 0
    // holds three teams, which is just allowed; a fourth there would be refused.
    uint32_t perGroup[kMaxTeams] = {};
    for (uint32_t i = 0; i < teams; ++i) {
        const TeamData* team = game->m_Team[i];
        if (!team || team->GetNumPellums() > kMaxPellumsPerTeam || team->GetControl() > kMaxControl) return false;
        const uint32_t group = team->GetAlliedGroup();
        // Also keeps the slot below in bounds, since group 4 maps to the last slot, 3.
        if (group > kMaxAlliedGroup) return false;
        // The team logic's group: an allied group shares one, a team of group 0 has its own.
        if (++perGroup[group ? group - 1 : i] > kMaxTeamsPerGroup) return false;
    }
    const SchemeData* scheme = game->GetScheme();
    // One weapon entry is required for each of the kNumWeapons weapons, and the loop below refuses
    // null entries.
    if (!scheme || !scheme->GetSchemeName() || scheme->m_WeaponData.GetCount() != kNumWeapons) return false;
    for (const WeaponSchemeData* entry : scheme->m_WeaponData)
        if (!entry) return false;
    if (GetThemeIndex(game->GetThemeName().c_str()) == kNoTheme) return false;
    // The level file has to be a plain file name, as IsPlainFileName defines it.
    return IsPlainFileName(game->GetLevelFile().c_str());
}

// On refusal the current set-up stays in place.
bool GameDataMan::SetGameData(GameData* pGameData)
{
    if (!IsPlayableGameData(pGameData)) {
        WriteDebugOutputF("GameDataMan::SetGameData refused a set-up no match can be played from\n");
        return false;
    }
    XAssignCounted(m_pGameData, pGameData);
    // Taking over a war-zone set-up sets this flag in the profile, so it lasts beyond the match.
    if (m_pGameData->GetWarzoneGame()) SetLockFlag(kLockFlagExtraWeapons);
    return true;
}

void GameDataMan::ClearTeams() { m_pGameData->m_Team.Remove(0, m_pGameData->m_Team.GetCount()); }

void GameDataMan::SetUIScreen(UIReturnScreen screen) { m_pGameData->SetUIScreen(screen); }

void GameDataMan::ClearCheatMask() { m_pGameData->SetCheatMask(kNoCheats); }

// Passes on the trophy data as well as the volumes, so it has to run whenever the profile or its
// trophy data is replaced. Without a profile the cache is emptied.
void GameDataMan::ApplyVolumes()
{
    if (m_pSaveGameData) AppLink::SetVolumes(m_pSaveGameData->GetMusicVolume(), m_pSaveGameData->GetSfxVolume());
    NetiPhoneTrophies::CacheTrophyData(m_pSaveGameData ? m_pSaveGameData->GetCurrentTrophyData() : nullptr);
}

// The result is 2 for an open network match, 1 for a turn match in which every team has control 0,
// and 0 for the rest. A single computer team is enough to make a local match 0.
void GameDataMan::DetermineRankType()
{
    if (NetworkMan::IsMatchOpen()) {
        m_nRankType = 2;
        return;
    }
    // Set before the checks, so that each early return leaves 0 and not the previous match's type.
    m_nRankType = 0;
    if (!m_pGameData || m_pGameData->GetLogicType() != kLogicTypeTurn) return;
    for (const TeamData* team : m_pGameData->m_Team)
        if (team->GetControl() != 0) return;
    m_nRankType = 1;
}

XMath::XColor4ub GameDataMan::GetTeamColour(uint32_t team) const
{
    // While team logic exists, the number passed in is first translated to its colour index;
    // otherwise it is used as the index into the set-up's teams.
    if (const TeamLogic* logic = TeamLogic::GetInstance()) team = logic->GetTeamColourIndex(team);
    if (!m_pGameData || team >= m_pGameData->m_Team.GetCount()) return {0, 0, 0, 0};
    const uint32_t group = m_pGameData->m_Team[team]->GetAlliedGroup();
    // Allies share a colour: a team of group 3 takes entry 2, while team 1 without a group takes
    // entry 1. A team that does not exist gets all zeros, which is fully transparent.
    const uint32_t entry = group != 0 ? group - 1 : team;
    return entry < 4 ? kTeamColours[entry] : XMath::XColor4ub{0, 0, 0, 0};
}

const XMath::XColor4ub* GameDataMan::GetTeamColourTable() { return kTeamColours; }

// Links each team of the set-up to a player and decides who controls that player: the computer, a
// remote peer or this device.
void GameDataMan::AssignTeamsToPlayers()
{
    if (!g_pPlayerMan || !m_pGameData) return;
    g_pPlayerMan->ResetMatchPlayers();
    NetworkMan* network = NetworkMan::IsMatchOpen() ? NetworkMan::GetInstance() : nullptr;
    const uint32_t teams = std::min(m_pGameData->m_Team.GetCount(), PlayerMan::kPlayers);
    for (uint32_t i = 0; i < teams; ++i) {
        TeamData* team = m_pGameData->m_Team[i];
        uint32_t id = i;
        // In a network match the team already carries its player's id, which is used as it is.
        // Locally the team's index becomes the id and is written back to the team.
        if (network)
            id = team->GetPlayerID();
        else
            team->SetPlayerID(i);
        g_pPlayerMan->GetMatchPlayer(i)->m_uSerial = id;
        Player* player = g_pPlayerMan->GetPlayer(id);
        // The match slot keeps the id even when no such player exists; only the control kind is
        // skipped.
        if (!player) continue;
        uint32_t kind = kPlayerLocal;
        // Tested before the network case, so a computer team counts as computer whoever brought it
        // into the match.
        if (team->GetControl() != 0) {
            kind = kPlayerComputer;
        } else if (network) {
            const tNetPlayer* peer = network->GetPlayerById(id);
            // A peer that cannot be found leaves the player local.
            if (peer && !peer->GetFlag(kNetPlayerLocal)) kind = kPlayerRemote;
        }
        player->SetControlKind(kind);
        // Only players controlled here get the local pad, not those fed by a remote source or a
        // replay. The control kind is read back after SetControlKind, so this line has to follow
        // it.
        if (!(player->m_uFlags & (kPlayerRemoteSource | kPlayerReplay)) && player->m_uControlKind == kPlayerLocal)
            player->m_nPadId = static_cast<int32_t>(g_pPlayerMan->GetLocalPadId());
    }
}

std::string GameDataMan::GameDataPath() const
{
    std::string path = SaveLocationTable::GetInstance()->GetSavePath();
    // An active asynchronous match has its own folder below the save path, which keeps its set-up
    // apart from the ordinary one.
    if (AsyncMatchMan::IsActive()) {
        path += '/';
        path += AsyncMatchMan::GetActive()->GetSnapshotFolder();
    }
    path += '/';
    path += kGameDataFileName;
    // With the terminating zero counted, 255 characters are the longest path accepted. An empty
    // string reports the failure, and both callers test for it.
    if (path.size() >= kMaxPath) {
        WriteDebugOutputF("GameDataMan: the set-up file's path is longer than %u bytes\n", static_cast<unsigned>(kMaxPath - 1));
        return std::string();
    }
    return path;
}

bool GameDataMan::LoadGameData()
{
    const std::string path = GameDataPath();
    if (path.empty()) return false;
    QimPtr<IXSerializable> loaded;
    // The check runs only after a successful load and confirms the class, which makes the cast
    // below valid. Up to this point the current set-up is untouched.
    if (QIM_FAILED(LoadObjectFromFile(path.c_str(), loaded.Receive())) || !IsPlayableGameData(loaded)) return false;
    XAssignCounted(m_pGameData, static_cast<GameData*>(loaded.get()));
    return true;
}

// Writes the set-up through an XReplacingFile, which is committed only after the whole object has
// been written and abandoned when writing fails.
bool GameDataMan::StoreGameData()
{
    const std::string path = GameDataPath();
    if (path.empty() || !m_pGameData) return false;
    XReplacingFile file;
    if (QIM_FAILED(file.Open(path.c_str()))) return false;
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    writer->SetStream(file.GetStream());
    if (QIM_FAILED(writer->WriteObject(m_pGameData, nullptr))) {
        file.Abandon();
        return false;
    }
    // Releases the writer before the commit, so that it no longer holds the file's stream.
    writer = nullptr;
    return QIM_SUCCEEDED(file.Commit());
}
