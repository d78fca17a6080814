// The game styles screen on a front end of its own over the built-in profile, and its weapon
// editor window: the editor's steps and digit frames, the stored values as option positions and
// back, applying, the modified state, the style limit, choosing by name, read-only styles, the
// weapon editors and their padlocks, leaving and the created-style message, and the road from
// the options menu to style creation.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "game/screens/schemes/CreateScheme.h"
#include "game/screens/shop/ManageStyleScreen.h"
#include "game/screens/options/OptionsScreen.h"
#include "tests/game/screens/InMatchMenuTest.h"

namespace {

// User styles are added after the built-in ones, so the first one created in a test gets index 15
// and kBuiltIns + 3 is the fourth.
constexpr uint32_t kBuiltIns = 15;
// All bits set. Besides the random mine time, the tests store it as a weapon's ammo, where the
// editor reads the same bits as the signed value -1, infinite.
constexpr uint32_t kRandomMine = 0xFFFFFFFFu;

// Packs red into the top byte and alpha into the lowest, so an expected colour reads as
// 0xRRGGBBAA. Each channel is widened before its shift because a byte promoted to int would reach
// the sign bit when shifted by 24.
uint32_t Rgba(const XMath::XColor4ub& c)
{
    return static_cast<uint32_t>(c.r) << 24 | static_cast<uint32_t>(c.g) << 16 | static_cast<uint32_t>(c.b) << 8 | c.a;
}

// Both step functions are called without a screen. A limit of 0 means the full cycle: 8 gives 9, 9
// gives -1 and -1 gives 0. With a limit the top value wraps straight to 0, so infinite is never
// stepped into, only out of.
TEST(StaticWeaponEditSteps, AmmoAndDelayFollowTheirCycles)
{
    struct Case {
        int32_t ammo, limit, want;
    };
    const Case ammo[] = {
        {-1, 0, 0}, {0, 0, 1}, {8, 0, 9}, {9, 0, -1},  // 0..9, infinite, 0
        {0, 2, 1},  {1, 2, 2}, {2, 2, 0}, {-1, 2, 0},  // 0, 1, 2, 0; infinite from a style gives 0
        {0, 1, 1},  {1, 1, 0}, {3, 3, 0},              // the limits in use
        {12, 0, 13}, {INT_MAX, 0, 0}, {INT_MAX, 3, 0},  // outside the cycle it counts on, without overflow
    };
    for (const Case& c : ammo)
        EXPECT_EQ(StaticWeaponEdit::NextAmmo(c.ammo, c.limit), c.want) << c.ammo << " limit " << c.limit;
    // Delay has no infinite state, so 9 wraps directly to 0. The wrap happens at exactly 9: a
    // stored 12 goes on to 13, and only INT_MAX, which cannot be incremented, falls back to 0.
    const std::pair<int32_t, int32_t> delay[] = {{0, 1}, {8, 9}, {9, 0}, {12, 13}, {INT_MAX, 0}};
    for (auto [from, to] : delay) EXPECT_EQ(StaticWeaponEdit::NextDelay(from), to) << from;
}

class ManageStyleScreenTest : public InMatchMenuTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since the lines after it switch its flow and front
        // end from the match to the front end state.
        InMatchMenuTest::SetUp();
        m_flow->m_eState = kGameFlowFrontEnd;
        frontend->m_bInMatch = 0;
        ASSERT_EQ(LoadMemory("style art", KindBundle({NewSheet("festuff").get(), NewSheet("ScreenButtons").get(),
                                                      NewSheet("feSlider").get(), NewSheet("WindowBox").get(),
                                                      NewSheet("feButtons").get(), NewSheet("SelectBack").get()})),
                  S_OK);
        // The expected indices and counts below build on this number, so a changed built-in
        // profile stops each test here instead of failing later in confusing ways.
        ASSERT_EQ(Profile().m_Scheme.GetCount(), kBuiltIns);
        // Style 1 is read-only. Tests that edit something make a style of their own current before
        // opening the screen.
        Profile().SetCurrentSchemeIndex(1);
        // Puts a screen underneath, so that leaving the style screen has somewhere to return to;
        // the leaving test expects to land on "Holder".
        ShowHolder();
    }
    void TearDown() override
    {
        // The flag is a global that outlives the fixture. Without the reset, a test that stopped
        // between setting it and opening the screen would make the created-style message appear in
        // the next test.
        g_bSchemeCreated = false;
        InMatchMenuTest::TearDown();
    }

    SaveGameData& Profile() const { return *g_pGameDataMan->GetSaveGameData(); }
    SchemeData* Scheme(uint32_t i) const { return Profile().m_Scheme[i]; }
    uint32_t AddUserScheme(const char* pName) { return g_pGameDataMan->CreateUserScheme(pName); }
    // Returns null if the style screen did not end up on top, which is why callers assert on the
    // result before using it.
    ManageStyleScreen* Open()
    {
        ManageStyleScreen::ScreenStackPush();
        return Screen();
    }
    // Looks at the current screen on each call and gives null when another one is on top, for
    // example while the save screen is showing.
    ManageStyleScreen* Screen() const { return dynamic_cast<ManageStyleScreen*>(Current()); }
    // Searches the overlay before the pages, so an overlay window wins if both hold the same id.
    // The result is null without a current screen, without a match, or when the window found is
    // not a T.
    template <class T = BaseWindow>
    T* Find(const char* pId) const
    {
        if (!Current()) return nullptr;
        BaseWindow* w = Current()->m_pOverlayRoot->FindWindow(pId);
        if (!w) w = Current()->m_pPageRoot->FindWindow(pId);
        return dynamic_cast<T*>(w);
    }
    OptionMenuItem* Option(uint32_t n) const { return Screen() ? Screen()->m_Options[n].pItem : nullptr; }
    // The placeholder text turns a missing row into a readable mismatch instead of a null
    // dereference.
    std::string Shown(uint32_t n) const { return Option(n) ? Option(n)->m_Value.c_str() : "<none>"; }
    // Indexed by weapon number, not by position in the editor table; weapons without an editor
    // give null.
    StaticWeaponEdit* Editor(uint32_t w) const { return Screen() ? Screen()->m_Weapons[w].pEditor : nullptr; }
    // One arrow step of the option's row and its callback.
    void Arrow(uint32_t n, bool right)
    {
        OptionMenuItem* row = Option(n);
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(row) << n;
        row->Update(0);
        right ? row->OnRight() : row->OnLeft();
        frontend->Update(0);
    }
    // A window that cannot be found also counts as disabled, so false covers both cases.
    bool Enabled(const char* pId) const
    {
        BaseWindow* w = Find(pId);
        return w && w->m_bEnabled;
    }
    // The step count is bounded so that a save that never finishes shows up as a wrong screen name
    // in the caller rather than as an endless loop.
    void FinishSave()
    {
        for (int i = 0; i < 6 && CurrentName() == "AutoSaveScreen"; ++i) Step();
    }
};

