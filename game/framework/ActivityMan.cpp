/*
 * Keeps a table of running activities, each with an id, a level and the id of an owning entity.
 * The records in use are packed at the front of m_State and m_nActivities bounds the searches, so
 * adding appends and removing fills the gap from the end. Callers hold on to the id from
 * AddActivity, since a record's position can change. The table is saved and restored as one block,
 * followed by the TaskObject part.
 */
#include "game/framework/ActivityMan.h"

#include "game/framework/BaseEntity.h"
#include "game/framework/TrackedObjectRegistry.h"

QIM_DEFINE_GUID(CLSID_ActivityMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x05);

QIM_BEGIN_INTERFACE_MAP(ActivityMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ActivityMan, BaseManager, &CLSID_ActivityMan)

ActivityMan* g_pActivityMan = nullptr;

namespace {

// Ids count on across matches and restores: the counter is not part of any state.
int32_t s_nLastActivityId = 0;

}  // namespace

ActivityMan::ActivityMan()
{
    // The unused words get a fixed value so that they do not put stray memory into the block
    // SaveState writes.
    for (Activity& a : m_State.m_Activities) a.auUnused[0] = a.auUnused[1] = kStateGuardWord;
    for (uint32_t& w : m_State.auTail) w = kStateGuardWord;
    m_State.uTailEnd = kStateGuardWord;
    m_State.m_nActivities = 0;
    g_pActivityMan = this;
}

// Restarts the ids at 1 but leaves the table alone; an activity still running could then share its
// id with a new one.
void ActivityMan::ResetIds() { s_nLastActivityId = 0; }

ActivityMan::~ActivityMan()
{
    // Another manager may have taken over the pointer since, and must keep it.
    if (g_pActivityMan == this) g_pActivityMan = nullptr;
}

void ActivityMan::Init()
{
    for (Activity& a : m_State.m_Activities) a.uId = a.uLevel = a.iOwnerId = 0;
    m_State.m_nActivities = 0;
}

uint32_t ActivityMan::Update(uint32_t time)
{
    BaseManager::Update(time);
    return 20;
}

// Returns the new id, or -1 when the table is full, in which case no id is used up. The first
// argument is ignored. Without an owner the record holds -1, and GetActiveEntities passes over it.
int32_t ActivityMan::AddActivity(const char*, uint32_t level, const int32_t* pOwnerId)
{
    if (m_State.m_nActivities >= kMaxActivities) return -1;
    Activity& a = m_State.m_Activities[m_State.m_nActivities++];
    a.uId = ++s_nLastActivityId;
    a.uLevel = level;
    a.iOwnerId = pOwnerId ? *pOwnerId : -1;
    return a.uId;
}

// The last record moves into the gap, so order is not kept: removing 1 from 1, 2, 3 leaves 3, 2.
// An unknown id changes nothing.
void ActivityMan::RemoveActivity(int32_t id)
{
    for (int32_t i = 0; i < m_State.m_nActivities; ++i) {
        if (m_State.m_Activities[i].uId != id) continue;
        Activity& last = m_State.m_Activities[--m_State.m_nActivities];
        Activity& found = m_State.m_Activities[i];
        found.uId = last.uId;
        found.uLevel = last.uLevel;
        found.iOwnerId = last.iOwnerId;
        // Cleared only after the copy, which also covers removing the last record, where found and
        // last are the same.
        last.uId = 0;
        last.uLevel = 0;
        last.iOwnerId = -1;
        return;
    }
}

void ActivityMan::SetActivityOwner(int32_t id, int32_t ownerId)
{
    for (int32_t i = m_State.m_nActivities - 1; i >= 0; --i) {
        if (m_State.m_Activities[i].uId == id) {
            m_State.m_Activities[i].iOwnerId = ownerId;
            return;
        }
    }
}

bool ActivityMan::HasActivity(int32_t id) const
{
    for (int32_t i = 0; i < m_State.m_nActivities; ++i)
        if (m_State.m_Activities[i].uId == id) return true;
    return false;
}

// Gives the owners of activities at this level or above. The array is a member that the next call
// overwrites, so use it before then. An entity owning two such activities appears twice, and
// owners the registry no longer finds are left out.
BaseEntity** ActivityMan::GetActiveEntities(uint32_t level, int32_t* pCount)
{
    int32_t n = 0;
    for (int32_t i = 0; i < m_State.m_nActivities; ++i) {
        const Activity& a = m_State.m_Activities[i];
        if (a.iOwnerId == -1 || a.uLevel < level) continue;
        if (BaseEntity* e = TrackedObjectRegistry::Lookup(a.iOwnerId)) m_ActiveEntities[n++] = e;
    }
    if (pCount) *pCount = n;
    return m_ActiveEntities;
}

// State comes first and TaskObject's bytes follow; LoadState, CheckState and ReportStateDiff rely
// on the same offset.
uint32_t ActivityMan::SaveState(uint8_t* pBuffer)
{
    WriteStateBlock(pBuffer, m_State);
    return sizeof(State) + TaskObject::SaveState(pBuffer + sizeof(State));
}

// Takes the count as it comes; CheckState is where its range is tested.
uint32_t ActivityMan::LoadState(const uint8_t* pBuffer)
{
    m_State = ReadStateBlock<State>(pBuffer);
    return sizeof(State) + TaskObject::LoadState(pBuffer + sizeof(State));
}

// The count indexes the records: a block from a peer or a file must keep it in the table.
bool ActivityMan::CheckState(const uint8_t* pBuffer)
{
    const State state = ReadStateBlock<State>(pBuffer);
    // A count equal to kMaxActivities is valid: it is a full table, to which AddActivity adds
    // nothing.
    if (state.m_nActivities < 0 || state.m_nActivities > kMaxActivities) return false;
    return TaskObject::CheckState(pBuffer + sizeof(State));
}

void ActivityMan::ReportStateDiff(const uint8_t* pA, const uint8_t* pB)
{
    TaskObject::ReportStateDiff(pA + sizeof(State), pB + sizeof(State));
}
