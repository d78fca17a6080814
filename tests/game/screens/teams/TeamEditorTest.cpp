// The team editor and the names screen on a front end of their own over a profile built in
// code: the rows the challenges open, the voice steps past the effects bank, built-in teams,
// accept and back with the discard question, names typed and drawn and carried back to the
// editor, and values no row can show kept through an accept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/items/EditMenuItem.h"
#include "frontend/framework/items/MeshMenuItem.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "game/actors/RandomPellumName.h"
#include "game/data/GameData.h"
#include "game/screens/teams/EditTeam.h"
#include "game/screens/teams/ManagePellumNames.h"
#include "game/world/audio/SoundBankMan.h"
#include "tests/game/data/GameDataTest.h"
#include "tests/game/screens/TeamScreensTest.h"

namespace {

// Runs the team editor and its names screen over a small profile. Edits pass through two stages:
// accepting the names screen carries its changes into the editor's clone, and accepting the editor
// writes them to the team and starts the save. The tests check the profile between and after these
// stages, with s_writes counting the saves. Helpers fetch the screen on top at each call, so
// Editor() is null while the names screen covers it, and the other way round.
class TeamEditor : public TeamScreensTest {
protected:
    EditTeam* Editor() const { return dynamic_cast<EditTeam*>(Current()); }
    ManagePellumNames* Names() const { return dynamic_cast<ManagePellumNames*>(Current()); }
    // The editor on profile team n over a plain screen.
    EditTeam* OpenEditor(uint32_t n)
    {
        // The plain screen goes underneath first, so leaving the editor ends on "Holder", which
        // the tests check by name.
        ShowHolder();
        EditTeam::ScreenStackPush(EditTeam::GetProfileTeam(n));
        EditTeam* editor = Editor();
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one; callers check the pointer themselves.
        EXPECT_TRUE(editor);
        return editor;
    }
    void StepSpeech(bool left)
    {
        OptionMenuItem* row = Editor()->m_pSpeechItem;
        ASSERT_TRUE(row);
        left ? row->OnLeft() : row->OnRight();
        frontend->Update(0);
        // The row is updated after the editor has settled its voice, so that it shows the right
        // entry even when bank 0 was stepped over.
        row->Update(0);
    }
    // One step right, with a frame for the change to reach the editor; a team on gravestone 0 ends
    // on 1.
    void StepGraveStone()
    {
        ASSERT_TRUE(Editor()->m_pGraveStoneItem);
        Editor()->m_pGraveStoneItem->OnRight();
        frontend->Update(0);
    }
    // The names screen's keyboard given the text, its change callback run.
    void Type(const char* pText)
    {
        // The keyboard must have been opened by one of the names screen's edit calls before text
        // can go in.
        ASSERT_TRUE(Names() && Names()->m_pKeyboard);
        Names()->m_pKeyboard->ApplyText(pText);
        frontend->Update(0);
    }
};

// The counts are 29 voices and 23 gravestones plus one for each completed challenge, up to five: 3
// challenges give 32 and 26, while 9 give the same 34 and 28 as 5 do.
TEST_F(TeamEditor, TheChallengesOpenTheLastFiveVoicesAndGravestones)
{
    struct Case {
        uint32_t challenges;
        int32_t voices, graves;
    };
    // Clamped at five: nothing is offered past the 34 banks and the 28 gravestones.
    for (const Case c : {Case{0, 29, 23}, Case{3, 32, 26}, Case{5, 34, 28}, Case{9, 34, 28}}) {
        UseTeams({{"Reds"}});
        // Set before the editor opens, because the counts are read from its rows straight after.
        Profile().SetnChallengesCompleted(c.challenges);
        EditTeam* editor = OpenEditor(0);
        ASSERT_TRUE(editor && editor->m_pSpeechItem && editor->m_pGraveStoneItem) << c.challenges;
        EXPECT_EQ(editor->m_pSpeechItem->m_nCount, c.voices) << c.challenges;
        EXPECT_EQ(editor->m_pGraveStoneItem->m_nCount, c.graves) << c.challenges;
        // Left from voice 1 would land on bank 0, which is passed over, so the step wraps to the
        // last voice: 28 of a count of 29.
        editor->m_pSpeechItem->OnLeft();
        frontend->Update(0);
        EXPECT_EQ(Editor()->m_nSpeech, c.voices - 1) << "left from the team's voice 1";
        frontend->ClearScreenStack();
    }
}

TEST_F(TeamEditor, TheEffectsBankIsSteppedOverBothWays)
{
    // "Dutch" is voice 1, the neighbour of bank 0, so a single step left reaches the bank to be
    // skipped.
    UseTeams({{"Reds", 0, false, "", "Dutch"}});
    EditTeam* editor = OpenEditor(0);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->m_nSpeech, 1);
    StepSpeech(false);
    EXPECT_EQ(Editor()->m_nSpeech, 2);
    StepSpeech(true);
    EXPECT_EQ(Editor()->m_nSpeech, 1);
    StepSpeech(true);
    EXPECT_EQ(Editor()->m_nSpeech, 28) << "bank 0 passed, round to the last voice of a fresh profile";
    StepSpeech(false);
    EXPECT_EQ(Editor()->m_nSpeech, 1) << "from the last voice round past bank 0";
    EXPECT_EQ(Editor()->m_pSpeechItem->m_nCurrent, 1) << "the row shows the voice";
}