// Most options take the last table value not above the stored one: turn time 45.5 gives position
// 3, which is 45. Below the table the first position is used and above it the last, so 1e20 gives
// 5, while NaN gives 0. Some options differ: 2 magnets select position 0, and 2 drums select
// position 1.
TEST_F(ManageStyleScreenTest, StoredValuesBecomePositionsAndThoseTheTableValues)
{
    QimPtr<SchemeData> s = CreateDataObject<SchemeData>();
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(SchemeData*);
        uint32_t option;
        int32_t want;
    };
    const Case cases[] = {
        {"crate 5", [](SchemeData* p) { p->SetWeaponCrateChancePC(5); }, 10, 1},
        {"crate 20", [](SchemeData* p) { p->SetWeaponCrateChancePC(20); }, 10, 2},
        {"crate 4", [](SchemeData* p) { p->SetWeaponCrateChancePC(4); }, 10, 0},
        {"mines random", [](SchemeData* p) { p->SetMineDetonateTime(kRandomMine); }, 16, 4},
        {"mines 7", [](SchemeData* p) { p->SetMineDetonateTime(7); }, 16, 3},
        {"mines 2", [](SchemeData* p) { p->SetMineDetonateTime(2); }, 16, 2},
        {"turn 45.5", [](SchemeData* p) { p->SetTurnTime(45.5f); }, 1, 3},
        {"turn 10", [](SchemeData* p) { p->SetTurnTime(10.0f); }, 1, 0},
        {"turn negative", [](SchemeData* p) { p->SetTurnTime(-30.0f); }, 1, 0},
        {"turn 1e20", [](SchemeData* p) { p->SetTurnTime(1e20f); }, 1, 5},
        {"round NaN", [](SchemeData* p) { p->SetRoundTime(std::numeric_limits<float>::quiet_NaN()); }, 2, 0},
        {"retreat 4", [](SchemeData* p) { p->SetRetreatTime(4.0f); }, 3, 1},
        {"retreat inf", [](SchemeData* p) { p->SetRetreatTime(INFINITY); }, 3, 2},
        {"wins 2", [](SchemeData* p) { p->SetRoundsToWin(2); }, 0, 1},
        {"wins 5", [](SchemeData* p) { p->SetRoundsToWin(5); }, 0, 2},
        {"health 10", [](SchemeData* p) { p->SetHealthPerPellum(10); }, 4, 0},
        {"health 199", [](SchemeData* p) { p->SetHealthPerPellum(199); }, 4, 2},
        {"magnets 2", [](SchemeData* p) { p->SetMagnetsOnLand(2); }, 14, 0},
        {"magnets 1", [](SchemeData* p) { p->SetMagnetsOnLand(1); }, 14, 1},
        {"fort 7", [](SchemeData* p) { p->SetGameType(7); }, 7, 1},
        {"drums 2", [](SchemeData* p) { p->SetNumberOfDrums(2); }, 17, 1},
    };
    for (const Case& c : cases) {
        // Each case gets a new object, so a value set by one case cannot influence the next.
        QimPtr<SchemeData> fresh = CreateDataObject<SchemeData>();
        c.set(fresh.get());
        EXPECT_EQ(ManageStyleScreen::LoadIndex(c.option, *fresh), c.want) << c.what;
    }
    // Back: the table value at the position.
    ManageStyleScreen::StoreIndex(10, 1, s.get());
    EXPECT_EQ(s->GetWeaponCrateChancePC(), 5u);
    ManageStyleScreen::StoreIndex(16, 4, s.get());
    EXPECT_EQ(s->GetMineDetonateTime(), kRandomMine);
    ManageStyleScreen::StoreIndex(1, 3, s.get());
    EXPECT_EQ(s->GetTurnTime(), 45.0f);
    // Loading and storing do not always round trip: a stored 2 loads as position 1, and position 1
    // stores 4.
    ManageStyleScreen::StoreIndex(17, 1, s.get());
    EXPECT_EQ(s->GetNumberOfDrums(), 4u);
}

