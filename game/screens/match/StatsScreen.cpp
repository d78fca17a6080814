/*
 * Shows the statistics after a round or mission and takes the player's choice to go on, play again
 * or quit. Init copies the rows and callbacks from the pushed record and picks one of three pages
 * by logic type and turn state. The results page fills a list box from top to bottom, then adds
 * the buttons and sets the final height. Gold and record effects are only prepared there:
 * FrameUpdate plays them through a small state machine kept in m_uPhase, m_nPhaseDelay and
 * m_uPhaseStart. The buttons end in Handle, which clears the screens before it triggers the chosen
 * callback, and does so once.
 */
#include "game/screens/match/StatsScreen.h"

#include <cstdio>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/items/EditMenuItem.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/data/GameData.h"
#include "game/data/SaveGameData.h"
#include "game/data/SchemeData.h"
#include "game/data/TeamData.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/match/MatchLink.h"

QIM_DEFINE_GUID(CLSID_StatsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x2A);

QIM_BEGIN_INTERFACE_MAP(StatsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(StatsScreen, BaseScreen, &CLSID_StatsScreen)

namespace {

using Action = GenericCallback::ZeroParam<StatsScreen>;

constexpr float kPi = 3.14159265f;
constexpr float kBoxWidth = 445.0f;
constexpr float kBoxHeight = 235.0f;
constexpr uint8_t kSceneText = 23;
constexpr uint8_t kSceneMissionPellum = 25, kSceneMatchPellums = 22;
constexpr XMath::XColor4ub kBoxColour = {25, 78, 128, 255};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kYellow = {255, 255, 100, 255};
// Timings of the gold and record effects: 2000 ms before the first phase, 1400 for a count, 1000
// for a fade and 1000 between phases.
constexpr uint32_t kCountMs = 1400, kFadeMs = 1000, kPhaseGapMs = 1000, kFirstPhaseMs = 2000;

XString Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey); }

GameData* Game() { return g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr; }

// Null for a missing game or an index past the last team, so callers test the result instead of
// the index.
const TeamData* Team(const GameData* pGame, uint32_t n)
{
    return pGame && n < pGame->m_Team.GetCount() ? pGame->m_Team[n] : nullptr;
}

// Hours without padding, minutes and seconds with two digits: 3725 seconds give "1:02:05".
std::string Clock(int32_t seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// Red is in the highest byte and alpha in the lowest: 0xFF8000FF becomes 255, 128, 0, 255.
XMath::XColor4ub RowColour(uint32_t rgba)
{
    return {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
            static_cast<uint8_t>(rgba)};
}

}  // namespace

StatsScreen::StatsScreen() { m_bScreenButtonsEnabled = 0; }

