// The match set-ups of the front end, the lobby and the campaign: each seeds the logic random
// generator and fills the current GameData. Every draw below happens in a fixed order, since
// two devices of a turn-based match build the same match from one seed.
#include "game/data/setup/GameDataMan.h"
#include "game/data/setup/SetupText.h"
#include "game/framework/ParserMan.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/Analytics.h"
#include "src/app/AppRandom.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/QimClock.h"

namespace {

// All bits set, so it cannot clash with a real index: the set-ups store it as the current war zone
// or challenge when the match belongs to neither.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kMaxTeams = 4;
// The turn-based draw is taken modulo this, which keeps it to theme indices 0 to 4.
constexpr uint32_t kTurnBasedThemes = 5;

// Landscape seeds of the survival themes, by theme index.
const uint32_t kSurvivalSeeds[GameDataMan::kNumThemes] = {
    333633680, 933016034, 623221264, 811037946, 139086665, 123456789, 205781034,
    465838729, 837058654, 223850123, 192333232, 999523466, 275956759, 123456789};

// A read-only scheme the store makes once and keeps: turn-based and survival matches.
struct KeptScheme {
    // A text key rather than display text; MakeKeptScheme marks the name translatable for that
    // reason.
    const char* pName;
    float fRoundTime;
    // Crate chances. A zero uHealthPC makes MakeKeptScheme skip the whole crate block, including
    // the other two chances.
    uint32_t uHealthPC, uUtilityPC, uWeaponPC;
};

// Builds a fresh scheme on every call and keeps no reference itself. The callers add the weapons
// and store the result in a member, which is what makes it a one-time build.
QimPtr<SchemeData> MakeKeptScheme(const KeptScheme& row)
{
    QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
    QimPtr<StringName> name = CreateDataObject<StringName>();
    name->SetName(XString(row.pName));
    name->SetTranslatable(true);
    scheme->SetSchemeName(name);
    scheme->SetRoundsToWin(1);
    scheme->SetRetreatTime(5.0f);
    scheme->SetTurnTime(45.0f);
    scheme->SetRoundTime(row.fRoundTime);
    scheme->SetHotSeatTime(5.0f);
    scheme->SetMineDetonateTime(kNone);
    // The survival rows pass 0, 0, 0 and so keep whatever crate settings and game type a new
    // SchemeData starts with. The turn-based row passes 18, 18, 6 and gets one crate per turn.
    if (row.uHealthPC) {
        scheme->SetHealthCrateChancePC(row.uHealthPC);
        scheme->SetUtilityCrateChancePC(row.uUtilityPC);
        scheme->SetWeaponCrateChancePC(row.uWeaponPC);
        scheme->SetCratesPerTurn(1);
        scheme->SetGameType(0);
    }
    scheme->SetReadOnly(true);
    return scheme;
}

}  // namespace

// Makes the extra-weapons flag mirror the full-set flag. Clearing first matters:
// SetupTurnBasedGame clears the same flag and an earlier match may have set it, so the old value
// must not survive into this one.
void GameDataMan::CopyFullSetFlag()
{
    ClearLockFlag(kLockFlagExtraWeapons);
    if (GetLockFlag(kLockFlagFullSet)) SetLockFlag(kLockFlagExtraWeapons);
}

// The order is part of the result: the generator is seeded before the theme is drawn from it.
// ReadDebugParameters also has to run before a caller reads m_Debug for its mine and barrel
// counts.
void GameDataMan::SeedFromClockAndChooseTheme()
{
    SeedLogicRandom(GetMillisecondsUnsigned());
    ReadDebugParameters();
    ChooseRandomTheme();
}

// Leaves the level type, the theme and the landscape seed alone, so callers may set those before
// or after it. SetupSurvivalGame relies on this, as it stores its seed first.
void GameDataMan::ResetLevel()
{
    m_pGameData->SetLevelCode(0);
    m_pGameData->SetLevelFile(XString(""));
    m_pGameData->SetNumLandscapeObjects(7);
}

