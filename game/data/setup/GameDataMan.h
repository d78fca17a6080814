// The game-setup store: the current match set-up, the player's profile, the feedback of the
// last match, the debug and tuning values of "GameOptions.txt", the lock flags and the 14
// theme records. One object for the whole run, reached through g_pGameDataMan.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "game/data/GameDataClasses.h"
#include "game/data/setup/ChallengeTable.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/TeamSkinSlot.h"
#include "game/data/setup/ThemeRecord.h"
#include "game/data/shapes/ShapeSet.h"
#include "game/framework/DeviceInfo.h"
#include "game/screens/schemes/SchemeOptionIndex.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/Qimmo.h"

// Debug and tuning values read from "GameOptions.txt".
struct DebugParameters {
    uint32_t uFMV;
    // Non-zero: the game starts in the front end, and a re-read keeps the chosen theme.
    uint32_t uFrontend;
    int32_t nTheme;
    // 1 resumes the stored match; reset by every read.
    int32_t nLoadReplay;
    uint32_t uPellums;
    uint32_t uTeams;
    uint32_t uCrates;
    uint32_t uTurnCrates;
    uint32_t uBarrels;
    float fExpRadiusCrate;
    float fExpRadiusBarrel;
    float fExpDamageCrate;
    float fExpDamageBarrel;
    uint32_t uMines;
    // Creature positions in landscape pixels; the first uNumDebugPositions are used.
    XMath::XVector3f avDebugPositions[16];
    // Near, middle and far camera distances.
    float afZoomDistances[3];
    uint32_t uPellumHealth;
    uint32_t uNumDebugPositions;
    // Strictly between -1 and 1 it fixes the wind of every turn.
    float fWind;
    // -1: the landscape generator picks its own mask.
    int32_t nUseMask;
    // A level picture to play on; reset by every read.
    XString sLoadLevel;
};

class BaseMesh;
class MiscLogicData;

class GameDataMan {
public:
    static constexpr uint32_t kNumThemes = 14;
    static constexpr uint32_t kNumWeapons = 49;
    static constexpr uint32_t kNumLockFlags = 96;
    static constexpr uint32_t kNoTheme = 0xFFFFFFFFu;
    static constexpr uint32_t kTuningFileGameOptions = 37;
    // "Frontend" of the shipped options text, which the boot follows when there is no text.
    static constexpr uint32_t kShippedFrontend = 1;
    static constexpr const char* kGameDataFileName = "GameData.qim";
    // Lock flags the store itself reads.
    static constexpr int32_t kLockFlagFullSet = 35;
    static constexpr int32_t kLockFlagExtraWeapons = 40;
    static constexpr uint32_t kTuningFileChallenges = 44;
    static constexpr uint32_t kTuningFileWarZone = 72;
    static constexpr uint32_t kNoChallenge = 0xFFFFFFFFu;
    static constexpr uint32_t kRandomSurvivalTheme = 14;
    // A computer Control of SetupComputerTeams drawn anew for each team.
    static constexpr int32_t kRandomControl = -1;

    GameDataMan();
    ~GameDataMan();
    GameDataMan(const GameDataMan&) = delete;
    GameDataMan& operator=(const GameDataMan&) = delete;

    void Init();
    void CreateDefaultData();
    void SetDefaults();
    void ReadDebugParameters();

    // Profile teams.
    void PopulateNewTeam(TeamData* pTeam, uint32_t slot);
    void SetDefaultSpeechBank(TeamData* pTeam, uint32_t index);
    uint32_t CreateNewTeam();

    // Teams of a match (one reference owned by the caller). Control 0 to 5; with challengeNames
    // the names, and for name numbers up to 22 the helmet, come from the challenge team nameNumber.
    QimPtr<TeamData> CreateTeamData(uint32_t control, uint32_t slot, bool challengeNames, uint32_t nameNumber);
    void SetChallengeTeamSpeechBank(TeamData* pTeam, uint32_t level);
    QimPtr<TeamData> CreateTurnBasedTeam(uint32_t i);
    XString GetTeamNameId(uint32_t team) const;
    // Null while CurrentTeam lies outside the teams (the chosen-teams set-up leaves it so).
    QimPtr<TeamData> GetCurrentTeamData() const;
    bool HasUserTeam() const;
    bool HasUserHumanTeam() const;