// The style is filled with values that mostly lie between table entries, to show that they are
// snapped for display at once but rewritten in the style only on applying.
TEST_F(ManageStyleScreenTest, ApplyingWritesEveryOptionFromItsTableAndTheWeapons)
{
    const uint32_t i = AddUserScheme("Mine");
    SchemeData* s = Scheme(i);
    s->SetTurnTime(50.0f);
    s->SetNumberOfDrums(2);
    s->SetMagnetsOnLand(2);
    s->SetGameType(3);
    s->SetWeaponCrateChancePC(5);
    s->SetHealthCrateChancePC(20);
    s->SetMineDetonateTime(kRandomMine);
    s->SetRetreatTime(4.0f);
    // Infinite ammo on a weapon whose limit is 2, a value its own cycle cannot produce.
    s->m_WeaponData[23]->SetAmmo(kRandomMine);
    Profile().SetCurrentSchemeIndex(i);
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(Shown(10), "FEText.CrateIcon1");
    EXPECT_EQ(Shown(16), "???");
    EXPECT_EQ(Shown(1), "45");
    EXPECT_EQ(Shown(3), "3");
    // Snapping is not an edit: the turn time shows 45 while the style still holds 50, and the
    // screen counts as unmodified.
    EXPECT_FALSE(screen->m_bModified);
    EXPECT_FALSE(screen->m_pForwardCallback) << "no edits, no forward button";
    // One weapon edited: ammo of weapon 23 (limit 2) from infinite to 0.
    ASSERT_TRUE(Editor(23));
    Fire(Editor(23), StaticWeaponEdit::kAmmoHotSpot);
    EXPECT_EQ(screen->m_Weapons[23].nAmmo, 0);
    EXPECT_TRUE(screen->m_bModified);
    // The forward callback exists only while there are edits, so it must be checked before it is
    // run.
    ASSERT_TRUE(screen->m_pForwardCallback);
    Run(screen->m_pForwardCallback);
    // Applying writes every option, not just the edited ones. Only a weapon was touched here, yet
    // the turn time goes from 50 to 45 and the health crate chance from 20 to 15.
    EXPECT_EQ(s->GetTurnTime(), 45.0f);
    EXPECT_EQ(s->GetNumberOfDrums(), 4u);
    EXPECT_EQ(s->GetMagnetsOnLand(), 0u);
    EXPECT_EQ(s->GetGameType(), 1u);
    EXPECT_EQ(s->GetWeaponCrateChancePC(), 5u) << "unchanged at a table value";
    EXPECT_EQ(s->GetHealthCrateChancePC(), 15u);
    EXPECT_EQ(s->GetMineDetonateTime(), kRandomMine);
    EXPECT_EQ(s->GetRetreatTime(), 3.0f);
    EXPECT_EQ(s->m_WeaponData[23]->GetAmmo(), 0u);
    // The applied values become the new baseline, so the modified state ends and the forward
    // callback goes away.
    EXPECT_FALSE(screen->m_bModified);
    EXPECT_FALSE(screen->m_pForwardCallback);
}

