// The folder-backed turn-based service: matches made by automatch and invitation, turns and
// ends written as JSON descriptions and data files, the failure script, folder names of
// hostile ids, and folders that are not what the service writes.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tests/net/async/AsyncMatchScope.h"

namespace {

// What a completion reported. It starts out as failed with an empty match.
struct Done {
    bool ok = false;
    TurnBasedMatch match;
};

// Turns the service's callbacks into plain return values, so that each test reads as a sequence of
// steps.
class TurnBasedServiceTest : public testing::Test {
protected:
    // Built anew for each test. Services declared in a test body are destroyed before it, so the
    // folder outlives them.
    AsyncMatchScope m_Scope{"alice", "Alice"};

    // Hands the request a completion and blocks until that is called. The promise is a local
    // captured by reference, which works because get() does not return before the value is set. A
    // request must call its completion exactly once: with no call the test hangs, and a second
    // set_value would throw.
    Done Wait(const std::function<void(TurnBasedService::MatchDone)>& request)
    {
        std::promise<Done> done;
        request([&done](bool ok, const TurnBasedMatch& m) { done.set_value({ok, m}); });
        return done.get_future().get();
    }
    // Drops the success flag, so a test that cares whether loading worked has to call LoadMatches
    // itself.
    std::vector<TurnBasedMatch> List(TurnBasedService& service)
    {
        std::promise<std::vector<TurnBasedMatch>> done;
        service.LoadMatches([&done](bool, const std::vector<TurnBasedMatch>& m) { done.set_value(m); });
        return done.get_future().get();
    }
    // A missing file reads as an empty string, just like an empty one.
    std::string Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next request reads it.
    void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
};

TEST_F(TurnBasedServiceTest, AutomatchOpensAMatchThatTheNextPlayerJoinsAfterTheFirstTurn)
{
    TurnBasedService& alice = m_Scope.Service();
    const Done opened = Wait([&](auto d) { alice.Automatch(2, d); });
    ASSERT_TRUE(opened.ok);
    ASSERT_EQ(opened.match.participants.size(), 2u);
    EXPECT_EQ(opened.match.participants[0].playerId, "alice");
    EXPECT_EQ(opened.match.participants[1].status, uint32_t{kParticipantMatching});
    EXPECT_EQ(opened.match.currentParticipant, 0);
    EXPECT_FALSE(opened.match.hasMatchData);

    TurnBasedService bob(m_Scope.Folder().string());
    bob.SetLocalPlayer("bob", "Bob");
    // Before Alice's first turn the seat is not offered: Bob opens a match of his own.
    const Done early = Wait([&](auto d) { bob.Automatch(2, d); });
    ASSERT_TRUE(early.ok);
    EXPECT_NE(early.match.matchId, opened.match.matchId);

    const std::vector<uint8_t> turn = {1, 2, 3};
    const Done sent = Wait([&](auto d) { alice.EndTurn(opened.match.matchId, 1, 604800, turn, d); });
    ASSERT_TRUE(sent.ok);
    EXPECT_EQ(sent.match.currentParticipant, 1);
    EXPECT_GT(sent.match.participants[0].lastTurnDate, 0);

    TurnBasedService carol(m_Scope.Folder().string());
    carol.SetLocalPlayer("carol", "Carol");
    // Two matches now have a free seat, Alice's and Bob's. Only Alice's has had its first turn, so
    // Carol must land there.
    const Done joined = Wait([&](auto d) { carol.Automatch(2, d); });
    ASSERT_TRUE(joined.ok);
    EXPECT_EQ(joined.match.matchId, opened.match.matchId);
    EXPECT_EQ(joined.match.participants[1].playerId, "carol");
    EXPECT_EQ(joined.match.participants[1].alias, "Carol");
    // Zero shows that the seat's new owner has not played yet, although it is her turn.
    EXPECT_EQ(joined.match.participants[1].lastTurnDate, 0);
    EXPECT_EQ(joined.match.matchData, turn);

    // The description on disk, as another program reads it.
    const nlohmann::json doc = nlohmann::json::parse(Read(m_Scope.Folder() / opened.match.matchId / "match.json"));
    EXPECT_EQ(doc["id"], opened.match.matchId);
    // Status values are compared as bare numbers here and below, because they are part of the file
    // format: renumbering the enum would break descriptions already written.
    EXPECT_EQ(doc["status"], 1);
    EXPECT_EQ(doc["currentParticipant"], 1);
    EXPECT_EQ(doc["turnTimeout"], 604800);
    EXPECT_EQ(doc["participants"][0]["id"], "alice");
    EXPECT_EQ(doc["participants"][1]["alias"], "Carol");
    EXPECT_EQ(doc["participants"][1]["status"], 4);
    EXPECT_EQ(Read(m_Scope.Folder() / opened.match.matchId / "matchdata"), std::string("\1\2\3", 3));

    // Only the current participant sends.
    EXPECT_FALSE(Wait([&](auto d) { alice.EndTurn(opened.match.matchId, 0, 1, turn, d); }).ok);
    // Bob's own match lies in the same folder but must not show up, since Carol has no seat in it.
    const std::vector<TurnBasedMatch> listed = List(carol);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].matchId, opened.match.matchId);
}

