// One menu of every kind of row driven by taps and pad steps: the watched variables, the side
// callbacks and the sounds of each step; changes from outside; then the rows one by one: the
// volume gauge at odd levels, the yes/no switch, multi-column rows, a mesh row of 30 models and
// the remove-team button's reach.
#include <gtest/gtest.h>

#include "tests/frontend/items/MenuItemTest.h"

namespace {

// Plain letters, which the option row shows as they stand, so the tests can tell the index from
// the text: 0 is "a", 2 is "c".
const char* const kOptions[] = {"a", "b", "c"};
const char* const kOne[] = {"only"};
// The three graves are instances of one resource, so a model is told apart by its place in
// m_Models and not by its name.
const char* const kGraves[] = {"frimbo", "frimbo", "frimbo"};

// Eight rows in one menu, with the variables they watch held in the fixture. A test changes a
// variable or steps a row, ticks, and then reads back the variables, the samples, the log and the
// sprites.
class MenuRows : public MenuItemTest {
protected:
    void SetUp() override
    {
        MenuItemTest::SetUp();
        // The order of these calls gives the row numbers of the step table: 0 text, 1 edit, 2
        // option, 3 single option, 4 yes/no, 5 volume, 6 mesh, 7 remove. A row added in between
        // would shift the numbers after it.
        menu->AddTextItem("t", "FEText.Short", Named("cross t"), 10.0f);
        menu->AddEditItem("e", "FEText.Short", "abc", Named("cross e"), 200.0f, 10.0f);
        option = menu->AddOptionItem("o", "abcd", kOptions, 3, &opt, nullptr, Named("side o"), 200, 10, 0.4f, 0.5f, 1, 0);
        single = menu->AddOptionItem("o1", "abcd", kOne, 1, &one, nullptr, Named("side o1"), 200, 10, 0.4f, 0.5f, 1, 0);
        yesNo = menu->AddYesNoItem("y", "abcd", Named("switch y"), 1, 200.0f, 10.0f);
        volume = menu->AddVolumeItem("v", "abcd", &vol, nullptr, Named("side v"), 200.0f, 15.0f);
        mesh = menu->AddMeshItem("m", "abcd", kGraves, 3, &grave, nullptr, Named("side m"), 200.0f, 20.0f, 1.0f);
        remove = menu->AddRemoveTeamItem("r", "FEText.Short", "abc", Named("remove r"), 0, 0, 200, 10, 0.5f, 0.5f);
        TickAll(20);
        // Played forgets the samples it counts, so a cursor sound from building or first ticking
        // the rows can't reach a test's own count.
        Played(kCursorSelect);
    }
    // Each row gets its Update and its FrameUpdate before the next row's turn, all with the same
    // clock.
    void TickAll(uint32_t clock)
    {
        for (uint32_t i = 0; i < menu->GetItemCount(); ++i) Tick(menu->GetItem(i), clock);
    }
    // Counts the mesh row's visible models. The row shows one at a time, so a count other than 1
    // means that a step left the old model on or the new one off.
    int32_t VisibleModels()
    {
        int32_t n = 0;
        for (const QimPtr<IXResourceInstance>& m : mesh->m_Models) n += m->IsVisible() ? 1 : 0;
        return n;
    }