void GameDataMan::SetLandscapeObjects(uint32_t mines, uint32_t barrels, uint32_t guns, uint32_t magnets)
{
    m_pGameData->SetNumLandscapeMines(mines);
    m_pGameData->SetNumLandscapeBarrels(barrels);
    m_pGameData->SetNumLandscapeGuns(guns);
    m_pGameData->SetNumLandscapeMagnets(magnets);
}

// Reads the current scheme, so the scheme has to be selected first. Without a scheme the counts of
// the previous set-up stay in place.
void GameDataMan::SetSchemeLandscapeObjects()
{
    const SchemeData* s = GetCurrentScheme();
    if (s) SetLandscapeObjects(s->GetNumberOfMines(), s->GetNumberOfDrums(), s->GetSentryGunsOnLand(), s->GetMagnetsOnLand());
}

// Copies the artillery mode of the current scheme into the team as it joins. The set-ups therefore
// choose their scheme before they append teams; a team appended earlier would carry the mode of
// the previous match.
void GameDataMan::AppendTeam(TeamData* pTeam)
{
    const SchemeData* scheme = GetCurrentScheme();
    pTeam->SetArtilleryMode(scheme && scheme->GetArtilleryMode());
    m_pGameData->m_Team.Append(pTeam);
}

// Three pellums need both conditions, a device type below 4 and the low-graphics setting;
// otherwise it is four. Four practice teams thus make 12 or 16 pellums.
uint32_t GameDataMan::PellumsPerTeam() const
{
    return GetDeviceType() < 4 && SaveStore::GetInstance()->GetBool("bLowGFX") ? 3 : 4;
}

void GameDataMan::SetupPracticeGame()
{
    CopyFullSetFlag();
    Analytics::LogEventWithParameter("Single Player", "Practice", "Practice", true);
    SeedFromClockAndChooseTheme();
    ResetLevel();
    m_pGameData->SetLevelType(kLevelTypeElectRand);
    // Uses the counts that ReadDebugParameters has just refreshed through
    // SeedFromClockAndChooseTheme; guns and magnets are left out.
    SetLandscapeObjects(m_Debug.uMines, m_Debug.uBarrels, 0, 0);
    m_pGameData->SetDifficulty(kGameBeginner);
    m_pGameData->SetCurrentWarZone(kNone);
    m_pGameData->SetCurrentChallenge(kNone);
    // Finds the scheme by its text key, since its position in the profile can vary. The first
    // match wins and is recorded as the profile's current scheme too. With no match, both the
    // scheme and the index stay as they were.
    for (uint32_t i = 0; i < m_pSaveGameData->m_Scheme.GetCount(); ++i) {
        SchemeData* scheme = m_pSaveGameData->m_Scheme[i];
        if (scheme && scheme->GetSchemeName() && scheme->GetSchemeName()->GetName() == "FEText.FullPellumageScheme") {
            m_pGameData->SetScheme(scheme);
            m_pSaveGameData->SetCurrentSchemeIndex(i);
            break;
        }
    }
    // Has to follow the scheme choice, because AppendTeam reads the artillery mode from it, and
    // has to precede the draw below, which divides by the number of teams.
    SetupPracticeTeams();
    // The draw only advances the generator: practice always starts with the first team.
    m_pGameData->SetCurrentTeam(LogicRandomU32() % m_pGameData->m_Team.GetCount());
    m_pGameData->SetCurrentTeam(0);
    m_pGameData->SetLogicType(kLogicTypeFireingRange);
    m_pGameData->SetUIScreen(kMainMenu);
}

void GameDataMan::SetupPracticeTeams()
{
    ClearTeams();
    const uint32_t n = PellumsPerTeam();
    // k serves as both Control and slot, so team 0 has Control 0, the human one, and teams 1 to 3
    // are computer teams with the built-in names of Controls 1 to 3.
    for (uint32_t k = 0; k < 4; ++k) {
        QimPtr<TeamData> team = CreateTeamData(k, k, false, 0);
        team->SetNumPellums(n);
        AppendTeam(team);
    }
    m_pGameData->SetCurrentTeam(3);
    m_pGameData->SetNumPellums(4 * n);
}

