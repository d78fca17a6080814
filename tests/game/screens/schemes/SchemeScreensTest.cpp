// The scheme screens on a front end of their own over the built-in profile: the option index,
// the editor's rows against the values they store, renames and their refusals, the questions,
// the trip through the weapons editor, deletion and the current index, the weapons editor's
// display copies, short and long weapon arrays and the icon, the manager's start position and
// names, creation with its limit, and a created scheme's values through the profile file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SWKeyboard2.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/data/save/SaveData.h"
#include "game/screens/schemes/CreateScheme.h"
#include "game/screens/schemes/EditScheme.h"
#include "game/screens/schemes/ManageScheme.h"
#include "game/screens/schemes/ManageSchemeWeapons.h"
#include "game/screens/schemes/SchemeOptionIndex.h"
#include "tests/game/screens/InMatchMenuTest.h"
#include "tests/support/TestKeyboard.h"

namespace {

// The tests build user schemes behind the built-in ones, open the scheme screens on them and
// compare three things: what a row shows, the index or copy the screen holds, and what the stored
// scheme keeps. Editors work on copies, so a change reaches the scheme on accept and is lost on a
// confirmed discard. An accept with changes passes through AutoSaveScreen, and FinishSave runs it
// to its end. Screens may be rebuilt on the way back from another screen, so the helpers look up
// the current screen and its rows afresh each time.
constexpr int32_t kRefusalSample = 45;
// Built-ins take indices 0 to 14, so the first user scheme is number 15.
constexpr uint32_t kBuiltIns = 15;
// One value with two meanings: a random time for the mines and unlimited ammunition for a weapon.
constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// Gives every test a profile with the built-in schemes alone, scheme 1 as the current one and a
// holder screen to return to, plus helpers that find rows by id on the current screen's overlay.
class SchemeScreens : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        InMatchMenuTest::SetUp();
        m_flow->m_eState = kGameFlowFrontEnd;
        frontend->m_bInMatch = 0;
        // Sheets under the names the scheme screens use, so that their sprites, the weapon icon
        // among them, can be made.
        ASSERT_EQ(LoadMemory("scheme art", KindBundle({NewSheet("festuff").get(), NewSheet("ScreenButtons").get(),
                                                       NewSheet("feSlider").get(), NewSheet("WindowBox").get(),
                                                       NewSheet("SelectBack").get(), NewSheet("HudElements_A2").get()})),
                  S_OK);
        // Scheme names with an entry here are shown translated. FEText.CloseQuarters has none on
        // purpose: the manager test expects that key itself to be shown.
        const std::pair<const char*, const char*> bank[] = {
            {"FEText.Easy", "Easy"},          {"FEText.Normal", "Normal"},      {"Text.Inf", "Unlimited"},
            {"FEText.MineRandom", "Random"},  {"Prompt.DiscardChanges", "Discard?"}, {"Prompt.DeleteScheme", "Delete?"},
            {"Text.Bazooka", "Bazooka"},
        };
        for (auto [k, v] : bank) ASSERT_EQ(drm->RegisterString(k, v, TextMan::kFrontEndGroup, 0x20), S_OK);
        // The tests count user schemes from this number, so another number of built-ins has to
        // stop them here.
        ASSERT_EQ(Profile().m_Scheme.GetCount(), kBuiltIns);
        // New schemes copy the current one. Scheme 1 needs one round to win, which the discard
        // tests rely on when they expect 1.
        Profile().SetCurrentSchemeIndex(1);
        ShowHolder();
    }
    void TearDown() override
    {
        // Both flags are global and would otherwise carry an unfinished weapons trip or a creation
        // into the next test.
        EditScheme::s_bCarryDirty = false;
        g_bSchemeCreated = false;
        InMatchMenuTest::TearDown();
    }

    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    SchemeData* Scheme(uint32_t i) const { return Profile().m_Scheme[i]; }
    std::string NameOf(uint32_t i) const { return Scheme(i)->GetSchemeName()->GetName().c_str(); }
    // A user scheme copied from the current one, its index.
    uint32_t AddUserScheme(const char* pName) { return g_pGameDataMan->CreateUserScheme(pName); }
    // Hands the editor the stored scheme object itself, which is how the editor finds it again
    // after a rename. Opening also makes that scheme the current one.
    EditScheme* OpenEditor(uint32_t i)
    {
        EditScheme::ScreenStackPush(QimPtr<SchemeData>(Scheme(i)), false);
        return Editor();
    }
    // Looked up each time and not kept, because a trip to the weapons editor rebuilds this screen.
    EditScheme* Editor() const { return dynamic_cast<EditScheme*>(Current()); }
    ManageSchemeWeapons* Weapons() const { return dynamic_cast<ManageSchemeWeapons*>(Current()); }
    // The default type has arrow steps. BaseWindow is enough for taps and enabled checks, and a
    // row of another type than asked for gives null.
    template <class T = OptionMenuItem>
    T* Row(const char* pId) const
    {
        return Current() ? dynamic_cast<T*>(Current()->m_pOverlayRoot->FindWindow(pId)) : nullptr;
    }
    std::string Shown(const char* pId) const
    {
        auto* row = Row<EditMenuItem>(pId);
        // A missing row gives a text that no test expects, so the comparison fails instead of
        // crashing.
        return row ? row->m_Value.c_str() : "<none>";
    }
    void Arrow(const char* pId, bool right, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // The row is found again for every step and updated before it is stepped; the frame
            // after it lets the screen take over the new value.
            OptionMenuItem* row = Row(pId);
            ASSERT_TRUE(row) << pId;
            row->Update(0);
            right ? row->OnRight() : row->OnLeft();
            frontend->Update(0);
        }
    }
    void Tap(const char* pId) { Fire(Row<BaseWindow>(pId)); }
    // The text typed on the open keyboard and return pressed; the callbacks run.
    void Enter(SWKeyboard2* pKeyboard, const char* pText)
    {
        ASSERT_TRUE(pKeyboard);
        TestKeyboard::Type(pKeyboard, pText);
        // Cleared between typing and return, so what remains is what the return key caused.
        samples.clear();
        TestKeyboard::Return(pKeyboard);
    }
    void Rename(const char* pText)
    {
        // The tap on the name row opens the editor's keyboard, which then receives the text.
        Tap("SchemeName");
        ASSERT_TRUE(Editor());
        Enter(Editor()->m_pKeyboard.get(), pText);
    }
    // Runs the screens until the save has handed back.
    void FinishSave()
    {
        // Six steps at most, so a save that never finishes ends in a failed name check and not in
        // an endless loop.
        for (int i = 0; i < 6 && CurrentName() == "AutoSaveScreen"; ++i) Step();
    }
    PopupWindow* Popup(const char* pId) const
    {
        return Current() ? dynamic_cast<PopupWindow*>(Current()->m_pOverlayRoot->FindWindow(pId)) : nullptr;
    }

    TestKeyboard keyboard;
};

