/*
 * Reads, edits, sorts, culls and writes a keyframe library held as entries, clips and one curve
 * array per clip; m_clips and m_curves run in parallel, and the counts in m_info follow the lists.
 * Until a library is culled, a curve belongs to the entry at its own position; afterwards its
 * EntryIndex names the entry, and m_bCulled tells which rule holds. A library built in memory gets
 * its entries first, then its clips, then Cull, and only then can Write store it. Read picks the
 * stored form by a tag in front of the name and leaves the library culled either way.
 */
#include "src/scene/animation/XAnimClipLibrary.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "src/core/object/QimClass.h"
#include "src/scene/SceneClassIds.h"
#include "src/scene/animation/AnimClassTable.h"
#include "src/scene/animation/HalfFloat.h"

QIM_DEFINE_GUID(IID_IXAnimClipLibrary, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XAnimClipLibrary, 0x3E8D41A0, 0x6C2F, 0x4B17, 0x8A, 0x55, 0x0D, 0x93, 0x21, 0x7E, 0x01, 0x01);

// Indexed by the InfinityType value, so the order must match the enum: item 2 is "kInfinityCycle".
// The null ends the list.
const char* const g_InfinityType_Items[] = {"kInfinityConstant",   "kInfinityLinear",    "kInfinityCycle",
                                            "kInfinityCycleRelative", "kInfinityOscillate", "kInfinityInvalid",
                                            nullptr};

// Kind 2, so that object files may hold libraries.
QIM_BEGIN_INTERFACE_MAP(XAnimClipLibrary)
QIM_INTERFACE_ENTRY(IID_IXAnimClipLibrary, IXAnimClipLibrary)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXAnimClipLibrary)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAnimClipLibrary)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimClass, XAnimClipLibrary, XAnimClipLibrary, &CLSID_XAnimClipLibrary, kClassKindContainer,
                       nullptr, &QimCreateObject<XAnimClipLibrary>, &g_XSAnimUnit, 0)