    // The rows hold pointers to these four. The volume starts at 3 so that one step right reaches
    // the top level 4 and the next one runs past it.
    int32_t opt = 0, one = 0, vol = 3, grave = 0;
    OptionMenuItem* option = nullptr;
    OptionMenuItem* single = nullptr;
    YesNoMenuItem* yesNo = nullptr;
    VolumeItem* volume = nullptr;
    MeshMenuItem* mesh = nullptr;
    RemoveTeamMenuItem* remove = nullptr;
};

// Taps go straight to the row's hot spot while pad steps go through the menu, and both must end in
// the same writes, callbacks and sounds.
TEST_F(MenuRows, TapsAndPadStepsWriteTheWatchedVariablesWithOneCallbackAndSoundEach)
{
    enum Kind { kTap, kPadLeft, kPadRight };
    // One step and the state expected after it. spot is read for taps alone, so pad steps leave it
    // 0; the last three fields count the samples of each kind during the step.
    struct Step {
        uint32_t row;
        Kind kind;
        int32_t spot;
        std::vector<int32_t> watched;  // opt, one, vol, grave
        std::vector<std::string> fired;
        int32_t select, highlight, sheep;
    };
    // The steps run on the same variables, so each watched list builds on the one before and the
    // order matters. The mesh row, for one, goes left from 0 to 2 by wrapping, and the right step
    // after it brings it back to 0.
    const Step steps[] = {
        {2, kTap, OptionMenuItem::kRightHotSpot, {1, 0, 3, 0}, {"side o"}, 1, 0, 0},
        {2, kPadLeft, 0, {0, 0, 3, 0}, {"side o"}, 1, 0, 0},
        {2, kPadLeft, 0, {2, 0, 3, 0}, {"side o"}, 1, 0, 0},                                 // wraps to the last
        {2, kTap, OptionMenuItem::kRightHotSpot, {0, 0, 3, 0}, {"side o"}, 1, 0, 0},         // and back to the first
        {3, kPadRight, 0, {0, 0, 3, 0}, {"side o1"}, 1, 0, 0},                               // one option
        {5, kPadRight, 0, {0, 0, 4, 0}, {"side v"}, 1, 0, 0},
        {5, kPadRight, 0, {0, 0, 4, 0}, {"side v"}, 0, 0, 1},                                // past the top
        {5, kPadLeft, 0, {0, 0, 3, 0}, {"side v"}, 1, 0, 0},
        {6, kTap, MeshMenuItem::kLeftHotSpot, {0, 0, 3, 2}, {"side m"}, 1, 0, 0},
        {6, kPadRight, 0, {0, 0, 3, 0}, {"side m"}, 1, 0, 0},
        {4, kTap, YesNoMenuItem::kSwitchHotSpot, {0, 0, 3, 0}, {"switch y"}, 0, 1, 0},       // flashed twice, heard once
        {7, kTap, RemoveTeamMenuItem::kButtonHotSpot, {0, 0, 3, 0}, {"remove r"}, 0, 1, 0},
        {0, kTap, kMainHotSpot, {0, 0, 3, 0}, {"cross t"}, 0, 0, 0},
        {1, kTap, kMainHotSpot, {0, 0, 3, 0}, {"cross e"}, 0, 0, 0},
    };
    // Set-up ticked at 20. The clock is raised before it is used, so the first step ticks at 60
    // and the rows' time never runs backwards.
    uint32_t clock = 40;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "row " << s.row << " step " << s.kind);
        BaseWindow* row = menu->GetItem(s.row);
        if (s.kind == kTap) {
            Tap(row, s.spot);
        } else {
            // The pad handlers take no row, so the step's row has to be selected first.
            menu->SelectItem(s.row);
            s.kind == kPadLeft ? menu->HandlePadLeft() : menu->HandlePadRight();
        }
        // Fired runs the queued callbacks before the tick. A callback queued by the tick itself
        // would turn up in the next step's list and fail there.
        const std::vector<std::string> fired = Fired();
        TickAll(clock += 20);
        EXPECT_EQ((std::vector<int32_t>{opt, one, vol, grave}), s.watched);
        EXPECT_EQ(fired, s.fired);
        // Each count is also a reset, so what a step played isn't counted again in the next one.
        EXPECT_EQ(Played(kCursorSelect), s.select);
        EXPECT_EQ(Played(kHighlight), s.highlight);
        EXPECT_EQ(Played(kSheep), s.sheep);
        EXPECT_EQ(VisibleModels(), 1);
        // Together with the count of 1 above, this shows that the one visible model is the watched
        // one and not a leftover.
        EXPECT_TRUE(mesh->m_Models[static_cast<size_t>(grave)]->IsVisible());
    }
    // The fourth step brought opt back to 0 and no later step touches it, so the row's text must
    // have followed the wraps to "a" again.
    EXPECT_EQ(Shown(option->m_pValueText->GetInstance()), "a");
}

