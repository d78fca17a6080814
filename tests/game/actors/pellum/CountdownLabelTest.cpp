// The creature manager's countdown label, a text instance of "Font" (here the fixture font under
// that name): "100" in white at 13 x scale when made, hidden while the countdown is not shown,
// else its number, green above 49 and light red below.
#include <gtest/gtest.h>

#include "game/actors/pellum/PellumMan.h"
#include "src/app/resources/text/XTextInstance.h"
#include "tests/game/world/liquids/CustomDrawResourceTest.h"
#include "tests/support/TestFont.h"

namespace {

class CountdownLabelTest : public CustomDrawResource {
protected:
    void SetUp() override
    {
        CustomDrawResource::SetUp();
        ASSERT_EQ(m_grm->SetPoolSize(kResourceText, 2), S_OK);
        QimPtr<XTextDescriptor> font = LoadTestFontDescriptor();
        ASSERT_TRUE(font);
        // The manager looks its font up by this name, so the fixture font must be renamed before
        // it goes into the bundle.
        font->SetResourceId(XString("Font"));
        QimPtr<IXGraphSet> set = NewCustomDrawGraphSet();
        set->AddGraph(&GUID_GeometryGraph, font.get(), "Font");
        const std::string bytes = CustomDrawBundleBytes(set);
        ASSERT_EQ(m_grm->LoadBundleEx("font", bytes.data(), uint32_t(bytes.size())), S_OK);
    }
};

TEST_F(CountdownLabelTest, TheLabelShowsItsNumberGreenAboveFortyNine)
{
    PellumMan pellums;
    // Init makes the label from the loaded font, so the bundle has to be in place by now. The
    // label starts out visible, and the first Update hides it because no countdown is shown.
    pellums.Init();
    XTextInstance* label = pellums.GetCountdownText();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(label->GetRun().Glyphs().size(), 3u) << "\"100\"";
    EXPECT_EQ(label->GetScale()->x, 13.0f);
    EXPECT_EQ(label->GetAlignment(), 0);
    pellums.Update(20);
    EXPECT_FALSE(label->IsVisible()) << "not shown";

    // 50 and 49 sit on either side of the colour change. Each digit is one glyph, so going from 49
    // to 5 also shows that the old second digit is dropped.
    struct Case {
        int32_t value;
        size_t glyphs;
        XMath::XColor4ub colour;
    } cases[] = {{99, 2, {0, 255, 0, 255}}, {50, 2, {0, 255, 0, 255}}, {49, 2, {255, 64, 64, 255}}, {5, 1, {255, 64, 64, 255}}};
    const float at[3] = {0, 0, 0};
    pellums.SetCountdownPosition(at);
    pellums.ShowCountdown();
    for (const Case& c : cases) {
        pellums.SetCountdownValue(c.value);
        // The label is read only after an Update, which brings its text, colour and visibility in
        // line with the manager's value.
        pellums.Update(20);
        EXPECT_TRUE(label->IsVisible()) << c.value;
        EXPECT_EQ(label->GetRun().Glyphs().size(), c.glyphs) << c.value;
        const XMath::XColor4ub got = label->GetRun().m_TextColour;
        // Compared as ints so that a failure prints the channels as numbers.
        EXPECT_EQ((std::vector<int>{got.r, got.g, got.b, got.a}),
                  (std::vector<int>{c.colour.r, c.colour.g, c.colour.b, c.colour.a}))
            << c.value;
    }
    pellums.HideCountdown();
    pellums.Update(20);
    EXPECT_FALSE(label->IsVisible());
}

}  // namespace
