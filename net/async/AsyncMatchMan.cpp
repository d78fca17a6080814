/*
 * Carries out the action that GCTurnBasedMatchHelper::didFindMatch leaves pending, and turns a
 * finished local turn into a record for the helper to send. Update picks the action up on a tick
 * and starts, joins or loads the match. The received record has two uses: its pad states feed the
 * replay, and its alias slots, with the local alias filled in, are copied into the outgoing
 * record. Init has to run first, since without support Update and SendTurn do nothing.
 */
#include "net/async/AsyncMatchMan.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "game/framework/DeviceInfo.h"
#include "game/framework/GameFlowLink.h"
#include "game/framework/SaveLocationTable.h"
#include "net/async/AsyncMatchLink.h"
#include "net/async/GCTurnBasedMatchHelper.h"
#include "net/async/TurnBasedService.h"
#include "src/core/object/QimDebug.h"

namespace {

// The game flow's transition from the front end into the match.
void RequestMatch()
{
    // Without a flow object the request is dropped. Callers set the match up before they ask for
    // the transition.
    if (g_pFlowLink) g_pFlowLink->RequestTransition(2);
}

}  // namespace

AsyncMatchMan::AsyncMatchMan()
{
    m_Outgoing.Clear();
    m_MatchDataRecieved.Clear();
}

AsyncMatchMan* AsyncMatchMan::GetInstance()
{
    static AsyncMatchMan s_Instance;
    return &s_Instance;
}

bool AsyncMatchMan::IsSupported() { return GetInstance()->m_bSupported; }

void AsyncMatchMan::ShowMatches(uint32_t maxPlayers)
{
    if (IsSupported()) GCTurnBasedMatchHelper::theInstance()->showTurnBasedMatchesWithMaxPlayers(maxPlayers);
}

void AsyncMatchMan::Init()
{
    // The answer is kept, so a service that appears later goes unnoticed until Init runs again.
    m_bSupported = GCTurnBasedMatchHelper::theInstance()->isTurnBasedSupported();
    WriteDebugOutput(m_bSupported ? "Turn based games are supported on this hardware device\n"
                                  : "Turn based games are NOT supported on this hardware device\n");
}

void AsyncMatchMan::RegisterAsEventHandler() { GCTurnBasedMatchHelper::theInstance()->registerAsEventHandler(); }

void AsyncMatchMan::ProcessCurrentMatches()
{
    if (m_bSupported) GCTurnBasedMatchHelper::theInstance()->processCurrentTurnBasedMatches();
}

void AsyncMatchMan::Update()
{
    // Without support the action is neither carried out nor cleared.
    const int32_t action = GetPendingAction();
    if (!m_bSupported || action == kActionNone) return;
    switch (action) {
    case kActionLoad: LoadFromSnapshot(); break;
    // The local player has not taken a turn in this match yet, so there is no snapshot to load:
    // the match is built from the seed in the opponent's record.
    case kActionJoin:
        if (ReceiveMatchData()) {
            WriteDebugOutput("Joining a new turn based multiplayer match\n");
            m_bActive = true;
            AsyncMatchLink::SetupTurnBasedGame(GCTurnBasedMatchHelper::theInstance()->getNumMatchPlayers(),
                                               &m_MatchDataRecieved.m_uSeed);
            RequestMatch();
        } else {
            WriteDebugOutput("Unable to joining a new turn based multiplayer match\n");
        }
        break;
    case kActionStart: StartNewMatch(); break;
    default: break;
    }
    // Cleared after the work, also when it failed, so a refused match is not tried again on each
    // tick. Until then didFindMatch turns other matches away.
    SetPendingAction(kActionNone);
}

std::string AsyncMatchMan::GetSnapshotFolder() const
{
    const std::string id = GCTurnBasedMatchHelper::theInstance()->getMatchID();
    if (!m_bSupported || id.empty()) return std::string();
    // The same FolderNameOf mapping is used by the snapshot clean-up to tell which folders still
    // belong to a match, so the two must stay in step.
    const std::string folder = "AsyncSnapshots/" + TurnBasedService::FolderNameOf(id);
    // A folder that cannot be made shows later, when its files cannot be written.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(SaveLocationTable::GetInstance()->GetSavePath()) / folder,
                                        error);
    return folder;
}

void AsyncMatchMan::StoreLocalAlias()
{
    const GCTurnBasedMatchHelper* helper = GCTurnBasedMatchHelper::theInstance();
    const int32_t index = helper->getLocalPlayerIndex();
    char alias[AsyncMatchData::kAliasSize];
    // The record has two alias slots, so an index of -1 (no local participant found) or above 1
    // stores nothing. Callers do this after Clear or Read, as both overwrite the slots.
    if ((index == 0 || index == 1) && helper->getLocalPlayerAlias(alias, sizeof(alias)))
        m_MatchDataRecieved.SetAlias(static_cast<uint32_t>(index), alias);
}