// With one option there is nothing to choose, so the arrows and the box take no taps. A step still
// wraps from 0 to 0, and counts as a step for the sound and the side callback.
TEST_F(MenuRows, ASingleOptionGreysItsArrowsWhileAPadStepStillSoundsAndCallsBack)
{
    for (int32_t spot : {OptionMenuItem::kLeftHotSpot, OptionMenuItem::kRightHotSpot, TextMenuItem::kBoxHotSpot})
        EXPECT_FALSE(SpotEnabled(single, spot)) << spot;
    // The three-option row beside it keeps its arrow on, so the spots above are off because of the
    // option count.
    EXPECT_TRUE(SpotEnabled(option, OptionMenuItem::kLeftHotSpot));
    const XMath::XColor4ub* colours = single->m_pOptionSprites->GetColorArray();
    EXPECT_EQ(colours[0].a, 100);
    EXPECT_EQ(colours[1].a, 100);
    // At clock 20 a breathing arrow would be 8 + cos(20 / 150) = 8.99 high. Exactly 8 means that
    // the strip is drawn inactive.
    EXPECT_EQ(single->m_pOptionSprites->GetSizeArray()[1].y, 8.0f) << "no pulse";
    // Called on the row itself, past the disabled hot spots.
    single->OnLeft();
    EXPECT_EQ(one, 0);
    EXPECT_EQ(Played(kCursorSelect), 1);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"side o1"}));
}

// The rows compare their variables at the tick, so a write from elsewhere changes what they show
// but isn't taken for a step by the player.
TEST_F(MenuRows, AVariableChangedFromOutsideShowsNextTickWithoutSoundOrCallback)
{
    opt = 2;
    vol = 1;
    grave = 1;
    TickAll(60);
    EXPECT_EQ(Shown(option->m_pValueText->GetInstance()), "c");
    // The gauge's frame is one above its level: level 1 gives 2, just as 2 gives 3 and 4 gives 5
    // in the gauge test.
    EXPECT_EQ(volume->m_pGauge->GetFrameNumberArray()[4], 2) << "the level 1 gauge";
    EXPECT_TRUE(mesh->m_Models[1]->IsVisible());
    EXPECT_EQ(VisibleModels(), 1);
    // This looks at samples of any kind, while Played would look at one.
    EXPECT_TRUE(samples.empty());
    EXPECT_TRUE(Fired().empty());
}

