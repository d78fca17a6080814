/*
 * Walks a scene graph from a camera, collects its shapes as items in numbered bins and flattens
 * the bins into one display list. SetCamera comes before Apply; during the walk the handlers keep
 * the current model-view matrix and default bins in the action and put them back after a subtree.
 * An item carries a sort key, a depth and a packed word that names its matrix and projection
 * entries. Several applies can add to the same bins, and GetDisplayList sorts them and writes the
 * list afterwards. Reset empties the bins and makes the pooled entries free for the next frame.
 */
#include "src/scene/actions/XCullSortAction.h"

#include <bit>
#include <cstring>

#include "src/core/object/ComponentRegistry.h"
#include "src/core/storage/XEventLog.h"
#include "src/core/storage/XLog.h"
#include "src/core/text/XPrefixStream.h"
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/nodes/XDisplayList.h"
#include "src/scene/nodes/XGroupCores.h"
#include "src/scene/nodes/XMatrixEntry.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/nodes/XTransform.h"

QIM_DEFINE_GUID(IID_IXCullSortAction, 0x5B0E2A16, 0x0C51, 0x4D2E, 0x8A, 0x31, 0x6C, 0x17, 0x90, 0x44, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_XCullSortAction, 0x5B0E2A16, 0x0C51, 0x4D2E, 0x8A, 0x31, 0x6C, 0x17, 0x90, 0x44, 0x01, 0x01);

QIM_BEGIN_INTERFACE_MAP(XCullSortAction)
QIM_INTERFACE_ENTRY(IID_IXCullSortAction, IXCullSortAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XCullSortAction, XAction, &CLSID_XCullSortAction)

namespace {

// Pool entries are made this many at a time and are kept until the action is destroyed.
constexpr uint32_t kMatrixBlock = 512;
constexpr uint32_t kProjectionBlock = 32;
// The default bins are held in a uint8_t, so 255 is the highest bin they can name.
constexpr uint32_t kMaxBins = 256;
constexpr uint32_t kHiddenFlag = 0x4000000;        // the group's subtree is not visited
constexpr uint32_t kNoSkeletonFlag = 0x20000000;   // no skeleton updates below the group
// The six low bits. A shape adds all of them to its matrix entry or none, depending on whether
// m_uPendingPlanes is nonzero.
constexpr uint16_t kAllPlanesMask = 63;

constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XCore, &XAction::DefaultCoreHandler, kActionModeInherit, 0},
    {&CLSID_XChildSelector, &XAction::DefaultChildSelectorHandler, kActionModeInherit, 0},
    {&CLSID_XSwitch, &XAction::DefaultSwitchHandler, kActionModeInherit, 0},
    {&CLSID_XDetail, &XAction::DefaultDetailHandler, kActionModeInherit, 0},
    {&CLSID_XNode, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XGeometry, &XAction::NullHandler, kActionModeInherit, 0},
    {&CLSID_XPlatformSelector, &XAction::DefaultPlatformSelectorHandler, kActionModeInherit, 0},
    {&CLSID_XDetailSwitch, &XCullSortAction::DetailSwitchHandler, kActionModeInherit, 0},
    {&CLSID_XMatrix, &XCullSortAction::MatrixHandler, kActionModeInherit, 0},
    {&CLSID_XInteriorNode, &XCullSortAction::InteriorNodeHandler, kActionModeInherit, 0},
    {&CLSID_XGroup, &XCullSortAction::GroupHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XCullSortAction::ShapeHandler, kActionModeInherit, 0},
    {&CLSID_XBone, &XCullSortAction::BoneHandler, kActionModeInherit, 0},
    {&CLSID_XBinSelector, &XCullSortAction::BinSelectorHandler, kActionModeInherit, 0},
    {&CLSID_XBinModifier, &XCullSortAction::BinModifierHandler, kActionModeInherit, 0},
    {&CLSID_XSkin, &XCullSortAction::SkinHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XCullSortAction, "XCullSortAction_Methods",
    nullptr, s_methods};

// The view-space z of a point under a row-vector model-view matrix.
float ViewZ(const XMath::XMatrix4f& m, float x, float y, float z)
{
    // With no rotation and m[3][2] = -10, the point (0, 0, 2) gives -8. What lies further ahead of
    // the camera has a smaller z, which the depth sorts and the detail distance rely on.
    return x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
}

using SortEntry = XCullSortAction::SortEntry;

