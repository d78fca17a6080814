/*
 * Adds up the counters of each turn into the Stats() of the creatures and, at the end of the
 * match, picks a winner per category from them. EndTurn does the folding; ComputeAwards scans the
 * totals into m_Awards, blanks some repeated winners and lets ScoreAwards pack and sort the rest
 * into two lists. ShowEndOfMatchStats calls that chain, cuts the lists and sends them as text rows
 * to the front end. Bits in m_uFlags record which steps have run. Snapshots hold the turn counters
 * but no awards, so PostRestore computes these again.
 */
#include "game/match/StatsMan.h"

#include <cstdio>

#include "frontend/framework/FrontendMan.h"
#include "game/actors/pellum/PellumMan.h"
#include "game/data/logic/TeamLogic.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"
#include "game/hud/HudMan.h"
#include "net/NetworkMan.h"

QIM_DEFINE_GUID(CLSID_StatsMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x04, 0x26);

QIM_BEGIN_INTERFACE_MAP(StatsMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(StatsMan, BaseManager, &CLSID_StatsMan)

StatsMan* g_pStatsMan = nullptr;

// The order is tied to the case numbers in CreatureValue and TeamShare, because the rows look up
// their text by category number. Moving a key without its case puts the wrong text on an award.
const char* const StatsMan::kStatKeys[] = {
    "",
    "Stat.Team.Boring",
    "Stat.Team.Exciting",
    "Stat.Team.Strategic",
    "Stat.Team.Useless",
    "Stat.Team.Accurate",
    "Stat.Pellum.Match",
    "Stat.Pellum.BestShot",
    "Stat.Pellum.Boring",
    "Stat.Pellum.Entertaining",
    "Stat.Pellum.HappyShopper",
    "Stat.Pellum.Strategic",
    "Stat.Pellum.Useless",
    "Stat.Pellum.Accurate",
    "Stat.Pellum.LeastPopular",
    "Stat.Pellum.Survivor",
    "Stat.Pellum.Acrobat",
    "Stat.Pellum.Lemming",
    "Stat.Pellum.HighFlyer",
    "Stat.Pellum.Coward",
    "Stat.Pellum.Darkside",
    "Stat.Pellum.Liability",
    "Stat.Pellum.Tressaly",
};

namespace {

// The value of 0 means a most-kind category needs at least 1 to be won. The index kNoStat is what
// ScoreAwards tests to leave a category out.
constexpr StatAward kEmptyAward = {0, StatsMan::kNoStat, StatsMan::kNoStat, 0, 0};
constexpr uint32_t kFewestCreatureCategory = 6;
constexpr uint32_t kFewestTeamCategory = 3;

// One weight per category, used only to rank the winners of different categories against each
// other, never to choose a winner. A value of 2 in category 12 scores 200 and so ranks above a
// value of 1500 in category 0, which scores 150.
constexpr float kCreatureWeights[StatsMan::kCreatureCategories] = {0.1f, 1, 1, 1,  3,  1, 1, 1,  1,
                                                                   1,    30, 10, 100, 1, 1, 200, 4};

// A creature's value in a category; false when its divisor is 0, which skips it.
bool CreatureValue(uint32_t category, const uint32_t* s, uint32_t* pValue)
{
    // Divisions are whole-number ones and their order matters. In category 13 the inner quotient
    // is cut first: s[3] = 3, s[4] = 50 and s[16] = 20 give 3 * 2 = 6, not 7.
    switch (category) {
    case 0: *pValue = (s[0] - s[7]) * (s[1] - s[12]) * s[4]; return true;
    case 1: *pValue = s[10] * s[11]; return true;
    case 2: *pValue = s[6]; return true;
    case 3: *pValue = s[1] + s[2] + s[13] + s[9] + s[8]; return true;
    case 4: *pValue = s[8] + s[13]; return true;
    case 5: *pValue = s[5]; return true;
    case 6: *pValue = s[4]; return true;
    case 7: if (!s[2]) return false; *pValue = s[0] / s[2]; return true;
    case 8: *pValue = s[7]; return true;
    case 9: *pValue = s[4]; return true;
    case 10: *pValue = s[9]; return true;
    case 11: *pValue = s[15]; return true;
    case 12: *pValue = s[14]; return true;
    case 13: if (!s[16]) return false; *pValue = s[3] * (s[4] / s[16]); return true;
    case 14: *pValue = s[5] * s[6]; return true;
    case 15: *pValue = s[12]; return true;
    default: *pValue = s[13]; return true;
    }
}

// A creature's share of a team category's sum; false when it adds nothing.
bool TeamShare(uint32_t category, const uint32_t* s, uint32_t* pValue)
{
    // Called once per creature, with the results added up by ComputeAwards. Category 4 is
    // therefore a sum of truncated quotients: creatures with 50 / 20 and 30 / 20 give 2 + 1 = 3,
    // while the quotient of the sums would be 2.
    switch (category) {
    case 0: *pValue = s[6] + s[3]; return true;
    case 1: *pValue = s[0] * s[1] * s[2]; return true;
    case 2: *pValue = s[5]; return true;
    case 3: *pValue = s[4]; return true;
    default: if (!s[2]) return false; *pValue = s[0] / s[2]; return true;
    }
}

// The record is won by a greater value in a most-kind category, a smaller in a fewest-kind.
void Offer(StatAward* pAward, uint32_t kind, uint32_t category, uint32_t index, uint32_t value, bool fewest)
{
    // An equal value is turned away too, so in a tie the lowest index keeps the award, since
    // callers offer indices in rising order.
    if (fewest ? value >= pAward->value : value <= pAward->value) return;
    *pAward = {kind, category, index, value, 0};
}

void EmptyWhenSame(StatAward* pAward, const StatAward& other)
{
    // Bare indices are compared, so both awards must be of the same kind: creature 2 and team 2
    // would count as the same winner.
    if (pAward->index == other.index) *pAward = kEmptyAward;
}

void SortByScore(StatAward* pList, uint32_t count)
{
    // Sorts from the highest score down. The inner loop has to start at 0: pass i inserts entry i
    // among the sorted ones before it. The scores 1, 3, 2 become 3, 1, 2 in pass 1 and 3, 2, 1 in
    // pass 2. Starting at i + 1 with this test would sort upwards.
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t j = 0; j < count; ++j)
            if (pList[j].score < pList[i].score) std::swap(pList[i], pList[j]);
}

std::string KeyText(const char* pKey, const char* pParam, const std::string& name)
{
    // Without a text manager the key itself becomes the text, so a row is never left without one.
    const XString text = g_pTextMan ? g_pTextMan->GetText(pKey) : XString(pKey);
    return TextMan::ReplaceParam(text.c_str(), pParam, name.c_str()).c_str();
}

bool IsNetworkMatch()
{
    NetworkMan* net = NetworkMan::GetInstance();
    return net && net->TestFlag(kNetworkMatchOpen);
}

uint32_t TeamRowColour(uint32_t team)
{
    GameDataMan* data = g_pGameDataMan;
    uint32_t colour = 0;
    if (data) {
        const XMath::XColor4ub c = data->GetTeamColour(team);
        // Packed with red in the top byte and alpha in the lowest: 255, 128, 0, 255 becomes
        // 0xFF8000FF.
        colour = uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | c.a;
    }
    // A network player whose id equals the team index overrides the team's colour with the slot
    // colour.
    if (NetworkMan* net = NetworkMan::GetInstance())
        if (tNetPlayer* player = net->GetPlayerById(team, false)) colour = player->m_uSlotColour;
    return colour;
}

std::string Formatted(const char* pFormat, uint32_t n)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, pFormat, n);
    return buf;
}

}  // namespace