void GameDataMan::SetupQuickGame(GameDifficultyEnum difficulty, uint32_t schemeIndex)
{
    CopyFullSetFlag();
    SeedFromClockAndChooseTheme();
    ResetLevel();
    m_pGameData->SetDifficulty(difficulty);
    m_pGameData->SetCurrentWarZone(kNone);
    m_pGameData->SetCurrentChallenge(kNone);
    m_pGameData->SetLogicType(kLogicTypeTurn);
    SetLandscapeObjects(m_Debug.uMines, m_Debug.uBarrels, 0, 0);
    // Control picks the computer character, and through kDefaultTeamKeys its name and voice: 5 for
    // pro, 1 for intermediate, 4 for any other difficulty.
    const int32_t control = difficulty == kGamePro ? 5 : difficulty == kGameIntermediate ? 1 : 4;
    // Comes before the teams so that AppendTeam sees the new scheme.
    SelectScheme(schemeIndex, false);
    // One human against one computer. This call draws a theme again, replacing the one drawn by
    // SeedFromClockAndChooseTheme; both draws belong to the fixed sequence, so dropping either
    // changes every later draw of the match.
    SetupComputerTeams(1, 1, control);
    m_pGameData->SetCurrentTeam(LogicRandomU32() % m_pGameData->m_Team.GetCount());
}

// Human teams come first and take slots 0 to people - 1, then the computer teams follow. With 2
// people and 1 computer the slots are 0, 1 and 2, the current team is 2 and the pellum total is 3
// * n.
void GameDataMan::SetupComputerTeams(uint32_t people, uint32_t computers, int32_t control)
{
    ChooseRandomTheme();
    m_pGameData->SetLevelType(kLevelTypeElectRand);
    m_pGameData->SetLogicType(kLogicTypeTurn);
    ClearTeams();
    const uint32_t n = PellumsPerTeam();
    for (uint32_t i = 0; i < people; ++i) {
        QimPtr<TeamData> team = CreateTeamData(0, i, false, 0);
        team->SetNumPellums(n);
        AppendTeam(team);
    }
    for (uint32_t j = 0; j < computers; ++j) {
        // A random Control costs one extra draw per computer team, made before the team is
        // created; a fixed Control draws nothing here.
        const uint32_t c = control == kRandomControl ? 1 + LogicRandomBelow(4) : static_cast<uint32_t>(control);
        QimPtr<TeamData> team = CreateTeamData(c, people + j, false, 0);
        team->SetNumPellums(n);
        AppendTeam(team);
    }
    m_pGameData->SetCurrentTeam(people + computers - 1);
    m_pGameData->SetNumPellums(n * (people + computers));
}

// Plays teams picked from the profile. The index list is checked in full before anything is
// changed, so a false result leaves the previous set-up untouched.
bool GameDataMan::SetupGameWithTeams(uint32_t schemeIndex, const uint32_t* pTeamIndices, uint32_t count)
{
    const uint32_t teams = m_pSaveGameData->m_Team.GetCount();
    bool valid = count <= kMaxTeams && (count == 0 || pTeamIndices);
    // The loop stops at the first bad entry. It also does not start when the list is null with a
    // non-zero count, and the range test comes before the element is read.
    for (uint32_t i = 0; valid && i < count; ++i) valid = pTeamIndices[i] < teams && m_pSaveGameData->m_Team[pTeamIndices[i]];
    if (!valid) {
        WriteDebugOutputF("GameDataMan::SetupGameWithTeams: %u teams outside the profile's %u; nothing set up\n", count, teams);
        return false;
    }
    CopyFullSetFlag();
    SeedFromClockAndChooseTheme();
    ResetLevel();
    SelectScheme(schemeIndex, false);
    m_pGameData->SetLevelType(kLevelTypeElectRand);
    m_pGameData->SetLogicType(kLogicTypeTurn);
    m_pGameData->SetCurrentWarZone(kNone);
    m_pGameData->SetCurrentChallenge(kNone);
    // Needs the scheme selected above, as the counts of mines, drums, guns and magnets come from
    // it.
    SetSchemeLandscapeObjects();
    ClearTeams();
    const SchemeData* scheme = GetCurrentScheme();
    const bool forts = scheme && scheme->GetGameType() == 1;
    uint32_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        TeamData* chosen = m_pSaveGameData->m_Team[pTeamIndices[i]];
        // Written to the profile's own team before the clone is taken, so the profile keeps this
        // mode as well.
        chosen->SetArtilleryMode(scheme && scheme->GetArtilleryMode());
        total += chosen->GetNumPellums();
        // The match plays a clone, which keeps the allied group worked out below from reaching the
        // profile's team.
        QimPtr<XContainer> copy = XContainer::Clone(chosen);
        // Group 0 means that none was chosen, and the team gets its own group by position. The
        // third team (i = 2) becomes group 3, which in a forts match turns into 2 - (3 & 1) = 1.
        uint32_t group = chosen->GetAlliedGroup() ? chosen->GetAlliedGroup() : i + 1;
        // Forts have two sides: odd groups play as group 1, even ones as group 2.
        if (forts) group = 2 - (group & 1);
        auto* team = static_cast<TeamData*>(copy.get());
        team->SetAlliedGroup(group);
        AppendTeam(team);
    }
    m_pGameData->SetNumPellums(total);
    m_pGameData->SetCurrentTeam(count - 1);
    // The team logic starts with the team after this one, wrapping to team 0.
    m_pGameData->SetCurrentTeam(static_cast<uint32_t>(GetMilliseconds() >> 4));
    m_pGameData->SetUIScreen(kPlayGame);
    return true;
}

