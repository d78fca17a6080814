// The match set-up and the teams that the network manager's mirrors carry, in the game's own
// byte form: the host alone publishes, every device reads back an equal copy, a team travels
// by its player's key, and bytes of another class or cut short give nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/TeamData.h"
#include "net/NetworkLink.h"
#include "net/NetworkMan.h"
#include "net/session/tNetMemory.h"
#include "net/session/tNetMirror.h"
#include "net/session/tNetPlayer.h"
#include "tests/game/data/setup/GameDataManTest.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Two managers act as two devices, each with a mirror of its own, so what one publishes reaches
// the other only when a test carries the bytes across.
class NetworkSetUp : public GameDataManTest {
protected:
    void SetUp() override
    {
        GameDataManTest::SetUp();
        MakeStore();
        Man().SetupQuickGame(kGameBeginner, 0);
        Man().AssignTeamsToPlayers();
        // Starts with the flag down, so that the host's publishing is what raised it when a test
        // finds it up.
        Man().ClearExtraWeaponsFlag();
        for (NetworkMan& man : m_devices) {
            tNetMirror* mirror = tNetMemory::New<tNetMirror>();
            ASSERT_TRUE(mirror);
            mirror->HoldForTests();
            man.SetMirrorForTests(mirror);
        }
    }
    void TearDown() override
    {
        for (NetworkMan& man : m_devices) {
            // The pointer is fetched first because the manager is then cleared, and it is cleared
            // before the delete so that it is never left holding a freed mirror.
            tNetMirror* mirror = man.GetMirror();
            man.SetMirrorForTests(nullptr);
            tNetMemory::Delete(mirror);
        }
        GameDataManTest::TearDown();
    }
    // The byte form of the container (empty when it cannot be written).
    static Bytes Write(XContainer* pObject)
    {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        if (!NetworkLink::WriteContainer(pObject, &bytes, &length)) return {};
        // Copied out, so a result can be kept and compared whatever later calls do with the memory
        // behind the pointer.
        return Bytes(bytes, bytes + length);
    }
    static Bytes Held(const tNetMirror* pMirror)
    {
        const uint8_t* bytes = nullptr;
        uint32_t length = 0;
        if (!pMirror->GetData(&bytes, &length) || length == 0) return {};
        return Bytes(bytes, bytes + length);
    }

    NetworkMan m_devices[2];
};

TEST_F(NetworkSetUp, OnlyTheHostPublishesAndEveryDeviceReadsAnEqualCopy)
{
    GameData& game = Game();
    ASSERT_GT(game.m_Team.GetCount(), 0u);
    game.SetCurrentTeam(4321);
    // Set to false so that the true read back after the host publishes can only come from that
    // call.
    game.SetWarzoneGame(false);
    // Not hosting: nothing changes.
    m_devices[0].SetFlagsForTests({kNetworkMatchOpen, kNetworkLobby});
    m_devices[0].PublishGameData(&game);
    EXPECT_EQ(m_devices[0].GetMirror()->GetVersion(), 0u);
    EXPECT_FALSE(Man().GetLockFlag(GameDataMan::kLockFlagExtraWeapons));
    EXPECT_FALSE(game.GetWarzoneGame());
    EXPECT_FALSE(m_devices[0].GetMirrorGameData<GameData>());
    // Hosting: the extra weapons, the war-zone byte, and the set-up in the mirror.
    m_devices[0].SetFlagsForTests({kNetworkMatchOpen, kNetworkLobby, kNetworkHost});
    m_devices[0].PublishGameData(&game);
    EXPECT_EQ(m_devices[0].GetMirror()->GetVersion(), 1u);
    EXPECT_TRUE(Man().GetLockFlag(GameDataMan::kLockFlagExtraWeapons));
    EXPECT_TRUE(game.GetWarzoneGame());
    // The other device's mirror once it holds the same block.
    const Bytes block = Held(m_devices[0].GetMirror());
    ASSERT_FALSE(block.empty());
    ASSERT_TRUE(m_devices[1].GetMirror()->SetData(block.data(), static_cast<uint32_t>(block.size())));
    // Written after publishing, not before: the host's call turns the war-zone byte on, and bytes
    // taken earlier would still hold it as off and differ from the copies.
    const Bytes original = Write(&game);
    for (NetworkMan& man : m_devices) {
        const QimPtr<GameData> copy = man.GetMirrorGameData<GameData>();
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), &game) << "a new object";
        EXPECT_EQ(copy->GetCurrentTeam(), 4321u);
        EXPECT_TRUE(copy->GetWarzoneGame());
        EXPECT_EQ(copy->m_Team.GetCount(), game.m_Team.GetCount());
        EXPECT_EQ(Write(copy), original) << "field for field the host's";
    }
    // Without a mirror nothing is published or read.
    NetworkMan bare;
    bare.SetFlagsForTests({kNetworkHost});
    bare.PublishGameData(&game);
    EXPECT_FALSE(bare.GetMirrorGameData<GameData>());
}

