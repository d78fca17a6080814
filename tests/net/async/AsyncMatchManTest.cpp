// The match manager over a turn-based service in a test folder: the matchmaker's choice, the
// join and the load with their refusals, the replay of the received pad states, the send of a
// turn and of the match's end, the quit, invitations and the clean-up of snapshot folders.
#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveLocationTable.h"
#include "net/async/AsyncMatchLink.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "tests/support/TestGameService.h"

namespace {

// Stands in for the game flow: it keeps the requested transitions in order and ignores fades and
// themes. Tests set its state and request directly to place the game in the front end or in a
// match.
class TestFlow : public GameFlowLink {
public:
    void RequestTransition(uint32_t request) override { requests.push_back(request); }
    void StartFade(int32_t, int32_t, int32_t, float) override {}
    void LoadThemeBundle(const char*) override {}
    void UnloadPreviousThemeBundle() override {}
    std::vector<uint32_t> requests;
};

// What the game answers the manager, and what it was asked.
struct Game {
    std::vector<std::string> alerts;
    std::vector<std::pair<uint32_t, int64_t>> setups;  // participants, seed or -1
    int32_t snapshotLoads = 0;
    // The load test expects a seed of 0 to be reported as a missing snapshot.
    uint32_t seed = 0;
    // A turn number of -1 is refused as a corrupt snapshot.
    int32_t turnNumber = -1;
    uint32_t turnsPlayed = 0;
    // The index of the winning participant, or -1 for a tie.
    int32_t winner = -1;
    tNetDataGramPadState pads[3];
    uint32_t padCount = 0;
};
// The hooks are lambdas without captures, so they reach the fixture's Game through this pointer.
// It must be set while a hook can still run.
Game* g_pGame = nullptr;

class AsyncMatchManTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_pGame = &m_game;
        AsyncMatchLink::s_pfnShowAlert = [](const char* pKey) { g_pGame->alerts.push_back(pKey); };
        // A null seed pointer is kept as -1. The wider signed type keeps that apart from each
        // 32-bit seed, 0xFFFFFFFF included.
        AsyncMatchLink::s_pfnSetupTurnBasedGame = [](uint32_t n, const uint32_t* pSeed) {
            g_pGame->setups.push_back({n, pSeed ? int64_t{*pSeed} : -1});
        };
        AsyncMatchLink::s_pfnLoadFromSnapshot = [] { ++g_pGame->snapshotLoads; };
        AsyncMatchLink::s_pfnLoadSeed = [](const char*) { return g_pGame->seed; };
        AsyncMatchLink::s_pfnLoadTurnNumber = [](const char*) { return g_pGame->turnNumber; };
        AsyncMatchLink::s_pfnGetLandSeed = [](uint32_t* pSeed) {
            *pSeed = 0xBEEF;
            return true;
        };
        AsyncMatchLink::s_pfnGetStanding = [](uint32_t* pTurns, int32_t* pWinner) {
            *pTurns = g_pGame->turnsPlayed;
            *pWinner = g_pGame->winner;
            return true;
        };
        AsyncMatchLink::s_pfnGetPadBuffer = [](uint32_t* pCount) {
            *pCount = g_pGame->padCount;
            return static_cast<const tNetDataGramPadState*>(g_pGame->pads);
        };
        // A found match is ignored in kGameFlowToMatch and kGameFlowMatch, so each test starts in
        // the front end.
        m_flow.m_eState = kGameFlowFrontEnd;
    }
    void TearDown() override
    {
        // The service must be idle before the hooks and g_pGame go, since the hooks dereference
        // that pointer.
        m_scope.Service().WaitIdle();
        AsyncMatchLink::s_pfnShowAlert = nullptr;
        AsyncMatchLink::s_pfnSetupTurnBasedGame = nullptr;
        AsyncMatchLink::s_pfnLoadFromSnapshot = nullptr;
        AsyncMatchLink::s_pfnLoadSeed = nullptr;
        AsyncMatchLink::s_pfnLoadTurnNumber = nullptr;
        AsyncMatchLink::s_pfnGetLandSeed = nullptr;
        AsyncMatchLink::s_pfnGetStanding = nullptr;
        AsyncMatchLink::s_pfnGetPadBuffer = nullptr;
        g_pGame = nullptr;
    }
    AsyncMatchMan& Man() { return *AsyncMatchMan::GetInstance(); }
    GCTurnBasedMatchHelper& Helper() { return *GCTurnBasedMatchHelper::theInstance(); }
    // The current match with the record as its data.
    void Receive(const std::vector<uint8_t>& data, bool hasData = true)
    {
        // Only the data changes; the id and the participants of the current match stay. With no
        // current match, an empty one takes the data.
        TurnBasedMatch match = Helper().GetCurrentMatch().value_or(TurnBasedMatch());
        match.hasMatchData = hasData;
        match.matchData = data;
        Helper().SetCurrentMatch(match);
    }
    // A record with seed 4242, "Bob" in slot 1, an empty slot 0 and no pad states. Tests recognise
    // it later by the seed and the alias.
    static std::vector<uint8_t> Record(uint32_t version, uint32_t turnsPlayed = 0, size_t size = AsyncMatchData::kSize)
    {
        static AsyncMatchData record;
        record.Clear();
        record.m_uSeed = 4242;
        record.m_nVersion = version;
        record.m_nTurnsPlayed = turnsPlayed;
        record.SetAlias(1, "Bob");
        std::vector<uint8_t> out(AsyncMatchData::kSize);
        record.Write(*reinterpret_cast<uint8_t(*)[AsyncMatchData::kSize]>(out.data()));
        // Cutting after the write gives the 50,535-byte case a well-formed record that lacks just
        // its last byte.
        out.resize(size);
        return out;
    }
    // Sends from the current match and waits for the service.
    int32_t SendAndWait(bool endOfMatch)
    {
        // The service answers a send later, so the result is read only once it is idle.
        Man().SendTurn(endOfMatch);
        m_scope.Service().WaitIdle();
        return Man().GetLastSendResult();
    }
    TurnBasedMatch Stored()
    {
        // Turns the callback of LoadMatches into a return value. The callback refers to locals of
        // this function, which stay alive because get() blocks until set_value has run. An id that
        // is not found gives a default match.
        std::promise<TurnBasedMatch> found;
        m_scope.Service().LoadMatches([&](bool, const std::vector<TurnBasedMatch>& all) {
            TurnBasedMatch m;
            for (const TurnBasedMatch& x : all)
                if (x.matchId == Helper().getMatchID()) m = x;
            found.set_value(m);
        });
        return found.get_future().get();
    }

    AsyncMatchScope m_scope{"alice", "Alice"};
    TestFlow m_flow;
    Game m_game;
};