TEST_F(TurnBasedServiceTest, InvitedPlayerSeesTheMatchAndTheEndSetsOutcomes)
{
    TurnBasedService& alice = m_Scope.Service();
    const Done opened = Wait([&](auto d) { alice.Invite({"bob"}, d); });
    ASSERT_TRUE(opened.ok);
    EXPECT_EQ(opened.match.participants[1].status, uint32_t{kParticipantInvited});
    ASSERT_TRUE(Wait([&](auto d) { alice.EndTurn(opened.match.matchId, 1, 604800, {9}, d); }).ok);
    TurnBasedService bob(m_Scope.Folder().string());
    bob.SetLocalPlayer("bob", "Bob");
    const std::vector<TurnBasedMatch> listed = List(bob);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].participants[1].status, uint32_t{kParticipantActive});
    // Outcomes go by participant index, not by who sends: Bob is participant 1, so {lost, won}
    // makes Alice the loser and him the winner.
    const Done ended = Wait([&](auto d) { bob.EndMatchInTurn(opened.match.matchId, {kOutcomeLost, kOutcomeWon}, {7}, d); });
    ASSERT_TRUE(ended.ok);
    EXPECT_EQ(ended.match.status, uint32_t{kMatchStatusEnded});
    EXPECT_EQ(ended.match.participants[0].outcome, uint32_t{kOutcomeLost});
    EXPECT_EQ(ended.match.participants[1].outcome, uint32_t{kOutcomeWon});
    // An ended match takes no more sends.
    EXPECT_FALSE(Wait([&](auto d) { bob.EndTurn(opened.match.matchId, 0, 1, {}, d); }).ok);
}

// A scripted failure must leave no trace. The same send is made three times, and the third can
// only succeed if the two failures did not pass the turn on.
TEST_F(TurnBasedServiceTest, TheFailureScriptFailsTheNextSendsAndLeavesTheFilesAlone)
{
    TurnBasedService& alice = m_Scope.Service();
    const Done opened = Wait([&](auto d) { alice.Automatch(2, d); });
    ASSERT_TRUE(opened.ok);
    const std::filesystem::path description = m_Scope.Folder() / opened.match.matchId / "match.json";
    const std::string before = Read(description);
    alice.FailNextSends(2);
    EXPECT_FALSE(Wait([&](auto d) { alice.EndTurn(opened.match.matchId, 1, 1, {1}, d); }).ok);
    EXPECT_FALSE(Wait([&](auto d) { alice.EndTurn(opened.match.matchId, 1, 1, {1}, d); }).ok);
    EXPECT_EQ(Read(description), before);
    // No turn has gone through yet, so there must be no data file either.
    EXPECT_FALSE(std::filesystem::exists(m_Scope.Folder() / opened.match.matchId / "matchdata"));
    EXPECT_TRUE(Wait([&](auto d) { alice.EndTurn(opened.match.matchId, 1, 1, {1}, d); }).ok);
}

