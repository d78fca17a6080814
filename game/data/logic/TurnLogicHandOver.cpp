// The hand-over between turns: in a local match the save of the turn files that let it be
// resumed, then the next turn; in a network match straight on; in a turn-based match the
// send of this device's turn (retried up to five times), the save of the match's turn files,
// the results at the end, and the wait while it is the opponent's turn.
#include "frontend/framework/FrontendMan.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/logic/TurnLogicShared.h"
#include "game/data/save/SaveData.h"
#include "game/hud/HudMan.h"
#include "game/match/GameSnapshot.h"
#include "game/screens/match/AsyncAbortScreen.h"
#include "game/screens/match/AsyncResultsScreen.h"
#include "game/screens/match/AsyncSendingScreen.h"
#include "net/async/AsyncMatchMan.h"
#include "net/service/GameCenterInterface.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

namespace {

void HideHudForScreen()
{
    if (HudMan* hud = HudMan::GetInstance()) {
        hud->HideAll();
        for (uint32_t e : {11u, 12u, 13u}) hud->HideElement(e);
    }
}

void SetSendResult(int32_t result)
{
    if (AsyncSendingScreen* screen = AsyncSendingScreen::GetCurrent()) screen->SetResult(result);
}

}  // namespace

bool TurnLogic::TickAsyncAbort()
{
    AsyncHandOver& h = s_HandOver;
    if (h.bAbortHandled) return true;
    if (const AsyncAbortScreen* screen = AsyncAbortScreen::GetCurrent()) {
        if (screen->IsExitPressed()) {
            if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->RequestAutoSave();
            h.bAbortHandled = true;
        }
        return true;
    }
    if (!GameCenterInterface::IsPlayerAuthenticated()) {
        AsyncAbortScreen::ScreenStackPush();
        return true;
    }
    return false;
}

void TurnLogic::TickHandingOver()
{
    State& s = m_State;
    AsyncMatchMan* async = AsyncMatchMan::GetActive();
    if (!async) {
        if (s.uSubState == 3) {
            s.uSubState = 7;
            m_uTurnFileTicks = 0;
        } else if (s.uSubState == 7) {
            TickLocalTurnFiles();
        }
        return;
    }
    AsyncHandOver& h = s_HandOver;
    switch (s.uSubState) {
    case 3:
        if (h.bTurnPending) {
            AsyncSendingScreen::ScreenStackPush();
            HideHudForScreen();
            h.nFailedSends = 0;
            s.uSubState = 8;
        } else if (h.bMatchOver) {
            AsyncResultsScreen::ScreenStackPush();
            HideHudForScreen();
            s.uSubState = 12;
        } else {
            switch (async->GetOverallMatchState()) {
            case 0: WriteDebugOutput("\n*** kMatchState_Unknown ***\n"); break;
            case 1: PreTurn(); break;
            case 2: AsyncObserve(); break;
            default: break;
            }
        }
        break;
    case 8:
        async->SendTurn(h.bMatchOver);
        s.uSubState = 9;
        break;
    case 9:
        if (async->GetLastSendResult() == 1) {
            s.uSubState = 10;
        } else if (async->GetLastSendResult() == 2) {
            ++h.nFailedSends;
            if (h.nFailedSends < kMaxFailedSends) {
                WriteDebugOutputF("Retrying async turn send, num fails = %d\n", h.nFailedSends);
                s.uSubState = 8;
            } else {
                WriteDebugOutputF("Aborting async turn send, num fails = %d\n", h.nFailedSends);
                SetSendResult(2);
                s.uSubState = 11;
            }
        }
        break;
    case 10:
        // Retried every tick until the turn snapshot is stored and the files are written.
        if (SaveData::SaveTurnData(async->GetSnapshotFolder().c_str())) {
            SetSendResult(1);
            s.uSubState = 11;
        }
        break;
    case 11: {
        const AsyncSendingScreen* screen = AsyncSendingScreen::GetCurrent();
        const uint16_t buttons = screen ? screen->GetButtonState() : 0;
        if (buttons >= AsyncSendingScreen::kRetryPressed && !(buttons & 0xFF)) {
            h.nFailedSends = 0;
            s.uSubState = 8;
        } else if (buttons & 0xFF) {
            if (h.bMatchOver && h.nFailedSends < kMaxFailedSends) {
                AsyncResultsScreen::ScreenStackPush();
                s.uSubState = 12;
            } else {
                h.bResultsDone = true;
                s.uSubState = 7;
            }
        }
        break;
    }
    case 12:
        if (const AsyncResultsScreen* screen = AsyncResultsScreen::GetCurrent(); screen && screen->IsDone()) {
            h.bResultsDone = true;
            s.uSubState = 7;
        }
        break;
    case 7:
        if (h.bResultsDone) {
            if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->RequestAutoSave();
            h.bResultsDone = false;
        }
        break;
    default: break;
    }
}

// A local match keeps its turn files so that it can be resumed. They are written again on the
// next ticks when the disk refuses them, and the snapshot is asked for again when its capture
// was refused (another snapshot was being taken that tick); after a second without success the
// match goes on without them. No seed stays behind meanwhile: with it a resume would take the
// files of this turn mixed with those of an earlier one.
void TurnLogic::TickLocalTurnFiles()
{
    if (NetworkMan::IsMatchOpen() || SaveData::SaveTurnData(nullptr)) {
        PreTurn();
        return;
    }
    SaveData::DeleteSeedFile(nullptr);
    if (++m_uTurnFileTicks >= kMaxTurnFileTicks) {
        const bool captured = SaveData::GetTurnSnapshot().IsComplete();
        WriteDebugOutputF("The turn files are not written after %u ticks (%s): the match goes on without them\n",
                          m_uTurnFileTicks, captured ? "the save folder refuses them" : "no turn snapshot");
        PreTurn();
    } else if (GameSnapshot& turn = SaveData::GetTurnSnapshot();
               !turn.IsPending() && (!turn.IsComplete() || QIM_FAILED(turn.GetResult()))) {
        SaveData::DeleteSeed(nullptr, false);
    }
}

void TurnLogic::AsyncObserve()
{
    NetTag("AsyncObserve");
    Enter(kTurnAsyncObserve, 0);
    if (HudMan* hud = HudMan::GetInstance()) {
        hud->ShowAll();
        hud->HideElement(1);
        hud->ShowElement(2);
        hud->ShowTurnPendingBox();
        hud->ShowPauseButton(true);
    }
}