StatsMan::StatsMan()
{
    // The guard words are part of State and are saved with it. The counters and awards are not set
    // here; they need Init before use.
    m_State.uGuardBefore = kStateGuardWord;
    m_State.uGuardAfter = kStateGuardWord;
    g_pStatsMan = this;
}

StatsMan::~StatsMan()
{
    // The test keeps the pointer of a newer manager when an older one is destroyed after it.
    if (g_pStatsMan == this) g_pStatsMan = nullptr;
}

void StatsMan::ResetAwards()
{
    for (StatAward& a : m_Awards) a = kEmptyAward;
    // The smallest sum wins this category, so it has to start from a huge value for the first
    // team's sum to get in.
    m_Awards[kCreatureCategories + kFewestTeamCategory].value = kFewestStart;
}

void StatsMan::Init()
{
    ResetAwards();
    ResetTurnStats();
    // Clearing the flags also allows the first-damage speech and the results to come once more.
    m_uFlags = 0;
    m_uShownTime = 0;
}

void StatsMan::ResetTurnStats()
{
    for (uint32_t& c : m_State.m_TurnStats) c = 0;
}

void StatsMan::EndTurn()
{
    // The counters are read but not cleared here, so a second call without ResetTurnStats in
    // between would add the same turn twice.
    uint32_t* turn = m_State.m_TurnStats;
    // Without a current creature only the living creatures' turn time is folded.
    if (Pellum* c = PellumMan::GetCurrentPellum()) {
        // Counted before the folding loop below, so that it reaches the creature's total 16, the
        // divisor of creature category 13.
        if (c->GetStateWord() & PELLUM_STATE_ROPE_FALLING) ++turn[16];
        if (turn[0]) {
            if (!(m_uFlags & kFlagSpeechPlayed)) {
                m_uFlags |= kFlagSpeechPlayed;
                c->PlaySpeech(kFirstDamageSpeech, -1, 0);
            }
        } else {
            // A turn that leaves counter 0 at zero takes the creature's current stamp and counts
            // in total 3. Like counter 16, it must be raised before the loop.
            std::memcpy(c->m_CalmTurnStamp, c->m_Stamp, sizeof c->m_Stamp);
            ++turn[3];
        }
        // Totals 10 and 11 hold the best single turn, not a sum. Turns with turn[0] of 60 and then
        // 45 leave total 10 at 60 and total 0 at 105. The loop below has to skip both, or it would
        // add the new maximum on top of itself.
        if (turn[0] > c->Stats()[10]) c->Stats()[10] = turn[10] = turn[0];
        if (turn[1] > c->Stats()[11]) c->Stats()[11] = turn[11] = turn[1];
        for (uint32_t i = 0; i < kTurnStatCount; ++i)
            if (i != 10 && i != 11) c->Stats()[i] += turn[i];
    }
    if (PellumMan* man = PellumMan::GetInstance())
        for (uint32_t i = 0; i < man->GetNumPellums(); ++i)
            if (Pellum* p = man->GetPellum(i); p && p->GetHealth() != 0) p->Stats()[4] += turn[4];
}