// Stable merge of the sorted runs [from, mid) and [mid, to) of src into dst.
template <class Before>
void MergeRuns(const SortEntry* src, SortEntry* dst, uint32_t from, uint32_t mid, uint32_t to, Before before)
{
    // Asks whether the right element goes before the left one, so a tie takes the left and the
    // merge stays stable. Asking it the other way round would swap equal elements.
    uint32_t i = from, j = mid, k = from;
    while (i < mid && j < to) dst[k++] = before(src[j], src[i]) ? src[j++] : src[i++];
    while (i < mid) dst[k++] = src[i++];
    while (j < to) dst[k++] = src[j++];
}

// Runs this long are sorted by insertion before the merges begin.
constexpr uint32_t kInsertionRun = 8;

// Bottom-up merge sort: stable, so items with equal keys or depths keep the order they were
// met in, and it needs nothing but the scratch buffer of the same length. A NaN depth cannot
// make it misbehave: every comparison only picks one of two elements, and an insertion only
// moves an element past neighbours it goes before.
template <class Before>
void StableSort(SortEntry* entries, SortEntry* scratch, uint32_t n, Before before)
{
    // Sorts each run of eight by itself; the last may be shorter. For n = 20 the runs are [0, 8),
    // [8, 16) and [16, 20).
    for (uint32_t from = 0; from < n; from += kInsertionRun) {
        uint32_t to = from + kInsertionRun < n ? from + kInsertionRun : n;
        for (uint32_t i = from + 1; i < to; ++i) {
            SortEntry entry = entries[i];
            uint32_t j = i;
            for (; j > from && before(entry, entries[j - 1]); --j) entries[j] = entries[j - 1];
            entries[j] = entry;
        }
    }
    SortEntry* src = entries;
    SortEntry* dst = scratch;
    // For n = 20, width 8 merges the first two runs and carries [16, 20) over, then width 16
    // merges [0, 16) with [16, 20).
    for (uint32_t width = kInsertionRun; width < n; width *= 2) {
        for (uint32_t from = 0; from < n; from += 2 * width) {
            // Clamping makes the right run empty when no partner is left. The lone run must still
            // go through MergeRuns, which copies it, because the buffers swap roles after the
            // pass.
            uint32_t mid = from + width < n ? from + width : n;
            uint32_t to = from + 2 * width < n ? from + 2 * width : n;
            MergeRuns(src, dst, from, mid, to, before);
        }
        SortEntry* t = src;
        src = dst;
        dst = t;
    }
    // An odd number of passes leaves the result in the scratch buffer: 9 to 16 entries take one
    // pass and need the copy, 17 to 32 take two and don't.
    if (src != entries) std::memcpy(entries, src, n * sizeof(SortEntry));
}

// Sort entries have a single 32-bit key, so a depth travels as its bits and is turned back for
// comparing. Compared as integers, negative depths would come out in the wrong order.
float DepthOf(uint32_t key) { return std::bit_cast<float>(key); }

}  // namespace

ComponentRegistration* XCullSortAction::GetMethodsRegistration() { return &s_methodsRegistration; }

XCullSortAction::XCullSortAction()
{
    QimClass::Initialise(XDisplayList::GetClassObject());
    QimClass::Initialise(XMatrixEntry::GetClassObject());
    QimClass::Initialise(XProjectionMatrixEntry::GetClassObject());
    m_pDisplayList = QimNewContainer<XDisplayList>();
    if (SetBinCount(3) >= 0) {
        // Bin 0 is drawn front to back, bin 1 by key and bin 2 back to front.
        const int32_t modes[3] = {kBinSortFrontToBack, kBinSortByKey, kBinSortBackToFront};
        for (uint32_t i = 0; i < 3; ++i) m_bins[i].iSortMode = modes[i];
    }
    // One block of each pool ready; later frames grow them when they need more.
    NextEntry(m_matrixPool, kMatrixBlock);
    NextEntry(m_projectionPool, kProjectionBlock);
    // The two calls above only serve to fill the pools; this hands back the entry that each of
    // them took.
    m_matrixPool.uUsed = m_projectionPool.uUsed = 0;
}

XCullSortAction::~XCullSortAction()
{
    // The items are plain memory that a Bin doesn't free by itself.
    for (Bin& bin : m_bins) QimFree(bin.pItems);
    FreePool(m_matrixPool);
    FreePool(m_projectionPool);
}

template <class Entry>
void XCullSortAction::FreePool(Pool<Entry>& pool)
{
    // Gives up the reference that NextEntry took when it made the entry.
    for (Entry* entry : pool.entries) entry->Release();
    pool.entries.Free();
}