TEST_F(AsyncMatchManTest, TheMatchmakersChoiceSetsTheActionAndTheState)
{
    // The numeric values matter: each match is named "k" plus its kind, so kTheirs, run last,
    // leaves "k6" as the current match for the checks after the loop.
    enum Kind { kNew, kNewInvited, kEndedLastLocal, kEndedLastRemote, kOurFirst, kOurNext, kTheirs };
    struct Case {
        Kind kind;
        int32_t action, state;
    };
    const Case cases[] = {
        {kNew, 1, kMatchState_OurTurn},           {kNewInvited, 1, kMatchState_OurTurn},
        {kEndedLastLocal, 0, kMatchState_Observe}, {kEndedLastRemote, 3, kMatchState_OurTurn},
        {kOurFirst, 2, kMatchState_OurTurn},      {kOurNext, 3, kMatchState_OurTurn},
        {kTheirs, 3, kMatchState_Observe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Helper().Reset();
        // An action left pending by the previous round would make the manager ignore the next
        // match.
        Man().SetPendingAction(0);
        TurnBasedMatch m;
        m.matchId = "k" + std::to_string(c.kind);
        m.status = kMatchStatusOpen;
        m.participants = {{"bob", "Bob", kParticipantActive, 0, 0}, {"alice", "Alice", kParticipantActive, 0, 0}};
        m.currentParticipant = 1;
        switch (c.kind) {
        case kNew: m.participants = {{"alice", "Alice", kParticipantActive, 0, 0}, {"", "", kParticipantMatching, 0, 0}}; break;
        case kNewInvited: m.participants = {{"alice", "Alice", kParticipantActive, 0, 0}, {"bob", "", kParticipantInvited, 0, 0}}; break;
        case kEndedLastLocal:
        case kEndedLastRemote:
            m.status = kMatchStatusEnded;
            // Bob's date is set against Alice's 200. With 100 the local player moved last, so no
            // action follows; with 300 the opponent did, and the ended match is still loaded with
            // action 3.
            m.participants[0].lastTurnDate = c.kind == kEndedLastLocal ? 100 : 300;
            m.participants[1].lastTurnDate = 200;
            break;
        // Bob has played and Alice has not, so there is no earlier turn of hers to build on:
        // action 2.
        case kOurFirst: m.participants[0].lastTurnDate = 100; break;
        // Alice's date of 50 shows that she has played before, which turns action 2 into 3.
        case kOurNext: m.participants[0].lastTurnDate = 100, m.participants[1].lastTurnDate = 50; break;
        // The action is 3 as on the local player's turn, but the state is observing because
        // participant 0 is to move.
        case kTheirs: m.participants[0].lastTurnDate = 100, m.currentParticipant = 0; break;
        }
        Helper().didFindMatch(m);
        EXPECT_EQ(Man().GetPendingAction(), c.action);
        EXPECT_EQ(Helper().GetOverallMatchState(), c.state);
        EXPECT_EQ(Helper().getMatchID(), m.matchId) << "the match is stored before the action";
    }

    // Ignored while an action is pending, or while the flow is in or bound for a match.
    TurnBasedMatch other;
    other.matchId = "other";
    other.participants = {{"alice", "", kParticipantActive, 0, 0}};
    // The action from the kTheirs round is still pending, so this match is dropped and "k6" stays.
    Helper().didFindMatch(other);
    EXPECT_EQ(Helper().getMatchID(), "k6");
    Man().SetPendingAction(0);
    for (uint32_t state : {kGameFlowToMatch, kGameFlowMatch}) {
        m_flow.m_eState = state;
        Helper().didFindMatch(other);
        EXPECT_EQ(Helper().getMatchID(), "k6");
    }
    m_flow.m_eState = kGameFlowFrontEnd;
    // The state is the front end again, but a requested transition alone is enough to have the
    // match ignored.
    m_flow.m_eRequest = 2;
    Helper().didFindMatch(other);
    EXPECT_EQ(Helper().getMatchID(), "k6");
    m_flow.m_eRequest = 0;

    // A match someone quit: only the opponent's quit is told, neither is entered.
    other.participants = {{"alice", "", kParticipantActive, kOutcomeNone, 0}, {"bob", "", kParticipantDone, kOutcomeQuit, 5}};
    Helper().didFindMatch(other);
    // Now the local player has quit too. The alert list still ends with one entry, so this second
    // match is passed over in silence.
    other.participants[0].outcome = kOutcomeQuit;
    Helper().didFindMatch(other);
    EXPECT_EQ(m_game.alerts, std::vector<std::string>{"FEText.OpponentHasResigned"});
    EXPECT_EQ(Helper().getMatchID(), "k6");
    EXPECT_EQ(Man().GetPendingAction(), 0);
}

TEST_F(AsyncMatchManTest, AJoinTakesOnlyARecordOfTheRightLengthAndVersion)
{
    // A null alert has two meanings here: with data the record is accepted, and without data the
    // join is dropped silently.
    struct Case {
        std::vector<uint8_t> data;
        bool hasData;
        const char* alert;
    };
    const Case cases[] = {
        {{}, false, nullptr},
        {Record(11, 1, 50535), true, "FEText.AsyncMatchDataError"},
        {Record(10, 1), true, "FEText.AsyncMatchDataIsOld"},
        {Record(0, 1), true, "FEText.AsyncMatchDataIsOld"},
        {Record(12, 1), true, "FEText.AsyncAppIsOld"},
        {Record(11, 1), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alert ? c.alert : "none");
        // Assigning a fresh Game keeps the object's address, so g_pGame stays valid for the hooks.
        m_game = Game();
        // An accepted case leaves the manager active, which would spoil the check of the next
        // round.
        Man().SetActive(false);
        m_scope.ChooseMatch({"bob", "alice"}, 1, false, true);
        ASSERT_EQ(Man().GetPendingAction(), AsyncMatchMan::kActionJoin);
        // The order counts: choosing the match sets the pending join, then the record is put into
        // the current match, and Update reads it from there.
        Receive(c.data, c.hasData);
        // Cleared after the choice, so that only transitions requested by Update are compared.
        m_flow.requests.clear();
        Man().Update();
        const bool accepted = c.hasData && !c.alert;
        // The action is used up on refusal as well, so a bad record raises its alert once and not
        // on each update.
        EXPECT_EQ(Man().GetPendingAction(), 0);
        EXPECT_EQ(Man().IsActive(), accepted);
        EXPECT_EQ(m_game.alerts, c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>());
        EXPECT_EQ(m_flow.requests, accepted ? std::vector<uint32_t>{2} : std::vector<uint32_t>());
        if (accepted) {
            // The game is set up for two participants with the seed of the received record.
            EXPECT_EQ(m_game.setups, (std::vector<std::pair<uint32_t, int64_t>>{{2, 4242}}));
            EXPECT_EQ(Man().GetReplayIndex(), 0u);
            // The record names only slot 1, as "Bob". Slot 0 therefore stays empty, while the
            // local alias replaces "Bob" at index 1.
            EXPECT_EQ(Man().GetPlayerAlias(0), "");
            EXPECT_EQ(Man().GetPlayerAlias(1), "Alice") << "the local alias at the local index";
            // An index past the two slots gives an empty alias.
            EXPECT_EQ(Man().GetPlayerAlias(2), "");
        }
    }
}

TEST_F(AsyncMatchManTest, ALoadNeedsTheSnapshotOfThePreviousTurn)
{
    struct Case {
        bool ourTurn;
        uint32_t seed;
        int32_t snapshotTurn;
        uint32_t turnsPlayed;
        const char* alert;
    };
    // On the local player's turn the snapshot must be exactly one turn behind: 4 goes with 5 turns
    // played but not with 6. While observing, 17 is accepted with 5. The -1 with 0 turns played
    // would fit the sum, so it has to be refused by itself. The first two rows differ only in the
    // seed.
    const Case cases[] = {
        {true, 0, 4, 5, "FEText.AsyncSnapshotMissing"}, {true, 9, 4, 5, nullptr},
        {true, 9, 4, 6, "FEText.AsyncSnapshotCorrupt"}, {true, 9, -1, 0, "FEText.AsyncSnapshotCorrupt"},
        {false, 9, 17, 5, nullptr},                     {false, 9, -1, 5, "FEText.AsyncSnapshotCorrupt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ourTurn << " " << c.seed << " " << c.snapshotTurn << " " << c.turnsPlayed);
        m_game = Game();
        m_game.seed = c.seed;
        m_game.turnNumber = c.snapshotTurn;
        Man().SetActive(false);
        // Alice is participant 0, so a current participant of 1 makes her an observer.
        m_scope.ChooseMatch({"alice", "bob"}, c.ourTurn ? 0 : 1, true, true);
        ASSERT_EQ(Man().GetPendingAction(), AsyncMatchMan::kActionLoad);
        Receive(Record(11, c.turnsPlayed));
        m_flow.requests.clear();
        Man().Update();
        EXPECT_EQ(Man().IsActive(), !c.alert);
        // The checks come before the load: a refused case leaves the snapshot unread and the flow
        // where it was.
        EXPECT_EQ(m_game.snapshotLoads, c.alert ? 0 : 1);
        EXPECT_EQ(m_flow.requests, c.alert ? std::vector<uint32_t>() : std::vector<uint32_t>{2});
        EXPECT_EQ(m_game.alerts, c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>());
    }
}

TEST_F(AsyncMatchManTest, ANewMatchClearsTheRecordAndSeedsFromTheClock)
{
    // Fills the manager's record with seed 4242 and "Bob" first, so that the clearing by the new
    // match can be seen.
    Receive(Record(11, 3));
    ASSERT_TRUE(Man().ReceiveMatchData());
    ASSERT_EQ(Man().GetPlayerAlias(1), "Bob");
    ASSERT_TRUE(m_scope.Service().GetLocalPlayerId() == "alice");
    // No last turn for participant 0: a new match.
    TurnBasedMatch m;
    m.matchId = "new";
    m.status = kMatchStatusOpen;
    m.participants = {{"alice", "Alice", kParticipantActive, 0, 0}, {"", "", kParticipantMatching, 0, 0}};
    m.currentParticipant = 0;
    Helper().didFindMatch(m);
    ASSERT_EQ(Man().GetPendingAction(), AsyncMatchMan::kActionStart);
    Man().Update();
    EXPECT_TRUE(Man().IsActive());
    EXPECT_EQ(Man().GetPlayerAlias(0), "Alice");
    EXPECT_EQ(Man().GetPlayerAlias(1), "");
    EXPECT_EQ(Man().GetReceived().m_uSeed, 0u);
    // The -1 shows that no seed was passed, unlike a join, which hands over the seed of the
    // record.
    EXPECT_EQ(m_game.setups, (std::vector<std::pair<uint32_t, int64_t>>{{2, -1}}));

    // An alias past 255 bytes is not stored: the slot keeps what it held.
    m_scope.Service().SetLocalPlayer("alice", std::string(256, 'a'));
    Man().StartNewMatch();
    // The slot held "Alice" before this call. It is empty now because the record is cleared before
    // the alias is stored, and the refused alias then leaves it alone.
    EXPECT_EQ(Man().GetPlayerAlias(0), "");
    m_scope.Service().SetLocalPlayer("alice", std::string(255, 'a'));
    Man().StartNewMatch();
    EXPECT_EQ(Man().GetPlayerAlias(0), std::string(255, 'a'));
}

TEST_F(AsyncMatchManTest, TheReplayPlaysEachRecordItsTicksAndHoldsTheLast)
{
    struct Case {
        std::vector<std::pair<uint32_t, uint16_t>> records;  // buttons, repeat
        std::vector<uint32_t> ticks;
    };
    // In the first row 0xA plays for 3 ticks and 0xB for 1, then 0xB is held for as long as ticks
    // are asked for. In the third row no record has ticks, and the last one is held all the same.
    const Case cases[] = {
        {{{0xA, 3}, {0xB, 1}}, {0xA, 0xA, 0xA, 0xB, 0xB, 0xB, 0xB}},
        // Records of no ticks are skipped, however many.
        {{{0xA, 0}, {0xB, 0}, {0xC, 2}, {0xD, 0}, {0xE, 0}, {0xF, 1}}, {0xC, 0xC, 0xF, 0xF, 0xF}},
        {{{0xA, 0}, {0xB, 0}}, {0xB, 0xB, 0xB}},
        // No records: a neutral pad.
        {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The manager's own record serves as the place to build the bytes; they come back in
        // through the current match, the way a received turn does.
        AsyncMatchData& received = Man().GetReceived();
        received.Clear();
        for (size_t i = 0; i < c.records.size(); ++i) {
            received.m_aPadStates[i].SetButtons(c.records[i].first);
            received.m_aPadStates[i].SetRepeat(c.records[i].second);
        }
        received.m_nNumPadStates = static_cast<uint32_t>(c.records.size());
        Receive(Record(11));
        std::vector<uint8_t> bytes(AsyncMatchData::kSize);
        received.Write(*reinterpret_cast<uint8_t(*)[AsyncMatchData::kSize]>(bytes.data()));
        // The version stands in bytes 4 to 7, low byte first, and must be 11 for the record to be
        // accepted.
        for (int i = 0; i < 4; ++i) bytes[4 + i] = i == 0 ? 11 : 0;
        Receive(bytes);
        // Receiving also puts the replay back to its first record, which each round after the
        // first depends on.
        ASSERT_TRUE(Man().ReceiveMatchData());
        std::vector<uint32_t> seen;
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            const tNetDataGramPadState& pad = Man().NextReceivedPadState();
            // The kind is 5 even for the neutral pad that is returned when there are no records.
            EXPECT_EQ(pad.uKind, 5);
            seen.push_back(pad.GetButtons());
        }
        EXPECT_EQ(seen, c.ticks);
    }
}

TEST_F(AsyncMatchManTest, ASentTurnCarriesTheRecordAndPassesTheTurnOn)
{
    const TurnBasedMatch match = m_scope.PlayServiceMatch();
    ASSERT_EQ(match.participants[0].playerId, "alice");
    // The alias is set in the received record and checked in the sent one: names are carried from
    // turn to turn.
    Man().GetReceived().SetAlias(0, "Alice");
    m_game.turnsPlayed = 1;
    m_game.pads[0].SetButtons(0x10);
    m_game.pads[0].SetRepeat(300);
    m_game.pads[1].SetButtons(0x20);
    m_game.pads[1].SetRepeat(1);
    m_game.padCount = 2;
    EXPECT_EQ(SendAndWait(false), 1);
    const TurnBasedMatch stored = Stored();
    EXPECT_EQ(stored.currentParticipant, 1);
    EXPECT_EQ(stored.turnTimeout, 604800u);
    ASSERT_EQ(stored.matchData.size(), 50536u);
    const std::vector<uint8_t>& b = stored.matchData;
    // The seed comes from the land seed hook; the two low bytes are enough to recognise 0xBEEF.
    EXPECT_EQ(b[0] | b[1] << 8, 0xBEEF);
    EXPECT_EQ(b[4], 11);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[12])), "Alice");
    EXPECT_EQ(b[524 + 1], 0x10);
    // 300 is 0x012C, so both bytes of the repeat are needed to get it back.
    EXPECT_EQ(b[524 + 18] | b[524 + 19] << 8, 300);
    EXPECT_EQ(b[544 + 1], 0x20);
    EXPECT_EQ(b[564], 0) << "unused slots go out as zeros";
    // The two counters have separate sources: the pad buffer gives 2 records, the standing gives 1
    // turn played.
    EXPECT_EQ(b[50524], 2);
    EXPECT_EQ(b[50528], 1);
    EXPECT_EQ(b[50532], 0);

    // Not the local player's turn any more: the service refuses.
    EXPECT_EQ(SendAndWait(false), 2);
    // Without a current match the result is 2 at once.
    Helper().Reset();
    Man().SendTurn(false);
    // Nothing was handed to the service, so the result can be read without waiting.
    EXPECT_EQ(Man().GetLastSendResult(), 2);
}