TEST_F(ManageStyleScreenTest, AnEditAndItsUndoingLeaveTheModifiedStateAndTheButtonsFollow)
{
    Profile().SetCurrentSchemeIndex(AddUserScheme("Mine"));
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(Enabled("DeleteButton"));
    EXPECT_TRUE(Enabled("CreateButton"));
    EXPECT_TRUE(Enabled("Change Style"));
    // One step right and one step left return to the loaded position. The modified state follows
    // the comparison with that position and is not a flag that sticks after the first input.
    Arrow(1, true);
    EXPECT_TRUE(screen->m_bModified);
    EXPECT_TRUE(screen->m_Options[1].bChanged);
    EXPECT_TRUE(screen->m_pForwardCallback);
    // Deleting, creating and changing styles are all blocked while an edit is pending.
    EXPECT_FALSE(Enabled("DeleteButton"));
    EXPECT_FALSE(Enabled("CreateButton"));
    EXPECT_FALSE(Enabled("Change Style"));
    // A changed value is drawn in opaque light green; undoing the change restores white.
    EXPECT_EQ(Rgba(Option(1)->m_ValueColour), 0x64FF64FFu);
    Arrow(1, false);
    EXPECT_FALSE(screen->m_bModified);
    EXPECT_FALSE(screen->m_Options[1].bChanged);
    EXPECT_FALSE(screen->m_pForwardCallback);
    EXPECT_TRUE(Enabled("DeleteButton"));
    EXPECT_EQ(Rgba(Option(1)->m_ValueColour), 0xFFFFFFFFu);
}