// Hands out the first unused entry and adds a block when all are in use. A block cut short by a
// failed allocation still serves; null comes back only if not one entry could be added. A reused
// entry keeps its old contents, so the caller has to set them.
template <class Entry>
Entry* XCullSortAction::NextEntry(Pool<Entry>& pool, uint32_t blockSize)
{
    if (pool.uUsed == pool.entries.GetCount()) {
        bool room = pool.entries.GetCapacity() - pool.entries.GetCount() >= blockSize;
        if (!room && !pool.entries.Grow(blockSize)) return nullptr;
        for (uint32_t i = 0; i < blockSize; ++i) {
            Entry* entry = QimNewContainer<Entry>();
            if (!entry) break;
            entry->AddRef();
            pool.entries.PushBack(entry);  // room was made above
        }
        if (pool.uUsed == pool.entries.GetCount()) return nullptr;
    }
    return pool.entries[pool.uUsed++];
}

HRESULT XCullSortAction::Apply(XContainer* pNode)
{
    if (!m_pCamera) return S_OK;
    return RunApply(this, pNode);
}

HRESULT XCullSortAction::BeginApply(XContainer*)
{
    if (!m_pCamera) return E_POINTER;  // Apply skips such a layer before it gets here
    m_uSuspended = 0;
    m_bSkeleton = 1;
    m_pEntry = nullptr;
    m_pMatrix = m_pCamera->GetViewMatrix();
    // The code tests this only for zero or nonzero. Nonzero makes HandleGroup test bounds and
    // makes shapes add kAllPlanesMask to their entry.
    m_uPendingPlanes = m_uCulling ? 0xFFFFFFFFu : 0;
    m_uGeneration = 0;
    // Together with the null m_pEntry, this makes the layer's first shape start a matrix entry of
    // its own. An entry left from the layer before would carry that layer's projection index.
    m_iEntryGeneration = -1;

    // Layers whose projections are equal byte for byte share one entry.
    const XMath::XMatrix4f* projection = m_pCamera->GetProjectionMatrix();
    // The loop leaves m_uProjection at the matching entry or at count, which is just the index a
    // newly pushed entry gets.
    uint32_t count = m_projectionEntries.GetCount();
    for (m_uProjection = 0; m_uProjection < count; ++m_uProjection)
        if (std::memcmp(&m_projectionEntries[m_uProjection]->GetMatrix(), projection, sizeof *projection) == 0)
            return S_OK;
    XProjectionMatrixEntry* entry =
        count < kCullSortMaxProjectionEntries ? NextEntry(m_projectionPool, kProjectionBlock) : nullptr;
    if (!entry || !m_projectionEntries.PushBack(entry)) {
        // The layer's shapes are dropped: their items could not name their projection.
        if (entry) --m_projectionPool.uUsed;
        // An index past the table, which StartMatrixEntry recognises. The apply itself still
        // succeeds.
        m_uProjection = kCullSortMaxProjectionEntries;
        return S_OK;
    }
    entry->SetMatrix(*projection);
    return S_OK;
}

HRESULT XCullSortAction::EndApply(XContainer*)
{
    // Sorting waits for GetDisplayList, so the items of several layers are sorted together, once.
    m_bStale = 1;
    return S_OK;
}

HRESULT XCullSortAction::ReserveDisplayList(uint32_t n)
{
    if (m_uUnfiltered || !m_pDisplayList) return S_OK;
    static_cast<XDisplayList*>(m_pDisplayList.get())->GetChildren().MakeWritable(2 * n);
    return S_OK;
}

HRESULT XCullSortAction::SetCamera(IXCamera* pCamera)
{
    m_pCamera = pCamera;
    return S_OK;
}

HRESULT XCullSortAction::SetUnfiltered(uint32_t flag)
{
    // Compared as true or false: going from 1 to 2 keeps the list object, and only a real switch
    // replaces it.
    if ((flag != 0) == (m_uUnfiltered != 0)) {
        m_uUnfiltered = flag;
        return S_OK;
    }
    if (flag)
        m_pDisplayList = QimNewContainer<XUnfilteredDisplayList>();
    else
        m_pDisplayList = QimNewContainer<XDisplayList>();
    m_uUnfiltered = flag;
    return S_OK;
}

// Frees no memory: bins keep their capacity and pools their entries. The next applies overwrite
// those entries, so a list built before the reset must no longer be in use by then. Until another
// apply ends, GetDisplayList doesn't rebuild the list.
HRESULT XCullSortAction::Reset()
{
    m_matrixPool.uUsed = 0;
    m_projectionPool.uUsed = 0;
    m_matrixEntries.Clear();
    m_projectionEntries.Clear();
    for (Bin& bin : m_bins) bin.uCount = 0;
    m_bStale = 0;
    m_uItemKey = 0;
    // Lets the first drop of the next frame be logged again.
    m_uDropped = 0;
    return S_OK;
}

