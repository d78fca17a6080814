/*
 * Schedules tasks from a fixed table of slots and carries messages to them. AddTask takes a slot
 * from the pool that the class kind selects, links it under its parent and queues its handle.
 * KillTask undoes the links and changes the slot's handle, so queued copies of the old one are
 * dropped when reached. Update delivers posted messages, runs the timed queues, applies pause or
 * resume requests, runs per-frame lists and finally releases killed tasks. Updates and handlers
 * may call back into the manager; m_uQueueEdits tells the timed pass that its choice of queue is
 * out of date.
 */
#include "src/app/TaskManager.h"

#include <algorithm>
#include <cstring>

#include "src/app/EngineLimits.h"
#include "src/app/TaskKinds.h"
#include "src/core/object/QimDebug.h"
#include "src/core/text/FormatString.h"

QIM_DEFINE_GUID(CLSID_TaskManager, 0x5B0E3A01, 0x7C3D, 0x4F21, 0x9A, 0x10, 0x3E, 0x52, 0x6B, 0x03, 0x01, 0x00);

TaskManager* g_pTaskManager = nullptr;
uint32_t g_uUpdatePhase = kPhaseIdle;

namespace {

MessageRing* g_pMessageRing = nullptr;

constexpr uint32_t kNever = 0xFFFFFFFFu;  // due time of an entry that waits for SetTime

// time + delay; past the end of the clock it becomes kNever, where the entry waits for SetTime.
uint32_t DueAfter(uint32_t time, uint32_t delay)
{
    uint32_t due = time + delay;
    return due < time ? kNever : due;  // wrapped round: past the end (kNever itself stays)
}

// Adds one above the 12 index bits, so the slot stays the same while old handles stop matching:
// slot 5 goes 0x0005, 0x1005, 0x2005. The mask keeps bit 31 clear, and after 0x7FFFF005 the count
// starts again at 0x0005.
uint32_t NextHandle(uint32_t handle) { return (handle + kMaxTaskSlots) & 0x7FFFFFFFu; }

// Builds a message on the ring (or, when the ring refuses, in place) and hands it straight to
// the task's handler.
template <class M, class... Args>
HRESULT DeliverNow(BaseTask* pTask, Args... args)
{
    // The handler runs before this function returns, so a message on the stack lives long enough
    // when the ring has no memory to give.
    M local(args...);
    void* memory = AllocMessage(sizeof(M));
    M* message = memory ? new (memory) M(args...) : &local;
    return pTask->HandleMessage(message);
}

// The phase for a task derived from Service, LogicEntity or Entity, or the other one.
uint32_t PhaseFor(BaseTask* pTask, uint32_t service, uint32_t logic, uint32_t entity, uint32_t other)
{
    if (pTask->IsKindOf(Service::GetClassObject())) return service;
    if (pTask->IsKindOf(LogicEntity::GetClassObject())) return logic;
    if (pTask->IsKindOf(Entity::GetClassObject())) return entity;
    return other;
}

}  // namespace

void* AllocMessage(uint32_t bytes) { return g_pMessageRing ? g_pMessageRing->Alloc(bytes) : nullptr; }

void TimedQueue::MakeRoom()
{
    // With 16 places used up and the head at 8, the 8 waiting entries move to the front and the
    // tail becomes 8; with the head at 7 the storage grows to 32 instead. The test for a head
    // above 0 matters for new storage, where 0 >= 0 would hold and no room would be made.
    if (m_uHead > 0 && m_uHead * 2 >= m_uTail) {
        std::copy(m_entries.begin() + m_uHead, m_entries.begin() + m_uTail, m_entries.begin());
        m_uTail -= m_uHead;
        m_uHead = 0;
        return;
    }
    m_entries.resize(m_uRoom ? 2 * size_t{m_uRoom} : 16);
    m_uRoom = static_cast<uint32_t>(m_entries.size());
}

