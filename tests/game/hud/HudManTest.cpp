// The HUD manager's element table and block: which bits each call leaves, what is drawn for the
// local and a remote player, the weapon panel against the cursor, hiding and showing the whole
// HUD, the snapshot block's layout and the blocks a restore refuses, and the redraw after one.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/ActivityMan.h"
#include "game/framework/TaskMan.h"
#include "game/hud/HudMan.h"
#include "game/world/Camera.h"
#include "net/NetworkMan.h"
#include "net/session/tNetPlayer.h"
#include "src/app/AppRandom.h"
#include "tests/game/actors/TestPellums.h"
#include "tests/game/GameTestTasks.h"
#include "tests/game/TestTeams.h"
#include "tests/net/async/AsyncMatchScope.h"

namespace {

// Builds the expected mask from element or creature numbers: {1, 3} gives 2 | 8 = 0xA. Each number
// must be below 32, since a wider shift of a 32-bit value is undefined.
uint32_t Bits(std::initializer_list<uint32_t> ids)
{
    uint32_t m = 0;
    for (uint32_t id : ids) m |= 1u << id;
    return m;
}

// The HUD is a plain member, while the creature and team managers are created only by the tests
// that need them, so both pointers may be empty at any point.
class HudManTest : public GameTest {
protected:
    void TearDown() override
    {
        // The HUD outlives this function as a member of the fixture, so its child tasks are taken
        // from the task manager and it is shut down here, before GameTest::TearDown runs.
        if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(&m_hud);
        m_hud.Shutdown();
        // The creatures are removed while their manager still exists; its pointer is released only
        // afterwards.
        if (m_pellums) RemoveTestPellums(*m_pellums);
        m_teams = nullptr;
        m_pellums = nullptr;
        GameTest::TearDown();
    }
    // That many creatures, the first of them the current one.
    void MakeCreatures(uint32_t count)
    {
        m_pellums = static_cast<PellumMan*>(CreateTaskObject(CLSID_PellumMan));
        // A failed assertion in a helper returns from the helper only; the calling test goes on.
        ASSERT_TRUE(m_pellums);
        for (uint32_t n = 0; n < count; ++n) AddTestPellum(*m_pellums, int32_t(n % 2)).SetHealth(100);
        // Selecting comes after adding, because index 0 has to exist. Several tests rely on
        // creature 0 being the current one.
        m_pellums->SelectPellum(0);
    }
    Pellum& Creature(uint32_t n) { return *m_pellums->GetPellum(n); }
    std::vector<uint8_t> Save()
    {
        std::vector<uint8_t> block(m_hud.GetStateSize());
        // The size announced beforehand and the number of bytes written must agree, or the buffer
        // would be too small or end in bytes never written.
        EXPECT_EQ(m_hud.SaveState(block.data()), block.size());
        return block;
    }
    // Offsets are in bytes and the word is copied in the machine's own byte order. At least four
    // bytes must remain from the offset on; 260 is the highest used here, in a block of 265.
    static void Put(std::vector<uint8_t>& block, size_t at, uint32_t value) { std::memcpy(&block[at], &value, 4); }
    static uint32_t Get(const std::vector<uint8_t>& block, size_t at)
    {
        uint32_t v;
        std::memcpy(&v, &block[at], 4);
        return v;
    }

