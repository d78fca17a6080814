// A match object that a freeze of the whole world (a turn-based hot seat waiting for the
// player) can stop: ending that freeze wakes only what it put to sleep.
#pragma once

class Freezable {
public:
    void Freeze()
    {
        if (!m_bFrozen) m_bFrozen = m_bFrozenByWorld = true;
    }
    void Unfreeze()
    {
        if (m_bFrozenByWorld) m_bFrozen = m_bFrozenByWorld = false;
    }
    bool IsFrozen() const { return m_bFrozen; }
    // Frozen by the object's own rules, which a world freeze leaves as they are.
    void SetFrozen(bool frozen)
    {
        m_bFrozen = frozen;
        m_bFrozenByWorld = false;
    }

private:
    bool m_bFrozen = false;
    bool m_bFrozenByWorld = false;
};