HRESULT XCullSortAction::SetBinCount(uint32_t n)
{
    if (n > kMaxBins) return E_INVALIDARG;
    uint32_t old = m_bins.GetCount();
    // Has to come before the Resize, which would lose the only pointers to these items.
    for (uint32_t i = n; i < old; ++i) QimFree(m_bins[i].pItems);
    if (n <= old) {
        m_bins.Resize(n, Bin{});
    } else {
        if (!m_bins.Resize(n, Bin{nullptr, 0, 0, kBinSortByKey})) return E_FAIL;
        for (uint32_t i = old; i < n; ++i) {
            m_bins[i].pItems = static_cast<Item*>(QimMalloc(QimArrayBytes(16, sizeof(Item))));
            // A failed allocation is no error here: the capacity stays 0 and GrowBin tries again
            // when the first item arrives.
            if (m_bins[i].pItems) m_bins[i].uCapacity = 16;
        }
    }
    // Kept as long as the bin table, because GetDisplayList reads both with the bin's index.
    if (!m_prefixes.SetSize(n) || !m_suffixes.SetSize(n)) return E_FAIL;
    return S_OK;
}

HRESULT XCullSortAction::SetBinSortMode(uint32_t bin, int32_t mode)
{
    if (bin >= m_bins.GetCount() || mode < kBinSortByKey || mode > kBinDisabled) return E_INVALIDARG;
    m_bins[bin].iSortMode = mode;
    return S_OK;
}

int32_t XCullSortAction::GetBinSortMode(uint32_t bin)
{
    // A bin past the table reads as disabled; shapes sent to either kind are not drawn.
    return bin < m_bins.GetCount() ? m_bins[bin].iSortMode : kBinDisabled;
}

HRESULT XCullSortAction::SetDefaultBin(uint32_t which, uint32_t bin)
{
    // Checked against the largest possible table, not the present one, so a default may be set
    // before its bin exists. AddToBin drops the shapes if the bin is still missing by then.
    if (which > 1 || bin >= kMaxBins) return E_INVALIDARG;
    (which ? m_uTransparentBin : m_uOpaqueBin) = static_cast<uint8_t>(bin);
    return S_OK;
}

uint32_t XCullSortAction::GetDefaultBin(uint32_t which) { return which ? m_uTransparentBin : m_uOpaqueBin; }

HRESULT XCullSortAction::SetCulling(uint32_t flag)
{
    m_uCulling = flag ? 1 : 0;
    return S_OK;
}

HRESULT XCullSortAction::SetTime(float seconds)
{
    m_fTime = seconds;
    return S_OK;
}

HRESULT XCullSortAction::SetBinPrefix(uint32_t bin, XContainer* pObject)
{
    // The bin must already exist. A new prefix or suffix doesn't mark the list as stale, so it
    // shows up at the next rebuild.
    if (bin >= m_prefixes.GetCount()) return E_INVALIDARG;
    m_prefixes.At(bin) = pObject;
    return S_OK;
}

HRESULT XCullSortAction::SetBinSuffix(uint32_t bin, XContainer* pObject)
{
    if (bin >= m_suffixes.GetCount()) return E_INVALIDARG;
    m_suffixes.At(bin) = pObject;
    return S_OK;
}

uint32_t XCullSortAction::TestBounds(const XMath::XBoundSphere*)
{
    m_uPendingPlanes = 0;
    return 2;
}

void XCullSortAction::Drop(const char* pWhy)
{
    // Only the first drop since Reset is logged, though all are counted; otherwise a full table
    // would write a line per shape.
    if (m_uDropped++ == 0)
        if (XEventLogStream* log = GetLogContextStream(kLogGroupEngine, kLogWarning)) *log << pWhy;
}

bool XCullSortAction::GrowBin(Bin& bin)
{
    // Doubles from 16. If the reallocation fails, the old buffer and capacity stay in place and
    // the items already collected are kept.
    uint32_t capacity = bin.uCapacity ? bin.uCapacity * 2 : 16;
    auto* items = static_cast<Item*>(QimRealloc(bin.pItems, QimArrayBytes(capacity, sizeof(Item))));
    if (!items) return false;
    bin.pItems = items;
    bin.uCapacity = capacity;
    return true;
}