    QimPtr<PellumMan> m_pellums;
    QimPtr<TeamLogic> m_teams;
    HudMan m_hud;
};

// A slot is three words with its value in the middle one, so slot k has its value at byte 12k + 4:
// elements at 4, labels at 16, damage numbers at 28, the panel's kind at 52, the time at 64 and
// the sixteen activities from 76 to 256. The 22 slots take 264 bytes, and one more byte makes 265.
TEST_F(HudManTest, TheBlockHoldsTheMasksTheKindTheTimeAndTheActivitiesInTwelveByteSlots)
{
    MakeCreatures(3);
    m_hud.ShowElement(kHudElementWindBar);
    m_hud.ShowElement(kHudElementTeamBars);
    m_hud.ShowCreatureElement(kHudCreatureLabel, 2);
    m_hud.ShowCreatureElement(kHudCreatureDamage, 1);
    // m_nPanelTouch is the kind the touch will yield; the call with -1 accepts whatever kind comes
    // and stores it, which puts 17 into the block.
    m_hud.m_nPanelTouch = 17;
    m_hud.WeaponPanelTouch(nullptr, -1);
    m_hud.Update(1234);
    const std::vector<uint8_t> block = Save();
    ASSERT_EQ(block.size(), 265u);
    EXPECT_EQ(Get(block, 4), 0xAu) << "elements 1 and 3";
    EXPECT_EQ(Get(block, 16), 4u) << "creature 2's label";
    EXPECT_EQ(Get(block, 28), 2u) << "creature 1's damage number";
    EXPECT_EQ(Get(block, 52), 17u);
    EXPECT_EQ(Get(block, 64), 1234u);
    // No activity is held by any of the sixteen creature slots, which the block writes as -1 in
    // each.
    for (size_t n = 0; n < 16; ++n) EXPECT_EQ(Get(block, 76 + 12 * n), 0xFFFFFFFFu) << n;
    // Every other word is spare, and so is the whole fourth slot.
    for (size_t at : {0, 8, 12, 20, 24, 32, 36, 40, 44, 48, 56, 60, 68, 72, 80, 84, 248, 252, 260})
        EXPECT_EQ(Get(block, at), kStateGuardWord) << at;
    EXPECT_TRUE(m_hud.CheckState(block.data()));
}

TEST_F(HudManTest, ARestoreRefusesSpareWordsLabelsPastTheCreaturesKindsAndActivityIdsOutOfRange)
{
    MakeCreatures(3);
    // Each case starts from a copy of this block and changes one word, so a refusal can only come
    // from that word.
    const std::vector<uint8_t> good = Save();
    // With three creatures, bits 0 to 2 are the valid labels and damage numbers, so 1 << 2 passes
    // and 1 << 3 does not. The element mask takes even bit 31, kinds end at 48, and the time may
    // be anything. An activity id may be 7 but neither 0 nor -2; byte 256 is the last activity, 76
    // + 12 x 15.
    const struct {
        size_t at;
        uint32_t value;
        bool taken;
    } kCases[] = {
        {0, 0, false},            {8, 1, false},           {40, 0, false},          {260, 0, false},
        {16, 1u << 2, true},      {16, 1u << 3, false},    {28, 1u << 2, true},     {28, 1u << 31, false},
        {4, 1u << 31, true},      {52, 48, true},          {52, 49, false},         {52, uint32_t(-2), false},
        {76, 7, true},            {76, 0, false},          {256, uint32_t(-2), false}, {64, 0xFFFFFFFFu, true},
    };
    for (const auto& c : kCases) {
        std::vector<uint8_t> block = good;
        Put(block, c.at, c.value);
        EXPECT_EQ(m_hud.CheckState(block.data()), c.taken) << "byte " << c.at << " = " << c.value;
    }
}

TEST_F(HudManTest, ShowingAShownElementDoesNothingAndIdsOfThirtyTwoOrMoreAreIgnored)
{
    m_hud.ShowElement(kHudElementCursor);
    HudSpriteRecord& cursor = m_hud.GetRecord(HudMan::kCursorRecord);
    EXPECT_TRUE(m_hud.IsCursorShown());
    // The sprite is cleared by hand while its bit stays set, so a second drawing would be seen by
    // the flag coming back.
    cursor.visible = 0;
    m_hud.ShowElement(kHudElementCursor);
    EXPECT_FALSE(m_hud.IsCursorShown()) << "already shown: not drawn again";
    EXPECT_EQ(m_hud.GetElementMask(), Bits({5, 11, 19})) << "the cursor brings the weapon button and the donkey";
    // The mask has 32 bits. Were these ids reduced modulo 32, 32 would set bit 0 and 200 would set
    // bit 8; 25 fits and is recorded even though nothing else is asked of it.
    m_hud.ShowElement(32);
    m_hud.ShowElement(200);
    m_hud.HideElement(40);
    m_hud.ShowElement(25);
    EXPECT_EQ(m_hud.GetElementMask(), Bits({5, 11, 19, 25}));
}

TEST_F(HudManTest, TheCursorAskedForUnderTheOpenPanelComesWhenThePanelCloses)
{
    m_hud.ShowElement(kHudElementFireButton);
    m_hud.ShowElement(kHudElementFuseButton);
    m_hud.ShowElement(kHudElementMagnetButton);
    // Opening the panel sets bit 0, its own, and brings others with it; only the fire and fuse
    // buttons are taken out, so 14 is still there in the mask.
    m_hud.ShowWeaponPanel(0);
    EXPECT_TRUE(m_hud.m_bWeaponPanelOpen);
    EXPECT_EQ(m_hud.GetElementMask(), Bits({0, 1, 3, 11, 14})) << "the fire and fuse buttons leave, the magnet's bit stays";
    // The request leaves neither a bit nor a sprite behind while the panel is open, yet it is
    // remembered: the dismissal below sets the bit and draws the cursor.
    m_hud.ShowElement(kHudElementCursor);
    EXPECT_FALSE(m_hud.IsShown(kHudElementCursor));
    EXPECT_FALSE(m_hud.IsCursorShown());
    m_hud.DismissWeaponPanel();
    EXPECT_FALSE(m_hud.m_bWeaponPanelOpen);
    EXPECT_TRUE(m_hud.IsShown(kHudElementCursor));
    EXPECT_TRUE(m_hud.IsCursorShown());
    // A second dismissal finds the panel shut.
    const uint32_t mask = m_hud.GetElementMask();
    // The remembered request has been used up and the panel's bit is gone, so nothing is left for
    // this call to change.
    m_hud.DismissWeaponPanel();
    EXPECT_EQ(m_hud.GetElementMask(), mask);
}

TEST_F(HudManTest, ARemotePlayersElementsChangeTheBitsAsTheOwnersDoButDrawNothing)
{
    // The owner's device and a watcher's, on the same calls.
    std::vector<uint32_t> masks;
    std::vector<bool> open, cursor;
    // The first pass plays the owner and the second the watcher. Each adds four masks, one open
    // flag and two cursor flags, so masks 0 to 3 belong to the owner and 4 to 7 to the watcher.
    for (bool local : {true, false}) {
        // Declared before the HUD, so the role is settled when the HUD is made and still stands
        // when the HUD is destroyed.
        AsyncMatchScope async;
        async.PlayAsActive(local);
        EXPECT_EQ(HudMan::IsLocalPlayer(), local);
        HudMan hud;
        hud.ShowElement(kHudElementFireButton);
        hud.ShowElement(kHudElementFuseButton);
        hud.ShowWeaponPanel(1);
        masks.push_back(hud.GetElementMask());
        open.push_back(hud.m_bWeaponPanelOpen);
        hud.ShowElement(kHudElementCursor);
        masks.push_back(hud.GetElementMask());
        hud.DismissWeaponPanel();
        masks.push_back(hud.GetElementMask());
        cursor.push_back(hud.IsCursorShown());
        // The turn passes to the other device: the cursor follows it at the next tick.
        async.PlayAsActive(!local);
        // The change of role alone is not enough; the HUD notices it in Update. The owner's cursor
        // goes from drawn to not drawn, the watcher's the other way, while the mask stays the same
        // for both.
        hud.Update(20);
        cursor.push_back(hud.IsCursorShown());
        masks.push_back(hud.GetElementMask());
    }
    EXPECT_EQ(masks[0], Bits({0, 1, 3, 11}));
    EXPECT_EQ(masks[1], Bits({0, 1, 3, 11}));
    EXPECT_EQ(masks[2], Bits({1, 3, 5, 11, 19}));
    // The element mask is part of the saved block, so it has to be the same on both devices; only
    // what is drawn may differ.
    EXPECT_EQ(std::vector<uint32_t>(masks.begin(), masks.begin() + 4), std::vector<uint32_t>(masks.begin() + 4, masks.end()));
    EXPECT_EQ(open, (std::vector<bool>{true, true}));
    EXPECT_EQ(cursor, (std::vector<bool>{true, false, false, true}));
}

TEST_F(HudManTest, HidingTheCursorAimedBackwardsKeepsItDrawn)
{
    MakeCreatures(1);
    // The limit is 95 degrees to either side and belongs to the backward range: 95.0 keeps the
    // sprite, 94.9 lets it go. The element's bit is cleared in every case.
    const struct {
        float angle;
        bool stays;
    } kCases[] = {{95.0f, true}, {-95.0f, true}, {120.0f, true}, {94.9f, false}, {-94.9f, false}, {0.0f, false}};
    for (const auto& c : kCases) {
        Creature(0).m_Rec.m_fAimAngle.v = c.angle;
        m_hud.ShowElement(kHudElementCursor);
        ASSERT_TRUE(m_hud.IsCursorShown());
        m_hud.HideElement(kHudElementCursor);
        EXPECT_FALSE(m_hud.IsShown(kHudElementCursor)) << c.angle;
        EXPECT_EQ(m_hud.IsCursorShown(), c.stays) << c.angle;
        // A sprite that stayed is cleared by hand, so that the next round's assertion proves
        // ShowElement drew it afresh.
        m_hud.GetRecord(HudMan::kCursorRecord).visible = 0;
    }
}

TEST_F(HudManTest, TurningTheOptionOffHidesTheGovernedButtonsAndRecordsNewOnes)
{
    for (uint32_t id : {11u, 12u, 14u, 17u}) m_hud.ShowElement(id);
    // Of 11, 12, 14 and 17 only the magnet's 14 survives, so it is not among the buttons this
    // option governs.
    m_hud.SetHudDisabled(true);
    EXPECT_TRUE(m_hud.IsHudDisabled());
    EXPECT_EQ(m_hud.GetElementMask(), Bits({14}));
    m_hud.ShowElement(kHudElementWeaponButton);
    EXPECT_EQ(m_hud.GetElementMask(), Bits({11, 14})) << "recorded though not drawn";
    // Turning the option back on restores nothing that was hidden: 12 and 17 stay away until they
    // are asked for again, and 11 is there only because it was requested in between.
    m_hud.SetHudDisabled(false);
    EXPECT_FALSE(m_hud.IsHudDisabled());
    EXPECT_EQ(m_hud.GetElementMask(), Bits({11, 14}));
}

TEST_F(HudManTest, HidingAllTwiceIsOnceAndShowingAllNeedsAHidingAndNoDemo)
{
    MakeCreatures(2);
    m_hud.ShowAll();
    EXPECT_FALSE(m_hud.IsHiddenAll()) << "nothing to undo";
    for (uint32_t id : {2u, 3u, 12u}) m_hud.ShowElement(id);
    m_hud.ShowCreatureElement(kHudCreatureLabel, 1);
    // The second call must not disturb what the first one kept; one ShowAll further down is enough
    // to undo both.
    m_hud.HideAll();
    m_hud.HideAll();
    EXPECT_TRUE(m_hud.IsHiddenAll());
    EXPECT_EQ(m_hud.GetElementMask(), Bits({2, 3, 12})) << "the bits stay";
    EXPECT_EQ(m_hud.GetLabelMask(), 2u);
    EXPECT_FALSE(m_hud.GetRecord(HudMan::LabelRecord(1, 0)).visible) << "labels hide at once";
    m_hud.ShowElement(kHudElementCursor);
    EXPECT_FALSE(m_hud.IsCursorShown()) << "only recorded while all is hidden";
    {
        // The demo flag is read from this store, which lives only in this block, so the next
        // ShowAll is no longer refused.
        GameDataMan store;
        store.m_bDemoMatch = 1;
        m_hud.ShowAll();
        EXPECT_TRUE(m_hud.IsHiddenAll()) << "refused in a demo";
    }
    // Bits 2 and 3 come back from before the hiding and 5 from the request made during it,
    // bringing 11 and 19. Button 12 lies above the range 0 to 6 that is shown again, and its bit
    // is dropped.
    m_hud.ShowAll();
    EXPECT_FALSE(m_hud.IsHiddenAll());
    EXPECT_EQ(m_hud.GetElementMask(), Bits({2, 3, 5, 11, 19})) << "0-6 again with what the cursor brings; 12 waits";
    EXPECT_EQ(m_hud.GetLabelMask(), 2u);
    // A label consists of three sprite records, and all three have to return.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(m_hud.GetRecord(HudMan::LabelRecord(1, i)).visible) << i;
}

TEST_F(HudManTest, ARestoreRedrawsElementsZeroToSixAndTheLabelsAndLeavesTheButtonsUnmarked)
{
    MakeCreatures(3);
    // Elements 1, 4 and 6 lie in the range that is redrawn; 11, 13, 15 and 18 lie above it and
    // must lose their bits.
    for (uint32_t id : {1u, 4u, 6u, 11u, 13u, 15u, 18u}) m_hud.ShowElement(id);
    m_hud.ShowCreatureElement(kHudCreatureLabel, 0);
    m_hud.ShowCreatureElement(kHudCreatureLabel, 2);
    m_hud.ShowCreatureElement(kHudCreatureDamage, 1);
    const std::vector<uint8_t> block = Save();
    {
        HudMan other;
        // Loading reports the bytes it read, the whole block; PostRestore is a separate second
        // step that redraws from the loaded masks.
        EXPECT_EQ(other.LoadState(block.data()), 265u);
        Creature(2).SetHealth(35);
        other.PostRestore();
        EXPECT_EQ(other.GetElementMask(), Bits({1, 4, 6}));
        EXPECT_EQ(other.GetLabelMask(), Bits({0, 2}));
        EXPECT_EQ(other.GetDamageMask(), Bits({1})) << "left as it was";
        // Just after the redraw only the six label records of creatures 0 and 2 are visible. The
        // records of elements 1, 4 and 6 are not, though their bits are set, and neither is
        // creature 1's damage number. Every record counts as changed, whether visible or not.
        for (uint32_t r = 0; r < HudMan::kRecords; ++r) {
            const bool label = r == HudMan::LabelRecord(0, 0) || r == HudMan::LabelRecord(0, 1) ||
                               r == HudMan::LabelRecord(0, 2) || r == HudMan::LabelRecord(2, 0) ||
                               r == HudMan::LabelRecord(2, 1) || r == HudMan::LabelRecord(2, 2);
            EXPECT_EQ(other.GetRecord(r).visible != 0, label) << r;
            EXPECT_TRUE(other.IsRecordChanged(r)) << r;
        }
    }
}

TEST_F(HudManTest, CreatureSlotsPastTheCountOrSixteenAreIgnored)
{
    MakeCreatures(3);
    // 3 and 15 are slots the masks have room for but no creature fills; 16 and 40 lie beyond the
    // sixteen slots altogether.
    for (uint32_t n : {3u, 15u, 16u, 40u}) {
        m_hud.ShowCreatureElement(kHudCreatureLabel, n);
        m_hud.ShowCreatureElement(kHudCreatureDamage, n);
        m_hud.HideCreatureElement(kHudCreatureLabel, n);
        m_hud.ShowDamageAmount(int32_t(n), 10);
    }
    m_hud.ShowDamageAmount(-1, 10);
    m_hud.RefreshCreatureLabel(-5);
    EXPECT_FALSE(m_hud.UpdateCreatureName(99));
    EXPECT_EQ(m_hud.GetLabelMask(), 0u);
    EXPECT_EQ(m_hud.GetDamageMask(), 0u);
    // A valid slot takes even a negative amount, and bit 1 gives the mask 2. This shows that the
    // calls above were ignored for their slot numbers.
    m_hud.ShowDamageAmount(1, -30);
    EXPECT_EQ(m_hud.GetDamageMask(), 2u);
}

TEST_F(HudManTest, ToggledLabelsHideForAllAndComeBackForTheOtherLivingCreatures)
{
    MakeCreatures(4);
    // Creature 3 is the dead one. It keeps its slot, so the count is still four and its label can
    // be asked for.
    Creature(3).SetActive(false);
    for (uint32_t n = 0; n < 4; ++n) m_hud.ShowCreatureElement(kHudCreatureLabel, n);
    m_hud.ToggleCreatureLabels();
    EXPECT_TRUE(m_hud.AreLabelsHidden());
    EXPECT_EQ(m_hud.GetLabelMask(), 0u);
    // The second toggle does not put back the old set, which had all four labels; it picks the
    // creatures anew and leaves out 0, the current one, and 3.
    m_hud.ToggleCreatureLabels();
    EXPECT_FALSE(m_hud.AreLabelsHidden());
    EXPECT_EQ(m_hud.GetLabelMask(), Bits({1, 2})) << "not the current creature, not the dead one";
}

TEST_F(HudManTest, ThePanelTouchGivesTheWantedKindOnly)
{
    // A kind that was not wanted gives -1, and a wanted kind of -1 accepts any. 60 is above the
    // highest kind, 48, and counts as no kind at all.
    const struct {
        int32_t yields, wanted, result;
    } kCases[] = {{5, 3, -1}, {5, -1, 5}, {5, 5, 5}, {-1, -1, -1}, {60, -1, -1}};
    for (const auto& c : kCases) {
        m_hud.m_nPanelTouch = c.yields;
        EXPECT_EQ(m_hud.WeaponPanelTouch(nullptr, c.wanted), c.result) << c.yields << " " << c.wanted;
        // The stored kind follows the touch, not the answer: with 5 touched and 3 wanted the call
        // returns -1 but still stores 5. Only 60 is stored as -1.
        EXPECT_EQ(m_hud.GetState().auWords[HudMan::WordOfSlot(HudMan::kSlotPanelKind)],
                  uint32_t(c.yields == 60 ? -1 : c.yields));
    }
}

TEST_F(HudManTest, TeamBarsStandFromTheWeakestUpAndAnEmptyTeamsBarGoes)
{
    // The exchange sort by hand: 50 20 50 -> 20 (team 1), 50 (team 0), 50 (team 2);
    // 50 20 50 0 -> 0 (team 3), 20 (1), 50 (2), 50 (0); 30 20 10 -> 10 20 30.
    constexpr float kGone = -1.0f;
    // A bar's offset is 15 times its place among the teams that have health left, so the empty
    // team takes no row and team 1 with 20 still stands at 0. Equal healths need not keep the team
    // order: in the second case team 2 comes before team 0, which a stable sort would not give.
    const struct {
        std::vector<uint32_t> healths;
        std::vector<float> offsets;
    } kCases[] = {
        {{50, 20, 50}, {15.0f, 0.0f, 30.0f}},
        {{50, 20, 50, 0}, {30.0f, 0.0f, 15.0f, kGone}},
        {{30, 20, 10}, {30.0f, 15.0f, 0.0f}},
    };
    for (const auto& c : kCases) {
        m_teams = nullptr;
        m_teams = static_cast<TeamLogic*>(CreateTaskObject(CLSID_TeamLogic));
        ASSERT_TRUE(m_teams);
        const uint32_t n = uint32_t(c.healths.size());
        // Four teams are always set up, and the count is then cut to the number of healths in the
        // case, so that a three-team case leaves the fourth out.
        SetTestTeams(*m_teams, {{0}, {1}, {2}, {3}});
        m_teams->m_State.teamCount.uValue = n;
        for (uint32_t t = 0; t < n; ++t) m_teams->m_State.teams[t].uHealth = c.healths[t];
        HudMan hud;
        hud.ShowElement(kHudElementTeamBars);
        for (uint32_t t = 0; t < n; ++t) {
            SCOPED_TRACE(testing::Message() << n << " teams, team " << t);
            const bool shown = c.offsets[t] != kGone;
            EXPECT_EQ(hud.GetRecord(t).visible != 0, shown);
            // Each team has two records, t and t + 4, which are shown, hidden and moved together.
            EXPECT_EQ(hud.GetRecord(t + 4).visible != 0, shown);
            if (!shown) continue;
            EXPECT_EQ(hud.GetRecord(t).offsetY, c.offsets[t]);
            EXPECT_EQ(hud.GetRecord(t + 4).offsetY, c.offsets[t]);
        }
        // Taken down for the pause at once; the sprites are synced.
        hud.PrepareForPause(1);
        for (uint32_t i = 0; i < 8; ++i) {
            EXPECT_FALSE(hud.GetRecord(i).visible) << i;
            EXPECT_FALSE(hud.IsRecordChanged(i)) << i;
        }
    }
}

TEST_F(HudManTest, DamageDigitsStandCentredOnTheCreature)
{
    // Digits are 8 apart and index 0 is the rightmost, the units. It stands at the centre plus 4
    // for each digit beyond the first: 120 starts at 100 + 8 = 108, 45 at 104 and 7 at 100. Places
    // a short number does not need still get a position, such as 84 for the third of 7.
    const struct {
        int32_t amount;
        float x[3];
    } kCases[] = {{120, {108.0f, 100.0f, 92.0f}}, {7, {100.0f, 92.0f, 84.0f}}, {45, {104.0f, 96.0f, 88.0f}}};
    for (const auto& c : kCases)
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(HudMan::DamageDigitX(100.0f, c.amount, i), c.x[i]) << c.amount << " " << i;
}

// The activity a damage number holds, tick by tick, with that many frames drawn between ticks.
std::vector<int32_t> DamageActivityOverTicks(HudMan& hud, Pellum& hurt, int frames)
{
    std::vector<int32_t> held;
    // The number is asked for before the health changes; its time begins only at the first tick
    // that sees the new health, here the one at 1000.
    hud.ShowDamageAmount(1, 25);
    hurt.SetHealth(75);
    for (uint32_t now = 1000; now <= 3400; now += 20) {
        hud.Update(now);
        for (int f = 0; f < frames; ++f) hud.FrameUpdate(now);
        // Each entry holds the tick's time while an activity is held and -1 otherwise, so two runs
        // are equal only if the activity is held on the same ticks.
        held.push_back(hud.GetActivity(1) != -1 ? int32_t(now) : -1);
    }
    return held;
}

TEST_F(HudManTest, ADamageNumberHoldsAnActivityUntil2255MsAfterTheTickThatSawTheHealthChange)
{
    MakeCreatures(2);
    // The activity manager has to exist before the HUD ticks, since the damage number registers
    // its activity there and the count is read from it below.
    QimPtr<ActivityMan> activities(static_cast<ActivityMan*>(CreateTaskObject(CLSID_ActivityMan)));
    ASSERT_TRUE(activities && g_pActivityMan);
    activities->Init();
    m_hud.Init();
    m_hud.ShowAll();
    m_hud.Update(980);
    std::vector<std::vector<int32_t>> runs;
    for (int frames : {0, 1, 3}) {
        SCOPED_TRACE(frames);
        // Health goes back to 100 and one tick sees it, so each run has the same fall to 75 to
        // detect. Without this the later runs would start at 75 and see no change. The clock also
        // jumps back from 3400 to 990 between runs.
        Creature(1).SetHealth(100);
        m_hud.Update(990);
        runs.push_back(DamageActivityOverTicks(m_hud, Creature(1), frames));
        // Every run must give its activity back and clear its bit, or the next one would start
        // with leftovers.
        EXPECT_EQ(g_pActivityMan->GetActivityCount(), 0);
        EXPECT_EQ(m_hud.GetDamageMask(), 0u);
    }
    // Started at 1000: held through 1000 + 2255, gone on the next tick (3260).
    for (size_t i = 0; i < runs[0].size(); ++i) {
        const uint32_t now = 1000 + 20 * uint32_t(i);
        EXPECT_EQ(runs[0][i] != -1, now <= 3255) << now;
    }
    // One or three frames between ticks must leave the result as it is with none: the end depends
    // on the ticks, not on the frame rate.
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
}

TEST_F(HudManTest, ADamageNumberFadesOverItsLast255Ms)
{
    MakeCreatures(1);
    // This tick records the full health, so that the one at 1000 sees the fall to 90 and starts
    // the number's time.
    m_hud.Update(500);
    m_hud.ShowDamageAmount(0, 10);
    Creature(0).SetHealth(90);
    // The number is opaque for 2000 ms, then the alpha is 3255 minus the time: 3001 gives 254,
    // 3100 gives 155 and 3255 gives 0. At 3256 the number is over, and its records return to 255
    // for the next use.
    const struct {
        uint32_t now;
        uint8_t alpha;
    } kSteps[] = {{1000, 255}, {3000, 255}, {3001, 254}, {3100, 155}, {3255, 0}, {3256, 255}};
    for (const auto& step : kSteps) {
        m_hud.Update(step.now);
        for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(m_hud.GetRecord(HudMan::DamageRecord(0, i)).colour[3], step.alpha) << step.now;
    }
    EXPECT_EQ(m_hud.GetDamageMask(), 0u) << "over at 3256";
}

TEST_F(HudManTest, AnEliminatedTeamsBarDecaysByATenthEachTickThenGoes)
{
    m_teams = static_cast<TeamLogic*>(CreateTaskObject(CLSID_TeamLogic));
    ASSERT_TRUE(m_teams);
    SetTestTeams(*m_teams, {{0}, {1}});
    m_teams->m_State.teams[0].uHealth = 100;
    m_teams->m_State.teams[1].uHealth = 100;
    m_hud.Update(20);
    // The first tick puts the bar at its full fraction directly; the decay starts only once the
    // health is 0.
    EXPECT_EQ(m_hud.GetTeamFraction(1), 1.0f);
    m_teams->m_State.teams[1].uHealth = 0;
    // By hand in single precision: 0.9 to the 44th is 0.0097, below 0.01 on the 45th tick.
    for (uint32_t tick = 1; tick <= 44; ++tick) m_hud.Update(20 + 20 * tick);
    EXPECT_GT(m_hud.GetTeamFraction(1), 0.0f);
    EXPECT_NEAR(m_hud.GetTeamFraction(1), 0.0096977f, 1e-6);
    // The limit is tested on the value left by the tick before: 0.0097 is already under 0.01 after
    // tick 44 but still stands, and this tick turns it into exactly 0.
    m_hud.Update(20 + 20 * 45);
    EXPECT_EQ(m_hud.GetTeamFraction(1), 0.0f);
    m_hud.ShowElement(kHudElementTeamBars);
    EXPECT_TRUE(m_hud.GetRecord(0).visible);
    // Both records of team 1, 1 and 5, stay hidden although the bars were asked for only after the
    // decay had ended.
    EXPECT_FALSE(m_hud.GetRecord(1).visible || m_hud.GetRecord(5).visible);
}

TEST_F(HudManTest, AThousandTicksWithoutTurnLogicAsInATutorial)
{
    MakeCreatures(3);
    m_hud.Init();
    m_hud.ShowAll();
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 12u, 13u, 15u}) m_hud.ShowElement(id);
    m_hud.ShowCreatureElement(kHudCreatureLabel, 0);
    for (uint32_t tick = 1; tick <= 1000; ++tick) {
        if (tick % 100 == 0) {
            // Every 100th tick hurts the next creature in the order 1, 2, 0, with healths from 95
            // down to 50. Those hits are 2000 ms apart and a number lasts 2255 ms, so the numbers
            // of two creatures overlap.
            m_hud.ShowDamageAmount(int32_t(tick / 100 % 3), 5);
            Creature(tick / 100 % 3).SetHealth(int32_t(100 - tick / 20));
        }
        m_hud.Update(20 * tick);
        m_hud.FrameUpdate(20 * tick);
    }
    // The last tick was at 20 x 1000 ms, and its time must have reached the state.
    EXPECT_EQ(m_hud.GetState().auWords[HudMan::WordOfSlot(HudMan::kSlotUpdateTime)], 20000u);
}