TEST_F(AsyncMatchManTest, TheEndOfTheMatchSendsEachOutcome)
{
    struct Case {
        int32_t winner;
        uint32_t outcome0, outcome1;
    };
    // The winner is a participant index: 1 gives participant 0 a loss and participant 1 a win,
    // while -1 gives both a tie.
    const Case cases[] = {{-1, kOutcomeTied, kOutcomeTied}, {1, kOutcomeLost, kOutcomeWon}, {0, kOutcomeWon, kOutcomeLost}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        // The previous round ended its match, so each round needs a new one.
        m_scope.PlayServiceMatch();
        m_game.winner = c.winner;
        EXPECT_EQ(SendAndWait(true), 1);
        const TurnBasedMatch stored = Stored();
        EXPECT_EQ(stored.status, uint32_t{kMatchStatusEnded});
        EXPECT_EQ(stored.participants[0].outcome, c.outcome0);
        EXPECT_EQ(stored.participants[1].outcome, c.outcome1);
    }
}

TEST_F(AsyncMatchManTest, QuitPassesTheTurnToTheNextParticipantStillIn)
{
    TurnBasedMatch match = m_scope.PlayServiceMatch();
    // A match of three where participant 1 quit already.
    TurnBasedMatch three = match;
    three.participants = {{"alice", "", kParticipantActive, 0, 0},
                          {"bob", "", kParticipantDone, kOutcomeQuit, 0},
                          {"carol", "", kParticipantActive, 0, 0}};
    // The service keeps its matches as files. The three participants must be written there as
    // well, because Stored reads the match back through the service and not from the value in
    // memory.
    const std::filesystem::path description = m_scope.Folder() / match.matchId / "match.json";
    {
        // The stream lives in its own block, so the file is flushed and closed before the quit
        // makes the service use it.
        std::ofstream out(description);
        out << R"({"id":")" << match.matchId
            << R"(","status":1,"currentParticipant":0,"turnTimeout":0,"participants":[{"id":"alice","status":4},)"
               R"({"id":"bob","status":5,"outcome":1},{"id":"carol","status":4}]})";
    }
    three.currentParticipant = 0;
    Helper().playerQuitForMatch(three);
    m_scope.Service().WaitIdle();
    TurnBasedMatch stored = Stored();
    // The turn goes from 0 past participant 1, who is out, to 2.
    EXPECT_EQ(stored.currentParticipant, 2);
    EXPECT_EQ(stored.participants[0].outcome, uint32_t{kOutcomeQuit});
}