TEST_F(SchemeScreens, TheOptionIndexFindsExactValuesAndGivesZeroElsewhere)
{
    ASSERT_TRUE(SchemeOptionIndex::GetInstance()) << "the store's start-up registers it";
    const SchemeOptionIndex& index = *SchemeOptionIndex::GetInstance();
    // One object serves all cases; each case sets the five values, so nothing is left from the one
    // before.
    QimPtr<SchemeData> s = CreateDataObject<SchemeData>();
    struct Case {
        uint32_t rounds;
        float turn, round, retreat;
        uint32_t mine;
        // Order: rounds, turn, round, retreat, mine. Zero is both the first choice and the answer
        // for a value outside the list: 35 as a round time gives 0, and so does 45.0001 as a turn
        // time, since no rounding to the nearest choice takes place.
        int32_t want[5];
    };
    const Case cases[] = {
        {1, 15.0f, 0.0f, 0.0f, 0, {0, 0, 0, 0, 0}},
        {5, 90.0f, 30.0f, 5.0f, kInfinite, {2, 5, 6, 2, 4}},
        {3, 45.0f, 35.0f, 3.0f, 2, {1, 3, 0, 1, 2}},
        {4, 45.0001f, 4.9999f, 3.5f, 4, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        s->SetRoundsToWin(c.rounds);
        s->SetTurnTime(c.turn);
        s->SetRoundTime(c.round);
        s->SetRetreatTime(c.retreat);
        s->SetMineDetonateTime(c.mine);
        const int32_t got[5] = {index.GetRoundsToWinIndex(*s), index.GetTurnTimeIndex(*s), index.GetRoundTimeIndex(*s),
                                index.GetRetreatTimeIndex(*s), index.GetMineDetonateIndex(*s)};
        EXPECT_EQ(std::vector<int32_t>(got, got + 5), std::vector<int32_t>(c.want, c.want + 5)) << c.rounds;
    }
}

TEST_F(SchemeScreens, TheEditorShowsStoredValuesAndAnUntouchedAcceptStoresThemBackWithoutASave)
{
    struct Case {
        uint32_t rounds;
        float turn, round;
        uint32_t mine;
        const char* shown[4];  // RTW, TT, RT, MDT
        // A round time of 35 is not among the choices, so it is shown as choice 0 and accepting
        // writes 0 back, although nothing was stepped.
        float storedRound;
    };
    const Case cases[] = {
        {3, 45.0f, 10.0f, 2, {"3", "45", "10", "2"}, 10.0f},
        {1, 90.0f, 35.0f, kInfinite, {"1", "90", "0", "FEText.MineRandom"}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown[1]);
        const uint32_t i = AddUserScheme("Mine");
        Scheme(i)->SetRoundsToWin(c.rounds);
        Scheme(i)->SetTurnTime(c.turn);
        Scheme(i)->SetRoundTime(c.round);
        Scheme(i)->SetMineDetonateTime(c.mine);
        // The count runs on over the cases, so it is compared with its value before the editor
        // opened.
        const int writes = s_writes;
        ASSERT_TRUE(OpenEditor(i));
        EXPECT_EQ(Profile().GetCurrentSchemeIndex(), i);
        EXPECT_EQ(Shown("SchemeName"), "Mine");
        EXPECT_EQ(Shown("RTW"), c.shown[0]);
        EXPECT_EQ(Shown("TT"), c.shown[1]);
        EXPECT_EQ(Shown("RT"), c.shown[2]);
        EXPECT_EQ(Shown("MDT"), c.shown[3]);
        Tap("SaveAndExit");
        EXPECT_EQ(CurrentName(), "Holder") << "back, no save";
        EXPECT_EQ(s_writes, writes);
        EXPECT_EQ(Scheme(i)->GetRoundsToWin(), c.rounds);
        EXPECT_EQ(Scheme(i)->GetTurnTime(), c.turn);
        EXPECT_EQ(Scheme(i)->GetRoundTime(), c.storedRound);
        EXPECT_EQ(Scheme(i)->GetMineDetonateTime(), c.mine);
        // Removed again, so the next case can use the same name and index.
        Profile().m_Scheme.Remove(i, 1);
    }
}

TEST_F(SchemeScreens, AChangedOptionIsStoredAndSavedOnAccept)
{
    const uint32_t i = AddUserScheme("Mine");
    // Random is the last choice of the row, which lets the steps below cross the wrap.
    Scheme(i)->SetMineDetonateTime(kInfinite);
    Scheme(i)->SetTurnTime(45.0f);
    OpenEditor(i);
    Arrow("MDT", true, 3);  // random wraps round to 0, then 1, 2
    EXPECT_EQ(Shown("MDT"), "2");
    // One step down from 45 lands on 30, the value expected in the scheme below.
    Arrow("TT", false);
    Tap("SaveAndExit");
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    FinishSave();
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(Scheme(i)->GetMineDetonateTime(), 2u);
    EXPECT_EQ(Scheme(i)->GetTurnTime(), 30.0f);
    EXPECT_EQ(s_writes, 1);
}

TEST_F(SchemeScreens, RenamesPassForTheOwnNameAndAreRefusedForAnotherStoredName)
{
    const uint32_t mine = AddUserScheme("Mine");
    AddUserScheme("Other");
    EditScheme* e = OpenEditor(mine);
    EXPECT_TRUE(e->m_pKeyboard->IsClosed());
    // The keyboard's cancel closes it and is cleared again.
    Tap("SchemeName");
    EXPECT_FALSE(e->m_pKeyboard->IsClosed());
    // The cancel callback is run directly. Closing also takes it off the keyboard, so a closed
    // keyboard has none left to run.
    Run(e->m_pKeyboard->m_pCallbacks[kCircleCallback]);
    EXPECT_TRUE(e->m_pKeyboard->IsClosed());
    EXPECT_FALSE(e->m_pKeyboard->m_pCallbacks[kCircleCallback]);
    EXPECT_EQ(e->m_bDirty, 0);
    // The scheme's own name is not a clash. It is taken as a rename and marks the editor changed
    // even though the text is the same.
    Rename("Mine");
    EXPECT_FALSE(Popup("NoID"));
    EXPECT_EQ(e->m_bDirty, 1);
    EXPECT_TRUE(e->m_pKeyboard->IsClosed());
    // The name belongs to another scheme, so a message opens and the editor keeps its earlier
    // name.
    Rename("Other");
    PopupWindow* refused = Popup("NoID");
    ASSERT_TRUE(refused);
    EXPECT_STREQ(refused->m_Text.c_str(), "FEText.UniqueSchemeNameRequired");
    EXPECT_STREQ(e->m_sName.c_str(), "Mine");
    // A built-in's name is a known text key: the keyboard itself refuses it.
    e->m_pKeyboard->SetText("Mine");
    Enter(e->m_pKeyboard.get(), "FEText.Easy");
    EXPECT_EQ(samples, std::vector<int32_t>{kRefusalSample});
    EXPECT_STREQ(e->m_sName.c_str(), "Mine");
    // It stays open after a refusal, which is why the next name can be entered without a tap on
    // the row.
    EXPECT_FALSE(e->m_pKeyboard->IsClosed());
    // A new name shows on the row but stays out of the scheme until accepted.
    Enter(e->m_pKeyboard.get(), "Fresh");
    EXPECT_EQ(Shown("SchemeName"), "Fresh");
    // The row shows the editor's copy; the stored scheme is still under its old name.
    EXPECT_EQ(NameOf(mine), "Mine");
}

TEST_F(SchemeScreens, BackAfterAChangeAsksAndNoStays)
{
    const uint32_t i = AddUserScheme("Mine");
    EditScheme* e = OpenEditor(i);
    Run(e->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "Holder") << "a clean editor leaves at once";
    // The first editor is gone after back, so the pointer is taken anew.
    e = OpenEditor(i);
    Arrow("RTW", true);
    Run(e->m_pBackCallback);
    ASSERT_TRUE(Question());
    EXPECT_STREQ(Question()->m_Text.c_str(), "Discard?");
    Answer(1);
    // No keeps the same editor object with its change, so the next back asks again.
    EXPECT_EQ(Editor(), e);
    Run(e->m_pBackCallback);
    Answer(0);
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(Scheme(i)->GetRoundsToWin(), 1u) << "nothing stored";
}

TEST_F(SchemeScreens, AWeaponsTripKeepsTheNameOptionsAndDirtyStateAndADiscardLeavesTheStoredName)
{
    const uint32_t i = AddUserScheme("Mine");
    // Kept to tell by address whether the name record is replaced or written in place.
    StringName* storedName = Scheme(i)->GetSchemeName();
    OpenEditor(i);
    Rename("Renamed");
    Arrow("TT", true);
    // Remembered as a number, because the editor it comes from does not survive the trip.
    const int32_t turn = Editor()->m_nTurnTimeIndex;
    Tap("Weapons");
    ASSERT_TRUE(Weapons());
    Run(Weapons()->m_pBackCallback);
    EditScheme* e = Editor();
    ASSERT_TRUE(e) << "rebuilt from its record";
    EXPECT_STREQ(e->m_sName.c_str(), "Renamed");
    EXPECT_EQ(e->m_nTurnTimeIndex, turn);
    EXPECT_EQ(e->m_bDirty, 1);
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), i) << "found as the object, not by the renamed copy";
    EXPECT_EQ(Scheme(i)->GetSchemeName(), storedName) << "never written in place";
    EXPECT_EQ(NameOf(i), "Mine");
    // The carried change still counts, so back asks, and yes drops the new name with the rest.
    Run(e->m_pBackCallback);
    Answer(0);
    EXPECT_EQ(NameOf(i), "Mine");
    // Accepting installs a fresh record for the stored scheme.
    OpenEditor(i);
    Rename("Renamed");
    Tap("SaveAndExit");
    EXPECT_EQ(NameOf(i), "Renamed");
    // The old pointer is compared by address and not followed, as the scheme may have let that
    // record go.
    EXPECT_NE(Scheme(i)->GetSchemeName(), storedName);
}