bool XCullSortAction::StartMatrixEntry(uint16_t mask)
{
    if (m_uProjection >= kCullSortMaxProjectionEntries) {
        Drop("Cull and sort: more cameras with distinct projections than a frame can index; shapes dropped\n");
        return false;
    }
    XMatrixEntry* entry =
        m_matrixEntries.GetCount() < kCullSortMaxMatrixEntries ? NextEntry(m_matrixPool, kMatrixBlock) : nullptr;
    if (!entry || !m_matrixEntries.PushBack(entry)) {
        // The pool entry goes back, so that pool use and the table of this frame's entries stay in
        // step.
        if (entry) --m_matrixPool.uUsed;
        Drop("Cull and sort: more matrix entries than a frame can index; shapes dropped\n");
        return false;
    }
    entry->SetMatrix(*m_pMatrix);
    entry->SetFrustumIntersectionMask(mask);
    m_pEntry = entry;
    // Ties the entry to the matrix now in force. When MatrixHandler raises the generation the
    // entry is out of date without anyone clearing m_pEntry.
    m_iEntryGeneration = m_uGeneration;
    // The word is kept and copied into each item until the next entry starts, so shapes under one
    // matrix share it.
    XMatrixEntry::PackIndices(m_matrixEntries.GetCount() - 1, m_uProjection, &m_uIndexWord);
    return true;
}

// Needs a free slot in the bin and a current matrix entry, as neither is checked here. Both
// callers see to that first.
void XCullSortAction::FillItem(Bin& bin, XShape* pShape)
{
    Item& item = bin.pItems[bin.uCount++];
    item.uKey = m_uItemKey;
    item.pNode = pShape;
    item.fDepth = 0.0f;
    // Only the depth modes pay for this; it is the depth of the bounding sphere's centre, not of
    // its nearest point.
    if (bin.iSortMode == kBinSortBackToFront || bin.iSortMode == kBinSortFrontToBack) {
        const XMath::XBoundSphere& b = pShape->GetBounds();
        item.fDepth = ViewZ(*m_pMatrix, b.x, b.y, b.z);
    }
    item.uIndices = m_uIndexWord;
}

// Out of line, so that the shape handler's common case saves no registers for it.
[[gnu::noinline]] HRESULT XCullSortAction::AddToBin(uint32_t binIndex, XShape* pShape)
{
    if (binIndex >= m_bins.GetCount()) {
        Drop("Cull and sort: a shape names a bin past the bin table and is not drawn\n");
        return S_OK;
    }
    Bin& bin = m_bins[binIndex];
    // Comes before StartMatrixEntry, so shapes in a disabled bin use up no matrix entries.
    if (bin.iSortMode == kBinDisabled) return S_OK;
    // Merged into a current entry by OR, since several shapes share it: a shape with mask 0 must
    // not clear the bits another one set.
    uint16_t mask = m_uPendingPlanes ? kAllPlanesMask : 0;
    // A current entry was made under this traversal's projection, so that one is indexable.
    if (m_pEntry && m_iEntryGeneration == m_uGeneration)
        m_pEntry->SetFrustumIntersectionMask(m_pEntry->GetFrustumIntersectionMask() | mask);
    else if (!StartMatrixEntry(mask))
        return S_OK;
    if (bin.uCount == bin.uCapacity && !GrowBin(bin)) {
        Drop("Cull and sort: no memory for a bin's items; shapes dropped\n");
        return S_OK;
    }
    FillItem(bin, pShape);
    return S_OK;
}

// A bin already in order (every bin sorted by key, whose keys are all equal, and layers drawn
// in depth order) costs one pass. Otherwise the sort moves the keys with the items' places,
// and the items follow once.
template <class KeyOf, class Before>
bool XCullSortAction::SortBinBy(Bin& bin, KeyOf keyOf, Before before)
{
    uint32_t n = bin.uCount;
    Item* items = bin.pItems;
    // The length of the ordered stretch at the front. Equal neighbours don't end it, so a bin
    // whose keys are all the same returns after this pass.
    uint32_t sorted = 1;
    while (sorted < n && !before(keyOf(items[sorted]), keyOf(items[sorted - 1]))) ++sorted;
    if (sorted >= n) return true;
    // One buffer holds both the entries and the scratch half, n each. Failing here or on the next
    // line leaves the items untouched.
    if (m_sortEntries.GetCount() < 2 * n && !m_sortEntries.Resize(2 * n, SortEntry{})) return false;
    if (m_sortedItems.GetCount() < n && !m_sortedItems.Resize(n, Item{})) return false;
    SortEntry* entries = m_sortEntries.begin();
    for (uint32_t i = 0; i < n; ++i) entries[i] = {keyOf(items[i]), i};
    StableSort(entries, entries + n, n, [before](const SortEntry& a, const SortEntry& b) { return before(a.uKey, b.uKey); });
    Item* out = m_sortedItems.begin();
    // Each entry remembers where its item was: keys 5, 2, 9 sort to places 1, 0, 2, and the items
    // are gathered in that order.
    for (uint32_t i = 0; i < n; ++i) out[i] = items[entries[i].uItem];
    std::memcpy(items, out, n * sizeof(Item));
    return true;
}

