// The root of every engine task: an object that the task manager owns by handle, updates on a
// timed queue or once per frame and sends messages to. A task is also a publisher: listener
// nodes that other objects embed subscribe to it and hear the messages it publishes.
#pragma once
#include "src/app/Message.h"
#include "src/core/object/QimClass.h"
#include "src/core/serial/IXSerializable.h"

QIM_DECLARE_GUID(CLSID_BaseTask);

constexpr uint32_t kInvalidTaskHandle = 0xFFFFFFFFu;

// Results of the update slots: a delay in milliseconds to the next call, or one of these.
constexpr uint32_t kTaskStop = 0xFFFFFFFFu;  // leave the queue or list the call came from
constexpr uint32_t kTaskEveryFrame = 0;      // stay in (or move to) the per-frame list

// Bits of GetUpdateFlags.
constexpr uint32_t kTaskTimed = 2;
constexpr uint32_t kTaskPerFrame = 4;

class BaseTask;

// Called with the listener's target and the published message.
using TaskListenerFn = HRESULT (*)(void* pTarget, Message* pMessage);

// A listener node, embedded in the subscribing object.
struct TaskListener {
    TaskListener* pNext = nullptr;
    TaskListener* pPrev = nullptr;
    BaseTask* pPublisher = nullptr;  // null while unsubscribed
    void* pTarget = nullptr;
    int32_t iValue = 0;  // kept for the subscriber; delivery does not pass it
    TaskListenerFn pfnMethod = nullptr;
};

class BaseTask : public QimObject<IXSerializable, QIM::OnHeap> {
    QIM_DECLARE_CLASS(BaseTask)
public:
    BaseTask();
    ~BaseTask();

    HRESULT Write(IXObjectOutputStream*) override { return E_NOTIMPL; }
    HRESULT Read(IXObjectInputStream*) override { return E_NOTIMPL; }
    virtual uint32_t Update(uint32_t time);
    virtual uint32_t TimedUpdate(uint32_t time);
    virtual uint32_t FrameUpdate(uint32_t time);
    virtual uint32_t GetUpdateFlags();
    // A negative result stops a broadcast. Subclasses handle their own ids and end here.
    virtual HRESULT HandleMessage(Message* pMessage);

    uint32_t GetHandle() const { return m_uHandle; }
    uint32_t GetSerial() const { return m_uSerial; }
    TaskListener* GetFirstListener() const { return m_pListeners; }

    // Whether the task's class is pClass or derives from it.
    bool IsKindOf(const QimClass* pClass) { return ClassDerivesFrom(GetClass(), pClass); }

private:
    friend HRESULT SubscribeCallback(BaseTask*, void*, TaskListener*, int32_t, TaskListenerFn);
    friend TaskListener* UnsubscribeCallback(TaskListener*);

    uint32_t m_uHandle = kInvalidTaskHandle;
    uint32_t m_uSerial;
    TaskListener* m_pListeners = nullptr;
};

// Creates a task by class id (count 0, as every creation by class id); null when the class
// id names no task class.
BaseTask* CreateTask(const GUID& clsid);

// Links the node at the head of the publisher's listeners; the node calls pfnMethod on the
// target. Without a method the target must be a task, and the node calls its HandleMessage.
HRESULT SubscribeCallback(BaseTask* pPublisher, void* pTarget, TaskListener* pNode, int32_t value,
                          TaskListenerFn pfnMethod);
HRESULT SubscribeCallback(BaseTask* pPublisher, BaseTask* pTarget, TaskListener* pNode, int32_t value);
// Unlinks the node from its publisher, if it has one, and clears its links.
TaskListener* UnsubscribeCallback(TaskListener* pNode);
// Calls every listener from the head; stops at the first negative result and returns it;
// otherwise the last result, 0 for no listeners.
HRESULT PublishMessage(BaseTask* pPublisher, Message* pMessage);
