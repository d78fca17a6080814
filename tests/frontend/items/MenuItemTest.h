// The fixture of the menu-row tests: the widget fixture with the sheets the rows draw from
// ("festuff", "SelectBack", the volume gauge's) and "NULL" locators, a menu at the origin of
// the root, and readers of what the rows played, fired and drew.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "tests/frontend/TextTest.h"

class MenuItemTest : public TextTest {
protected:
    // The front end's samples.
    static constexpr int32_t kCursorSelect = 14;
    static constexpr int32_t kHighlight = 88;
    static constexpr int32_t kSheep = 45;

    void SetUp() override
    {
        TextTest::SetUp();
        ASSERT_EQ(grm->SetPoolSize(kResourceSpriteSet, 200), S_OK);
        ASSERT_EQ(grm->SetPoolSize(kResourceNull, 100), S_OK);
        ASSERT_EQ(LoadMemory("sheets", KindBundle({NewSheet("festuff").get(), NewSheet("SelectBack").get(),
                                                   NewSheet(VolumeItem::kGaugeResource).get()})),
                  S_OK);
        ASSERT_EQ(LoadMemory("nulls", Bundle({{"NULL", 0}, {"frimbo", 0}})), S_OK);
        QimPtr<ScrolledMenu> made = ScrolledMenu::Create("menu", 0.0f, 0.0f, 0.0f, 0, root, 250.0f);
        ASSERT_TRUE(made);
        menu = made.get();
    }

    // The samples of the kind played since the last call for that kind.
    int32_t Played(int32_t sample)
    {
        const auto n = std::count(samples.begin(), samples.end(), sample);
        samples.erase(std::remove(samples.begin(), samples.end(), sample), samples.end());
        return static_cast<int32_t>(n);
    }
    // The queued callbacks run; the lines they logged since the last call.
    std::vector<std::string> Fired()
    {
        frontend->Update(0);
        std::vector<std::string> lines;
        lines.swap(log.lines);
        return lines;
    }
    // A finger pressed and lifted over the row's hot spot: its pressed and tapped flags, and its
    // callback fired as the screen does.
    static void Tap(BaseWindow* pRow, int32_t spot)
    {
        WindowHotSpot* s = pRow->FindHotSpot(spot);
        ASSERT_TRUE(s);
        s->bPressed = 1;
        s->bTapped = 1;
        if (s->pCallback) s->pCallback->Trigger(pRow->m_Id, -1);
    }
    // A tick and a frame of the row.
    static void Tick(BaseWindow* pRow, uint32_t clock)
    {
        pRow->Update(clock);
        pRow->FrameUpdate(clock);
    }
    static bool SpotEnabled(BaseWindow* pRow, int32_t spot)
    {
        const WindowHotSpot* s = pRow->FindHotSpot(spot);
        return s && s->bEnabled;
    }
    // Each sprite's enable byte.
    static std::vector<int> Enabled(XSpriteSetInstance* pSprites)
    {
        std::vector<int> on;
        for (uint32_t i = 0; i < pSprites->GetSpriteCount(); ++i) on.push_back(pSprites->GetEnableArray()[i]);
        return on;
    }

    ScrolledMenu* menu = nullptr;
};