// Level 0 shows the right arrows only, the top the left ones and the full gauge; the profile's
// level is clamped to 0-4 before frames are picked and steps go from the clamped level (below 0
// a left step bleats and keeps it).
TEST_F(MenuRows, TheVolumeGaugeShowsItsLevelClampedToItsFiveSteps)
{
    // left is the variable's value after one step left. A gaugeFrame of 0 marks a level without a
    // gauge, whose frame numbers aren't compared.
    struct Case {
        int32_t level;
        std::vector<int> enabled;
        uint8_t gaugeFrame;
        int32_t left;
    };
    // Sprites 0 and 1 are the left arrows, 2 and 3 the right ones, 4 and 5 the gauge; 6 and 7 stay
    // off throughout. Level 99 is drawn as 4 and a step left gives 3, not 98, while -1 is drawn as
    // 0 and stays -1.
    const Case cases[] = {
        {0, {0, 0, 1, 1, 0, 0, 0, 0}, 0, 0},  {4, {1, 1, 0, 0, 1, 1, 0, 0}, 5, 3},
        {-1, {0, 0, 1, 1, 0, 0, 0, 0}, 0, -1}, {5, {1, 1, 0, 0, 1, 1, 0, 0}, 5, 3},
        {99, {1, 1, 0, 0, 1, 1, 0, 0}, 5, 3}, {2, {1, 1, 1, 1, 1, 1, 0, 0}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        vol = c.level;
        // The tick comes before the step, so that the sprites are compared for the level just set.
        Tick(volume, 100);
        EXPECT_EQ(Enabled(volume->m_pGauge.get()), c.enabled);
        if (c.gaugeFrame) {
            EXPECT_EQ(volume->m_pGauge->GetFrameNumberArray()[4], c.gaugeFrame);
            // The gauge's second sprite takes the frame six further on: 5 goes with 11, 3 with 9.
            EXPECT_EQ(volume->m_pGauge->GetFrameNumberArray()[5], c.gaugeFrame + 6);
        }
        volume->OnLeft();
        EXPECT_EQ(vol, c.left);
        // Runs the side callback that the step queued, so it doesn't wait in the queue into the
        // next case.
        Fired();
    }
    // Level 4 at the row's origin, W 200: the full gauge 0.75 x (64, 31) / 2 from its corner at
    // (100 - 60, -12).
    vol = 4;
    Tick(volume, 100);
    // Half sizes, as elsewhere in the sprite set: 0.75 x 64 / 2 = 24. The position is the sprite's
    // centre, so the next check adds these 24 to the corner at 40.
    EXPECT_FLOAT_EQ(volume->m_pGauge->GetSizeArray()[4].x, 24.0f);
    EXPECT_FLOAT_EQ(volume->m_pGauge->GetPositionArrayConst()[4].x, volume->GetDisplayPosition().x + 40.0f + 24.0f);
    // Frame coordinates count from the bottom of the 512 high sheet: a frame 31 high whose top is
    // at 353 starts at 128 / 512 = 0.25.
    EXPECT_FLOAT_EQ(volume->m_pGauge->GetFrameCoordArray()[5].y, (512.0f - 353.0f - 31.0f) / 512.0f);
    // Made a std::string so that the characters are compared and not two pointers.
    EXPECT_EQ(VolumeItem::kGaugeResource, std::string("VolumeGauge"));
}

// "hello there" is 11 x 0.5 x 15 = 82.5 wide at the row height 15: it fits half of 200, shrinks
// to 15 x 75 / 82.5 in half of 150 and stops at 10 in half of 100.
TEST_F(MenuRows, AVolumeLabelWiderThanHalfTheRowShrinksButNotBelowTen)
{
    // The last case would need 15 x 50 / 82.5 = 9.09 to fit, which is below the floor, so the size
    // stops at 10 and the label stays wider than its half.
    const std::pair<float, float> cases[] = {{200.0f, 15.0f}, {150.0f, 15.0f * 75.0f / 82.5f}, {100.0f, 10.0f}};
    for (auto [width, size] : cases) {
        SCOPED_TRACE(width);
        VolumeItem* row = menu->AddVolumeItem("vl", "FEText.Hello", &vol, nullptr, nullptr, width, 15.0f);
        Tick(row, 20);
        EXPECT_FLOAT_EQ(row->m_pLabelText->GetScale()->y, size);
        // However far it shrinks, the label keeps its start at the row's left edge, half a width
        // from the centre.
        EXPECT_FLOAT_EQ(row->m_pLabelText->GetPosition()->x, row->GetDisplayPosition().x - width / 2.0f);
    }
}

// A press and its release each flash the switch. The sound depends on whether the flash before has
// run out, so the frames between the two matter here.
TEST_F(MenuRows, TheSwitchShowsYesOrNoAndFlashesOnPressAndOnRelease)
{
    ASSERT_TRUE(yesNo->m_pSwitch);
    EXPECT_EQ(yesNo->m_pSwitch->m_nStyle, TextItemHighlight::kStyleYes);
    yesNo->SetValue(0);
    EXPECT_EQ(yesNo->m_pSwitch->m_nStyle, TextItemHighlight::kStyleNo);
    // 99 is a marker that SetValue would overwrite if it set the style again. It survives because
    // the value is 0 already.
    yesNo->m_pSwitch->m_nStyle = 99;
    yesNo->SetValue(0);
    EXPECT_EQ(yesNo->m_pSwitch->m_nStyle, 99) << "the same value changes nothing";
    WindowHotSpot* spot = yesNo->FindHotSpot(YesNoMenuItem::kSwitchHotSpot);
    EXPECT_FLOAT_EQ(spot->fHalfWidth, 100.0f) << "the whole row";
    spot->bPressed = 1;
    // Update without a frame: the strip counts a flash down as it is drawn, so a FrameUpdate here
    // would leave less than the full 2.
    yesNo->Update(200);
    EXPECT_EQ(yesNo->m_pSwitch->m_nFlashCount, 2);
    EXPECT_EQ(Played(kHighlight), 1);
    // Two frames use up the flash of the press. Without them the release would restart a running
    // flash, which makes no second sound, and the count below would be 0.
    yesNo->FrameUpdate(220);
    yesNo->FrameUpdate(240);
    spot->bTapped = 1;
    yesNo->Update(260);
    EXPECT_EQ(yesNo->m_pSwitch->m_nFlashCount, 2);
    EXPECT_EQ(Played(kHighlight), 1) << "a new flash once the last one ended";
    // Size 10 / 1.5: the switch 100 - 3.33 - 10 right; the label 200 - 16 wide, moved 6 left.
    EXPECT_FLOAT_EQ(yesNo->m_SwitchPosition.x, 100.0f - 10.0f / 3.0f - 10.0f);
    EXPECT_FLOAT_EQ(yesNo->m_fWidth, 200.0f - 16.0f);
    EXPECT_FLOAT_EQ(yesNo->m_fLabelOffset, -6.0f);
}

// The row makes its three texts whatever the count, and the count is held to one to three. Each
// text may be as wide as the row divided by the lines in use.
TEST_F(MenuRows, MultiColumnRowsMakeThreeTextsAndTakeOneToThreeLines)
{
    // Four lines, one more than a row takes, so that a count of 4 stays within the array.
    const MultiTextLine lines[] = {{"FEText.Short", kTextAlignLeftFlag}, {"abc", kTextAlignRightFlag},
                                   {"x", 0}, {"y", 0}};
    struct Case {
        int32_t count, used;
        float maxWidth;
        const char* third;
    };
    // Two lines get 200 / 2 = 100 each, and four are cut to three with 66.7 each. A count of -5 is
    // passed as 4294967291 yet has to end as one line; limiting it as an unsigned number would
    // give three.
    const Case cases[] = {{2, 2, 100.0f, ""}, {4, 3, 200.0f / 3.0f, "x"}, {0, 1, 200.0f, ""}, {-5, 1, 200.0f, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        MultiTextMenuItem* row = menu->AddMultiTextItem("mt", lines, static_cast<uint32_t>(c.count), nullptr, nullptr,
                                                        200.0f, 10.0f);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->m_nCount, c.used);
        for (const QimPtr<LimitedSizeText>& text : row->m_pTexts) {
            ASSERT_TRUE(text);
            EXPECT_FLOAT_EQ(text->m_fMaxWidth, c.maxWidth);
        }
        // A text beyond the lines in use is there but empty. With a count of 4 the third text is
        // "x", and the fourth line, "y", is dropped.
        EXPECT_EQ(row->m_pTexts[2]->m_Text, c.third);
        Tick(row, 20);
        // With a count of 0 the one line used is empty and unaligned, so "FEText.Short" and its
        // left flag aren't taken over and the anchor is the centre.
        EXPECT_FLOAT_EQ(row->m_pTexts[0]->m_Position.x, c.used > 1 ? -100.0f : 0.0f) << "left, or an empty line centred";
        EXPECT_FLOAT_EQ(row->m_pTexts[1]->m_Position.x, c.used > 1 ? 100.0f : 0.0f);
        EXPECT_FLOAT_EQ(row->m_pTexts[2]->m_Position.x, 0.0f);
        EXPECT_EQ(row->GetWidth(), 200.0f);
        EXPECT_EQ(row->GetTaskFlags(), 2u);
    }
}

TEST_F(MenuRows, AMeshRowHoldsAsManyModelsAsItIsGiven)
{
    // The test keeps its own references in models and hands the row the bare pointers in raw, so
    // it can look at each instance directly.
    std::vector<QimPtr<IXResourceInstance>> models(30);
    std::vector<IXResourceInstance*> raw;
    for (QimPtr<IXResourceInstance>& m : models) {
        ASSERT_EQ(grm->CreateInstance("NULL", m.Receive(), 255, 0), S_OK);
        raw.push_back(m.get());
    }
    // The last index, so that a single step right has to wrap to 0.
    int32_t chosen = 29;
    QimPtr<MeshMenuItem> row =
        MeshMenuItem::Create("g", "abcd", raw.data(), 30, &chosen, root, 200.0f, 20.0f, 1.0f);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->m_Models.size(), 30u);
    // Checked before any tick: Create itself shows the chosen model.
    EXPECT_TRUE(models[29]->IsVisible()) << "complete at once";
    row->OnRight();
    EXPECT_EQ(chosen, 0);
    Tick(row.get(), 40);
    // The step wrote chosen, and after the tick model 29 must be off and model 0 on, with the 28
    // between them still hidden.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(models[static_cast<size_t>(i)]->IsVisible(), i == 0) << i;
    // Arrows at 100 - 10 = 90 and 90 - 60 - 10 = 20: the model between them, 12 lower.
    EXPECT_FLOAT_EQ(models[0]->GetPosition()->x, 55.0f);
    EXPECT_FLOAT_EQ(models[0]->GetPosition()->y, -12.0f);
    // 1.1 x 20 / 3 = 7.33, from the row height of 20 and not from its width.
    EXPECT_FLOAT_EQ(models[0]->GetScale()->x, 1.1f * 20.0f / 3.0f);

    // One model: grey arrows, their hot spots off.
    QimPtr<MeshMenuItem> lone = MeshMenuItem::Create("l", "abcd", raw.data(), 1, &chosen, root, 200.0f, 20.0f, 1.0f);
    // chosen is 0 since the step above, so it is a valid index for this list of one as well.
    EXPECT_FALSE(SpotEnabled(lone.get(), MeshMenuItem::kLeftHotSpot));
    EXPECT_EQ(lone->m_pArrowSprites->GetColorArray()[0].a, 100);
}

