/*
 * Button and axis messages go into a newly made translator, and the checks look at the pad bits,
 * analogue bytes and touch regions that come out. A position is sent before the press, because the
 * press is tested against the last known position. Key bits, finger counts and the places of
 * moving regions are brought up to date by Translate, so tests of those call it before they look.
 * Most tests call the message handler directly, while the last one runs touches from the queue
 * through the input service.
 */
#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <vector>

#include "game/actors/pellum/PellumMan.h"
#include "tests/game/actors/TestPellums.h"
#include "game/actors/WeaponMan.h"
#include "game/app/GameFlow.h"
#include "game/app/PellumsPSPApp.h"
#include "game/data/logic/TurnLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/AppLink.h"
#include "game/hud/HudMan.h"
#include "game/match/input/RawInputTranslator.h"
#include "game/world/Camera.h"
#include "src/app/TaskManager.h"
#include "src/app/input/InputService.h"
#include "src/app/input/XInputModule.h"
#include "src/app/input/XJoystickDeviceIPhone.h"
#include "src/app/input/XTouchQueue.h"
#include "src/core/object/Qimmo.h"
#include "src/core/object/XViewGlobals.h"
#include "tests/game/GameTestTasks.h"
#include "tests/support/DebugCapture.h"

namespace {

class RawInputTranslatorTest : public GameTest {
protected:
    // The input classes have to be queued here, before the fixture creates a translator or an
    // input service by class id.
    void QueueTestClasses() override
    {
        GameTest::QueueTestClasses();
        QueueInputModuleClasses();
        RegisterInputUnit();
    }
    void SetUp() override
    {
        GameTest::SetUp();
        // The touch queue is shared by the whole process, so touches left by an earlier test are
        // dropped before the translator is made.
        GetTouchQueue().RequestReset();
        Born();
    }
    void TearDown() override
    {
        // The translator goes before the base fixture takes its tasks down. The globals then
        // return to the phone's view, because a translator born as a tablet changes the view size
        // for whoever comes next.
        m_translator = nullptr;
        g_ViewWidth = 480;
        g_ViewHeight = 320;
        g_bTouchSingleFinger = false;
        GameTest::TearDown();
    }
    // Replaces the translator with a fresh one, which is how a test clears pads and regions
    // between cases. An ASSERT that fails here leaves this helper but not the test that called it.
    void Born()
    {
        // Lets go of the old translator before the new one is created, so two do not exist at
        // once.
        m_translator = nullptr;
        m_translator = CreateTask(CLSID_RawInputTranslator);
        ASSERT_TRUE(m_translator);
        // Creating the task does not send its birth message, so it is delivered by hand; the pads
        // are prepared there.
        TaskBirthMessage birth(0);
        ASSERT_EQ(m_translator->HandleMessage(&birth), S_OK);
    }
    RawInputTranslator& In() { return *static_cast<RawInputTranslator*>(m_translator.get()); }
    void Button(uint32_t button, bool down, uint32_t pad = 0)
    {
        JoystickButtonMessage m(pad, static_cast<uint8_t>(button), down);
        In().HandleMessage(&m);
    }
    void Axis(uint32_t axis, float value, uint32_t pad = 0)
    {
        // The message carries the float as its raw 32 bits, so it is bit-cast and not converted to
        // an integer.
        JoystickAxisMessage m(kMsgJoystickAxis, pad, static_cast<uint8_t>(axis), std::bit_cast<uint32_t>(value));
        In().HandleMessage(&m);
    }
    // Normalised position on the 480 x 320 view.
    void MoveTo(float x, float y)
    {
        Axis(0, x * 480.0f);
        Axis(1, y * 320.0f);
    }
    void Touch(float x, float y)
    {
        // The position must arrive first: a press sent before it would be tested at the place of
        // the previous touch.
        MoveTo(x, y);
        Button(0, true);
    }
    uint32_t Buttons(uint32_t pad = 0) { return In().GetPad(pad).uButtons; }
    // Every byte of the four pads and of the touch regions.
    std::vector<uint8_t> PadAndRegionBytes()
    {
        std::vector<uint8_t> bytes;
        auto add = [&](const auto& v) {
            const auto* p = reinterpret_cast<const uint8_t*>(&v);
            bytes.insert(bytes.end(), p, p + sizeof(v));
        };
        for (uint32_t i = 0; i < RawInputTranslator::kPads; ++i) add(In().GetPad(i));
        for (uint32_t i = 0; i < RawInputTranslator::kRegions; ++i) add(In().GetRegion(i));
        return bytes;
    }