// Plain ids made of letters, digits, dots, dashes and underscores keep their name. The empty id,
// "." and "..", and ids with a slash or a space become a hash of 16 hex digits, with leading zeros
// kept, as in 07da1a07b4a03f2d.
TEST_F(TurnBasedServiceTest, FolderNamesOfIdsStayInsideTheFolder)
{
    // Hashes by FNV-1a (64 bits), worked out apart from the code.
    const std::pair<const char*, const char*> cases[] = {
        {"m17a-3f-0", "m17a-3f-0"}, {"A.b_C-9", "A.b_C-9"},       {".", "af63a34c86018bb1"},
        {"..", "07da1a07b4a03f2d"}, {"../x", "7132eda6838c62fa"}, {"a/b", "e620c3190468cf61"},
        {"", "cbf29ce484222325"},   {"m 1", "08e5941918234cbb"},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(TurnBasedService::FolderNameOf(id), name) << id;
}

TEST_F(TurnBasedServiceTest, FoldersThatAreNotMatchesAreSkippedAndRefuseSends)
{
    TurnBasedService& alice = m_Scope.Service();
    const Done opened = Wait([&](auto d) { alice.Automatch(2, d); });
    ASSERT_TRUE(opened.ok);
    const std::string good = Read(m_Scope.Folder() / opened.match.matchId / "match.json");
    // In order: no text, broken JSON, a top level that is not an object, no participants, a
    // current participant of 5 where only index 0 exists, a participant that is not an object,
    // participant fields of the wrong type, and a good description cut in half.
    const std::string texts[] = {
        "", "{", "[]", "{\"id\":\"x\"}", "{\"id\":\"bad\",\"participants\":[{\"id\":\"alice\"}],\"currentParticipant\":5}",
        "{\"id\":\"bad\",\"participants\":[7]}", "{\"id\":\"bad\",\"participants\":[{\"id\":3,\"status\":\"x\"}]}",
        good.substr(0, good.size() / 2),
    };
    // Each text overwrites the last one in the same folder. Alice's real match must stay listed
    // beside it, so one bad folder does not spoil the whole listing.
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(m_Scope.Folder() / "bad");
        Write(m_Scope.Folder() / "bad" / "match.json", text);
        const std::vector<TurnBasedMatch> listed = List(alice);
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0].matchId, opened.match.matchId);
        // The id "bad" is kept as a folder name, so this send reaches the description just written
        // and has to be refused because of its content.
        EXPECT_FALSE(Wait([&](auto d) { alice.EndTurn("bad", 0, 1, {}, d); }).ok);
    }
    // A description whose fields have the wrong types reads them as absent.
    Write(m_Scope.Folder() / "bad" / "match.json",
          "{\"id\":\"bad\",\"status\":\"open\",\"participants\":[{\"id\":\"alice\",\"lastTurnDate\":-5,\"outcome\":1e9}],"
          "\"currentParticipant\":0,\"turnTimeout\":-1}");
    const std::vector<TurnBasedMatch> listed = List(alice);
    // The id, the participant "alice" and the current index are valid, so this one is listed
    // despite its other fields. The checks below rely on it coming before the opened match.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].status, uint32_t{kMatchStatusUnknown});
    EXPECT_EQ(listed[0].participants[0].lastTurnDate, 0);
    // JSON reads 1e9 as a floating-point number, so it does not count as an outcome and the
    // default stays. The negative date and timeout likewise come back as 0.
    EXPECT_EQ(listed[0].participants[0].outcome, uint32_t{kOutcomeNone});
    EXPECT_EQ(listed[0].turnTimeout, 0u);
    // Not open: no send.
    EXPECT_FALSE(Wait([&](auto d) { alice.EndTurn("bad", 0, 1, {}, d); }).ok);
}

// Ordinary folders cannot be created under /proc on Linux, so the service has nowhere to write.
// Each request must still call its completion, with false, or the test would hang.
TEST_F(TurnBasedServiceTest, AnUnwritableServiceFolderFailsEveryRequest)
{
    TurnBasedService nowhere("/proc/no-such-folder");
    nowhere.SetLocalPlayer("alice", "Alice");
    EXPECT_FALSE(Wait([&](auto d) { nowhere.Automatch(2, d); }).ok);
    EXPECT_FALSE(Wait([&](auto d) { nowhere.EndTurn("m1", 1, 1, {1}, d); }).ok);
    // Calls LoadMatches directly because List would hide the flag, and a failed load would then
    // look like a folder with no matches.
    std::promise<bool> listed;
    nowhere.LoadMatches([&](bool ok, const std::vector<TurnBasedMatch>&) { listed.set_value(ok); });
    EXPECT_FALSE(listed.get_future().get());
}

}  // namespace
