// The commentary line: the one line of text near the top of the match screen on which the HUD
// comments on kills, drownings, crate drops, sudden death, turn starts and any message the game
// sends. Texts queue up and come one at a time: each slides down into view, rests 2000 ms and
// slides back up, then the next one comes. The random variant of a commentary is drawn from the
// logic generator whether or not the text is shown, so that devices showing different boxes
// still draw alike.
#pragma once
#include <cstdint>

#include "game/hud/HudSpriteRecord.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

class HudCommentaryLine {
public:
    static constexpr uint32_t kQueueSize = 4;
    static constexpr uint32_t kRestMs = 2000;
    static constexpr uint32_t kKinds = 21;
    static constexpr uint32_t kVariants = 5;
    static constexpr uint32_t kWaterDeathTexts = 19;
    static constexpr float kX = 240.0f, kY = 255.0f;
    // Above the screen's top edge, where a text comes from and goes to.
    static constexpr float kOutOffset = 25.0f;
    static constexpr float kSlideRate = 0.25f, kFlushRate = 0.9f;
    static constexpr float kScale = 20.0f, kMinScale = 10.0f, kMaxWidth = 440.0f;
    // The key prefixes of the commentary kinds.
    static const char* const kPrefixes[kKinds];

    // Empties the queue and makes the hidden text; shadows off drops the text's shadow.
    void Init(bool shadows = true);
    void Shutdown() {}
    // One tick at the game time.
    void Update(uint32_t now);
    // Shows the text with the current creature's and team's names filled in, fitted to the line.
    void Display(const char* pText);
    void SetVisible(bool visible);
    // Queues the text; a fifth drops the oldest.
    void Push(const XString& text);
    // Sends the shown text away fast and drops every waiting one.
    void Flush();
    void PushCommentary(int32_t kind, bool flush, bool allowed);
    void PushWaterDeath(const char* pName, bool allowed);
    // The key's text, or the key itself when it has none.
    void PushText(const char* pKey, bool flush);

    // The scale that fits a text of that width at scale 20 into the line.
    static float FitScale(float width);
    // The offset y at which a text rests: -10 below three rows of team bars, else -20; while the
    // bars are hidden the last one worked out.
    static float RestingOffset();

    const HudSpriteRecord& GetRecord() const { return m_Record; }
    uint32_t GetQueued() const { return m_uCount; }
    // The waiting text i (0 the oldest).
    const XString& GetQueuedText(uint32_t i) const { return m_aQueue[(m_uRead + i) % kQueueSize]; }
    const XString& GetShownText() const { return m_Shown; }
    uint32_t GetHideDeadline() const { return m_uHideDeadline; }
    float GetRestingOffset() const { return m_fRestingOffset; }
    XTextInstance* GetText() const { return m_pText.get(); }

private:
    // Slides the record from the slide start to the offset, which becomes the next start.
    void Slide(float endY, uint8_t endVisible, float rate);
    void PushKey(const char* pKey);

    float m_fSlideStart = 1.0f;
    float m_fRestingOffset = -10.0f;
    uint8_t m_uMoved = 0;
    uint32_t m_uHideDeadline = 0;
    HudSpriteRecord m_Record;
    XString m_aQueue[kQueueSize];
    uint32_t m_uCount = 0, m_uRead = 0, m_uWrite = 0;
    XString m_Shown;
    QimPtr<XTextInstance> m_pText;

    // Shared by every line: the resting offset last worked out while the team bars showed.
    static inline float s_fRowOffset = -10.0f;
};