namespace {

constexpr char kCulledTag[] = "XCULLED";
// Leaves out the terminating zero: 8 bytes less 1 gives 7 characters.
constexpr uint32_t kCulledTagLength = sizeof(kCulledTag) - 1;

// The least bytes one element of each list takes in any stored form (every value at least one).
constexpr uint64_t kEntryBytes = 4;
constexpr uint64_t kClipBytes = 3;
// Four flags, the entry index, two infinity types and the key count.
constexpr uint64_t kCurveBytes = 8;
// Six floats.
constexpr uint64_t kKeyBytes = 6;

// Reads a count and checks it before the caller sizes a list by it, so a bad count fails here
// instead of causing a huge allocation. With 100 bytes left, 16 keys (96 bytes) pass and 17 (102
// bytes) fail.
HRESULT ReadBoundedCount(IXObjectInputStream* pStream, uint32_t* pCount, uint64_t elementBytes, const char* pName)
{
    HRESULT hr = pStream->ReadUint32(pCount, pName);
    if (QIM_FAILED(hr)) return hr;
    // The product is taken in 64 bits and cannot overflow.
    if (*pCount > kAnimMaxCount || *pCount * elementBytes > pStream->GetBytesLeft()) return E_FAIL;
    return S_OK;
}

// The flags, the entry index (culled form only, below entryCount) and the key count of a curve.
HRESULT ReadCurveHead(IXObjectInputStream* pStream, bool withIndex, uint32_t entryCount, XAnimCurve& curve,
                      uint32_t* pKeyCount)
{
    // The stream holds the flags in this order, not in bit order; kBit and kNames run parallel to
    // it, and Write must keep the same sequence.
    bool bits[4] = {};  // flag bits 0, 3, 2, 1
    static constexpr uint16_t kBit[4] = {kAnimCurveContributes, kAnimCurveUniformHandles, kAnimCurveStatic,
                                         kAnimCurveWeighted};
    static constexpr const char* kNames[4] = {"Contributes", "UniformHandles", "Static", "Weighted"};
    uint16_t flags = 0;
    for (int i = 0; i < 4; ++i) {
        HRESULT hr = pStream->ReadBool(&bits[i], kNames[i]);
        if (QIM_FAILED(hr)) return hr;
        if (bits[i]) flags |= kBit[i];
    }
    if (withIndex) {
        HRESULT hr = pStream->ReadUint16(&curve.EntryIndex, "EntryIndex");
        if (QIM_FAILED(hr)) return hr;
        // Entries are read before any curve, so entryCount is final here and a stored index can be
        // checked at once.
        if (curve.EntryIndex >= entryCount) return E_FAIL;
    }
    // The post type comes first in the stream although its bits lie above the pre type's.
    uint32_t post = 0, pre = 0;
    HRESULT hr = pStream->ReadUint32(&post, "PostInfinity");
    if (QIM_SUCCEEDED(hr)) hr = pStream->ReadUint32(&pre, "PreInfinity");
    if (QIM_FAILED(hr)) return hr;
    // Each type is cut to three bits so that it cannot spill into its neighbour. Contributes with
    // pre 1 and post 2 gives 0x001 | 0x010 | 0x100 = 0x111.
    curve.Flags = static_cast<uint16_t>(flags | (pre & 7u) << kAnimCurvePreShift | (post & 7u) << kAnimCurvePostShift);
    return ReadBoundedCount(pStream, pKeyCount, kKeyBytes, "KeyCount");
}

// The keys into pKeys, or consumed and dropped when it is null. Kept keys must not go back in
// time.
HRESULT ReadKeys(IXObjectInputStream* pStream, uint32_t count, XAnimKey* pKeys)
{
    for (uint32_t k = 0; k < count; ++k) {
        float v[6];
        for (float& f : v) {
            HRESULT hr = pStream->ReadFloat32(&f, "Key");
            if (QIM_FAILED(hr)) return hr;
        }
        if (!pKeys) continue;
        // The stream has the tangents first and time and value last, while XAnimKey starts with
        // time and value. The order check below compares the decoded halves, since those are what
        // evaluation sees; two times that truncate to the same half count as equal and pass.
        pKeys[k] = {FloatToHalf(v[4]), FloatToHalf(v[5]), FloatToHalf(v[0]),
                    FloatToHalf(v[1]), FloatToHalf(v[2]), FloatToHalf(v[3])};
        // Evaluation maps times outside the keys back into them; keys that go back in time
        // would send it round for ever.
        if (k > 0 && HalfToFloat(pKeys[k].Time) < HalfToFloat(pKeys[k - 1].Time)) return E_FAIL;
    }
    return S_OK;
}

// Orders by path bytes, then field, then component, which puts entries with equal paths next to
// each other; Cull relies on that.
bool CompareClipEntries(const XAnimEntry& a, const XAnimEntry& b)
{
    int order = std::strcmp(a.NodePath.c_str(), b.NodePath.c_str());
    if (order != 0) return order < 0;
    if (a.FieldIndex != b.FieldIndex) return a.FieldIndex < b.FieldIndex;
    return a.Component < b.Component;
}

// Indices 0 .. n-1 in the stable order of less.
template <class T, class Less>
std::vector<uint32_t> SortedOrder(const std::vector<T>& items, Less less)
{
    // Sorting indices instead of the items lets the caller apply one order to several parallel
    // lists.
    std::vector<uint32_t> order(items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return less(items[a], items[b]); });
    return order;
}

