// The game-setup store: the current match set-up, the player's profile, the feedback of the
// last match, the debug and tuning values of "GameOptions.txt", the lock flags and the 14
// theme records. One object for the whole run, reached through g_pGameDataMan.
#pragma once
#include <string>
#include <vector>

#include "DeviceInfo.h"
#include "DeviceQueries.h"
#include "GameDataClasses.h"
#include "ShapeSet.h"
#include "ThemeRecord.h"
#include "XMathVectors.h"
#include "Qimmo.h"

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

class MiscLogicData;

class GameDataMan {
public:
    static constexpr uint32_t kNumThemes = 14;
    static constexpr uint32_t kNumWeapons = 49;
    static constexpr uint32_t kNumLockFlags = 96;
    static constexpr uint32_t kNoTheme = 0xFFFFFFFFu;
    static constexpr uint32_t kTuningFileGameOptions = 37;
    static constexpr const char* kGameDataFileName = "GameData.qim";
    // Lock flags the store itself reads.
    static constexpr int32_t kLockFlagFullSet = 35;
    static constexpr int32_t kLockFlagExtraWeapons = 40;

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

    // Lock flags 0 to 95; any other number reads false and changes nothing.
    bool GetLockFlag(int32_t n) const;
    // True when the flag was already set.
    bool SetLockFlag(int32_t n);
    // True when the flag was set.
    bool ClearLockFlag(int32_t n);
    void ClearExtraWeaponsFlag() { ClearLockFlag(kLockFlagExtraWeapons); }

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
    // Puts a shape into the match landscape centred on the world point. Repaint only recolours
    // it; otherwise its chunks are stored and it is drawn behind the landscape. A girder that
    // touches solid landscape is refused (false). False for an index past the set.
    bool StampGirder(uint32_t index, bool repaint, float x, float y);
    bool StampBoomerangShape(uint32_t index, bool repaint, float x, float y);
    // Whether the girder fits at the world point, clear of landscape and of the enabled
    // collision records of awake entities; the out point is the position moved back into the
    // image, always written (but for an index past the set).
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

    // Whether the front end shows the message of a first challenge completion (the feedback's
    // flag).
    void SetShowChallengeMessage(bool on)
    {
        if (m_pFeedbackData) m_pFeedbackData->SetShowChallengeMessage(on);
    }

private:
    void BuildThemes();
    // The file's path, or empty when it does not fit the path buffer.
    std::string GameDataPath() const;
    static bool StampShape(const ShapeSet& set, uint32_t index, bool repaint, float x, float y, bool refuseOnLand);

    GameData* m_pGameData = nullptr;
    SaveGameData* m_pSaveGameData = nullptr;
    GameFeedbackData* m_pFeedbackData = nullptr;
    DebugParameters m_Debug;
    std::vector<ThemeRecord> m_Themes;
    uint32_t m_nRankType = 0;
    MiscLogicData* m_pMiscLogicData = nullptr;
    bool m_bThemeChosen = false;
    ShapeSet m_ExplosionShapes;
    ShapeSet m_GirderShapes;
    ShapeSet m_BoomerangShapes;
};

extern GameDataMan* g_pGameDataMan;

// A new data object made by its class id (count 0), or null.
template <class C>
C* CreateDataObject()
{
    IUnknown* made = QimCreateInstance(*C::GetClassObject()->GetClassId());
    return made ? static_cast<C*>(static_cast<IXSerializable*>(made)) : nullptr;
}