TEST_F(HudManTest, TheTurnClockReddensAndShrinksWithinEachOfItsLastFiveSeconds)
{
    // r is the running second's fraction: 5.4 gives 0.4, 5.0 and 1.0 give 1; colour
    // (255, 255 (1 - r), 255 (1 - r), 255 e), scale 20 (0.75 + 0.25 r) e; white and 20 e from 6 on.
    const struct {
        // Colour parts are rounded to the nearest whole: at 0.5 seconds 127.5 becomes 128, and at
        // an ease of 0.25 the alpha 63.75 becomes 64. A whole second counts as fraction 1, so each
        // second starts fully red at full size and pales and shrinks as it runs out.
        float seconds, eased;
        XMath::XColor4ub colour;
        float scale;
    } kCases[] = {
        {5.4f, 1.0f, {255, 153, 153, 255}, 17.0f}, {5.4f, 0.5f, {255, 153, 153, 128}, 8.5f},
        {5.0f, 1.0f, {255, 0, 0, 255}, 20.0f},     {0.5f, 1.0f, {255, 128, 128, 255}, 17.5f},
        {6.0f, 1.0f, {255, 255, 255, 255}, 20.0f}, {30.0f, 0.25f, {255, 255, 255, 64}, 5.0f},
    };
    for (const auto& c : kCases) {
        XMath::XColor4ub colour = {};
        EXPECT_FLOAT_EQ(HudMan::ClockLook(c.seconds, c.eased, &colour), c.scale) << c.seconds << " " << c.eased;
        EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b, colour.a}),
                  (std::vector<int>{c.colour.r, c.colour.g, c.colour.b, c.colour.a}))
            << c.seconds << " " << c.eased;
    }
}