// Builds a match that depends on the seed rather than on the device. With pSeed the match is
// repeated from a known seed; without it the clock supplies a new one.
void GameDataMan::SetupTurnBasedGame(uint32_t teams, const uint32_t* pSeed)
{
    // Both devices must build the same weapons, whatever either profile has unlocked.
    ClearLockFlag(kLockFlagExtraWeapons);
    const uint32_t seed = pSeed ? *pSeed : GetMillisecondsUnsigned();
    SeedLogicRandom(seed);
    ReadDebugParameters();
    // Draws straight from the first five themes instead of calling ChooseRandomTheme. If fewer
    // themes are loaded and the draw lies past them, the previous theme name stays.
    const uint32_t theme = LogicRandomU32() % kTurnBasedThemes;
    if (theme < m_Themes.size()) m_pGameData->SetThemeName(XString(m_Themes[theme].Name));
    // Precedes SetSchemeLandscapeObjects and AppendTeam, which both read the current scheme.
    SelectTurnBasedScheme();
    ResetLevel();
    // The same seed drives the landscape and the logic generator, so one number is enough to
    // rebuild the match.
    m_pGameData->SetRandLandSeed(seed);
    m_pGameData->SetCurrentWarZone(kNone);
    m_pGameData->SetCurrentChallenge(kNone);
    m_pGameData->SetLevelType(kLevelTypeFixedRand);
    m_pGameData->SetLogicType(kLogicTypeTurn);
    SetSchemeLandscapeObjects();
    ClearTeams();
    for (uint32_t i = 0; i < teams; ++i) {
        QimPtr<TeamData> team = CreateTurnBasedTeam(i);
        // A fixed four instead of PellumsPerTeam, whose answer depends on the device and its
        // graphics setting; two devices could otherwise build teams of different sizes.
        team->SetNumPellums(4);
        AppendTeam(team);
    }
    m_pGameData->SetCurrentTeam(teams - 1);
    m_pGameData->SetNumPellums(4 * teams);
    m_pGameData->SetUIScreen(kMainMenu);
}

void GameDataMan::SelectTurnBasedScheme()
{
    // Built on first use and kept in the member, so later matches share the same object. A change
    // made to it through the GameData would show up in the next turn-based match.
    if (!m_pTurnBasedScheme) {
        QimPtr<SchemeData> scheme = MakeKeptScheme({"FEText.TurnBasedScheme", 15.0f, 18, 18, 6});
        scheme->SetSchemeHelp(XString("FEText.TurnBasedInfo"));
        scheme->SetSchemeHelpNet(XString("FEText.TurnBasedInfo"));
        AddTurnBasedWeapons(scheme);
        XAssignCounted(m_pTurnBasedScheme, scheme.get());
    }
    m_pGameData->SetScheme(m_pTurnBasedScheme);
}