// Puts the item from position order[i] at position i. Items are moved out, so order must name each
// index exactly once: a repeated index would pick up a moved-from item, and a left-out one would
// be lost.
template <class T>
void Reorder(std::vector<T>& items, const std::vector<uint32_t>& order)
{
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (uint32_t i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

}  // namespace

// Leaves the curves of existing clips alone, so entries are best counted before clips are added.
HRESULT XAnimClipLibrary::SetEntryCount(uint32_t n)
{
    if (n > kAnimMaxCount) return E_INVALIDARG;
    m_entries.resize(n);
    m_info.EntryCount = static_cast<uint16_t>(n);
    return S_OK;
}

// Resizes both parallel lists. Unlike AddClip, a new clip starts with no curves at all.
HRESULT XAnimClipLibrary::SetClipCount(uint32_t n)
{
    if (n > kAnimMaxCount) return E_INVALIDARG;
    m_info.ClipCount = static_cast<uint16_t>(n);
    m_clips.resize(n);
    m_curves.resize(n);
    return S_OK;
}

HRESULT XAnimClipLibrary::SetName(const XString& name)
{
    m_info.Name = name;
    return S_OK;
}

// One curve per entry makes a curve's position its entry index, as the form before culling
// requires.
HRESULT XAnimClipLibrary::AddClip(const XAnimClipInfo& clip, XAnimCurveArray** ppCurves)
{
    return AddClipWithCurves(clip, ppCurves, m_info.EntryCount);
}

// The pointer handed out goes into m_curves, so it holds only until the clip list next changes.
HRESULT XAnimClipLibrary::AddClipWithCurves(const XAnimClipInfo& clip, XAnimCurveArray** ppCurves, uint32_t n)
{
    // ClipCount has 16 bits, and one more clip at 0xFFFF would wrap it to 0.
    if (m_info.ClipCount >= kAnimMaxCount) return E_INVALIDARG;
    m_clips.push_back(clip);
    m_curves.emplace_back(n);
    ++m_info.ClipCount;
    if (ppCurves) *ppCurves = &m_curves.back();
    return S_OK;
}

HRESULT XAnimClipLibrary::SortEntries()
{
    const std::vector<uint32_t> order = SortedOrder(m_entries, CompareClipEntries);
    Reorder(m_entries, order);
    if (m_bCulled) {
        // Culled clips keep only some curves, labelled with their entries: the labels follow
        // the entries instead of the curves moving.
        std::vector<uint16_t> newIndex(order.size());
        // Inverts the order: order {2, 0, 1} gives newIndex {1, 2, 0}, so a curve labelled 2 is
        // now labelled 0.
        for (uint32_t i = 0; i < order.size(); ++i) newIndex[order[i]] = static_cast<uint16_t>(i);
        for (XAnimCurveArray& curves : m_curves)
            for (XAnimCurve& curve : curves)
                if (curve.EntryIndex < newIndex.size()) curve.EntryIndex = newIndex[curve.EntryIndex];
        return S_OK;
    }
    // Here position is the only link between curve and entry, so the curves move along with the
    // entries. A clip whose curve count differs from the entry count has no such pairing and keeps
    // its order.
    for (XAnimCurveArray& curves : m_curves)
        if (curves.size() == order.size()) Reorder(curves, order);
    return S_OK;
}

// Clips and curve arrays are put in the same order, or clips would play each other's curves. Clip
// indices and pointers obtained earlier no longer refer to the same clips.
HRESULT XAnimClipLibrary::SortClips()
{
    const std::vector<uint32_t> order = SortedOrder(
        m_clips, [](const XAnimClipInfo& a, const XAnimClipInfo& b) { return std::strcmp(a.Name.c_str(), b.Name.c_str()) < 0; });
    Reorder(m_clips, order);
    Reorder(m_curves, order);
    return S_OK;
}

HRESULT XAnimClipLibrary::Cull()
{
    // Sorting comes before the numbering below: while m_bCulled is still 0 it moves the curves
    // with their entries, so position and entry agree when the labels are given.
    SortEntries();
    SortClips();
    for (size_t i = 1; i < m_entries.size(); ++i)
        if (m_entries[i].NodePath == m_entries[i - 1].NodePath) m_entries[i].NodePath = m_entries[i - 1].NodePath;
    // In a library already culled, positions no longer equal entry indices, and numbering again
    // would destroy the labels.
    if (!m_bCulled) {
        for (XAnimCurveArray& curves : m_curves) {
            uint16_t number = 0;
            for (XAnimCurve& curve : curves) curve.EntryIndex = number++;
            // Survivors keep their labels: if the second of three curves has no keys, 0 and 2
            // remain. A clip that loses all its curves stays in the list, unlike in ReadFullClips.
            std::erase_if(curves, [](const XAnimCurve& c) { return !(c.Flags & kAnimCurveContributes) || c.Keys.empty(); });
        }
    }
    m_bCulled = 1;
    return S_OK;
}

HRESULT XAnimClipLibrary::ReadEntries(IXObjectInputStream* pStream)
{
    uint32_t count = 0;
    HRESULT hr = ReadBoundedCount(pStream, &count, kEntryBytes, "EntryCount");
    if (QIM_FAILED(hr)) return hr;
    // Cannot fail, since the count was checked against the same limit.
    SetEntryCount(count);
    for (XAnimEntry& entry : m_entries) {
        if (QIM_FAILED(hr = pStream->ReadUint8(&entry.FieldIndex, "FieldIndex"))) return hr;
        if (QIM_FAILED(hr = pStream->ReadUint16(&entry.Flags, "Flags"))) return hr;
        if (QIM_FAILED(hr = pStream->ReadUint8(&entry.Component, "Component"))) return hr;
        if (entry.Component >= 32) return E_FAIL;
        if (QIM_FAILED(hr = pStream->ReadString(entry.NodePath, "NodePath"))) return hr;
    }
    return S_OK;
}

HRESULT XAnimClipLibrary::Read(IXObjectInputStream* pStream)
{
    // Both forms end with labelled curves, so the flag is set for either.
    m_bCulled = 1;
    HRESULT hr = pStream->ReadString(m_info.Name, "Name");
    if (QIM_FAILED(hr)) return hr;
    // A stored name "XCULLEDWalk" selects the culled form and becomes "Walk"; without the tag the
    // name is kept whole and the full form follows.
    if (std::strncmp(m_info.Name.c_str(), kCulledTag, kCulledTagLength) == 0) {
        m_info.Name = XString(m_info.Name.c_str() + kCulledTagLength,
                              static_cast<int>(m_info.Name.GetLength() - kCulledTagLength));
        return ReadCulled(pStream);
    }
    hr = ReadEntries(pStream);
    return QIM_FAILED(hr) ? hr : ReadFullClips(pStream);
}

// One curve per entry and clip; only curves with keys and the contribute flag are kept, and
// a clip that keeps none is left out.
HRESULT XAnimClipLibrary::ReadFullClips(IXObjectInputStream* pStream)
{
    uint32_t clipCount = 0;
    HRESULT hr = ReadBoundedCount(pStream, &clipCount, kClipBytes, "ClipCount");
    if (QIM_FAILED(hr)) return hr;
    for (uint32_t c = 0; c < clipCount; ++c) {
        XAnimClipInfo clip;
        if (QIM_FAILED(hr = pStream->ReadFloat32(&clip.Duration, "Duration"))) return hr;
        if (QIM_FAILED(hr = pStream->ReadString(clip.Name, "ClipName"))) return hr;
        XAnimCurveArray kept;
        for (uint32_t e = 0; e < m_info.EntryCount; ++e) {
            XAnimCurve curve;
            uint32_t keyCount = 0;
            if (QIM_FAILED(hr = ReadCurveHead(pStream, false, m_info.EntryCount, curve, &keyCount))) return hr;
            // A curve without keys ends with its head, so nothing more has to be skipped.
            if (keyCount == 0) continue;
            if (!(curve.Flags & kAnimCurveContributes)) {
                // The keys are still read, because the next curve starts right behind them.
                if (QIM_FAILED(hr = ReadKeys(pStream, keyCount, nullptr))) return hr;
                continue;
            }
            // Skipped curves leave gaps, so the position in kept no longer tells the entry.
            curve.EntryIndex = static_cast<uint16_t>(e);
            curve.Keys.resize(keyCount);
            if (QIM_FAILED(hr = ReadKeys(pStream, keyCount, curve.Keys.data()))) return hr;
            kept.push_back(std::move(curve));
        }
        if (kept.empty()) continue;
        XAnimCurveArray* pCurves = nullptr;
        if (QIM_FAILED(hr = AddClipWithCurves(clip, &pCurves, static_cast<uint32_t>(kept.size())))) return hr;
        *pCurves = std::move(kept);
    }
    return S_OK;
}

HRESULT XAnimClipLibrary::ReadCulled(IXObjectInputStream* pStream)
{
    HRESULT hr = ReadEntries(pStream);
    if (QIM_FAILED(hr)) return hr;
    uint32_t clipCount = 0;
    if (QIM_FAILED(hr = ReadBoundedCount(pStream, &clipCount, kClipBytes, "ClipCount"))) return hr;
    // Sizes both lists up front, so a failure further down leaves the remaining clips unfilled.
    SetClipCount(clipCount);
    for (uint32_t c = 0; c < clipCount; ++c) {
        if (QIM_FAILED(hr = pStream->ReadFloat32(&m_clips[c].Duration, "Duration"))) return hr;
        if (QIM_FAILED(hr = pStream->ReadString(m_clips[c].Name, "ClipName"))) return hr;
        uint32_t curveCount = 0;
        if (QIM_FAILED(hr = ReadBoundedCount(pStream, &curveCount, kCurveBytes, "CurveCount"))) return hr;
        XAnimCurveArray& curves = m_curves[c];
        curves.assign(curveCount, XAnimCurve{0, 0, {}});
        for (XAnimCurve& curve : curves) {
            uint32_t keyCount = 0;
            if (QIM_FAILED(hr = ReadCurveHead(pStream, true, m_info.EntryCount, curve, &keyCount))) return hr;
            curve.Keys.resize(keyCount);
            if (QIM_FAILED(hr = ReadKeys(pStream, keyCount, curve.Keys.data()))) return hr;
        }
    }
    return S_OK;
}

// Mirrors Read and ReadCulled field by field; a change to the sequence here needs the same change
// there.
HRESULT XAnimClipLibrary::Write(IXObjectOutputStream* pStream)
{
    // Before culling the curves carry no entry labels, which the culled form has to store.
    if (!m_bCulled) return E_NOTIMPL;
    HRESULT hr = S_OK;
    // Keeps the first failure code. The argument is evaluated before the call, so later writes are
    // still issued after a failure.
    auto step = [&hr](HRESULT r) {
        if (QIM_SUCCEEDED(hr)) hr = r;
    };
    XString name(kCulledTag);
    name.Append(m_info.Name);
    step(pStream->WriteString(name, "Name", false));
    step(pStream->WriteUint32(static_cast<uint32_t>(m_entries.size()), "EntryCount", false));
    for (const XAnimEntry& entry : m_entries) {
        step(pStream->WriteUint8(entry.FieldIndex, "FieldIndex", false));
        step(pStream->WriteUint16(entry.Flags, "Flags", false));
        step(pStream->WriteUint8(entry.Component, "Component", false));
        step(pStream->WriteString(entry.NodePath, "NodePath", false));
    }
    step(pStream->WriteUint32(static_cast<uint32_t>(m_clips.size()), "ClipCount", false));
    for (size_t c = 0; c < m_clips.size(); ++c) {
        step(pStream->WriteFloat32(m_clips[c].Duration, "Duration", false));
        step(pStream->WriteString(m_clips[c].Name, "ClipName", false));
        step(pStream->WriteUint32(static_cast<uint32_t>(m_curves[c].size()), "CurveCount", false));
        for (const XAnimCurve& curve : m_curves[c]) {
            step(pStream->WriteBool((curve.Flags & kAnimCurveContributes) != 0, "Contributes", false));
            step(pStream->WriteBool((curve.Flags & kAnimCurveUniformHandles) != 0, "UniformHandles", false));
            step(pStream->WriteBool((curve.Flags & kAnimCurveStatic) != 0, "Static", false));
            step(pStream->WriteBool((curve.Flags & kAnimCurveWeighted) != 0, "Weighted", false));
            step(pStream->WriteUint16(curve.EntryIndex, "EntryIndex", false));
            step(pStream->WriteInt32(static_cast<int32_t>(curve.GetPostInfinity()), "PostInfinity", false));
            step(pStream->WriteInt32(static_cast<int32_t>(curve.GetPreInfinity()), "PreInfinity", false));
            step(pStream->WriteUint32(static_cast<uint32_t>(curve.Keys.size()), "KeyCount", false));
            for (const XAnimKey& key : curve.Keys) {
                // Tangents first, as ReadKeys expects. Encoding a decoded half gives the same bits
                // back, except that negative zero becomes zero, so the widening itself loses no
                // precision.
                const float v[6] = {HalfToFloat(key.InX),  HalfToFloat(key.InY),  HalfToFloat(key.OutX),
                                    HalfToFloat(key.OutY), HalfToFloat(key.Time), HalfToFloat(key.Value)};
                for (float f : v) step(pStream->WriteFloat32(f, "Key", false));
            }
        }
    }
    return hr;
}
