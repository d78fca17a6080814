// The small queries of the store: lock flags, device classes, themes, team colours, scheme
// selection, crate weights, cheat bits and the aspect correction, and the set-ups the store
// refuses.
#include <bit>
#include <cstring>
#include <functional>

#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveLocationTable.h"
#include "game/world/LandscapeMan.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "net/NetworkMan.h"
#include "tests/game/data/setup/GameDataManTest.h"
#include "tests/game/world/TestLandscape.h"

namespace {

// Sets an input in the profile, the current match data or the device settings, asks the store or a
// free query, and compares the answer with fixed values. Device type and framebuffer size are set
// through free functions, so the tests that depend on them set them before they ask, and before
// MakeStore where the theme table is built. Network managers, landscapes and match scopes are
// local objects that change the answers while they live. The last test feeds whole set-ups to the
// store and checks that a refused one leaves the current match data in place.
class SetupQueriesTest : public GameDataManTest {};

TEST_F(SetupQueriesTest, LockFlags)
{
    MakeStore();
    // SetLockFlag and ClearLockFlag return the state the flag had before the call, hence false and
    // then true for setting, true and then false for clearing.
    EXPECT_FALSE(Man().SetLockFlag(40));
    EXPECT_EQ(Profile().GetnLockFlags2(), (1u << 8) | (1u << 3));  // 40 and 35
    EXPECT_TRUE(Man().SetLockFlag(40));
    EXPECT_TRUE(Man().GetLockFlag(40));
    EXPECT_TRUE(Man().ClearLockFlag(40));
    EXPECT_FALSE(Man().ClearLockFlag(40));
    EXPECT_EQ(Profile().GetnLockFlags2(), 1u << 3);
    // The highest valid flag: 95 - 64 = 31, the top bit of the third word.
    EXPECT_FALSE(Man().SetLockFlag(95));
    EXPECT_EQ(Profile().GetnLockFlags3(), 1u << 31);
    const uint32_t before[3] = {Profile().GetnLockFlags1(), Profile().GetnLockFlags2(), Profile().GetnLockFlags3()};
    // Numbers outside 0 to 95 must be refused before a word and a bit are worked out from them.
    // They read as clear, and the three words stay as they were.
    for (int32_t n : {-1, 96, 1000, INT32_MIN}) {
        EXPECT_FALSE(Man().SetLockFlag(n));
        EXPECT_FALSE(Man().GetLockFlag(n));
        EXPECT_FALSE(Man().ClearLockFlag(n));
    }
    EXPECT_EQ(Profile().GetnLockFlags1(), before[0]);
    EXPECT_EQ(Profile().GetnLockFlags2(), before[1]);
    EXPECT_EQ(Profile().GetnLockFlags3(), before[2]);
}

TEST_F(SetupQueriesTest, DeviceClasses)
{
    // Hi-fi starts at type 4, but the HD landscape does not follow from it: 4 and 12 are hi-fi and
    // have neither HD column. In these rows HD goes with the tablet, 6, and the wide phones, 10
    // and 11.
    const struct {
        uint32_t uType;
        bool bHiFi, bIPad, bWide, bHDMenu, bHDMatch;
    } rows[] = {{0, false, false, false, false, false}, {3, false, false, false, false, false},
                {4, true, false, false, false, false},  {6, true, true, false, true, true},
                {10, true, false, true, true, true},    {11, true, false, true, true, true},
                {12, true, false, false, false, false}};
    NetworkMan network;
    for (const auto& r : rows) {
        SetDeviceType(r.uType);
        EXPECT_EQ(IsHiFiDevice(), r.bHiFi) << r.uType;
        EXPECT_EQ(GameDataMan::IsIPad(), r.bIPad) << r.uType;
        EXPECT_EQ(IsWidescreenIPhone(), r.bWide) << r.uType;
        EXPECT_EQ(UseHDLandscape(false), r.bHDMenu) << r.uType;
        EXPECT_EQ(UseHDLandscape(true), r.bHDMatch) << r.uType;
    }
    // A tablet in a network match or an asynchronous match, or with no network manager.
    SetDeviceType(6);
    network.SetFlagsForTests({kNetworkMatchOpen});
    EXPECT_FALSE(UseHDLandscape(true));
    // An open network match takes HD away from the match landscape alone; the menu keeps it.
    EXPECT_TRUE(UseHDLandscape(false));
    network.SetFlagsForTests({});
    {
        // The network flags are cleared first, so the asynchronous match is the one thing that can
        // turn HD off here. The scope ends with the block, and HD must then be back.
        AsyncMatchScope matches;
        matches.PlayAsActive(true);
        EXPECT_FALSE(UseHDLandscape(true));
    }
    EXPECT_TRUE(UseHDLandscape(true));
}

TEST_F(SetupQueriesTest, AspectScale)
{
    // The base shape is 480 by 320, a ratio of 1.5. For 1136 by 640 the ratio is 1.775, so a = 1.5
    // / 1.775 = 0.84507 and b is the inverse, 1.18333. A zero height must give 1 and 1 instead of
    // a division by zero.
    const struct {
        uint32_t w, h;
        float a, b;
    } rows[] = {{480, 320, 1.0f, 1.0f}, {1136, 640, 0.8450704f, 1.1833333f}, {0, 0, 1.0f, 1.0f}, {640, 0, 1.0f, 1.0f}};
    for (const auto& r : rows) {
        // The scale is kept once a real size has been seen, so without this reset the second row
        // would get the result of the first.
        ResetAspectScale();
        SetFramebufferSize(r.w, r.h);
        float a = 0, b = 0;
        GetAspectScale(&a, &b);
        EXPECT_NEAR(a, r.a, 1e-6f) << r.w;
        EXPECT_NEAR(b, r.b, 1e-6f) << r.w;
    }
    // Without a framebuffer nothing is kept: the first real size counts.
    SetFramebufferSize(1136, 640);
    float a = 0, b = 0;
    GetAspectScale(&a, &b);
    EXPECT_NEAR(a, 0.8450704f, 1e-6f);
    // This size alone would give 1.0; the earlier 0.84507 stays because there was no reset in
    // between.
    SetFramebufferSize(480, 320);
    GetAspectScale(&a, &b);
    EXPECT_NEAR(a, 0.8450704f, 1e-6f);
}

TEST_F(SetupQueriesTest, Themes)
{
    // One type on each side of the hi-fi limit. The type is set before MakeStore so that the new
    // store has the emitter lists for that device.
    for (uint32_t device : {9u, 3u}) {
        SetDeviceType(device);
        MakeStore();
        const bool hiFi = device > 3;
        EXPECT_EQ(Man().GetThemeIndex("Vidar"), 13u);
        // Names must match exactly, case included: "hell" finds nothing, while "Hell" is found
        // below. An unknown name gives kNoTheme from the index query and null from FindTheme.
        EXPECT_EQ(Man().GetThemeIndex("forts"), GameDataMan::kNoTheme);
        EXPECT_EQ(Man().GetThemeIndex(""), GameDataMan::kNoTheme);
        EXPECT_EQ(Man().FindTheme("hell"), nullptr);
        // Vidar, index 13, is the last theme, so 14 is the first index past the table.
        EXPECT_EQ(Man().GetTheme(14), nullptr);
        EXPECT_EQ(Man().GetTheme(0xFFFFFFFF), nullptr);
        // Each pair is the emitter count on a hi-fi device, then on a lesser one. Theme 9, for
        // example, has 7 and 2, while theme 5 keeps its 4 on both.
        const uint32_t emitters[14][2] = {{2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}, {4, 4}, {2, 0},
                                          {2, 2}, {6, 3}, {7, 2}, {4, 2}, {2, 2}, {4, 2}, {2, 2}};
        for (uint32_t t = 0; t < 14; ++t) EXPECT_EQ(Man().GetTheme(t)->NumEmitters, emitters[t][hiFi ? 0 : 1]) << t;
        const ThemeRecord* cheese = Man().FindTheme("Cheese");
        ASSERT_NE(cheese, nullptr);
        EXPECT_EQ(cheese->vBackgroundOffset[0], 300.0f);
        EXPECT_EQ(cheese->vBackgroundOffset[1], -90.0f);
        EXPECT_EQ(cheese->fBackgroundScale, 1.2f);
        EXPECT_EQ(Man().FindTheme("England")->vBackgroundOffset[1], -320.0f);
        const ThemeRecord* arctic = Man().FindTheme("Arctic");
        EXPECT_EQ(std::memcmp(arctic->LandscapeColour, "\x07\x4E\x9F\xFF", 4), 0);
        EXPECT_EQ(arctic->LandscapeFolder, -1);
        EXPECT_EQ(arctic->uReserved, 1u);
        EXPECT_EQ(Man().FindTheme("Space")->bLava, 1u);
        EXPECT_EQ(Man().FindTheme("Hell")->bLava, 1u);
        EXPECT_EQ(Man().FindTheme("Jungle")->bLava, 0u);
    }
    // Hawaii's volcano smoke: colours, layer, words and flags.
    SetDeviceType(9);
    // The loop ended on type 3, where ten of the fourteen themes have shorter emitter lists; the
    // store is made again so that the emitters indexed below are there.
    MakeStore();
    const AmbientEmitterDesc& smoke = Man().FindTheme("Hawaii")->Emitters[2];
    EXPECT_STREQ(smoke.SpriteSet, "WPSP_SpriteSet_016");
    EXPECT_STREQ(smoke.AnchorNode, "LocVolcDarkSmoke");
    EXPECT_EQ(smoke.auWords[0], 0xFF000064u);
    EXPECT_EQ(smoke.auWords[1], 0x3E0F87u);
    EXPECT_EQ(smoke.auWords[2], 2u);
    // The words hold plain integers and the raw bits of floats side by side, so these are compared
    // as bit patterns.
    EXPECT_EQ(smoke.auWords[8], 0x447A0000u);    // 1000.0
    EXPECT_EQ(smoke.auWords[18], 0x3B449BA6u);   // 0.003
    EXPECT_EQ(smoke.auFlags[2], 1);
    EXPECT_EQ(Man().FindTheme("Manhattan")->Emitters[0].auWords[20], 0x42A00000u);  // 80 degrees
    EXPECT_EQ(Man().FindTheme("Space")->Emitters[3].auWords[4], 0xC3C80000u);        // -400.0
    for (const char* name : {"Hell", "Space", "Arctic", "Hawaii", "Jungle", "London"})
        EXPECT_TRUE(GameDataMan::IsClassicTheme(name)) << name;
    // Cheese and Vidar are known themes but not classic ones, and the name test minds case here
    // too.
    for (const char* name : {"Cheese", "Vidar", "hell", ""}) EXPECT_FALSE(GameDataMan::IsClassicTheme(name)) << name;
}

TEST_F(SetupQueriesTest, TeamColours)
{
    MakeStore();
    // As a vector of ints the four channels can be compared in one go and printed when they
    // differ.
    auto colour = [&](uint32_t team) {
        XMath::XColor4ub c = Man().GetTeamColour(team);
        return std::vector<int>{c.r, c.g, c.b, c.a};
    };
    EXPECT_EQ(colour(0), (std::vector<int>{255, 128, 128, 255}));
    EXPECT_EQ(colour(1), (std::vector<int>{128, 128, 255, 255}));
    Game().m_Team[0]->SetAlliedGroup(3);
    EXPECT_EQ(colour(0), (std::vector<int>{128, 255, 128, 255}));
    Game().m_Team[1]->SetAlliedGroup(4);
    EXPECT_EQ(colour(1), (std::vector<int>{255, 255, 128, 255}));
    // There is no team 2, and the answer is zero in all four channels, alpha included.
    EXPECT_EQ(colour(2), (std::vector<int>{0, 0, 0, 0}));
    // A group past the table (a peer's set-up the store did not check) has no colour.
    Game().m_Team[1]->SetAlliedGroup(9);
    EXPECT_EQ(colour(1), (std::vector<int>{0, 0, 0, 0}));
    Game().m_Team[1]->SetAlliedGroup(4);
    // In a network match a team shows the colour of its player's slot.
    TeamLogic logic;
    logic.m_State.teamCount.uValue = 2;
    // Team 0 belongs to player 7, whose colour index 1 gives yellow. Its own group 3 would give
    // green, so the result below shows that the slot wins over the group.
    logic.m_State.teams[0].uPlayerId = 7;
    NetworkMan net;
    net.SetFlagsForTests({kNetworkMatchOpen});
    tNetPlayer player;
    player.SetForTests(7, {});
    player.m_nColourIndex = 1;
    net.SetPlayersForTests({&player});
    EXPECT_EQ(colour(0), (std::vector<int>{255, 255, 128, 255}));
    EXPECT_EQ(GameDataMan::GetTeamColourTable()[3].g, 255);
}

TEST_F(SetupQueriesTest, SelectSchemeCapsNetworkTurnsAndChecksTheIndex)
{
    MakeStore();
    SchemeData* easy = Profile().m_Scheme[0];
    // For a network match a turn time above 45 seconds is cut to 45, and the rounds to win go to 1
    // along with it.
    Man().SelectScheme(0, true);
    EXPECT_EQ(easy->GetTurnTime(), 45.0f);
    EXPECT_EQ(easy->GetRoundsToWin(), 1u);
    easy->SetRoundsToWin(3);
    Man().SelectScheme(0, true);  // 45 is not above 45
    // The rounds are reset just when the cap takes effect, so a scheme already at 45 keeps its 3.
    EXPECT_EQ(easy->GetRoundsToWin(), 3u);
    Profile().m_Scheme[1]->SetTurnTime(90.0f);
    Man().SelectScheme(1, false);
    // The same choice outside a network match leaves 90 seconds alone.
    EXPECT_EQ(Profile().m_Scheme[1]->GetTurnTime(), 90.0f);
    EXPECT_EQ(Man().GetCurrentScheme(), Profile().m_Scheme[1]);
    EXPECT_EQ(Man().GetSchemeGameType(), 0u);
    Man().SelectScheme(11, false);
    EXPECT_EQ(Man().GetSchemeGameType(), 1u);
    Man().SelectScheme(99, false);
    // An index past the list falls back to scheme 0, so GetCurrentScheme still has a scheme to
    // return.
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 0u);
    EXPECT_EQ(Man().GetCurrentScheme(), easy);
}