TEST_F(HudManTest, TheOffScreenPointerTurnsWithTheDirectionFromTheScreenCentre)
{
    // a = dx pi / 2 for dx <= 0 (pi - a when dy > 0); a = pi - dx pi / 2 for dx > 0 (pi - a when
    // dy < 0).
    constexpr float kPi = 3.14159265f;
    // The angle is linear in dx, not an arcsine: dx = 0.6 upwards gives 0.3 pi, where the true
    // angle would be about 0.205 pi. Results are not wrapped either, so (-0.6, 0.8) gives pi + 0.3
    // pi = 1.3 pi.
    const struct {
        float dx, dy, angle;
    } kCases[] = {
        {0.0f, 1.0f, kPi},          {0.0f, -1.0f, 0.0f},         {-1.0f, 0.0f, -kPi / 2},
        {1.0f, 0.0f, kPi / 2},      {0.6f, -0.8f, 0.3f * kPi},   {-0.6f, 0.8f, 1.3f * kPi},
        {0.6f, 0.8f, 0.7f * kPi},   {-0.6f, -0.8f, -0.3f * kPi},
    };
    for (const auto& c : kCases) EXPECT_NEAR(HudMan::PointerAngle(c.dx, c.dy), c.angle, 1e-5f) << c.dx << ", " << c.dy;
}