TEST_F(ManageStyleScreenTest, SixteenEditableStylesDisableCreateAndADeletionSavesAndEnablesIt)
{
    // Sixteen user styles reach the limit, giving 31 styles in all with indices 15 to 30.
    for (int k = 0; k < 16; ++k) AddUserScheme(("S" + std::to_string(k)).c_str());
    Profile().SetCurrentSchemeIndex(kBuiltIns + 3);
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(Enabled("CreateButton"));
    EXPECT_TRUE(Enabled("DeleteButton"));
    Fire(Find("DeleteButton"));
    ASSERT_TRUE(Question());
    EXPECT_EQ(Question()->m_Id, "DeletePopup");
    // Taken before the answer, so the later check proves that the deletion caused exactly one
    // write.
    const int writes = s_writes;
    Answer(0);
    EXPECT_EQ(Profile().m_Scheme.GetCount(), kBuiltIns + 15);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    FinishSave();
    EXPECT_EQ(s_writes, writes + 1);
    EXPECT_EQ(CurrentName(), "ManageStyleScreen");
    EXPECT_TRUE(Enabled("CreateButton"));
    // Index 18 held "S3"; once it is removed, "S4" moves down into 18 and the current index stays
    // unchanged.
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), kBuiltIns + 3) << "the next style took the place";
}

TEST_F(ManageStyleScreenTest, TheChooserMakesTheFirstStyleOfTheNameCurrent)
{
    // The twins share a name and differ in turn time, so the value shown tells which of them is
    // loaded.
    const uint32_t a = AddUserScheme("Twin");
    Scheme(a)->SetTurnTime(15.0f);
    const uint32_t b = AddUserScheme("Twin");
    Scheme(b)->SetTurnTime(90.0f);
    Profile().SetCurrentSchemeIndex(b);
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(Shown(1), "90");
    const int32_t second = screen->m_nSelected;
    ASSERT_GE(second, 1);
    EXPECT_EQ(screen->m_pNames->GetString(static_cast<uint32_t>(second)), std::string("Twin"));
    // The selection has not moved, but it is resolved by name and the first match wins, so the
    // current style changes from the second twin to the first.
    screen->OnChangeStyle();
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), a);
    screen->m_nSelected = 1000;  // outside the list: ignored
    screen->OnChangeStyle();
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), a);
    Option(1)->Update(0);
    EXPECT_EQ(Shown(1), "15");
}

TEST_F(ManageStyleScreenTest, AReadOnlyStyleTakesNoInput)
{
    ASSERT_TRUE(Scheme(1)->GetReadOnly());
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(Enabled("DeleteButton"));
    EXPECT_TRUE(Enabled("CreateButton"));
    // Rows stay present and only lose their input, so both existence and the disabled state are
    // checked.
    for (uint32_t n = 0; n < ManageStyleScreen::kOptionCount; ++n) {
        ASSERT_TRUE(Option(n)) << n;
        EXPECT_FALSE(Option(n)->m_bEnabled) << n;
    }
    for (const auto& e : ManageStyleScreen::kWeaponEditorTable) {
        ASSERT_TRUE(Editor(e.nWeapon)) << e.nWeapon;
        EXPECT_FALSE(Editor(e.nWeapon)->m_bEnabled) << e.nWeapon;
        // The hot spot is examined after a frame update of its editor, so the check covers the
        // state the editor keeps while running.
        Editor(e.nWeapon)->FrameUpdate(0);
        EXPECT_FALSE(Editor(e.nWeapon)->FindHotSpot(StaticWeaponEdit::kAmmoHotSpot)->bEnabled);
    }
}

