// The weapon panel on the turn tests' small match: where Open scrolls the strip, which buttons
// exist and which may be chosen, the touch rules (taps, drags, holds, gestures, the slider and
// the hit boxes), the steal mode, a watching device that lacks every picture running the same
// pads to the same states and kinds, the hold-to-help box, and a pad log through the turn logic
// that arms the creature and names its weapon.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/AppLink.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/TextMan.h"
#include "game/hud/WeaponPanel.h"
#include "src/app/data/XDataResourceManager.h"
#include "game/world/landscape/BaseLandscape.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "net/NetworkMan.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/app/resources/text/XTextInstance.h"
#include "tests/game/hud/LoadedScreenDarken.h"
#include "tests/game/logic/TurnTestMatch.h"
#include "tests/support/DebugCapture.h"

namespace {

using K = WeaponKind;

// Pad bytes of finger places (x = (b + 127) x 1.875, y = (b + 127) x 1.0625, truncated).
constexpr int8_t kX15 = -119, kX45 = -103, kX46 = -102;    // x 15, 45 and 46.875 -> 46
constexpr int8_t kX56 = -97, kX58 = -96;                    // x 56.25 -> 56, 58.125 -> 58
constexpr int8_t kX135 = -55, kX240 = 1, kX345 = 57;        // x 135, 240 and 345
constexpr int8_t kX108 = -69, kX110 = -68;                  // x 108.75 -> 108, 110.625 -> 110
constexpr int8_t kX90 = -79;                                // x 90
constexpr int8_t kY198 = 60;                                // y 198.6875 -> 198: the phone's first row
constexpr int8_t kY17 = -111;                               // y 17: the slider's band
constexpr int8_t kY216 = 77, kY229 = 89, kY230 = 90;        // y 216.75, 229.5 and 230.5625
constexpr int8_t kY149 = 14, kY190 = 52;                    // y 149.8125 -> 149, 190.1875 -> 190

// A flow whose pause count the panel reads.
class PausedFlow final : public GameFlowLink {
public:
    void RequestTransition(uint32_t) override {}
    void StartFade(int32_t, int32_t, int32_t, float) override {}
    void LoadThemeBundle(const char*) override {}
    void UnloadPreviousThemeBundle() override {}
};

class WeaponPanelTest : public TurnTest {
protected:
    void QueueTestClasses() override
    {
        QueueMeshBundleClasses();
        TurnTest::QueueTestClasses();
    }
    void SetUp() override
    {
        TurnTest::SetUp();
        m_store.SetLockFlag(0);
        m_store.ClearLockFlag(GameDataMan::kLockFlagExtraWeapons);
        MakeGround();
        Start({{2}, {2}});
        ASSERT_TRUE(TickUntil(kTurnHotSeat));
        const Pellum* p = PellumMan::GetCurrentPellum();
        ASSERT_TRUE(p);
        m_team = uint32_t(p->GetTeam());
        m_other = 1 - m_team;
        for (int32_t k = 0; k < K::kKinds; ++k) {
            SetAmmo(m_team, k, 3);
            SetAmmo(m_other, k, 1);
            m_weapons.m_anTurnDelay[k] = 0;
        }
        Teams().m_State.teams[m_team].uTurnsTaken = 5;
        // The panel's steal team, as an earlier test may have left it: the normal choice.
        Turn().OpenWeaponPanel(kPanelOwnTeam);
        Turn().CloseWeaponPanel();
        ASSERT_EQ(TurnLogic::GetPanelTeam(), kPanelOwnTeam);
    }
    void TearDown() override
    {
        DropPanels();
        if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(&m_hud);
        m_hud.Shutdown();
        TurnTest::TearDown();
    }
    // The panels and their child tasks, before the resources they show go.
    void DropPanels()
    {
        for (QimPtr<WeaponPanel>& panel : m_panels) {
            if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(panel.get());
            panel->Shutdown();
        }
        m_panels.clear();
    }
    void SetAmmo(uint32_t team, int32_t kind, int32_t n) { Teams().m_State.teams[team].anAmmo[kind] = n; }
    WeaponPanel& NewPanel()
    {
        m_panels.emplace_back(static_cast<WeaponPanel*>(CreateTaskObject(CLSID_WeaponPanel)));
        m_panels.back()->Init();
        return *m_panels.back();
    }
    // Open and its first tick, which shows the contents.
    void Open(WeaponPanel& panel, int32_t kind, int32_t layout = kWeaponLayoutPhone)
    {
        panel.Open(kind, layout);
        panel.UpdatePanel(m_uClock += 20);
    }
    // One tick: the pad, then the panel's update.
    int32_t Step(WeaponPanel& panel, const PadState& pad)
    {
        const int32_t kind = panel.HandleTouch(pad, -1);
        panel.UpdatePanel(m_uClock += 20);
        return kind;
    }
    static PadState Finger(int8_t x, int8_t y, uint32_t more = 0)
    {
        PadState pad{};
        pad.uHeld = kPadTap | more;
        pad.aAnalogue[4] = x;
        pad.aAnalogue[5] = y;
        return pad;
    }
    static PadState Up() { return PadState{}; }
    // Down at one place, moved to another, lifted: what the lift yields.
    int32_t Gesture(WeaponPanel& panel, int8_t x0, int8_t y0, int8_t x1, int8_t y1)
    {
        Step(panel, Finger(x0, y0));
        Step(panel, Finger(x1, y1));
        return Step(panel, Up());
    }
    const WeaponButton& Button(const WeaponPanel& panel, int32_t kind) { return *panel.FindButton(kind); }

