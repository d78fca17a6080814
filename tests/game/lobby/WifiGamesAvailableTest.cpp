// The list of found games over records built in code: the peer-to-peer filters and aging, the
// rows each game takes and the caps on them, the order of games, the custom-scheme entry, the
// rows' own removal, the online list's empty row and refresh button, picking a game, going back,
// the search dots, the order's contract over random records and the join row's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "game/lobby/WifiJoin.h"
#include "net/transport/tNetFoundGame.h"
#include "tests/game/lobby/LobbyScreenTest.h"

namespace {

// One found game as the peer-to-peer transport lists it: the peer record and the session's.
struct Found {
    // The record gets the address of this peer, so a test changes a listed game by writing to peer
    // and rebuilding the list. Both must stay at one address while the game is published.
    PeerInformationImpl peer;
    tNetFoundGame record;
};

// Fixture for the games list. Tests add games, open the screen, then drive it by hand with made-up
// millisecond times through Update or RebuildList, so nothing depends on a real clock.
class GamesList : public LobbyScreenTest {
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        UseTeams({{"Reds", 0}});
        // Two plain screens lie below the list, so leaving it has somewhere to land: going back
        // ends on WifiBluetoothJoin.
        for (const char* name : {"ChooseMultiplayerPlatform", "WifiBluetoothJoin"})
            BaseScreen::ScreenStackPushT(CLSID_BaseScreen, name, false);
        net.SetFlagsForTests({kNetworkBrowsing});
        Store().SetUInt("WiFiSearchStyle", WifiGamesAvailable::kAny);
        Store().SetUInt("WiFiSearchMaxPlayers", WifiGamesAvailable::kAny);
    }
    void TearDown() override
    {
        // The manager was given raw pointers to records that the fixture owns. They are withdrawn
        // here, before the members are destroyed.
        net.SetFoundGamesForTests({});
        LobbyScreenTest::TearDown();
    }
    // Adds one game and publishes the whole list again. The reference stays valid through later
    // calls, because the vector moves the owning pointers and not the games; it ends with Drop or
    // games.clear(). The record takes the player count and scheme as bytes, so both must stay
    // below 256.
    Found& Add(const std::string& name, uint32_t maxPlayers = 2, uint32_t scheme = 0, const char* pDescription = "desc")
    {
        auto found = std::make_unique<Found>();
        found->peer.pPeerId = name;
        found->peer.pPeerDescription = pDescription;
        found->peer.uMaxPlayers = maxPlayers;
        found->peer.uSchemeId = scheme;
        tNetAddress address;
        found->record.Set(name.c_str(), pDescription, 0, &found->peer, static_cast<uint8_t>(maxPlayers), 1,
                          static_cast<uint8_t>(scheme), address, 0, 0, nullptr);
        games.push_back(std::move(found));
        Publish();
        return *games.back();
    }
    // Removes a game as if its session had ended. Erasing destroys the record while the manager
    // may still have its address, so Publish has to follow at once.
    void Drop(const std::string& name)
    {
        std::erase_if(games, [&](const std::unique_ptr<Found>& f) { return f->peer.pPeerId == name; });
        Publish();
    }
    // Hands over the addresses of all records in the order they were added; games remains their
    // owner.
    void Publish()
    {
        std::vector<tNetFoundGame*> records;
        for (auto& f : games) records.push_back(&f->record);
        net.SetFoundGamesForTests(records);
    }
    // Uses EXPECT, since a gtest ASSERT returns without a value and can't stand in a function that
    // returns a pointer. The result may therefore be null, and a test that depends on it checks it
    // itself.
    WifiGamesAvailable* Open()
    {
        WifiGamesAvailable::ScreenStackPush();
        auto* s = Shown<WifiGamesAvailable>();
        EXPECT_TRUE(s);
        return s;
    }
    static ScrolledMenu* Menu(WifiGamesAvailable* s) { return s->m_pListBox->m_pMenu; }
    // The join rows, by game name, in menu order.
    static std::vector<std::string> Listed(WifiGamesAvailable* s)
    {
        std::vector<std::string> names;
        // The cast skips the spacers around each join row and the online list's empty row, so a
        // position in the result is not a menu index.
        for (uint32_t i = 0; i < Menu(s)->GetItemCount(); ++i)
            if (auto* item = dynamic_cast<JoinGameMenuItem*>(Menu(s)->GetItem(i))) names.push_back(item->m_Id.c_str());
        return names;
    }
    // Gives null when the game has no row or its row has no item, which lets a test check for
    // absence as well as presence.
    static JoinGameMenuItem* Item(WifiGamesAvailable* s, const std::string& name)
    {
        WifiGamesAvailable::Row* row = s->FindRow(name.c_str());
        return row ? row->pItem : nullptr;
    }
    std::vector<std::unique_ptr<Found>> games;
};

