// The team manager on a front end of its own, over profiles built in code: the appearance
// lists by lock flags, the team record, the edit copy with its changed flags and control states,
// the names typed on the keyboard, save, back with its question, deletion and creation, and the preview creature's dances,
// speech samples and particle bursts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/framework/popups/PopupConfirmWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "game/data/RankData.h"
#include "game/framework/AppLink.h"
#include "game/framework/DeviceInfo.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/screens/teams/ManageTeamsScreen.h"
#include "game/world/audio/BaseSound.h"
#include "game/world/audio/SoundBankMan.h"
#include "game/world/audio/SoundInstance.h"
#include "src/app/AppRandom.h"
#include "tests/game/screens/FrontEndScreenTest.h"
#include "tests/support/TestKeyboard.h"

namespace {

// Control 0 is a human player's team and any other value a computer one; defaultTeam marks a
// built-in team, which the manager does not list. The name is borrowed and must outlive the call
// to UseTeams.
struct TeamRow {
    const char* pName;
    uint32_t control = 0;
    bool defaultTeam = false;
};

std::vector<int32_t> Ids(const StringList& list)
{
    std::vector<int32_t> ids;
    for (uint32_t n = 0; n < list.GetCount(); ++n) ids.push_back(list.GetId(n));
    return ids;
}

// Returns -1 for an id that is not listed, unlike TeamAppearanceLists::FindById, which answers 0
// and so cannot tell a missing id from the first entry.
int32_t Position(const StringList& list, int32_t id)
{
    for (uint32_t n = 0; n < list.GetCount(); ++n)
        if (list.GetId(n) == id) return static_cast<int32_t>(n);
    return -1;
}

TEST(TeamAppearanceLists, ShopItemsAreListedOnlyOnceBought)
{
    // The lists ask this function whether a lock flag is set; answering false throughout leaves
    // just the free items.
    const TeamAppearanceLists none([](int32_t) { return false; });
    // The first pass gives 33 + 2 + 17 = 52 hats. Of 33-72 there remain 38 without 45 and 46, and
    // 10 of those are for sale, so 28 follow: 80 in all.
    EXPECT_EQ(none.m_pHat->GetCount(), 80u);
    EXPECT_EQ(none.m_pFort->GetCount(), 23u);
    EXPECT_EQ(none.m_pGrave->GetCount(), 25u);
    EXPECT_EQ(none.m_pSpeech->GetCount(), 33u);
    EXPECT_EQ(none.m_pSkin->GetCount(), 11u);
    EXPECT_EQ(none.m_pVictory->GetCount(), 8u);
    EXPECT_EQ(none.m_pParticles->GetCount(), 3u);
    // First pass 0-32, 45, 46, 73-89 (52 hats), then the free hats of 33-72.
    EXPECT_EQ(Position(*none.m_pHat, 46), 34);
    EXPECT_EQ(Position(*none.m_pHat, 89), 51);
    EXPECT_EQ(Position(*none.m_pHat, 34), 52);
    EXPECT_EQ(Position(*none.m_pHat, 72), 79);
    for (int32_t locked : {33, 35, 37, 39, 51, 53, 55, 57, 61, 63}) EXPECT_EQ(Position(*none.m_pHat, locked), -1);
    for (int32_t locked : {3, 4, 5}) EXPECT_EQ(Position(*none.m_pFort, locked), -1);
    for (int32_t locked : {22, 23, 24, 25, 26, 27}) EXPECT_EQ(Position(*none.m_pGrave, locked), -1);
    EXPECT_STREQ(none.m_pHat->GetString(0), "FEText.HatNone");
    EXPECT_STREQ(none.m_pHat->GetString(1), "FEText.Hat1");
    EXPECT_STREQ(none.m_pGrave->GetString(0), "FEText.Grave1");
    // Forts 3, 4 and 5 are missing, so place 3 holds id 6, whose text number is one higher.
    EXPECT_STREQ(none.m_pFort->GetString(3), "FEText.Fort7");
    EXPECT_STREQ(none.m_pSkin->GetString(10), "FEText.Skin11");
    const std::vector<int32_t> speech = Ids(*none.m_pSpeech);
    // Banks 17 and 18 stand between 5 and 6, so the speech list is not sorted by id either. That
    // is why the search for bank 17 below finds place 5.
    const std::vector<int32_t> firstEight = {1, 2, 3, 4, 5, 17, 18, 6};
    EXPECT_EQ(std::vector<int32_t>(speech.begin(), speech.begin() + 8), firstEight);
    EXPECT_EQ(speech.back(), 33);

    // Flag 7 is hat 39's, 21 fort 4's, 28 gravestone 27's.
    const TeamAppearanceLists some([](int32_t flag) { return flag == 7 || flag == 21 || flag == 28; });
    EXPECT_EQ(some.m_pHat->GetCount(), 81u);
    // A bought hat takes its place by id within the second pass, between 38 and 40, and is not
    // appended at the end.
    EXPECT_EQ(Position(*some.m_pHat, 39), Position(*some.m_pHat, 38) + 1);
    EXPECT_EQ(Position(*some.m_pHat, 40), Position(*some.m_pHat, 39) + 1);
    EXPECT_GT(Position(*some.m_pHat, 39), Position(*some.m_pHat, 89));
    EXPECT_EQ(Position(*some.m_pFort, 4), 3);
    EXPECT_EQ(Position(*some.m_pGrave, 27), 22);
    // An unknown hat id and an unknown bank name both fall back to entry 0, so a caller that must
    // keep the original value has to store it separately.
    EXPECT_EQ(TeamAppearanceLists::FindById(*some.m_pHat, 95), 0u);
    EXPECT_EQ(some.FindSpeechBank("NoSuchBank"), 0u);
    EXPECT_EQ(some.FindSpeechBank(SoundBankMan::GetBankName(17)), 5u);
}

TEST(TeamPreviewPellum, ADanceLastsAboutTwoSeconds)
{
    // The count is 2000 divided by the clip length, rounded down and at least 1: 2000 / 700 gives
    // 2, and 2500 gives 1 instead of 0. A length of 0 also gives 1 and must not reach the
    // division.
    const std::pair<uint32_t, uint32_t> loops[] = {{700, 2}, {400, 5}, {2500, 1}, {0, 1}, {2000, 1}, {1999, 1}, {1, 2000}};
    for (auto [ms, expected] : loops) EXPECT_EQ(TeamPreviewPellum::DanceLoops(ms), expected) << ms;
    // The first clip carries no number; after that the name's number is the dance index plus one.
    EXPECT_STREQ(TeamPreviewPellum::DanceClipName(0).c_str(), "Win");
    EXPECT_STREQ(TeamPreviewPellum::DanceClipName(1).c_str(), "Win2");
    EXPECT_STREQ(TeamPreviewPellum::DanceClipName(7).c_str(), "Win8");
}

// The log of bank and sample for each start requested. It is shared by all tests of this file and
// emptied in SetUp.
std::vector<std::pair<int32_t, int32_t>> s_started;

// Takes the place of the function that starts a sample. The sound it returns counts as playing
// until a test calls OnFinished, so the tests decide when speech ends. Detach hands the reference
// to the caller.
SoundInstance* StartPlaying(int32_t bank, int32_t sample)
{
    s_started.emplace_back(bank, sample);
    QimPtr<SoundInstance> sound = CreateDataObject<SoundInstance>();
    sound->SetFlag(SoundInstance::kFlagPlaying, true);
    return sound.Detach();
}

// Puts the team manager on a front end with its sheets and texts loaded, and with sample starts
// and trophies recorded. A test fills the profile with UseTeams, then opens the screen, which
// copies the selected team; edits to that copy reach the profile only through a save.
class ManageTeams : public FrontEndScreenTest {
protected:
    void SetUp() override
    {
        FrontEndScreenTest::SetUp();
        WriteTuning({});
        ASSERT_EQ(LoadMemory("art", KindBundle({NewSheet("feButtons").get(), NewSheet("feIcons").get(),
                                                 NewSheet("festuff").get(), NewSheet("ScreenButtons").get(),
                                                 NewSheet("feSlider").get()})),
                  S_OK);
        const std::pair<const char*, const char*> bank[] = {
            {"Prompt.DiscardChanges", "Throw away?"}, {"Prompt.DeleteTeam", "Delete?"},
            {"Text.GamesWon", "Won"},                 {"Text.GamesLost", "Lost"},
            {"FEText.TeamCreated", "Created"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        // Kept because derived tests point the resource folder at files of their own; TearDown
        // puts this one back.
        m_oldPrefix = GetResourceFolderPrefix();
        s_started.clear();
        AppLink::s_pfnStartSample = &StartPlaying;
        NetiPhoneTrophies::ClearRecorded();
    }
    void TearDown() override
    {
        // The hook is a static pointer and would otherwise stay set for tests that do not expect
        // it.
        AppLink::s_pfnStartSample = nullptr;
        SetResourceFolderPrefix(m_oldPrefix.c_str());
        FrontEndScreenTest::TearDown();
    }

    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    TeamData* Team(uint32_t n) const { return Profile().m_Team[n]; }
    // Replaces every team in the profile, so pointers from an earlier Team call must not be used
    // afterwards. Each team gets bank 1, dance 0 and the creature names "Alpha 1" to "Alpha 4"
    // after its own. The current index is stored unchecked, which lets tests pass one beyond the
    // list.
    void UseTeams(const std::vector<TeamRow>& teams, uint32_t current = 0)
    {
        XMFArray<TeamData*>& list = Profile().m_Team;
        ASSERT_EQ(list.Remove(0, list.GetCount()), S_OK);
        for (const TeamRow& t : teams) {
            QimPtr<TeamData> team = CreateDataObject<TeamData>();
            team->SetTeamName(XString(t.pName));
            team->SetTeamNameId(XString(t.pName));
            team->SetControl(t.control);
            team->SetDefaultTeam(t.defaultTeam);
            team->SetsSpeechBank(XString(SoundBankMan::GetBankName(1)));
            team->SetVictoryDance(0);
            XString* names = team->m_PellumNames.MakeWritable(4);
            for (uint32_t n = 0; n < 4; ++n) names[n].Format("%s %u", t.pName, n + 1);
            ASSERT_EQ(list.Append(team.get()), S_OK);
        }
        Profile().SetCurrentTeamIndex(current);
    }
    ManageTeamsScreen* Open()
    {
        ManageTeamsScreen::ScreenStackPush();
        // The push alone does not make the screen current; one update does. Without it Screen
        // would return null or the previous screen.
        frontend->Update(0);
        return Screen();
    }
    ManageTeamsScreen* Screen() const { return dynamic_cast<ManageTeamsScreen*>(frontend->GetCurrentScreen()); }
    // A button that was never built counts as inactive too.
    static bool Active(const QimPtr<StaticGraphics>& p) { return p && p->m_bEnabled; }
    // Steps look item n (in changed-flag order) to the right, as a tap on its arrow does.
    void StepLook(ManageTeamsScreen* s, uint32_t look)
    {
        ASSERT_TRUE(s->m_pLookItem[look]);
        s->m_pLookItem[look]->OnRight();
        frontend->Update(0);
    }

    std::string m_oldPrefix;
};

TEST_F(ManageTeams, TheRecordShowsGamesLostFlooredAtNone)
{
    UseTeams({{"Alpha"}, {"Beta"}});
    struct Case {
        uint32_t played, won, drawn;
        uint32_t lost;
    };
    // Lost is played - won - drawn: 10 - 4 - 2 = 4. The counts are unsigned, so 3 - 7 must be
    // caught before it wraps round to a huge number, and shows 0.
    for (const Case c : {Case{10, 4, 2, 4}, Case{3, 7, 0, 0}, Case{5, 3, 3, 0}, Case{6, 6, 0, 0}}) {
        QimPtr<RankData> rank = CreateDataObject<RankData>();
        rank->SetGamesPlayed(c.played);
        rank->SetGamesWon(c.won);
        rank->SetGamesDrawn(c.drawn);
        rank->SetPellumsKilled(9);
        rank->SetPellumsLost(2);
        Team(0)->SetDeathMatchRank(rank.get());
        ManageTeamsScreen* s = Open();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_uRecord[0], c.won);
        EXPECT_EQ(s->m_uRecord[1], c.lost) << c.played << " " << c.won << " " << c.drawn;
        EXPECT_EQ(s->m_uRecord[2], 9u);
        EXPECT_EQ(s->m_uRecord[3], 2u);
        ASSERT_TRUE(s->m_pRecordBox->m_pMenu->FindWindow("GamesLost"));
        // Both the stack and the current screen are cleared, so that the next case opens a new
        // manager and reads the new record.
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
    // A computer team shows its personality instead.
    Team(0)->SetControl(2);
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    // The team still carries the last case's record with 6 wins, so 0 here shows that it was not
    // read for a computer team.
    EXPECT_EQ(s->m_uRecord[0], 0u);
    EXPECT_FALSE(s->m_pRecordBox->m_pMenu->FindWindow("GamesWon"));
}

TEST_F(ManageTeams, AnEditSetBackIsCleanAndADirtyCopyLocksTheSelector)
{
    UseTeams({{"Alpha"}, {"Beta"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->m_bDirty);
    EXPECT_FALSE(s->m_pForwardCallback);
    EXPECT_TRUE(Active(s->m_pDeleteButton));
    EXPECT_TRUE(Active(s->m_pCreateButton));
    // The copy is written directly, so nothing notices until UpdateChangedFlags compares it with
    // the team.
    s->m_sPellumName[2] = "Zed";
    EXPECT_TRUE(s->UpdateChangedFlags());
    EXPECT_TRUE(s->m_bChanged[2]);
    // Forward exists only while there is something to save. Meanwhile the selector, delete and
    // create are off, since each of them would move away from the unsaved copy.
    EXPECT_TRUE(s->m_pForwardCallback);
    EXPECT_TRUE(s->m_pTeamItem->m_bLocked);
    EXPECT_FALSE(Active(s->m_pDeleteButton));
    EXPECT_FALSE(Active(s->m_pCreateButton));
    // This is the stored name of creature 2, so the flag clears again: changed means different
    // from the team, not touched at some time.
    s->m_sPellumName[2] = "Alpha 3";
    EXPECT_FALSE(s->UpdateChangedFlags());
    EXPECT_FALSE(s->m_pForwardCallback);
    EXPECT_FALSE(s->m_pTeamItem->m_bLocked);
    EXPECT_TRUE(Active(s->m_pDeleteButton));
}

TEST_F(ManageTeams, ForwardSavesTheLooksButNeverTheName)
{
    UseTeams({{"Alpha"}, {"Beta"}});
    // Hat 95 is not listed: entry 0 shows, and a names-only save keeps it.
    Team(0)->SetHelmet(95);
    Team(0)->SetVictoryDance(255);
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    // Opening the screen corrects the team itself, not just the copy, and needs no save to do so.
    EXPECT_EQ(Team(0)->GetVictoryDance(), 0u) << "255 is stored as 0 on load";
    EXPECT_EQ(s->m_uHatIndex, 0u);
    // The hat's id is kept beside its list index. Saving from the index would replace hat 95 with
    // entry 0 although the player changed no hat.
    EXPECT_EQ(s->m_uHelmet, 95u);
    s->m_sPellumName[0] = "Newname";
    s->m_sTeamName = "Renamed";
    s->UpdateChangedFlags();
    ASSERT_TRUE(s->m_pForwardCallback);
    Run(s->m_pForwardCallback);
    EXPECT_STREQ(Team(0)->m_PellumNames[0].c_str(), "Newname");
    // The edited team name is not written by a save, so it goes on differing from the team.
    EXPECT_STREQ(Team(0)->GetTeamName().c_str(), "Alpha");
    EXPECT_EQ(Team(0)->GetHelmet(), 95u);
    EXPECT_TRUE(s->m_bSaved);
    // Changing a single creature name is far from the ten changes that earn the trophy.
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uUnlocks, 0u);
    // The edited name still differs, so back asks; after a save, yes leaves through the auto-save.
    Run(s->m_pBackCallback);
    auto* question = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("Confirm"));
    ASSERT_TRUE(question);
    Fire(question->GetButton(0));
    ASSERT_TRUE(frontend->GetTopScreen());
    EXPECT_STREQ(frontend->GetTopScreen()->name.c_str(), "AutoSaveScreen");
}

// A tap on a name opens the one keyboard with that name; the text confirmed with return becomes
// the creature's name on the page and, after a save, in the team.
TEST_F(ManageTeams, ANameTypedOnTheKeyboardIsShownMarkedAndSaved)
{
    // Created before the page, so that it is in place when the first tap opens the keyboard.
    TestKeyboard keyboard;
    UseTeams({{"Alpha"}, {"Beta"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s && s->m_pNameBox[1] && s->m_pNameItem[1]);
    Fire(s->m_pNameBox[1].get());
    SWKeyboard2* typing = s->m_pKeyboard.get();
    ASSERT_TRUE(typing);
    EXPECT_FALSE(typing->IsClosed());
    // Box 1 belongs to the second creature, hence "Alpha 2": indices start at 0, the names at 1.
    EXPECT_STREQ(typing->m_CurrentText.c_str(), "Alpha 2");
    TestKeyboard::Type(typing, "Zed");
    EXPECT_STREQ(s->m_sPellumName[1].c_str(), "Alpha 2") << "nothing taken before return";
    TestKeyboard::Return(typing);
    EXPECT_TRUE(typing->IsClosed());
    EXPECT_STREQ(s->m_sPellumName[1].c_str(), "Zed");
    EXPECT_STREQ(s->m_pNameItem[1]->m_Text.c_str(), "Zed");
    EXPECT_TRUE(s->m_bChanged[1]);
    EXPECT_FALSE(s->m_bChanged[0]);
    // The next name reuses the keyboard, offering its own text.
    Fire(s->m_pNameBox[2].get());
    // The page keeps one keyboard for all the names, so on each opening its text and its target
    // must both change, or the second name would be written over the first.
    EXPECT_EQ(s->m_pKeyboard.get(), typing);
    EXPECT_FALSE(typing->IsClosed());
    EXPECT_STREQ(typing->m_CurrentText.c_str(), "Alpha 3");
    TestKeyboard::Return(typing);
    EXPECT_STREQ(s->m_sPellumName[2].c_str(), "Alpha 3");
    // Return takes the text over in any case, but the comparison with the team finds nothing new.
    EXPECT_FALSE(s->m_bChanged[2]) << "confirmed unchanged";
    Run(s->m_pForwardCallback);
    EXPECT_STREQ(Team(0)->m_PellumNames[1].c_str(), "Zed");
    EXPECT_STREQ(Team(0)->m_PellumNames[2].c_str(), "Alpha 3");
}

TEST_F(ManageTeams, BackOnADirtyCopyAsksAndYesLeavesTheProfileAlone)
{
    UseTeams({{"Alpha"}, {"Beta"}});
    // A screen below the manager gives back somewhere to return to. As nothing was saved, leaving
    // pops straight to it, without the auto-save that follows a save.
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "OptionsScreen", false);
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    s->m_uSkin = 4;
    s->UpdateChangedFlags();
    Run(s->m_pBackCallback);
    auto* question = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("Confirm"));
    ASSERT_TRUE(question);
    // Button 0 is yes: the copy is thrown away and the team's skin is still 0.
    Fire(question->GetButton(0));
    EXPECT_EQ(Team(0)->GetSkin(), 0u);
    ASSERT_TRUE(frontend->GetTopScreen());
    EXPECT_STREQ(frontend->GetTopScreen()->name.c_str(), "OptionsScreen");
}

TEST_F(ManageTeams, AllTenChangesButParticlesUnlockTheFirstTrophy)
{
    UseTeams({{"Alpha"}, {"Beta"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    // Four names and six looks make the ten changes. The particles are the last look and do not
    // count towards them.
    for (uint32_t n = 0; n < 4; ++n) s->m_sPellumName[n] = "X";
    // Each look stepped once to the right; particles left alone.
    for (uint32_t look = 0; look < ManageTeamsScreen::kLooks - 1; ++look) StepLook(s, look);
    for (uint32_t flag = 0; flag < ManageTeamsScreen::kChangedParticles; ++flag) EXPECT_TRUE(s->m_bChanged[flag]) << flag;
    EXPECT_FALSE(s->m_bChanged[ManageTeamsScreen::kChangedParticles]);
    Run(s->m_pForwardCallback);
    // One save with all ten changes requests exactly one unlock, of trophy 0.
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uUnlocks, 1u);
    EXPECT_EQ(NetiPhoneTrophies::Recorded().uLastUnlock, 0u);
}

TEST_F(ManageTeams, AnyOneOfTheTenLeftAloneEarnsNothing)
{
    // Each round leaves out one of the ten: 0-3 are names, 4-9 are looks 0-5. The particles are
    // changed every time, so this also shows that they cannot make up for a missing one.
    for (uint32_t kept = 0; kept < ManageTeamsScreen::kChangedParticles; ++kept) {
        SCOPED_TRACE(kept);
        UseTeams({{"Alpha"}, {"Beta"}});
        // The recorder is cleared for each round; otherwise an unlock in one round would be
        // reported again in all the later ones.
        NetiPhoneTrophies::ClearRecorded();
        ManageTeamsScreen* s = Open();
        ASSERT_TRUE(s);
        for (uint32_t n = 0; n < 4; ++n)
            if (n != kept) s->m_sPellumName[n] = "X";
        for (uint32_t look = 0; look < ManageTeamsScreen::kLooks; ++look)
            if (look + 4 != kept) StepLook(s, look);
        for (uint32_t flag = 0; flag < ManageTeamsScreen::kChangedCount; ++flag) EXPECT_EQ(s->m_bChanged[flag] != 0, flag != kept) << flag;
        Run(s->m_pForwardCallback);
        EXPECT_EQ(NetiPhoneTrophies::Recorded().uUnlocks, 0u);
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(ManageTeams, DeletingMovesTheCurrentTeamIndexBack)
{
    struct Case {
        uint32_t current, deleted, after;
    };
    // The index drops by one when the deleted team stands at or before the current one, but not
    // below 0. With 2 current and 1 deleted, Gamma moves from 2 to 1 and stays current; with 2
    // deleted the index would point past the end, so Beta takes over.
    for (const Case c : {Case{0, 0, 0}, Case{1, 2, 1}, Case{2, 2, 1}, Case{2, 1, 1}}) {
        UseTeams({{"Alpha"}, {"Beta"}, {"Gamma"}}, c.current);
        ManageTeamsScreen* s = Open();
        ASSERT_TRUE(s);
        s->m_uTeamListIndex = c.deleted;
        // Changing the list index does not change the copy, so the team has to be loaded before
        // delete is pressed.
        s->LoadSelectedTeam();
        Fire(s->m_pDeleteButton.get());
        auto* question = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("DeletePopup"));
        ASSERT_TRUE(question);
        Fire(question->GetButton(0));
        EXPECT_EQ(Profile().m_Team.GetCount(), 2u);
        EXPECT_EQ(Profile().GetCurrentTeamIndex(), c.after) << c.current << " " << c.deleted;
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(ManageTeams, DeletingTheOnlyUserTeamPopsTheManager)
{
    UseTeams({{"Alpha"}, {"Team.Name.4", 1, true}});
    BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "OptionsScreen", false);
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    // The built-in team stays in the profile but cannot be edited, so no team is left to show: the
    // manager leaves, and the auto-save opens above the options.
    s->OnDeleteConfirmed();
    EXPECT_EQ(Profile().m_Team.GetCount(), 1u);
    ASSERT_EQ(frontend->GetScreenCount(), 2u);
    EXPECT_STREQ(frontend->GetScreen(0)->name.c_str(), "OptionsScreen");
    EXPECT_STREQ(frontend->GetScreen(1)->name.c_str(), "AutoSaveScreen");
}

TEST_F(ManageTeams, WithOneTeamOrNoListedTeamNothingIsDeletedOrSaved)
{
    UseTeams({{"Alpha"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    // The last team is protected twice: the button asks no question, and the confirmation refuses
    // when called directly.
    s->OnDeleteButton();
    // The update gives a question the chance to appear, so its absence is a real result.
    frontend->Update(0);
    EXPECT_FALSE(s->m_pOverlayRoot->FindWindow("DeletePopup"));
    s->OnDeleteConfirmed();
    EXPECT_EQ(Profile().m_Team.GetCount(), 1u);
    frontend->ClearScreenStack();
    frontend->ClearCurrentScreen();

    // Only built-in computer teams: nothing is loaded, delete is off and the pages locked.
    UseTeams({{"Team.Name.4", 1, true}, {"Team.Name.5", 2, true}});
    s = Open();
    ASSERT_TRUE(s);
    EXPECT_FALSE(Active(s->m_pDeleteButton));
    EXPECT_TRUE(Active(s->m_pCreateButton));
    for (OptionMenuItem* item : s->m_pLookItem) EXPECT_TRUE(item && item->m_bLocked);
    // With no team loaded the copy belongs to nobody. Had the save used index 0, this name would
    // have landed in the first built-in team.
    s->m_sPellumName[0] = "X";
    s->OnSave();
    s->OnDeleteConfirmed();
    EXPECT_EQ(Profile().m_Team.GetCount(), 2u);
    EXPECT_STREQ(Team(0)->m_PellumNames[0].c_str(), "Team.Name.4 1");
}

TEST_F(ManageTeams, AnUnlistedOrMissingCurrentTeamSelectsTheLastListedOne)
{
    // Index 2 is a built-in team that is not listed, 3 is just past the end and 50 far beyond it.
    // All three fall back to Beta, the last team the list does show.
    for (uint32_t current : {2u, 3u, 50u}) {
        UseTeams({{"Alpha"}, {"Beta"}, {"Team.Name.4", 1, true}}, current);
        ManageTeamsScreen* s = Open();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_uTeamListIndex, 1u) << current;
        EXPECT_STREQ(s->m_sTeamName.c_str(), "Beta");
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(ManageTeams, TheCreateButtonFollowsTheUserTeamCounts)
{
    struct Case {
        uint32_t computer, human;
        bool active, humanOnly;
    };
    // Sixteen user teams are the limit, whoever plays them. With 15 computer teams and no human
    // one, the last place is kept for a human; with 14 and 1 it is open to both kinds.
    for (const Case c : {Case{15, 0, true, true}, Case{15, 1, false, false}, Case{14, 1, true, false},
                         Case{0, 16, false, false}}) {
        std::vector<std::string> names;
        // All the names are built before any row takes a c_str(), because a growing vector moves
        // its strings and would leave earlier pointers dangling.
        for (uint32_t i = 0; i < c.computer + c.human; ++i) names.push_back("T" + std::to_string(i));
        std::vector<TeamRow> rows;
        for (uint32_t i = 0; i < names.size(); ++i) rows.push_back({names[i].c_str(), i < c.computer ? 3u : 0u});
        UseTeams(rows);
        ManageTeamsScreen* s = Open();
        ASSERT_TRUE(s);
        EXPECT_EQ(Active(s->m_pCreateButton), c.active) << c.computer << "+" << c.human;
        EXPECT_EQ(s->m_bCreateHumanOnly != 0, c.humanOnly) << c.computer << "+" << c.human;
        frontend->ClearScreenStack();
        frontend->ClearCurrentScreen();
    }
}

TEST_F(ManageTeams, AnAcceptedCreationOpensOnTheNamesWithTheNewName)
{
    UseTeams({{"Alpha"}, {"Fresh"}}, 1);
    // Both flags must be set before the screen opens: it reads them once, shows the message and
    // clears them, so that the next opening starts normally.
    g_pFrontendMan->m_bNewTeamAccepted = 1;
    g_bNewTeamCreated = true;
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_uCurrentPage, 1u);
    EXPECT_FALSE(g_bNewTeamCreated);
    EXPECT_FALSE(g_pFrontendMan->m_bNewTeamAccepted);
    auto* message = dynamic_cast<PopupConfirmWindow*>(s->m_pOverlayRoot->FindWindow("TeamCreated"));
    ASSERT_TRUE(message);
    EXPECT_STREQ(s->m_sTeamName.c_str(), "Fresh");
}

TEST_F(ManageTeams, TheFirstHatOfABonusSetsItsSeenFlag)
{
    UseTeams({{"Alpha"}, {"Beta"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    // The flag must be clear to begin with, or the check after the change would prove nothing.
    ASSERT_FALSE(GameDataMan::HasSeenBonusHat(1));
    // Hat 81 is in the first pass and listed without any purchase, so Position cannot return -1
    // here; cast to unsigned, that would be an index far outside the list.
    s->m_uHatIndex = static_cast<uint32_t>(Position(*s->m_pLists->m_pHat, 81));
    // The handler turns the list index into the hat's id and marks the bonus that id belongs to,
    // leaving the other bonus unseen.
    s->OnHatChanged();
    EXPECT_EQ(s->m_uHelmet, 81u);
    EXPECT_TRUE(GameDataMan::HasSeenBonusHat(1));
    EXPECT_FALSE(GameDataMan::HasSeenBonusHat(0));
}

// Adds a resource folder with sample files, for the tests in which the preview creature speaks. A
// bank without files plays nothing, so they must exist before a sample is asked for.
class ManageTeamsPreview : public ManageTeams {
protected:
    // Sample files for the first n sample numbers of bank 1 under a resource folder of the test.
    void MakeSamples(uint32_t n)
    {
        const std::string root = m_folders.Game() + "/res/";
        for (uint32_t s = 0; s < n; ++s) {
            const char* name = BaseSound::GetSampleName(1, static_cast<int32_t>(s));
            // Not every sample number has to have a name; those without one get no file.
            if (!name) continue;
            const std::string path = root + "Audio/" + name + ".wav";
            // An output stream creates the file but not the folders above it.
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            // The content does not matter, since StartPlaying never opens the file; it only has to
            // exist.
            std::ofstream(path) << "RIFF";
        }
        // Held in a member so that the characters last as long as the fixture; TearDown restores
        // the former folder.
        m_prefix = root;
        SetResourceFolderPrefix(m_prefix.c_str());
    }
    std::string m_prefix;
};

TEST_F(ManageTeamsPreview, TheFirstStateIsTheDanceThenSpeechNeverOverlaps)
{
    MakeSamples(TeamPreviewPellum::kSpeechSamples);
    UseTeams({{"Alpha"}, {"Beta"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    s->Update(100);
    EXPECT_EQ(s->m_Preview.m_ePreviewState, TeamPreviewPellum::kStateDancing);
    // Fixes the sequence of std::rand, so that a choice drawn from it repeats on each run.
    std::srand(7);
    s->PlaySpeechPreview();
    ASSERT_EQ(s_started.size(), 1u);
    EXPECT_EQ(s_started[0].first, 1);
    // The request alone does not change the creature; the next update takes it up.
    s->Update(200);
    EXPECT_EQ(s->m_Preview.m_ePreviewState, TeamPreviewPellum::kStateTalking);
    // Stepping the speech item while the sample plays starts none.
    StepLook(s, 1);
    // The sound is still marked as playing, so the new speech choice is made in silence and not
    // over the old sample.
    EXPECT_EQ(s_started.size(), 1u);
    s->Update(300);
    EXPECT_EQ(s->m_Preview.m_ePreviewState, TeamPreviewPellum::kStateTalking);
    // Once it has finished the creature breathes again.
    s->m_Preview.m_pSpeechSound[s->m_Preview.m_uSpeechSoundIndex]->OnFinished();
    s->Update(400);
    EXPECT_EQ(s->m_Preview.m_ePreviewState, TeamPreviewPellum::kStateIdle);
    // Eight more samples fill the ring round: the ninth replaces the first.
    SoundInstance* first = s->m_Preview.m_pSpeechSound[1].get();
    for (uint32_t i = 0; i < 8; ++i) {
        // The running sample has to end first, as PlaySpeech refuses while one is playing. From 1
        // the index goes through 2 to 7, then 0 and back to 1.
        s->m_Preview.m_pSpeechSound[s->m_Preview.m_uSpeechSoundIndex]->OnFinished();
        ASSERT_TRUE(s->m_Preview.PlaySpeech("Dutch"));
    }
    EXPECT_EQ(s_started.size(), 9u);
    EXPECT_EQ(s->m_Preview.m_uSpeechSoundIndex, 1u);
    EXPECT_NE(s->m_Preview.m_pSpeechSound[1].get(), first);
}

TEST_F(ManageTeamsPreview, TappingTheStripsSpeaksOrDancesWithoutChangingTheChoice)
{
    MakeSamples(TeamPreviewPellum::kSpeechSamples);
    UseTeams({{"Alpha"}, {"Beta"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    s->Update(100);
    s->Update(200);
    const uint32_t speech = s->m_uSpeechIndex;
    // A tap on the strip itself repeats the current choice, where the arrows step to another. Look
    // 1 is the speech, look 5 the victory dance.
    Fire(s->m_pLookItem[1], TextMenuItem::kBoxHotSpot);
    EXPECT_EQ(s_started.size(), 1u);
    EXPECT_EQ(s->m_uSpeechIndex, speech);
    EXPECT_FALSE(s->m_bDirty);
    s->Update(300);
    EXPECT_EQ(s->m_Preview.m_ePreviewState, TeamPreviewPellum::kStateTalking);
    Fire(s->m_pLookItem[5], TextMenuItem::kBoxHotSpot);
    s->Update(400);
    // The dance takes over although the sample was never marked as finished: only new speech waits
    // for old speech.
    EXPECT_EQ(s->m_Preview.m_ePreviewState, TeamPreviewPellum::kStateDancing);
    EXPECT_FALSE(s->m_bDirty);
}

TEST_F(ManageTeamsPreview, ABankWithoutSampleFilesPlaysNothing)
{
    // No files are written, but the resource folder still moves to the test's own, where no sample
    // can be found.
    MakeSamples(0);
    UseTeams({{"Alpha"}, {"Beta"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    s->Update(100);
    EXPECT_FALSE(s->m_Preview.PlaySpeech("Dutch"));
    EXPECT_TRUE(s_started.empty());
    // A refused sample must leave no trace: no talking state requested, which would have no sound
    // to end it, and no slot of the ring used up.
    EXPECT_EQ(s->m_Preview.m_eRequestedState, TeamPreviewPellum::kStateNone);
    EXPECT_EQ(s->m_Preview.m_uSpeechSoundIndex, 0u);
}

TEST_F(ManageTeamsPreview, BurstsComeOnlyOnTheParticlesPageEachDrawingTwice)
{
    UseTeams({{"Alpha"}, {"Beta"}});
    ManageTeamsScreen* s = Open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->m_Preview.m_pParticleEffect);
    SeedLogicRandom(99);
    // Counting the draws shows a burst without looking at graphics: the count stands still on
    // other pages and rises by two with a burst.
    const uint32_t before = GetLogicRandomState().uCount;
    s->Update(100);
    EXPECT_EQ(GetLogicRandomState().uCount, before) << "no burst away from page 4";
    s->GotoPage(4);
    // The index is also set by hand, so that the next update sees page 4 whatever GotoPage has
    // left there.
    s->m_uCurrentPage = 4;
    s->Update(200);
    EXPECT_EQ(GetLogicRandomState().uCount, before + 2);
    ASSERT_EQ(s_started.size(), 1u);
    // Each burst comes with one sound from bank 0, one of the three samples 18, 19 and 20; speech
    // uses the team's own bank instead.
    EXPECT_EQ(s_started[0].first, 0);
    EXPECT_GE(s_started[0].second, 18);
    EXPECT_LE(s_started[0].second, 20);
}

}  // namespace