    // Team skins: slots 0 to 3 dress team slots 0 to 3, slots 4 to 7 the same teams poisoned.
    // A slot is made on its first build and only repainted after that, so every pellum of a
    // team shares one shader and the last build decides the look. Hat 0 is none; the mesh (may
    // be null) lends its current shader's settings and gets the skin. Null, with a log line,
    // for a team slot above 3 or a placeholder no bundle holds; a missing picture leaves the
    // slot as it was.
    static constexpr uint32_t kNumTeamSkins = 8;
    QimPtr<XSimpleShader> BuildTeamSkin(uint32_t hat, uint32_t skin, uint32_t slot, BaseMesh* pMesh, bool poisoned);
    // Null for a slot above 7 or one never built.
    QimPtr<XSimpleShader> GetTeamSkinShader(uint32_t slot) const;
    // The picture's pixel bytes (and a palette image's palette entries), as many as the smaller
    // array holds; false and nothing copied between different formats.
    static bool CopySkinImage(XImage* pSlot, const XImage* pPicture);
    // The hat's rows one under another from pixel 128 of row 0 (column 0 of row 128 on the
    // tablet), clipped to the slot image; false and nothing copied unless both images hold
    // four bytes a pixel.
    static bool CopyHatImage(XImage* pSlot, const XImage* pHat);
    // The first set-up team with the old team's name id gives way to the new team.
    void ReplaceTeam(TeamData* pNew, const TeamData* pOld);
    void RemoveTeam(const char* pNameId);

    // Campaign tables of "Challenges_2.txt" and "Challenges_DLC.txt".
    uint32_t ParseChallengeParameters();
    uint32_t ParseDLCChallengeParameters();
    const ChallengeTable& GetChallengeTable() const { return m_ChallengeTable; }
    // The developer screen edits the campaign table in place, until it is read again.
    ChallengeTable& EditChallengeTable() { return m_ChallengeTable; }
    const ChallengeTable& GetWarZoneTable() const { return m_WarZoneTable; }

    // Match set-ups: each seeds the logic random generator and fills the current set-up. The
    // order of their draws is behaviour: turn-based devices must agree. False (nothing set
    // up, one log line) for numbers outside the tables and profile.
    void SetupPracticeGame();
    void SetupQuickGame(GameDifficultyEnum difficulty, uint32_t schemeIndex);
    void SetupComputerTeams(uint32_t people, uint32_t computers, int32_t control);
    bool SetupGameWithTeams(uint32_t schemeIndex, const uint32_t* pTeamIndices, uint32_t count);
    // Without a seed the millisecond clock seeds it.
    void SetupTurnBasedGame(uint32_t teams, const uint32_t* pSeed = nullptr);
    void SelectTurnBasedScheme();
    bool SetupChallenge(const TeamData* pTeam, uint32_t n);
    bool SetupWarzone(const TeamData* pTeam, uint32_t n);
    // Theme 0 to 13, or kRandomSurvivalTheme (then the C library's rand picks one of the first five).
    void SetupSurvivalGame(uint32_t theme);
    void SetupSurvivalSchemes();
    void SetupSurvivalTeams();
    SchemeData* GetSurvivalAIScheme() const { return m_pSurvivalAIScheme; }
    // Tests replace the C library's rand of the survival theme draw and the front end's theme
    // pick (null restores it).
    void SetCRandSource(int (*pfnRand)());
    int CRand() const { return m_pfnCRand(); }

    // Feedback of the match to the front end.
    UIReturnScreen GetFeedbackUIScreen() const { return m_pFeedbackData->GetUIScreen(); }
    void SetFeedbackUIScreenMainMenu() { m_pFeedbackData->SetUIScreen(kMainMenu); }
    void CopyUIScreenToFeedback() { m_pFeedbackData->SetUIScreen(m_pGameData->GetUIScreen()); }
    uint32_t GetNumChallengesCompleted() const { return m_pSaveGameData->GetnChallengesCompleted(); }
    void SetUnlockToDo(uint32_t n) { m_pSaveGameData->SetnUnlockToDo(n); }