TEST_F(NetworkSetUp, ATeamTravelsByItsPlayersKey)
{
    NetworkMan& man = m_devices[0];
    tNetPlayer players[2];
    // The last argument is the key that the calls below use. Keys 3 and 7 differ from the places 0
    // and 1 in the list, so a look-up by place would not pass.
    players[0].SetForTests(16, {kNetPlayerJoined}, "", 3);
    players[1].SetForTests(64, {kNetPlayerJoined, kNetPlayerLocal}, "", 7);
    man.SetPlayersForTests({&players[0], &players[1]});
    TeamData* team = Game().m_Team[0];
    team->SetTeamName(XString("Blues"));
    team->SetAlliedGroup(2);
    man.SendGameDataToPlayer(7, team);
    man.SendGameDataToPlayer(9, team);
    EXPECT_EQ(players[1].GetMirror()->GetVersion(), 1u);
    EXPECT_EQ(players[0].GetMirror()->GetVersion(), 0u) << "no player has key 9";
    const QimPtr<TeamData> sent = man.GetPlayerGameData<TeamData>(7);
    ASSERT_TRUE(sent);
    EXPECT_NE(sent.get(), team);
    EXPECT_STREQ(sent->GetTeamName().c_str(), "Blues");
    EXPECT_EQ(sent->GetAlliedGroup(), 2u);
    EXPECT_EQ(Write(sent), Write(team));
    EXPECT_FALSE(man.GetPlayerGameData<TeamData>(3)) << "nothing published";
    EXPECT_FALSE(man.GetPlayerGameData<TeamData>(9)) << "no such player";
    EXPECT_FALSE(man.GetPlayerGameData<GameData>(7)) << "a team is no match set-up";
    // A team that cannot be written (a zero byte inside its name) leaves the published one.
    QimPtr<TeamData> broken = CreateDataObject<TeamData>();
    // The length is given because a plain C string would end at the zero byte and leave the
    // ordinary name "Bro". The seven characters are B, r, o, the zero, k, e and n.
    broken->SetTeamName(XString("Bro\0ken", 7));
    man.SendGameDataToPlayer(7, broken);
    EXPECT_EQ(players[1].GetMirror()->GetVersion(), 1u);
    EXPECT_STREQ(man.GetPlayerGameData<TeamData>(7)->GetTeamName().c_str(), "Blues");
    // A team without rank records travels, and arrives without them.
    QimPtr<TeamData> rankless = CreateDataObject<TeamData>();
    rankless->SetTeamName(XString("Rankless"));
    rankless->SetAlliedGroup(3);
    ASSERT_EQ(rankless->GetTotalMatchRank(), nullptr);
    man.SendGameDataToPlayer(7, rankless);
    // The version counts only the teams that could be written: Blues made it 1, the broken team
    // left it at 1, and this one makes it 2.
    EXPECT_EQ(players[1].GetMirror()->GetVersion(), 2u);
    const QimPtr<TeamData> arrived = man.GetPlayerGameData<TeamData>(7);
    ASSERT_TRUE(arrived);
    EXPECT_STREQ(arrived->GetTeamName().c_str(), "Rankless");
    EXPECT_EQ(arrived->GetAlliedGroup(), 3u);
    EXPECT_EQ(arrived->GetDeathMatchRank(), nullptr);
    EXPECT_EQ(arrived->GetTotalMatchRank(), nullptr);
    EXPECT_EQ(arrived->GetNetworkRank(), nullptr);
    // The players are locals, while the manager belongs to the fixture and lives on into TearDown,
    // so their addresses are taken out before they go out of scope.
    man.SetPlayersForTests({});
}

TEST_F(NetworkSetUp, BytesCutShortOrOfAnotherClassGiveNothing)
{
    const Bytes game = Write(&Game());
    const Bytes team = Write(Game().m_Team[0]);
    ASSERT_FALSE(game.empty());
    ASSERT_FALSE(team.empty());
    const QimClass* gameClass = GameData::GetClassObject();
    const QimClass* teamClass = TeamData::GetClassObject();
    for (const auto& [bytes, cls] : {std::pair{&game, gameClass}, std::pair{&team, teamClass}}) {
        XContainer* whole = NetworkLink::ReadContainer(bytes->data(), static_cast<uint32_t>(bytes->size()), cls);
        ASSERT_TRUE(whole);
        // The reader hands back a raw pointer with a reference that the caller must give up.
        whole->Release();
        // Here n runs up to one less than the full size, which was read above. For 10 bytes that
        // would be the lengths 0 to 9, and the ASSERT stops at the first length that gives an
        // object.
        for (uint32_t n = 0; n < bytes->size(); ++n)
            ASSERT_EQ(NetworkLink::ReadContainer(bytes->data(), n, cls), nullptr) << n << " of " << bytes->size();
    }
    EXPECT_EQ(NetworkLink::ReadContainer(game.data(), static_cast<uint32_t>(game.size()), teamClass), nullptr);
    EXPECT_EQ(NetworkLink::ReadContainer(team.data(), static_cast<uint32_t>(team.size()), gameClass), nullptr);
    // An unlisted class index.
    Bytes foreign = team;
    // Only the first byte is changed, and on a copy. The same bytes unchanged gave a team above,
    // so the refusal comes from that byte.
    foreign[0] = 0xEE;
    EXPECT_EQ(NetworkLink::ReadContainer(foreign.data(), static_cast<uint32_t>(foreign.size()), teamClass), nullptr);
}

}  // namespace