    QimPtr<BaseTask> m_translator;
};

TEST_F(RawInputTranslatorTest, BirthPreparesTheLocalPads)
{
    EXPECT_EQ(RawInputTranslator::GetInstance(), &In());
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(In().GetPad(i).uSerial, 255u);
        EXPECT_EQ(In().GetPad(i).uSource, kPadSourceLocal);
    }
    EXPECT_FALSE(In().WasTouched());
    // The touched mark is raised by a press, not by the birth.
    Button(1, true);
    EXPECT_TRUE(In().WasTouched());
    EXPECT_EQ(In().TimedUpdate(0), 20u);
    EXPECT_EQ(In().FrameUpdate(0), 0u);
}

// Buttons 2 and 5 set no bit. With the position still at (0, 0) no region adds bits of its own, so
// what shows is the plain mapping.
TEST_F(RawInputTranslatorTest, DeviceButtonsMapToPadBits)
{
    const struct {
        uint32_t button, bits;
    } cases[] = {{0, kPadTap}, {1, kPadOneFinger}, {3, kPadPan}, {4, kPadZoom}, {2, 0}, {5, 0}};
    for (const auto& c : cases) {
        Born();
        Button(c.button, true, 2);
        EXPECT_EQ(Buttons(2), c.bits) << c.button << ": (0, 0) lies inside no region";
        Button(c.button, false, 2);
        EXPECT_EQ(Buttons(2), 0u);
    }
    Born();
    Button(0, true, 4);  // no such pad
    Axis(0, 100.0f, 200);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(In().GetPad(i).uButtons, 0u);
    EXPECT_EQ(g_fLastTouchX, 0.0f) << "a message for no pad changes nothing";
    // The first id past the four and the largest: neither buttons nor axes write a pad or
    // press a region.
    for (uint32_t id : {4u, 255u}) {
        Born();
        // All bytes are compared, not just the buttons, so a write that runs past the four pads
        // into the regions is noticed as well.
        const std::vector<uint8_t> before = PadAndRegionBytes();
        Button(0, true, id);
        Button(4, true, id);
        Axis(0, 100.0f, id);
        Axis(14, 100.0f, id);
        Axis(16, 50.0f, id);
        EXPECT_EQ(PadAndRegionBytes(), before) << "pad id " << id;
    }
}

// A key holds the direction bit in pad 0 from the next translation until it lifts; no key
// holds any other bit, and the touches' bits stay as they are.
TEST_F(RawInputTranslatorTest, AKeyHoldsTheDirectionBitAndNoOther)
{
    // Three bits are offered and just the triangle bit is kept. The key state is static and
    // outlives the translator, so the test has to lift the key again at its end.
    RawInputTranslator::SetKeyButtons(kPadTriangle | kPadX | kPadFire, true);
    EXPECT_EQ(RawInputTranslator::GetKeyButtons(), uint32_t(kPadTriangle));
    EXPECT_EQ(In().GetPad(0).uButtons & kPadTriangle, 0u) << "not before the translation";
    In().Translate();
    EXPECT_EQ(In().GetPad(0).uButtons & (kPadTriangle | kPadX | kPadFire), uint32_t(kPadTriangle));
    In().Translate();
    EXPECT_NE(In().GetPad(0).uButtons & kPadTriangle, 0u) << "held";
    RawInputTranslator::SetKeyButtons(kPadTriangle, false);
    In().Translate();
    EXPECT_EQ(In().GetPad(0).uButtons & kPadTriangle, 0u);
}