StatsScreen::~StatsScreen()
{
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Also used by the results screen. Gives 0 without a match link or for a team past the link's
// table, so callers may pass any index.
uint32_t StatsScreen::GetRoundWins(uint32_t team)
{
    return g_pMatchLink && team < MatchLink::kMaxNetPlayers ? g_pMatchLink->m_TeamStats[team].uWins : 0;
}

bool StatsScreen::IsMatchOver()
{
    const GameData* game = Game();
    if (!game) return false;
    // Only turn matches run over several rounds; every other type is over after one.
    if (game->GetLogicType() != kLogicTypeTurn) return true;
    const SchemeData* scheme = game->GetScheme();
    const uint32_t needed = scheme ? scheme->GetRoundsToWin() : 0;
    // One team with enough wins ends the match, whoever won the last round.
    for (uint32_t t = 0; t < game->m_Team.GetCount(); ++t)
        if (GetRoundWins(t) >= needed) return true;
    return false;
}

void StatsScreen::Init()
{
    s_pInstance = this;
    if (const StatsRecord* record = StatsRecord::FindTop("StatsScreen")) {
        m_Rows = record->rows;
        for (uint32_t i = 0; i < StatsRecord::kCallbacks; ++i) m_pCallbacks[i] = record->pCallbacks[i];
    }
    m_nLayout = -1;
    BaseScreen::Init();
    const GameData* game = Game();
    const TurnLogic* turn = TurnLogic::GetInstance();
    // Survival is tested first, so a skipped turn does not change its page.
    if (game && game->GetLogicType() == kLogicTypeSurvival) BuildSurvivalPage();
    else if (turn && turn->HasSkippedWithGoldenDonkey()) BuildGoldenDonkeyPage();
    else BuildResultsPage();
    if (g_pFlowLink) {
        ++g_pFlowLink->m_nOverlayCount;
        m_bMenuOpened = 1;
    }
}

void StatsScreen::MakeStatsWindow(float width, float height)
{
    m_pListBox = BaseScreen::AddListBox(-1, "StatsWindow", 0.0f, 15.0f, 0.0f, width, height, kBoxColour,
                                        FrontEndPalette[2], FrontEndPalette[1], 1, -1);
}

// Decides the winner, fills the list, and then works out the buttons and the height. The order
// matters: AddPellums needs the winner, AddTimes sets m_bNewRecord for the phase choice, and the
// figure must exist before it is moved to the button line.
void StatsScreen::BuildResultsPage()
{
    MakeStatsWindow(kBoxWidth, kBoxHeight);
    ScrolledMenu* menu = m_pListBox && m_pListBox->m_pMenu ? m_pListBox->m_pMenu : nullptr;
    const float width = m_pListBox ? m_pListBox->m_fWidth : kBoxWidth;
    // -1 means that no effect is due. It is set first and replaced further down when there is gold
    // or a record to show.
    m_nPhaseDelay = -1;

    GameData* game = Game();
    TeamLogic* logic = TeamLogic::GetInstance();
    const uint32_t type = game ? game->GetLogicType() : kLogicTypeTurn;
    const bool challenge = type == kLogicTypeChallenge, mission = challenge || type == kLogicTypeWarZone;

    bool won = false;
    int32_t winner = -1;
    if (logic && logic->GetLivingAlliances() == 1) {
        logic->UpdateTeamStatus();
        winner = logic->GetWinner();
        const TeamData* team = winner >= 0 ? Team(game, static_cast<uint32_t>(winner)) : nullptr;
        // Only a team whose control is 0 counts as having won. If another team is the last one
        // standing, the winner goes back to -1 and the page is built as for a loss.
        won = team && team->GetControl() == 0;
        if (!won) winner = -1;
    }
    // After a won mission the rows end at the first gap.
    if (mission && won)
        for (size_t i = 0; i < m_Rows.size(); ++i)
            if (m_Rows[i].text.empty()) {
                // Shortens m_Rows itself, before the rows are counted for the height. With texts
                // "A", "B", "", "C" only "A" and "B" remain.
                m_Rows.resize(i);
                break;
            }
    const float rows = static_cast<float>(m_Rows.size());

    // The height grows by 21 a row: five rows give 165. A mission replaces the sum below, with 192
    // for five rows when won and 127 when lost, and another 50 are added when the box is sized.
    float d = 21.0f * rows + 60.0f;
    float textHeight = 18.0f;
    if (mission) {
        textHeight = 16.0f;
        const char* best = challenge ? "BestChallengeTime" : "BestWarzoneTime";
        const char* yours = challenge ? "YourChallengeTime" : "YourWarzoneTime";
        SaveStore* store = SaveStore::GetInstance();
        // The store holds milliseconds and the page works in whole seconds. A best time of 0 is
        // read from here on as no best time yet.
        m_nBestTime = store ? store->GetInt(best) / 1000 : 0;
        m_nTime = store ? store->GetInt(yours) / 1000 : 0;
        if (logic) {
            d = won ? 21.0f * rows + 87.0f : 21.0f * rows + 22.0f;
            char key[48];
            // Challenges and war zones count from 0 but their texts from 1: index 4 of a won
            // challenge looks up "Text.ChalComp5".
            const uint32_t number = (challenge ? game->GetCurrentChallenge() : game->GetCurrentWarZone()) + 1;
            std::snprintf(key, sizeof key, "%s%u",
                          challenge ? (won ? "Text.ChalComp" : "Text.ChalFail")
                                    : (won ? "Text.WarzoneComp" : "Text.WarzoneFail"),
                          number);
            if (menu) {
                menu->AddTextItemSized("Title", key, nullptr, 26.0f, width - 10.0f);
                menu->AddSpacer("Pad", 15.0f);
            }
        } else {
            d = 155.0f;
        }
    } else if (menu) {
        menu->AddSpacer("Pad", 5.0f);
    }

    // AwardGold pays out as it is called, so it has to stay last in this chain: only a won
    // challenge without an earlier best time may reach it. When it pays, the gold rows take the
    // place of the statistics rows.
    const bool gold = challenge && won && m_nBestTime == 0 && AwardGold(width);
    if (!gold && menu)
        for (const FrontendMan::Stat& row : m_Rows) {
            // A row without text is a gap between groups of rows, not an empty line of text.
            if (row.text.empty()) {
                menu->AddSpacer("Pad", 12.0f);
                continue;
            }
            menu->AddSpacer("Pad", 3.0f);
            TextMenuItem* item =
                menu->AddTextItemSized("Stat", "", nullptr, textHeight, mission ? 265.0f : width - 10.0f);
            if (!item) continue;
            // The row is already in its final wording: shown as it stands, never looked up.
            item->SetDisplayText(row.text.c_str());
            item->SetTextColour(RowColour(row.uColour));
            if (mission) {
                // A mission's figure stands on the left at x -139, so its rows are narrower and
                // set to the right.
                item->m_iJustification = kTextAlignRightFlag;
                item->m_fLabelOffset = 34.0f;
                item->m_fValueOffset = 0.0f;
            }
        }

    AddPellums(mission, won, winner);
    if (mission && won) AddTimes(width);

    // Gold goes first when both are due. The record is not lost by that: m_bNewRecord stays set
    // and the count moves on to it when it ends.
    if (gold) {
        m_nPhaseDelay = static_cast<int32_t>(kFirstPhaseMs);
        m_uPhase = kPhaseCount;
    } else if (m_bNewRecord) {
        m_nPhaseDelay = static_cast<int32_t>(kFirstPhaseMs);
        m_uPhase = kPhaseRecord;
    }

    QimPtr<FrontEndCallback> next = Action::Make(this, &StatsScreen::OnNextRound);
    const char* nextKey = "Text.ContinueReal";
    // A mission in which a team with control 0 has a round win offers only Exit; otherwise the
    // second button is Play Again. The play-again count is reset on every path except the one that
    // offers another try.
    if (mission) {
        bool humanWon = false;
        for (uint32_t t = 0; game && t < game->m_Team.GetCount(); ++t)
            if (GetRoundWins(t) >= 1 && Team(game, t) && Team(game, t)->GetControl() == 0) humanWon = true;
        if (!humanWon) {
            nextKey = "Text.PlayAgain";
            next = Action::Make(this, &StatsScreen::OnPlayAgain);
        } else {
            next = nullptr;
            ResetPlayAgainCount();
        }
    } else {
        ResetPlayAgainCount();
    }
    QimPtr<FrontEndCallback> exit = Action::Make(this, &StatsScreen::OnQuitGame);
    // Leaving an undecided turn match asks for confirmation first. Once the match is decided there
    // is no next round, so only Exit remains and it quits at once.
    if (type == kLogicTypeTurn && !IsMatchOver()) {
        exit = Action::Make(this, &StatsScreen::ConfirmQuit);
        if (!next) next = Action::Make(this, &StatsScreen::OnNextRound);
    } else if (!mission) {
        next = nullptr;
    }
    // The buttons stand 20 above the lower edge: a height of 165 puts them at -62.5. A mission's
    // box is 50 higher, which lowers the edge by 25, and its buttons go down by 27.
    float y = 20.0f - d / 2.0f;
    if (mission) {
        y -= 27.0f;
        // The figure was made at the origin and is moved here, 40 above the buttons. A mesh may
        // lack its instance when the model could not be loaded.
        if (m_Pellums[0].pMesh && m_Pellums[0].pMesh->GetInstance()) {
            const XMath::XVector3f at = {-139.0f, y + 40.0f, 0.0f};
            m_Pellums[0].pMesh->GetInstance()->SetPosition(&at, 0);
        }
    }
    AddButtons(y, exit, nextKey, next);
    if (m_pListBox) m_pListBox->SetSize(kBoxWidth, mission ? d + 50.0f : d);
}

// Pays the reward into the profile and prepares the rows that count it up. Returns false without
// having changed anything when the profile or the game is missing.
bool StatsScreen::AwardGold(float width)
{
    const GameData* game = Game();
    SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    if (!profile || !game) return false;
    m_bBonusPending = game->GetCurrentChallenge() == kBonusChallenge;
    m_uGoldStart = profile->GetGold();
    // The first target leaves the bonus out, because the bonus is counted up in a second run of
    // its own.
    m_uGoldTarget = m_uGoldStart + kChallengeGold;
    // The full amount, bonus included, is booked at once. The counting is display only, so leaving
    // the screen early costs the player nothing.
    profile->SetGold(m_uGoldStart + kChallengeGold + (m_bBonusPending ? kBonusGold : 0));
    if (menu) {
        char start[16];
        std::snprintf(start, sizeof start, "%u", m_uGoldStart);
        menu->AddSpacer("Pad", 12.0f);
        // The amount shown is a literal, separate from the kChallengeGold used in the sum above,
        // so the two have to be changed together.
        m_pWonGoldItem = AddValueRow("ChallengeGold", "FEText.WinGold", "40", width);
        m_pGoldItem = AddValueRow("YourGold", "FEText.Gold", start, width);
        if (m_pGoldItem) m_pGoldItem->SetValueColour(kYellow);
        menu->AddSpacer("Pad", 12.0f);
    }
    return true;
}

// Label and value share one row: the label is set to the right and the value to the left, with
// offsets of 130 and -130. Gives null without a menu or an item, so callers check before colouring
// it.
EditMenuItem* StatsScreen::AddValueRow(const char* pId, const char* pLabelKey, const char* pValue, float width)
{
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    EditMenuItem* item = menu ? menu->AddEditItemSized(pId, pLabelKey, pValue, nullptr, width - 10.0f, 20.0f, 0.4f, 0.58f)
                              : nullptr;
    if (!item) return nullptr;
    item->m_iJustification = kTextAlignRightFlag;
    item->m_iValueJustification = kTextAlignLeftFlag;
    item->m_fLabelOffset = 130.0f;
    item->m_fValueOffset = -130.0f;
    item->SetColour(kWhite);
    return item;
}

void StatsScreen::AddTimes(float width)
{
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    if (!menu) return;
    menu->AddSpacer("Pad", 12.0f);
    // Shows the time of this run above the best one; both must have been read from the store
    // before this is called.
    m_pTimeItem = AddValueRow("Level", "FEText.Time", Clock(m_nTime).c_str(), width);
    if (m_pTimeItem) m_pTimeItem->SetValueColour(kYellow);
    m_pBestTimeItem = AddValueRow("Level", "FEText.BestTime", m_nBestTime == 0 ? "---" : Clock(m_nBestTime).c_str(),
                                  width);
    // Decided in whole seconds, and an equal time is no record: with a best of 95, 94 is one and
    // 95 is not. Without an earlier best time any time is one.
    m_bNewRecord = m_nBestTime == 0 || m_nTime < m_nBestTime;
}

void StatsScreen::AddPellums(bool mission, bool won, int32_t winner)
{
    IXResourceInstance* node = m_pListBox ? m_pListBox->GetMeshNode() : nullptr;
    if (mission) {
        ResultsPellum& pellum = m_Pellums[0];
        // A mission uses only the first figure, wearing the skin of slot 0 when there is team
        // logic and none otherwise.
        pellum.Make(this, node, kSceneMissionPellum, {0.0f, 0.0f, 0.0f}, {0.0f, kPi, 0.0f},
                    TeamLogic::GetInstance() ? 0 : -1);
        if (won) {
            static const char* const kWin[ResultsPellum::kClips] = {"Win", "Win", "Win", "Win", "Win", "Win"};
            pellum.SetClips(kWin);
            const TeamData* team = winner >= 0 ? Team(Game(), static_cast<uint32_t>(winner)) : nullptr;
            const uint32_t dance = team ? team->GetVictoryDance() : 0;
            // SetVictoryDance has filled the clips by now, so only the opening one is exchanged
            // for the stance.
            if (team && pellum.SetVictoryDance(dance) && ResultsPellum::DanceStartsStill(dance) && pellum.pMesh)
                pellum.anClips[0] = pellum.pMesh->FindAnim("Breathe");
        } else {
            static const char* const kLost[ResultsPellum::kClips] = {"Breathe",      "ScratchHead", "Doh",
                                                                     "SadShakeHead", "Quizzical",   "Quizzical"};
            pellum.SetClips(kLost);
        }
        return;
    }
    static const char* const kIdle[ResultsPellum::kClips] = {"Breathe", "CleanBrows", "Moustache",
                                                             "InflateHead", "Dance", "Daft"};
    const float width = m_pListBox ? m_pListBox->m_fWidth : kBoxWidth;
    for (uint32_t i = 0; i < kPellums; ++i) {
        // Figures stand 50 in from the edges: a width of 445 gives x -172.5 for the first and
        // 172.5 for the other side.
        const float x = i == 0 ? 50.0f - width / 2.0f : width / 2.0f - 50.0f;
        m_Pellums[i].Make(this, node, kSceneMatchPellums, {x, 0.0f, 0.0f}, {0.0f, i == 0 ? kPi : 0.0f, 0.0f}, -1);
        m_Pellums[i].SetClips(kIdle);
    }
}

void StatsScreen::AddButtons(float y, const QimPtr<FrontEndCallback>& pExit, const char* pContinueKey,
                             const QimPtr<FrontEndCallback>& pContinue)
{
    m_pExit = StaticText::Create("Exit", "Text.Exit", {-200.0f, y, 0.0f}, 1, kTextAlignLeftFlag, m_pListBox.get(), kSceneText,
                                 0, 25.0f, 0.0f);
    if (m_pExit) m_pExit->SetCrossCallback(pExit);
    // Without a continue callback no second button is made and the highlight goes to Exit, so that
    // one button is marked from the start.
    if (pContinue) {
        m_pContinue = StaticText::CreateSized("Continue", pContinueKey, {200.0f, y, 0.0f}, 1, kTextAlignRightFlag,
                                              m_pListBox.get(), kSceneText, 0, 25.0f, 0.0f, 200.0f);
        if (m_pContinue) {
            m_pContinue->SetCrossCallback(pContinue);
            m_pContinue->FitText();
            m_pContinue->Highlight();
        }
    } else if (m_pExit) {
        m_pExit->Highlight();
    }
}

uint32_t StatsScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    for (ResultsPellum& pellum : m_Pellums) pellum.Update(clock);
    if (m_pDropMesh) m_pDropMesh->Update(clock);
    return 20;
}