// W 200, h 10: the button 8.5 across at 100 - 8.5; without icons its hot spot is the 12 x 12
// square there, with icons the whole row, and the icons run from 1.4 x 8.5 - 100.
TEST_F(MenuRows, ARemoveTeamRowWithIconsReactsAnywhereWithoutOnlyAroundItsButton)
{
    // The row from set-up, made with 0 and 0 for the icons.
    const WindowHotSpot* plain = remove->FindHotSpot(RemoveTeamMenuItem::kButtonHotSpot);
    EXPECT_FLOAT_EQ(plain->offset.x, 91.5f);
    EXPECT_FLOAT_EQ(plain->fHalfWidth, 6.0f);
    EXPECT_FLOAT_EQ(plain->fHalfHeight, 6.0f);
    EXPECT_EQ(remove->m_pButton->m_nStyle, TextItemHighlight::kStyleRemove);
    // Without icons no icon strip is made at all, so code that uses m_pIconRow has to expect null.
    EXPECT_FALSE(remove->m_pIconRow);

    // The same row with 1 and 4 for the icons: all four icon sprites come up enabled below, and
    // the button takes its other style.
    RemoveTeamMenuItem* icons =
        menu->AddRemoveTeamItem("ri", "FEText.Short", "abc", Named("remove ri"), 1, 4, 200, 10, 0.5f, 0.5f);
    Tick(icons, 20);
    const WindowHotSpot* whole = icons->FindHotSpot(RemoveTeamMenuItem::kButtonHotSpot);
    EXPECT_FLOAT_EQ(whole->offset.x, 0.0f);
    EXPECT_FLOAT_EQ(whole->fHalfWidth, 100.0f);
    EXPECT_TRUE(whole->bEnabled);
    EXPECT_EQ(icons->m_pButton->m_nStyle, TextItemHighlight::kStyleRemoveWithIcons);
    ASSERT_TRUE(icons->m_pIconRow);
    EXPECT_EQ(Enabled(icons->m_pIconSprites.get()), (std::vector<int>{1, 1, 1, 1}));
    // 1.4 x 8.5 - 100 = -88.1. The strip is mirrored and so runs rightwards, from the row's left
    // end towards its middle.
    EXPECT_FLOAT_EQ(icons->m_pIconRow->m_Position.x, 1.4f * 8.5f - 100.0f);
    EXPECT_TRUE(icons->m_pIconRow->m_bMirrored);
    EXPECT_FLOAT_EQ(icons->m_fLabelOffset, 34.0f);
    // 2.3 x 8.5 = 19.55, the same amount that the value column gives up below.
    EXPECT_FLOAT_EQ(icons->m_fValueOffset, 2.3f * 8.5f);
    // The value column loses 2.3 buttons: (100 - 19.55) / 200.
    EXPECT_FLOAT_EQ(icons->m_fValueFraction, (100.0f - 19.55f) / 200.0f);
}

}  // namespace
