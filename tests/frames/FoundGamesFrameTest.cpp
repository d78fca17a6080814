// The multiplayer chooser and the list of found games in the game's art over the front end: the
// chooser as the play menu opens it, then the list of a peer-to-peer search that has found four
// games (one for five players, which is never listed; one whose peer stopped answering, greyed),
// each drawn as the game draws it and saved beside the gallery's frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/framework/FrontendMan.h"
#include "game/framework/SaveStore.h"
#include "game/lobby/ChooseMultiplayerPlatform.h"
#include "game/lobby/WifiGamesAvailable.h"
#include "net/transport/NetiPhoneAbstract.h"
#include "net/NetworkMan.h"
#include "net/transport/tNetFoundGame.h"
#include "tests/frames/FrameGallery.h"

namespace {

// A peer and the record that points at it, kept in one object so both live equally long. The test
// holds each Found through a unique_ptr, so the addresses stay the same while the vectors grow.
struct Found {
    PeerInformationImpl peer;
    tNetFoundGame record;
};

TEST(FoundGamesFrame, TheChooserAndTheListOfFoundGamesDrawInTheGamesArt)
{
    // SaveFrame opens its file without making folders, so the folder has to exist first. An
    // existing one is left as it is.
    std::filesystem::create_directories(QIM_FRAMES_DIR);
    GameRun run;
    std::string why;
    if (!run.Boot(QIM_GAME_FOLDER, &why)) GTEST_SKIP() << why;
    ASSERT_TRUE(AtFrontEnd("Construction")(run, &why)) << why;
    bool shown = false;
    run.WithGame([&] {
        if (!g_pFrontendMan) return;
        // The stack is emptied first, so the chooser is pushed onto an empty one.
        g_pFrontendMan->ClearScreenStack();
        ChooseMultiplayerPlatform::ScreenStackPush();
        shown = dynamic_cast<ChooseMultiplayerPlatform*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    });
    // Asserted out here because a failing ASSERT returns from the function it stands in, and
    // inside the callback that would be the lambda alone.
    ASSERT_TRUE(shown);
    for (int i = 0; i < 30; ++i) run.RunFrame();
    Frame frame = run.Grab();
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/lobby-chooser.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);

    struct Game {
        const char* name;
        const char* description;
        uint32_t maxPlayers, scheme;
        int32_t state;
    };
    const Game table[] = {{"1001", "Dunes", 4, 0, 0},
                          {"1002", "Rooftops", 2, 1, 0},
                          {"1003", "Crowd", 5, 0, 0},
                          {"1004", "Far Away", 3, 100, 1}};
    // The first vector owns the objects and the second holds bare pointers into them, so the
    // records stay valid only as long as games does.
    std::vector<std::unique_ptr<Found>> games;
    std::vector<tNetFoundGame*> records;
    for (const Game& g : table) {
        auto found = std::make_unique<Found>();
        found->peer.pPeerId = g.name;
        found->peer.pPeerDescription = g.description;
        found->peer.uMaxPlayers = g.maxPlayers;
        found->peer.uSchemeId = g.scheme;
        found->record.Set(g.name, g.description, 0, &found->peer, static_cast<uint8_t>(g.maxPlayers), 1,
                          static_cast<uint8_t>(g.scheme), tNetAddress(), 0, 0, nullptr);
        records.push_back(&found->record);
        games.push_back(std::move(found));
    }
    shown = false;
    run.WithGame([&] {
        NetworkMan* net = NetworkMan::GetInstance();
        if (!g_pFrontendMan || !net) return;
        NetiPhoneAbstract::SetPeerToPeer(true);
        // Both search settings are overwritten before the screen opens, so a choice left in the
        // save store does not decide which games are listed.
        SaveStore::GetInstance()->SetUInt("WiFiSearchStyle", WifiGamesAvailable::kAny);
        SaveStore::GetInstance()->SetUInt("WiFiSearchMaxPlayers", WifiGamesAvailable::kAny);
        // The found games and the browsing flag are in place before the push, so the screen opens
        // on a search that already has results.
        net->SetFoundGamesForTests(records);
        net->SetFlagsForTests({kNetworkBrowsing});
        WifiGamesAvailable::ScreenStackPush();
        shown = dynamic_cast<WifiGamesAvailable*>(g_pFrontendMan->GetCurrentScreen()) != nullptr;
    });
    ASSERT_TRUE(shown);
    // The far peer stops answering once it has been listed.
    for (int i = 0; i < 10; ++i) run.RunFrame();
    // Index 3 is the fourth row of the table, "1004", so this depends on the table's order.
    run.WithGame([&] { games[3]->peer.pPeerConnectionState = 1; });
    for (int i = 0; i < 40; ++i) run.RunFrame();
    // The picture is taken before the next block clears the screen and the found games.
    frame = run.Grab();
    std::vector<std::string> listed;
    run.WithGame([&] {
        auto* s = g_pFrontendMan ? dynamic_cast<WifiGamesAvailable*>(g_pFrontendMan->GetCurrentScreen()) : nullptr;
        if (s)
            for (const WifiGamesAvailable::Row& row : s->m_Rows)
                listed.push_back(row.name + (row.pItem && row.pItem->m_bEnabled ? "" : " (greyed)"));
        // The network manager is handed an empty list while the records still exist. Since games
        // is declared after run, it is destroyed before it.
        if (NetworkMan* net = NetworkMan::GetInstance()) {
            net->SetFoundGamesForTests({});
            net->SetFlagsForTests({kNetworkIdle});
        }
        if (g_pFrontendMan) g_pFrontendMan->ClearCurrentScreen();
        NetiPhoneAbstract::SetPeerToPeer(false);
    });
    // Compares the whole list, so the order counts too, and "1003" turning up would fail it as
    // surely as a missing row.
    EXPECT_EQ(listed, (std::vector<std::string>{"1001", "1002", "1004 (greyed)"}));
    ASSERT_TRUE(SaveFrame(frame, QIM_FRAMES_DIR "/lobby-found-games.png", &why)) << why;
    EXPECT_GT(NonBlackShare(frame), 0.9);
}

}  // namespace
