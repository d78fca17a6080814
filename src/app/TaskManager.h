// The task manager owns every engine task by handle. Tasks sit in a fixed table of slots split
// into three pools (services, logic entities, entities) and form a tree under the root. Each
// pool has a timed queue and a per-frame list; the manager runs them, delivers messages, kills
// subtrees and implements pause and time control.
//
// Scheduling modes: in mode 1 (the game's) the timed queue calls TimedUpdate and the per-frame
// list FrameUpdate; in mode 0 both call Update, per-frame times are rounded up to multiples of
// 33 ms, and equal due times are ordered by class name and task serial.
#pragma once
#include <vector>

#include "src/app/BaseTask.h"
#include "src/app/MessageRing.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(CLSID_TaskManager);

constexpr uint32_t kRootTaskHandle = 0xbabe000u;
constexpr uint32_t kTaskSlotBits = 12;
constexpr uint32_t kTaskSlotMask = 0xFFFu;
constexpr uint32_t kMaxTaskSlots = 1u << kTaskSlotBits;

// Flags of SendMessage and of posted messages.
constexpr uint32_t kSendToChildren = 1;  // SendMessage: also to the direct children
constexpr uint32_t kPostToClass = 1;     // posted entry: every instance of a class
constexpr uint32_t kPostWithChildren = 2;  // posted entry: children, or derived classes

// Values of the update phase.
enum TaskPhase : uint32_t {
    kPhaseIdle = 1,
    kPhaseTimed = 2,
    kPhaseFrame = 4,
    kPhaseBirthLogic = 8,
    kPhaseBirthEntity = 16,
    kPhaseBirthService = 32,
    kPhaseSendLogic = 64,
    kPhaseSendEntity = 128,
    kPhaseSendService = 256,
};

enum TaskPool : uint32_t { kPoolServices = 0, kPoolLogic = 1, kPoolEntities = 2, kPoolCount = 3 };

struct TaskLimits {
    uint32_t uMessageBufferSize = 0x8000;
    uint32_t uMaxTasks = 256;
    uint32_t uMaxLogicTasks = 128;
    uint32_t uMaxServiceTasks = 32;
};

// A timed queue: entries sorted by due time, taken from the front. The vector is only the
// storage (its size is the room); the entries waiting are those from the head to the tail.
// Taken entries stay until the room is used up and they make up half of it; then they make
// room instead of the storage growing. Taking is a step of the head, and the storage stays
// within four times the most entries ever waiting.
class TimedQueue {
public:
    struct Entry {
        uint32_t uHandle;
        uint32_t uDue;
    };
    bool Empty() const { return m_uHead == m_uTail; }
    const Entry& Front() const { return m_entries[m_uHead]; }
    const Entry& Back() const { return m_entries[m_uTail - 1]; }
    void PopFront() { ++m_uHead; }
    void PushBack(const Entry& entry)
    {
        if (m_uTail == m_uRoom) MakeRoom();
        m_entries[m_uTail++] = entry;
    }
    // Inserts before the first entry e for which goesBefore(entry, e) holds, searched by halving.
    template <class Before>
    void Insert(const Entry& entry, Before goesBefore);
    std::vector<Entry> TakeAll();
    void Clear() { TakeAll(); }

private:
    void MakeRoom();

    std::vector<Entry> m_entries;
    uint32_t m_uHead = 0;
    uint32_t m_uTail = 0;
    uint32_t m_uRoom = 0;  // the storage's size
};

struct TaskSlot {
    uint16_t uFirstChild = 0;  // 0 = none
    uint16_t uFree = 0;
    uint16_t uNext = 0;  // next sibling while in use, next free slot while free
    QimPtr<BaseTask> pTask;
    uint16_t uParent = 0;
    uint32_t uHandle = 0;
};

// A message posted for delivery at the start of the next update.
struct PostedMessage {
    uintptr_t uMessage;  // the message pointer; bits 0 and 1 are the post flags
    uintptr_t uTarget;   // a handle, or a class object
};

class TaskManager : public QimObject<IXTypedObject, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TaskManager)
public:
    TaskManager();
    ~TaskManager();

    // Reads the limits from the engine settings and builds the ring and the table.
    virtual HRESULT Initialise();
    virtual HRESULT Shutdown();
    virtual HRESULT Update(uint32_t* pTime);
    virtual HRESULT SetTime(uint32_t time);
    virtual HRESULT Pause();
    virtual HRESULT Resume();
    virtual HRESULT SetPaused(bool paused);

    // Builds the ring and the table with the given limits (clamped to what handles can hold).
    HRESULT Initialise(const TaskLimits& limits);
    void SetMode(uint8_t mode) { m_uMode = mode; }

    // The new handle, or kInvalidTaskHandle for an invalid parent, a task that is already in
    // the manager or a full pool (which takes no reference).
    uint32_t AddTask(BaseTask* pTask, uint32_t parent);
    // Kills the task's subtree, children before parents; the root cannot be killed.
    void KillTask(uint32_t handle);
    // Kills every descendant; the task itself stays.
    void KillChildTasks(uint32_t handle);
    // Kills every task under the root and releases them at once.
    void KillAllTasks();
    // E_FAIL for an invalid handle; otherwise the handler's result (see the flag).
    HRESULT SendMessage(Message* pMessage, uint32_t handle, uint32_t flags);
    // Queue a message for delivery at the start of the next update: to a task (with its direct
    // children under kPostWithChildren), or to every live instance of a task class (and of its
    // derived classes under kPostWithChildren). E_FAIL when the queue is full.
    HRESULT PostMessage(Message* pMessage, uint32_t handle, uint32_t flags);
    HRESULT PostClassMessage(Message* pMessage, QimClass* pClass, uint32_t flags);

    bool IsValidHandle(uint32_t handle) const;
    BaseTask* GetTask(uint32_t handle) const;
    uint32_t GetParent(uint32_t handle) const;
    uint32_t GetCurrentTime() const { return m_uCurrentTime; }
    uint32_t GetTimedTime() const { return m_uTimedTime; }
    uint32_t GetPhase() const { return m_uPhase; }
    void SetPhase(uint32_t phase);
    bool IsPaused() const { return m_bPaused != 0; }
    uint8_t GetMode() const { return m_uMode; }
    MessageRing& GetRing() { return m_Ring; }

    static uint32_t PoolOfKind(uint32_t kind);