// Built-in scheme 0 is read-only: its rows cannot be changed, so the editor stays unchanged and
// back has nothing to ask.
TEST_F(SchemeScreens, AReadOnlySchemeOnlyOpensTheWeaponsAndLeavesWithoutAQuestion)
{
    OpenEditor(0);
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 0u);
    // The ids are read one by one, so a row left enabled is named in the failure.
    for (const char* id : {"SchemeName", "RTW", "TT", "RT", "RrT", "MDT", "SaveAndExit", "Del"})
        EXPECT_EQ(Row<BaseWindow>(id)->m_bEnabled, 0) << id;
    EXPECT_EQ(Row<BaseWindow>("Weapons")->m_bEnabled, 1);
    Run(Editor()->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "Holder");
}

TEST_F(SchemeScreens, DeletingKeepsTheCurrentIndexOnAScheme)
{
    struct Case {
        uint32_t deleted;  // user scheme 0, 1 or 2 (indices 15 to 17)
        uint32_t current;
        uint32_t after;
    };
    // The current index moves down by one when it is at or behind the deleted scheme and stays
    // otherwise. Deleting number 16 takes 17 to 16 and 16 to 15 but leaves 3; deleting 15 while it
    // is current falls back to 14, a built-in.
    const Case cases[] = {{1, 17, 16}, {1, 16, 15}, {1, 3, 3}, {2, 17, 16}, {0, 15, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted * 100 + c.current);
        for (const char* name : {"A", "B", "C"}) AddUserScheme(name);
        // Compared by address at the end to show that this very scheme left the list; it is not
        // followed after the deletion.
        SchemeData* doomed = Scheme(kBuiltIns + c.deleted);
        // Opened, renamed and carried through the weapons editor: delete still finds it.
        OpenEditor(kBuiltIns + c.deleted);
        Rename("Elsewhere");
        Tap("Weapons");
        Run(Weapons()->m_pBackCallback);
        // Set right before the deletion, because opening the editor made the edited scheme the
        // current one.
        Profile().SetCurrentSchemeIndex(c.current);
        Tap("Del");
        ASSERT_TRUE(Question());
        EXPECT_STREQ(Question()->m_Text.c_str(), "Delete?");
        Answer(0);
        EXPECT_EQ(CurrentName(), "AutoSaveScreen");
        FinishSave();
        ASSERT_EQ(Profile().m_Scheme.GetCount(), kBuiltIns + 2);
        for (const SchemeData* s : Profile().m_Scheme) EXPECT_NE(s, doomed);
        EXPECT_EQ(Profile().GetCurrentSchemeIndex(), c.after);
        // The two schemes left over go and the index returns to 1, so each case starts from the
        // same profile.
        Profile().m_Scheme.Remove(kBuiltIns, 2);
        Profile().SetCurrentSchemeIndex(1);
    }
}