TEST_F(RawInputTranslatorTest, AxesFillTheAnalogueBytes)
{
    const struct {
        uint32_t axis;
        float value;
        uint32_t index;
        int8_t expected;
    } cases[] = {
        {0, 0.0f, 4, -127},   {0, 480.0f, 4, 127},  {0, 240.0f, 4, 0},    {0, -50.0f, 4, -127}, {0, 9999.0f, 4, 127},
        {1, 0.0f, 5, -127},   {1, 320.0f, 5, 127},  {14, 100.0f, 0, 26},  {14, 1000.0f, 0, 127}, {14, -1000.0f, 0, -127},
        {15, 80.0f, 1, 31},   {16, 300.7f, 8, 44},  {16, -3.9f, 8, -3},
    };
    // Axes 0 and 1 are centred: 240 of 480 gives 0, and the ends clamp to -127 and 127. Axes 14
    // and 15 are scaled from zero: 100 * 127 / 480 = 26.4 gives 26, and 80 * 127 / 320 = 31.75
    // gives 31. Axis 16 is cut to a whole number and wraps: 300.7 becomes 300, whose low byte is
    // 44, and -3.9 becomes -3.
    for (const auto& c : cases) {
        Axis(c.axis, c.value, 1);
        EXPECT_EQ(In().GetPad(1).aAnalogue[c.index], c.expected) << c.axis << " " << c.value;
    }
    // An axis that is known but not carried stays silent, while an unknown one is logged with its
    // number.
    DebugCapture capture;
    Axis(6, 1.0f);
    EXPECT_TRUE(capture.Text().empty()) << "the device's own axes the pads do not carry";
    Axis(30, 1.0f);
    EXPECT_NE(capture.Text().find("unknown axis 30"), std::string::npos);
}

TEST_F(RawInputTranslatorTest, WorldPositionTravelsAsBfloat16)
{
    // Screen x 0 is world x 1.0 and screen y 0 world y -2.0 with this camera.
    AppLink::s_fCx = 2.0f;
    AppLink::s_fCy = -1.0f;
    Axis(0, 0.0f);
    Axis(1, 0.0f);
    // The camera position is static, so it is put back at once for the tests that follow.
    AppLink::s_fCx = AppLink::s_fCy = 0.0f;
    const RawPadState& p = In().GetPad(0);
    // The upper 16 bits of each float are split over two bytes. 1.0 is 0x3F800000, so x gives 0x80
    // in byte 2 and 0x3F in byte 6; -2.0 is 0xC0000000, so y gives 0x00 in byte 3 and 0xC0 in byte
    // 7.
    EXPECT_EQ(static_cast<uint8_t>(p.aAnalogue[2]), 0x80);
    EXPECT_EQ(static_cast<uint8_t>(p.aAnalogue[6]), 0x3F);
    EXPECT_EQ(static_cast<uint8_t>(p.aAnalogue[3]), 0x00);
    EXPECT_EQ(static_cast<uint8_t>(p.aAnalogue[7]), 0xC0);
}

// One touch, with x and y as fractions of the view, and the game state it happens in. The flags
// choose which objects exist and how they are set before the touch is sent.
struct ScanCase {
    const char* name;
    float x, y;
    bool match, panelOpen, goldenDonkey, paused, creature;
    uint32_t expected;
};