// Each case opens a new screen over the same four games with other stored filters. With at most
// three players, "four" and "five" drop out; with scheme 0 and two players, "five" matches the
// scheme but fails on its count.
TEST_F(GamesList, PeerToPeerFiltersHideGamesByPlayerCountAndScheme)
{
    struct Case {
        const char* what;
        uint32_t style, maxPlayers;
        std::vector<std::string> listed;
    };
    // Games: "two" (2 players, scheme 0), "four" (4, scheme 2), "five" (5, scheme 0), "s5" (3, scheme 5).
    const Case cases[] = {
        {"no filter: only the five-player game is left out", 99, 99, {"four", "s5", "two"}},
        {"three players at most", 99, 3, {"s5", "two"}},
        {"scheme 2", 2, 99, {"four"}},
        {"scheme 0, two players", 0, 2, {"two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        games.clear();
        Add("two", 2, 0);
        Add("four", 4, 2);
        Add("five", 5, 0);
        Add("s5", 3, 5);
        Store().SetUInt("WiFiSearchStyle", c.style);
        Store().SetUInt("WiFiSearchMaxPlayers", c.maxPlayers);
        WifiGamesAvailable* s = Open();
        ASSERT_TRUE(s);
        s->Update(1000);
        EXPECT_EQ(Listed(s), c.listed) << "seen in one tick: by name";
        // games[2] is "five", the third one added. It is hidden in each case, even the unfiltered
        // one, because five players are more than the list takes.
        EXPECT_EQ(games[2]->record.m_bHidden, 1);
        // The list is taken down so that the next case opens a new one with its own filters.
        frontend->ClearCurrentScreen();
        frontend->PopScreen();
    }
}

// The second argument of RebuildList asks for a full rebuild. Both kinds grey or revive a row, but
// a silent peer's row is dropped in a full one.
TEST_F(GamesList, APeerThatStopsAnsweringIsGreyedThenDroppedAfterFiveSecondsAtAFullRebuild)
{
    Found& game = Add("quiet");
    WifiGamesAvailable* s = Open();
    s->Update(1000);  // full (activation): seen at 1000
    ASSERT_TRUE(Item(s, "quiet"));
    EXPECT_TRUE(Item(s, "quiet")->m_bEnabled);
    game.peer.pPeerConnectionState = 1;
    s->RebuildList(1500, false);
    EXPECT_FALSE(Item(s, "quiet")->m_bEnabled) << "unavailable since 1500";
    game.peer.pPeerConnectionState = 0;
    // Being seen alive must restart the count. Had the time of 1500 been kept, the full rebuild at
    // 7500 would find 6000 ms of silence and drop the row; counted from 2500 it is exactly 5000,
    // and the row stays.
    s->RebuildList(2000, false);
    EXPECT_TRUE(Item(s, "quiet")->m_bEnabled) << "alive again";
    game.peer.pPeerConnectionState = 1;
    s->RebuildList(2500, false);  // unavailable since 2500
    s->RebuildList(7500, true);
    EXPECT_TRUE(Item(s, "quiet")) << "5000 ms is not more than 5000";
    s->RebuildList(9000, false);
    EXPECT_TRUE(Item(s, "quiet")) << "only a full rebuild drops it";
    // By now 6500 ms have passed since 2500. The rebuild just before had the same time, so the
    // full flag alone makes the difference.
    s->RebuildList(9000, true);
    EXPECT_FALSE(Item(s, "quiet"));
    EXPECT_EQ(Menu(s)->GetItemCount(), 0u) << "its spacers went with it";
}

// The limit is tested before a game's three rows are added, not after. Four games make 12 rows,
// which still lets the fifth in and gives 15; the sixth then finds more than 14 and is left out.
TEST_F(GamesList, EachGameTakesThreeRowsAndNewRowsStopPastFourteen)
{
    for (char c = 'a'; c <= 'g'; ++c) Add(std::string(1, c));
    WifiGamesAvailable* s = Open();
    s->Update(1000);
    EXPECT_EQ(Listed(s), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    ASSERT_EQ(Menu(s)->GetItemCount(), 15u);
    const float heights[] = {2.0f, 21.0f, 2.0f};
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Menu(s)->GetItem(i)->m_fHeight, heights[i]);
    // The spacer before a row has the game's name with "1" added as its id.
    EXPECT_STREQ(Menu(s)->GetItem(0)->m_Id.c_str(), "a1");
    games[1]->peer.uMaxPlayers = 5;  // "b" now hidden: it sorts last, so its rows go after the walk added
    s->RebuildList(1500, false);
    EXPECT_EQ(Listed(s), (std::vector<std::string>{"a", "c", "d", "e"}));
    // The last rebuild ended with 12 rows after "b" had gone. "f" now fits and brings the count
    // back to 15, so "g" still waits.
    s->RebuildList(2000, false);
    EXPECT_EQ(Listed(s), (std::vector<std::string>{"a", "c", "d", "e", "f"})) << "the freed rows take the next game";
}

// Time on the list goes before the name. At 1500 "zed" has been seen for 500 ms and "abe" for
// none, so "zed" stays on top although "abe" is first in the alphabet.
TEST_F(GamesList, NewGamesSortBelowThoseShown)
{
    Add("zed");
    WifiGamesAvailable* s = Open();
    s->Update(1000);
    Add("abe");
    s->RebuildList(1500, false);
    EXPECT_EQ(Listed(s), (std::vector<std::string>{"zed", "abe"}));
}

TEST_F(GamesList, CustomAndUnknownSchemesShowTheCustomEntryAndTheirSecretNotice)
{
    // The custom entry is the last of the profile's schemes. The three games reach it in different
    // ways: by the custom index 100, by the position itself and by 200, which stands for no known
    // scheme.
    const uint32_t custom = Profile().m_Scheme.GetCount() - 1;
    Add("custom", 2, 100);
    Add("last", 2, custom);
    Add("wild", 2, 200);
    Add("plain", 2, 1);
    WifiGamesAvailable* s = Open();
    s->Update(1000);
    ASSERT_EQ(s->CustomPosition(), custom);
    for (const char* name : {"custom", "last", "wild"}) {
        ASSERT_TRUE(Item(s, name)) << name;
        EXPECT_EQ(Item(s, name)->m_nCurrent, static_cast<int32_t>(custom)) << name;
        EXPECT_STREQ(Item(s, name)->m_Value.c_str(), "FEText.CustomGame") << name;
    }
    EXPECT_EQ(Item(s, "plain")->m_nCurrent, 1);
    s->OnShowScheme(100);
    frontend->Update(0);
    EXPECT_TRUE(Popup(s, "ShowScheme"));
    s->OnShowScheme(200);  // never an index past the profile's schemes
    frontend->Update(0);
    // Picking the unknown one stores the custom index.
    net.SetFlagsForTests({kNetworkBrowsing});
    s->OnJoinGame(Item(s, "wild"));
    // Neither the game's own 200 nor the position of the custom entry is stored, but 100, the
    // index that means custom.
    EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 100u);
}

// The names are chosen to collide: the spacer before "abc" has the id "abc1", which is also the id
// of the other game's join row. Removing rows by id text could take the wrong window, so each Row
// keeps pointers to its own three.
TEST_F(GamesList, RowsGoByTheirOwnWindowsNotByTheirIdText)
{
    const std::string longName(63, 'n');
    Add("abc1");
    Add("abc");
    Add(longName);
    WifiGamesAvailable* s = Open();
    s->Update(1000);
    ASSERT_EQ(Listed(s).size(), 3u);
    // With 63 characters in the name, the spacer's id has 64 and must not be cut.
    EXPECT_STREQ(s->FindRow(longName.c_str())->pBefore->m_Id.c_str(), (longName + "1").c_str());
    // games[1] is "abc", whose spacer shares its id with the row that has to survive.
    games[1]->peer.uMaxPlayers = 5;
    s->RebuildList(1500, false);
    EXPECT_EQ(Listed(s).size(), 2u);
    WifiGamesAvailable::Row* kept = s->FindRow("abc1");
    ASSERT_TRUE(kept && kept->pItem);
    EXPECT_EQ(Menu(s)->GetItemCount(), 6u) << "abc1's spacers and row stay";
    EXPECT_EQ(Menu(s)->GetItem(0), kept->pBefore);
    EXPECT_EQ(Menu(s)->GetItem(1), kept->pItem);
    EXPECT_EQ(Menu(s)->GetItem(2), kept->pAfter);
    Drop("abc1");
    // Unlike a peer that stops answering, a game missing from the session's list goes at once,
    // without the five seconds or a full rebuild.
    s->RebuildList(2000, false);
    EXPECT_EQ(Listed(s), (std::vector<std::string>{longName})) << "a game the session no longer lists goes";
}

TEST_F(GamesList, OnlineWithoutGamesShowsOneEmptyRowAlsoWithTheRefreshButton)
{
    NetiPhoneAbstract::SetPeerToPeer(false);
    WifiGamesAvailable* s = Open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->m_pDots[0], nullptr) << "no dots online";
    s->Update(1000);
    EXPECT_FALSE(s->m_pForwardCallback) << "not in the browse state yet";
    // The refresh button depends on the manager's state number as well as its flags: browsing was
    // already set during the first Update, yet there was no button.
    net.SetStateNumberForTests(WifiGamesAvailable::kBrowseState);
    s->Update(1020);
    EXPECT_TRUE(s->m_pForwardCallback && s->m_bForwardStyle);
    // The empty list is two menu items, a tall spacer and the notice below it. Two Updates have
    // run by now, so this also shows that the notice isn't added again.
    ASSERT_EQ(Menu(s)->GetItemCount(), 2u);
    EXPECT_EQ(Menu(s)->GetItem(0)->m_fHeight, 73.0f);
    EXPECT_STREQ(Menu(s)->GetItem(1)->m_Id.c_str(), "None found");
    Run(s->m_pForwardCallback);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionSearch);
    net.SetFlagsForTests({kNetworkBusy});
    s->Update(1040);
    EXPECT_FALSE(s->m_pForwardCallback) << "gone until the new results";
}

