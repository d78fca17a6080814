// Slides HUD sprites: moves a record's offset from a start to an end, a fixed fraction of the
// remaining distance on every game tick, and gives the record its final visibility when it
// arrives. The team bars, the creature labels and the commentary line slide through it. The
// slides are presentation only: a snapshot holds none of them, and a restore first finishes them
// all.
#pragma once
#include <cstdint>

#include "game/framework/BaseManager.h"

QIM_DECLARE_GUID(CLSID_HudTransMan);

struct HudSpriteRecord;

class HudTransMan : public BaseManager {
    QIM_DECLARE_CLASS(HudTransMan)
public:
    static constexpr uint32_t kMaxTransitions = 128;

    HudTransMan();
    ~HudTransMan();

    // Starts a slide of the record, replacing its running one (the record first takes that
    // slide's end); the offsets become the start at once. The changed flag, when given, is set
    // on every tick the slide runs; a non-zero end visibility also shows the record on each
    // tick. On a full table the record goes straight to its end.
    void Start(HudSpriteRecord* pTarget, uint8_t endVisible, uint8_t* pChanged, float startX, float startY,
               float endX, float endY, float rate);
    // Puts the record at the end of its slide and ends it; its visible byte stays as it is.
    void Stop(HudSpriteRecord* pTarget);
    // Every slide covers its rate of the remaining way; returns 20.
    uint32_t Update(uint32_t gameTime) override;
    void Init() override;
    void Shutdown() override {}
    // Every target takes its end offset and the table empties.
    void PreRestore() override;

    uint32_t GetCount() const { return m_uCount; }
    bool IsSliding(const HudSpriteRecord* pTarget) const { return Find(pTarget) < m_uCount; }

private:
    struct Transition {
        float startX, startY;
        float endX, endY;
        HudSpriteRecord* pTarget;
        uint8_t* pChanged;
        uint8_t endVisible;
        float rate;
    };
    uint32_t Find(const HudSpriteRecord* pTarget) const;
    // The target takes the end offset and the last slide moves into this slot.
    void Finish(uint32_t i);

    Transition m_aTransitions[kMaxTransitions] = {};
    uint32_t m_uCount = 0;
};

// The transition manager while one lives, else null.
extern HudTransMan* g_pHudTransMan;
