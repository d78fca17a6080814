// The view controller: landscape only, the screen rotation kept at 0, and the leaderboard
// reopened on the category it closed on, and the turn-based matches presenting through it.
#include <gtest/gtest.h>

#include "platform/shell/PellumsViewController.h"
#include "src/core/object/XViewGlobals.h"
#include "tests/net/async/AsyncMatchScope.h"

namespace {

TEST(ViewController, LandscapeOnlyAndTheRotationStaysZero)
{
    using O = InterfaceOrientation;
    // Both checks go through the class, with no controller made, so the answer can rest on the
    // orientation alone and on no state of an instance.
    EXPECT_TRUE(PellumsViewController::shouldAutorotateToInterfaceOrientation(O::kLandscapeLeft));
    EXPECT_TRUE(PellumsViewController::shouldAutorotateToInterfaceOrientation(O::kLandscapeRight));
    EXPECT_FALSE(PellumsViewController::shouldAutorotateToInterfaceOrientation(O::kPortrait));
    EXPECT_FALSE(PellumsViewController::shouldAutorotateToInterfaceOrientation(O::kPortraitUpsideDown));
    PellumsViewController controller;
    // Starts from 90 so that the 0 read next must have been written by the call. The second
    // landscape turn starts from that 0 and has to leave it there.
    g_fScreenRotation = 90.0f;
    controller.willRotateToInterfaceOrientation(O::kLandscapeLeft);
    EXPECT_EQ(g_fScreenRotation, 0.0f);
    controller.willRotateToInterfaceOrientation(O::kLandscapeRight);  // left to right: still 0
    EXPECT_EQ(g_fScreenRotation, 0.0f);
    g_fScreenRotation = 90.0f;
    controller.willRotateToInterfaceOrientation(O::kPortrait);  // not a landscape: untouched
    EXPECT_EQ(g_fScreenRotation, 90.0f);
    // The rotation is a global that outlives the controller, so the 90 left by the portrait case
    // is cleared before another test can read it.
    g_fScreenRotation = 0.0f;
}

TEST(ViewController, TheLeaderboardReopensOnTheCategoryItClosedOn)
{
    PellumsViewController controller;
    EXPECT_EQ(controller.GetCurrentLeaderboard(), "");
    controller.showLeaderboard();
    controller.leaderboardViewControllerDidFinish("Survival");
    controller.showLeaderboard();
    // The first entry ends in a space because the category joined to it is still empty; closing on
    // "Survival" is what fills it for the second.
    EXPECT_EQ(controller.presented, (std::vector<std::string>{"leaderboard ", "dismissed", "leaderboard Survival"}));
}

TEST(ViewController, TheGameServiceScreensItPresents)
{
    PellumsViewController controller;
    controller.ShowGameCenterAuth();
    controller.showAchievements();
    controller.achievementViewControllerDidFinish();
    // The last argument picks the wording: false gives the matchmaker with existing matches, true
    // the plain one. The two player counts leave no trace in the record.
    controller.showTurnBasedMatches(2, 2, false);
    controller.showTurnBasedMatches(2, 4, true);
    EXPECT_EQ(controller.presented,
              (std::vector<std::string>{"sign-in", "achievements", "dismissed",
                                        "turn-based matchmaker with existing matches", "turn-based matchmaker"}));
}

TEST(ViewController, AsTheGameServicesDelegateItAnswersItsFourSelectorsOnly)
{
    PellumsViewController controller;
    // Selectors are matched whole, colon included: "showAchievements" is answered and
    // "showAchievements:" is not. Four are answered but three screens recorded, as
    // "processGameCenterAuth:" presents nothing here.
    const struct {
        const char* selector;
        bool answered;
    } cases[] = {{"ShowGameCenterAuth:", true},  {"showLeaderboard", true},          {"showAchievements", true},
                 {"processGameCenterAuth:", true}, {"achievementResetResult:", false}, {"showAchievements:", false}};
    for (const auto& c : cases) EXPECT_EQ(controller.PerformSelector(c.selector, nullptr, ""), c.answered) << c.selector;
    EXPECT_EQ(controller.presented, (std::vector<std::string>{"sign-in", "leaderboard ", "achievements"}));
}

TEST(ViewController, TheTurnBasedMatchesPresentTheirMatchmakerHere)
{
    AsyncMatchScope scope;
    {
        // The inner block ends the controller's life while the match scope still stands, so the
        // link can be read after the destructor has run.
        PellumsViewController controller;
        controller.viewDidLoad();
        EXPECT_TRUE(AsyncMatchMan::IsSupported());
        AsyncMatchMan::ShowMatches(2);
        GCTurnBasedMatchHelper::theInstance()->handleInviteFromGameCenter({"bob"});
        EXPECT_EQ(controller.presented,
                  (std::vector<std::string>{"turn-based matchmaker with existing matches", "turn-based matchmaker"}));
    }
    EXPECT_EQ(AsyncMatchLink::s_pfnShowMatchmaker, nullptr) << "the controller gone, nothing presents";
}

}  // namespace