TEST_F(SetupQueriesTest, CrateWeightsAmmoAndCheats)
{
    MakeStore();
    Man().SelectScheme(13, false);  // the war-zone table has every extra weapon
    SchemeData* scheme = Man().GetCurrentScheme();
    // A known weight other than zero, so that the cavern's zero for weapon 6 can be told from an
    // empty entry.
    scheme->m_WeaponData[6]->SetChanceInCrateWeight(5.0f);
    float w[49];
    {
        // The landscape and its manager live for this block. In a cavern weapons 6 and 45 get
        // weight 0 while weapon 0 keeps its own; with the flag cleared the 5 returns, so the
        // scheme itself was not changed.
        TestLandscape cavern;
        cavern.SetFlags(LANDSCAPE_CAVERN);
        LandscapeMan landscapes(&cavern);
        Man().GetSchemeCrateWeights(w);
        EXPECT_EQ(w[6], 0.0f);
        EXPECT_EQ(w[45], 0.0f);
        EXPECT_EQ(w[0], 1.0f);
        cavern.SetFlags(0);
        Man().GetSchemeCrateWeights(w);
        EXPECT_EQ(w[6], 5.0f);
    }
    // With no landscape left the weights are those of an open one.
    Man().GetSchemeCrateWeights(w);
    EXPECT_EQ(w[6], 5.0f);
    EXPECT_EQ(w[24], 0.0f);
    Man().SetLockFlag(40);
    Man().GetSchemeCrateWeights(w);
    EXPECT_EQ(w[47], 0.0f);
    // Lock flag 40 brings weapon 24 into the crates with a weight of about 0.002857, compared bit
    // for bit. Weapon 47 needs an open network match besides, so it is still 0 here and gets the
    // same weight below.
    EXPECT_EQ(std::bit_cast<uint32_t>(w[24]), 0x3B3B3EE7u);
    NetworkMan network;
    network.SetFlagsForTests({kNetworkMatchOpen});
    Man().GetSchemeCrateWeights(w);
    EXPECT_EQ(std::bit_cast<uint32_t>(w[47]), 0x3B3B3EE7u);

    uint32_t ammo[49], delays[49];
    Man().GetChallengeAIAmmo(ammo);
    for (uint32_t n : {17u, 20u, 30u, 34u}) EXPECT_EQ(ammo[n], 0u);
    EXPECT_EQ(ammo[0], 0xFFFFFFFFu);
    // A scheme short of entries gives 0 for the missing weapons.
    scheme->m_WeaponData.Remove(40, 9);
    Man().GetSchemeAmmo(ammo);
    Man().GetSchemeTurnDelays(delays);
    Man().GetSchemeCrateWeights(w);
    EXPECT_EQ(ammo[39], 1u);
    EXPECT_EQ(delays[1], 5u);
    for (uint32_t n = 40; n < 49; ++n) EXPECT_EQ(ammo[n] + delays[n] + static_cast<uint32_t>(w[n]), 0u) << n;

    // Bit numbers wrap at 32: 33 becomes bit 1, which is mask 2, so 33 and 1 name the same cheat.
    Man().SetCheatBit(33);
    EXPECT_EQ(Game().GetCheatMask(), 2u);
    // The bit is set, but cheats do not count while a network match is open; closing it makes the
    // same bit active.
    EXPECT_FALSE(Man().IsCheatActive(1));
    network.SetFlagsForTests({});
    EXPECT_TRUE(Man().IsCheatActive(33));
    Man().ToggleCheatBit(1);
    EXPECT_FALSE(Man().IsCheatActive(1));
    Man().SetCheatBit(13);
    Man().ClearCheatMask();
    EXPECT_EQ(Game().GetCheatMask(), 0u);
    EXPECT_FALSE(Man().IsGoldenDonkeyMode());
    Game().SetLogicType(kLogicTypeWarZone);
    EXPECT_TRUE(Man().IsGoldenDonkeyMode());
}