TEST_F(HudManTest, ThePowerDotsGrowAlongTheAimAndRedden)
{
    // Dot i stands at t = p (i + 1): size 0.77 + s t 0.26653847, at s d t 1.0192307 (cos a, sin a)
    // (d = -1 facing left on x), colour 255 (0.8, 0.8 - 0.030769231 t, 0.2 - 0.0076923077 t, 1).
    const struct {
        // For power 0.5 and dot 12, t = 6.5: the size is 0.77 + 3.3 x 6.5 x 0.26653847 = 6.48725
        // and the green 255 x (0.8 - 0.2) = 153. For power 1/13 and dot 25, t = 2. Facing left
        // changes the sign of x and nothing else.
        float power, aim;
        bool right;
        uint32_t dot;
        float size, x, y;
        uint8_t g, b;
    } kCases[] = {
        {0.5f, 0.0f, true, 0, 1.2097885f, 1.6817307f, 0.0f, 200, 50},
        {0.5f, 0.0f, false, 12, 6.4872502f, -21.862500f, 0.0f, 153, 38},
        {0.5f, 90.0f, true, 12, 6.4872502f, 0.0f, 21.862500f, 153, 38},
        {1.0f / 13.0f, 0.0f, true, 25, 2.5291539f, 6.7269226f, 0.0f, 188, 47},
    };
    for (const auto& c : kCases) {
        // 3.3 is the s of the formula above. The red part does not depend on t and is 0.8 x 255 =
        // 204 for each dot.
        const HudMan::PowerDot dot = HudMan::PowerDotOf(c.power, c.aim, c.right, 3.3f, c.dot);
        EXPECT_NEAR(dot.size.x, c.size, 1e-4f) << c.dot;
        EXPECT_EQ(dot.size.y, dot.size.x) << c.dot;
        EXPECT_NEAR(dot.at.x, c.x, 1e-3f) << c.dot;
        EXPECT_NEAR(dot.at.y, c.y, 1e-3f) << c.dot;
        EXPECT_EQ((std::vector<int>{dot.colour.r, dot.colour.g, dot.colour.b, dot.colour.a}), (std::vector<int>{204, c.g, c.b, 255}))
            << c.dot;
    }
}