template <class Before>
void TimedQueue::Insert(const Entry& entry, Before goesBefore)
{
    // Room is made before the bounds are read, because MakeRoom may move the entries and change
    // head and tail. The search needs the queue sorted by the same order. An entry that ties goes
    // after its equals: 20 put into 10, 20, 20, 30 by due time lands just before 30.
    if (m_uTail == m_uRoom) MakeRoom();
    uint32_t lo = m_uHead, hi = m_uTail;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (goesBefore(entry, m_entries[mid]))
            hi = mid;
        else
            lo = mid + 1;
    }
    std::copy_backward(m_entries.begin() + lo, m_entries.begin() + m_uTail, m_entries.begin() + m_uTail + 1);
    m_entries[lo] = entry;
    ++m_uTail;
}

std::vector<TimedQueue::Entry> TimedQueue::TakeAll()
{
    std::vector<Entry> all(m_entries.begin() + m_uHead, m_entries.begin() + m_uTail);
    m_uHead = m_uTail = 0;
    return all;
}

QIM_BEGIN_INTERFACE_MAP(TaskManager)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXTypedObject)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TaskManager, TaskManager, &CLSID_TaskManager, kClassKindPlain, nullptr)

TaskManager::TaskManager() { g_pTaskManager = this; }

TaskManager::~TaskManager()
{
    Shutdown();
    // A manager made later has taken over the global pointer, and the end of an older one must not
    // clear it.
    if (g_pTaskManager == this) g_pTaskManager = nullptr;
}

uint32_t TaskManager::PoolOfKind(uint32_t kind)
{
    switch (kind) {
    case kClassKindService:
        return kPoolServices;
    case kClassKindLogicEntity:
        return kPoolLogic;
    default:
        return kPoolEntities;
    }
}

HRESULT TaskManager::Initialise()
{
    TaskLimits limits;
    limits.uMessageBufferSize = ReadEngineLimit("Core.MessageBufferSize", limits.uMessageBufferSize);
    limits.uMaxTasks = ReadEngineLimit("Core.MaxTasks", limits.uMaxTasks);
    // The fallback follows the task limit just read, not the default in TaskLimits: a limit of 512
    // tasks gives 256 logic tasks.
    limits.uMaxLogicTasks = ReadEngineLimit("Core.MaxLogicTasks", limits.uMaxTasks / 2);
    limits.uMaxServiceTasks = ReadEngineLimit("Core.MaxServiceTasks", limits.uMaxServiceTasks);
    return Initialise(limits);
}

HRESULT TaskManager::Initialise(const TaskLimits& limits)
{
    Shutdown();
    // Slot 0 is the root; handles hold 12 bits of slot index.
    uint32_t count = limits.uMaxTasks < 2 ? 2 : (limits.uMaxTasks > kMaxTaskSlots ? kMaxTaskSlots : limits.uMaxTasks);
    // Services are served first, then logic entities, and entities get what is left. The default
    // limits give 256 slots: the root, 32 services, 128 logic entities and 95 entities. Clamping
    // in this order keeps the subtractions from going below zero.
    uint32_t services = limits.uMaxServiceTasks < count - 1 ? limits.uMaxServiceTasks : count - 1;
    uint32_t logic = limits.uMaxLogicTasks < count - 1 - services ? limits.uMaxLogicTasks : count - 1 - services;
    uint32_t entities = count - 1 - services - logic;

    auto* slots = static_cast<TaskSlot*>(QimNew(QimArrayBytes(count, sizeof(TaskSlot))));
    if (!slots || !m_Ring.Create(limits.uMessageBufferSize)) {
        QimFree(slots);
        return E_FAIL;
    }
    // Until here the slots are raw memory, so the failure path above frees them without
    // destructors, while ReleaseTable must destroy each one by hand.
    for (uint32_t i = 0; i < count; ++i) new (&slots[i]) TaskSlot();
    TaskTable& t = m_Table;
    t.pSlots = slots;
    t.uSlotCount = static_cast<uint16_t>(count);
    slots[0].uHandle = kRootTaskHandle;
    const uint32_t first[kPoolCount] = {1, 1 + services, 1 + services + logic};
    const uint32_t size[kPoolCount] = {services, logic, entities};
    for (uint32_t p = 0; p < kPoolCount; ++p) {
        t.auFirstSlot[p] = static_cast<uint16_t>(first[p]);
        t.auFreeHead[p] = static_cast<uint16_t>(first[p]);
        t.auFreeCount[p] = static_cast<uint16_t>(size[p]);
        t.abFullLogged[p] = false;
        for (uint32_t i = first[p]; i < first[p] + size[p]; ++i) {
            slots[i].uFree = 1;
            slots[i].uHandle = i;
            // The last free slot of a pool links to itself. The end of a free list is told by
            // auFreeCount, never by the link.
            slots[i].uNext = static_cast<uint16_t>(i + 1 < first[p] + size[p] ? i + 1 : i);
        }
    }
    // PostEntry refuses entries beyond this same count, so posting does not have to grow the
    // storage.
    for (auto& q : t.posted) q.reserve(kPostedQueueEntries);
    g_pMessageRing = &m_Ring;
    m_bPaused = 0;
    m_uCurrentTime = m_uTimedTime = m_uPausedAt = 0;
    t.uTime = t.uTaskTime = 0;
    return S_OK;
}