TEST_F(AsyncMatchManTest, InvitationsAreTakenOnlyInTheFrontEndWhenSignedIn)
{
    m_flow.m_eState = kGameFlowMatch;
    Helper().handleInviteFromGameCenter({"bob"});
    EXPECT_EQ(Helper().GetMatchmakerRequests(), 0u);
    m_flow.m_eState = kGameFlowFrontEnd;
    // The front end alone is not enough: with the second flag false the invitation is ignored too.
    TestGameService::Use(true, false);
    Helper().handleInviteFromGameCenter({"bob"});
    EXPECT_EQ(Helper().GetMatchmakerRequests(), 0u);
    TestGameService::Use(true, true);
    Helper().handleInviteFromGameCenter({"bob"});
    // The count goes from 0 to 1, so neither of the two ignored invitations was kept for later.
    EXPECT_EQ(Helper().GetMatchmakerRequests(), 1u);
    EXPECT_EQ(Helper().GetRequestMaxPlayers(), 2u);
    EXPECT_EQ(Helper().GetRequestInvites(), std::vector<std::string>{"bob"});
}

TEST_F(AsyncMatchManTest, TheCleanUpKeepsTheFoldersOfLoadedMatchesOnly)
{
    const std::filesystem::path root = std::filesystem::path(SaveLocationTable::GetInstance()->GetSavePath()) / "AsyncSnapshots";
    // This folder lies beside the snapshot root and is the target of the link below, so that a
    // clean-up which follows links would be noticed.
    const std::filesystem::path outside = root.parent_path() / "async_outside";
    // Folders left by an earlier run would otherwise take part in the checks.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "keep") << "x";
    const TurnBasedMatch match = m_scope.PlayServiceMatch();
    // The match's own folder, made by asking for it.
    EXPECT_EQ(Man().GetSnapshotFolder(), "AsyncSnapshots/" + match.matchId);
    // Each folder has another one inside, so the clean-up must remove whole trees. The second name
    // is the one the hostile id below maps to.
    for (const char* name : {"gone", "7132eda6838c62fa"}) std::filesystem::create_directories(root / name / "inner");
    std::filesystem::create_symlink(outside, root / "link");
    Man().ProcessCurrentMatches();
    // The clean-up depends on the service's list of matches, so the folders are checked only when
    // it is idle.
    m_scope.Service().WaitIdle();
    EXPECT_TRUE(std::filesystem::exists(root / match.matchId));
    EXPECT_FALSE(std::filesystem::exists(root / "gone"));
    EXPECT_FALSE(std::filesystem::exists(root / "7132eda6838c62fa"));
    // is_symlink looks at the link itself, whereas exists would follow it to the target.
    EXPECT_FALSE(std::filesystem::is_symlink(root / "link"));
    EXPECT_TRUE(std::filesystem::exists(outside / "keep")) << "a link's target stays";

    // A hostile id names a hashed folder inside "AsyncSnapshots".
    TurnBasedMatch hostile = match;
    hostile.matchId = "../x";
    Helper().SetCurrentMatch(hostile);
    // Used as it stands, "../x" would lead to a folder beside the root. The id is replaced by a
    // fixed name, so the same match finds its folder again.
    EXPECT_EQ(Man().GetSnapshotFolder(), "AsyncSnapshots/7132eda6838c62fa");
    EXPECT_FALSE(std::filesystem::exists(root.parent_path() / "x"));

    // No matches at all: every folder goes.
    m_scope.Service().SetLocalPlayer("nobody", "");
    // The new local player takes part in no match, so even the folder kept above goes, while the
    // root itself remains.
    Man().ProcessCurrentMatches();
    m_scope.Service().WaitIdle();
    EXPECT_TRUE(std::filesystem::is_empty(root));
    std::filesystem::remove_all(outside);
}

}  // namespace