    // Lock flags 0 to 95; any other number reads false and changes nothing.
    bool GetLockFlag(int32_t n) const;
    // True when the flag was already set.
    bool SetLockFlag(int32_t n);
    // True when the flag was set.
    bool ClearLockFlag(int32_t n);
    void ClearExtraWeaponsFlag() { ClearLockFlag(kLockFlagExtraWeapons); }

    // The profile file: loads it (a profile without the full set gets lock flags 34 to 39 and is
    // saved again; one that does not load is replaced by the current profile), or saves it.
    // The flag chooses between equivalent routines. Both return 1.
    uint32_t LoadSaveGame(bool flag);
    uint32_t BuildProfileSummaryText(bool flag);
    // The status of the last load's reading of the file (SaveData's 0, 1 or 2), whatever the
    // load wrote afterwards.
    int32_t GetLastLoadStatus() const { return m_nLastLoadStatus; }

    // Feats of the match (types 0 to 12) and the mission score.
    static constexpr uint32_t kNumFeats = 13;
    static constexpr uint32_t kFeatQuickDraw = 12;
    static constexpr uint32_t kFeatCratesCollected = 6;
    uint32_t GetFeatBonus(uint32_t type) const;
    static XString GetFeatText(uint32_t type);
    uint32_t ComputeMatchScore(bool withFeats) const;
    // Scores the turn just played by its speed; the caller clears the turn time afterwards.
    void AddTurnSpeedBonus();
    void OnChallengesCompleted(uint32_t count);

    // Seen flags of the key/value save store.
    static bool HasSeenBonusHat(uint32_t n);
    static void SetSeenBonusHat(uint32_t n);
    static bool HasSeenAllBonusHats();
    static bool HasSeenEnglandTheme();
    static void SetSeenEnglandTheme();

    // Current match.
    SchemeData* GetCurrentScheme() const { return m_pGameData ? m_pGameData->GetScheme() : nullptr; }
    uint32_t GetSchemeGameType() const;
    // An index past the profile's schemes selects scheme 0 (and is logged).
    void SelectScheme(uint32_t index, bool network);
    // Set-ups come from peers and files: one that a match cannot be played from is refused
    // (false) and the current set-up kept.
    bool SetGameData(GameData* pGameData);
    // Whether a match can be set up from the object: a GameData with 1 to 4 teams of at most 4
    // creatures, allied groups 0 to 4 with at most 3 teams a group, controls 0 to 5, a named
    // scheme of 49 weapons, a known theme and a level file that is empty or a plain name.
    bool IsPlayableGameData(IXSerializable* pObject) const;
    void ClearTeams();
    void SetUIScreen(UIReturnScreen screen);
    void ClearCheatMask();
    void ApplyVolumes();
    void DetermineRankType();
    XMath::XColor4ub GetTeamColour(uint32_t team) const;
    // The display name of the set-up's team; empty past its teams.
    XString GetTeamName(uint32_t team) const;
    static const XMath::XColor4ub* GetTeamColourTable();
    // Binds the set-up's teams to the player manager's match players: computer, remote (a
    // network player on another device) or local on the current input device.
    void AssignTeamsToPlayers();

    // The set-up file "GameData.qim" in the save folder (in the match folder while an
    // asynchronous match is active).
    bool LoadGameData();
    // Through a temporary file that replaces the old one only once complete and on disk.
    bool StoreGameData();

    // Themes.
    uint32_t GetThemeIndex(const char* pName) const;
    // Null for a name that is no theme.
    const ThemeRecord* FindTheme(const char* pName) const;
    // Null for an index past the last theme.
    const ThemeRecord* GetTheme(uint32_t index) const;
    // The theme the current set-up names. The store refuses set-ups with other names, so one
    // that is no theme (or no set-up) is a fault elsewhere: the reader gets the first theme and
    // a log line naming it. Null only without themes.
    const ThemeRecord* GetMatchTheme(const char* pReader) const;
    static bool IsClassicTheme(const char* pName);
    void ChooseRandomTheme();

    // Built-in and user schemes.
    void CreateBuiltInSchemes();
    uint32_t CreateUserScheme(const char* pName);

