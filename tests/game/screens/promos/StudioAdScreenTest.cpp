// The advert screen over a plain holder screen, with a stand-in advert client that hands it the
// advert of the case, a recording address outlet and a monospaced font (12.5 units a character
// at text size 25).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/framework/BaseMenuItem.h"
#include "game/app/GameModule.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/framework/services/StudioAdServerClient.h"
#include "game/screens/promos/StudioAdScreen.h"
#include "tests/frontend/TextTest.h"
#include "tests/game/services/RecordingUrlOpener.h"
#include "tests/support/StorageTestFolders.h"
#include "tests/support/TestAdverts.h"

namespace {

class AdScreen : public TextTest {
protected:
    void QueueTestClasses() override
    {
        // The game's classes are added after the base's, so that screens can be created by class
        // id.
        TextTest::QueueTestClasses();
        QueueGameModuleClasses();
    }
    void SetUp() override
    {
        TextTest::SetUp();
        // The source must be in place before a push, since the screen takes its advert while
        // opening.
        StudioAdServerClient::SetSource(&m_adverts);
        // Zero stands for never shown here, so a time written by an opening can be told from one
        // left by an earlier test.
        SaveStore::GetInstance()->SetDouble(StudioAdServerClient::kLastAdvertShownTime, 0.0);
        BaseScreen::ScreenStackPushT(CLSID_BaseScreen, "Holder", true);
    }
    void TearDown() override
    {
        // The front end may be missing when SetUp stopped early. It is shut down before the source
        // is taken away, so closing screens can still reach the adverts.
        if (frontend) {
            frontend->Shutdown();
            g_pTaskMan->RemoveChildTasks(frontend);
        }
        StudioAdServerClient::SetSource(nullptr);
        TextTest::TearDown();
    }
    BaseScreen* Current() const { return frontend->GetCurrentScreen(); }
    std::string CurrentClass() const { return Current() ? Current()->GetClass()->GetName() : "none"; }
    // The texts are set before the push. Gives null when another screen is on top; the class name
    // check is what makes the static cast valid.
    StudioAdScreen* Open(const std::vector<std::string>& texts)
    {
        m_adverts.Set(texts);
        StudioAdScreen::ScreenStackPush();
        return CurrentClass() == "StudioAdScreen" ? static_cast<StudioAdScreen*>(Current()) : nullptr;
    }
    void Tap(StaticText* pButton)
    {
        WindowHotSpot* spot = pButton->FindHotSpot(kMainHotSpot);
        // A failed assertion returns from this helper only; the calling test goes on and its own
        // checks fail.
        ASSERT_TRUE(spot && spot->pCallback);
        spot->pCallback->Trigger(pButton->m_Id.c_str(), -1);
        frontend->Update(0);
    }
    // The whole file so far; events are appended, so it grows over the cases of a test.
    std::string Events() const { return StorageTestFolders::ReadFile(m_folders.Writable() + "/AnalyticsEvents.jsonl"); }

    StorageTestFolders m_folders;
    TestAdverts m_adverts;
};

TEST_F(AdScreen, TheAdvertsContentChoosesTheLayout)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        StudioAdScreen::Layout layout;
        float spacer, buttonY;
        bool text;
        uint32_t visibleLines;
    } cases[] = {
        {"picture and text", {"Body", "OK", "", "", "", "http://a/p.png", "id"}, StudioAdScreen::Layout::kPictureAndText,
         185.0f, -80.0f, true, 3},
        {"picture only", {"", "OK", "", "", "", "http://a/p.png", "id"}, StudioAdScreen::Layout::kPictureOnly, 185.0f,
         -73.0f, false, 0},
        {"text only", {"Body", "OK", "", "", "", "", "id"}, StudioAdScreen::Layout::kTextOnly, 130.0f, -49.0f, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioAdScreen* screen = Open(c.texts);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->m_eLayout, c.layout);
        ASSERT_TRUE(screen->m_pBox && screen->m_pSpacer);
        EXPECT_EQ(screen->m_pSpacer->m_fHeight, c.spacer);
        EXPECT_EQ(screen->m_pSpacer->m_bSelectable, 0);
        ASSERT_TRUE(screen->m_pButton1);
        EXPECT_EQ(screen->m_pButton1->m_Position.y, c.buttonY);
        EXPECT_EQ(screen->m_bTextActive != 0, c.text);
        // The line limit is looked at only where the layout has text: 3 lines beside a picture, 4
        // without one.
        if (c.text) {
            EXPECT_EQ(screen->m_Text.GetMaxVisibleLines(), c.visibleLines);
        }
        // Back and one frame return to the holder, so each case opens its screen from the same
        // state.
        screen->Back();
        frontend->Update(0);
    }
    EXPECT_FLOAT_EQ(StudioAdScreen::GetPictureScale(), 0.86f) << "no framebuffer: no aspect correction";
}