// Runs the effects after the base's frame and hands the base's result back. A turn match has none;
// a mission shows either the golden donkey or the gold and record effects.
uint32_t StatsScreen::FrameUpdate(uint32_t clock)
{
    const uint32_t result = BaseScreen::FrameUpdate(clock);
    const GameData* game = Game();
    const uint32_t type = game ? game->GetLogicType() : kLogicTypeTurn;
    const TurnLogic* turn = TurnLogic::GetInstance();
    if (type == kLogicTypeChallenge || type == kLogicTypeWarZone) {
        if (turn && turn->HasSkippedWithGoldenDonkey()) AnimateGoldenDonkey(clock);
        else AnimateGoldAndRecord(clock);
    } else if (type == kLogicTypeSurvival) {
        AnimateSurvivalScore(clock);
    }
    return result;
}

// One step of the effects per frame. m_nPhaseDelay tells the state: -1 is idle, a positive value
// is the wait before a phase, 0 means that m_uPhase is running. The first call takes the starting
// time, so the first wait counts from the first frame shown.
void StatsScreen::AnimateGoldAndRecord(uint32_t clock)
{
    if (m_uPhaseStart == 0) m_uPhaseStart = clock;
    if (m_nPhaseDelay == -1) return;
    if (m_nPhaseDelay > 0) {
        if (clock - m_uPhaseStart <= static_cast<uint32_t>(m_nPhaseDelay)) return;
        m_nPhaseDelay = 0;
        // The clock starts again when the wait is over, so elapsed below measures the phase alone.
        m_uPhaseStart = clock;
    }
    const uint32_t elapsed = clock - m_uPhaseStart;
    char text[16];
    switch (m_uPhase) {
    case kPhaseCount:
        if (elapsed < kCountMs + 1) {
            const float share = static_cast<float>(elapsed) / static_cast<float>(kCountMs);
            // Counts evenly from start to target: from 100 to 140, 700 of the 1400 ms show 120.
            const uint32_t shown =
                m_uGoldStart + static_cast<uint32_t>(share * static_cast<float>(m_uGoldTarget - m_uGoldStart));
            std::snprintf(text, sizeof text, "%u", shown);
            if (m_pGoldItem) m_pGoldItem->SetValueText(text);
            return;
        }
        // A late frame can jump past the last counting step, so the exact target is written once
        // more at the end.
        std::snprintf(text, sizeof text, "%u", m_uGoldTarget);
        if (m_pGoldItem) m_pGoldItem->SetValueText(text);
        m_uGoldStart = m_uGoldTarget;
        // The flag is cleared before the bonus phase, which comes back to this count. On the
        // second pass the code therefore goes on to the record or stops.
        if (m_bBonusPending) {
            m_bBonusPending = 0;
            Wait(kPhaseBonus, clock);
        } else if (m_bNewRecord) {
            Wait(kPhaseRecord, clock);
        } else {
            m_nPhaseDelay = -1;
        }
        return;
    case kPhaseBonus:
        if (elapsed < kFadeMs + 1) {
            // The limit above keeps elapsed at 1000 or less, so alpha stays within 255 to 0: 500
            // ms give 128.
            const uint8_t alpha = static_cast<uint8_t>(255 - 255 * elapsed / kFadeMs);
            if (m_pWonGoldItem) m_pWonGoldItem->SetColour({255, 255, 255, alpha});
            return;
        }
        if (m_pWonGoldItem) {
            // The fade ended at alpha 0, so the colour has to be restored before the new text can
            // be seen.
            m_pWonGoldItem->SetColour(kWhite);
            m_pWonGoldItem->SetText("FEText.BonusGold");
            m_pWonGoldItem->SetValueText("120");
        }
        // The earlier count left the start at its own target, so the second count continues from
        // the figure on display.
        m_uGoldTarget = m_uGoldStart + kBonusGold;
        Wait(kPhaseCount, clock);
        return;
    default:
        // Going idle before the change makes the record phase run once; otherwise the crowd would
        // be heard again on each frame.
        m_nPhaseDelay = -1;
        if (m_pBestTimeItem) {
            m_pBestTimeItem->SetValueText(Clock(m_nTime).c_str());
            m_pBestTimeItem->SetText("FEText.NewRecord");
            m_pBestTimeItem->SetValueColour(kYellow);
        }
        if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PlayCrowdSound();
        return;
    }
}

