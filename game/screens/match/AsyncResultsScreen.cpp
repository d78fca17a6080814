/*
 * Tells the players how a turn-based match ended. The title, the body line and the figure's clips
 * are each chosen from Winner, which reads the living alliances, so the screen has to be activated
 * once the outcome stands. Init builds all of it and raises the overlay count that Shutdown lowers
 * again. A tap on the tick button sets m_bDone and closes nothing by itself.
 */
#include "game/screens/match/AsyncResultsScreen.h"

#include <numbers>
#include <string>

#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TextMan.h"
#include "game/screens/match/AsyncScreenBox.h"
#include "net/async/AsyncMatchMan.h"
#include "src/app/AppRandom.h"

QIM_DEFINE_GUID(CLSID_AsyncResultsScreen, 0x3C4A7E15, 0x6A01, 0x4D13, 0xA2, 0x5E, 0x13, 0x8F, 0x02, 0x7D, 0x61, 0x22);

QIM_BEGIN_INTERFACE_MAP(AsyncResultsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(AsyncResultsScreen, BaseScreen, &CLSID_AsyncResultsScreen)

namespace {

constexpr float kBoxWidth = 388.0f, kBoxHeight = 173.0f;
constexpr StaticGraphics::Frame kTickFrame = {3.0f, 52.0f, 43.0f, 39.0f};
constexpr uint8_t kButtonLayer = 23;

// "Breathe" between the outcome clips, then the five of the outcome.
constexpr const char* kWonClips[ResultsPellum::kClips] = {"Breathe", "Win2", "Win5", "Win6", "Win7", "Win8"};
constexpr const char* kLostClips[ResultsPellum::kClips] = {"Breathe",      "Doh",       "ScratchHead",
                                                           "SadShakeHead", "Quizzical", "Doh"};
// Each of these tables needs all kClips names: a shorter list would still compile and leave null
// pointers at its end.
constexpr const char* kTiedClips[ResultsPellum::kClips] = {"Breathe", "Sleep", "Sleep", "Sneeze", "Bored", "Breathe"};

// The winning team when exactly one side has living creatures, else -1.
int32_t Winner()
{
    const TeamLogic* teams = TeamLogic::GetInstance();
    // With no alliance left, or with two or more, there is no winner; both cases give -1 and are
    // shown as a tie.
    return teams && teams->GetLivingAlliances() == 1 ? teams->GetWinner() : -1;
}

bool IsWinnerLocal(int32_t winner)
{
    const AsyncMatchMan* async = AsyncMatchMan::GetInstance();
    // A tie stops at the first test, so the match manager is needed only when there is a winner,
    // and must exist then.
    return winner >= 0 && async->IsTeamLocal(static_cast<uint32_t>(winner));
}

std::string TeamName(int32_t team)
{
    // Without game data, or for a negative team, the name is empty and its placeholder is replaced
    // by nothing.
    return g_pGameDataMan && team >= 0 ? g_pGameDataMan->GetTeamName(static_cast<uint32_t>(team)).c_str() : "";
}

}  // namespace

AsyncResultsScreen::AsyncResultsScreen() { m_nLayout = -1; }

AsyncResultsScreen::~AsyncResultsScreen()
{
    // A screen that is no longer the current one leaves the pointer to its successor.
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

void AsyncResultsScreen::ScreenStackPush(bool show)
{
    BaseScreen::ScreenStackPushT(CLSID_AsyncResultsScreen, "AsyncResultsScreen", show);
}

const char* AsyncResultsScreen::GetTitleKey()
{
    const int32_t winner = Winner();
    if (winner < 0) return "FEText.YouTied";
    return IsWinnerLocal(winner) ? "FEText.YouWon" : "FEText.YouLost";
}

XString AsyncResultsScreen::GetBodyText()
{
    const int32_t winner = Winner();
    // The line is the screen's own choice: the match's random numbers stay as they are.
    const std::string key = std::string(winner < 0 ? "FEText.AsyncGameTied." : "FEText.AsyncGameWon.") +
                            std::to_string(LocalRandomU32() % kLines + 1);
    // The number in the key runs from 1 to kLines: a draw of 15 gives 15 % 7 + 1 = 2, so a won
    // match looks up "FEText.AsyncGameWon.2".
    const XString text = TextMan::FindTextOrKey(key.c_str());
    if (winner < 0) {
        const XString second = TextMan::ReplaceParam(text.c_str(), "Player2Name", TeamName(1).c_str());
        return TextMan::ReplaceParam(second.c_str(), "Player1Name", TeamName(0).c_str());
    }
    // The loser is worked out for two teams numbered 0 and 1: winner 1 gives loser 0, and winner 0
    // gives loser 1.
    const XString loser = TextMan::ReplaceParam(text.c_str(), "Loser", TeamName(1 - winner).c_str());
    return TextMan::ReplaceParam(loser.c_str(), "Winner", TeamName(winner).c_str());
}

void AsyncResultsScreen::Init()
{
    s_pCurrent = this;
    BaseScreen::Init();
    // An earlier tap must not end a fresh activation at once.
    m_bDone = 0;
    m_pListBox = AsyncScreenBox::Add(this, "ResultsInfoBox", 40.0f, kBoxWidth, kBoxHeight, &m_pSpacer);
    if (m_pListBox) {
        const char* title = GetTitleKey();
        m_pTitle = StaticText::CreateSized("Message", title, {0.0f, 64.5f, 0.0f}, 0, 0, m_pListBox.get(), kSceneLayer,
                                           0, 28.0f, 0.0f, 363.0f);
        m_Figure.Make(this, m_pListBox->GetMeshNode(), kSceneLayer, {-130.0f, -50.0f, 0.0f},
                      {0.0f, std::numbers::pi_v<float>, 0.0f}, -1, 15.0f);
        const int32_t winner = Winner();
        // The same test as in GetTitleKey, so the figure's mood agrees with the title above it.
        m_Figure.SetClips(winner < 0 ? kTiedClips : IsWinnerLocal(winner) ? kWonClips : kLostClips);
        m_Text.Init(52.0f, 20.0f, kSceneLayer, 1, 1, 0xFFFAFAFAu, 0xFF000000u, 1, 17.0f, 2.0f, 120.0f);
        m_Text.SetOwner(m_pListBox->GetMeshNode(), this);
        XString body = GetBodyText();
        m_Text.SetText(body, m_uLastFrameClock, 263.0f);
    }
    // Made outside the test for the box, so the screen can still be confirmed when no box could be
    // built.
    m_pTickButton = AddGraphic(-1, "TickButton", "ScreenButtons", 128, 128, &kTickFrame, 1, 0, {202.0f, -92.0f, 0.0f},
                               45.0f, 45.0f, 0, kButtonLayer);
    if (m_pTickButton)
        m_pTickButton->SetCrossCallback(GenericCallback::ZeroParam<AsyncResultsScreen>::Make(this, &AsyncResultsScreen::OnTick));
    if (g_pFlowLink) ++g_pFlowLink->m_nOverlayCount;
}

void AsyncResultsScreen::Shutdown()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
    // Takes back the increment of Init; the test for a positive count keeps it from falling below
    // zero if it has been reset in between.
    if (g_pFlowLink && g_pFlowLink->m_nOverlayCount > 0) --g_pFlowLink->m_nOverlayCount;
    // The release works with this screen, so it comes before the base shuts down.
    m_Figure.Release(this);
    BaseScreen::Shutdown();
}

uint32_t AsyncResultsScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    m_Figure.Update(clock);
    return 20;
}

uint32_t AsyncResultsScreen::FrameUpdate(uint32_t clock)
{
    BaseScreen::FrameUpdate(clock);
    m_Text.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
    m_Text.Update(clock, false);
    return 0;
}