    // Built-in weapon tables: each appends 49 entries to the scheme's weapon data.
    static void AddEasyWeapons(SchemeData* pScheme);
    static void AddNormalWeapons(SchemeData* pScheme);
    static void AddProWeapons(SchemeData* pScheme);
    static void AddBnGWeapons(SchemeData* pScheme);
    static void AddCloseQuartersWeapons(SchemeData* pScheme);
    static void AddGunShowWeapons(SchemeData* pScheme);
    static void AddDeathFromAboveWeapons(SchemeData* pScheme);
    static void AddLightSideWeapons(SchemeData* pScheme);
    static void AddDarkSideWeapons(SchemeData* pScheme);
    static void AddCrateShowerWeapons(SchemeData* pScheme);
    static void AddFortsWeapons(SchemeData* pScheme);
    static void AddFortsProWeapons(SchemeData* pScheme);
    static void AddWarzoneWeapons(SchemeData* pScheme);
    static void AddFullPellumageWeapons(SchemeData* pScheme);
    static void AddSurvivalWeapons(SchemeData* pScheme);
    static void AddSurvivalAIWeapons(SchemeData* pScheme);
    // Reads lock flag 40: without it the extra weapons are left out.
    void AddTurnBasedWeapons(SchemeData* pScheme) const;

    // Scheme queries over the current scheme; weapons it lacks give 0.
    void GetSchemeAmmo(uint32_t* pAmmo) const;
    void GetSchemeTurnDelays(uint32_t* pDelays) const;
    void GetChallengeAIAmmo(uint32_t* pAmmo) const;
    // A cavern landscape, the lack of a network match and the extra-weapons flag take weapons
    // out.
    void GetSchemeCrateWeights(float* pWeights) const;

    // Cheat bits: bit (n AND 31) of the set-up's cheat mask.
    void SetCheatBit(uint32_t n);
    void ToggleCheatBit(uint32_t n);
    bool IsCheatActive(uint32_t n) const;
    bool IsGoldenDonkeyMode() const;
    static bool IsIPad();

    // Landscape shapes. The loaders replace the set with the file's shapes (the "LandscapeHD"
    // files on high-resolution devices outside shared matches); a file that cannot be read
    // leaves the set empty.
    void LoadExplosionShapes();
    void LoadGirderShapes();
    void LoadBoomerangShapes();
    static bool LoadShapeSet(const char* pPath, ShapeSet* pSet);
    // The mask of an explosion hole (the set keeps it): shape 1 in a network match (shape 0
    // when the set has one only), else a draw from the logic random generator. Null and 0 x 0
    // for an empty set.
    const uint8_t* GetExplosionShape(uint32_t* pWidth, uint32_t* pHeight) const;
    // The farthest a stamp point may lie on either axis (2^23 units, as every restored
    // coordinate): beyond it a point is no place in any landscape.
    static constexpr float kFarthestStampPoint = 8388608.0f;
    // Finite and within the farthest point on both axes.
    static bool IsStampPoint(float x, float y)
    {
        return x >= -kFarthestStampPoint && x <= kFarthestStampPoint && y >= -kFarthestStampPoint &&
               y <= kFarthestStampPoint;
    }
    // Puts a shape into the match landscape centred on the world point. Repaint only recolours
    // it; otherwise its chunks are stored and it is drawn behind the landscape. A girder that
    // touches solid landscape is refused (false). False for an index past the set.
    // Nothing is stamped (false) for a point that is not one (IsStampPoint).
    bool StampGirder(uint32_t index, bool repaint, float x, float y);
    bool StampBoomerangShape(uint32_t index, bool repaint, float x, float y);
    // Whether the girder fits at the world point, clear of landscape and of the enabled
    // collision records of awake entities; the out point is the position moved back into the
    // image, always written (but for an index past the set or a point that is not one).
    bool CanPlaceGirder(uint32_t index, float* pX, float* pY, float x, float y) const;
    // Whether a mask with its top-left pixel at (column, row) has a shape pixel inside the
    // world-space box (left, top; width, height downwards).
    static bool ShapeOverlapsBox(int32_t column, int32_t row, int32_t width, int32_t height, const uint8_t* pMask,
                                 float left, float top, float boxWidth, float boxHeight);
    const ShapeSet& GetExplosionShapes() const { return m_ExplosionShapes; }
    ShapeSet& GetExplosionShapes() { return m_ExplosionShapes; }
    const ShapeSet& GetGirderShapes() const { return m_GirderShapes; }
    ShapeSet& GetGirderShapes() { return m_GirderShapes; }
    const ShapeSet& GetBoomerangShapes() const { return m_BoomerangShapes; }
    ShapeSet& GetBoomerangShapes() { return m_BoomerangShapes; }