// Schedules a phase. The caller has to return afterwards, as the phase begins only in a later
// frame, once the gap is over.
void StatsScreen::Wait(uint32_t phase, uint32_t clock)
{
    // The gap counts from the end of the phase before, not from that phase's start.
    m_uPhase = phase;
    m_nPhaseDelay = static_cast<int32_t>(kPhaseGapMs);
    m_uPhaseStart = clock;
}

// The common end of all buttons. The first choice wins: m_bHandled blocks a second press while the
// screens are being taken down.
void StatsScreen::Handle(uint32_t callback, const char* pId)
{
    if (m_bHandled) return;
    m_bHandled = 1;
    // Closing the pause screen may take this screen down: the hold keeps it to the end.
    QimPtr<StatsScreen> hold(this);
    if (callback == StatsRecord::kPlayAgain) ++StatsRecord::s_uPlayAgainCount;
    if (FrontendMan* frontend = FrontendMan::GetInstance()) {
        if (PauseScreen::GetInstance()) frontend->ClosePauseScreen();
        // The screens are cleared before the callback is triggered, so whatever it opens is not
        // swept away with them.
        frontend->ClearScreenStack();
    }
    if (m_pCallbacks[callback]) m_pCallbacks[callback]->Trigger(pId, -1);
}

void StatsScreen::OnNextRound() { Handle(StatsRecord::kNextRound, "NextRound"); }
void StatsScreen::OnPlayAgain() { Handle(StatsRecord::kPlayAgain, "PlayAgain"); }
void StatsScreen::OnQuitGame() { Handle(StatsRecord::kQuit, "QuitGame"); }