// A built-in team can be looked at but not changed: its rows are off on both screens, nothing
// becomes dirty, and so back has nothing to ask about.
TEST_F(TeamEditor, ABuiltInTeamKeepsItsRowsOffAndLeavesWithoutAQuestion)
{
    UseTeams({{"Team.Name.4", 0, true, "Team.Name.4"}});
    EditTeam* editor = OpenEditor(0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->m_pSpeechItem->m_bEnabled, 0);
    EXPECT_EQ(editor->m_pGraveStoneItem->m_bEnabled, 0);
    Run(editor->m_pNamesText->m_pCallbacks[kCrossCallback]);
    ASSERT_TRUE(Names());
    for (BaseWindow* row : Names()->m_pRows) ASSERT_TRUE(row && row->m_bEnabled == 0);
    Names()->Back();
    ASSERT_TRUE(Editor());
    Editor()->OnBack();
    frontend->Update(0);
    EXPECT_EQ(CurrentName(), "Holder") << "no question";
    EXPECT_EQ(s_writes, 0);
}

TEST_F(TeamEditor, AcceptDoesNothingUntilAChangeAndThenGoesBackUnsaved)
{
    UseTeams({{"Reds"}});
    EditTeam* editor = OpenEditor(0);
    ASSERT_TRUE(editor && editor->m_pAcceptText);
    // The accept text takes its enabled state from an update, so one frame runs before it is read.
    editor->Update(0);
    EXPECT_EQ(editor->m_pAcceptText->m_bEnabled, 0) << "a tap on it is not hit-tested";
    // Called directly, since the disabled text takes no tap: with nothing changed the editor just
    // closes, leaving no save behind.
    editor->OnSaveAndExit();
    frontend->Update(0);
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(s_writes, 0);
    EXPECT_EQ(frontend->GetScreenCount(), 1u);
}

TEST_F(TeamEditor, BackAfterAChangeAsksAndYesLeavesTheTeamAsItWas)
{
    UseTeams({{"Reds", 0, false, "", "Dutch"}});
    // A full copy taken before the editor opens, so that the last comparison covers the whole team
    // and not just the two fields stepped here.
    const QimPtr<XContainer> before = XContainer::Clone(Profile().m_Team[0]);
    EditTeam* editor = OpenEditor(0);
    ASSERT_TRUE(editor);
    StepGraveStone();
    StepSpeech(false);
    Editor()->OnBack();
    frontend->Update(0);
    PopupConfirmWindow* question = Question();
    ASSERT_TRUE(question);
    EXPECT_STREQ(question->m_Id.c_str(), "Confirm");
    // Answer 1 is no and answer 0 is yes. After no, the pending gravestone 1 and voice 2 are still
    // in the editor.
    Answer(1);
    ASSERT_TRUE(Editor()) << "no keeps editing";
    EXPECT_EQ(Editor()->m_nGraveStone, 1);
    EXPECT_EQ(Editor()->m_nSpeech, 2);
    EXPECT_TRUE(Editor()->m_bDirty);
    Editor()->OnBack();
    frontend->Update(0);
    Answer(0);
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(DeepDifference(before.get(), Profile().m_Team[0]), "");
    EXPECT_EQ(s_writes, 0);
}

