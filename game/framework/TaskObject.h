// Every object of the game is a task object: it sits in the one game task tree (first child,
// next sibling), gets a call every 20 ms tick and every drawn frame, and saves and restores a
// fixed-size state block for the game snapshots. The tree is run by TaskMan.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "src/app/XTaskClasses.h"
#include "src/core/object/QimClass.h"
#include "src/core/serial/IXSerializable.h"

QIM_DECLARE_GUID(CLSID_TaskObject);

// Snapshot groups (bits of m_uGroups): replays, and turn, save and network snapshots.
constexpr uint8_t kTaskGroupReplay = 1;
constexpr uint8_t kTaskGroupTurn = 2;

// The constant word that fills the unused and guard words of state blocks.
constexpr uint32_t kStateGuardWord = 0xC01EE10Cu;

// GetTaskFlags answers.
constexpr uint32_t kTaskFlagsLogic = 2;
constexpr uint32_t kTaskFlagsDrawing = 4;

class TaskObject : public QimObject<IXSerializable, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TaskObject)
public:
    TaskObject();
    ~TaskObject();

    HRESULT Write(IXObjectOutputStream*) override { return E_NOTIMPL; }
    HRESULT Read(IXObjectInputStream*) override { return E_NOTIMPL; }

    // Game time; called once per 20 ms tick. The result is not used.
    virtual uint32_t Update(uint32_t gameTime);
    // Frame time; called once per drawn frame.
    virtual uint32_t FrameUpdate(uint32_t frameTime);
    virtual void HandleInput(uint32_t gameTime, uint32_t flags, uint32_t extra);
    virtual uint32_t GetTaskFlags();
    // Called by the creator after construction and before the task is added.
    virtual void Init();
    // Called when the task is removed from the tree.
    virtual void Shutdown();
    // A class with state writes its own block and then its base's behind it, returning the
    // total, which is exactly GetStateSize.
    virtual uint32_t SaveState(uint8_t* pBuffer);
    virtual uint32_t LoadState(const uint8_t* pBuffer);
    // Whether a block that LoadState would read is one this class can take: counts and
    // indices within their tables. Asked of every task before a restore changes anything.
    // Classes check their own part and then ask their base about the rest.
    virtual bool CheckState(const uint8_t* pBuffer);
    virtual void ReportStateDiff(const uint8_t* pA, const uint8_t* pB);
    virtual void PreRestore();
    virtual void PostRestore();
    virtual void SpareHook1();
    virtual void SpareHook2();
    virtual uint32_t GetStateSize();

    TaskObject* GetFirstChild() const { return m_pChild; }
    TaskObject* GetNextSibling() const { return m_pSibling; }
    TaskObject* GetParent() const { return m_pParent; }

    // 1: the task and its subtree get no tick and no frame update.
    uint8_t m_bSuspended = 0;
    // Snapshot groups the task belongs to (kTaskGroupReplay | kTaskGroupTurn by default).
    uint8_t m_uGroups = kTaskGroupReplay | kTaskGroupTurn;

private:
    friend class TaskMan;

    TaskObject* m_pChild = nullptr;    // holds a reference
    TaskObject* m_pSibling = nullptr;  // holds a reference
    // The task whose child list holds this one (no reference): lets the tree refuse a task
    // that is linked already and lets a walk go on after a task was removed under it.
    TaskObject* m_pParent = nullptr;
    uint32_t m_uWalkStamp = 0;  // the last tree walk that reached this task
};

// The factory of every task class: the memory of the whole object is filled with 0xFA before
// the constructors run, so a field that no constructor sets reads as 0xFA bytes.
template <class C>
IUnknown* QimCreateTaskObject()
{
    void* mem = QimNew(static_cast<int32_t>(sizeof(C)));
    if (!mem) return nullptr;
    std::memset(mem, 0xFA, sizeof(C));
    C* p = new (mem) C;  // default-initialised: nothing is zeroed over the fill
    QimClass::LinkInstance(C::GetClassObject(), p);
    return QimIdentity(p);
}

// Task classes of the game: entity class objects (kind 9) with the task factory.
#define QIM_IMPLEMENT_TASK_CLASS(Class, Parent, pClassId)                                              \
    QIM_IMPLEMENT_CLASS_EX(XEntityClass, Class, Parent, pClassId, kClassKindEntity, nullptr,           \
                           &QimCreateTaskObject<Class>, nullptr, 0)

// Creates a task object by class id: count 0, as every creation by class id; null when the
// class id names no task object class.
TaskObject* CreateTaskObject(const GUID& clsid);

// State blocks are plain bytes in the snapshot buffer, read and written without alignment.
template <class Block>
void WriteStateBlock(uint8_t* pBuffer, const Block& block)
{
    static_assert(std::is_trivially_copyable_v<Block>);
    std::memcpy(pBuffer, &block, sizeof(Block));
}
template <class Block>
Block ReadStateBlock(const uint8_t* pBuffer)
{
    static_assert(std::is_trivially_copyable_v<Block>);
    Block block;
    std::memcpy(&block, pBuffer, sizeof(Block));
    return block;
}