void AsyncMatchMan::StartNewMatch()
{
    m_bActive = true;
    // Drops the pad states of an earlier match: with a count of 0, NextReceivedPadState answers
    // the neutral state.
    m_MatchDataRecieved.Clear();
    m_uReplayIndex = 0;
    StoreLocalAlias();
    WriteDebugOutput("Starting a new turn based multiplayer match\n");
    // The null seed makes the set-up take one from the clock; the opponent later gets that seed
    // through SendTurn.
    AsyncMatchLink::SetupTurnBasedGame(GCTurnBasedMatchHelper::theInstance()->getNumMatchPlayers(), nullptr);
    RequestMatch();
}

bool AsyncMatchMan::ReceiveMatchData()
{
    // This is a copy, so a send completion that replaces the current match cannot change the bytes
    // while they are read.
    const std::optional<TurnBasedMatch> match = GCTurnBasedMatchHelper::theInstance()->GetCurrentMatch();
    if (!match || !match->hasMatchData) {
        WriteDebugOutput("Failed to receive turn based multiplayer match data\n");
        return false;
    }
    // Checked ahead of Read to give a wrong size its own log line; the received record stays as it
    // was.
    if (match->matchData.size() != AsyncMatchData::kSize) {
        WriteDebugOutput("Match data is of an unexpected size\n");
        GCTurnBasedMatchHelper::ShowAlert(AsyncMatchData::GetRefusalText(AsyncRecordRead::kCorrupt));
        return false;
    }
    const AsyncRecordRead read = m_MatchDataRecieved.Read(match->matchData.data(), match->matchData.size());
    WriteDebugOutput("Successfully received turn based multiplayer match data\n");
    if (read != AsyncRecordRead::kAccepted) {
        GCTurnBasedMatchHelper::ShowAlert(AsyncMatchData::GetRefusalText(read));
        WriteDebugOutput(read == AsyncRecordRead::kCorrupt ? "Match data holds more pad states than it has room for\n"
                                                          : "Match data has come from an app of a different version\n");
        return false;
    }
    // The new record's replay starts at its first pad state. The index must not carry over from
    // the previous turn.
    m_uReplayIndex = 0;
    StoreLocalAlias();
    return true;
}

void AsyncMatchMan::LoadFromSnapshot()
{
    // The record has to be read first, because the turn check below compares the snapshot with its
    // m_nTurnsPlayed.
    if (!ReceiveMatchData()) {
        WriteDebugOutput("Unable to load turn based multiplayer match. Failed to retrieve match data.\n");
        return;
    }
    const std::string folder = GetSnapshotFolder();
    // LoadSeed answers 0 when the folder holds no seed, so 0 is taken as a missing snapshot.
    if (AsyncMatchLink::LoadSeed(folder.c_str()) == 0) {
        WriteDebugOutputF("Unable to load turn based multiplayer match. Failed to load from snapshot directory: %s\n",
                          folder.c_str());
        GCTurnBasedMatchHelper::ShowAlert("FEText.AsyncSnapshotMissing");
        return;
    }
    const int32_t turn = AsyncMatchLink::LoadTurnNumber(folder.c_str());
    const bool ourTurn = GetOverallMatchState() == kMatchState_OurTurn;
    // Widened to 64 bits so that 0 turns played gives -1 below instead of wrapping to
    // 4,294,967,295.
    const int64_t played = m_MatchDataRecieved.m_nTurnsPlayed;
    WriteDebugOutputF("uSnapshotTurnNum (%d) - m_MatchDataRecieved.m_nTurnsPlayed (%u) bOurturn (%d)\n", turn,
                      m_MatchDataRecieved.m_nTurnsPlayed, ourTurn);
    // On our turn the snapshot must be exactly one turn behind the record, because the opponent's
    // turn is still to be replayed on top of it. With 6 turns played, snapshot 5 loads, while 4 or
    // 6 ends in the alert. When it is not our turn, any stored turn number will do; -1 means none
    // was stored.
    if (turn != -1 && (int64_t{turn} == played - 1 || !ourTurn)) {
        m_bActive = true;
        WriteDebugOutputF("Loading turn based multiplayer match by loading from snapshot directory: %s\n", folder.c_str());
        AsyncMatchLink::LoadFromSnapshot();
        RequestMatch();
        return;
    }
    WriteDebugOutputF("Unable to load turn based multiplayer match. Snapshot turn number inconsistant with match data. "
                      "Device may have failed to save snapshot after sending turn. Snapshot turn num = %d, match data "
                      "turn num = %u\n",
                      turn, m_MatchDataRecieved.m_nTurnsPlayed);
    GCTurnBasedMatchHelper::ShowAlert("FEText.AsyncSnapshotCorrupt");
}

