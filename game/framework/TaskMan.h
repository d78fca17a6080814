// The game's task service: runs the game task tree on a fixed 20 ms tick inside the engine's
// timed queue, walks it once per drawn frame, and at the end of a tick saves or restores the
// state blocks of one snapshot group when that was requested.
#pragma once
#include "game/framework/TaskObject.h"
#include "src/app/TaskKinds.h"

QIM_DECLARE_GUID(CLSID_TaskMan);

// Bytes before the state blocks in a snapshot: the logic random generator's position record
// (24) and the game time (4).
constexpr uint32_t kSnapshotHeaderSize = 28;
constexpr uint32_t kGameTickMs = 20;

// Called when a requested save or load has been carried out (S_OK) or refused.
using SnapshotDoneFn = void (*)(void* pData, HRESULT result);
// Called at save time when tasks came or went since the request: a buffer of the new size,
// or null to refuse the save.
using SnapshotBufferFn = uint8_t* (*)(void* pData, uint32_t size);

class TaskMan : public Service {
    QIM_DECLARE_CLASS(TaskMan)
public:
    TaskMan();
    ~TaskMan();

    uint32_t Update(uint32_t) override { return 0; }
    // The tick: returns 20, so the engine calls it again 20 ms of engine time later.
    uint32_t TimedUpdate(uint32_t time) override;
    // The frame walk, with the engine's frame time.
    uint32_t FrameUpdate(uint32_t engineTime) override;
    uint32_t GetUpdateFlags() override { return kTaskTimed | kTaskPerFrame; }
    HRESULT HandleMessage(Message* pMessage) override;

    // Init on the task, then it becomes the root (the previous one is released).
    void SetRoot(TaskObject* pTask);
    void ClearRoot();
    // Appends the task to the parent's children (Init is the creator's). E_INVALIDARG for a
    // task that is already in a tree (or is the root), or a parent inside the task's subtree.
    HRESULT AddTask(TaskObject* pParent, TaskObject* pTask);
    void RemoveChildTasks(TaskObject* pTask);
    void RemoveTask(TaskObject* pParent, TaskObject* pTask);
    void IncPause();
    void DecPause();
    void SetGameTime(uint32_t time);

    // Work of the floors above the task tree that runs before each walk of it: in the game, the
    // network throttle and then the touch translation before every tick, the throttle before
    // every frame walk. The game module sets both when it queues the game's classes.
    static inline void (*s_pfnBeforeTick)() = nullptr;
    static inline void (*s_pfnBeforeFrame)() = nullptr;

    // Ask for a save or load of the groups' state blocks at the end of the next tick. The
    // buffer holds size bytes, which must be GetSnapshotSize(groups) then. E_FAIL while any
    // request is pending (the two kinds share their fields); E_INVALIDARG for a size that
    // does not fit the tree now; E_POINTER without a buffer. A save whose tree changed size
    // by the end of the tick asks pfnBuffer for a buffer of the new size (refused without).
    HRESULT RequestSnapshot(uint8_t groups, uint8_t* pBuffer, uint32_t size, SnapshotDoneFn pfnDone, void* pData,
                            SnapshotBufferFn pfnBuffer = nullptr);
    HRESULT RequestRestore(uint8_t groups, uint8_t* pBuffer, uint32_t size, SnapshotDoneFn pfnDone, void* pData);
    bool IsRequestPending() const { return m_uRequests != 0; }
    // Whether a restore of the buffer would be carried out now: its size fits the tree, every
    // block passes its task's check and the random record is one the generator takes. E_INVALIDARG
    // for the size, E_FAIL (with the task's class in the log) for a block, E_POINTER without a buffer.
    HRESULT CheckBlocks(uint8_t groups, const uint8_t* pBuffer, uint32_t size);
    // Withdraws the pending request; its completion is never called.
    void CancelRequest() { FinishRequest(); }
    uint32_t GetSnapshotSize(uint8_t groups);
    // Diagnostic: prints where two snapshots of the groups differ.
    void CompareSnapshots(uint8_t groups, const uint8_t* pA, uint32_t sizeA, const uint8_t* pB, uint32_t sizeB);

    TaskObject* m_pRoot = nullptr;
    uint32_t m_uTickTime = 0;
    uint32_t m_uGameTime = 0;
    // The game time that passed while the world stood frozen (ms).
    uint32_t m_uFrozenTime = 0;
    uint32_t m_uLastEngineTime = 0;
    uint32_t m_uFrameTime = 0;
    uint32_t m_uRequests = 0;  // bit 0 snapshot, bit 1 restore
    int32_t m_nPauseCount = 0;
    // Set by the front end when it adds to the tree; cleared after each tick's walk.
    uint8_t m_bTreeChanged = 0;
    uint8_t m_uRequestGroups = 0;
    uint8_t* m_pCursor = nullptr;
    SnapshotDoneFn m_pfnDone = nullptr;
    void* m_pDoneData = nullptr;

private:
    enum class Walk { kTick, kFrame };
    template <Walk kind>
    void WalkTree(TaskObject* pTask);
    // Pre-order over every task of the tree, suspended ones included.
    template <class Fn>
    void ForEachTask(TaskObject* pTask, Fn&& fn);
    template <class Fn>
    void ForEachInGroups(uint8_t groups, Fn&& fn);
    void SaveBlocks(uint8_t groups, uint8_t* pBuffer);
    HRESULT RestoreBlocks(uint8_t groups, uint8_t* pBuffer, uint32_t size);
    HRESULT Request(uint32_t kind, uint8_t groups, uint8_t* pBuffer, uint32_t size, SnapshotDoneFn pfnDone, void* pData,
                    SnapshotBufferFn pfnBuffer);
    void FinishRequest();

    uint32_t m_uRequestSize = 0;
    SnapshotBufferFn m_pfnBuffer = nullptr;
    uint32_t m_uWalk = 0;  // stamp of the current tree walk
};

// The one game task service (null while none lives).
extern TaskMan* g_pTaskMan;

// Nest loading work done inside a tick: the first push sets the engine's update phase to
// idle, the last pop gives it back.
void PushLoadingPhase();
void PopLoadingPhase();