TEST_F(HudManTest, TheNamesFadeInCloseAndOutFarAndBothAlphasFallWhileTheViewIsPinched)
{
    // The number of creatures matters: with two of them, every step is taken twice a frame.
    MakeCreatures(2);
    QimPtr<Camera> camera(static_cast<Camera*>(CreateTaskObject(CLSID_Camera)));
    ASSERT_TRUE(camera);
    m_hud.Init();
    // Each creature moves the shared alphas once a frame: by 16 down while the view is steered,
    // the name by 4 up nearer than 200 and down beyond 270, the health by 4 up, never past 0-255.
    const struct {
        // Both alphas start at 255. A pinched frame takes 2 x 16, leaving 223; at 300 the name
        // loses 2 x 4 and the health gains 8, giving 215 and 231. At 230, between the two limits,
        // the name stands still.
        bool pinching;
        float distance, name, health;
    } kSteps[] = {
        {true, 230.0f, 223.0f, 223.0f}, {false, 300.0f, 215.0f, 231.0f}, {false, 230.0f, 215.0f, 239.0f},
        {false, 150.0f, 223.0f, 247.0f}, {false, 150.0f, 231.0f, 255.0f},
    };
    for (const auto& s : kSteps) {
        camera->m_bPinching = s.pinching ? 1 : 0;
        camera->m_fDistance = s.distance;
        m_hud.FrameUpdate(0);
        EXPECT_EQ(m_hud.GetNameAlpha(), s.name) << s.distance;
        EXPECT_EQ(m_hud.GetHealthAlpha(), s.health) << s.distance;
    }
    // Each of these frames takes 32, so both alphas reach the floor within eight, and the
    // remaining ones show that they stay at 0.
    for (int f = 0; f < 40; ++f) {
        camera->m_bPinching = 1;
        m_hud.FrameUpdate(0);
    }
    EXPECT_EQ(m_hud.GetNameAlpha(), 0.0f);
    EXPECT_EQ(m_hud.GetHealthAlpha(), 0.0f);
}

