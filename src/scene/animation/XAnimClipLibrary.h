// XAnimClipLibrary: the keyframe animation of one model. Entries name the animated targets (a
// node path, a field of the node and a float component of it); clips hold per entry they
// animate a curve of half-float keys. Libraries arrive in object files in a full form (one
// curve per entry in every clip) or a culled form (only the contributing curves, each with its
// entry index); once read, a library is culled and writes itself back in the culled form.
#pragma once
#include <vector>

#include "src/core/serial/IXSerializable.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(IID_IXAnimClipLibrary);
QIM_DECLARE_GUID(CLSID_XAnimClipLibrary);

// Low byte of an entry's flags: what the path's node leads to, and how clips blend.
constexpr uint16_t kAnimEntryCore = 0x01;          // the node's Core
constexpr uint16_t kAnimEntryColorSet = 0x02;      // the ColorSet of the node's Geometry
constexpr uint16_t kAnimEntryTextureGen = 0x04;    // the TextureGen of the first stage of its Shader
constexpr uint16_t kAnimEntryMeanBlend = 0x08;     // divide by the summed weight
constexpr uint16_t kAnimEntryMaximumBlend = 0x10;  // the largest value, not the sum

struct XAnimEntry {
    XString NodePath;  // a node name, or "name|path below it"
    uint8_t FieldIndex = 0;
    uint8_t Component = 0;  // 0-31
    uint16_t Flags = 0;
};

struct XAnimClipInfo {
    XString Name;
    float Duration = 0.0f;  // kept for the exporter's sake; playback ignores it
};

// Six halves: time, value, in-tangent (time span, value span), out-tangent.
struct XAnimKey {
    uint16_t Time, Value, InX, InY, OutX, OutY;
};
static_assert(sizeof(XAnimKey) == 12);

// Curve flags.
constexpr uint16_t kAnimCurveContributes = 0x001;
constexpr uint16_t kAnimCurveWeighted = 0x002;        // Bezier segments solved for time
constexpr uint16_t kAnimCurveStatic = 0x004;          // the first key's value throughout
constexpr uint16_t kAnimCurveUniformHandles = 0x008;  // written by evaluation
constexpr uint32_t kAnimCurvePreShift = 4;
constexpr uint32_t kAnimCurvePostShift = 7;
constexpr uint16_t kAnimCurveStoredFlags = 0x3FF;

// What a curve does outside its keys.
enum InfinityType : uint32_t {
    kInfinityConstant = 0,
    kInfinityLinear = 1,
    kInfinityCycle = 2,
    kInfinityCycleRelative = 3,
    kInfinityOscillate = 4,
    kInfinityInvalid = 5,
};
extern const char* const g_InfinityType_Items[];

struct XAnimCurve {
    uint16_t Flags = (kInfinityInvalid << kAnimCurvePreShift) | (kInfinityInvalid << kAnimCurvePostShift);
    uint16_t EntryIndex = 0;
    std::vector<XAnimKey> Keys;

    uint32_t GetPreInfinity() const { return (Flags >> kAnimCurvePreShift) & 7u; }
    uint32_t GetPostInfinity() const { return (Flags >> kAnimCurvePostShift) & 7u; }
};
using XAnimCurveArray = std::vector<XAnimCurve>;

struct XAnimLibraryInfo {
    XString Name;
    uint16_t ClipCount = 0;
    uint16_t EntryCount = 0;
};

// Counts above this do not fit the info record.
constexpr uint32_t kAnimMaxCount = 0xFFFF;

struct IXAnimClipLibrary : IXSerializable {
    virtual const XAnimLibraryInfo* GetInfo() = 0;
    // Null when the index is not below the clip count.
    virtual XAnimClipInfo* GetClip(uint32_t index) = 0;
    // The body of the culled form (everything after the name).
    virtual HRESULT ReadCulled(IXObjectInputStream* pStream) = 0;
    // New entries have an empty path and zeros; E_INVALIDARG above kAnimMaxCount.
    virtual HRESULT SetEntryCount(uint32_t n) = 0;
    // New clips have an empty name, duration 0 and no curves; E_INVALIDARG above kAnimMaxCount.
    virtual HRESULT SetClipCount(uint32_t n) = 0;
    virtual HRESULT SetName(const XString& name) = 0;
    // The index must be below the entry count.
    virtual XAnimEntry* GetEntry(uint32_t index) = 0;
    // Appends a copy of the clip with one default curve per entry (or n of them); the curves
    // come back through ppCurves. E_INVALIDARG when the clip count is full.
    virtual HRESULT AddClip(const XAnimClipInfo& clip, XAnimCurveArray** ppCurves) = 0;
    virtual HRESULT AddClipWithCurves(const XAnimClipInfo& clip, XAnimCurveArray** ppCurves, uint32_t n) = 0;
    // By node path, field index and component (stable).
    virtual HRESULT SortEntries() = 0;
    // By name (stable).
    virtual HRESULT SortClips() = 0;
    // Sorts, shares equal paths' strings and drops the curves that never contribute.
    virtual HRESULT Cull() = 0;
    // The curves of a clip; the index must be below the clip count.
    virtual XAnimCurveArray* GetCurves(uint32_t clip) = 0;
    virtual bool IsCulled() = 0;

protected:
    ~IXAnimClipLibrary() = default;
};

class XAnimClipLibrary : public QimObject<IXAnimClipLibrary, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XAnimClipLibrary)
public:
    XAnimClipLibrary() = default;

    // The culled form; E_NOTIMPL (nothing written) for a library that is not culled.
    HRESULT Write(IXObjectOutputStream* pStream) override;
    // Either form. A count the data cannot hold or above kAnimMaxCount, an entry index past
    // the entries, a component of 32 or more or a key earlier than the one before it fails with
    // E_FAIL; reading stops at the first failure, whose code is returned.
    HRESULT Read(IXObjectInputStream* pStream) override;
    const XAnimLibraryInfo* GetInfo() override { return &m_info; }
    XAnimClipInfo* GetClip(uint32_t index) override { return index < m_info.ClipCount ? &m_clips[index] : nullptr; }
    HRESULT ReadCulled(IXObjectInputStream* pStream) override;
    HRESULT SetEntryCount(uint32_t n) override;
    HRESULT SetClipCount(uint32_t n) override;
    HRESULT SetName(const XString& name) override;
    XAnimEntry* GetEntry(uint32_t index) override { return &m_entries[index]; }
    HRESULT AddClip(const XAnimClipInfo& clip, XAnimCurveArray** ppCurves) override;
    HRESULT AddClipWithCurves(const XAnimClipInfo& clip, XAnimCurveArray** ppCurves, uint32_t n) override;
    HRESULT SortEntries() override;
    HRESULT SortClips() override;
    HRESULT Cull() override;
    XAnimCurveArray* GetCurves(uint32_t clip) override { return &m_curves[clip]; }
    bool IsCulled() override { return m_bCulled != 0; }

private:
    HRESULT ReadEntries(IXObjectInputStream* pStream);
    HRESULT ReadFullClips(IXObjectInputStream* pStream);

    std::vector<XAnimEntry> m_entries;
    std::vector<XAnimClipInfo> m_clips;
    std::vector<XAnimCurveArray> m_curves;
    XAnimLibraryInfo m_info;
    uint8_t m_bCulled = 0;
};
