/*
 * Schedules clips on one animation instance by turning play requests into a weight and a timing
 * per clip. Play puts an entry in the active list, or in the queue if it starts later, and Update
 * moves due entries across, advances fades and loops, and then updates the instance. Entries
 * affect each other only when their clips drive a common library entry, which ShareTarget reads
 * from the bit table SetInstance builds. In such a case the newcomer fades in while the others
 * fade out, unless an entry is independent. All times are on the scheduler's own clock, set by
 * SetTime, which should be called before Play and Update.
 */
#include "src/scene/animation/XAnimScheduler.h"

#include <algorithm>
#include <cmath>

#include "src/core/object/QimClass.h"
#include "src/scene/CountedAssign.h"
#include "src/scene/animation/AnimClassTable.h"

QIM_DEFINE_GUID(IID_IXAnimScheduler, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x00, 0x03);
QIM_DEFINE_GUID(CLSID_XAnimScheduler, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x01, 0x03);

QIM_BEGIN_INTERFACE_MAP(XAnimScheduler)
QIM_INTERFACE_ENTRY(IID_IXAnimScheduler, IXAnimScheduler)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAnimScheduler)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XAnimScheduler, XAnimScheduler, &CLSID_XAnimScheduler, kClassKindPlain, nullptr,
                       &QimCreateObject<XAnimScheduler>, &g_XSAnimUnit, 0)