private:
    static constexpr uint32_t kPostedQueueBytes = 16384;
    static constexpr uint32_t kPostedQueueEntries = kPostedQueueBytes / 16;

    struct PoolGroup {
        TimedQueue timed;
        std::vector<uint32_t> frame;
    };

    struct TaskTable {
        TaskSlot* pSlots = nullptr;
        uint32_t uTimeBase = 0;
        uint16_t auFreeHead[kPoolCount] = {};
        uint16_t auFreeCount[kPoolCount] = {};
        uint16_t auFirstSlot[kPoolCount] = {};
        uint16_t uSlotCount = 0;
        uint8_t bPauseRequest = 0;
        uint8_t bResumeRequest = 0;
        bool abFullLogged[kPoolCount] = {};
        std::vector<PostedMessage> posted[2];  // one fills while the other is delivered
        uint32_t uFilling = 0;
        uint32_t uTime = 0;
        uint32_t uTaskTime = 0;
        PoolGroup pools[kPoolCount];
        QimPtrArray<BaseTask> deadTasks;
    };

    TaskSlot* SlotOf(uint32_t handle) const;
    // The task of a handle taken from a timed queue or a per-frame list, or null when it has
    // died. Those hold only handles the manager gave out, inside the table, and a free slot holds
    // the handle its next task will get, which nobody holds yet: the handle alone tells.
    BaseTask* QueuedTask(uint32_t handle) const
    {
        uint32_t index = handle & kTaskSlotMask;
        if (index >= m_Table.uSlotCount) return nullptr;
        const TaskSlot& slot = m_Table.pSlots[index];
        return slot.uHandle == handle ? slot.pTask.get() : nullptr;
    }
    void InsertTimed(uint32_t pool, uint32_t handle, uint32_t due) { InsertTimed(m_Table.pools[pool].timed, handle, due); }
    void InsertTimed(TimedQueue& queue, uint32_t handle, uint32_t due)
    {
        ++m_uQueueEdits;
        PlaceTimed(queue, handle, due, m_uMode == 1);
    }
    // Insertion without counting it as an edit, for the timed pass's own reschedules; gameMode
    // is m_uMode == 1.
    void PlaceTimed(TimedQueue& queue, uint32_t handle, uint32_t due, bool gameMode)
    {
        // A task rescheduled after everything queued (the usual case) goes to the end at once;
        // equal due times keep their order of arrival in mode 1 only.
        if (queue.Empty() || due > queue.Back().uDue || (gameMode && due == queue.Back().uDue))
            queue.PushBack({handle, due});
        else
            InsertTimedSorted(queue, handle, due);
    }
    void InsertTimedSorted(TimedQueue& queue, uint32_t handle, uint32_t due);
    // Order of mode 0: by due time, then valid before invalid, class name, serial.
    bool TimedGoesBefore(const TimedQueue::Entry& a, const TimedQueue::Entry& b) const;
    void TimedPass(uint32_t& time);
    // Runs the front entries of one pool's queue while they are due no later than `last`, and
    // returns early when an update changed some queue or paused the manager.
    template <uint8_t kMode>
    void RunTimedQueue(uint32_t pool, uint32_t last, uint32_t& time);
    void FramePass(uint32_t pool, uint32_t time);
    template <uint8_t kMode>
    void RunFrameList(uint32_t pool, uint32_t time);
    void DeliverPosted();
    HRESULT BroadcastToClass(Message* pMessage, QimClass* pClass, bool derived);
    HRESULT PostEntry(uintptr_t message, uintptr_t target);
    void ReleaseTable();

    TaskTable m_Table;
    MessageRing m_Ring;
    uint32_t m_uCurrentTime = 0;
    uint32_t m_uTimedTime = 0;
    uint32_t m_uPausedAt = 0;
    uint8_t m_bPaused = 0;
    uint8_t m_uMode = 0;
    uint32_t m_uPhase = kPhaseIdle;
    // Counts insertions into the timed queues, their rebuilds, timed passes and pausing, so that
    // the timed pass sees when an update has changed a queue or stopped the pass.
    uint32_t m_uQueueEdits = 0;
};

// The task manager that was made last (null when none lives).
extern TaskManager* g_pTaskManager;
// The task manager's update phase, for code that has no manager at hand.
extern uint32_t g_uUpdatePhase;
