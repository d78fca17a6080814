/*
 * Runs the match restart as a small state machine and keeps the records of the network players
 * across it. RestartMatch asks the network to end the match, and Update then steps through waiting
 * and clearing to the create-world state, one state per call at most. SettleNetPlayers brings the
 * records in line with the session, while the wind and clock questions are passed on to whichever
 * of turn logic and tutorial is living.
 */
#include "GameLogic.h"

#include <cstdio>

#include "BaseTutorial.h"
#include "NetworkMan.h"
#include "QimDebug.h"
#include "TaskMan.h"
#include "TextMan.h"
#include "TrackedObjectRegistry.h"
#include "TurnLogic.h"

QIM_DEFINE_GUID(CLSID_GameLogic, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x04, 0x21);

QIM_BEGIN_INTERFACE_MAP(GameLogic)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(GameLogic, BaseEntity, &CLSID_GameLogic)

GameLogic* g_pGameLogic = nullptr;

namespace {

// Network manager flags the restart waits on.
constexpr uint32_t kNetBusy = 1u << 1;
constexpr uint32_t kNetRestartAllowed = 1u << 9;

// Without a text service the key itself is shown.
std::string Text(const char* pKey) { return g_pTextMan ? g_pTextMan->GetText(pKey).c_str() : pKey; }

}  // namespace

GameLogic::GameLogic()
{
    m_State.uReserved = kStateGuardWord;
    m_State.m_eState = kGameLogicIdle;
    for (uint32_t& w : m_State.aReserved) w = kStateGuardWord;
    for (GameLogicNetPlayer& p : m_State.m_NetPlayers) p.aReservedFloats[0] = p.aReservedFloats[1] = kStateGuardWord;
    g_pGameLogic = this;
}

GameLogic::~GameLogic()
{
    // A newer instance may have taken the pointer over already; it must not be cleared by the
    // older one's end.
    if (g_pGameLogic == this) g_pGameLogic = nullptr;
}

void GameLogic::Init()
{
    // A zero id in the first record marks a match that has not settled its players yet, which
    // SettleNetPlayers tests. The float words keep their guard values.
    for (GameLogicNetPlayer& p : m_State.m_NetPlayers) {
        p.uId = 0;
        for (uint32_t& w : p.aReserved) w = 0;
    }
    m_pNetworkMan = NetworkMan::GetInstance();
}

uint32_t GameLogic::Update(uint32_t)
{
    NetworkMan* net = NetworkMan::GetInstance();
    switch (m_State.m_eState) {
    case kGameLogicRestartWait:
        // Without a network manager there is nothing to wait for, and the restart moves on at
        // once.
        if (!net || !net->TestFlag(kNetBusy)) {
            m_State.m_eState = kGameLogicRestartClear;
            if (net) net->RequestStartGame();
        }
        break;
    case kGameLogicRestartClear:
        // An open network match holds the restart here until it is allowed; the check is repeated
        // at each update.
        if (net && net->TestFlag(kNetworkMatchOpen) && !net->TestFlag(kNetRestartAllowed)) break;
        // The old match's tasks hang below this one and have to go before the state says that a
        // new world can be created.
        if (g_pTaskMan) g_pTaskMan->RemoveChildTasks(this);
        m_State.m_eState = kGameLogicCreateWorld;
        break;
    default:
        break;
    }
    return 20;
}

void GameLogic::RestartMatch()
{
    // Ids are handed out from 0 again, so the new match does not continue the old one's numbering.
    TrackedObjectRegistry::Reset();
    m_State.m_eState = kGameLogicRestartWait;
    if (NetworkMan* net = NetworkMan::GetInstance()) net->RequestEndMatch();
}

uint32_t GameLogic::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseEntity::SaveState(pBuffer + sizeof(State));
}

uint32_t GameLogic::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseEntity::LoadState(pBuffer + sizeof(State));
}

bool GameLogic::CheckState(const uint8_t* pBuffer)
{
    // Looks only at the buffer and leaves the live state alone, so a snapshot can be refused
    // before LoadState overwrites anything. States above 7 do not exist.
    if (ReadStateBlock<State>(pBuffer).m_eState > kGameLogicRunning) return false;
    return BaseEntity::CheckState(pBuffer + sizeof(State));
}

