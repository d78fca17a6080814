/*
 * Feeds one fuzz input to the match manager as a received turn and checks the verdict, the alert
 * and the replay. The record goes in as the helper's current match, ReceiveMatchData judges it,
 * and the expected answer is worked out separately from the same bytes. An accepted record is then
 * replayed past its end. The helper, the manager and the alert hook are shared by the whole
 * process, so they are set up before the call and cleared after it.
 */
#include "tests/net/async/AsyncRecordFuzzInput.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/async/AsyncMatchLink.h"
#include "net/async/AsyncMatchMan.h"
#include "net/async/GCTurnBasedMatchHelper.h"
#include "tests/net/NetFuzzExpect.h"
#include "tests/support/TestMainQueue.h"

namespace {

// More ticks than a turn's 2,500 records of one tick each.
constexpr uint32_t kReplayTicks = 3000;

// Key of the last alert shown. It lives outside the function because the hook is a plain function
// pointer, so its lambda can capture nothing.
std::string s_Alert;

}  // namespace

void RunAsyncRecordFuzzInput(const uint8_t* pData, size_t size)
{
    if (size == 0) return;
    const uint8_t mode = pData[0];
    ++pData, --size;
    TurnBasedMatch match;
    match.matchId = "fuzz";
    match.status = kMatchStatusOpen;
    match.participants.resize(2);
    match.currentParticipant = 1;
    match.hasMatchData = (mode & 4) == 0;
    if (mode & 1) {
        match.matchData.assign(pData, pData + size);
    } else {
        match.matchData.assign(AsyncMatchData::kSize, 0);
        match.matchData[AsyncMatchData::kVersionAt] = AsyncMatchData::kVersion;
        const size_t pads = std::min<size_t>(size, AsyncMatchData::kMaxPadStates * sizeof(tNetDataGramPadState));
        std::memcpy(&match.matchData[AsyncMatchData::kPadStatesAt], pData, pads);
        // Rounds up so that a partly filled last record is counted too: 41 bytes give (41 + 19) /
        // 20 = 3.
        const uint32_t count = (mode & 2) ? 0xFFFFFFFFu : static_cast<uint32_t>((pads + 19) / 20);
        for (int i = 0; i < 4; ++i)
            match.matchData[AsyncMatchData::kNumPadStatesAt + i] = static_cast<uint8_t>(count >> (8 * i));
    }
    GCTurnBasedMatchHelper* helper = GCTurnBasedMatchHelper::theInstance();
    helper->SetCurrentMatch(match);
    AsyncMatchMan* async = AsyncMatchMan::GetInstance();
    async->Reset();
    s_Alert.clear();
    // The alerts of the refusals show on this thread, the main one.
    const TestMainQueue mainThread;
    AsyncMatchLink::s_pfnShowAlert = [](const char* pKey) { s_Alert = pKey; };

    const bool accepted = async->ReceiveMatchData();
    const std::vector<uint8_t>& b = match.matchData;
    const bool rightSize = match.hasMatchData && b.size() == AsyncMatchData::kSize;
    // Version and count are read at literal offsets, low byte first, so a layout constant that
    // moves by mistake makes the checks below fail.
    const uint32_t version = rightSize ? uint32_t{b[4]} | uint32_t{b[5]} << 8 | uint32_t{b[6]} << 16 | uint32_t{b[7]} << 24 : 0;
    const uint32_t count =
        rightSize ? uint32_t{b[50524]} | uint32_t{b[50525]} << 8 | uint32_t{b[50526]} << 16 | uint32_t{b[50527]} << 24 : 0;
    // The version is judged before the count, so an older or newer record with a huge count must
    // still get its version alert.
    EXPECT_HOLDS(accepted == (rightSize && version == 11 && count <= 2500));
    if (!match.hasMatchData) EXPECT_HOLDS(s_Alert.empty());
    else if (!rightSize || (version == 11 && count > 2500)) EXPECT_HOLDS(s_Alert == "FEText.AsyncMatchDataError");
    else if (version < 11) EXPECT_HOLDS(s_Alert == "FEText.AsyncMatchDataIsOld");
    else if (version > 11) EXPECT_HOLDS(s_Alert == "FEText.AsyncAppIsOld");
    else EXPECT_HOLDS(s_Alert.empty());
    AsyncMatchLink::s_pfnShowAlert = nullptr;
    if (accepted) {
        EXPECT_HOLDS(async->GetPlayerAlias(0).size() < 256 && async->GetPlayerAlias(1).size() < 256);
        EXPECT_HOLDS(async->GetOpponentDeviceKind() <= 12);
        const AsyncMatchData& received = async->GetReceived();
        for (uint32_t tick = 0; tick < kReplayTicks; ++tick) {
            const tNetDataGramPadState& pad = async->NextReceivedPadState();
            if (count == 0) {
                EXPECT_HOLDS(pad.uKind == kNetDataGramPadState && pad.GetButtons() == 0);
            } else {
                // Replay must stay inside the first `count` entries, even on the ticks after the
                // last record.
                EXPECT_HOLDS(&pad >= received.m_aPadStates && &pad < received.m_aPadStates + count);
                EXPECT_HOLDS(async->GetReplayIndex() <= count);
            }
        }
    }
    helper->Reset();
    async->Reset();
}