// Follows a rename through keyboard, names screen, clone, profile and match set-up. The name id
// changes with the name, so the set-up's copy has to be found by the id it had before.
TEST_F(TeamEditor, ARenamedTeamIsFoundByItsOldNameAndSaved)
{
    UseTeams({{"Reds"}, {"Blues"}});
    // The current team starts as the other one, so the index of 1 at the end shows that the accept
    // moved it.
    Profile().SetCurrentTeamIndex(0);
    // The match set-up holds a copy of the team under its old name id.
    const uint32_t both[] = {0, 1};
    ASSERT_TRUE(g_pGameDataMan->SetupGameWithTeams(0, both, 2));
    UseDraws({3, 5, 2});  // "Cid", "Fay", then the empty entry
    EditTeam* editor = OpenEditor(1);
    ASSERT_TRUE(editor);
    Run(editor->m_pNamesText->m_pCallbacks[kCrossCallback]);
    ManagePellumNames* names = Names();
    ASSERT_TRUE(names);
    names->Update(0);
    EXPECT_EQ(names->m_pAcceptText->m_bEnabled, 0);
    names->OnEditTeamName();
    Type("Reds");
    EXPECT_EQ(Names()->m_pKeyboard->m_bAcceptable, 0) << "another team's name";
    Type("Blues");
    EXPECT_EQ(Names()->m_pKeyboard->m_bAcceptable, 1) << "its own";
    Type("Greens");
    EXPECT_EQ(Names()->m_pKeyboard->m_bAcceptable, 1);
    Names()->OnTeamNameEntered();
    Names()->OnEditPellumName(2);
    // The random button twice: the second name in the keyboard, the stored name and the row.
    for (int press = 0; press < 2; ++press) Run(Names()->m_pKeyboard->m_pRandomButton->m_pCallbacks[kCrossCallback]);
    // Name n sits in row n + 1, so name 2 is shown in row 3.
    auto* row = dynamic_cast<EditMenuItem*>(Names()->m_pRows[3]);
    ASSERT_TRUE(row);
    EXPECT_STREQ(Names()->m_pKeyboard->m_CurrentText.c_str(), "Fay");
    EXPECT_STREQ(Names()->m_PellumNames[2].c_str(), "Fay");
    EXPECT_STREQ(row->m_Value.c_str(), "Fay");
    Names()->OnPellumNameEntered(2);
    EXPECT_TRUE(Names()->m_pKeyboard->IsClosed());
    // A random name can be drawn without a keyboard open; it goes straight into the stored names.
    Names()->RandomName(3);
    EXPECT_STREQ(Names()->m_PellumNames[3].c_str(), "Mr Blank") << "an empty entry of the list";
    EXPECT_TRUE(Names()->m_pKeyboard->IsClosed()) << "the earlier entry's keyboard stays hidden";
    Names()->OnSaveAndExit();
    frontend->Update(0);
    ASSERT_TRUE(Editor()) << "back on the same clone";
    EXPECT_TRUE(Editor()->m_bDirty) << "the names screen's changes count";
    EXPECT_STREQ(Editor()->m_EditedName.c_str(), "Greens");
    EXPECT_STREQ(Profile().m_Team[1]->GetTeamName().c_str(), "Blues") << "nothing written yet";
    Editor()->OnSaveAndExit();
    frontend->Update(0);
    // Fetched after the accept, so the checks read whatever the profile holds at that index now.
    const TeamData* team = Profile().m_Team[1];
    EXPECT_STREQ(team->GetTeamName().c_str(), "Greens");
    EXPECT_STREQ(team->GetTeamNameId().c_str(), "Greens");
    EXPECT_STREQ(team->m_PellumNames[2].c_str(), "Fay");
    EXPECT_STREQ(team->m_PellumNames[3].c_str(), "Mr Blank");
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 1u);
    EXPECT_EQ(s_writes, 1);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    EXPECT_EQ(MatchTeams(), (std::vector<std::string>{"Reds", "Greens"})) << "the set-up copy replaced";
}