void StatsMan::ComputeAwards()
{
    // Computed awards stay: a later computation must beat the earlier winners.
    if (!(m_uFlags & kFlagComputed)) ResetAwards();
    TeamLogic* teams = TeamLogic::GetInstance();
    // Leaving here keeps kFlagComputed clear, so the next call still starts from empty awards.
    if (!teams) return;
    PellumMan* man = PellumMan::GetInstance();
    const uint32_t numPellums = man ? man->GetNumPellums() : 0;

    for (uint32_t cat = 0; cat < kCreatureCategories; ++cat)
        for (uint32_t i = 0; i < numPellums; ++i) {
            const Pellum* p = man->GetPellum(i);
            uint32_t value;
            if (p && CreatureValue(cat, p->Stats(), &value))
                Offer(&m_Awards[cat], 0, cat, i, value, cat == kFewestCreatureCategory);
        }

    for (uint32_t cat = 0; cat < kTeamCategories; ++cat)
        for (uint32_t t = 0; t < teams->GetNumTeams(); ++t) {
            // Sums every creature of the team that the manager still returns. A team without any
            // offers 0, which wins nothing in a most-kind category but is the best possible offer
            // in category 3.
            uint32_t sum = 0;
            for (uint32_t k = 0; k < teams->GetNumPellums(t); ++k) {
                const Pellum* p = man ? man->GetPellum(teams->GetPellumIndex(t, k)) : nullptr;
                uint32_t share;
                if (p && TeamShare(cat, p->Stats(), &share)) sum += share;
            }
            Offer(&m_Awards[kCreatureCategories + cat], 1, cat, t, sum, cat == kFewestTeamCategory);
        }

    StatAward* team = m_Awards + kCreatureCategories;
    EmptyWhenSame(&m_Awards[6], m_Awards[7]);
    // A creature that holds category 0 or 3 gives up category 2, and below a team that holds 1 or
    // 4 gives up team category 3. The award then stays empty, as Offer has kept no runner-up. This
    // must come before ScoreAwards, which copies whatever is left.
    if (m_Awards[2].index == m_Awards[0].index || m_Awards[2].index == m_Awards[3].index) m_Awards[2] = kEmptyAward;
    if (team[3].index == team[4].index || team[3].index == team[1].index) team[3] = kEmptyAward;
    EmptyWhenSame(&team[0], team[1]);

    ScoreAwards();
    m_uFlags |= kFlagComputed;
}