// A playable set-up, then one change each that no match can be played from.
TEST_F(SetupQueriesTest, SetUpsFromPeersAndFilesAreChecked)
{
    MakeStore();
    auto fresh = [&]() {
        // A copy of the current match data with its teams replaced by copies of the first four
        // profile teams. A case can then spoil a team without changing the profile or the next
        // case.
        QimPtr<GameData> game = static_cast<GameData*>(XContainer::Clone(&Game()));
        game->m_Team.Remove(0, game->m_Team.GetCount());
        for (uint32_t i = 0; i < 4; ++i) {
            QimPtr<XContainer> team = XContainer::Clone(Profile().m_Team[i]);
            game->m_Team.Append(static_cast<TeamData*>(team.get()));
        }
        game->SetThemeName(XString("Jungle"));
        return game;
    };
    // Each case breaks one rule. Teams must number 1 to 4 and may not all be allies, and a scheme
    // needs a name and all 49 weapons. The theme name must match in case, and a level must be a
    // bare name: "Castle" passes below, while a slash or backslash is refused.
    const std::pair<const char*, std::function<void(GameData*)>> bad[] = {
        {"no teams", [](GameData* g) { g->m_Team.Remove(0, 4); }},
        {"five teams", [](GameData* g) { g->m_Team.Append(g->m_Team[0]); }},
        {"five creatures", [](GameData* g) { g->m_Team[1]->SetNumPellums(5); }},
        {"group 5", [](GameData* g) { g->m_Team[1]->SetAlliedGroup(5); }},
        {"four allies", [](GameData* g) { for (TeamData* t : g->m_Team) t->SetAlliedGroup(2); }},
        {"control 6", [](GameData* g) { g->m_Team[3]->SetControl(6); }},
        {"no scheme", [](GameData* g) { g->SetScheme(nullptr); }},
        {"an unnamed scheme", [](GameData* g) {
             // The scheme is changed on a copy and then put in, so the scheme the set-up referred
             // to stays whole.
             QimPtr<SchemeData> s = static_cast<SchemeData*>(XContainer::Clone(g->GetScheme()));
             s->SetSchemeName(nullptr);
             g->SetScheme(s);
         }},
        {"48 weapons", [](GameData* g) {
             QimPtr<SchemeData> s = static_cast<SchemeData*>(XContainer::Clone(g->GetScheme()));
             s->m_WeaponData.Remove(48, 1);
             g->SetScheme(s);
         }},
        {"an unknown theme", [](GameData* g) { g->SetThemeName(XString("jungle")); }},
        {"a level path", [](GameData* g) { g->SetLevelFile(XString("../savegame")); }},
        {"a level folder", [](GameData* g) { g->SetLevelFile(XString("Levels/Castle")); }},
        {"a level backslash", [](GameData* g) { g->SetLevelFile(XString("a\\b")); }},
    };
    GameData* current = &Game();
    for (const auto& [what, spoil] : bad) {
        QimPtr<GameData> game = fresh();
        spoil(game);
        EXPECT_FALSE(Man().SetGameData(game)) << what;
        EXPECT_EQ(&Game(), current) << what;
    }
    // The check takes other kinds of container as well as null, and answers false for both.
    EXPECT_FALSE(Man().IsPlayableGameData(Profile().m_Team[0]));
    EXPECT_FALSE(Man().IsPlayableGameData(nullptr));

    // The practice set-up: four teams of group 0; and three allies beside one team.
    QimPtr<GameData> practice = fresh();
    practice->SetLevelFile(XString("Castle"));
    practice->SetWarzoneGame(true);
    EXPECT_TRUE(Man().SetGameData(practice));
    // The store keeps the very object it was given, so later changes through Game() are made to
    // that object.
    EXPECT_EQ(&Game(), practice.get());
    // Flag 40 starts clear after MakeStore; accepting this set-up has turned it on.
    EXPECT_TRUE(Man().GetLockFlag(40));
    QimPtr<GameData> allies = fresh();
    // Groups 1, 1, 1 and 4: three allies are fine as long as one team stands against them, and 4
    // is the highest group allowed.
    for (uint32_t i = 0; i < 3; ++i) allies->m_Team[i]->SetAlliedGroup(1);
    allies->m_Team[3]->SetAlliedGroup(4);
    EXPECT_TRUE(Man().SetGameData(allies));

    // A stored set-up that breaks a rule is not loaded either.
    Game().m_Team[0]->SetControl(9);
    ASSERT_TRUE(Man().StoreGameData());
    // StoreGameData saved the bad control value without complaint. Putting the live team right
    // before loading means that the stored copy alone can cause the refusal, after which the
    // current set-up must still be in place.
    Game().m_Team[0]->SetControl(0);
    EXPECT_FALSE(Man().LoadGameData());
    EXPECT_EQ(&Game(), allies.get());
}

}  // namespace
