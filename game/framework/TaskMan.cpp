/*
 * Runs the task tree from two engine calls: TimedUpdate advances the clocks by 20 ms and walks the
 * tree, and FrameUpdate walks it with frame time. RequestSnapshot and RequestRestore queue a save
 * or restore, which TimedUpdate carries out once its walk has ended. A snapshot holds the random
 * generator's record, the game time and then the state blocks in tree order, without ids or
 * lengths, so saving, checking, loading and comparing depend on the same tree shape and groups.
 * The links to a first child and next sibling own references, which the add and remove methods
 * keep balanced.
 */
#include "game/framework/TaskMan.h"

#include <cstring>

#include "src/app/AppRandom.h"
#include "src/app/TaskManager.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_TaskMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x02);

QIM_BEGIN_INTERFACE_MAP(TaskMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(TaskMan, Service, &CLSID_TaskMan, nullptr)

TaskMan* g_pTaskMan = nullptr;

namespace {

constexpr uint32_t kRequestSnapshot = 1;
constexpr uint32_t kRequestRestore = 2;

void SetUpdatePhase(uint32_t phase)
{
    if (g_pTaskManager)
        g_pTaskManager->SetPhase(phase);
    else
        g_uUpdatePhase = phase;
}

int32_t s_nLoadingDepth = 0;
uint32_t s_uSavedPhase = kPhaseIdle;

}  // namespace

TaskMan::TaskMan() { g_pTaskMan = this; }

TaskMan::~TaskMan()
{
    // Cleared while g_pTaskMan is still set, so a task's Shutdown can reach the service through
    // it.
    ClearRoot();
    if (g_pTaskMan == this) g_pTaskMan = nullptr;
}

// A task is walked at most once per walk: after a task was removed under the walk, it goes
// on from the start of the parent's list past every task this walk has reached, so a task
// removing itself or its siblings never ends the walk early or updates a task twice.
template <TaskMan::Walk kind>
void TaskMan::WalkTree(TaskObject* pTask)
{
    pTask->m_uWalkStamp = m_uWalk;
    // The flag is tested before the update, so a task that suspends itself in Update still has its
    // children walked this time.
    if (pTask->m_bSuspended) return;
    if constexpr (kind == Walk::kTick)
        pTask->Update(m_uGameTime);
    else
        pTask->FrameUpdate(m_uFrameTime);
    auto unvisited = [this](TaskObject* p) {
        while (p && p->m_uWalkStamp == m_uWalk) p = p->m_pSibling;
        return p;
    };
    TaskObject* child = unvisited(pTask->m_pChild);  // read after the update: new children count
    while (child) {
        // The walk's reference: a plain count change, and a real release only when the task
        // was dropped from the tree meanwhile.
        ++child->m_uRefCount;
        WalkTree<kind>(child);
        // With children A, B and C, suppose B removes itself: its parent is no longer pTask, so
        // the search restarts at A, passes it by its stamp and goes on with C.
        TaskObject* next = unvisited(child->m_pParent == pTask ? child->m_pSibling : pTask->m_pChild);
        // Zero means the tree dropped the child during its update. The count is put back to one so
        // that Release sees the last reference go.
        if (--child->m_uRefCount == 0) {
            ++child->m_uRefCount;
            child->Release();
        }
        child = next;
    }
}

// Visits pTask, its later siblings and their subtrees. No references or stamps protect this loop,
// so fn must not remove tasks.
template <class Fn>
void TaskMan::ForEachTask(TaskObject* pTask, Fn&& fn)
{
    for (; pTask; pTask = pTask->m_pSibling) {
        fn(pTask);
        ForEachTask(pTask->m_pChild, fn);
    }
}

template <class Fn>
void TaskMan::ForEachInGroups(uint8_t groups, Fn&& fn)
{
    if (!m_pRoot) return;
    auto visit = [&](TaskObject* t) {
        if (t->m_uGroups & groups) fn(t);
    };
    visit(m_pRoot);
    ForEachTask(m_pRoot->m_pChild, visit);
}

uint32_t TaskMan::TimedUpdate(uint32_t)
{
    if (s_pfnBeforeTick) s_pfnBeforeTick();
    // A pause stops the game clock but not the walk: tasks are still updated, with an unchanged
    // game time.
    if (m_nPauseCount == 0) m_uGameTime += kGameTickMs;
    m_uTickTime += kGameTickMs;
    if (m_pRoot) {
        // Zero is skipped when the counter wraps, since a new task carries stamp 0 and would pass
        // for one already visited.
        if (++m_uWalk == 0) m_uWalk = 1;
        TaskObject* root = m_pRoot;
        // An update may replace or clear the root; this reference keeps the object alive until the
        // walk returns.
        root->AddRef();
        WalkTree<Walk::kTick>(root);
        root->Release();
    }
    m_bTreeChanged = 0;
    // Tested after the walk, so a request made by a task's Update is carried out in this same
    // tick, paused or not.
    if (m_uRequests) {
        HRESULT hr;
        if (m_uRequests & kRequestRestore) {
            hr = RestoreBlocks(m_uRequestGroups, m_pCursor, m_uRequestSize);
        } else {
            hr = S_OK;
            const uint32_t size = GetSnapshotSize(m_uRequestGroups);
            // A tree of three plain TaskObjects needs 28 + 3 = 31 bytes. If a fourth joined after
            // the request, the size is 32 and m_pfnBuffer must supply a new buffer.
            if (size != m_uRequestSize) {
                m_pCursor = m_pfnBuffer ? m_pfnBuffer(m_pDoneData, size) : nullptr;
                if (!m_pCursor) {
                    WriteDebugOutputF("TaskMan: snapshot refused, the tree changed size since it was requested\n");
                    hr = E_INVALIDARG;
                }
            }
            if (hr == S_OK) SaveBlocks(m_uRequestGroups, m_pCursor);
        }
        // Cleared before the completion call, which may ask for the next request.
        SnapshotDoneFn done = m_pfnDone;
        void* data = m_pDoneData;
        FinishRequest();
        if (done) done(data, hr);
    }
    return kGameTickMs;
}

uint32_t TaskMan::FrameUpdate(uint32_t engineTime)
{
    if (s_pfnBeforeFrame) s_pfnBeforeFrame();
    // The difference is added because DecPause and SetGameTime move the frame clock on their own.
    // Engine times 1000 and then 1016 add 16, and the unsigned difference stays right when the
    // engine time wraps.
    m_uFrameTime += engineTime - m_uLastEngineTime;
    m_uLastEngineTime = engineTime;
    if (m_pRoot) {
        if (++m_uWalk == 0) m_uWalk = 1;
        TaskObject* root = m_pRoot;
        root->AddRef();
        WalkTree<Walk::kFrame>(root);
        root->Release();
    }
    return 0;
}

HRESULT TaskMan::HandleMessage(Message* pMessage)
{
    HRESULT hr = Service::HandleMessage(pMessage);
    if (pMessage->m_uId != kMsgTaskBirth) return hr;
    if (QIM_FAILED(hr)) return E_FAIL;
    m_uRequests = 0;
    if (TaskObject* root = m_pRoot) {
        m_pRoot = nullptr;
        root->Release();
    }
    m_uTickTime = m_uGameTime = m_uLastEngineTime = m_uFrameTime = 0;
    m_nPauseCount = 0;
    FinishRequest();
    return hr;
}

void TaskMan::SetRoot(TaskObject* pTask)
{
    if (pTask) {
        pTask->Init();
        pTask->AddRef();
    }
    TaskObject* old = m_pRoot;
    m_pRoot = pTask;
    // Drops the old tree by reference alone; unlike ClearRoot, this calls no Shutdown on the
    // children.
    if (old) old->Release();
}

void TaskMan::ClearRoot()
{
    if (!m_pRoot) return;
    RemoveChildTasks(m_pRoot);
    TaskObject* root = m_pRoot;
    m_pRoot = nullptr;
    root->Release();
}

HRESULT TaskMan::AddTask(TaskObject* pParent, TaskObject* pTask)
{
    if (!pParent || !pTask) return E_POINTER;
    // A task in a list would bring its old siblings along, and one added twice would make
    // the list a loop; a parent below the task would make the tree a cycle.
    if (pTask->m_pParent || pTask->m_pSibling || pTask == m_pRoot) return E_INVALIDARG;
    for (TaskObject* p = pParent; p; p = p->m_pParent)
        if (p == pTask) return E_INVALIDARG;
    // Appending keeps the existing siblings' blocks in order, and a walk still busy with this
    // parent's children reaches the new task too.
    TaskObject** link = &pParent->m_pChild;
    while (*link) link = &(*link)->m_pSibling;
    pTask->AddRef();
    *link = pTask;
    pTask->m_pParent = pParent;
    return S_OK;
}

void TaskMan::RemoveChildTasks(TaskObject* pTask)
{
    if (!pTask) return;
    TaskObject* child = pTask->m_pChild;
    if (child) child->AddRef();
    while (child) {
        TaskObject* next = child->m_pSibling;
        if (next) next->AddRef();  // carried into the next round
        RemoveChildTasks(child);   // the deepest tasks are shut down first
        child->Shutdown();
        // Read again because Shutdown may have changed the list. The child gives up its reference
        // to the next task here, which lives on through the loop's own.
        if (TaskObject* link = child->m_pSibling) {
            child->m_pSibling = nullptr;
            link->Release();
        }
        child->m_pParent = nullptr;
        child->Release();
        child = next;
    }
    if (TaskObject* first = pTask->m_pChild) {
        pTask->m_pChild = nullptr;
        first->Release();
    }
}

void TaskMan::RemoveTask(TaskObject* pParent, TaskObject* pTask)
{
    if (!pTask) return;
    pTask->AddRef();
    RemoveChildTasks(pTask);
    pTask->Shutdown();
    // Tested after Shutdown, which may have unlinked the task already. The search below relies on
    // the task being in this parent's list.
    if (pParent && pTask->m_pParent == pParent) {
        TaskObject** link = &pParent->m_pChild;
        while (*link != pTask) link = &(*link)->m_pSibling;
        // The list keeps the removed task's sibling: the reference moves with the link.
        *link = pTask->m_pSibling;
        pTask->m_pSibling = nullptr;
        pTask->m_pParent = nullptr;
        pTask->Release();  // the list's reference
    }
    pTask->Release();
}

void TaskMan::IncPause() { ++m_nPauseCount; }

void TaskMan::DecPause()
{
    if (m_nPauseCount == 0) return;
    // After two IncPause calls the second DecPause resumes. The frame clock, which ran on
    // meanwhile, is set to the game clock.
    if (--m_nPauseCount == 0) m_uFrameTime = m_uGameTime;
}

void TaskMan::SetGameTime(uint32_t time)
{
    m_uGameTime = time;
    m_uFrameTime = time;
}

HRESULT TaskMan::RequestSnapshot(uint8_t groups, uint8_t* pBuffer, uint32_t size, SnapshotDoneFn pfnDone, void* pData,
                                 SnapshotBufferFn pfnBuffer)
{
    return Request(kRequestSnapshot, groups, pBuffer, size, pfnDone, pData, pfnBuffer);
}

HRESULT TaskMan::RequestRestore(uint8_t groups, uint8_t* pBuffer, uint32_t size, SnapshotDoneFn pfnDone, void* pData)
{
    return Request(kRequestRestore, groups, pBuffer, size, pfnDone, pData, nullptr);
}

HRESULT TaskMan::Request(uint32_t kind, uint8_t groups, uint8_t* pBuffer, uint32_t size, SnapshotDoneFn pfnDone,
                         void* pData, SnapshotBufferFn pfnBuffer)
{
    if (!pBuffer) return E_POINTER;
    if (m_uRequests) return E_FAIL;
    // An early refusal; the size is compared again when the tick serves the request.
    if (size != GetSnapshotSize(groups)) return E_INVALIDARG;
    m_uRequests = kind;
    m_uRequestGroups = groups;
    // The bytes are not copied, so the buffer must stay valid until the request is completed or
    // withdrawn.
    m_pCursor = pBuffer;
    m_uRequestSize = size;
    m_pfnDone = pfnDone;
    m_pDoneData = pData;
    m_pfnBuffer = pfnBuffer;
    return S_OK;
}

void TaskMan::FinishRequest()
{
    m_uRequests = 0;
    m_pCursor = nullptr;
    m_uRequestSize = 0;
    m_pfnBuffer = nullptr;
    m_pfnDone = nullptr;
    m_pDoneData = nullptr;
}

uint32_t TaskMan::GetSnapshotSize(uint8_t groups)
{
    uint32_t size = kSnapshotHeaderSize;
    ForEachInGroups(groups, [&](TaskObject* t) { size += t->GetStateSize(); });
    return size;
}

void TaskMan::SaveBlocks(uint8_t groups, uint8_t* pBuffer)
{
    const LogicRandomState random = GetLogicRandomState();
    std::memcpy(pBuffer, &random, sizeof(random));
    std::memcpy(pBuffer + sizeof(random), &m_uGameTime, sizeof(uint32_t));
    uint8_t* cursor = pBuffer + kSnapshotHeaderSize;
    // The cursor moves by SaveState's result, while CheckBlocks steps by GetStateSize. The two
    // must agree, or the later blocks are read from the wrong place.
    ForEachInGroups(groups, [&](TaskObject* t) { cursor += t->SaveState(cursor); });
}

// Every block is checked before anything changes, so a bad snapshot (from a peer or a file)
// leaves the tree, the clocks and the random generator as they were.
HRESULT TaskMan::CheckBlocks(uint8_t groups, const uint8_t* pBuffer, uint32_t size)
{
    if (size != GetSnapshotSize(groups)) {
        WriteDebugOutputF("TaskMan: restore refused, %u bytes for a tree of %u\n", size, GetSnapshotSize(groups));
        return E_INVALIDARG;
    }
    if (!pBuffer) return E_POINTER;
    const char* pBadClass = nullptr;
    const uint8_t* cursor = pBuffer + kSnapshotHeaderSize;
    ForEachInGroups(groups, [&](TaskObject* t) {
        if (!pBadClass && !t->CheckState(cursor)) pBadClass = t->GetClass()->GetName();
        cursor += t->GetStateSize();
    });
    LogicRandomState random;
    std::memcpy(&random, pBuffer, sizeof(random));
    // The record is tested by setting it for a moment, so the current state is kept and put back
    // whatever the outcome.
    const LogicRandomState current = GetLogicRandomState();
    if (!pBadClass && QIM_FAILED(SetLogicRandomState(random))) pBadClass = "the logic random generator";
    SetLogicRandomState(current);
    if (pBadClass) {
        WriteDebugOutputF("TaskMan: restore refused, bad state block of %s\n", pBadClass);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT TaskMan::RestoreBlocks(uint8_t groups, uint8_t* pBuffer, uint32_t size)
{
    if (const HRESULT hr = CheckBlocks(groups, pBuffer, size); QIM_FAILED(hr)) return hr;
    LogicRandomState random;
    std::memcpy(&random, pBuffer, sizeof(random));
    // Each pass covers the whole tree before the next begins, so PostRestore can count on the
    // other tasks being loaded. Tasks must not come or go in between, as blocks are found by
    // position.
    ForEachInGroups(groups, [](TaskObject* t) { t->PreRestore(); });
    SetLogicRandomState(random);
    uint32_t time;
    std::memcpy(&time, pBuffer + sizeof(random), sizeof(time));
    SetGameTime(time);
    const uint8_t* cursor = pBuffer + kSnapshotHeaderSize;
    ForEachInGroups(groups, [&](TaskObject* t) { cursor += t->LoadState(cursor); });
    ForEachInGroups(groups, [](TaskObject* t) { t->PostRestore(); });
    return S_OK;
}

void TaskMan::CompareSnapshots(uint8_t groups, const uint8_t* pA, uint32_t sizeA, const uint8_t* pB, uint32_t sizeB)
{
    if (!pA || !pB || sizeA < kSnapshotHeaderSize || sizeB < kSnapshotHeaderSize) return;
    if (std::memcmp(pA, pB, sizeof(LogicRandomState)) != 0) {
        for (auto [tag, p] : {std::pair{"SnapA", pA}, std::pair{"SnapB", pB}}) {
            LogicRandomState r;
            std::memcpy(&r, p, sizeof(r));
            WriteDebugOutputF("\t\t %d %s m_nBank %d m_nRept %d m_aBuff %d %d %d\n", static_cast<int>(r.uCount), tag, r.iBank, r.iRept,
                  static_cast<int>(r.auWords[0]), static_cast<int>(r.auWords[1]), static_cast<int>(r.auWords[2]));
        }
    }
    uint32_t timeA, timeB;
    std::memcpy(&timeA, pA + sizeof(LogicRandomState), 4);
    std::memcpy(&timeB, pB + sizeof(LogicRandomState), 4);
    if (timeA != timeB)
        WriteDebugOutputF("t1 %d, t2 %d - %d diff\n", static_cast<int>(timeA), static_cast<int>(timeB),
              static_cast<int>(timeA - timeB));
    uint32_t offset = kSnapshotHeaderSize;
    ForEachInGroups(groups, [&](TaskObject* t) {
        const uint32_t n = t->GetStateSize();
        // The sums are made in 64 bits, since a 32-bit sum could wrap and pass the size test.
        if (uint64_t{offset} + n <= sizeA && uint64_t{offset} + n <= sizeB && std::memcmp(pA + offset, pB + offset, n) != 0)
            t->ReportStateDiff(pA + offset, pB + offset);
        offset += n;
    });
}

void PushLoadingPhase()
{
    if (s_nLoadingDepth++ == 0) {
        // Saved by the outermost push alone; an inner push would save the idle phase and lose the
        // real one.
        s_uSavedPhase = g_uUpdatePhase;
        SetUpdatePhase(kPhaseIdle);
    }
}

void PopLoadingPhase()
{
    // A pop without a push is ignored. A negative depth would keep the next push from setting the
    // idle phase.
    if (s_nLoadingDepth == 0) return;
    if (--s_nLoadingDepth == 0) SetUpdatePhase(s_uSavedPhase);
}