bool GameDataMan::SetupChallenge(const TeamData* pTeam, uint32_t n) { return SetupCampaignMatch(m_ChallengeTable, pTeam, n, false); }

bool GameDataMan::SetupWarzone(const TeamData* pTeam, uint32_t n) { return SetupCampaignMatch(m_WarZoneTable, pTeam, n, true); }

// Shared by challenges and war-zone missions, with n indexing every column of the table. A bad
// number or a null team is refused before anything changes. On success the player's clone is the
// first team and up to three computer teams follow.
bool GameDataMan::SetupCampaignMatch(const ChallengeTable& t, const TeamData* pTeam, uint32_t n, bool warZone)
{
    // A finished campaign leaves its number one past the last entry.
    if (n >= ChallengeTable::kEntries || !pTeam) {
        WriteDebugOutputF("GameDataMan: %s %u does not exist; nothing set up\n", warZone ? "war-zone mission" : "challenge", n);
        return false;
    }
    // The theme, the helmets and some speech banks are drawn further down, so the seed has to be
    // set first.
    SeedLogicRandom(GetMillisecondsUnsigned());
    CopyFullSetFlag();
    m_pFeedbackData->SetShowChallengeMessage(false);
    ReadDebugParameters();
    ClearTeams();
    // Stays 0 when no profile team carries the player's name id, which makes the first profile
    // team the current one.
    uint32_t profileTeam = 0;
    for (uint32_t i = 0; i < m_pSaveGameData->m_Team.GetCount(); ++i)
        if (m_pSaveGameData->m_Team[i] && m_pSaveGameData->m_Team[i]->GetTeamNameId() == pTeam->GetTeamNameId()) {
            profileTeam = i;
            break;
        }
    m_pSaveGameData->SetCurrentTeamIndex(profileTeam);
    // Drawn even when the table names a theme. It is the fallback for an unknown theme name, and
    // it is the theme of entries without a fixed landscape.
    ChooseRandomTheme();
    ResetLevel();
    m_pGameData->SetCurrentChallenge(warZone ? kNone : n);
    m_pGameData->SetCurrentWarZone(warZone ? n : kNone);
    m_pGameData->SetLogicType(warZone ? kLogicTypeWarZone : kLogicTypeChallenge);
    SetLandscapeObjects(t.NumMines[n], t.NumBarrels[n], 0, 0);
    // A non-zero value is a landscape seed, giving the same land on each try; zero asks for a
    // quick random level and leaves the drawn theme in force.
    if (t.RandomLand[n] != 0) {
        m_pGameData->SetLevelType(kLevelTypeFixedRand);
        m_pGameData->SetRandLandSeed(t.RandomLand[n]);
        if (FindTheme(t.Theme[n].c_str()))
            m_pGameData->SetThemeName(t.Theme[n]);
        else
            WriteDebugOutputF("GameDataMan: theme \"%s\" of entry %u is no theme; the drawn theme stays\n", t.Theme[n].c_str(), n);
    } else {
        m_pGameData->SetLevelType(kLevelTypeQuickRand);
    }

    const char* key = ChallengeTable::SchemeNameKey(t.Scheme[n]);
    SchemeData* source = nullptr;
    for (SchemeData* s : m_pSaveGameData->m_Scheme)
        if (s && s->GetSchemeName() && s->GetSchemeName()->GetName() == key) {
            source = s;
            break;
        }
    // A profile without the named scheme still gets a playable match from its first scheme. With
    // no schemes at all, the GameData keeps the one it had.
    if (!source && m_pSaveGameData->m_Scheme.GetCount() > 0) {
        WriteDebugOutputF("GameDataMan: no profile scheme \"%s\"; the first scheme instead\n", key);
        source = m_pSaveGameData->m_Scheme[0];
    }
    if (source) {
        // A copy, because the campaign forces a single round and the profile's scheme has to keep
        // its own number of rounds.
        QimPtr<SchemeData> scheme = CreateDataObject<SchemeData>();
        XContainer::CopyFrom(scheme, source);
        scheme->SetRoundsToWin(1);
        m_pGameData->SetScheme(scheme);
    }

    // The caller's team is const and stays unchanged: group, pellum count and health are set on
    // the clone.
    QimPtr<XContainer> copy = XContainer::Clone(const_cast<TeamData*>(pTeam));
    auto* player = static_cast<TeamData*>(copy.get());
    player->SetAlliedGroup(1);
    player->SetNumPellums(t.NumHumanPellums[n]);
    player->SetPellumsHealth(t.HumanPellumsHealth[n]);
    AppendTeam(player);

    // A zero in the table stands for 100 health. It applies to the computer teams; the player's
    // health is taken as it is.
    const uint32_t health = t.PellumsHealth[n] ? t.PellumsHealth[n] : 100;
    uint32_t total = t.NumHumanPellums[n];
    const struct {
        uint32_t uPellums, uLevel, uName;
    } computers[3] = {{t.PellumsInTeam1[n], t.AI1Level[n], t.Team1Name[n]},
                      {t.PellumsInTeam2[n], t.AI2Level[n], t.Team2Name[n]},
                      {t.PellumsInTeam3[n], t.AI3Level[n], t.Team3Name[n]}};
    // An empty team is skipped but still uses up its slot number. With 4 human pellums and
    // computer teams of 2, 0 and 3, the slots are 1 and 3, the team list holds three entries and
    // the total is 9.
    for (uint32_t k = 1; k <= 3; ++k) {
        const auto& c = computers[k - 1];
        if (c.uPellums == 0) continue;
        // Table levels start at 0, but Control 0 is a human team, hence the shift: level 0 becomes
        // Control 1.
        const uint32_t control = c.uLevel + 1;
        QimPtr<TeamData> team = CreateTeamData(control, k, true, c.uName);
        // Replaces the speech bank CreateTeamData has just set. It is passed the shifted level and
        // may draw, so it stays after the helmet draw made in CreateTeamData.
        SetChallengeTeamSpeechBank(team, control);
        team->SetNumPellums(c.uPellums);
        team->SetPellumsHealth(health);
        AppendTeam(team);
        total += c.uPellums;
    }
    m_pGameData->SetNumPellums(total);
    return true;
}