    std::vector<QimPtr<WeaponPanel>> m_panels;
    uint32_t m_uClock = 1000;
    uint32_t m_team = 0, m_other = 1;
};

// The strip starts at -30; Open scrolls it to clamp(240 - x) and snaps to the column nearest
// 32 - that: the Sheep (x 414) to -148 (column 180 nearer 206 than 239), the Electromagnet
// (page B, 590) to -324 (column 356 nearer 382), the Poison Strike (824) to the end, -382.
TEST_F(WeaponPanelTest, OpenSettlesTheKindsColumnAtScreenX32)
{
    const struct {
        int32_t kind;
        float strip;
    } cases[] = {{K::Bazooka, -30}, {K::Sheep, -148}, {K::DragonBall, -30}, {K::Electromagnet, -324},
                 {K::GasStrike, -382}};
    for (const auto& c : cases) {
        WeaponPanel& panel = NewPanel();
        Open(panel, c.kind);
        EXPECT_EQ(panel.GetStripX(), c.strip) << c.kind;
        EXPECT_EQ(panel.GetStripTargetX(), c.strip) << c.kind;
        EXPECT_EQ(panel.GetState(), WeaponPanel::kChoosing);
        EXPECT_EQ(panel.GetZoom(), 0.7f);
    }
    // -1 leaves the strip where it was.
    WeaponPanel& panel = NewPanel();
    Open(panel, K::Sheep);
    panel.Close();
    panel.UpdatePanel(m_uClock += 20);
    EXPECT_EQ(panel.GetState(), WeaponPanel::kClosed);
    Open(panel, -1);
    EXPECT_EQ(panel.GetStripX(), -148.0f);
}

// Page C needs the extra weapons flag, kind 47 also a network match: the strip's end follows.
TEST_F(WeaponPanelTest, TheExtraWeaponsAndTheNetworkSetTheStripsEnd)
{
    const struct {
        bool extras, network;
        float stripMin;
        bool invisibility, ferrets;
    } cases[] = {{false, false, -382, false, false},
                 {true, false, -499, false, true},
                 {true, true, -558, true, true},
                 {false, true, -382, false, false}};
    for (const auto& c : cases) {
        std::optional<NetworkMan> net;
        if (c.network) net.emplace().SetFlagsForTests({kNetworkMatchOpen});
        if (c.extras) m_store.SetLockFlag(GameDataMan::kLockFlagExtraWeapons);
        else m_store.ClearLockFlag(GameDataMan::kLockFlagExtraWeapons);
        WeaponPanel& panel = NewPanel();
        EXPECT_EQ(panel.GetStripMin(), c.stripMin);
        EXPECT_EQ(Button(panel, K::Invisibility).available, c.invisibility);
        EXPECT_EQ(Button(panel, K::Ferret).available, c.ferrets);
        EXPECT_TRUE(Button(panel, K::Bazooka).available);
        // The Poison Strike (strip x 824) lies past every end: the strip stops there, with the
        // column 414, 531 or 590 at screen x 32.
        Open(panel, K::GasStrike);
        EXPECT_EQ(panel.GetStripX(), c.stripMin);
    }
}

TEST_F(WeaponPanelTest, WhatMayBeChosenAndWhatShows)
{
    // On a cavern landscape the kinds from the sky cannot be chosen nor their texts shown.
    m_land.SetFlags(LANDSCAPE_CAVERN);
    WeaponPanel& cavern = NewPanel();
    Open(cavern, -1);
    for (int32_t k = 0; k < K::kKinds; ++k) {
        const bool sky = k == 6 || k == 16 || k == 17 || k == 20 || k == 21 || k == 34 || k == 35 || k == 45;
        if (!Button(cavern, k).available) continue;
        if (sky) {
            EXPECT_FALSE(Button(cavern, k).selectable) << k;
        }
        EXPECT_EQ(Button(cavern, k).shown, !sky) << k;
    }
    EXPECT_TRUE(Button(cavern, K::Bazooka).selectable);
    m_land.SetFlags(0);

    // Infinite ammunition is selectable; none is neither selectable nor shown on opening, and
    // shown again by the refresh of the next tick; a delay of 2 holds until 3 turns are taken.
    SetAmmo(m_team, K::Grenade, -1);
    SetAmmo(m_team, K::Dynamite, 0);
    m_weapons.m_anTurnDelay[K::Sheep] = 2;
    for (uint32_t turns : {1u, 2u, 3u}) {
        Teams().m_State.teams[m_team].uTurnsTaken = turns;
        WeaponPanel& panel = NewPanel();
        Open(panel, -1);
        EXPECT_TRUE(Button(panel, K::Grenade).selectable);
        EXPECT_TRUE(Button(panel, K::Grenade).shown);
        EXPECT_FALSE(Button(panel, K::Dynamite).selectable);
        EXPECT_FALSE(Button(panel, K::Dynamite).shown);
        EXPECT_EQ(Button(panel, K::Sheep).selectable, turns == 3) << turns;
        Step(panel, Up());
        EXPECT_TRUE(Button(panel, K::Dynamite).shown);
        EXPECT_FALSE(Button(panel, K::Dynamite).selectable);
    }
}

// A tap yields the kind under where the finger went down, usable or not; a move of more than
// 30 units scrolls instead.
TEST_F(WeaponPanelTest, ThirtyUnitsStillTapAndThirtyOneScroll)
{
    SetAmmo(m_team, K::Bazooka, 0);
    WeaponPanel& panel = NewPanel();
    Open(panel, -1);
    ASSERT_FALSE(Button(panel, K::Bazooka).selectable);
    EXPECT_EQ(Gesture(panel, kX45, kY198, kX15, kY198), K::Bazooka);
    EXPECT_EQ(panel.GetStripX(), -30.0f);
    // From 46 to 15: a drag of 31 to the left; the target follows the finger, the strip eases
    // a tenth of the way each tick: -30 - 3.1 on the move, -33.1 - 2.79 on the lift.
    EXPECT_EQ(Gesture(panel, kX46, kY198, kX15, kY198), -1);
    EXPECT_EQ(panel.GetStripTargetX(), -61.0f);
    EXPECT_FLOAT_EQ(panel.GetStripX(), -35.89f);
    // Idle, it snaps: of the columns the one nearest 32 + 61 = 93 is 121, so the target is
    // 32 - 121 = -89; the strip eases there a tenth at a time, taking the last step within 3.
    Step(panel, Up());
    EXPECT_EQ(panel.GetStripTargetX(), -89.0f);
    EXPECT_FLOAT_EQ(panel.GetStripX(), -35.89f + (-89.0f + 35.89f) / 10);
    for (int i = 0; i < 40; ++i) Step(panel, Up());
    EXPECT_EQ(panel.GetStripX(), -89.0f);
}

// Held still for more than 500 ms on a button: the help; the lift after it is ignored and a
// quick tap closes it again.
TEST_F(WeaponPanelTest, AHoldOpensTheHelpAndItsReleaseIsIgnored)
{
    WeaponPanel& panel = NewPanel();
    Open(panel, -1);
    const uint32_t start = m_uClock;
    // Down at the clock of the last tick; held through 480 ms, then 500.
    while (m_uClock - start < 500) EXPECT_EQ(Step(panel, Finger(kX15, kY198)), -1);
    EXPECT_EQ(panel.GetState(), WeaponPanel::kChoosing) << "480 ms";
    Step(panel, Finger(kX15, kY198));
    EXPECT_EQ(panel.GetState(), WeaponPanel::kChoosing) << "500 ms";
    Step(panel, Finger(kX15, kY198));
    EXPECT_EQ(panel.GetState(), WeaponPanel::kHelpShown) << "520 ms";
    EXPECT_EQ(Step(panel, Up()), -1);
    EXPECT_EQ(panel.GetState(), WeaponPanel::kHelpShown);
    EXPECT_EQ(Gesture(panel, kX15, kY198, kX15, kY198), -1);
    EXPECT_EQ(panel.GetState(), WeaponPanel::kChoosing);
    EXPECT_EQ(Gesture(panel, kX15, kY198, kX15, kY198), K::Bazooka);
}

// The help box over the grid, on this device (with the pictures and the font) and on a watching
// one (with neither) from the same pads: the hold puts both into the help state, this one
// hides its counts, enables the box, shows the Bazooka's title and description keys (no text
// bank here) and plays "pellumlanding"; the release after the hold is ignored; a quick tap takes
// both back to choosing, and this one empties the box, plays "pellumpop" and shows its counts.
class WeaponPanelHelpTest : public WeaponPanelTest {
protected:
    void SetUp() override
    {
        WeaponPanelTest::SetUp();
        s_samples.clear();
        AppLink::s_pfnPlaySample = [](int32_t, int32_t sample) { s_samples.push_back(sample); };
    }
    void TearDown() override
    {
        AppLink::s_pfnPlaySample = nullptr;
        WeaponPanelTest::TearDown();
    }
    // Both panels, one tick of the same pad.
    void StepBoth(WeaponPanel& a, WeaponPanel& b, const PadState& pad)
    {
        const int32_t ka = a.HandleTouch(pad, -1), kb = b.HandleTouch(pad, -1);
        m_uClock += 20;
        a.UpdatePanel(m_uClock);
        b.UpdatePanel(m_uClock);
        EXPECT_EQ(ka, kb);
        EXPECT_EQ(a.GetState(), b.GetState());
    }
    // Opened at the same clock, as the devices of a match open theirs on the same tick.
    void OpenBoth(WeaponPanel& a, WeaponPanel& b)
    {
        a.Open(-1, kWeaponLayoutPhone);
        m_uClock += 20;
        a.UpdatePanel(m_uClock);
        b.UpdatePanel(m_uClock);
    }
    void Hold(WeaponPanel& a, WeaponPanel& b)
    {
        for (int i = 0; i < 27; ++i) StepBoth(a, b, Finger(kX15, kY198));
    }
    static std::vector<int> Enabled(const XSpriteSetInstance* box)
    {
        const uint8_t* on = const_cast<XSpriteSetInstance*>(box)->GetEnableArray();
        return std::vector<int>(on, on + WeaponPanel::kHelpBoxPieces);
    }
    static inline std::vector<int32_t> s_samples;
};

TEST_F(WeaponPanelHelpTest, AHoldShowsTheBoxHereAndAQuickTapTakesItDownOnEveryDevice)
{
    WeaponPanel& watching = NewPanel();
    LoadedScreenDarken darken(8, 200, 4);
    ASSERT_TRUE(darken.LoadFont());
    ASSERT_TRUE(darken.LoadSheet("WindowBox"));
    WeaponPanel& local = NewPanel();
    ASSERT_TRUE(local.GetHelpBox());
    ASSERT_FALSE(watching.GetHelpBox());
    {
        AsyncMatchScope async;
        async.PlayAsActive(false);
        watching.Open(-1, kWeaponLayoutPhone);
    }
    OpenBoth(local, watching);
    XTextInstance* count = Button(local, K::Bazooka).countText.get();
    ASSERT_TRUE(count && count->IsVisible());
    EXPECT_EQ(Enabled(local.GetHelpBox()), std::vector<int>(17, 0));

    Hold(local, watching);
    EXPECT_EQ(local.GetState(), WeaponPanel::kHelpShown);
    EXPECT_FALSE(count->IsVisible());
    EXPECT_FALSE(Button(local, K::Mine).countText->IsVisible());
    EXPECT_EQ(Enabled(local.GetHelpBox()), std::vector<int>(17, 1));
    EXPECT_EQ(std::string(local.GetHelpTitle()->m_Text.c_str()), "FEXText.HelpTitle04");
    ASSERT_EQ(local.GetHelpText().GetLineCount(), 1u);
    EXPECT_EQ(local.GetHelpText().GetLine(0)->GetRun().Glyphs().size(), std::strlen("Menu.Weapon.Bazooka"));
    EXPECT_EQ(std::string(local.GetTitleLine()->m_Text.c_str()), "FEText.BeginGame");
    EXPECT_EQ(s_samples, std::vector<int32_t>{WeaponPanel::kHelpOpenSample});

    StepBoth(local, watching, Up());
    EXPECT_EQ(local.GetState(), WeaponPanel::kHelpShown) << "the hold's release";
    StepBoth(local, watching, Finger(kX15, kY198));
    StepBoth(local, watching, Up());
    EXPECT_EQ(local.GetState(), WeaponPanel::kChoosing);
    EXPECT_EQ(s_samples, (std::vector<int32_t>{WeaponPanel::kHelpOpenSample, WeaponPanel::kHelpCloseSample}));
    EXPECT_TRUE(count->IsVisible());
    EXPECT_EQ(Enabled(local.GetHelpBox()), std::vector<int>(17, 0));
    EXPECT_EQ(local.GetHelpText().GetLineCount(), 0u);
    EXPECT_EQ(std::string(local.GetHelpTitle()->m_Text.c_str()), "");
    EXPECT_EQ(std::string(local.GetTitleLine()->m_Text.c_str()), "FEText.WeaponHoldHelp");
    // Choosing again: a tap yields its kind on both.
    StepBoth(local, watching, Finger(kX15, kY198));
    StepBoth(local, watching, Up());
    DropPanels();
}

// The box's pieces on the 64 x 128 picture: frame (u, v, w, h) in pixels from the top left has
// its UV origin at (u / 64, (128 - v - h) / 128) and its UV size (w / 64, h / 128); the nine fill
// pieces in (0, 80, 40), the frame's eight in white, about the box's centre at (240, 141).
TEST_F(WeaponPanelHelpTest, TheBoxsSeventeenPiecesOnTheirPicture)
{
    LoadedScreenDarken darken(8, 0, 4);
    ASSERT_TRUE(darken.LoadSheet("WindowBox"));
    WeaponPanel& panel = NewPanel();
    XSpriteSetInstance* box = panel.GetHelpBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetSpriteCount(), 17u);
    EXPECT_EQ(box->GetPosition()->x, 240.0f);
    EXPECT_EQ(box->GetPosition()->y, 141.0f);
    panel.CreateHelpBox();
    EXPECT_EQ(panel.GetHelpBox(), box) << "made once";
    const struct {
        int sprite;
        float u, v, uw, vh, x, y, w, h;
        XMath::XColor4ub colour;
    } cases[] = {
        {0, 0, 0.515625f, 0.21875f, 0.109375f, -194, -84, 7, 7, {0, 80, 40, 255}},
        {1, 0.21875f, 0.515625f, 0.5625f, 0.109375f, 0, -84, 187, 7, {0, 80, 40, 255}},
        {5, 0.765625f, 0.890625f, 0.21875f, 0.109375f, 194, 84, 7, 7, {0, 80, 40, 255}},
        {8, 0.21875f, 0.625f, 0.5625f, 0.265625f, 0, 0, 187, 77, {0, 80, 40, 255}},
        {9, 0, 0.015625f, 0.21875f, 0.109375f, -194, -84, 7, 7, {255, 255, 255, 255}},
        {13, 0.21875f, 0.390625f, 0.5625f, 0.109375f, 0, 84, 187, 7, {255, 255, 255, 255}},
        {16, 0.765625f, 0.125f, 0.21875f, 0.265625f, 194, 0, 7, 77, {255, 255, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        EXPECT_EQ(box->GetFrameNumberArray()[c.sprite], c.sprite);
        EXPECT_EQ(box->GetFrameCoordArray()[c.sprite].x, c.u);
        EXPECT_EQ(box->GetFrameCoordArray()[c.sprite].y, c.v);
        EXPECT_EQ(box->GetFrameSizeArray()[c.sprite].x, c.uw);
        EXPECT_EQ(box->GetFrameSizeArray()[c.sprite].y, c.vh);
        EXPECT_EQ(box->GetPositionArray()[c.sprite].x, c.x);
        EXPECT_EQ(box->GetPositionArray()[c.sprite].y, c.y);
        EXPECT_EQ(box->GetSizeArray()[c.sprite].x, c.w);
        EXPECT_EQ(box->GetSizeArray()[c.sprite].y, c.h);
        const XMath::XColor4ub got = box->GetColorArray()[c.sprite];
        EXPECT_EQ(std::vector<int>({got.r, got.g, got.b, got.a}),
                  std::vector<int>({c.colour.r, c.colour.g, c.colour.b, c.colour.a}));
    }
    DropPanels();
}

// A description longer than the box scrolls under a vertical drag inside it (from y 149 to 190:
// 41 units) and the drag, quick as it is, leaves the help up; a quick tap still closes it. The
// state never hangs on the box: a panel whose box could not be made leaves the help alike.
TEST_F(WeaponPanelHelpTest, AVerticalDragScrollsTheDescriptionAndNeverCloses)
{
    QimPtr<BaseTask> text = CreateTask(CLSID_TextMan);
    XDataResourceManager* drm = GetDataResourceManager();
    ASSERT_TRUE(g_pTextMan && drm);
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "rocket ";
    ASSERT_EQ(drm->RegisterString("Menu.Weapon.Bazooka", longText.c_str(), TextMan::kGameGroup, 0x20), S_OK);
    WeaponPanel& boxless = NewPanel();
    LoadedScreenDarken darken(8, 260, 4);
    ASSERT_TRUE(darken.LoadFont());
    ASSERT_TRUE(darken.LoadSheet("WindowBox"));
    WeaponPanel& panel = NewPanel();
    boxless.Open(-1, kWeaponLayoutPhone);
    OpenBoth(panel, boxless);
    Hold(panel, boxless);
    StepBoth(panel, boxless, Up());
    ASSERT_EQ(panel.GetState(), WeaponPanel::kHelpShown);
    const TextLayout& help = panel.GetHelpText();
    ASSERT_GT(help.GetLineCount(), help.GetMaxVisibleLines());

    StepBoth(panel, boxless, Finger(kX240, kY149));
    EXPECT_FALSE(help.IsDragging());
    StepBoth(panel, boxless, Finger(kX240, kY190));
    EXPECT_TRUE(help.IsDragging());
    EXPECT_EQ(help.GetDragOffset(), 149.0f - 190.0f);
    StepBoth(panel, boxless, Up());
    EXPECT_EQ(panel.GetState(), WeaponPanel::kHelpShown) << "a drag of 60 ms";
    EXPECT_FALSE(help.IsDragging());

    StepBoth(panel, boxless, Finger(kX240, kY149));
    StepBoth(panel, boxless, Up());
    EXPECT_EQ(panel.GetState(), WeaponPanel::kChoosing);
    DropPanels();
    drm->ResetGroup(TextMan::kGameGroup);
}

// Two fingers, or either of the two further gesture bits, hold the panel until every finger is
// lifted; nothing is chosen by that lift.
TEST_F(WeaponPanelTest, GesturesWaitForEveryFingerToLift)
{
    for (uint32_t bit : {uint32_t(kPadTwoFingers), uint32_t(kPadZoom), uint32_t(kPadPan)}) {
        WeaponPanel& panel = NewPanel();
        Open(panel, -1);
        EXPECT_EQ(Step(panel, Finger(kX15, kY198)), -1);
        EXPECT_EQ(Step(panel, Finger(kX15, kY198, bit)), -1);
        EXPECT_TRUE(panel.IsWaitingForRelease());
        EXPECT_EQ(Step(panel, Finger(kX15, kY198)), -1) << "one finger still down";
        EXPECT_TRUE(panel.IsWaitingForRelease());
        EXPECT_EQ(Step(panel, Up()), -1);
        EXPECT_FALSE(panel.IsWaitingForRelease());
        EXPECT_EQ(Step(panel, Up()), -1);
        EXPECT_EQ(Gesture(panel, kX15, kY198, kX15, kY198), K::Bazooka) << bit;
    }
}

// In the slider's band the finger's x maps r = x - 240 from [-100, 100] onto the strip's range:
// -105 to -30, 0 to half way (-206), 105 to the end (-382). No hold starts there.
TEST_F(WeaponPanelTest, TheSliderMapsTheFingerOntoTheStrip)
{
    const struct {
        int8_t x;
        float strip;
    } cases[] = {{kX135, -30}, {kX240, -206}, {kX345, -382}};
    for (const auto& c : cases) {
        WeaponPanel& panel = NewPanel();
        Open(panel, -1);
        EXPECT_EQ(Step(panel, Finger(c.x, kY17)), -1);
        EXPECT_EQ(panel.GetStripX(), c.strip) << int(c.x);
        for (int i = 0; i < 30; ++i) Step(panel, Finger(c.x, kY17));
        EXPECT_EQ(panel.GetState(), WeaponPanel::kChoosing) << "no help from the slider";
        EXPECT_EQ(Step(panel, Up()), -1);
    }
    // The tablet layout has no slider: the same touch is a tap, here on the Ferrets' button at
    // (354, 25), which takes part in the hit test though this match lacks it.
    WeaponPanel& tablet = NewPanel();
    Open(tablet, -1, kWeaponLayoutTablet);
    ASSERT_FALSE(Button(tablet, K::Ferret).available);
    EXPECT_EQ(Gesture(tablet, kX345, kY17, kX345, kY17), K::Ferret);
    EXPECT_EQ(tablet.GetStripX(), -30.0f);
}

// Phone boxes reach 25 units from the button's centre on the strip, tablet boxes 14 across and
// 12 up and down: the Bazooka at (32, 199) on the phone's screen and at (95, 217) on the
// tablet's.
TEST_F(WeaponPanelTest, HitBoxesOfBothLayouts)
{
    const struct {
        int32_t layout;
        int8_t x, y;
        int32_t kind;
    } cases[] = {{kWeaponLayoutPhone, kX56, kY198, K::Bazooka}, {kWeaponLayoutPhone, kX58, kY198, -1},
                 {kWeaponLayoutTablet, kX108, kY216, K::Bazooka}, {kWeaponLayoutTablet, kX110, kY216, -1},
                 {kWeaponLayoutTablet, kX108, kY229, K::Bazooka}, {kWeaponLayoutTablet, kX108, kY230, -1}};
    for (const auto& c : cases) {
        WeaponPanel& panel = NewPanel();
        Open(panel, -1, c.layout);
        EXPECT_EQ(Gesture(panel, c.x, c.y, c.x, c.y), c.kind) << c.layout << " " << int(c.x) << " " << int(c.y);
    }
}

// A byte of -128 would be -1.875 before the conversion to unsigned: it is 0.
TEST_F(WeaponPanelTest, TheLowestFingerByteIsZero)
{
    const struct {
        int8_t b;
        float x, y;
    } cases[] = {{-128, 0, 0}, {-127, 0, 0}, {-126, 1, 1}, {0, 238, 134}, {127, 476, 269}};
    for (const auto& c : cases) {
        const XMath::XVector2f at = WeaponPanel::FingerPosition(Finger(c.b, c.b));
        EXPECT_EQ(at.x, c.x) << int(c.b);
        EXPECT_EQ(at.y, c.y) << int(c.b);
    }
}

// Stealing from the other team: never the Worship, the Steal, Skip Go or Surrender, nothing the
// thief has without limit or the victim lacks; the panel opens on the Bazooka's column and its
// title asks to choose from the victim. A team that is no team of the match: the normal choice.
TEST_F(WeaponPanelTest, TheStealModeOffersOnlyWhatMayBeStolen)
{
    m_store.SetLockFlag(GameDataMan::kLockFlagExtraWeapons);  // the Worship and the Steal exist
    m_hud.Init();
    m_hud.ShowAll();  // as the turn's start does
    WeaponPanel* panel = m_hud.GetWeaponPanel();
    ASSERT_TRUE(panel);
    // Scrolled away first, to see the steal mode bring the strip back.
    panel->Open(K::Sheep, kWeaponLayoutPhone);
    panel->UpdatePanel(m_uClock += 20);
    ASSERT_EQ(panel->GetStripX(), -148.0f);
    panel->Close();
    panel->UpdatePanel(m_uClock += 20);

    SetAmmo(m_team, K::Grenade, -1);
    SetAmmo(m_other, K::ClusterBomb, 0);
    Turn().OpenWeaponPanel(m_other);
    m_hud.Update(m_uClock += 20);
    ASSERT_TRUE(panel->IsStealMode());
    EXPECT_EQ(panel->GetStripX(), -30.0f);
    for (int32_t k : {K::Totem, K::Steal, K::SkipGo, K::Surrender, K::Grenade, K::ClusterBomb})
        EXPECT_FALSE(panel->FindButton(k)->selectable) << k;
    EXPECT_TRUE(panel->FindButton(K::Totem)->available);
    EXPECT_TRUE(panel->FindButton(K::Bazooka)->selectable);
    ASSERT_TRUE(panel->GetTitleLine());
    EXPECT_EQ(std::string(panel->GetTitleLine()->m_Text.c_str()), "FEText.ChooseWeaponToSteal");
    // The Grenade's tap (its column at screen x 91) yields nothing, the Bazooka's yields it.
    EXPECT_EQ(Gesture(*panel, kX90, kY198, kX90, kY198), -1);
    EXPECT_EQ(Gesture(*panel, kX15, kY198, kX15, kY198), K::Bazooka);
    const size_t messages = m_hud.m_Messages.size();
    Turn().CloseWeaponPanel();
    m_hud.Update(m_uClock += 20);
    EXPECT_EQ(panel->GetState(), WeaponPanel::kClosed);
    EXPECT_EQ(m_hud.m_Messages.size(), messages) << "a steal names no weapon";

    DebugCapture capture;
    Turn().OpenWeaponPanel(7);
    m_hud.Update(m_uClock += 20);
    EXPECT_FALSE(panel->IsStealMode());
    EXPECT_NE(capture.Text().find("team 7 to steal from"), std::string::npos);
    EXPECT_EQ(std::string(panel->GetTitleLine()->m_Text.c_str()), "FEText.WeaponHoldHelp");
    EXPECT_TRUE(panel->FindButton(K::SkipGo)->selectable);
}

// The same pads on this device (with the pictures) and on a watching one (without any): the
// same states, strips and kinds each tick. Only this device shows the pages, darkens and limits
// the drawn scenes, which it gives back on closing.
TEST_F(WeaponPanelTest, AWatchingDeviceWithoutPicturesComputesTheSameChoice)
{
    WeaponPanel& watching = NewPanel();
    LoadedScreenDarken darken;
    ASSERT_EQ(darken->GetState(), ScreenDarken::kIdle);
    XGraphicalResourceManager* grm = darken.Resources();
    const uint8_t first = grm->GetFirstSceneBin(), last = grm->GetLastSceneBin();
    ASSERT_LT(first, 19);
    WeaponPanel& local = NewPanel();
    ASSERT_TRUE(local.GetPage(0) && local.GetPage(2));
    ASSERT_FALSE(watching.GetPage(0));
    {
        AsyncMatchScope async;
        async.PlayAsActive(false);
        Open(watching, -1);
    }
    EXPECT_FALSE(watching.IsLocal());
    EXPECT_EQ(darken->GetState(), ScreenDarken::kIdle);
    EXPECT_EQ(grm->GetFirstSceneBin(), first);
    Open(local, -1);
    EXPECT_EQ(darken->GetState(), ScreenDarken::kDarkening);
    EXPECT_TRUE(local.GetPage(1)->IsVisible());
    EXPECT_EQ(grm->GetFirstSceneBin(), 19);
    EXPECT_EQ(grm->GetLastSceneBin(), last);

    // Down at x 345 on page A, moved to x 105 over eight ticks (the drag starts with the second
    // move, 60 units out), lifted, settled, then a tap on the first row at screen x 15.
    std::vector<PadState> log;
    for (int i = 0; i <= 8; ++i) log.push_back(Finger(int8_t(57 - 16 * i), 0));
    for (int i = 0; i < 60; ++i) log.push_back(Up());
    log.push_back(Finger(kX15, kY198));
    log.push_back(Up());
    std::vector<int32_t> kinds;
    for (const PadState& pad : log) {
        const int32_t a = local.HandleTouch(pad, -1), b = watching.HandleTouch(pad, -1);
        m_uClock += 20;
        local.UpdatePanel(m_uClock);
        watching.UpdatePanel(m_uClock);
        EXPECT_EQ(a, b);
        EXPECT_EQ(local.GetState(), watching.GetState());
        EXPECT_EQ(local.GetStripX(), watching.GetStripX());
        EXPECT_EQ(local.GetStripTargetX(), watching.GetStripTargetX());
        if (a != -1) kinds.push_back(a);
    }
    // 240 to the left from -30, snapped: column 298 nearest 32 + 270, the strip at -266; the tap at
    // strip x 281 falls on column 298: the Homing Missile.
    EXPECT_EQ(local.GetStripX(), -266.0f);
    EXPECT_EQ(kinds, std::vector<int32_t>{K::HomingMissile});
    EXPECT_EQ(grm->GetFirstSceneBin(), 19) << "the watching device left the range alone";

    local.Close();
    EXPECT_EQ(darken->GetState(), ScreenDarken::kLightening);
    EXPECT_EQ(grm->GetFirstSceneBin(), first);
    EXPECT_EQ(grm->GetLastSceneBin(), last);
    local.UpdatePanel(m_uClock += 20);
    EXPECT_FALSE(local.GetPage(1)->IsVisible());
    // Shut down while shown, the panel gives the range back too.
    Open(local, -1);
    EXPECT_EQ(grm->GetFirstSceneBin(), 19);
    local.Shutdown();
    EXPECT_EQ(grm->GetFirstSceneBin(), first);
    DropPanels();
}

// The pictures of this device's layout: every button's clip up on opening, the overlay on what
// cannot be chosen; a clip the page lacks is logged and left alone. While paused, the panel
// leaves the overlay be.
TEST_F(WeaponPanelTest, ClipsFollowTheChoiceAndPausedPanelsLeaveTheOverlay)
{
    LoadedScreenDarken darken;
    m_store.SetLockFlag(GameDataMan::kLockFlagExtraWeapons);
    SetAmmo(m_team, K::Uzi, 0);
    std::optional<DebugCapture> capture(std::in_place);
    WeaponPanel& panel = NewPanel();
    EXPECT_NE(capture->Text().find("no clip \"Unavailable16\""), std::string::npos);
    capture.reset();
    EXPECT_EQ(Button(panel, K::SuperBunkerBuster).unavailableClip, -1);
    EXPECT_GE(Button(panel, K::SuperBunkerBuster).buttonClip, 0);
    const auto clip = [&](int32_t kind, bool overlay) {
        const WeaponButton& b = Button(panel, kind);
        const int32_t index = overlay ? b.unavailableClip : b.buttonClip;
        const XAnimClipState* s = panel.GetPage(b.page)->GetAnimInstance()->GetClipState(uint32_t(index));
        return std::make_pair(s->Offset, s->Weight);
    };
    {
        PausedFlow flow;
        flow.m_nPauseCount = 1;
        Open(panel, -1);
        EXPECT_EQ(darken->GetState(), ScreenDarken::kIdle) << "paused";
        EXPECT_EQ(clip(K::Bazooka, false), std::make_pair(1.0f, 1.0f));
        EXPECT_EQ(clip(K::Ferret, false), std::make_pair(1.0f, 1.0f));
        EXPECT_EQ(clip(K::Uzi, true), std::make_pair(1.0f, 1.0f));
        EXPECT_EQ(clip(K::Bazooka, true), std::make_pair(0.0f, 0.0f));
        panel.Close();
        EXPECT_EQ(darken->GetState(), ScreenDarken::kIdle) << "paused";
    }
    panel.UpdatePanel(m_uClock += 20);
    DropPanels();
}

// The count and delay texts under the fixture font (which draws every character it lacks as
// '?', so a text shows as many glyphs as it has characters): "x3" for three, nothing for
// infinite ammunition or none, "(2)" for a delay of 2 after one turn, in the full colour when
// the kind may be chosen, else dimmed; the title asks to hold for help. The steal mode fills no
// texts.
TEST_F(WeaponPanelTest, CountsAndDelaysInTheirColours)
{
    LoadedScreenDarken darken(8, 200);
    ASSERT_TRUE(darken.LoadFont());
    Teams().m_State.teams[m_team].uTurnsTaken = 1;
    SetAmmo(m_team, K::Grenade, -1);
    SetAmmo(m_team, K::Dynamite, 0);
    SetAmmo(m_team, K::Mine, 12);
    m_weapons.m_anTurnDelay[K::Sheep] = 2;
    m_weapons.m_anTurnDelay[K::Dynamite] = 2;
    WeaponPanel& panel = NewPanel();
    Open(panel, -1);
    const auto text = [&](int32_t kind, bool delay) {
        const WeaponButton& b = Button(panel, kind);
        return delay ? b.delayText.get() : b.countText.get();
    };
    const auto glyphs = [](const XTextInstance* t) { return t->GetRun().Glyphs().size(); };
    const auto colour = [](const XTextInstance* t) {
        const XMath::XColor4ub c = t->GetRun().m_TextColour;
        return std::vector<int>{c.r, c.g, c.b, c.a};
    };
    const std::vector<int> full = {255, 200, 0, 255}, dimmed = {128, 100, 0, 255};
    ASSERT_TRUE(text(K::Bazooka, false) && text(K::Bazooka, true));
    EXPECT_TRUE(text(K::Bazooka, false)->IsVisible());
    EXPECT_EQ(glyphs(text(K::Bazooka, false)), 2u) << "x3";
    EXPECT_EQ(colour(text(K::Bazooka, false)), full);
    EXPECT_FALSE(text(K::Bazooka, true)->IsVisible());
    EXPECT_EQ(glyphs(text(K::Mine, false)), 3u) << "x12";
    EXPECT_FALSE(text(K::Grenade, false)->IsVisible()) << "infinite";
    EXPECT_FALSE(text(K::Dynamite, false)->IsVisible()) << "none";
    EXPECT_FALSE(text(K::Dynamite, true)->IsVisible()) << "none, though delayed";
    EXPECT_TRUE(text(K::Sheep, true)->IsVisible());
    EXPECT_EQ(glyphs(text(K::Sheep, true)), 3u) << "(2)";
    EXPECT_EQ(colour(text(K::Sheep, true)), dimmed);
    EXPECT_EQ(colour(text(K::Sheep, false)), dimmed);
    EXPECT_EQ(std::string(panel.GetTitleLine()->m_Text.c_str()), "FEText.WeaponHoldHelp");
    // Closing without a choice hides every text.
    panel.Close();
    EXPECT_FALSE(text(K::Bazooka, false)->IsVisible());
    EXPECT_FALSE(text(K::Sheep, true)->IsVisible());
    panel.UpdatePanel(m_uClock += 20);

    WeaponPanel& thief = NewPanel();
    Turn().OpenWeaponPanel(m_other);
    Turn().CloseWeaponPanel();  // leaves the steal team for the next opening
    Open(thief, -1);
    ASSERT_TRUE(thief.IsStealMode());
    EXPECT_FALSE(thief.FindButton(K::Bazooka)->countText->IsVisible());
    EXPECT_FALSE(thief.FindButton(K::Sheep)->delayText->IsVisible());
    DropPanels();
}

// Through the turn logic: the panel opened by its button, the strip dragged to page B, a tap:
// the creature holds that kind and the panel names it as it closes; a panel closed without a
// choice names nothing.
TEST_F(WeaponPanelTest, APadLogThroughTheTurnLogicArmsTheCreature)
{
    m_hud.Init();
    m_hud.ShowAll();  // as the turn's start does
    WeaponPanel* panel = m_hud.GetWeaponPanel();
    ASSERT_TRUE(panel);
    RawPadState raw;
    raw.uSource = kPadSourceLocal;
    uint32_t time = 100000;
    const auto tick = [&](uint32_t held, int8_t x = 0, int8_t y = 0) {
        raw.uButtons = held;
        raw.aAnalogue[4] = x;
        raw.aAnalogue[5] = y;
        m_players->InjectPadState(0, raw);
        TaskObject* root = Man().m_pRoot;
        Man().m_pRoot = nullptr;
        m_players->Update(time);
        Man().m_pRoot = root;
        Turn().HandleInput(time, 0, 0);
        time += 20;
        Tick();
        m_hud.Update(time);
    };
    ASSERT_EQ(S().uState, kTurnInTurn);
    tick(kPadWeaponPanel);
    tick(0);
    ASSERT_TRUE(Turn().IsWeaponPanelOpen());
    ASSERT_EQ(panel->GetState(), WeaponPanel::kChoosing);
    MakeAvailable(K::Kamikaze);
    // From x 425 to 31: 394 units left, past the strip's end at -382, where page B's first
    // column (strip x 472) stands at screen x 90.
    for (int i = 0; i <= 14; ++i) tick(kPadTap, int8_t(100 - 15 * i), 0);
    for (int i = 0; i < 60; ++i) tick(0);
    EXPECT_EQ(panel->GetStripX(), -382.0f);
    tick(kPadTap, kX90, kY198);
    tick(0);
    EXPECT_FALSE(Turn().IsWeaponPanelOpen());
    EXPECT_EQ(ChosenWeapon(), K::Kamikaze);
    tick(0);
    EXPECT_EQ(panel->GetState(), WeaponPanel::kClosed);
    ASSERT_FALSE(m_hud.m_Messages.empty());
    EXPECT_EQ(m_hud.m_Messages.back(), std::make_pair(std::string("Text.Kamikaze"), 1u));

    const size_t messages = m_hud.m_Messages.size();
    tick(kPadWeaponPanel);
    tick(0);
    ASSERT_EQ(panel->GetState(), WeaponPanel::kChoosing);
    tick(kPadWeaponPanel);
    tick(0);
    tick(0);
    EXPECT_EQ(panel->GetState(), WeaponPanel::kClosed);
    EXPECT_EQ(m_hud.m_Messages.size(), messages);
}

}  // namespace
