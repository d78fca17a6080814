// The last screen of a match, the way out of it: back to the front end, on to the next round,
// or the same mission again. Its page is chosen once as it is built: the survival page after a
// survival match, the Dodeda Zaziru page after a mission skipped with the Dodeda Zaziru, and
// the results page otherwise, which shows a mission's verdict, the gold won (counted up on
// screen, with the thirtieth challenge's bonus), the time and the best time, or a turn match's
// statistics rows with two creatures idling. Its buttons close any pause screen, empty the
// screen stack and trigger the record's callbacks ("NextRound", "PlayAgain", "QuitGame"); once
// one handler has run the others are ignored. While it is up it counts as an open in-match menu.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/StatsRecord.h"
#include "game/screens/match/ResultsPellum.h"

QIM_DECLARE_GUID(CLSID_StatsScreen);

class BaseMesh;
class EditMenuItem;
class StaticGraphics;

class StatsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(StatsScreen)
public:
    static constexpr uint32_t kPellums = 2;
    enum Phase : uint32_t { kPhaseCount = 0, kPhaseBonus = 1, kPhaseRecord = 2 };
    static constexpr uint32_t kChallengeGold = 40;
    static constexpr uint32_t kBonusGold = 120;
    // The thirtieth challenge pays the bonus on its first completion.
    static constexpr uint32_t kBonusChallenge = 29;

    StatsScreen();
    ~StatsScreen();

    // The record with the rows (at most nine kept) and the callbacks, pushed and shown.
    static void ScreenStackPush(const FrontendMan::Stat* pRows, uint32_t count,
                                const QimPtr<FrontEndCallback>& pNextRound, const QimPtr<FrontEndCallback>& pPlayAgain,
                                const QimPtr<FrontEndCallback>& pQuit)
    {
        StatsRecord::Push("StatsScreen", pRows, count, pNextRound, pPlayAgain, pQuit);
    }
    // The screen while one is built and up, else null.
    static StatsScreen* GetInstance() { return s_pInstance; }
    static void ResetPlayAgainCount() { StatsRecord::s_uPlayAgainCount = 0; }
    static uint32_t GetPlayAgainCount() { return StatsRecord::s_uPlayAgainCount; }
    // Any match but a turn match is over after its round; a turn match once some team's round
    // wins reach the scheme's wins required; never without teams.
    static bool IsMatchOver();
    // The team's round wins in the series so far (0 without a match logic).
    static uint32_t GetRoundWins(uint32_t team);

    // The base's tick, then the creatures. 20.
    uint32_t Update(uint32_t clock) override;
    // The base's frame, then the page's animation.
    uint32_t FrameUpdate(uint32_t clock) override;
    // Takes the rows and callbacks from its record and builds its page; one open menu more.
    void Init() override;
    // One open menu less, the creatures gone.
    void Shutdown() override;

    // The survival page's tap: every wait ends and every count completes at once.
    void SpeedUp()
    {
        m_bSpeedUp = 1;
        m_bFirstWait = 0;
    }

    // The buttons.
    void OnNextRound();
    void OnPlayAgain();
    void OnQuitGame();
    // "Prompt.Quit", whose yes quits.
    void ConfirmQuit();

    std::vector<FrontendMan::Stat> m_Rows;
    QimPtr<FrontEndCallback> m_pCallbacks[StatsRecord::kCallbacks];
    QimPtr<ListBox> m_pListBox;
    EditMenuItem* m_pTimeItem = nullptr;  // the rows of the menu: the tree holds them
    EditMenuItem* m_pBestTimeItem = nullptr;
    EditMenuItem* m_pGoldItem = nullptr;
    EditMenuItem* m_pWonGoldItem = nullptr;
    QimPtr<StaticText> m_pExit;
    QimPtr<StaticText> m_pContinue;
    int32_t m_nBestTime = 0;  // s
    int32_t m_nTime = 0;      // s
    uint32_t m_uGoldStart = 0;
    uint32_t m_uGoldTarget = 0;
    uint8_t m_bBonusPending = 0;
    uint8_t m_bNewRecord = 0;
    uint32_t m_uPhase = kPhaseCount;
    uint32_t m_uPhaseStart = 0;  // ms; 0: the next frame takes its clock
    int32_t m_nPhaseDelay = 1000;  // ms; -1 finished, 0 running, above waiting
    ResultsPellum m_Pellums[kPellums];
    uint8_t m_bHandled = 0;
    uint8_t m_bMenuOpened = 0;

    // The survival page.
    static constexpr uint32_t kOtherTheme = 6;
    EditMenuItem* m_pYourScoreItem = nullptr;
    EditMenuItem* m_pScoreItem = nullptr;
    EditMenuItem* m_pTodayItem = nullptr;
    EditMenuItem* m_pEverItem = nullptr;
    uint32_t m_uTheme = 0;
    uint32_t m_uBestScore = 0;
    uint32_t m_uDayScore = 0;
    uint32_t m_uFullScore = 0;
    uint32_t m_uRunningTarget = 0;
    uint32_t m_uPreviousTarget = 0;
    int32_t m_nFeat = -1;
    uint8_t m_bBestOvertaken = 0;
    uint8_t m_bDayOvertaken = 0;
    uint8_t m_bSpeedUp = 0;
    uint8_t m_bFirstWait = 1;

    // The Dodeda Zaziru page.
    enum DonkeyState : int32_t { kBray, kDrop, kDropping, kLighting, kShowExit, kDone };
    static constexpr uint32_t kStars = 5;
    QimPtr<BaseMesh> m_pDropMesh;
    QimPtr<StaticGraphics> m_pDonkeyImage;
    QimPtr<StaticGraphics> m_pStars[kStars];
    int32_t m_nDonkeyState = kBray;
    uint32_t m_uRating = 0;
    uint32_t m_uStar = 0;
    uint32_t m_uNextTime = 0;
    int32_t m_nDropClip = -1;
    uint8_t m_bGirderSound = 0;
    uint8_t m_bMagnetSound = 0;

private:
    void BuildResultsPage();
    void BuildSurvivalPage();
    void BuildGoldenDonkeyPage();
    void AnimateGoldAndRecord(uint32_t clock);
    // The next phase after a gap of a second from the clock.
    void Wait(uint32_t phase, uint32_t clock);
    void AnimateSurvivalScore(uint32_t clock);
    // The wait before the next feat, its fade; false while it lasts.
    bool SurvivalWaitOver(uint32_t clock);
    // The next achieved feat shown (true), or the count finished.
    bool NextFeat();
    void SetScoreRowAlpha(uint8_t alpha);
    void ShowSurvivalCount(uint32_t value);
    void AnimateGoldenDonkey(uint32_t clock);
    void MakeStatsWindow(float width, float height);
    // The mission page's gold rows; whether gold was awarded.
    bool AwardGold(float width);
    void AddTimes(float width);
    void AddPellums(bool mission, bool won, int32_t winner);
    // Exit (and Continue when it has a callback) at the height; the list box sized.
    void AddButtons(float y, const QimPtr<FrontEndCallback>& pExit, const char* pContinueKey,
                    const QimPtr<FrontEndCallback>& pContinue);
    EditMenuItem* AddValueRow(const char* pId, const char* pLabelKey, const char* pValue, float width);
    // Once per screen (later taps are ignored): closes the pause screen, empties the stack and
    // triggers the callback with the id.
    void Handle(uint32_t callback, const char* pId);

    static inline StatsScreen* s_pInstance = nullptr;
};