bool XCullSortAction::SortBin(Bin& bin)
{
    // Modes above kBinSortFrontToBack keep the items in the order they were met in.
    if (bin.iSortMode > kBinSortFrontToBack || bin.uCount < 2) return true;
    // Front to back sorts the negated depths ascending: negation keeps the answer of every
    // comparison, NaN included, so the order is the one a descending comparison gives.
    if (bin.iSortMode == kBinSortByKey)
        return SortBinBy(bin, [](const Item& item) { return item.uKey; }, [](uint32_t a, uint32_t b) { return a < b; });
    // Back to front, depths -3 and -10 sort to -10, -3, the further one first. Front to back
    // compares 3 and 10 and puts the nearer one first.
    auto depthBefore = [](uint32_t a, uint32_t b) { return DepthOf(a) < DepthOf(b); };
    if (bin.iSortMode == kBinSortBackToFront)
        return SortBinBy(bin, [](const Item& item) { return std::bit_cast<uint32_t>(item.fDepth); }, depthBefore);
    return SortBinBy(bin, [](const Item& item) { return std::bit_cast<uint32_t>(-item.fDepth); }, depthBefore);
}

XContainer* XCullSortAction::GetDisplayList()
{
    if (!m_bStale) return m_uUnfiltered ? nullptr : m_pDisplayList.get();
    uint64_t capacity = 0;
    for (Bin& bin : m_bins) {
        SortBin(bin);  // without scratch memory a bin keeps the order its items were met in
        // An upper bound: an item writes at most a projection, a matrix and its node, and a bin at
        // most one prefix and one suffix. The writes below go unchecked because of it. The sum is
        // 64 bits wide so that it can't wrap before the size test.
        capacity += 4ull * bin.uCount + 2;
    }
    // The bins are sorted even when no list is made. The stale mark stays, so a further call goes
    // over them again, at one pass for a bin already in order.
    if (m_uUnfiltered || !m_pDisplayList) return nullptr;
    auto& children = static_cast<XDisplayList*>(m_pDisplayList.get())->GetChildren();
    void** out = capacity <= 0x7FFFFFFF / sizeof(void*) ? children.MakeWritable(static_cast<uint32_t>(capacity)) : nullptr;
    if (!out) return nullptr;
    uint32_t n = 0;
    // Wider than the 32-bit indices, so -1 equals none of them and the first item writes both
    // entries.
    int64_t lastMatrix = -1, lastProjection = -1;
    // Items of one matrix visit mostly follow each other: an equal index word changes neither.
    uint64_t lastWord = ~uint64_t{0};
    for (uint32_t b = 0; b < m_bins.GetCount(); ++b) {
        const Bin& bin = m_bins[b];
        if (XContainer* prefix = m_prefixes[b]) out[n++] = prefix;
        for (const Item* item = bin.pItems, *end = bin.pItems + bin.uCount; item != end; ++item) {
            if (item->uIndices != lastWord) {
                uint32_t projection = XMatrixEntry::GetProjectionIndex(item->uIndices);
                uint32_t matrix = XMatrixEntry::GetMatrixIndex(item->uIndices);
                // Items a and b under projection P and matrix M, then c under P and N, give P, M,
                // a, b, N, c. The last indices carry over from bin to bin, so a new bin doesn't
                // repeat entries still in force.
                if (projection != lastProjection) out[n++] = m_projectionEntries[projection];
                if (matrix != lastMatrix) out[n++] = m_matrixEntries[matrix];
                lastProjection = projection;
                lastMatrix = matrix;
                lastWord = item->uIndices;
            }
            out[n++] = item->pNode;
        }
        if (XContainer* suffix = m_suffixes[b]) out[n++] = suffix;
    }
    // Brings the array from the upper bound down to the slots really written.
    children.MakeWritable(n);
    // Cleared only here, so a call that found no memory for the list is tried again by the next
    // one.
    m_bStale = 0;
    return m_pDisplayList.get();
}

