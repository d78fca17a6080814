// Storage for a static object that is built on first use and never destroyed at program exit.
// Engine registries and class objects are torn down by the engine's shut-down instead, so the
// unspecified order of exit-time destructors across files never matters.
#pragma once
#include <new>
#include <utility>

template <class T>
class QimNoDestroy {
public:
    template <class... Args>
    explicit QimNoDestroy(Args&&... args) { new (m_storage) T(std::forward<Args>(args)...); }
    QimNoDestroy(const QimNoDestroy&) = delete;
    QimNoDestroy& operator=(const QimNoDestroy&) = delete;
    T* get() { return std::launder(reinterpret_cast<T*>(m_storage)); }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};