    GameData* GetGameData() const { return m_pGameData; }
    SaveGameData* GetSaveGameData() const { return m_pSaveGameData; }
    GameFeedbackData* GetFeedbackData() const { return m_pFeedbackData; }
    const DebugParameters& GetDebug() const { return m_Debug; }
    // The camera and input code tune the zoom distances at run time.
    DebugParameters& GetDebug() { return m_Debug; }
    const std::vector<ThemeRecord>& GetThemes() const { return m_Themes; }
    uint32_t GetRankType() const { return m_nRankType; }
    // The turn logic's extra state block of the running match (null outside one).
    void SetMiscLogicData(MiscLogicData* pData) { m_pMiscLogicData = pData; }
    MiscLogicData* GetMiscLogicData() const { return m_pMiscLogicData; }

    // Set while a demo match runs.
    uint8_t m_bDemoMatch = 0;
    // Whether the attract screen may start demo matches while a title or menu screen idles;
    // enabling it restarts the game flow's attract countdown.
    void SetAttractDemoEnabled(bool on);
    bool IsAttractDemoEnabled() const { return m_bAttractDemoEnabled; }

    // Whether the front end shows the message of a first challenge completion (the feedback's
    // flag).
    void SetShowChallengeMessage(bool on)
    {
        if (m_pFeedbackData) m_pFeedbackData->SetShowChallengeMessage(on);
    }

private:
    void BuildThemes();
    // Lock flag 40 follows lock flag 35.
    void CopyFullSetFlag();
    void SeedFromClockAndChooseTheme();
    // Level code, level file and landscape object count every set-up shares.
    void ResetLevel();
    void SetLandscapeObjects(uint32_t mines, uint32_t barrels, uint32_t guns, uint32_t magnets);
    void SetSchemeLandscapeObjects();
    // Appends with the current scheme's artillery mode.
    void AppendTeam(TeamData* pTeam);
    uint32_t PellumsPerTeam() const;
    void SetupPracticeTeams();
    bool SetupCampaignMatch(const ChallengeTable& table, const TeamData* pTeam, uint32_t n, bool warZone);
    // The file's path, or empty when it does not fit the path buffer.
    std::string GameDataPath() const;
    static bool StampShape(const ShapeSet& set, uint32_t index, bool repaint, float x, float y, bool refuseOnLand);

    GameData* m_pGameData = nullptr;
    SaveGameData* m_pSaveGameData = nullptr;
    int32_t m_nLastLoadStatus = 0;
    GameFeedbackData* m_pFeedbackData = nullptr;
    DebugParameters m_Debug;
    std::vector<ThemeRecord> m_Themes;
    uint32_t m_nRankType = 0;
    MiscLogicData* m_pMiscLogicData = nullptr;
    // The scheme editor's one option index, registered by Init.
    SchemeOptionIndex m_SchemeOptionIndex;
    bool m_bThemeChosen = false;
    ShapeSet m_ExplosionShapes;
    ShapeSet m_GirderShapes;
    ShapeSet m_BoomerangShapes;
    ChallengeTable m_ChallengeTable;
    ChallengeTable m_WarZoneTable;
    SchemeData* m_pTurnBasedScheme = nullptr;
    SchemeData* m_pSurvivalScheme = nullptr;
    SchemeData* m_pSurvivalAIScheme = nullptr;
    TeamSkinSlot m_TeamSkins[kNumTeamSkins];
    bool m_bAttractDemoEnabled = false;
    int (*m_pfnCRand)() = &std::rand;
};

extern GameDataMan* g_pGameDataMan;

// A new data object made by its class id (count 0), or null.
template <class C>
C* CreateDataObject()
{
    IUnknown* made = QimCreateInstance(*C::GetClassObject()->GetClassId());
    return made ? static_cast<C*>(static_cast<IXSerializable*>(made)) : nullptr;
}
