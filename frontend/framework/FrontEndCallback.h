// Front-end callbacks: small counted delegates that bind an object and one of its member
// functions (with bound arguments) and carry the id and value their widget fired them with.
// Firing never runs one: Trigger stores the id and value and queues the callback on the
// front-end manager, which runs it on its next tick, outside the window walk that fired it.
// Every callback lives in a 64-byte block of the callback pool; none holds a reference to its
// object, so whatever goes away drops the queued callbacks aimed at it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "frontend/framework/CallbackPool.h"
#include "game/framework/TaskObject.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

class FrontEndCallback {
public:
    FrontEndCallback();
    FrontEndCallback(const FrontEndCallback&) = delete;
    FrontEndCallback& operator=(const FrontEndCallback&) = delete;
    virtual ~FrontEndCallback() = default;

    // The block comes from the pool (the size is not looked at: every kind fits a block) and
    // goes back to it.
    static void* operator new(std::size_t size);
    static void operator delete(void* p);

    // Stores the id (sharing the string) and the value, then queues the callback.
    virtual void Trigger(const XString& id, int32_t value);
    virtual void execute() = 0;
    // Whether running it would call into the task: a window or screen that goes away drops
    // the queued callbacks aimed at it.
    virtual bool IsAimedAt(const TaskObject* pTask) const = 0;

    // The new count.
    int32_t AddRef() { return ++m_nRefCount; }
    // The new count; at 0 the callback is destroyed and its block goes back to the pool.
    int32_t Release();

    void SetIdAndValue(const XString& id, int32_t value)
    {
        m_Id = id;
        m_nValue = value;
    }
    const XString& GetId() const { return m_Id; }
    int32_t GetValue() const { return m_nValue; }
    int32_t GetRefCount() const { return m_nRefCount; }

private:
    XString m_Id;          // "NOT_SET" when made
    int32_t m_nValue = -1;
    int32_t m_nRefCount = 0;
};

namespace GenericCallback {

// Only an object that is a task can be the task.
template <class T>
bool IsTask(const T* pObject, const TaskObject* pTask)
{
    if constexpr (std::is_base_of_v<TaskObject, T>)
        return pObject && static_cast<const TaskObject*>(pObject) == pTask;
    else
        return false;
}

// Calls a member of the object that takes nothing.
template <class T>
class ZeroParam : public FrontEndCallback {
public:
    using Method = void (T::*)();
    static QimPtr<FrontEndCallback> Make(T* pObject, Method pfnMethod) { return new ZeroParam(pObject, pfnMethod); }
    void execute() override { (m_pObject->*m_pfnMethod)(); }
    bool IsAimedAt(const TaskObject* pTask) const override { return IsTask(m_pObject, pTask); }

private:
    ZeroParam(T* pObject, Method pfnMethod) : m_pObject(pObject), m_pfnMethod(pfnMethod)
    {
        static_assert(sizeof(ZeroParam) <= kCallbackBlockSize);
    }
    T* m_pObject;
    Method m_pfnMethod;
};

// Calls a member with one bound argument (one 64-bit slot).
template <class T, class A>
class OneParam : public FrontEndCallback {
public:
    using Method = void (T::*)(A);
    static QimPtr<FrontEndCallback> Make(T* pObject, A argument, Method pfnMethod)
    {
        return new OneParam(pObject, argument, pfnMethod);
    }
    void execute() override { (m_pObject->*m_pfnMethod)(m_Argument); }
    bool IsAimedAt(const TaskObject* pTask) const override { return IsTask(m_pObject, pTask); }

private:
    OneParam(T* pObject, A argument, Method pfnMethod) : m_pObject(pObject), m_Argument(argument), m_pfnMethod(pfnMethod)
    {
        static_assert(sizeof(A) <= 8);
        static_assert(sizeof(OneParam) <= kCallbackBlockSize);
    }
    T* m_pObject;
    A m_Argument;
    Method m_pfnMethod;
};

// Calls a member with two bound arguments, a 32-bit and a 64-bit one: the whole block.
template <class T, class A, class B>
class TwoParam : public FrontEndCallback {
public:
    using Method = void (T::*)(A, B);
    static QimPtr<FrontEndCallback> Make(T* pObject, A first, B second, Method pfnMethod)
    {
        return new TwoParam(pObject, first, second, pfnMethod);
    }
    void execute() override { (m_pObject->*m_pfnMethod)(m_First, m_Second); }
    bool IsAimedAt(const TaskObject* pTask) const override { return IsTask(m_pObject, pTask); }

private:
    TwoParam(T* pObject, A first, B second, Method pfnMethod)
        : m_pObject(pObject), m_First(first), m_Second(second), m_pfnMethod(pfnMethod)
    {
        static_assert(sizeof(A) <= 4 && sizeof(B) <= 8);
        static_assert(sizeof(TwoParam) <= kCallbackBlockSize);
    }
    T* m_pObject;
    A m_First;
    B m_Second;
    Method m_pfnMethod;
};

// Calls a member with the characters of the callback's own id: the id of its last trigger.
template <class T>
class ParamId : public FrontEndCallback {
public:
    using Method = void (T::*)(const char*);
    static QimPtr<FrontEndCallback> Make(T* pObject, Method pfnMethod) { return new ParamId(pObject, pfnMethod); }
    void execute() override { (m_pObject->*m_pfnMethod)(GetId().c_str()); }
    bool IsAimedAt(const TaskObject* pTask) const override { return IsTask(m_pObject, pTask); }

private:
    ParamId(T* pObject, Method pfnMethod) : m_pObject(pObject), m_pfnMethod(pfnMethod)
    {
        static_assert(sizeof(ParamId) <= kCallbackBlockSize);
    }
    T* m_pObject;
    Method m_pfnMethod;
};

// Runs two callbacks, the first and then the second. It is queued once, and hands its id and
// value to both halves when triggered; it is aimed at whatever either half is aimed at.
class TwinCallback : public FrontEndCallback {
public:
    static QimPtr<FrontEndCallback> Make(const QimPtr<FrontEndCallback>& pFirst, const QimPtr<FrontEndCallback>& pSecond);
    void Trigger(const XString& id, int32_t value) override;
    void execute() override;
    bool IsAimedAt(const TaskObject* pTask) const override;

private:
    TwinCallback(const QimPtr<FrontEndCallback>& pFirst, const QimPtr<FrontEndCallback>& pSecond);
    // Released second first, as the members go in reverse order.
    QimPtr<FrontEndCallback> m_pFirst;
    QimPtr<FrontEndCallback> m_pSecond;
};

}  // namespace GenericCallback