TEST_F(ManageStyleScreenTest, FortySevenEditorsOnTheirPagesAndTheShopWeaponsPadlocked)
{
    // Set before the screen is opened; it is the reason weapon 34 is unlocked in the table of
    // locks below.
    g_pGameDataMan->SetLockFlag(14);  // the Vorsheen bought
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    std::set<int32_t> seen;
    for (const auto& e : ManageStyleScreen::kWeaponEditorTable) seen.insert(e.nWeapon);
    // The set drops duplicates, so its size proves 47 different weapons and not merely 47 table
    // rows.
    EXPECT_EQ(seen.size(), 47u);
    EXPECT_FALSE(seen.count(42) || seen.count(43));
    EXPECT_FALSE(Editor(42));
    EXPECT_FALSE(Editor(43));
    EXPECT_EQ(Find("Weapon 34"), Editor(34));
    // Columns -160.. 160 step 80, rows 40 and -40, on screen page weapon page + 5.
    const StaticWeaponEdit* hhg = Editor(18);  // page 3, row 1, column 2
    ASSERT_TRUE(hhg);
    // Weapon page 3 becomes screen page 8. Column 2 lies at -160 + 2 * 80 = 0 within the page, and
    // with pages 480 wide the editor's x is 8 * 480 = 3840.
    EXPECT_EQ(screen->m_Weapons[18].nPage, 8);
    EXPECT_EQ(hhg->m_Position.x, 0.0f + 8 * 480.0f);
    EXPECT_EQ(hhg->m_Position.y, -40.0f);
    const std::pair<int32_t, bool> locks[] = {{4, true},  {18, true},  {16, true}, {30, true},
                                              {33, true}, {34, false}, {0, false}, {25, false}};
    for (auto [w, locked] : locks) EXPECT_EQ(Editor(w)->m_bLocked != 0, locked) << w;
    // The limits differ by weapon, and 0 stands for no limit, as in NextAmmo.
    EXPECT_EQ(Editor(23)->m_nAmmoLimit, 2);
    EXPECT_EQ(Editor(36)->m_nAmmoLimit, 3);
    EXPECT_EQ(Editor(24)->m_nAmmoLimit, 1);
    EXPECT_EQ(Editor(0)->m_nAmmoLimit, 0);
    // The hot spots: delay 28.56 x 26.68 at (-19, -26), ammo 33.6 x 25.3 at (18, -26).
    const WindowHotSpot* delay = hhg->GetHotSpots().data();
    // Checked before the entries are read: index 0 is the delay spot and index 1 the ammo spot.
    ASSERT_EQ(hhg->GetHotSpots().size(), 2u);
    EXPECT_FLOAT_EQ(delay[0].fHalfWidth * 2, 28.56f);
    EXPECT_FLOAT_EQ(delay[0].fHalfHeight * 2, 26.68f);
    EXPECT_EQ(delay[0].offset.x, -19.0f);
    EXPECT_FLOAT_EQ(delay[1].fHalfWidth * 2, 33.6f);
    EXPECT_FLOAT_EQ(delay[1].fHalfHeight * 2, 25.3f);
    EXPECT_EQ(delay[1].offset.x, 18.0f);
    EXPECT_EQ(delay[1].offset.y, -26.0f);
}

TEST_F(ManageStyleScreenTest, TheEditorsStepTheScreensValuesAndShowTheirFrames)
{
    Profile().SetCurrentSchemeIndex(AddUserScheme("Mine"));
    // Both values lie outside the digits 0 to 9, so the frames cannot simply equal the stored
    // numbers.
    Scheme(Profile().GetCurrentSchemeIndex())->m_WeaponData[0]->SetAmmo(kRandomMine);
    Scheme(Profile().GetCurrentSchemeIndex())->m_WeaponData[0]->SetTurnDelay(12);
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    StaticWeaponEdit* e = Editor(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetAmmoFrame(), 10u) << "infinity";
    // Only the picture is clamped. The value behind it stays 12, which is why the next click gives
    // 13 and not 0.
    EXPECT_EQ(e->GetDelayFrame(), 9u) << "the last digit for a delay past 9";
    Fire(e, StaticWeaponEdit::kDelayHotSpot);
    EXPECT_EQ(screen->m_Weapons[0].nDelay, 13) << "counts on";
    EXPECT_TRUE(screen->m_Weapons[0].bDelayChanged);
    // The changed mark is kept in the screen's weapon entry and in the editor, separately for
    // delay and ammo; a click on one leaves the other unmarked.
    EXPECT_TRUE(e->m_bDelayChanged);
    EXPECT_FALSE(e->m_bAmmoChanged);
    Fire(e, StaticWeaponEdit::kAmmoHotSpot);
    EXPECT_EQ(screen->m_Weapons[0].nAmmo, 0);
    EXPECT_EQ(e->GetAmmoFrame(), 0u);
    EXPECT_TRUE(e->m_bAmmoChanged);
}