TEST_F(RawInputTranslatorTest, TheRegionScan)
{
    // In the cases that expect the weapon panel, wind bar or kPadGoldenDonkey bit, kPadAnyTouch is
    // absent: that region takes the touch for itself. When the open panel turns the wind bar off,
    // the same point falls through to the walk-left side. A paused game leaves the tap bit, which
    // comes from the device button and not from a region.
    const ScanCase cases[] = {
        {"corner in a match", 0.02f, 0.03f, true, false, false, false, false, kPadTap | kPadWeaponPanel},
        {"corner in the front end", 0.02f, 0.03f, false, false, false, false, false, kPadTap | kPadWeaponPanel},
        {"middle on the creature", 0.5f, 0.5f, true, false, false, false, true,
         kPadTap | kPadFrontendXRegion | kPadAnyTouch | kPadJump},
        {"walk left", 0.1f, 0.5f, true, false, false, false, false, kPadTap | kPadAnyTouch | kPadLeft | kPadMenuLeft},
        {"wind bar", 0.05f, 0.95f, true, false, false, false, false, kPadTap | kPadWindBar},
        {"wind bar, panel open", 0.05f, 0.95f, true, true, false, false, false, kPadTap | kPadAnyTouch | kPadLeft},
        {"dodeda zaziru off", 0.9f, 0.7f, true, false, false, false, false,
         kPadTap | kPadAnyTouch | kPadRight | kPadR2},
        {"dodeda zaziru on", 0.9f, 0.7f, true, false, true, false, false, kPadTap | kPadGoldenDonkey},
        {"paused", 0.1f, 0.5f, true, false, false, true, false, kPadTap},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Born();
        // Optional, so that a front-end case runs with no weapon manager at all.
        std::optional<WeaponMan> weapons;
        if (c.match) weapons.emplace();
        TurnLogic turn;
        turn.m_State.uFlags = c.panelOpen ? kTurnWeaponPanelOpen : 0;
        GameDataMan setup;
        setup.CreateDefaultData();
        setup.GetGameData()->SetLogicType(c.goldenDonkey ? kLogicTypeChallenge : kLogicTypeTurn);
        GameFlow flow;
        flow.m_nPauseCount = c.paused;
        PellumMan pellums;
        AddTestPellum(pellums, 0);
        if (c.creature) pellums.SelectPellum(0);  // at world (0, 0): screen (240, 136)
        // Comes after the whole setup, because the press reads the game state at that moment.
        Touch(c.x, c.y);
        EXPECT_EQ(Buttons(), c.expected);
        Button(0, false);
        EXPECT_EQ(Buttons(), 0u) << "lifting releases everything";
    }
}

TEST_F(RawInputTranslatorTest, SlidingOffAFixedRegionReleasesIt)
{
    Touch(0.1f, 0.5f);
    EXPECT_EQ(Buttons() & (kPadLeft | kPadMenuLeft), kPadLeft | kPadMenuLeft);
    MoveTo(0.5f, 0.5f);
    // The finger is at (0.5, 0.5) by now, outside the walk-left side, so both of its bits go. The
    // tap bit stays because the device button is still down.
    In().Translate();
    EXPECT_EQ(Buttons(), kPadTap | kPadAnyTouch) << "the whole screen is still under the finger";
    Button(0, false);
    EXPECT_EQ(Buttons(), 0u);
}

// A fixed region is released when the finger slides off it, but the aim region follows the cursor
// and may move away from under a resting finger. It therefore holds its bit until the button
// lifts.
TEST_F(RawInputTranslatorTest, AMovingRegionStaysPressedUntilTheFingerLifts)
{
    HudMan hud;
    // The aim region has a place just while the cursor is visible.
    hud.GetRecord(HudMan::kCursorRecord).visible = 1;
    hud.m_fCursorX = 400.0f;
    hud.m_fCursorY = 100.0f;
    GameFlow flow;
    flow.m_hMiscBank = 3;
    // Set to -1 so that a click is seen even if the same sample was the last one played.
    PellumsPSPApp::s_nLastSample = -1;
    Touch(0.8f, 0.4f);
    EXPECT_EQ(Buttons(), kPadTap | kPadAim);
    EXPECT_EQ(PellumsPSPApp::s_nLastSampleBank, 3);
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, 88) << "the aim region clicks";
    const TouchRegion& aim = In().GetRegion(7);
    EXPECT_FLOAT_EQ(aim.x, 400.0f / 480.0f - 0.1f);
    // The height is measured against 280, not the view's 320. The region starts at about (0.733,
    // 0.187), and the touch at (0.8, 0.4) lies inside it.
    EXPECT_FLOAT_EQ(aim.y, 100.0f / 280.0f - 0.17f);
    MoveTo(0.1f, 0.8f);
    In().Translate();
    EXPECT_EQ(Buttons() & kPadAim, kPadAim);
    Button(0, false);
    EXPECT_EQ(Buttons(), 0u);
    // A press that went to pad 1 is released in pad 0 as well; no click under the weapon panel.
    TurnLogic turn;
    turn.m_State.uFlags = kTurnWeaponPanelOpen;
    PellumsPSPApp::s_nLastSample = -1;
    Touch(0.8f, 0.4f);
    EXPECT_EQ(PellumsPSPApp::s_nLastSample, -1);
    // No position was sent for pad 1, so this press is tested at the point last sent through pad
    // 0.
    JoystickButtonMessage down(1, 0, 1);
    In().HandleMessage(&down);
    EXPECT_EQ(Buttons(1) & kPadAim, kPadAim);
    Button(0, false);
    EXPECT_EQ(Buttons(0), 0u);
}