HRESULT TaskManager::Shutdown()
{
    if (!m_Table.pSlots) return S_OK;
    // Tasks die first, while the table and the ring still exist, since each death message looks
    // for memory on the ring. Destroying the ring earlier would leave g_pMessageRing pointing at a
    // ring without a block.
    KillAllTasks();
    ReleaseTable();
    if (g_pMessageRing == &m_Ring) g_pMessageRing = nullptr;
    m_Ring.Destroy();
    return S_OK;
}

void TaskManager::ReleaseTable()
{
    TaskTable& t = m_Table;
    for (uint32_t i = t.uSlotCount; i > 0; --i) t.pSlots[i - 1].~TaskSlot();
    QimFree(t.pSlots);
    t.pSlots = nullptr;
    t.uSlotCount = 0;
    ++m_uQueueEdits;
    for (PoolGroup& g : t.pools) {
        g.timed.Clear();
        g.frame.clear();
    }
    for (auto& q : t.posted) q.clear();
    t.bPauseRequest = t.bResumeRequest = 0;
}

void TaskManager::SetPhase(uint32_t phase)
{
    m_uPhase = phase;
    g_uUpdatePhase = phase;
}

TaskSlot* TaskManager::SlotOf(uint32_t handle) const
{
    if (handle == kInvalidTaskHandle || !m_Table.pSlots) return nullptr;
    uint32_t index = handle & kTaskSlotMask;
    if (index >= m_Table.uSlotCount) return nullptr;
    TaskSlot* slot = &m_Table.pSlots[index];
    // A free slot already holds the handle of its next task, so the handle alone is not enough
    // here and uFree is tested too. The root handle 0xbabe000 has index bits 0 and finds slot 0,
    // which is valid but has no task.
    return slot->uHandle == handle && !slot->uFree ? slot : nullptr;
}

bool TaskManager::IsValidHandle(uint32_t handle) const { return SlotOf(handle) != nullptr; }

BaseTask* TaskManager::GetTask(uint32_t handle) const
{
    TaskSlot* slot = SlotOf(handle);
    return slot ? slot->pTask.get() : nullptr;
}

uint32_t TaskManager::GetParent(uint32_t handle) const
{
    TaskSlot* slot = SlotOf(handle);
    if (!slot || slot == m_Table.pSlots) return kInvalidTaskHandle;
    return m_Table.pSlots[slot->uParent].uHandle;
}