void AsyncMatchMan::SendTurn(bool endOfMatch)
{
    uint32_t seed = 0, turns = 0, count = 0;
    int32_t winner = -1;
    // The set-up data and the standing must both exist before a record can be built; otherwise
    // nothing is sent.
    if (!m_bSupported || !AsyncMatchLink::GetLandSeed(&seed) || !AsyncMatchLink::GetStanding(&turns, &winner)) return;
    const tNetDataGramPadState* pads = AsyncMatchLink::GetPadBuffer(&count);
    if (!pads) return;
    // Keeps the copy below within the record's array: of 2,600 recorded states the first 2,500 go
    // out.
    if (count > AsyncMatchData::kMaxPadStates) count = AsyncMatchData::kMaxPadStates;
    m_Outgoing.Clear();
    m_Outgoing.m_uSeed = seed;
    m_Outgoing.m_nVersion = AsyncMatchData::kVersion;
    m_Outgoing.m_bExtraWeapons = 0;
    m_Outgoing.m_nDeviceType = GetDeviceType();
    // Both aliases come from the received record: the opponent's as it arrived, and the local one
    // from StoreLocalAlias.
    std::memcpy(m_Outgoing.m_szPlayerAlias, m_MatchDataRecieved.m_szPlayerAlias, sizeof(m_Outgoing.m_szPlayerAlias));
    WriteDebugOutputF("Input Buffer count = %lu\n", static_cast<unsigned long>(count));
    std::memcpy(m_Outgoing.m_aPadStates, pads, count * sizeof(tNetDataGramPadState));
    m_Outgoing.m_nNumPadStates = count;
    m_Outgoing.m_nTurnsPlayed = turns;
    WriteDebugOutputF("sizeof() match data: %d\n", static_cast<int>(AsyncMatchData::kSize));
    std::vector<uint8_t> data(AsyncMatchData::kSize);
    // Write takes a reference to an array of exactly kSize bytes, and the cast presents the
    // vector's storage as one. The vector must therefore have that full size before the call.
    m_Outgoing.Write(*reinterpret_cast<uint8_t(*)[AsyncMatchData::kSize]>(data.data()));
    GCTurnBasedMatchHelper* helper = GCTurnBasedMatchHelper::theInstance();
    // The winner only matters for the end of the match; -1 makes the helper report a tie.
    if (endOfMatch) {
        WriteDebugOutputF("Sending end match in turn based multiplayer match, winning team %d\n", winner);
        helper->sendEndMatchWithData(std::move(data), winner);
    } else {
        WriteDebugOutput("Sending turn in turn based multiplayer match\n");
        helper->sendTurnWithData(std::move(data));
    }
}

int32_t AsyncMatchMan::GetLastSendResult() const { return GCTurnBasedMatchHelper::theInstance()->GetLastSendResult(); }

// Replays the run-length coded records by counting each one down in place, so the received record
// is used up and a second replay needs ReceiveMatchData again. With repeat counts 3 and 2, calls 1
// to 3 return record 0, calls 4 and 5 return record 1, and later calls keep returning record 1.
const tNetDataGramPadState& AsyncMatchMan::NextReceivedPadState()
{
    const uint32_t n = m_MatchDataRecieved.m_nNumPadStates < AsyncMatchData::kMaxPadStates
                           ? m_MatchDataRecieved.m_nNumPadStates
                           : AsyncMatchData::kMaxPadStates;
    if (n == 0) return m_Neutral;
    // A record of no ticks is none: the writer never stores one, and counting it down would
    // replay it 65,536 times.
    while (m_uReplayIndex < n && m_MatchDataRecieved.m_aPadStates[m_uReplayIndex].GetRepeat() == 0) ++m_uReplayIndex;
    // Past the end the last record is returned without counting it down, as its count may already
    // be 0 and would wrap.
    if (m_uReplayIndex >= n) return m_MatchDataRecieved.m_aPadStates[n - 1];
    tNetDataGramPadState& pad = m_MatchDataRecieved.m_aPadStates[m_uReplayIndex];
    pad.DecRepeat();
    return pad;
}

std::string AsyncMatchMan::GetPlayerAlias(uint32_t participant) const
{
    if (participant >= 2) return std::string();
    const char* alias = m_MatchDataRecieved.m_szPlayerAlias[participant];
    // The length is bounded by the slot, so a slot without a terminator is not read past its end.
    return std::string(alias, strnlen(alias, AsyncMatchData::kAliasSize));
}

bool AsyncMatchMan::IsCurrentPellumLocal() const
{
    const int32_t team = AsyncMatchLink::GetCurrentPellumTeam();
    // Without support or a current creature the answer is local. Otherwise the team number serves
    // directly as the participant index: team 1 is participant 1.
    if (!m_bSupported || team < 0) return true;
    return GCTurnBasedMatchHelper::theInstance()->isParticipantLocal(static_cast<uint32_t>(team));
}

bool AsyncMatchMan::IsTeamLocal(uint32_t team) const
{
    return !m_bSupported || GCTurnBasedMatchHelper::theInstance()->isParticipantLocal(team);
}

int32_t AsyncMatchMan::GetOverallMatchState() const
{
    return m_bSupported ? GCTurnBasedMatchHelper::theInstance()->GetOverallMatchState() : kMatchState_Unknown;
}

void AsyncMatchMan::Reset()
{
    m_bSupported = m_bActive = false;
    SetPendingAction(kActionNone);
    m_Outgoing.Clear();
    m_MatchDataRecieved.Clear();
    m_uReplayIndex = 0;
}