TEST_F(GamesList, PickingAGameStoresItsNameAndSchemeAndJoinsOnlyAnIdleFreeManager)
{
    Add("dunes", 3, 1, "Desert Dunes");
    struct Case {
        const char* what;
        // An initializer_list only refers to its array. The arrays live as long as cases because
        // the braces initialise the struct directly; a constructor taking the list would leave it
        // dangling.
        std::initializer_list<uint32_t> flags;
        bool joins;
    };
    const Case cases[] = {{"idle", {kNetworkIdle}, false}, {"busy", {kNetworkBusy, kNetworkBrowsing}, false},
                          {"browsing", {kNetworkBrowsing}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store().SetString("WiFiJoinedGameName", "");
        // The list is filled while browsing and the flags under test are set afterwards, so each
        // case has a row to pick.
        net.SetFlagsForTests({kNetworkBrowsing});
        WifiGamesAvailable* s = Open();
        s->Update(1000);
        net.SetFlagsForTests(c.flags);
        Fire(Item(s, "dunes"), JoinGameMenuItem::kJoinHotSpot);
        // The stored text is the game's description, not the name "dunes" that identifies its row.
        EXPECT_EQ(Store().GetString("WiFiJoinedGameName"), "Desert Dunes");
        EXPECT_EQ(Profile().GetCurrentSchemeIndex(), 1u);
        EXPECT_EQ(TopName(), c.joins ? "WifiJoin" : "WifiGamesAvailable");
        // A pick that can't join yet leaves m_bJoining set. The rows stay disabled even once the
        // manager is browsing again, so no second game can be picked.
        if (!c.joins) {
            EXPECT_TRUE(s->m_bJoining);
            net.SetFlagsForTests({kNetworkBrowsing});
            s->RebuildList(1500, false);
            EXPECT_FALSE(Item(s, "dunes")->m_bEnabled) << "every row disabled after a pick";
        }
        frontend->ClearCurrentScreen();
        frontend->PopScreen();
    }
}

// Going back takes two steps: the button asks the manager to leave, and a later Update closes the
// screen once the manager is idle. At 1000 it still browses, so the screen stays.
TEST_F(GamesList, BackLeavesTheSearchAndTheScreenStaysUntilTheManagerIsIdle)
{
    WifiGamesAvailable* s = Open();
    Run(s->m_pBackCallback);
    EXPECT_TRUE(s->m_bLeaving);
    EXPECT_EQ(net.GetRequestedAction(), kNetActionLeave);
    s->Update(1000);
    EXPECT_EQ(TopName(), "WifiGamesAvailable");
    net.SetFlagsForTests({kNetworkIdle});
    s->Update(1020);
    EXPECT_EQ(TopName(), "WifiBluetoothJoin");
}

// The dots run in a cycle of 5000 ms with ten steps of 500. At 16500 the remainder is 1500, which
// is step 3 and shows three dots.
TEST_F(GamesList, TheDotsCountTheHalfSecondsAndFadeInTheLastOne)
{
    WifiGamesAvailable* s = Open();
    auto shown = [&] {
        uint32_t n = 0;
        // Every dot is dereferenced, so this works on the peer-to-peer screen; online the dots are
        // null.
        for (auto& dot : s->m_pDots) n += dot->m_bVisible;
        return n;
    };
    s->Update(5000 * 3 + 1500);  // step 3
    EXPECT_EQ(shown(), 3u);
    s->Update(5000 * 3 + 4500);  // step 9, at its start
    EXPECT_EQ(shown(), 9u);
    s->Update(5000 * 3 + 4750);  // f = 0.5
    // Halfway through the last step the alpha is 255 x 0.5 = 127.5, cut to 127.
    EXPECT_EQ(s->m_pDots[0]->m_NormalColour.a, 127);
    // 30 + 0.5 x 225 = 142.5
    EXPECT_EQ(s->m_pDotBorders[4]->m_NormalColour.r, 142);
    s->Update(5000 * 4);  // step 0
    EXPECT_EQ(shown(), 0u);
    EXPECT_EQ(s->m_pDots[0]->m_NormalColour.a, 255);
}

TEST(FoundGameOrder, IsAntisymmetricAndTransitiveOverRandomRecords)
{
    // The fixed seed makes a failure repeat with the same records.
    std::mt19937 random(135);
    std::vector<std::unique_ptr<tNetFoundGame>> records;
    for (int i = 0; i < 40; ++i) {
        auto r = std::make_unique<tNetFoundGame>();
        // Four names, three first-seen times and three ages make ties frequent among 40 records,
        // and ties are where a comparison most easily contradicts itself.
        const std::string name(1, static_cast<char>('a' + random() % 4));
        r->Set(name.c_str(), "", 0, nullptr, 2, 1, 0, tNetAddress(), 0, 0, nullptr);
        r->m_bHidden = random() % 3 == 0;
        r->m_uFirstSeen = random() % 3 * 500;
        // Last seen is at or after first seen, so the unsigned age can't wrap; it is 0, 500 or
        // 1000.
        r->m_uLastSeen = r->m_uFirstSeen + random() % 3 * 500;
        records.push_back(std::move(r));
    }
    auto cmp = [](tNetFoundGame* a, tNetFoundGame* b) { return WifiGamesAvailable::CompareFoundGames(a, b); };
    for (auto& a : records)
        for (auto& b : records) {
            // The loops also pair each record with itself, where this holds only if the result is
            // 0.
            EXPECT_EQ(cmp(a.get(), b.get()), -cmp(b.get(), a.get()));
            for (auto& c : records)
                if (cmp(a.get(), b.get()) <= 0 && cmp(b.get(), c.get()) <= 0) {
                    EXPECT_LE(cmp(a.get(), c.get()), 0);
                }
        }
    // Two hidden records are equal; b's age is its own.
    tNetFoundGame a, b;
    a.Set("a", "", 0, nullptr, 2, 1, 0, tNetAddress(), 0, 0, nullptr);
    b.Set("b", "", 0, nullptr, 2, 1, 0, tNetAddress(), 0, 0, nullptr);
    a.m_bHidden = b.m_bHidden = 1;
    // The names differ, so the hidden flag is weighed before the name.
    EXPECT_EQ(cmp(&a, &b), 0);
    a.m_bHidden = b.m_bHidden = 0;
    a.m_uFirstSeen = 1000, a.m_uLastSeen = 3000;  // age 2000
    b.m_uFirstSeen = 0, b.m_uLastSeen = 1000;     // age 1000, but 3000 by a's last-seen time
    // The game seen for longer comes first. Measured by a's last-seen time, b would have an age of
    // 3000 against 2000 and the result would turn round.
    EXPECT_EQ(cmp(&a, &b), -1);
}

TEST_F(GamesList, AJoinRowPlacesItsButtonAndLightsItsPips)
{
    const char* const options[] = {"S0", "S1"};
    ScrolledMenu* menu = Menu(Open());
    struct Case {
        int32_t maxPlayers;
        uint32_t lit;
    };
    // The pips lit follow the player count within limits: 9 is held to 4, and 0 gives 2.
    for (const Case c : {Case{4, 4}, Case{9, 4}, Case{0, 2}, Case{3, 3}}) {
        JoinGameMenuItem* row = menu->AddJoinGameItem("j", "label", options, 2, 1, nullptr, true, c.maxPlayers, 200.0f,
                                                      20.0f, nullptr);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->m_pPipRow->m_uActiveCount, c.lit) << c.maxPlayers;
        const WindowHotSpot* join = row->FindHotSpot(JoinGameMenuItem::kJoinHotSpot);
        ASSERT_TRUE(join);
        // s = 17: (-100 + 17) - 17 + 56 = -44 = -0.22 w
        EXPECT_FLOAT_EQ(join->offset.x, -44.0f);
        EXPECT_FLOAT_EQ(join->fHalfWidth, 112.0f);
        EXPECT_FLOAT_EQ(join->fHalfHeight, 24.0f);
        EXPECT_EQ(row->m_nCurrent, 1);
        // The hot spot takes its enabled state from the row during FrameUpdate, so each change of
        // m_bEnabled needs another call before it is checked.
        row->FrameUpdate(0);
        EXPECT_TRUE(join->bEnabled) << "enabled with the row";
        row->m_bEnabled = 0;
        row->FrameUpdate(0);
        EXPECT_FALSE(row->IsHotSpotActive(JoinGameMenuItem::kJoinHotSpot));
        // Takes the row out before the next case adds one with the same id; row and join are not
        // used after this.
        menu->Clear();
    }
}

}  // namespace