TEST_F(RawInputTranslatorTest, MovingRegionsFollowTheirPoints)
{
    PellumMan pellums;
    Pellum& pellum = AddTestPellum(pellums, 0);
    pellums.SelectPellum(0);
    pellum.SetState(PELLUM_STATE_PLACING_GIRDER);
    TurnLogic turn;
    turn.m_State.uState = kTurnTargeting;
    In().Translate();
    const RawPadState& p = In().GetPad(0);
    // Screen (240, 136): 240 * 127 / 480 = 63.5, 136 * 127 / 280 = 61.7.
    EXPECT_EQ(p.aAnalogue[9], 63);
    EXPECT_EQ(p.aAnalogue[10], 61);
    EXPECT_EQ(p.aAnalogue[11], 63);
    EXPECT_EQ(p.aAnalogue[12], 61);
    // Kept as a reference, so the checks after later translations see the region's new size
    // through it.
    const TouchRegion& jump = In().GetRegion(11);
    // The offsets come from the largest size, 0.3 by 0.525: half the width centres the region on
    // the point, and half the height less 0.05 places it slightly lower.
    EXPECT_FLOAT_EQ(jump.x, 0.5f - 0.15f);
    EXPECT_FLOAT_EQ(jump.y, 136.0f / 280.0f - (0.2625f - 0.05f));
    EXPECT_FLOAT_EQ(In().GetRegion(8).x, 0.5f - 0.2f);
    EXPECT_FLOAT_EQ(In().GetRegion(9).y, 136.0f / 280.0f - 0.175f);

    // The camera's zoom sizes the jump region; equal limits take the largest size.
    Camera camera;
    GameDataMan setup;
    const struct {
        float lo, hi, zoom, w, h;
    } zooms[] = {{1.0f, 2.0f, 1.5f, 0.19f, 0.39375f}, {1.0f, 2.0f, 2.0f, 0.08f, 0.2625f}, {1.0f, 1.0f, 1.0f, 0.3f, 0.525f}};
    // The size goes from 0.3 by 0.525 at the low limit to 0.08 by 0.2625 at the high one. Zoom 1.5
    // between 1 and 2 is halfway: 0.3 - 0.22 / 2 = 0.19 and 0.525 - 0.2625 / 2 = 0.39375. With
    // equal limits the share would be 0 / 0, so that case needs its own answer.
    for (const auto& z : zooms) {
        setup.GetDebug().afZoomDistances[0] = z.lo;
        setup.GetDebug().afZoomDistances[2] = z.hi;
        camera.m_fViewDistance = z.zoom;
        In().Translate();
        EXPECT_FLOAT_EQ(jump.w, z.w);
        EXPECT_FLOAT_EQ(jump.h, z.h);
    }
    // With nobody selected, regions 11 and 8 have no point to follow, and PlaceRegion reports that
    // by returning false.
    pellums.SelectPellum(-1);
    EXPECT_FALSE(In().PlaceRegion(In().GetRegion(11)));
    EXPECT_FALSE(In().PlaceRegion(In().GetRegion(8)));
    turn.m_State.uState = kTurnInTurn;
    EXPECT_FALSE(In().PlaceRegion(In().GetRegion(9)));
    EXPECT_FALSE(In().PlaceRegion(In().GetRegion(7))) << "no cursor";
    // Region 0 is fixed, so it can be placed without a selection, a cursor or a targeting turn.
    EXPECT_TRUE(In().PlaceRegion(In().GetRegion(0)));
}