uint32_t TaskManager::AddTask(BaseTask* pTask, uint32_t parent)
{
    TaskSlot* parentSlot = SlotOf(parent);
    // These refusals and the full-pool one below come before anything is changed, so a failed call
    // leaves the tree and the free lists as they were.
    if (!pTask || !parentSlot || GetTask(pTask->GetHandle()) == pTask) return kInvalidTaskHandle;
    TaskTable& t = m_Table;
    uint32_t pool = PoolOfKind(pTask->GetClass()->GetKind());
    if (t.auFreeCount[pool] == 0) {
        if (!t.abFullLogged[pool]) {
            t.abFullLogged[pool] = true;
            char line[128];
            WriteDebugOutput(FormatString(line, sizeof line, "TaskManager: pool %u is full; %s not added\n", pool,
                                          pTask->GetClass()->GetName()));
        }
        return kInvalidTaskHandle;
    }
    uint16_t index = t.auFreeHead[pool];
    TaskSlot& slot = t.pSlots[index];
    // The free link has to be read before uNext is reused as the sibling link below. Taking the
    // last free slot leaves the head on that slot with a count of 0, which KillTask recognises.
    t.auFreeHead[pool] = slot.uNext;
    --t.auFreeCount[pool];
    slot.uFirstChild = 0;
    slot.uFree = 0;
    // New children go to the head of the parent's list, so walking it gives the newest first.
    slot.uNext = parentSlot->uFirstChild;
    parentSlot->uFirstChild = index;
    slot.pTask = pTask;
    slot.uParent = static_cast<uint16_t>(parentSlot - t.pSlots);
    uint32_t handle = slot.uHandle;

    PoolGroup& group = t.pools[pool];
    // The handle is queued before the birth message goes out. If the handler kills its own task,
    // the entry left behind no longer matches the slot and is dropped when its turn comes. In this
    // mode the update flags can put a task in both the timed queue and the per-frame list, or in
    // neither.
    if (m_uMode == 1) {
        uint32_t flags = pTask->GetUpdateFlags();
        if (flags & kTaskTimed) InsertTimed(pool, handle, t.uTaskTime);
        if (flags & kTaskPerFrame) group.frame.push_back(handle);
        DeliverNow<TaskBirthMessage>(pTask, handle);
    } else {
        if (pool == kPoolEntities)
            group.frame.push_back(handle);
        else
            InsertTimed(pool, handle, t.uTaskTime);
        // A task may be added from inside another task's update or handler, so the phase found
        // here is put back after the birth message.
        uint32_t previous = m_uPhase;
        SetPhase(PhaseFor(pTask, kPhaseBirthService, kPhaseBirthLogic, kPhaseBirthEntity, previous));
        DeliverNow<TaskBirthMessage>(pTask, handle);
        SetPhase(previous);
    }
    return handle;
}

void TaskManager::KillChildTasks(uint32_t handle)
{
    // The first child is read again on each turn, because KillTask unlinks it and death handlers
    // may change the list meanwhile.
    TaskSlot* slot = SlotOf(handle);
    if (!slot) return;
    while (slot->uFirstChild) KillTask(m_Table.pSlots[slot->uFirstChild].uHandle);
}

void TaskManager::KillTask(uint32_t handle)
{
    TaskSlot* slot = SlotOf(handle);
    if (!slot || slot == m_Table.pSlots) return;
    TaskTable& t = m_Table;
    while (slot->uFirstChild) KillTask(t.pSlots[slot->uFirstChild].uHandle);

    QimPtr<BaseTask> task = slot->pTask;  // alive until its death message is delivered
    // This second reference lasts until Update or KillAllTasks empties the list. A task that kills
    // itself during its own update therefore still exists when that update returns to the pass
    // that called it.
    t.deadTasks.Append(task);
    slot->pTask = nullptr;

    uint16_t index = static_cast<uint16_t>(slot - t.pSlots);
    TaskSlot& parent = t.pSlots[slot->uParent];
    if (parent.uFirstChild == index) {
        parent.uFirstChild = slot->uNext;
    } else {
        // Siblings are linked one way only, so the one before this slot has to be found by walking
        // from the parent's first child.
        for (uint16_t i = parent.uFirstChild; i; i = t.pSlots[i].uNext) {
            if (t.pSlots[i].uNext != index) continue;
            t.pSlots[i].uNext = slot->uNext;
            break;
        }
    }
    // The pool is found from the slot index alone. With first slots 1, 33 and 161, index 40 is
    // below 161 but not below 33, so it belongs to pool 1.
    uint32_t pool = kPoolEntities;
    while (pool > 0 && index < t.auFirstSlot[pool]) --pool;
    slot->uFirstChild = 0;
    slot->uParent = 0;
    // With no other free slot the link points to the slot itself, as at initialisation, because
    // the old head is then a slot in use.
    slot->uNext = t.auFreeCount[pool] ? t.auFreeHead[pool] : index;
    t.auFreeHead[pool] = index;
    ++t.auFreeCount[pool];
    slot->uFree = 1;
    slot->uHandle = NextHandle(handle);

    // The slot is already free and renumbered here, so during the death message the old handle is
    // invalid and the handler may add a task that takes this very slot.
    if (task) DeliverNow<TaskDeathMessage>(task.get());
}