uint32_t GameDataMan::ParseChallengeParameters()
{
    // Without a parser the comma expression still resets the table and then yields 0, so no
    // entries of an earlier parse remain.
    return g_pParserMan ? m_ChallengeTable.Parse(*g_pParserMan, kTuningFileChallenges, 0) : (m_ChallengeTable.Reset(0), 0);
}

uint32_t GameDataMan::ParseDLCChallengeParameters()
{
    return g_pParserMan ? m_WarZoneTable.Parse(*g_pParserMan, kTuningFileWarZone, 15) : (m_WarZoneTable.Reset(15), 0);
}

// Replaces the source of the random survival theme; null puts std::rand back, so m_pfnCRand can be
// called without a check.
void GameDataMan::SetCRandSource(int (*pfnRand)()) { m_pfnCRand = pfnRand ? pfnRand : &std::rand; }

void GameDataMan::SetupSurvivalGame(uint32_t theme)
{
    CopyFullSetFlag();
    WriteDebugOutputF("\n\n*************** SURVIVAL!!!! ******* \n");
    SeedLogicRandom(GetMillisecondsUnsigned());
    ReadDebugParameters();
    SetLandscapeObjects(m_Debug.uMines, m_Debug.uBarrels, 0, 0);
    m_pGameData->SetLevelType(kLevelTypeFixedRand);
    // Any index past the table asks for a random theme, but a value other than
    // kRandomSurvivalTheme is logged as well. A random game takes its landscape seed from the
    // clock.
    if (theme >= kNumThemes) {
        if (theme != kRandomSurvivalTheme) WriteDebugOutputF("GameDataMan: survival theme %u is no theme; a random one\n", theme);
        m_pGameData->SetRandLandSeed(static_cast<uint32_t>(GetMilliseconds()));
        int r;
        do {
            // Rejecting 5 and negative remainders leaves 0 to 4. A draw of 10 gives 4 and is kept,
            // 17 gives 5 and is drawn again, and -7 gives -1, because % keeps the sign in C++.
            r = m_pfnCRand() % 6;
        } while (r == 5 || r < 0);
        theme = static_cast<uint32_t>(r);
    } else {
        // A chosen theme has a fixed seed, so it gives the same landscape seed in every game:
        // theme 2 uses 623221264.
        m_pGameData->SetRandLandSeed(kSurvivalSeeds[theme]);
    }
    if (theme < m_Themes.size()) m_pGameData->SetThemeName(XString(m_Themes[theme].Name));
    m_pGameData->SetDifficulty(kGameBeginner);
    m_pGameData->SetCurrentWarZone(kNone);
    m_pGameData->SetCurrentChallenge(kNone);
    m_pGameData->SetLogicType(kLogicTypeTurn);
    ResetLevel();
    // The scheme goes in before the teams because AppendTeam reads it.
    SetupSurvivalSchemes();
    SetupSurvivalTeams();
    m_pGameData->SetCurrentTeam(1);
    // Has to come last: SetupSurvivalTeams sets the turn logic again, which would overwrite a
    // survival type set earlier.
    m_pGameData->SetLogicType(kLogicTypeSurvival);
}