TEST_F(AdScreen, TwoLabelsEndOnOneSizeAndOneLabelTakesTheWholeRow)
{
    // "Yes please" is 10 x 12.5 = 125 units and fits 134; "No thanks at all" is 200 and
    // shrinks to 25 x 134 / 200 = 16.75.
    StudioAdScreen* screen = Open({"Body", "Yes please", "No thanks at all", "", "", "", "id"});
    ASSERT_TRUE(screen && screen->m_pButton1 && screen->m_pButton2);
    EXPECT_EQ(screen->m_pButton1->m_Position.x, -152.0f);
    EXPECT_EQ(screen->m_pButton2->m_Position.x, 152.0f);
    EXPECT_EQ(screen->m_pButton1->m_fMaxWidth, 134.0f);
    EXPECT_EQ(screen->m_pButton1->m_iJustification, 4);
    EXPECT_EQ(screen->m_pButton2->m_iJustification, 8);
    EXPECT_NEAR(screen->m_pButton2->m_fTextSize, 16.75f, 1e-3);
    // The two labels share the smaller size: the first would fit at 25 but is drawn at the second
    // one's 16.75.
    EXPECT_EQ(screen->m_pButton1->m_fTextSize, screen->m_pButton2->m_fTextSize);
    screen->Back();
    frontend->Update(0);

    screen = Open({"Body", "Only one", "", "", "", "", "id"});
    ASSERT_TRUE(screen && screen->m_pButton1);
    EXPECT_FALSE(screen->m_pButton2);
    EXPECT_EQ(screen->m_pButton1->m_Position.x, 0.0f);
    // A lone button is centred and gets 288 units; "Only one" is 8 x 12.5 = 100 units and keeps
    // size 25.
    EXPECT_EQ(screen->m_pButton1->m_fMaxWidth, 288.0f);
    EXPECT_EQ(screen->m_pButton1->m_iJustification, 0);
    EXPECT_EQ(screen->m_pButton1->m_fTextSize, 25.0f);
}

TEST_F(AdScreen, AButtonLogsOpensItsCheckedLinkAndGoesBack)
{
    // The plain http and https links are passed on unchanged. The empty one, the other schemes and
    // the http one with spaces open nothing, yet the tap still logs its event and closes the
    // screen.
    struct Case {
        const char* link;
        bool second;
        std::vector<std::string> opened;
    } cases[] = {
        {"https://shop.example/boots?a=1", false, {"https://shop.example/boots?a=1"}},
        {"http://shop.example/", true, {"http://shop.example/"}},
        {"", false, {}},
        {"javascript:alert(1)", false, {}},
        {"file:///etc/passwd", true, {}},
        {"http://x; rm -rf ~", false, {}},
    };
    std::string events;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A new recorder for each case, so its list holds this case's links alone.
        RecordingUrlOpener urls;
        // The link goes to the tapped button's slot and the other button's slot stays empty.
        StudioAdScreen* screen = Open({"Body", "One", "Two", c.second ? "" : c.link, c.second ? c.link : "", "", "ad7"});
        ASSERT_TRUE(screen);
        const double before = GetSecondsSince1970();
        // The time was stored while the screen opened, a moment before the clock was read; the 5
        // seconds allow for that gap.
        EXPECT_GE(SaveStore::GetInstance()->GetDouble(StudioAdServerClient::kLastAdvertShownTime), before - 5.0);
        const int forgotten = m_adverts.m_forgotten;
        Tap(c.second ? screen->m_pButton2.get() : screen->m_pButton1.get());
        EXPECT_EQ(urls.Opened(), c.opened);
        EXPECT_EQ(CurrentClass(), "BaseScreen");
        EXPECT_EQ(m_adverts.m_forgotten, forgotten + 1) << "closing forgets the advert";
        // The expected line has the advert's id as the parameter name and the button as its value,
        // for example "ad7":"Button1". Earlier lines stay in front because the file is never
        // cleared here.
        events += std::string(R"({"event":"Ads","parameters":{"ad7":")") + (c.second ? "Button2" : "Button1") +
                  R"("},"timed":false,"type":"event"})" "\n";
        EXPECT_EQ(Events(), events);
    }
}

TEST_F(AdScreen, WithoutAReadyAdvertItGoesBackAndMarksNothingShown)
{
    m_adverts.m_bReady = false;
    StudioAdScreen::ScreenStackPush();
    ASSERT_EQ(CurrentClass(), "StudioAdScreen");
    // The screen is still pushed without an advert, but it builds no box.
    EXPECT_FALSE(static_cast<StudioAdScreen*>(Current())->m_pBox);
    // The screen's own update comes first and then a front-end frame; after both the holder is
    // current.
    Current()->Update(0);
    frontend->Update(0);
    EXPECT_EQ(CurrentClass(), "BaseScreen");
    EXPECT_EQ(SaveStore::GetInstance()->GetDouble(StudioAdServerClient::kLastAdvertShownTime), 0.0);
}

}  // namespace