// An empty name is refused without losing the old one, and a discarded change on the names screen
// still leaves the editor dirty although its clone is untouched.
TEST_F(TeamEditor, AnEmptyNameIsAskedForAgainAndBackAfterAChangeWritesNothing)
{
    UseTeams({{"Reds"}});
    EditTeam* editor = OpenEditor(0);
    ASSERT_TRUE(editor);
    Run(editor->m_pNamesText->m_pCallbacks[kCrossCallback]);
    ASSERT_TRUE(Names());
    Names()->OnEditPellumName(1);
    Type(" ");  // the keyboard's empty text
    ASSERT_TRUE(Names()->m_pKeyboard->m_CurrentText.IsEmpty());
    Names()->OnPellumNameEntered(1);
    frontend->Update(0);
    ASSERT_TRUE(Names()->m_pModalWindow);
    EXPECT_STREQ(Names()->m_pModalWindow->m_Id.c_str(), "EnterAName");
    // "Bo" is the second name the test profile gives a team, so it marks an unchanged entry here
    // and in the checks below.
    EXPECT_STREQ(Names()->m_PellumNames[1].c_str(), "Bo") << "the stored name kept";
    EXPECT_FALSE(Names()->m_bDirty);
    Names()->OnEditPellumName(1);
    Type("Cy");
    Names()->OnPellumNameEntered(1);
    EXPECT_TRUE(Names()->m_bDirty);
    Names()->OnBack();
    frontend->Update(0);
    Answer(0);
    ASSERT_TRUE(Editor());
    EXPECT_STREQ(Profile().m_Team[0]->m_PellumNames[1].c_str(), "Bo");
    EXPECT_STREQ(Editor()->m_pClone->m_PellumNames[1].c_str(), "Bo") << "nothing written into the clone";
    EXPECT_TRUE(Editor()->m_bDirty) << "yet counted as a change";
}

// The rows show the nearest entry they have, but accept must not write that back unless the row
// was stepped. With no challenges, gravestone 30 shows as 22 and bank 33 as voice 28, while an
// unknown bank name shows as 0.
TEST_F(TeamEditor, ValuesNoRowCanShowSurviveANamesOnlyAccept)
{
    struct Case {
        const char* pBank;
        uint32_t grave;
        int32_t shownVoice, shownGrave;
    };
    for (const Case c : {Case{"Nope", 30, 0, 22}, Case{SoundBankMan::GetBankName(33), 27, 28, 22}}) {
        UseTeams({{"Reds", 0, false, "", c.pBank, c.grave}});
        EditTeam* editor = OpenEditor(0);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->m_nSpeech, c.shownVoice) << c.pBank;
        EXPECT_EQ(editor->m_nGraveStone, c.shownGrave) << c.pBank;
        Run(editor->m_pNamesText->m_pCallbacks[kCrossCallback]);
        ASSERT_TRUE(Names());
        // A new name is the only change: it makes the editor dirty, so accept really saves, while
        // the voice and gravestone rows stay as they were.
        Names()->RandomName(0);
        Names()->OnSaveAndExit();
        frontend->Update(0);
        ASSERT_TRUE(Editor());
        Editor()->OnSaveAndExit();
        frontend->Update(0);
        EXPECT_STREQ(Profile().m_Team[0]->GetsSpeechBank().c_str(), c.pBank);
        EXPECT_EQ(Profile().m_Team[0]->GetGraveStone(), c.grave);
        EXPECT_EQ(s_writes, 1);
        // The counter runs on across cases, so it is cleared for the next one to expect exactly
        // one write.
        s_writes = 0;
        frontend->ClearScreenStack();
    }
}

// The editor also takes a team from outside the profile. Accept then updates that team itself, but
// adds no entry and leaves the current index alone.
TEST_F(TeamEditor, ATeamTheProfileDoesNotHoldIsNotPutIntoIt)
{
    UseTeams({{"Reds"}, {"Blues"}});
    Profile().SetCurrentTeamIndex(1);
    QimPtr<TeamData> stray = CreateDataObject<TeamData>();
    stray->SetTeamName(XString("Stray"));
    ShowHolder();
    EditTeam::ScreenStackPush(stray);
    ASSERT_TRUE(Editor());
    // The step from gravestone 0 to 1 gives the accept a change to carry over.
    StepGraveStone();
    Editor()->OnSaveAndExit();
    frontend->Update(0);
    EXPECT_EQ(stray->GetGraveStone(), 1u) << "the team took the clone's fields";
    EXPECT_EQ(Profile().m_Team.GetCount(), 2u);
    EXPECT_EQ(Profile().GetCurrentTeamIndex(), 1u);
}

}  // namespace