float GameLogic::GetWind()
{
    if (TurnLogic* turn = TurnLogic::GetInstance()) return turn->GetWind();
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) return tutorial->GetWind();
    return 0.0f;
}

float GameLogic::GetTurnTimeLeft()
{
    if (TurnLogic* turn = TurnLogic::GetInstance()) return turn->GetTurnTimeSeconds();
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) return tutorial->GetTurnTimeLeft();
    return 0.0f;
}

float GameLogic::GetRoundTimeLeft()
{
    if (TurnLogic* turn = TurnLogic::GetInstance()) return turn->GetRoundTime();
    if (BaseTutorial* tutorial = BaseTutorial::GetInstance()) return tutorial->GetRoundTimeLeft();
    return 0.0f;
}

float GameLogic::GetElapsedTime()
{
    TurnLogic* turn = TurnLogic::GetInstance();
    return turn ? turn->GetElapsedTime() : 0.0f;
}

std::vector<tNetPlayer*> GameLogic::SettleNetPlayers(const NetworkMan& net)
{
    std::vector<tNetPlayer*> players;
    // Players are gathered from the last index to the first, so those with equal ids end up in
    // reverse index order. Ids 3, 9, 5 are gathered as 5, 9, 3 and sorted to 9, 5, 3.
    for (uint32_t i = net.GetNumPlayers(); i-- > 0;)
        if (tNetPlayer* p = net.GetPlayer(i); p && p->GetFlag(kNetPlayerInMatch)) players.push_back(p);
    // Exchanges of neighbours only, so equal ids keep their order.
    for (size_t pass = 0; pass < players.size(); ++pass)
        for (size_t j = 0; j + 1 < players.size(); ++j)
            if (players[j]->GetId() < players[j + 1]->GetId()) std::swap(players[j], players[j + 1]);
    // The match has room for four players; the records would be overrun by more.
    if (players.size() > kMaxNetPlayers) {
        WriteDebugOutputF("GameLogic: %zu network players, only the first %u play\n", players.size(), kMaxNetPlayers);
        players.resize(kMaxNetPlayers);
    }

    GameLogicNetPlayer* records = m_State.m_NetPlayers;
    // The list returned comes from the present session in both cases; only the treatment of the
    // records differs.
    if (records[0].uId != 0) {
        // A restarted match: the records of players still in the session move up; the floats
        // stay where they are and the records behind keep their stale contents.
        uint32_t kept = 0;
        // With records 9, 5, 3 and player 5 gone, 3 moves up to the second record and the third
        // still says 3. Moving only upwards means that no record is overwritten before it has been
        // read.
        for (uint32_t r = 0; r < kMaxNetPlayers; ++r) {
            if (!net.GetPlayerById(records[r].uId & 0xFF, 0)) continue;
            if (kept != r) {
                records[kept].uId = records[r].uId;
                std::memcpy(records[kept].aReserved, records[r].aReserved, sizeof records[r].aReserved);
            }
            ++kept;
        }
    } else {
        for (size_t k = 0; k < players.size(); ++k) records[k].uId = players[k]->GetId();
    }
    return players;
}

std::string GameLogic::GetNetTeamName(const tNetPlayer& player)
{
    // "Team ", ten digits at most and the end mark take 16 bytes, so the name is not cut off.
    char name[32];
    std::snprintf(name, sizeof name, "Team %u", player.GetId());
    return name;
}

// Themes start every six challenges, so 6 has a welcome and 7 gives null.
const char* GameLogic::GetWelcomeKey(uint32_t challenge)
{
    switch (challenge) {
    case 0: return "FEText.ManhattanWelcome";
    case 6: return "FEText.MedievalWelcome";
    case 12: return "FEText.SportsWelcome";
    case 18: return "FEText.ConstructionWelcome";
    case 24: return "FEText.CheeseWelcome";
    default: return nullptr;
    }
}

// Needs a real key: GetWelcomeKey's null has to be caught before, because without a text service
// the pointer is turned into a string directly.
std::string GameLogic::GetWelcomeText(const char* pWelcomeKey)
{
    // The text layout turns the two characters backslash and n into a line break.
    return Text(pWelcomeKey) + "\\n\\n" + Text("FEText.BeginGame");
}