// Leaves m_bHandled alone, so the buttons still work if the player declines. Only a yes goes on to
// OnQuitGame, which sets it.
void StatsScreen::ConfirmQuit()
{
    if (m_bHandled) return;
    PopupConfirmWindow::ShowQuestion("Confirm", Text("Prompt.Quit").c_str(), PopupConfirmWindow::kYesNo, this,
                                     Action::Make(this, &StatsScreen::OnQuitGame), nullptr, true);
}

void StatsScreen::Shutdown()
{
    if (s_pInstance == this) s_pInstance = nullptr;
    // Lowers the count only if Init raised it, and not below zero; clearing the flag keeps a
    // repeated call from lowering it again.
    if (m_bMenuOpened && g_pFlowLink && g_pFlowLink->m_nOverlayCount > 0) --g_pFlowLink->m_nOverlayCount;
    m_bMenuOpened = 0;
    for (ResultsPellum& pellum : m_Pellums) pellum.Release(this);
    // The mesh is taken out of the tasks only while it still has a parent, and the reference is
    // dropped in either case.
    if (m_pDropMesh && g_pTaskMan && m_pDropMesh->GetParent()) g_pTaskMan->RemoveTask(this, m_pDropMesh.get());
    m_pDropMesh = nullptr;
    BaseScreen::Shutdown();
}
