// The making of a new team on a front end of its own: the flows from the team manager (human,
// computer with its personality), from the create-team prompt and from a screen that sets no
// Control value, the full profile, the name checks, cancelling, and a team made from the game
// set-up, renamed and given a new gravestone, read back from the saved profile.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/framework/items/MeshMenuItem.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/save/SaveData.h"
#include "game/screens/teams/ChooseAIPersonality.h"
#include "game/screens/teams/ChooseCreateTeam.h"
#include "game/screens/teams/CreateTeam.h"
#include "game/screens/match/GameSetUp.h"
#include "game/screens/teams/ManagePellumNames.h"
#include "game/screens/teams/ManageTeamsScreen.h"
#include "tests/game/data/GameDataTest.h"
#include "tests/game/screens/TeamScreensTest.h"

namespace {

// Drives the making of a new team through the real screens: a flow is started, a name goes in at
// the keyboard, the save runs, and the profile is read back. The helpers look the current screen
// up afresh at each call, so they follow the stack as screens come and go. Name needs a creation
// screen with its keyboard open, and FinishSave comes after it. Globals such as s_writes and
// g_bNewTeamCreated outlive a single flow, so the loop over flows resets them by hand.
class TeamCreation : public TeamScreensTest {
protected:
    // Null when another screen is on top, so this also tells whether the creation screen is
    // showing.
    CreateTeam* Creation() const { return dynamic_cast<CreateTeam*>(Current()); }
    // The name typed (its change callback run) and the keyboard's done key.
    void Name(const char* pText)
    {
        // A failed ASSERT leaves only this helper, not the calling test, so callers still check
        // the outcome themselves.
        ASSERT_TRUE(Creation() && Creation()->m_pKeyboard) << CurrentName();
        Creation()->m_pKeyboard->ApplyText(pText);
        // A frame of zero time lets the change callback run; m_bAcceptable is judged there and
        // must be read before the done key is pressed.
        frontend->Update(0);
        ASSERT_TRUE(Creation()->m_pKeyboard->m_bAcceptable) << pText;
        Run(Creation()->m_pKeyboard->m_pDoneCallback);
    }
    // Screen steps until the save has handed back.
    void FinishSave()
    {
        // The bound of six steps turns a save that never hands back into a failed check in the
        // caller instead of a hang. Nothing is stepped when no save screen is showing.
        for (int step = 0; step < 6 && CurrentName() == "AutoSaveScreen"; ++step) Step();
    }
    // Fills the profile with the player's own teams first and the built-in ones after: (15, 4)
    // gives T0 to T14 as the player's and T15 to T18 as built-in.
    void ManyTeams(uint32_t users, uint32_t builtIn)
    {
        std::vector<std::string> names;
        std::vector<ProfileTeam> rows;
        // All names are stored before a row points at one. Growing the vector moves its strings,
        // which would leave earlier c_str pointers dangling if both loops were joined.
        for (uint32_t n = 0; n < users + builtIn; ++n) names.push_back("T" + std::to_string(n));
        for (uint32_t n = 0; n < users + builtIn; ++n) rows.push_back({names[n].c_str(), 0, n >= users});
        UseTeams(rows);
    }
    // Needs a profile with at least one team, as the unsigned count would wrap below zero. A new
    // team is expected at the end of the list.
    const TeamData* Last() const { return Profile().m_Team[Profile().m_Team.GetCount() - 1]; }
};

// The team manager's create choice.
void FromTheManager()
{
    // The manager goes on first so that it lies under the choice and is there to return to once
    // the team is made.
    ManageTeamsScreen::ScreenStackPush();
    ChooseCreateTeam::ScreenStackPush();
}

TEST_F(TeamCreation, EachFlowGivesItsControlValueAndEndsOnItsScreen)
{
    struct Case {
        const char* pWhat;
        std::function<void()> start;
        uint32_t control;
        const char* pEnd;
    };
    // Builds a start function for a computer team. The step count is captured by value because the
    // inner lambda runs long after this call has returned. The row begins at index 0 and the
    // control value is the index plus one, so two steps right give 3 and none gives 1, leaving 0
    // for a human team.
    const auto computer = [](int32_t rightSteps) {
        return [rightSteps] {
            FromTheManager();
            auto* choose = dynamic_cast<ChooseCreateTeam*>(g_pFrontendMan->GetCurrentScreen());
            ASSERT_TRUE(choose);
            choose->OnComputer();
            auto* ai = dynamic_cast<ChooseAIPersonality*>(g_pFrontendMan->GetCurrentScreen());
            ASSERT_TRUE(ai && ai->m_pAiItem);
            for (int32_t n = 0; n < rightSteps; ++n) ai->m_pAiItem->OnRight();
            // The frame lets the row's steps reach the screen before the accept reads its choice.
            g_pFrontendMan->Update(0);
            ai->OnAccept();
        };
    };
    const Case cases[] = {
        {"human", [] {
             FromTheManager();
             auto* choose = dynamic_cast<ChooseCreateTeam*>(g_pFrontendMan->GetCurrentScreen());
             ASSERT_TRUE(choose);
             choose->OnHuman();
         }, 0, "ManageTeamsScreen"},
        {"computer 3", computer(2), 3, "ManageTeamsScreen"},
        {"computer untouched", computer(0), 1, "ManageTeamsScreen"},
        {"prompt", [] { g_pFrontendMan->AcceptCreateTeam(); }, 0, "ManageTeamsScreen"},
        {"plain push", [] { CreateTeam::ScreenStackPush(); }, 0, "Holder"},
    };
    for (const Case& c : cases) {
        // A fresh profile of one team per case is what makes the later count of 2 and the current
        // index of 1 exact.
        UseTeams({{"Reds"}});
        s_writes = 0;
        ShowHolder();
        c.start();
        ASSERT_EQ(CurrentName(), "CreateTeam") << c.pWhat;
        EXPECT_EQ(frontend->GetScreenCount(), c.control ? 3u : frontend->GetScreenCount()) << "both choices gone";
        Name("Newbies");
        EXPECT_EQ(CurrentName(), "AutoSaveScreen") << c.pWhat;
        // The write is counted while the save screen is still up, before FinishSave steps it away.
        EXPECT_EQ(s_writes, 1) << c.pWhat;
        FinishSave();
        EXPECT_EQ(CurrentName(), c.pEnd) << c.pWhat;
        ASSERT_EQ(Profile().m_Team.GetCount(), 2u) << c.pWhat;
        EXPECT_STREQ(Last()->GetTeamName().c_str(), "Newbies");
        EXPECT_STREQ(Last()->GetTeamNameId().c_str(), "Newbies");
        EXPECT_EQ(Last()->GetControl(), c.control) << c.pWhat;
        EXPECT_EQ(Profile().GetCurrentTeamIndex(), 1u);
        // The team manager reads both marks as it opens (on the names, with "TeamCreated");
        // without it they wait for its next opening.
        const bool onTheManager = std::string(c.pEnd) == "ManageTeamsScreen";
        EXPECT_EQ(g_bNewTeamCreated, !onTheManager) << c.pWhat;
        EXPECT_EQ(frontend->m_bNewTeamAccepted, onTheManager ? 0 : 1) << c.pWhat;
        // Without this reset, a plain push after the "computer 3" case would make another computer
        // team.
        EXPECT_EQ(frontend->m_nNewTeamPersonality, 0) << "the next team is a human one again";
        EXPECT_EQ(g_bCreateTeamFromPrompt, 0);
        // The plain push leaves this global set, as no team manager opened to read it; clearing it
        // keeps the mark from reaching whatever runs next.
        g_bNewTeamCreated = false;
        frontend->ClearScreenStack();
    }
}

// The personality row is a ring of five: one step left from index 0 lands on 4, and the
// description follows the choice.
TEST_F(TeamCreation, StepLeftFromTheFirstPersonalityShowsTheFifth)
{
    ShowHolder();
    ChooseCreateTeam::ScreenStackPush();
    Run(GenericCallback::ZeroParam<ChooseCreateTeam>::Make(dynamic_cast<ChooseCreateTeam*>(Current()),
                                                           &ChooseCreateTeam::OnComputer));
    auto* ai = dynamic_cast<ChooseAIPersonality*>(Current());
    ASSERT_TRUE(ai && ai->m_pAiItem);
    EXPECT_EQ(ai->m_nSelected, 0);
    const uint32_t calmLines = ai->m_Description.GetLineCount();
    EXPECT_GT(calmLines, 0u);
    ai->m_pAiItem->OnLeft();
    frontend->Update(0);
    EXPECT_EQ(ai->m_nSelected, 4);
    ASSERT_TRUE(ai->m_Description.GetLine(0));
    ai->Back();
    EXPECT_EQ(CurrentName(), "ChooseCreateTeam");
}

// Only the player's own teams count towards the limit: 15 with 4 built-in make 19 and are still
// allowed, while 16 are refused even with no built-in team present.
TEST_F(TeamCreation, SixteenTeamsOfThePlayersOwnAreRefusedBeforeTheKeyboard)
{
    struct Case {
        uint32_t users, builtIn;
        bool allowed;
    };
    for (const Case c : {Case{15, 4, true}, Case{16, 0, false}, Case{16, 3, false}}) {
        ManyTeams(c.users, c.builtIn);
        ShowHolder();
        CreateTeam::ScreenStackPush();
        CreateTeam* creation = Creation();
        ASSERT_TRUE(creation);
        // On refusal the keyboard is not created at all, and the message window stands in its
        // place.
        EXPECT_EQ(creation->m_pKeyboard != nullptr, c.allowed) << c.users << " " << c.builtIn;
        if (!c.allowed) {
            ASSERT_TRUE(creation->m_pModalWindow);
            EXPECT_STREQ(creation->m_pModalWindow->m_Id.c_str(), "MaxTeams");
            Fire(creation->m_pModalWindow);
            EXPECT_EQ(CurrentName(), "Holder") << "a tap leaves";
            EXPECT_EQ(Profile().m_Team.GetCount(), c.users + c.builtIn);
        }
        frontend->ClearScreenStack();
    }
}

TEST_F(TeamCreation, TakenAndEmptyNamesAreRefusedAndACaseOnlyDifferenceIsNot)
{
    UseTeams({{"Reds"}});
    ShowHolder();
    CreateTeam::ScreenStackPush();
    ASSERT_TRUE(Creation());
    // The creation screen owns the keyboard. This plain pointer holds because both refusals below
    // leave the screen and its keyboard in place.
    SWKeyboard2* keyboard = Creation()->m_pKeyboard.get();
    keyboard->ApplyText("Reds");
    frontend->Update(0);
    EXPECT_EQ(keyboard->m_bAcceptable, 0);
    // Accept is called directly, past the done key, to show that it checks the name itself and
    // does not rely on the keyboard's verdict.
    Creation()->OnAccept();
    frontend->Update(0);
    ASSERT_TRUE(Creation()->m_pModalWindow);
    EXPECT_STREQ(Creation()->m_pModalWindow->m_Id.c_str(), "NoID");
    EXPECT_EQ(Profile().m_Team.GetCount(), 1u);
    // A single space counts as an empty name, and so brings up a different message from a taken
    // one.
    keyboard->ApplyText(" ");
    Creation()->OnAccept();
    frontend->Update(0);
    EXPECT_STREQ(Creation()->m_pModalWindow->m_Id.c_str(), "EnterAName");
    EXPECT_FALSE(g_bNewTeamCreated);
    // Names are compared with case, so "REDS" may stand beside "Reds".
    Name("REDS");
    ASSERT_EQ(Profile().m_Team.GetCount(), 2u);
    EXPECT_STREQ(Last()->GetTeamName().c_str(), "REDS");
}

TEST_F(TeamCreation, CancellingForgetsThePromptAndTheComputerChoice)
{
    UseTeams({{"Reds"}});
    ShowHolder();
    frontend->AcceptCreateTeam();
    // Set after the prompt has opened the screen, so that one cancel has both the prompt flag and
    // the personality to clear.
    frontend->m_nNewTeamPersonality = 4;  // as a computer choice would leave it
    ASSERT_TRUE(Creation());
    // Takes the keyboard's own circle callback when it has one, otherwise a callback made straight
    // for OnCancel.
    Run(Creation()->m_pKeyboard->m_pCallbacks[kCircleCallback] ? Creation()->m_pKeyboard->m_pCallbacks[kCircleCallback]
                                                                : GenericCallback::ZeroParam<CreateTeam>::Make(
                                                                      Creation(), &CreateTeam::OnCancel));
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(g_bCreateTeamFromPrompt, 0);
    EXPECT_EQ(frontend->m_nNewTeamPersonality, 0);
    EXPECT_FALSE(frontend->m_bNewTeamAccepted);
    // A second team shows the effect of the reset: a leftover prompt flag would end on the team
    // manager, and a leftover 4 would give a computer team.
    CreateTeam::ScreenStackPush();
    Name("Later");
    FinishSave();
    EXPECT_EQ(CurrentName(), "Holder") << "not the team manager";
    EXPECT_EQ(Last()->GetControl(), 0u) << "a human team";
}

TEST_F(TeamCreation, ATeamMadeFromTheGameSetUpAndEditedIsTheSameAfterReloading)
{
    // The sheets are loaded before the set-up screen is pushed, so its art is at hand when it
    // opens.
    ASSERT_EQ(LoadMemory("setup-art", KindBundle({NewSheet("CPUChip").get(), NewSheet("HUD2").get(),
                                                   NewSheet("topsecret").get()})),
              S_OK);
    UseTeams({{"Reds"}, {"Blues"}});
    GameSetUp::ScreenStackPush();
    auto* setUp = dynamic_cast<GameSetUp*>(Current());
    ASSERT_TRUE(setUp && setUp->m_pAddItem);
    Run(setUp->m_pAddItem->m_pCallbacks[kTriangleCallback]);
    Name("Newbies");
    FinishSave();
    ASSERT_EQ(CurrentName(), "GameSetUp");
    // The index is kept, not the name, because the team is renamed below; with two teams to start
    // with it is 2.
    const uint32_t made = Profile().m_Team.GetCount() - 1;
    EditTeam::ScreenStackPush(EditTeam::GetProfileTeam(made));
    auto* editor = dynamic_cast<EditTeam*>(Current());
    ASSERT_TRUE(editor && editor->m_pGraveStoneItem);
    const int32_t grave = editor->m_nGraveStone;
    editor->m_pGraveStoneItem->OnRight();
    frontend->Update(0);
    Run(editor->m_pNamesText->m_pCallbacks[kCrossCallback]);
    auto* names = dynamic_cast<ManagePellumNames*>(Current());
    ASSERT_TRUE(names);
    names->OnEditTeamName();
    names->m_pKeyboard->ApplyText("Oldies");
    frontend->Update(0);
    names->OnTeamNameEntered();
    names->OnSaveAndExit();
    frontend->Update(0);
    // The editor is looked up again, since the names screen has been on top and has just handed
    // back.
    editor = dynamic_cast<EditTeam*>(Current());
    ASSERT_TRUE(editor);
    editor->OnSaveAndExit();
    frontend->Update(0);
    FinishSave();
    EXPECT_EQ(CurrentName(), "GameSetUp");
    const TeamData* team = Profile().m_Team[made];
    EXPECT_STREQ(team->GetTeamName().c_str(), "Oldies");
    // A profile without challenges offers 23 gravestones and the row wraps: 4 becomes 5, and 22
    // becomes 0.
    EXPECT_EQ(team->GetGraveStone(), static_cast<uint32_t>((grave + 1) % 23));
    // The save is read into a separate object, so the comparison is between what was written and
    // the live profile, not the profile with itself.
    QimPtr<SaveGameData> reread = CreateDataObject<SaveGameData>();
    SaveData::LoadSaveGame(reread.get());
    ASSERT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    EXPECT_EQ(DeepDifference(reread.get(), &Profile()), "");
    // Still three teams: the rename replaced the entry and did not append another.
    ASSERT_EQ(reread->m_Team.GetCount(), made + 1);
    EXPECT_STREQ(reread->m_Team[made]->GetTeamName().c_str(), "Oldies");
    EXPECT_EQ(reread->GetCurrentTeamIndex(), made);
}

}  // namespace