void TaskManager::KillAllTasks()
{
    KillChildTasks(kRootTaskHandle);
    m_Table.deadTasks.RemoveAll();
}

bool TaskManager::TimedGoesBefore(const TimedQueue::Entry& a, const TimedQueue::Entry& b) const
{
    if (a.uDue != b.uDue) return a.uDue < b.uDue;
    BaseTask* ta = GetTask(a.uHandle);
    BaseTask* tb = GetTask(b.uHandle);
    if (!ta || !tb) return ta && !tb;  // invalid handles sort after valid ones
    int byName = std::strcmp(ta->GetClass()->GetName(), tb->GetClass()->GetName());
    // Class name and serial settle ties without regard to the order of insertion, so equal due
    // times run in the same order however the entries arrived.
    if (byName != 0) return byName < 0;
    return ta->GetSerial() < tb->GetSerial();
}

void TaskManager::InsertTimedSorted(TimedQueue& queue, uint32_t handle, uint32_t due)
{
    if (m_uMode == 1)
        queue.Insert({handle, due}, [](const TimedQueue::Entry& a, const TimedQueue::Entry& b) { return a.uDue < b.uDue; });
    else
        queue.Insert({handle, due},
                     [this](const TimedQueue::Entry& a, const TimedQueue::Entry& b) { return TimedGoesBefore(a, b); });
}

HRESULT TaskManager::Update(uint32_t* pTime)
{
    if (!pTime) return E_POINTER;
    if (!m_Table.pSlots) return E_FAIL;
    TaskTable& t = m_Table;
    uint32_t time = *pTime - t.uTimeBase;
    // Messages cut from the ring during the last update count as in use until the mark moves.
    // Delivering the posted ones first keeps new messages from overwriting them before they are
    // read.
    DeliverPosted();
    m_Ring.MarkFrame();
    TimedPass(time);
    // Requests take effect only after the timed pass. When both are set, pausing goes first and
    // the resume request waits for the next update.
    if (t.bPauseRequest) {
        SetPaused(true);
        t.bPauseRequest = 0;
    } else if (t.bResumeRequest) {
        SetPaused(false);
        t.bResumeRequest = 0;
    }
    // The timed clock otherwise stays at the due time of the last entry run; with both these
    // queues empty it follows the update's time.
    if (t.pools[kPoolServices].timed.Empty() && t.pools[kPoolLogic].timed.Empty()) t.uTaskTime = m_uTimedTime = time;
    uint32_t frameTime = time;
    if (m_uMode == 0) {
        // 100 becomes 132 / 33 * 33 = 132, while 99 and 0 stay as they are. The sum is made in 64
        // bits so that it cannot wrap near the end of the clock.
        uint64_t rounded = (uint64_t{time} + 32) / 33 * 33;
        frameTime = rounded > kNever ? kNever : static_cast<uint32_t>(rounded);
    }
    t.uTime = m_uCurrentTime = frameTime;
    FramePass(kPoolServices, frameTime);
    FramePass(kPoolEntities, frameTime);
    t.deadTasks.RemoveAll();
    return S_OK;
}