TEST_F(SchemeScreens, AfterDeletingTheLastUserSchemeANewOneCopiesTheSchemeBefore)
{
    AddUserScheme("A");
    const uint32_t last = AddUserScheme("B");
    // Set after B was made, so 20 marks scheme A alone and can be recognised in the copy.
    Scheme(last - 1)->SetTurnTime(20.0f);
    Profile().SetCurrentSchemeIndex(last);
    OpenEditor(last);
    Tap("Del");
    Answer(0);
    FinishSave();
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), last - 1);
    ManageScheme::ScreenStackPush(48, 0);
    // The new scheme copies the current one, which the deletion left at A.
    Tap("NewScheme");
    ASSERT_EQ(CurrentName(), "CreateScheme");
    Enter(static_cast<CreateScheme*>(Current())->m_pKeyboard.get(), "Copy");
    FinishSave();
    ASSERT_EQ(CurrentName(), "ManageScheme");
    EXPECT_EQ(Scheme(last)->GetTurnTime(), 20.0f) << "a copy of scheme k - 1, not of scheme 0";
    // The manager is back with the new scheme selected; it took the index the deleted one had.
    EXPECT_EQ(static_cast<ManageScheme*>(Current())->m_nSelected, static_cast<int32_t>(last));
}

TEST_F(SchemeScreens, TheWeaponsEditorShowsClampedCopiesAndWritesBackWhatWasNotStepped)
{
    const uint32_t i = AddUserScheme("Mine");
    // A reference to the stored scheme's own array, so later reads see what the screens wrote.
    XMFArray<WeaponSchemeData*>& w = Scheme(i)->m_WeaponData;
    ASSERT_EQ(w.GetCount(), 49u);
    // Ammunition is shown up to 10, which reads as unlimited, and delays up to 5. Values not
    // stepped go back as they were: 12 is shown as 10 and stays 12. A stored 10 is the exception
    // and comes back as the unlimited value.
    struct Slot {
        uint32_t slot, ammo, delay;
        int32_t shownAmmo, shownDelay;
        uint32_t storedAmmo, storedDelay;
    };
    const Slot slots[] = {
        {0, 12, 7, 10, 5, 12, 7},        {1, kInfinite, 2, 10, 2, kInfinite, 2}, {2, 10, 0, 10, 0, kInfinite, 0},
        {3, 3, 5, 3, 5, 3, 5},           {23, 0, 1, 0, 1, 0, 1},
    };
    for (const Slot& s : slots) {
        w[s.slot]->SetAmmo(s.ammo);
        w[s.slot]->SetTurnDelay(s.delay);
    }
    // These two are not browsed; marks in them show that accepting leaves untouched slots alone.
    w[47]->SetAmmo(77);
    w[48]->SetTurnDelay(9);
    OpenEditor(i);
    Tap("Weapons");
    ManageSchemeWeapons* m = Weapons();
    ASSERT_TRUE(m);
    for (const Slot& s : slots) {
        m->m_nWeapon = static_cast<int32_t>(s.slot);
        // The index is set directly, so the refresh that a step would cause has to be called by
        // hand.
        m->OnWeaponChanged();
        EXPECT_EQ(m->m_nAmmoShown, s.shownAmmo) << s.slot;
        EXPECT_EQ(m->m_nTurnsShown, s.shownDelay) << s.slot;
        if (s.shownAmmo == 10) {
            EXPECT_EQ(Shown("Ammo"), "Text.Inf");
        }
    }
    m->m_nWeapon = 0;
    m->OnWeaponChanged();
    Tap("SaveAndExit");
    EXPECT_EQ(CurrentName(), "EditScheme") << "browsing only: back without a save";
    EXPECT_EQ(s_writes, 0);
    for (const Slot& s : slots) {
        EXPECT_EQ(w[s.slot]->GetAmmo(), s.storedAmmo) << s.slot;
        EXPECT_EQ(w[s.slot]->GetTurnDelay(), s.storedDelay) << s.slot;
    }
    EXPECT_EQ(w[47]->GetAmmo(), 77u);
    EXPECT_EQ(w[48]->GetTurnDelay(), 9u);
    // Stepped, slot 0's ammunition leaves 12 for 9 (one left of the end).
    Tap("Weapons");
    // The stored 12 is shown as 10, so one step left gives 9 and not 11.
    Arrow("Ammo", false);
    Tap("SaveAndExit");
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    FinishSave();
    EXPECT_EQ(w[0]->GetAmmo(), 9u);
    EXPECT_EQ(w[0]->GetTurnDelay(), 7u) << "its delay was not stepped";
    // The weapon values stay although the editor's own change is then thrown away.
    ASSERT_TRUE(Editor());
    // The weapons were stored by their own accept, so discarding the editor's change cannot take
    // them back.
    Arrow("RTW", true);
    Run(Editor()->m_pBackCallback);
    Answer(0);
    EXPECT_EQ(w[0]->GetAmmo(), 9u);
    EXPECT_EQ(Scheme(i)->GetRoundsToWin(), 1u);
}