void GameDataMan::SetupSurvivalSchemes()
{
    // Each row holds the address of the member to fill, so one loop can create both schemes and
    // still skip one that already exists.
    const struct {
        SchemeData** ppScheme;
        const char* pName;
        void (*pfnAddWeapons)(SchemeData*);
    } kept[2] = {{&m_pSurvivalScheme, "FEText.SurvivalScheme", &GameDataMan::AddSurvivalWeapons},
                 {&m_pSurvivalAIScheme, "FEText.SurvivalAIScheme", &GameDataMan::AddSurvivalAIWeapons}};
    for (const auto& k : kept) {
        if (*k.ppScheme) continue;
        QimPtr<SchemeData> scheme = MakeKeptScheme({k.pName, 99.0f, 0, 0, 0});
        k.pfnAddWeapons(scheme);
        XAssignCounted(*k.ppScheme, scheme.get());
    }
    // The player's scheme becomes the current one; the AI scheme is only prepared here and kept in
    // its member.
    m_pGameData->SetScheme(m_pSurvivalScheme);
}

void GameDataMan::SetupSurvivalTeams()
{
    m_pGameData->SetLogicType(kLogicTypeTurn);
    ResetLevel();
    ClearTeams();
    uint32_t index = m_pSaveGameData->GetCurrentTeamIndex();
    if (index >= m_pSaveGameData->m_Team.GetCount()) {
        WriteDebugOutputF("GameDataMan: profile team %u does not exist; team 0 plays survival\n", index);
        index = 0;
    }
    // Null when the profile has no teams, since index 0 is then out of range too. The player keeps
    // the defaults of CreateTeamData in that case.
    TeamData* profile = index < m_pSaveGameData->m_Team.GetCount() ? m_pSaveGameData->m_Team[index] : nullptr;

    QimPtr<TeamData> player = CreateTeamData(0, 0, false, 0);
    player->SetPellumsHealth(200);
    player->SetNumPellums(1);
    if (profile) {
        // One name is enough, as the player has a single pellum. It is held in a local string
        // while the player's own name array is made writable.
        const XString first = profile->m_PellumNames.MakeWritable(4)[0];
        player->SetTeamName(profile->GetTeamName());
        player->m_PellumNames.MakeWritable(4)[0] = first;
        player->SetGraveStone(profile->GetGraveStone());
        player->SetHelmet(profile->GetHelmet());
        player->SetSkin(profile->GetSkin());
        player->SetsSpeechBank(profile->GetsSpeechBank());
        player->SetsSpeechBankPackage(profile->GetsSpeechBankPackage());
    }
    AppendTeam(player);

    QimPtr<TeamData> computer = CreateTeamData(1, 1, false, 0);
    computer->SetTeamName(XString("TeamSurvial"));
    computer->SetPellumsHealth(10);
    AppendTeam(computer);
    m_pGameData->SetCurrentTeam(1);
    m_pGameData->SetNumPellums(5);
}