// Answer 0 confirms leaving and answer 1 stays. Leaving saves the profile in either case, but
// edits that were not applied never reach the style.
TEST_F(ManageStyleScreenTest, LeavingAsksOnlyWithEditsAndSaves)
{
    Profile().SetCurrentSchemeIndex(AddUserScheme("Mine"));
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    Arrow(17, true);
    Run(screen->m_pBackCallback);
    ASSERT_TRUE(Question());
    EXPECT_EQ(Question()->m_Id, "Confirm");
    Answer(1);  // no: stays
    EXPECT_EQ(CurrentName(), "ManageStyleScreen");
    const int writes = s_writes;
    // The refusal kept the edit, so going back asks a second time.
    Run(Screen()->m_pBackCallback);
    Answer(0);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
    FinishSave();
    EXPECT_EQ(CurrentName(), "Holder");
    EXPECT_EQ(s_writes, writes + 1);
    // The arrow moved only the screen's position for the drums; the style keeps the 4 it had.
    EXPECT_EQ(Scheme(Profile().GetCurrentSchemeIndex())->GetNumberOfDrums(), 4u) << "the edit dropped";
    // Without edits it leaves at once.
    ASSERT_TRUE(Open());
    Run(Screen()->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
}

TEST_F(ManageStyleScreenTest, TheRoadFromTheOptionsMenuToStyleCreationAndTheMessageOnce)
{
    OptionsScreen::ScreenStackPush();
    ASSERT_TRUE(Find("ManageStyles"));
    // Goes through the real buttons rather than Open, so the links between the three screens are
    // tested as well.
    Fire(Find("ManageStyles"));
    ASSERT_TRUE(Screen()) << CurrentName();
    Fire(Find("CreateButton"));
    EXPECT_EQ(CurrentName(), "CreateScheme");
    // A style made: the screen shows the message once and clears the byte.
    g_bSchemeCreated = true;
    Profile().SetCurrentSchemeIndex(AddUserScheme("Fresh"));
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    // Opening the screen consumes the flag, so the second opening below shows no message.
    EXPECT_FALSE(g_bSchemeCreated);
    ASSERT_TRUE(Question());
    EXPECT_EQ(Question()->m_Id, "StyleCreated");
    frontend->ClearCurrentScreen();
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Question());
}

TEST_F(ManageStyleScreenTest, ABadCurrentIndexOrNoStylesAtAllReadNothing)
{
    AddUserScheme("Mine");
    // Only 16 styles exist, so 100 is out of range and opening the screen has to replace it.
    Profile().SetCurrentSchemeIndex(100);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), kBuiltIns) << "the first editable style";
    frontend->ClearCurrentScreen();
    Profile().m_Scheme.Remove(0, Profile().m_Scheme.GetCount());
    // With the list empty there is no editable style to fall back to, and the index becomes 0
    // although no style stands there.
    Profile().SetCurrentSchemeIndex(0xFFFFFFFFu);
    ManageStyleScreen* screen = Open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 0u);
    EXPECT_EQ(screen->m_pNames->GetCount(), 0u);
    // Deleting needs a style and is off, while creating stays available as the way out of an empty
    // list.
    EXPECT_FALSE(Enabled("DeleteButton"));
    EXPECT_TRUE(Enabled("CreateButton"));
    EXPECT_FALSE(Option(0)->m_bEnabled);
    // Choosing from an empty name list must do nothing, and leaving must still reach the save
    // screen.
    screen->OnChangeStyle();
    Run(screen->m_pBackCallback);
    EXPECT_EQ(CurrentName(), "AutoSaveScreen");
}

}  // namespace