TEST_F(SchemeScreens, TheIconFollowsTheSlotAndHidesPastTheTable)
{
    const uint32_t i = AddUserScheme("Mine");
    OpenEditor(i);
    Tap("Weapons");
    ManageSchemeWeapons* m = Weapons();
    ASSERT_TRUE(m && m->m_pIcon);
    // Slot 23 is the last one here with an icon; from 24 on the sprite is switched off instead of
    // keeping the frame before.
    const struct {
        int32_t slot;
        uint8_t drawn;
        uint32_t frame;
    } cases[] = {{0, 1, 6}, {5, 1, 17}, {23, 1, 21}, {24, 0, 0}, {46, 0, 0}};
    for (const auto& c : cases) {
        m->m_nWeapon = c.slot;
        // The icon is set in the screen's update from the selected slot, so no change call is
        // needed here.
        m->Update(0);
        EXPECT_EQ(m->m_pIcon->GetEnableArray()[0], c.drawn) << c.slot;
        // A hidden icon's frame number is not looked at, so the 0 in those cases is a filler.
        if (c.drawn) {
            EXPECT_EQ(m->m_pIcon->GetFrameNumberArray()[0], c.frame) << c.slot;
        }
    }
    EXPECT_FLOAT_EQ(m->m_pIcon->GetSizeArray()[0].x, 10.0f);
}

