// The profile save screen: in the front end it writes once and hands back to the screen below
// two frames and a tick later; during a match it holds the match, and with the stay push goes
// back to the menu below; each push saves; a failed write waits for its prompt.
#include <gtest/gtest.h>

#include "tests/game/screens/InMatchMenuTest.h"

namespace {

class AutoSave : public InMatchMenuTest {};

TEST_F(AutoSave, InTheFrontEndItWritesOnceAndHandsBackTwoFramesAndATickLater)
{
    m_flow->m_eState = kGameFlowFrontEnd;
    ShowHolder();
    frontend->RequestAutoSave();
    AutoSaveScreen* save = AutoSaveScreen::GetInstance();
    ASSERT_TRUE(save);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    EXPECT_EQ(s_writes, 1) << "written within the activation";
    EXPECT_EQ(OpenMenus(), 0u) << "no menu level in the front end";
    EXPECT_EQ(Pauses(), 0u);
    save->FrameUpdate(0);
    EXPECT_EQ(save->m_eSaveState, AutoSaveScreen::kSaveStateSaving);
    save->Update(0);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    save->FrameUpdate(0);
    EXPECT_EQ(save->m_eSaveState, AutoSaveScreen::kSaveStateDone);
    save->Update(0);
    EXPECT_EQ(AutoSaveScreen::GetInstance(), nullptr) << "gone inside its own tick";
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(frontend->GetScreenCount(), 1u);
    EXPECT_EQ(s_writes, 1);
}

TEST_F(AutoSave, TwoInARowSaveTwice)
{
    m_flow->m_eState = kGameFlowFrontEnd;
    ShowHolder();
    frontend->RequestAutoSave();
    frontend->RequestAutoSave();
    EXPECT_EQ(s_writes, 2);
    for (int step = 0; step < 3; ++step) Step();
    EXPECT_EQ(CurrentName(), "AutoSaveScreen") << "the first record below";
    for (int step = 0; step < 3; ++step) Step();
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(s_writes, 3) << "going back to the first record saved again";
}

TEST_F(AutoSave, TheStayPushInAMatchGoesBackToThePauseMenu)
{
    frontend->PauseForInterruption();
    ASSERT_TRUE(PauseScreen::GetInstance());
    samples.clear();
    AutoSaveScreen::ScreenStackPushStay();
    ASSERT_TRUE(AutoSaveScreen::GetInstance());
    EXPECT_TRUE(g_bAutoSaveStayInMatch);
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_EQ(Pauses(), 1u) << "held during the save";
    for (int step = 0; step < 3; ++step) Step();
    EXPECT_FALSE(g_bAutoSaveStayInMatch);
    EXPECT_TRUE(PauseScreen::GetInstance());
    EXPECT_EQ(m_flow->m_eRequest, kFlowRequestNone);
    EXPECT_EQ(OpenMenus(), 1u);
    EXPECT_EQ(Pauses(), 1u);
    EXPECT_EQ(s_writes, 1);
}

TEST_F(AutoSave, ItNeverHandsBackBeforeTheServiceIsIdle)
{
    m_flow->m_eState = kGameFlowFrontEnd;
    s_failWrites = true;
    ShowHolder();
    frontend->RequestAutoSave();
    for (int step = 0; step < 8; ++step) Step();
    ASSERT_EQ(CurrentName(), "AutoSaveScreen");
    EXPECT_EQ(AutoSaveScreen::GetInstance()->m_eSaveState, AutoSaveScreen::kSaveStateSaving);
    AnswerStoragePrompt();
    for (int step = 0; step < 3; ++step) Step();
    EXPECT_EQ(CurrentName(), "Holder");
}

}  // namespace
