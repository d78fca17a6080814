// Single-threaded signals and slots. A listener derives from has_slots and connects one of its
// member functions to a signal; emitting calls the connected functions in connection order;
// destroying a listener disconnects it from every signal it was connected to.
#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace sigslot {

struct single_threaded {};

class signal_base;

template <class Policy = single_threaded>
class has_slots {
public:
    has_slots() = default;
    has_slots(const has_slots&) = delete;
    has_slots& operator=(const has_slots&) = delete;
    virtual ~has_slots() { disconnect_all(); }

    void disconnect_all();

    // Bookkeeping called by the signals.
    void signal_connect(signal_base* s)
    {
        if (std::find(m_signals.begin(), m_signals.end(), s) == m_signals.end()) m_signals.push_back(s);
    }
    void signal_disconnect(signal_base* s) { std::erase(m_signals, s); }

private:
    std::vector<signal_base*> m_signals;
};

class signal_base {
public:
    virtual ~signal_base() = default;
    virtual void slot_disconnect(has_slots<>* listener) = 0;
};

template <class Policy>
inline void has_slots<Policy>::disconnect_all()
{
    std::vector<signal_base*> signals;
    signals.swap(m_signals);
    for (signal_base* s : signals) s->slot_disconnect(this);
}

template <class... Args>
class signal_impl : public signal_base {
public:
    ~signal_impl() override { disconnect_all(); }

    template <class Dest>
    void connect(Dest* listener, void (Dest::*method)(Args...))
    {
        m_slots.push_back({listener, [listener, method](Args... a) { (listener->*method)(a...); }});
        listener->signal_connect(this);
    }

    void disconnect(has_slots<>* listener)
    {
        slot_disconnect(listener);
        listener->signal_disconnect(this);
    }

    void disconnect_all()
    {
        std::vector<Slot> slots;
        slots.swap(m_slots);
        for (Slot& s : slots) s.listener->signal_disconnect(this);
    }

    void emit(Args... args)
    {
        // A slot may disconnect itself or others while the signal is being emitted.
        std::vector<Slot> slots = m_slots;
        for (Slot& s : slots) {
            if (std::any_of(m_slots.begin(), m_slots.end(), [&](const Slot& t) { return t.listener == s.listener; }))
                s.call(args...);
        }
    }
    void operator()(Args... args) { emit(args...); }
    bool empty() const { return m_slots.empty(); }

    void slot_disconnect(has_slots<>* listener) override
    {
        std::erase_if(m_slots, [listener](const Slot& s) { return s.listener == listener; });
    }

private:
    struct Slot {
        has_slots<>* listener;
        std::function<void(Args...)> call;
    };
    std::vector<Slot> m_slots;
};

template <class Policy = single_threaded>
class signal0 : public signal_impl<> {};

template <class Arg, class Policy = single_threaded>
class signal1 : public signal_impl<Arg> {};

}  // namespace sigslot