TEST_F(SchemeScreens, AReadOnlySchemesWeaponsCanOnlyBeBrowsed)
{
    OpenEditor(0);
    Tap("Weapons");
    ASSERT_TRUE(Weapons());
    // The weapon row is left out of this list: it has to stay usable for browsing.
    for (const char* id : {"Ammo", "Turns", "SaveAndExit"}) EXPECT_EQ(Row<BaseWindow>(id)->m_bEnabled, 0) << id;
    EXPECT_EQ(Row<BaseWindow>("Weapon")->m_bEnabled, 1);
    Arrow("Weapon", true);
    EXPECT_EQ(Weapons()->m_nWeapon, 1);
    // Moving to another weapon sets the rows up again, and that must not enable them for a
    // read-only scheme.
    EXPECT_EQ(Row<BaseWindow>("Ammo")->m_bEnabled, 0);
    Run(Weapons()->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "EditScheme");
}

TEST_F(SchemeScreens, ShortAndLongWeaponArraysAreReadAndWrittenToFortyNineAtMost)
{
    // One length below the 49 entries the editor handles and one above.
    for (const uint32_t count : {30u, 60u}) {
        SCOPED_TRACE(count);
        const uint32_t i = AddUserScheme("Mine");
        XMFArray<WeaponSchemeData*>& w = Scheme(i)->m_WeaponData;
        if (count < w.GetCount()) w.Remove(count, w.GetCount() - count);
        while (w.GetCount() < count) {
            // The smart pointer ends with each turn while the array's entry is read later, so the
            // array has to hold the object itself.
            QimPtr<WeaponSchemeData> extra = CreateDataObject<WeaponSchemeData>();
            extra->SetAmmo(55);
            w.Append(extra.get());
        }
        // Entries up to 49 get 4. The appended ones from 49 on keep 55, the mark that they were
        // not written.
        for (uint32_t k = 0; k < std::min(count, 49u); ++k) w[k]->SetAmmo(4);
        OpenEditor(i);
        Tap("Weapons");
        ManageSchemeWeapons* m = Weapons();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->EntryCount(), std::min(count, 49u));
        // Slot 40 exists with 60 entries but not with 30, where the row is disabled and shows
        // dashes.
        m->m_nWeapon = 40;
        m->OnWeaponChanged();
        const bool present = count > 40;
        EXPECT_EQ(Row<BaseWindow>("Ammo")->m_bEnabled, present ? 1 : 0);
        EXPECT_EQ(Shown("Ammo"), present ? "4" : "----");
        if (present) Arrow("Ammo", true);
        Tap("SaveAndExit");
        FinishSave();
        // Accepting neither fills up a short array nor cuts a long one.
        ASSERT_EQ(w.GetCount(), count);
        if (present) {
            EXPECT_EQ(w[40]->GetAmmo(), 5u);
        }
        for (uint32_t k = 49; k < count; ++k) EXPECT_EQ(w[k]->GetAmmo(), 55u) << k;
        // The open screens hold on to this scheme, so they are cleared before it is removed, and
        // the next count gets a fresh holder.
        frontend->ClearScreenStack();
        ShowHolder();
        Profile().m_Scheme.Remove(i, 1);
    }
}