namespace {

// Stops at the first match, so a predicate with a side effect on matching, as in Stop, performs it
// at most once per list.
template <class Pred>
bool EraseFirst(std::vector<XAnimScheduleEntry>& list, Pred pred)
{
    auto it = std::find_if(list.begin(), list.end(), pred);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

XAnimScheduler::~XAnimScheduler()
{
    // Needs the instance to set the clip weights to zero, so it comes before the reference is
    // dropped.
    Stop(kAnimStopAll);
    AssignCounted(m_pInstance, static_cast<IXAnimInstance*>(nullptr));
}

HRESULT XAnimScheduler::SetInstance(IXAnimInstance* pInstance)
{
    AssignCounted(m_pInstance, pInstance);
    // Runs after the new instance is in place, so it is that instance whose clip weights are
    // zeroed.
    Stop(kAnimStopAll);
    m_ClipChannels.clear();
    m_uWords = 0;
    IXAnimClipLibrary* library = pInstance ? pInstance->GetClipLibrary() : nullptr;
    if (!library) return S_OK;
    const XAnimLibraryInfo* info = library->GetInfo();
    m_uWords = (uint32_t{info->EntryCount} + 31) / 32;
    // One row of m_uWords words per clip, one bit per library entry. With 40 entries a row is 2
    // words, so clip 3 with entry 37 is word 3 * 2 + 1 = 7, bit 5. Curves without keys set no bit
    // and cause no overlap.
    m_ClipChannels.assign(size_t{m_uWords} * info->ClipCount, 0u);
    for (uint32_t c = 0; c < info->ClipCount; ++c)
        for (const XAnimCurve& curve : *library->GetCurves(c))
            if (!curve.Keys.empty() && curve.EntryIndex < info->EntryCount)
                m_ClipChannels[size_t{c} * m_uWords + curve.EntryIndex / 32] |= 1u << (curve.EntryIndex % 32);
    return S_OK;
}

HRESULT XAnimScheduler::SetTime(float time)
{
    m_fTime = time;
    return S_OK;
}

bool XAnimScheduler::ShareTarget(uint32_t clipA, uint32_t clipB) const
{
    const size_t a = size_t{clipA} * m_uWords, b = size_t{clipB} * m_uWords;
    // A clip whose row lies outside the table shares nothing, which also covers an instance
    // without a library.
    if (a + m_uWords > m_ClipChannels.size() || b + m_uWords > m_ClipChannels.size()) return false;
    for (uint32_t w = 0; w < m_uWords; ++w)
        if (m_ClipChannels[a + w] & m_ClipChannels[b + w]) return true;
    return false;
}

// The weight is stored in the instance's state for the clip, and ApplyWeights reads it back from
// there.
void XAnimScheduler::SetWeight(const XAnimScheduleEntry& entry, float weight)
{
    if (m_pInstance) m_pInstance->SetClipWeight(entry.GetClip(), weight);
}

// The clip's own time runs from 0 to its duration between fStart and fEnd. A clip without
// duration shows its first pose throughout.
void XAnimScheduler::SetTiming(const XAnimScheduleEntry& entry)
{
    // Uses the instance without a null check: Play and Update, through which it is reached, have
    // already made sure of the instance and its library.
    const XAnimClipInfo* clip = m_pInstance->GetClipLibrary()->GetClip(entry.GetClip());
    const float duration = clip ? clip->Duration : 0.0f;
    const float span = entry.fEnd - entry.fStart;
    // Rate and offset 0 hold the clip at time 0 whatever the clock says. The negated test also
    // catches a span that is not a number.
    if (duration == 0.0f || !(span > 0.0f)) {
        m_pInstance->SetClipTiming(entry.GetClip(), 0.0f, 0.0f);
        return;
    }
    // For a start of 10, an end of 14 and a duration of 2 the rate is 0.5 and the offset -5, so at
    // time 12 the clip stands at 0.5 * 12 - 5 = 1.
    const float rate = duration / span;
    m_pInstance->SetClipTiming(entry.GetClip(), -entry.fStart * rate, rate);
}

// Gives the time until the last entry of both lists ends, and 0 when nothing is scheduled. A
// looping entry has no end: the result is then false, with the time covering only the entries seen
// before it.
bool XAnimScheduler::GetTimeRemaining(float* pRemaining)
{
    float end = m_fTime;
    for (const std::vector<XAnimScheduleEntry>* list : {&m_Active, &m_Queued})
        for (const XAnimScheduleEntry& e : *list) {
            if (e.Loops()) {
                *pRemaining = end - m_fTime;
                return false;
            }
            end = std::max(end, e.fEnd);
        }
    *pRemaining = end - m_fTime;
    return true;
}

// Returns the id of the new entry, or kAnimNoEntry. A negative delay starts the clip when
// everything scheduled has ended, and a negative length makes the fade last as long as the
// remaining schedule overlaps it.
uint32_t XAnimScheduler::Play(uint32_t clip, bool loop, bool flag, bool independent, float delay, float speed,
                              float length)
{
    IXAnimClipLibrary* library = m_pInstance ? m_pInstance->GetClipLibrary() : nullptr;
    // The clip number shares uFlags with the other bits, so it has to fit its mask. The negated
    // speed test refuses zero, negative and not-a-number values, any of which would spoil the
    // division below.
    if (!library || clip >= library->GetInfo()->ClipCount || clip > kAnimEntryClipMask || !(speed > 0.0f))
        return kAnimNoEntry;
    // Ids use 16 bits and wrap to 0 after 65535. The number is taken before the delay is resolved,
    // so a request refused on the next line still uses one up.
    const uint32_t id = m_uNextId++ & 0xFFFF;
    if (delay < 0.0f && !GetTimeRemaining(&delay)) return kAnimNoEntry;
    if (length < 0.0f) {
        float remaining = 0.0f;
        GetTimeRemaining(&remaining);
        // With 3 seconds remaining and a delay of 1 the fade is 2 seconds long. The result of
        // GetTimeRemaining is ignored, so a looping entry limits the fade to what was counted
        // before it.
        length = std::max(0.0f, remaining - delay);
    }
    XAnimScheduleEntry e;
    e.fStart = m_fTime + delay;
    // A clip of 4 seconds at speed 2 occupies 2 seconds of the schedule.
    e.fEnd = e.fStart + library->GetClip(clip)->Duration / speed;
    e.fBlendStart = e.fStart;
    // A fade cannot outlast the clip: a length of 3 on an entry lasting 2 is cut to 2.
    e.fBlendEnd = std::min(e.fEnd, e.fStart + length);
    e.uFlags = clip | (loop ? kAnimEntryLoop : 0) | (flag ? kAnimEntryCallerFlag : 0) |
               (independent ? kAnimEntryIndependent : 0) | id << kAnimEntryIdShift;
    e.SetState(e.fBlendEnd == e.fStart ? kAnimBlendFull : kAnimBlendFadingIn);
    // Starting at once makes the entry active before Play returns; any other delay waits for the
    // Update that reaches fStart.
    if (delay == 0.0f)
        Start(e);
    else
        m_Queued.push_back(e);
    return id;
}

// Makes an entry active and rearranges the fades of the entries it overlaps. It takes a copy,
// because the lists may change while it runs.
void XAnimScheduler::Start(XAnimScheduleEntry e)
{
    const float now = m_fTime;
    // With nothing to blend against, or when independent, the entry skips its fade and counts as
    // full from the start.
    if (e.IsIndependent() || m_Active.empty()) {
        e.SetState(kAnimBlendFull);
        e.fBlendStart = e.fBlendEnd = e.fStart;
    } else {
        // A newcomer without a fade replaces the overlapping entries outright instead of fading
        // them.
        const bool noFade = e.fBlendEnd == e.fStart;
        float fadeEnd = now;
        // Carries a fading entry on from its current weight w down to 0 at the newcomer's end.
        auto retime = [&](XAnimScheduleEntry& p, float w) {
            // Solves (end - now) / (end - start) = w for the start. With now 10, end 12 and w 0.5
            // the start is 12 - 2 / 0.5 = 8, and the fade reads 2 / 4 = 0.5 at now, so the weight
            // does not jump. Since it divides by w, callers pass only values above zero.
            p.fBlendStart = e.fBlendEnd - (e.fBlendEnd - now) / w;
            p.fBlendEnd = e.fBlendEnd;
            p.SetState(kAnimBlendFadingOut);
        };
        for (size_t i = 0; i < m_Active.size();) {
            XAnimScheduleEntry& p = m_Active[i];
            if (p.IsIndependent() || !ShareTarget(p.GetClip(), e.GetClip())) {
                ++i;
                continue;
            }
            bool remove = noFade;
            if (!remove) {
                const uint32_t state = p.GetState();
                if (state == kAnimBlendFull) {
                    p.fBlendStart = e.fBlendStart;
                    // A full entry begins to fade with the newcomer and finishes with it, or at
                    // its own end if that is earlier and it does not loop.
                    p.fBlendEnd = !p.Loops() && p.fEnd < e.fBlendEnd ? p.fEnd : e.fBlendEnd;
                    p.SetState(kAnimBlendFadingOut);
                } else if (state == kAnimBlendFadingOut && p.fBlendEnd > e.fBlendEnd) {
                    // Only a fade that would outlast the newcomer's is shortened; one that ends
                    // sooner keeps its timing.
                    const float span = p.fBlendEnd - p.fBlendStart;
                    const float w = span > 0.0f ? (p.fBlendEnd - now) / span : 0.0f;
                    if (w > 0.0f)
                        retime(p, w);
                    else
                        remove = true;
                } else if (state == kAnimBlendFadingIn) {
                    const float span = p.fBlendEnd - p.fBlendStart;
                    // An empty fade-in counts as complete, giving weight 1.
                    const float w = span > 0.0f ? std::min(1.0f, (now - p.fBlendStart) / span) : 1.0f;
                    if (w > 0.0f)
                        retime(p, w);
                    else
                        remove = true;
                }
            }
            if (remove) {
                SetWeight(p, 0.0f);
                // Erasing moves the next entry into slot i, so the index stays where it is.
                m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            fadeEnd = std::max(fadeEnd, p.fBlendEnd);
            ++i;
        }
        // The newcomer's fade ends when the last overlapping one does: if that is at 11, a fade
        // planned to 12 is cut to 11. Without any overlap left it ends now.
        e.fBlendEnd = fadeEnd;
        e.SetState(kAnimBlendFadingIn);
    }
    m_Active.push_back(e);
    SetTiming(e);
}

// Moves each active entry on to the current time: finished fades are settled, loops wrapped and
// ended entries dropped.
void XAnimScheduler::AdvanceActive()
{
    const float now = m_fTime;
    for (size_t i = 0; i < m_Active.size();) {
        XAnimScheduleEntry& e = m_Active[i];
        const uint32_t state = e.GetState();
        bool remove = false;
        // A faded-out entry goes even if its clip has time left, and this is tested first so that
        // it is neither looped nor posed again.
        if (state == kAnimBlendFadingOut && now >= e.fBlendEnd) {
            SetWeight(e, 0.0f);
            remove = true;
        } else {
            if (state == kAnimBlendFadingIn && now >= e.fBlendEnd) {
                SetWeight(e, 1.0f);
                e.SetState(kAnimBlendFull);
            }
            if (now >= e.fEnd && e.Loops()) {
                const float period = e.fEnd - e.fStart;
                if (period > 0.0f) {
                    // Skips all the periods passed since the start in one step. For a loop from 0
                    // to 2 at time 5, floor(2.5) = 2 periods move it to 4 and 6.
                    const float periods = std::floor((now - e.fStart) / period);
                    e.fStart += periods * period;
                    e.fEnd = e.fStart + period;
                    // Rounding may leave the end on or before now by one period. A period
                    // too short to move the clock at this time (a clip played very fast, late
                    // on) never reaches past now: the loop holds one pose at now instead.
                    while (!(e.fEnd > now)) {
                        const float next = e.fEnd + period;
                        if (!(next > e.fEnd)) {
                            e.fStart = e.fEnd = now;
                            break;
                        }
                        e.fStart = e.fEnd;
                        e.fEnd = next;
                    }
                } else {
                    e.fStart = e.fEnd = now;  // a looping single pose
                }
                // The clip's offset is derived from fStart, so it must be worked out again after
                // the wrap.
                SetTiming(e);
            } else if (now >= e.fEnd) {
                const uint32_t s = e.GetState();
                // The clip may end between two updates, so its last keys are written explicitly
                // before its weight goes to zero. An entry that is fading out is dropped without
                // this. The state is read again because the fade-in may have completed just above.
                if (s == kAnimBlendFadingIn || s == kAnimBlendFull) m_pInstance->PoseClipEnd(e.GetClip());
                SetWeight(e, 0.0f);
                remove = true;
            }
        }
        if (remove)
            m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// Settles fade-ins whose overlaps are gone or cannot be blended as one group. It runs after the
// queue is started, so it sees the newcomers as well.
void XAnimScheduler::PruneOverlaps()
{
    std::vector<size_t> collected;
    for (size_t i = 0; i < m_Active.size();) {
        const XAnimScheduleEntry& e = m_Active[i];
        if (e.GetState() != kAnimBlendFadingIn || e.IsIndependent()) {
            ++i;
            continue;
        }
        collected.clear();
        for (size_t j = 0; j < m_Active.size(); ++j)
            if (j != i && !m_Active[j].IsIndependent() && ShareTarget(e.GetClip(), m_Active[j].GetClip()))
                collected.push_back(j);
        if (collected.empty()) {
            m_Active[i].SetState(kAnimBlendFull);
            ++i;
            continue;
        }
        // Looks for two overlapped entries that share nothing with each other. If one clip drives
        // only the arms, another only the legs and the newcomer both, the pair is disjoint and
        // both are removed.
        bool disjoint = false;
        for (size_t a = 0; a < collected.size() && !disjoint; ++a)
            for (size_t b = a + 1; b < collected.size() && !disjoint; ++b)
                disjoint = !ShareTarget(m_Active[collected[a]].GetClip(), m_Active[collected[b]].GetClip());
        if (!disjoint) {
            ++i;
            continue;
        }
        // The indices were collected in rising order, so erasing from the back keeps the remaining
        // ones valid.
        for (size_t k = collected.size(); k-- > 0;) {
            SetWeight(m_Active[collected[k]], 0.0f);
            m_Active.erase(m_Active.begin() + static_cast<std::ptrdiff_t>(collected[k]));
        }
        // The erasures have shifted the list, so the scan begins again; the newcomer then finds no
        // overlap and becomes full. Each restart has removed at least two entries, so this ends.
        i = 0;
    }
}

// Works in two passes: the first sets each weight from the entry's own fade, the second rescales
// the entries around a fade-in so that together they add up to 1.
void XAnimScheduler::ApplyWeights()
{
    const float now = m_fTime;
    for (const XAnimScheduleEntry& e : m_Active) {
        // Independent entries take no part in blending, and their weight is left as it stands.
        if (e.IsIndependent()) continue;
        // An empty fade is over: in at full weight, out at none.
        const float span = e.fBlendEnd - e.fBlendStart;
        float w = 0.0f;
        switch (e.GetState()) {
        case kAnimBlendFull:
        case kAnimBlendHeld:
            w = 1.0f;
            break;
        case kAnimBlendFadingIn:
            w = span > 0.0f ? (now - e.fBlendStart) / span : 1.0f;
            break;
        case kAnimBlendFadingOut:
            w = span > 0.0f ? (e.fBlendEnd - now) / span : 0.0f;
            break;
        default:
            break;
        }
        SetWeight(e, w);
    }
    for (const XAnimScheduleEntry& e : m_Active) {
        if (e.GetState() != kAnimBlendFadingIn || e.IsIndependent()) continue;
        float sum = 0.0f;
        for (XAnimScheduleEntry& p : m_Active)
            if (&p != &e && !p.IsIndependent() && ShareTarget(e.GetClip(), p.GetClip())) {
                p.SetState(kAnimBlendFadingOut);
                sum += m_pInstance->GetClipState(p.GetClip())->Weight;
            }
        // Nothing to share out among weightless entries, and the division below needs a sum other
        // than zero.
        if (sum == 0.0f) continue;
        // Splits what the newcomer leaves over in proportion to the present weights. With the
        // newcomer at 0.25 and others at 0.5 and 1, the share is 0.75 / 1.5 = 0.5, giving 0.25 and
        // 0.5 and a total of 1.
        const float share = (1.0f - m_pInstance->GetClipState(e.GetClip())->Weight) / sum;
        for (const XAnimScheduleEntry& p : m_Active)
            if (&p != &e && !p.IsIndependent() && ShareTarget(e.GetClip(), p.GetClip()))
                SetWeight(p, share * m_pInstance->GetClipState(p.GetClip())->Weight);
    }
}

HRESULT XAnimScheduler::Update()
{
    if (!m_pInstance || !m_pInstance->GetClipLibrary()) return E_FAIL;
    // Ended entries are dropped before queued ones start, so a newcomer does not fade against a
    // clip that is already over. Weights come last, once the lists and states have settled, and
    // the instance is then evaluated at the same time.
    AdvanceActive();
    for (size_t i = 0; i < m_Queued.size();) {
        if (m_Queued[i].fStart <= m_fTime) {
            // Copied out first, because the erase invalidates the element.
            const XAnimScheduleEntry e = m_Queued[i];
            m_Queued.erase(m_Queued.begin() + static_cast<std::ptrdiff_t>(i));
            Start(e);
        } else {
            ++i;
        }
    }
    PruneOverlaps();
    ApplyWeights();
    m_pInstance->SetTime(m_fTime);
    return m_pInstance->Update();
}

bool XAnimScheduler::IsActive(uint32_t id)
{
    // Looks at the active list only, so an entry still waiting in the queue gives false.
    return std::any_of(m_Active.begin(), m_Active.end(), [&](const XAnimScheduleEntry& e) { return e.GetId() == id; });
}

// The pointer leads into one of the lists and holds only until that list next changes.
XAnimScheduleEntry* XAnimScheduler::FindEntry(uint32_t id)
{
    for (std::vector<XAnimScheduleEntry>* list : {&m_Active, &m_Queued})
        for (XAnimScheduleEntry& e : *list)
            if (e.GetId() == id) return &e;
    return nullptr;
}

bool XAnimScheduler::SetLooping(uint32_t id, bool loop)
{
    XAnimScheduleEntry* e = FindEntry(id);
    if (!e) return false;
    // The flag is next consulted by AdvanceActive when the entry reaches its end, so turning it
    // off lets the current pass play out.
    e->uFlags = loop ? e->uFlags | kAnimEntryLoop : e->uFlags & ~kAnimEntryLoop;
    return true;
}

HRESULT XAnimScheduler::Stop(int32_t id)
{
    if (id == kAnimStopQueued) {
        m_Queued.clear();
        return S_OK;
    }
    if (id == kAnimStopAll) {
        m_Active.clear();
        m_Queued.clear();
        IXAnimClipLibrary* library = m_pInstance ? m_pInstance->GetClipLibrary() : nullptr;
        const uint32_t clips = library ? library->GetInfo()->ClipCount : 0;
        // Zeroes the weight of each clip in the library, not just of those that were scheduled.
        for (uint32_t c = 0; c < clips; ++c) m_pInstance->SetClipWeight(c, 0.0f);
        return S_OK;
    }
    // An id is looked for among the active entries first, then in the queue. An unknown id changes
    // nothing and still returns S_OK.
    const uint32_t target = static_cast<uint32_t>(id);
    for (std::vector<XAnimScheduleEntry>* list : {&m_Active, &m_Queued})
        if (EraseFirst(*list, [&](const XAnimScheduleEntry& e) {
                if (e.GetId() != target) return false;
                // The weight is cleared while the entry can still be read, just before EraseFirst
                // removes it.
                SetWeight(e, 0.0f);
                return true;
            }))
            return S_OK;
    return S_OK;
}
