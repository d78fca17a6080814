// XAnimScheduler: plays the clips of one XAnimInstance over time. A caller plays a clip now or
// after a delay, once or looping, at a speed and with a fade length; clips that animate the
// same targets cross-fade (the newcomer fades in while the others fade out, their weights
// adding up to 1), and each update sets every clip's weight and timing on the instance and
// lets the instance evaluate. The owner sets the time before every update.
#pragma once
#include <vector>

#include "src/scene/animation/XAnimInstance.h"

QIM_DECLARE_GUID(IID_IXAnimScheduler);
QIM_DECLARE_GUID(CLSID_XAnimScheduler);

// uFlags of an entry.
constexpr uint32_t kAnimEntryClipMask = 0x3FF;
constexpr uint32_t kAnimEntryLoop = 1u << 10;
constexpr uint32_t kAnimEntryCallerFlag = 1u << 11;  // kept with the entry, unused here
constexpr uint32_t kAnimEntryIndependent = 1u << 12;  // never cross-faded, never weighted
constexpr uint32_t kAnimEntryStateShift = 13;
constexpr uint32_t kAnimEntryStateMask = 7u << kAnimEntryStateShift;
constexpr uint32_t kAnimEntryIdShift = 16;

enum XAnimBlendState : uint32_t {
    kAnimBlendNone = 0,
    kAnimBlendFadingIn = 1,
    kAnimBlendFadingOut = 2,
    kAnimBlendFull = 3,
    kAnimBlendHeld = 4,  // full weight as well
};

struct XAnimScheduleEntry {
    uint32_t uFlags;
    float fStart, fEnd;            // the clip plays from fStart to fEnd
    float fBlendStart, fBlendEnd;  // the fade interval

    uint32_t GetClip() const { return uFlags & kAnimEntryClipMask; }
    uint32_t GetId() const { return uFlags >> kAnimEntryIdShift; }
    uint32_t GetState() const { return (uFlags & kAnimEntryStateMask) >> kAnimEntryStateShift; }
    void SetState(uint32_t state) { uFlags = (uFlags & ~kAnimEntryStateMask) | state << kAnimEntryStateShift; }
    bool Loops() const { return (uFlags & kAnimEntryLoop) != 0; }
    bool IsIndependent() const { return (uFlags & kAnimEntryIndependent) != 0; }
};
static_assert(sizeof(XAnimScheduleEntry) == 20);

// What Play returns when it schedules nothing.
constexpr uint32_t kAnimNoEntry = 0xFFFFFFFFu;
// Stop arguments besides an entry id.
constexpr int32_t kAnimStopAll = -1;
constexpr int32_t kAnimStopQueued = -2;

struct IXAnimScheduler : IXTypedObject {
    // Keeps the instance, stops everything and learns which targets each clip animates.
    virtual HRESULT SetInstance(IXAnimInstance* pInstance) = 0;
    // Schedules the clip and returns the entry's id. A negative delay waits for what plays (and
    // schedules nothing, returning kAnimNoEntry, while a loop plays); a negative length fades
    // in up to the end of what plays. kAnimNoEntry without an instance, for a clip past the
    // library's clips and for a speed that is not above 0.
    virtual uint32_t Play(uint32_t clip, bool loop, bool flag, bool independent, float delay, float speed,
                          float length) = 0;
    virtual IXAnimInstance* GetInstance() = 0;
    // E_FAIL without an instance; else the instance's evaluation result.
    virtual HRESULT Update() = 0;
    virtual HRESULT SetTime(float time) = 0;
    // The time until the last entry ends (at least 0); false, with the end found before the
    // first looping entry, when a loop plays and the animation never ends.
    virtual bool GetTimeRemaining(float* pRemaining) = 0;
    virtual bool IsScheduled(uint32_t id) = 0;
    virtual bool IsActive(uint32_t id) = 0;
    virtual bool SetLooping(uint32_t id, bool loop) = 0;
    // kAnimStopAll, kAnimStopQueued or an entry id.
    virtual HRESULT Stop(int32_t id) = 0;
    // Playing entries first, then queued ones; null when none has the id.
    virtual XAnimScheduleEntry* FindEntry(uint32_t id) = 0;

protected:
    ~IXAnimScheduler() = default;
};

class XAnimScheduler : public QimObject<IXAnimScheduler, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XAnimScheduler)
public:
    XAnimScheduler() = default;
    ~XAnimScheduler();

    HRESULT SetInstance(IXAnimInstance* pInstance) override;
    uint32_t Play(uint32_t clip, bool loop, bool flag, bool independent, float delay, float speed,
                  float length) override;
    IXAnimInstance* GetInstance() override { return m_pInstance; }
    HRESULT Update() override;
    HRESULT SetTime(float time) override;
    bool GetTimeRemaining(float* pRemaining) override;
    bool IsScheduled(uint32_t id) override { return FindEntry(id) != nullptr; }
    bool IsActive(uint32_t id) override;
    bool SetLooping(uint32_t id, bool loop) override;
    HRESULT Stop(int32_t id) override;
    XAnimScheduleEntry* FindEntry(uint32_t id) override;

    const std::vector<XAnimScheduleEntry>& GetActive() const { return m_Active; }
    const std::vector<XAnimScheduleEntry>& GetQueued() const { return m_Queued; }

private:
    void Start(XAnimScheduleEntry entry);
    void SetTiming(const XAnimScheduleEntry& entry);
    void SetWeight(const XAnimScheduleEntry& entry, float weight);
    bool ShareTarget(uint32_t clipA, uint32_t clipB) const;
    void AdvanceActive();
    void PruneOverlaps();
    void ApplyWeights();

    IXAnimInstance* m_pInstance = nullptr;  // counted
    float m_fTime = 0.0f;
    std::vector<XAnimScheduleEntry> m_Active;
    std::vector<XAnimScheduleEntry> m_Queued;
    uint32_t m_uNextId = 0;
    uint32_t m_uWords = 0;                // mask words per clip
    std::vector<uint32_t> m_ClipChannels;  // m_uWords words per clip: one bit per animated target
};