TEST_F(SchemeScreens, TheManagerOpensOnTheCurrentOrPushedSchemeWithTranslatedNamesAndWraps)
{
    const uint32_t user = AddUserScheme("Mine");
    const uint32_t count = Profile().m_Scheme.GetCount();
    struct Case {
        uint32_t current, pushed;
        int32_t selected;
    };
    // A current index other than 0 wins over the pushed one; with 0 the pushed one is taken.
    // Either is held to the last scheme: with 16 schemes, 99 and 40 both select 15.
    const Case cases[] = {{2, 5, 2}, {0, 5, 5}, {0, 99, static_cast<int32_t>(count - 1)}, {40, 0, static_cast<int32_t>(count - 1)}};
    for (const Case& c : cases) {
        Profile().SetCurrentSchemeIndex(c.current);
        ManageScheme::ScreenStackPush(48, c.pushed);
        auto* s = dynamic_cast<ManageScheme*>(Current());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_nSelected, c.selected) << c.current << " " << c.pushed;
    }
    auto* s = static_cast<ManageScheme*>(Current());
    // Name 0 is a text key with an entry in the bank, so its text is shown.
    EXPECT_STREQ(s->m_pNames->GetString(0), "Easy");
    EXPECT_STREQ(s->m_pNames->GetString(4), "FEText.CloseQuarters") << "not translatable";
    EXPECT_STREQ(s->m_pNames->GetString(user), "Mine");
    // The manager stands on the last scheme, so a step right wraps to 0 and a step left goes back
    // to the end.
    Arrow("SchemeSelect", true);
    EXPECT_EQ(s->m_nSelected, 0);
    Arrow("SchemeSelect", false);
    EXPECT_EQ(s->m_nSelected, static_cast<int32_t>(count - 1));
    // The pushed 99 opened the last scheme: the tap edits it.
    Tap("SchemeSelect");
    ASSERT_TRUE(Editor());
    // The editor holds the stored object itself, not a copy of it.
    EXPECT_EQ(Editor()->m_pStoredScheme.get(), Scheme(count - 1));
}