void StatsMan::ScoreAwards()
{
    for (uint32_t cat = 0; cat < kCreatureCategories; ++cat) {
        StatAward& a = m_Awards[cat];
        // The start value is passed through because as a float it rounds up to 4294967296, which
        // no longer fits the cast back to 32 bits. Other products lose their fraction: 57 in
        // category 0 scores 5.
        a.score = a.value == kFewestStart ? kFewestStart
                                          : static_cast<uint32_t>(static_cast<float>(a.value) * kCreatureWeights[cat]);
    }
    for (uint32_t cat = 0; cat < kTeamCategories; ++cat) {
        StatAward& a = m_Awards[kCreatureCategories + cat];
        a.score = a.value == kFewestStart ? kFewestStart : static_cast<uint32_t>(static_cast<float>(a.value));
    }
    // The lists are copies. m_Awards stays in category order, which a later ComputeAwards relies
    // on when it compares new offers with the earlier winners.
    m_NumCreatureAwards = 0;
    for (uint32_t cat = 0; cat < kCreatureCategories; ++cat)
        if (m_Awards[cat].index != kNoStat) m_CreatureAwards[m_NumCreatureAwards++] = m_Awards[cat];
    m_NumTeamAwards = 0;
    for (uint32_t cat = 0; cat < kTeamCategories; ++cat)
        if (m_Awards[kCreatureCategories + cat].index != kNoStat)
            m_TeamAwards[m_NumTeamAwards++] = m_Awards[kCreatureCategories + cat];
    SortByScore(m_CreatureAwards, m_NumCreatureAwards);
    SortByScore(m_TeamAwards, m_NumTeamAwards);
}