HRESULT XCullSortAction::HandleGroup(XGroup* pGroup)
{
    if (pGroup->m_uFlags & kHiddenFlag) return S_OK;
    if (m_uPendingPlanes && TestBounds(&pGroup->GetBounds()) == 0) return S_OK;
    uint32_t planes = m_uPendingPlanes;
    uint8_t skeleton = m_bSkeleton;
    // Holds for the whole subtree, where SkinHandler then leaves skeletons alone; the saved value
    // comes back below.
    if (pGroup->m_uFlags & kNoSkeletonFlag) m_bSkeleton = 0;
    HRESULT hr;
    if (XCore* core = pGroup->GetCore()) {
        // The core visits the group's children itself and finds the group through GetCurrentGroup,
        // so this has to be set before Traverse.
        SetCurrentGroup(pGroup);
        hr = Traverse(core);
    } else {
        hr = XActionTraverseAll(this, pGroup->GetChildren());
    }
    m_uPendingPlanes = planes;
    m_bSkeleton = skeleton;
    return hr;
}

HRESULT XCullSortAction::GroupHandler(XActionBase* pAction, XContainer* pNode)
{
    return From(pAction)->HandleGroup(static_cast<XGroup*>(pNode));
}

HRESULT XCullSortAction::InteriorNodeHandler(XActionBase* pAction, XContainer* pNode)
{
    return XActionTraverseAll(pAction, static_cast<XInteriorNode*>(pNode)->GetChildren());
}

HRESULT XCullSortAction::MatrixHandler(XActionBase* pAction, XContainer* pNode)
{
    XCullSortAction* self = From(pAction);
    XGroup* group = self->GetCurrentGroup();
    if (!group) return S_OK;
    auto* core = static_cast<XMatrix*>(pNode);
    XMath::XMatrix4f m;
    // Vectors are rows, so the group's own matrix stands on the left and is applied before the one
    // inherited from above.
    XMath::XMatrix4f::MultiplyAffine(m, core->GetMatrix(), *self->m_pMatrix);
    // Only the upper 3x3 part is replaced. Row 3 keeps the translation from the product, so the
    // object stays in its place.
    if (pNode->GetClass() == XViewPlaneAlignTransform::GetClassObject()) {
        // Drawn facing the view plane: no rotation relative to the camera, only the scale.
        const XMath::XVector3f& scale = static_cast<XViewPlaneAlignTransform*>(pNode)->GetScale();
        const float diagonal[3] = {scale.x, scale.y, scale.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) m.m[i][j] = i == j ? diagonal[i] : 0.0f;
    }
    const XMath::XMatrix4f* saved = self->m_pMatrix;
    // m is a local of this call, so the saved pointer must be back in place before returning.
    self->m_pMatrix = &m;
    ++self->m_uGeneration;
    HRESULT hr = XActionTraverseAll(pAction, group->GetChildren());
    self->m_pMatrix = saved;
    // Raised again, not lowered: a first child at 1 is followed by its parent's shapes at 2 and a
    // second child at 3. Lowered to 0, the second child would also run at 1 and could take the
    // first child's entry for its own.
    ++self->m_uGeneration;
    return hr;
}

HRESULT XCullSortAction::ShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    XCullSortAction* self = From(pAction);
    auto* shape = static_cast<XShape*>(pNode);
    // Masked flags of 2 give 1, the transparent bin, and 6 gives 3, bin 0; other values go to the
    // opaque bin.
    uint32_t transparency = (shape->GetFlags() & kShapeTransparencyMask) >> 1;
    uint32_t binIndex = transparency == 1 ? self->m_uTransparentBin : transparency == 3 ? 0u : self->m_uOpaqueBin;
    // All keys are equal, so a bin sorted by key keeps its shapes in the order they were visited.
    self->m_uItemKey = 0;
    // The common case, with no call left to make: the shape's matrix entry is the current one
    // and its bin has room. Everything else takes the whole way.
    if (binIndex < self->m_bins.GetCount() && self->m_pEntry && self->m_iEntryGeneration == self->m_uGeneration) {
        // Must have the same effect as the path through AddToBin; a change to one belongs in the
        // other too.
        Bin& bin = self->m_bins[binIndex];
        if (bin.iSortMode != kBinDisabled && bin.uCount < bin.uCapacity) {
            uint16_t mask = self->m_uPendingPlanes ? kAllPlanesMask : 0;
            self->m_pEntry->SetFrustumIntersectionMask(self->m_pEntry->GetFrustumIntersectionMask() | mask);
            self->FillItem(bin, shape);
            return S_OK;
        }
    }
    return self->AddToBin(binIndex, shape);
}