TEST_F(SchemeScreens, CreationStopsAtSixteenUserSchemesAndRefusesStoredNames)
{
    // Fifteen user schemes leave room for exactly one more under the limit of sixteen.
    for (int n = 0; n < 15; ++n) AddUserScheme(("S" + std::to_string(n)).c_str());
    // The marked value and the current index together show which scheme the new one copies.
    Scheme(3)->SetRetreatTime(3.0f);
    Profile().SetCurrentSchemeIndex(3);
    CreateScheme::ScreenStackPush();
    auto* c = dynamic_cast<CreateScheme*>(Current());
    ASSERT_TRUE(c && c->m_pKeyboard);
    // This screen opens its keyboard by itself; no tap is needed.
    EXPECT_FALSE(c->m_pKeyboard->IsClosed());
    Enter(c->m_pKeyboard.get(), "S4");
    // A stored name is refused on the keyboard: nothing is created and the screen stays, so the
    // next name can be typed at once.
    EXPECT_EQ(c->m_pKeyboard->m_bAcceptable, 0);
    EXPECT_EQ(samples, std::vector<int32_t>{kRefusalSample});
    EXPECT_EQ(CurrentName(), "CreateScheme");
    Enter(c->m_pKeyboard.get(), "New");
    EXPECT_TRUE(g_bSchemeCreated);
    // Fifteen built-ins and fifteen user schemes come before it, so it is number 30.
    const uint32_t made = kBuiltIns + 15;
    ASSERT_EQ(Profile().m_Scheme.GetCount(), made + 1);
    EXPECT_EQ(NameOf(made), "New");
    EXPECT_EQ(Scheme(made)->GetRetreatTime(), 3.0f) << "a copy of the current scheme";
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), made);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen") << "and no editor";
    FinishSave();
    CreateScheme::ScreenStackPush();
    // With sixteen user schemes the screen shows its message in place of a keyboard, and a tap on
    // the message leaves it.
    PopupWindow* full = Popup("MaxSchemes");
    ASSERT_TRUE(full);
    EXPECT_STREQ(full->m_Text.c_str(), "FEText.CreateMaxSchemes");
    EXPECT_FALSE(static_cast<CreateScheme*>(Current())->m_pKeyboard);
    Fire(full);
    EXPECT_EQ(CurrentName(), "Holder");
}

TEST_F(SchemeScreens, ACreatedAndEditedSchemeKeepsItsValuesThroughTheProfileFile)
{
    Profile().SetCurrentSchemeIndex(2);
    ManageScheme::ScreenStackPush(48, 0);
    Tap("NewScheme");
    Enter(static_cast<CreateScheme*>(Current())->m_pKeyboard.get(), "Ours");
    FinishSave();
    ASSERT_EQ(CurrentName(), "ManageScheme");
    const uint32_t ours = kBuiltIns;
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), ours);
    // Never edited below, so finding it in the file shows that the copied values are saved along
    // with the edited ones.
    const float copiedRetreat = Scheme(2)->GetRetreatTime();
    Tap("SchemeSelect");
    ASSERT_TRUE(Editor());
    while (Editor()->m_nTurnTimeIndex != 3) Arrow("TT", true);
    // Changed in the stored scheme behind the open editor, so the random time found later can only
    // come from the editor's row.
    Scheme(ours)->SetMineDetonateTime(0);
    while (Editor()->m_nMineDetonateIndex != 4) Arrow("MDT", true);
    EXPECT_EQ(Shown("MDT"), "FEText.MineRandom");
    Tap("Weapons");
    // Two steps right from weapon 0 select slot 2, the one read back from the file.
    Arrow("Weapon", true, 2);
    while (Weapons()->m_nAmmoShown != 3) Arrow("Ammo", true);
    // Two accepts are needed: this one stores the weapons and returns to the editor, the next
    // stores the editor's own rows.
    Tap("SaveAndExit");
    FinishSave();
    ASSERT_TRUE(Editor());
    Tap("SaveAndExit");
    FinishSave();
    EXPECT_EQ(CurrentName(), "ManageScheme");
    // A new object filled from the file, so the values below come from the disk and not from the
    // profile in memory.
    QimPtr<SaveGameData> file = CreateDataObject<SaveGameData>();
    SaveData::LoadSaveGame(file);
    ASSERT_EQ(SaveData::GetStatus(), SaveData::kStatusOk);
    ASSERT_EQ(file->m_Scheme.GetCount(), kBuiltIns + 1);
    const SchemeData* back = file->m_Scheme[ours];
    EXPECT_STREQ(back->GetSchemeName()->GetName().c_str(), "Ours");
    // Choice 3 of the turn times, where the loop above stopped.
    EXPECT_EQ(back->GetTurnTime(), 45.0f);
    EXPECT_EQ(back->GetMineDetonateTime(), kInfinite);
    EXPECT_EQ(back->m_WeaponData[2]->GetAmmo(), 3u);
    EXPECT_EQ(back->GetRetreatTime(), copiedRetreat);
    EXPECT_EQ(back->GetReadOnly(), false);
    EXPECT_EQ(file->GetCurrentSchemeIndex(), ours);
}

}  // namespace