void StatsMan::ShowEndOfMatchStats()
{
    GameDataMan* data = g_pGameDataMan;
    if ((m_uFlags & kFlagShown) || (data && data->m_bDemoMatch)) return;
    ComputeAwards();
    // Cut only after ComputeAwards, which rebuilds both counts and sorts by score, so the highest
    // scores are the ones that stay. The limits also keep n within the rows array.
    if (m_NumCreatureAwards > kShownCreatureAwards) m_NumCreatureAwards = kShownCreatureAwards;
    if (m_NumTeamAwards > kShownTeamAwards) m_NumTeamAwards = kShownTeamAwards;

    TeamLogic* teams = TeamLogic::GetInstance();
    PellumMan* man = PellumMan::GetInstance();
    NetworkMan* net = NetworkMan::GetInstance();
    HudMan* hud = HudMan::GetInstance();
    const bool network = IsNetworkMatch();

    FrontendMan::Stat rows[kShownCreatureAwards + 1 + kShownTeamAwards];
    uint32_t n = 0;
    for (uint32_t i = 0; i < m_NumCreatureAwards; ++i) {
        const StatAward& a = m_CreatureAwards[i];
        const Pellum* p = man ? man->GetPellum(a.index) : nullptr;
        const int32_t team = teams ? teams->FindTeamOfPellum(a.index) : -1;
        std::string name = p ? p->m_sName : std::string();
        if (network) {
            const tNetPlayer* owner =
                team >= 0 ? net->GetPlayerByColourIndex(static_cast<int32_t>(teams->GetTeamColourIndex(static_cast<uint32_t>(team)))) : nullptr;
            // In a network match the creature's own name is shown only when its owner is found and
            // the HUD allows remote names. Otherwise it is named by its index, counted from 0,
            // while teams below count from 1.
            if (!owner || !hud || !hud->CanShowRemoteNames()) name = Formatted("Pellum %2d", a.index);
        }
        // Creature keys follow the unused entry and the five team keys: category 7 reads entry 1 +
        // 5 + 7 = 13, "Stat.Pellum.Accurate".
        rows[n].text = KeyText(kStatKeys[1 + kTeamCategories + a.category], "PellumName", name);
        rows[n].uColour = team >= 0 ? TeamRowColour(static_cast<uint32_t>(team)) : 0;
        ++n;
    }
    // An empty row parts the creature awards from the team awards; it is there even when either
    // list is empty.
    rows[n++] = {std::string(), 0};
    for (uint32_t i = 0; i < m_NumTeamAwards; ++i) {
        const StatAward& a = m_TeamAwards[i];
        std::string name;
        if (network) {
            // The team index serves as the player id here, as it does in TeamRowColour.
            const tNetPlayer* player = net->GetPlayerById(a.index, false);
            name = player ? player->GetDisplayName() : Formatted("Team %2d", a.index + 1);
        } else if (data) {
            name = data->GetTeamName(a.index).c_str();
        }
        rows[n].text = KeyText(kStatKeys[1 + a.category], "TeamName", name);
        rows[n].uColour = TeamRowColour(a.index);
        ++n;
    }

    // Set even when there is no front end, so the results are not built again on the next call.
    m_uFlags |= kFlagShown;
    m_uShownTime = 0;
    if (FrontendMan* fe = FrontendMan::GetInstance()) fe->ShowMatchResults(rows, n);
}

uint32_t StatsMan::Update(uint32_t gameTime)
{
    // The time of showing is not known in ShowEndOfMatchStats, so 0 marks it as open and the first
    // Update afterwards fills it in. Until then HandleInput ignores all input.
    if ((m_uFlags & kFlagShown) && m_uShownTime == 0) m_uShownTime = gameTime;
    BaseManager::Update(gameTime);
    return 20;
}

void StatsMan::HandleInput(uint32_t gameTime, uint32_t, uint32_t)
{
    // Results shown at 5000 ignore input at 5299 and take it from 5300 on.
    if (!(m_uFlags & kFlagShown) || m_uShownTime == 0 || gameTime - m_uShownTime < kDismissDelay) return;
    ReadMenuPad(&m_MenuPad, kPadReadNormal, 0);
    GameDataMan* data = g_pGameDataMan;
    if (data && (data->m_bDemoMatch || data->IsCheatActive(kDismissCheat)))
        m_uFlags = (m_uFlags & ~(kFlagShown | kFlagDismissed)) | kFlagDismissed;
}

uint32_t StatsMan::SaveState(uint8_t* pBuffer)
{
    // The state block comes first and the base class's data right behind it. LoadState and
    // GetStateSize depend on the same layout.
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + BaseManager::SaveState(pBuffer + sizeof(State));
}

uint32_t StatsMan::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + BaseManager::LoadState(pBuffer + sizeof(State));
}

void StatsMan::PostRestore()
{
    // With the flag left set, winners from before the restore would stay and could only be beaten.
    // Clearing it makes ComputeAwards start afresh from the creatures' totals, which must
    // therefore be restored by now.
    m_uFlags &= ~kFlagComputed;
    ComputeAwards();
}