TEST_F(RawInputTranslatorTest, TheTabletShrinksTheAimAndGirderRegions)
{
    SetDeviceType(6);
    // The device type is read at birth, so it can be set back straight away while the translator
    // keeps the tablet's sizes.
    Born();
    SetDeviceType(5);
    EXPECT_FLOAT_EQ(In().GetRegion(7).w, 0.09f);
    EXPECT_FLOAT_EQ(In().GetRegion(7).h, 0.18f);
    EXPECT_FLOAT_EQ(In().GetRegion(8).w, 0.18f);
    EXPECT_EQ(g_ViewWidth, 1024u);
    EXPECT_EQ(g_ViewHeight, 768u);
    Axis(0, 1024.0f);
    EXPECT_EQ(In().GetPad(0).aAnalogue[4], 127) << "measured against the tablet's width";
}

TEST_F(RawInputTranslatorTest, APoweringShotKeepsTheTouchSingleFingered)
{
    WeaponMan weapons;
    weapons.Init();
    Weapon& held = *weapons.m_pWeapon;
    held.m_nFireState = kWeaponPoweringUp;
    // The flag is worked out again by each of these translations, so it follows the weapon's fire
    // state both ways.
    In().Translate();
    EXPECT_TRUE(g_bTouchSingleFinger);
    held.m_nFireState = 1;
    In().Translate();
    EXPECT_FALSE(g_bTouchSingleFinger);
    EXPECT_EQ(Buttons() & kPadTwoFingers, 0u) << "no touch device, no fingers";
}

}  // namespace

// From the touch queue through the input service to the pads.
TEST_F(RawInputTranslatorTest, TouchesArriveThroughTheInputService)
{
    // The messages come from the engine task manager's ring.
    QimPtr<TaskManager> tm(static_cast<TaskManager*>(static_cast<IXTypedObject*>(QimCreateInstance(CLSID_TaskManager))));
    ASSERT_TRUE(tm);
    ASSERT_EQ(tm->Initialise(TaskLimits()), S_OK);
    tm->SetMode(1);
    DebugCapture quiet;
    QimPtr<BaseTask> service = CreateTask(CLSID_InputService);
    ASSERT_TRUE(service);
    tm->AddTask(service.get(), kRootTaskHandle);
    // The translator made in SetUp was born before this service existed, so a new one is needed to
    // receive its messages.
    Born();  // subscribes to the service
    auto* input = static_cast<InputService*>(service.get());
    QueueTouchBegan(1, 160.0f, 24.0f);  // portrait: landscape (24, 160), the walk-left side
    input->Poll();
    // The one-finger bit comes with the message itself and is there right after the poll. The
    // two-finger bit is worked out by Translate, so the checks on it translate first.
    EXPECT_EQ(Buttons() & kPadOneFinger, kPadOneFinger);
    EXPECT_FLOAT_EQ(g_fLastTouchX, 24.0f / 480.0f);
    EXPECT_FLOAT_EQ(g_fLastTouchY, 160.0f / 320.0f);
    In().Translate();
    EXPECT_EQ(Buttons() & kPadTwoFingers, 0u);
    QueueTouchBegan(2, 100.0f, 300.0f);
    input->Poll();
    In().Translate();
    EXPECT_EQ(Buttons() & kPadTwoFingers, kPadTwoFingers) << "exactly two fingers down";
    QueueTouchEnded(1);
    QueueTouchEnded(2);
    input->Poll();
    input->Poll();
    In().Translate();
    EXPECT_EQ(Buttons() & (kPadTwoFingers | kPadOneFinger), 0u);
    m_translator = nullptr;  // unsubscribes before the service goes
    // The service is let go before the task manager whose ring carried its messages.
    service = nullptr;
    tm = nullptr;
}