TEST_F(HudManTest, AWeaponIconIsItsCellOfTheIconSheetReadFromTheBottom)
{
    // Cell (x, y, w, h) of the 128 x 512 sheet: origin (x / 128, (512 - (y + h)) / 512), size
    // (w / 128, h / 512).
    const struct {
        // Kind 48 is the cell (96, 194, 32, 28): u = 96 / 128 = 0.75 and v = (512 - 222) / 512 =
        // 0.56640625. Cells differ in height, such as 32 for kind 0 and 31 for kind 7. Divisions
        // by 128 and 512 are exact in binary, so the floats can be compared for equality.
        int32_t kind;
        float u, v, w, h;
    } kCases[] = {
        {0, 0.0f, 0.9375f, 0.25f, 0.0625f},          {1, 0.25f, 0.625f, 0.25f, 0.0625f},
        {7, 0.0f, 0.876953125f, 0.25f, 0.060546875f}, {18, 0.0f, 0.189453125f, 0.25f, 0.05859375f},
        {48, 0.75f, 0.56640625f, 0.25f, 0.0546875f},
    };
    for (const auto& c : kCases) {
        XMath::XCoord2f origin = {};
        XMath::XVector2f size = {};
        HudMan::IconFrame(c.kind, &origin, &size);
        EXPECT_EQ((std::vector<float>{origin.x, origin.y, size.x, size.y}), (std::vector<float>{c.u, c.v, c.w, c.h})) << c.kind;
    }
}