void TaskManager::TimedPass(uint32_t& time)
{
    TaskTable& t = m_Table;
    if (m_bPaused) return;
    SetPhase(kPhaseTimed);
    ++m_uQueueEdits;  // a pass run from inside an update has moved the heads of the one outside it
    while (!m_bPaused) {
        // The earliest front entry; on equal due times the lower pool. Entries due at kNever
        // wait for SetTime.
        uint32_t best = kPoolCount, bestDue = kNever;
        // The strict comparison does two jobs: a tie stays with the lower pool, and an entry due
        // at kNever is never chosen.
        for (uint32_t p = 0; p < kPoolCount; ++p) {
            const TimedQueue& q = t.pools[p].timed;
            if (!q.Empty() && q.Front().uDue < bestDue) {
                best = p;
                bestDue = q.Front().uDue;
            }
        }
        if (best == kPoolCount || bestDue > time) break;
        // The pool keeps the lead while its front is due no later than `last`: before the front
        // of a lower pool, at the latest with the front of a higher one. The other pools are
        // looked at again only when an update changed some queue.
        uint32_t last = std::min(time, kNever - 1);
        // If logic leads with 100 at time 200, a service front at 120 and an entity front at 110
        // give min(200, 119, 110) = 110. Starting at kNever - 1 keeps entries due at kNever out
        // even when the time itself is kNever.
        for (uint32_t p = 0; p < kPoolCount; ++p) {
            const TimedQueue& q = t.pools[p].timed;
            if (p == best || q.Empty()) continue;
            uint32_t front = q.Front().uDue;  // above bestDue for a lower pool, so at least 1
            last = std::min(last, p < best ? front - 1 : front);
        }
        if (m_uMode == 1)
            RunTimedQueue<1>(best, last, time);
        else
            RunTimedQueue<0>(best, last, time);
    }
    SetPhase(kPhaseIdle);
}

template <uint8_t kMode>
void TaskManager::RunTimedQueue(uint32_t pool, uint32_t last, uint32_t& time)
{
    TaskTable& t = m_Table;
    TimedQueue& queue = t.pools[pool].timed;
    do {
        // The entry is copied and taken out before the update runs, because insertions made by the
        // update can move the storage.
        TimedQueue::Entry entry = queue.Front();
        queue.PopFront();
        BaseTask* task = QueuedTask(entry.uHandle);
        // In this loop continue goes to the condition at the end, so a dead entry is dropped and
        // the next front is still checked against the limit.
        if (!task) continue;
        uint32_t due = entry.uDue;
        // Tasks added during the update are queued at this time, not at the time of the whole
        // pass.
        t.uTaskTime = m_uTimedTime = due;
        uint32_t edits = m_uQueueEdits;
        uint32_t r = kMode == 1 ? task->TimedUpdate(due) : task->Update(due);
        // The task's own queueing below is no edit by another: only what the update did counts.
        bool changed = m_uQueueEdits != edits;
        // time belongs to the caller, so shortening it makes the rest of Update, including the
        // per-frame lists, work with the moment of the pause.
        if (kMode == 0 && changed && m_bPaused) t.uTime = m_uCurrentTime = time = due;
        if (kMode == 0 && r == kTaskEveryFrame)
            t.pools[pool].frame.push_back(entry.uHandle);
        else if (r != kTaskEveryFrame && r != kTaskStop)
            PlaceTimed(queue, entry.uHandle, DueAfter(due, r), kMode == 1);
        if (changed) return;  // the pass chooses again (pausing counts as a change)
    } while (!queue.Empty() && queue.Front().uDue <= last);
}

