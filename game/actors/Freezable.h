// A match object that a freeze of the whole world (a turn-based hot seat waiting for the
// player) can stop. Freezing puts the object to sleep only when it is awake, and then marks
// it; ending the freeze wakes only what carries the mark, so an object asleep by its own
// rules stays asleep. The host provides its suspension (m_bSuspended), Sleep, Wake and the
// byte that keeps the mark (FreezeMark).
#pragma once
#include <cstdint>

template <class Host>
class Freezable {
public:
    void Freeze()
    {
        Host& host = static_cast<Host&>(*this);
        if (host.m_bSuspended) return;
        host.Sleep();
        host.FreezeMark() = 1;
    }
    void Unfreeze()
    {
        Host& host = static_cast<Host&>(*this);
        if (!host.FreezeMark()) return;
        host.Wake();
        host.FreezeMark() = 0;
    }
};