// Outside a network match a team is shown by its own name; in one by its player's display name,
// and a team whose player is not found by nothing at its bar and by its number in the banner.
TEST_F(HudManTest, ANetworkMatchNamesTheTeamsByTheirPlayers)
{
    m_teams = static_cast<TeamLogic*>(CreateTaskObject(CLSID_TeamLogic));
    ASSERT_TRUE(m_teams);
    SetTestTeams(*m_teams, {{0}, {1}, {2}});
    m_teams->m_State.teamCount.uValue = 3;
    // Asked before the network manager exists, so the team's own name is expected, or an empty
    // text when there is no game data.
    EXPECT_EQ(std::string(HudMan::TeamDisplayName(1, false).c_str()),
              std::string(g_pGameDataMan ? g_pGameDataMan->GetTeamName(1).c_str() : ""));
    NetworkMan net;
    tNetPlayer first, second;
    // Players 0 and 1 stand for the teams of the same number, and team 2 has none. Its banner text
    // counts from one, so team 2 becomes number 3.
    first.SetForTests(0, {kNetPlayerLocal}, "Ann");
    second.SetForTests(1, {}, "Bo");
    net.SetPlayersForTests({&first, &second});
    net.SetFlagsForTests({kNetworkMatchOpen});
    const struct {
        uint32_t team;
        bool banner;
        const char* want;
    } cases[] = {{0, false, "Ann"}, {1, true, "Bo"}, {2, false, ""}, {2, true, "Team  3"}};
    for (const auto& c : cases) EXPECT_STREQ(HudMan::TeamDisplayName(c.team, c.banner).c_str(), c.want) << c.team;
    // The players are declared after the network manager and are destroyed before it, so its list
    // is emptied while they still exist.
    net.SetPlayersForTests({});
}

TEST_F(HudManTest, TheHotSeatRaisesTheBannerOnceAndTakesTheButtonsAwayButACursorAimedBackwards)
{
    MakeCreatures(2);
    QimPtr<TurnLogic> turn(static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic)));
    ASSERT_TRUE(turn);
    m_hud.Init();
    m_hud.ShowAll();
    for (uint32_t id : {5u, 12u, 13u, 14u, 16u}) m_hud.ShowElement(id);
    // 120 lies beyond the 95 degrees from which a cursor is aimed backwards, so this cursor is the
    // one that must survive the hot seat.
    Creature(0).m_Rec.m_fAimAngle.v = 120.0f;
    turn->m_State.uState = kTurnInTurn;
    m_hud.Update(20);
    EXPECT_FALSE(m_hud.IsBannerShown());
    EXPECT_EQ(m_hud.GetElementMask(), Bits({5, 11, 12, 13, 14, 16, 19}));

    turn->m_State.uState = kTurnHotSeat;
    // The generator's state is taken around four hot-seat ticks and compared byte by byte, so a
    // single draw for the banner would show.
    const LogicRandomState before = GetLogicRandomState();
    for (uint32_t tick = 2; tick <= 5; ++tick) m_hud.Update(20 * tick);
    EXPECT_TRUE(m_hud.IsBannerShown() && m_hud.IsBannerUp());
    const LogicRandomState after = GetLogicRandomState();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "a human's banner draws nothing";
    // Unlike HideElement, which clears the bit and leaves only the sprite, the hot seat keeps the
    // bit of a cursor aimed backwards too. The 11 and 19 that came with it are removed.
    EXPECT_EQ(m_hud.GetElementMask(), Bits({5})) << "the buttons go; the cursor aimed backwards stays";
    EXPECT_TRUE(m_hud.IsCursorShown());

    // The turn starts: the banner wipes out, then its lines go.
    turn->m_State.uState = kTurnInTurn;
    // Leaving takes two ticks: on the first the banner is no longer up but still shown, and on the
    // second it is gone.
    m_hud.Update(120);
    EXPECT_TRUE(m_hud.IsBannerShown());
    EXPECT_FALSE(m_hud.IsBannerUp());
    m_hud.Update(140);
    EXPECT_FALSE(m_hud.IsBannerShown());
}

TEST_F(HudManTest, TheCountdownTicksOncePerSecondOfTheLastFiveInTheHotSeatAndTheTurnOnly)
{
    QimPtr<TurnLogic> turn(static_cast<TurnLogic*>(CreateTaskObject(CLSID_TurnLogic)));
    ASSERT_TRUE(turn);
    m_hud.Init();
    // The clock shows the whole seconds of uTurnTime / 1000 + 1.
    const struct {
        uint32_t state, turnMs;
        int32_t sounds;
    } kTicks[] = {
        {kTurnInTurn, 5500, 0},       {kTurnInTurn, 4900, 1}, {kTurnInTurn, 4100, 1},
        {kTurnInTurn, 3900, 2},       {kTurnTargeting, 2500, 3}, {kTurnRetreatTime, 1500, 3},
        {kTurnHotSeat, 1500, 4},      {kTurnInTurn, 9000, 4},  {kTurnInTurn, 3999, 5},
    };
    uint32_t now = 0;
    for (const auto& t : kTicks) {
        turn->m_State.uState = t.state;
        turn->m_State.uTurnTime = t.turnMs;
        m_hud.Update(now += 20);
        EXPECT_EQ(m_hud.m_nCountdownSounds, t.sounds) << t.state << " " << t.turnMs;
    }
}

}  // namespace