template <uint8_t kMode>
void TaskManager::RunFrameList(uint32_t pool, uint32_t time)
{
    std::vector<uint32_t>& list = m_Table.pools[pool].frame;
    // The size and the element are read afresh on each turn, since updates may append to the list;
    // handles added meanwhile are reached in this same pass.
    for (size_t i = 0; i < list.size();) {
        uint32_t handle = list[i];
        BaseTask* task = QueuedTask(handle);
        uint32_t r = kTaskStop;
        if (task) r = kMode == 1 ? task->FrameUpdate(time) : task->Update(time);
        if (r == kTaskEveryFrame) {
            ++i;
            continue;
        }
        // The last handle fills the gap and i stays, so it runs next: when A leaves A, B, C, the
        // list becomes C, B. The order of the list is therefore not kept.
        list[i] = list.back();
        list.pop_back();
        if (kMode == 0 && task && r != kTaskStop) InsertTimed(pool, handle, DueAfter(time, r));
    }
}

void TaskManager::FramePass(uint32_t pool, uint32_t time)
{
    SetPhase(kPhaseFrame);
    if (m_uMode == 1)
        RunFrameList<1>(pool, time);
    else
        RunFrameList<0>(pool, time);
    SetPhase(kPhaseIdle);
}

HRESULT TaskManager::SendMessage(Message* pMessage, uint32_t handle, uint32_t flags)
{
    TaskSlot* slot = SlotOf(handle);
    if (!slot || !slot->pTask) return E_FAIL;
    if (!pMessage) return E_POINTER;
    BaseTask* task = slot->pTask;
    SetPhase(PhaseFor(task, kPhaseSendService, kPhaseSendLogic, kPhaseSendEntity, m_uPhase));
    HRESULT result = task->HandleMessage(pMessage);
    if (result < 0 || !(flags & kSendToChildren)) return result;

    // The children as they are now, newest first; a handler may kill or add tasks.
    uint32_t count = 0;
    // Handles are collected before any child is called, so changes to the sibling list cannot
    // upset the loop. A child killed meanwhile fails the lookup below and is skipped, and one
    // added meanwhile does not get the message.
    for (uint16_t i = slot->uFirstChild; i; i = m_Table.pSlots[i].uNext) ++count;
    uint32_t local[256];
    std::vector<uint32_t> many(count > 256 ? count : 0);
    uint32_t* children = count > 256 ? many.data() : local;
    count = 0;
    for (uint16_t i = slot->uFirstChild; i; i = m_Table.pSlots[i].uNext) children[count++] = m_Table.pSlots[i].uHandle;
    for (uint32_t k = 0; k < count; ++k) {
        BaseTask* child = GetTask(children[k]);
        if (!child) continue;
        result = child->HandleMessage(pMessage);
        if (result < 0) return result;
    }
    return result;
}

HRESULT TaskManager::PostEntry(uintptr_t message, uintptr_t target)
{
    std::vector<PostedMessage>& queue = m_Table.posted[m_Table.uFilling];
    if (!m_Table.pSlots || queue.size() >= kPostedQueueEntries) return E_FAIL;
    queue.push_back({message, target});
    return S_OK;
}

HRESULT TaskManager::PostMessage(Message* pMessage, uint32_t handle, uint32_t flags)
{
    if (!pMessage) return E_POINTER;
    // Only the address is queued, so the message must last until it is delivered, and it must be
    // aligned to 4 bytes to leave the two low bits free. A message at 0x1000 posted with children
    // is stored as 0x1002. The caller's kPostToClass bit is dropped, since the target here is a
    // handle.
    uintptr_t word = reinterpret_cast<uintptr_t>(pMessage) | ((flags & kPostWithChildren) ? kPostWithChildren : 0);
    return PostEntry(word, handle);
}

HRESULT TaskManager::PostClassMessage(Message* pMessage, QimClass* pClass, uint32_t flags)
{
    if (!pMessage || !pClass) return E_POINTER;
    uintptr_t word = reinterpret_cast<uintptr_t>(pMessage) | kPostToClass | (flags & kPostWithChildren);
    return PostEntry(word, reinterpret_cast<uintptr_t>(pClass));
}

