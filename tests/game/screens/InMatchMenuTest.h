// The fixture of the in-match menu tests: the screen fixture with the game's own front-end
// answers (so a save writes the profile file), the storage service, a small text bank, a fixed
// local clock in UTC, and the flow in its match state with the front end's match instance.
// Every write of the profile file is counted.
#pragma once
#include <cstdlib>
#include <ctime>
#include <string>

#include "frontend/framework/PauseScreen.h"
#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "game/app/GameFrontend.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveLocationTable.h"
#include "game/screens/options/AutoSaveScreen.h"
#include "game/screens/match/GenericScreen.h"
#include "game/world/audio/SoundInstanceList.h"
#include "src/core/storage/XReplacingFile.h"
#include "tests/game/screens/FrontEndScreenTest.h"

// The game's answers, but for the menu pad, which the test scripts.
class ScriptedGameFrontend : public GameFrontend {
public:
    void ReadMenuPad(PadState* pPad, uint32_t, uint32_t) const override { *pPad = pad; }
    PadState pad = {};
};

class InMatchMenuTest : public FrontEndScreenTest {
protected:
    // 2025-12-29 09:20:00 UTC.
    static constexpr std::time_t kNow = 1767000000;

    void SetUp() override
    {
        // The save folder of this test's storage, not an earlier one's.
        SaveLocationTable::Reset();
        FrontEndScreenTest::SetUp();
        WriteTuning({});
        const std::pair<const char*, const char*> bank[] = {
            {"Text.Continue", "Continue"}, {"Text.Options", "Settings"},  {"Text.Quit", "Quit"},
            {"Prompt.Quit", "Quit?"},      {"FEText.LeaveGame", "Leave?"}, {"Prompt.AsyncQuit", "Forfeit?"},
            {"FEText.MS.AccessError", "Not saved"}, {"Text.ButtonX", "Press"}, {"Prompt.Ok", "OK"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        m_storage = CreateTask(CLSID_SaveGameUI);
        ASSERT_TRUE(SaveGameUI::GetInstance());
        SaveGameUI::GetInstance()->Reset();
        FrontendGame::Install(&m_game);
        const char* tz = std::getenv("TZ");
        m_oldTz = tz ? tz : "";
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
        s_now = kNow;
        SetLocalClockSource([] { return s_now; });
        s_writes = 0;
        s_failWrites = false;
        XReplacingFile::SetCommitHook([](const char* pPath) -> HRESULT {
            if (std::string(pPath).find("savegame") == std::string::npos) return S_OK;
            ++s_writes;
            return s_failWrites ? E_FAIL : S_OK;
        });
        m_flow->m_eState = kGameFlowMatch;
        frontend->SetInMatch();
    }
    void TearDown() override
    {
        if (frontend) {
            frontend->ClearScreenStack();
            frontend->ClearCurrentScreen();
        }
        XReplacingFile::SetCommitHook(nullptr);
        SetLocalClockSource(nullptr);
        if (m_hadTz) setenv("TZ", m_oldTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
        g_bAutoSaveStayInMatch = false;
        PauseScreen::ClearDarkenedByPause();
        GenericScreen::SetSuspended(false);
        SoundInstanceList::GetInstance()->SetPaused(false);
        FrontendGame::Install(nullptr);
        m_storage = nullptr;
        FrontEndScreenTest::TearDown();
        SaveLocationTable::Reset();
    }

    BaseScreen* Current() const { return frontend->GetCurrentScreen(); }
    std::string CurrentName() const { return Current() ? Current()->m_Name.c_str() : "none"; }
    // The screen's tick, then its frame, as the task tree runs them.
    void Step(uint32_t clock = 0)
    {
        QimPtr<BaseScreen> screen(Current());
        if (!screen) return;
        screen->Update(clock);
        if (screen->GetParent()) screen->FrameUpdate(clock);
    }
    // A plain screen on show, to be gone back to.
    void ShowHolder() { BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Holder", true); }
    // The pop-up over the screen on show: the quit question, or the storage service's prompt.
    PopupConfirmWindow* Question() const
    {
        return Current() ? dynamic_cast<PopupConfirmWindow*>(Current()->m_pModalWindow) : nullptr;
    }
    // Runs what button n of the question fires.
    void Answer(uint32_t button)
    {
        PopupConfirmWindow* q = Question();
        ASSERT_TRUE(q);
        Fire(q->GetButton(button));
    }
    // The storage service's prompt over the screen on show, answered by a tap anywhere.
    void AnswerStoragePrompt()
    {
        PopupWindow* prompt = SaveGameUI::GetInstance()->GetPopup();
        ASSERT_TRUE(prompt);
        ASSERT_TRUE(Current());
        EXPECT_EQ(Current()->m_pModalWindow, prompt);
        m_game.pad = {};
        m_game.pad.uHeld = BaseScreen::kFingerButton;
        frontend->HandleInput(0, 0, 0);
        m_game.pad.uHeld = 0;
        m_game.pad.uReleased = BaseScreen::kFingerButton | GenericScreen::kTouchReleased;
        frontend->HandleInput(0, 0, 0);
        m_game.pad = {};
        frontend->Update(0);
    }
    // The pause button released, as the front-end manager reads it.
    void PressPause()
    {
        m_game.pad = {};
        m_game.pad.uReleased = 1u << FrontendMan::kPauseButton;
        frontend->HandleInput(0, 0, 0);
        m_game.pad = {};
    }
    uint32_t OpenMenus() const { return m_flow->m_nOverlayCount; }
    uint32_t Pauses() const { return m_flow->m_nPauseCount; }

    static inline std::time_t s_now = kNow;
    static inline int s_writes = 0;
    static inline bool s_failWrites = false;
    ScriptedGameFrontend m_game;
    QimPtr<BaseTask> m_storage;
    std::string m_oldTz;
    bool m_hadTz = false;
};