HRESULT XCullSortAction::BoneHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* bone = static_cast<XBone*>(pNode);
    XMath::XMatrix4f world;
    // The result goes to the bone and not into m_pMatrix, so a child bone's pose isn't multiplied
    // by its parent's here.
    XMath::XMatrix4f::Multiply(world, bone->GetPoseMatrix(), *From(pAction)->m_pMatrix);
    bone->SetTransform(world);
    return InteriorNodeHandler(pAction, pNode);
}

HRESULT XCullSortAction::SkinHandler(XActionBase* pAction, XContainer* pNode)
{
    XCullSortAction* self = From(pAction);
    auto* skin = static_cast<XSkin*>(pNode);
    if (skin->GetSkeleton() && self->m_bSkeleton) {
        uint32_t planes = self->m_uPendingPlanes;
        // Zero for the skeleton, so that groups inside it skip the bounds test; the skin's own
        // children get the saved value back.
        self->m_uPendingPlanes = 0;
        // Runs before the children, so the bones have their new transforms when those are visited.
        pAction->Traverse(skin->GetSkeleton());
        self->m_uPendingPlanes = planes;
    }
    return InteriorNodeHandler(pAction, pNode);
}

HRESULT XCullSortAction::HandleBinSteering(XGroup* pGroup, uint8_t opaqueBin, uint8_t transparentBin, bool testDisabled)
{
    // Below a selector whose opaque bin is disabled, nested selectors and modifiers can't steer
    // shapes elsewhere. With bin 5 disabled, an inner selector naming bin 1 has no effect, and
    // opaque shapes stay in 5 and are skipped.
    if (m_uSuspended) return HandleGroup(pGroup);
    uint8_t savedOpaque = m_uOpaqueBin, savedTransparent = m_uTransparentBin;
    m_uOpaqueBin = opaqueBin;
    m_uTransparentBin = transparentBin;
    HRESULT hr;
    // The opaque bin alone decides this. Transparent shapes below still go to the transparent bin
    // given here.
    if (testDisabled && opaqueBin < m_bins.GetCount() && m_bins[opaqueBin].iSortMode == kBinDisabled) {
        ++m_uSuspended;
        hr = HandleGroup(pGroup);
        --m_uSuspended;
    } else {
        hr = HandleGroup(pGroup);
    }
    m_uOpaqueBin = savedOpaque;
    m_uTransparentBin = savedTransparent;
    return hr;
}

HRESULT XCullSortAction::BinSelectorHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* selector = static_cast<XBinSelector*>(pNode);
    return From(pAction)->HandleBinSteering(selector, selector->GetOpaqueBin(), selector->GetTransparentBin(), true);
}

HRESULT XCullSortAction::BinModifierHandler(XActionBase* pAction, XContainer* pNode)
{
    XCullSortAction* self = From(pAction);
    auto* modifier = static_cast<XBinModifier*>(pNode);
    // Relative to the bins in force, so nested modifiers add up. The cast wraps at 256: bin 0
    // lowered by one becomes 255, which is dropped unless the table is that long.
    auto opaque = static_cast<uint8_t>(self->m_uOpaqueBin + modifier->GetOpaqueModifier());
    auto transparent = static_cast<uint8_t>(self->m_uTransparentBin + modifier->GetTransparentModifier());
    return self->HandleBinSteering(modifier, opaque, transparent, false);
}

HRESULT XCullSortAction::DetailSwitchHandler(XActionBase* pAction, XContainer* pNode)
{
    auto* detail = static_cast<XDetailSwitch*>(pNode);
    if (detail->GetDetailMode() == kDetailModeDynamic) {
        const XMath::XCoord3f& c = detail->GetCenter();
        float distance = -ViewZ(*From(pAction)->m_pMatrix, c.x, c.y, c.z);
        // Written as a negated test so that NaN becomes 0 as well as points behind the camera.
        if (!(distance > 0.0f)) distance = 0.0f;
        const XMFArray<float>& range = detail->GetRange();
        // Finds the first limit not below the distance. With limits 10, 20 and 40, distances 15
        // and 20 give level 1, while 50 passes them all and nothing is visited. An empty range
        // also visits nothing.
        uint32_t level = 0;
        while (level < range.GetCount() && !(range[level] >= distance)) ++level;
        if (level == range.GetCount()) return S_OK;
        detail->SetDetail(static_cast<float>(level));
    }
    // Runs the XDetail row on the same node, which uses the level just stored. In other modes the
    // stored level is left as it was.
    return pAction->TraverseAs(XDetail::GetClassObject(), pNode);
}