void TaskManager::DeliverPosted()
{
    TaskTable& t = m_Table;
    std::vector<PostedMessage>& delivering = t.posted[t.uFilling];
    // The queues change places before delivery, so a message posted by a handler goes to the other
    // one and waits for the next update instead of prolonging this loop.
    t.uFilling ^= 1;
    t.posted[t.uFilling].clear();
    for (size_t i = 0; i < delivering.size(); ++i) {
        PostedMessage entry = delivering[i];
        auto* message = reinterpret_cast<Message*>(entry.uMessage & ~uintptr_t{3});
        bool children = (entry.uMessage & kPostWithChildren) != 0;
        if (entry.uMessage & kPostToClass)
            BroadcastToClass(message, reinterpret_cast<QimClass*>(entry.uTarget), children);
        else
            SendMessage(message, static_cast<uint32_t>(entry.uTarget), children ? kSendToChildren : 0);
    }
    delivering.clear();
}

HRESULT TaskManager::BroadcastToClass(Message* pMessage, QimClass* pClass, bool derived)
{
    auto deliver = [pMessage](QimClass* c) -> HRESULT {
        HRESULT result = S_OK;
        for (QimObjectBase* o = QimClass::GetFirstInstance(c); o;) {
            // Instances not yet held by anyone are passed over: holding them here would end them.
            if (o->m_uRefCount == 0) {
                o = QimClass::GetNextInstance(c, o);
                continue;
            }
            // The reference lasts to the end of the loop body, so the instance still exists when
            // its successor is looked up, even if the handler gave up other references.
            QimPtr<BaseTask> task = static_cast<BaseTask*>(static_cast<QIM::OnHeap*>(o));
            result = task->HandleMessage(pMessage);
            if (result < 0) return result;
            o = QimClass::GetNextInstance(c, o);
        }
        return result;
    };
    // The casts in deliver rely on this check: only instances of classes derived from BaseTask may
    // be treated as tasks.
    if (!ClassDerivesFrom(pClass, BaseTask::GetClassObject())) return E_INVALIDARG;
    HRESULT result = deliver(pClass);
    if (result < 0 || !derived) return result;
    for (QimClass* list : {QimClass::GetFirstInitialised(), QimClass::GetFirstRegistered()}) {
        for (QimClass* c = list; c; c = c->GetNextRegistered()) {
            if (c == pClass || !ClassDerivesFrom(c, pClass)) continue;
            result = deliver(c);
            if (result < 0) return result;
        }
    }
    return result;
}

HRESULT TaskManager::SetTime(uint32_t time)
{
    TaskTable& t = m_Table;
    for (PoolGroup& g : t.pools) {
        // The entries are taken out first because they go back into the same queue. With a new
        // time of 300, entries due at 500 and 900 both become due at 300, and those at kNever keep
        // that value. Each insertion counts as an edit, so a timed pass in progress chooses again.
        std::vector<TimedQueue::Entry> entries = g.timed.TakeAll();
        for (TimedQueue::Entry& e : entries) {
            if (e.uDue != kNever) e.uDue = time;
            InsertTimed(static_cast<uint32_t>(&g - t.pools), e.uHandle, e.uDue);
        }
    }
    t.uTaskTime = m_uTimedTime = t.uTime = m_uCurrentTime = time;
    return S_OK;
}

HRESULT TaskManager::Pause()
{
    // The timed clock is noted at the call, although Update applies the request later; SetPaused
    // goes back to this time on resuming.
    m_uPausedAt = m_uTimedTime;
    m_Table.bPauseRequest = 1;
    return S_OK;
}

HRESULT TaskManager::Resume()
{
    m_Table.bResumeRequest = 1;
    return S_OK;
}

HRESULT TaskManager::SetPaused(bool paused)
{
    // Asking for the present state does nothing, so a repeated resume does not set the clocks and
    // queues back again.
    if (paused == (m_bPaused != 0)) return S_OK;
    if (paused) {
        m_bPaused = 1;
        ++m_uQueueEdits;  // a timed pass stops at once, as after an edit
        return S_OK;
    }
    m_bPaused = 0;
    SetTime(m_uPausedAt);
    m_uPausedAt = 0;
    return S_OK;
}
