// XCullSortAction: turns the scene graphs of a frame's layers into one flat, ordered display
// list. Each layer is walked under its camera; the pass keeps the accumulated model-view matrix
// through matrix cores, picks a render bin for every shape (bin selectors, bin modifiers and the
// shape's transparency class) and files the shape as an item of that bin with the indices of a
// pooled matrix entry (its model-view matrix) and a pooled projection entry (the camera's
// projection). GetDisplayList sorts each bin by its mode and flattens the bins in index order:
// per bin its prefix, then for each item the projection and matrix entries when they change and
// the shape, then its suffix.
//
// Nothing is culled: the bounds test reports every bound as visible, and culling only decides
// whether it is asked and which frustum mask the matrix entries carry. After the first frames
// nothing is allocated: items live in their bins, entries come from pools, bins keep their
// room, and all of it is rewound by Reset. A bin holds its items themselves, not pointers to
// them, so that sorting compares keys and depths that lie side by side and flattening reads
// the bins in order.
#pragma once
#include "src/core/math/XMathBounds.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XDynArray.h"
#include "src/scene/XCamera.h"
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"

class XShape;
class XMatrixEntry;
class XProjectionMatrixEntry;

QIM_DECLARE_GUID(IID_IXCullSortAction);
QIM_DECLARE_GUID(CLSID_XCullSortAction);

// Sort modes of a bin.
enum : int32_t {
    kBinSortByKey = 0,          // key ascending
    kBinSortBackToFront = 1,    // view-space z ascending: the most distant first
    kBinSortFrontToBack = 2,    // view-space z descending: the nearest first
    kBinSortNone = 3,           // insertion order, no depth computed
    kBinDisabled = 4,           // nothing is added
};

// Matrix entries one frame may hold: their index is 16 bits wide in an item.
constexpr uint32_t kCullSortMaxMatrixEntries = 0x10000;
// Projection entries one frame may hold: their index is 6 bits wide.
constexpr uint32_t kCullSortMaxProjectionEntries = 64;

struct IXCullSortAction : IXAction {
    // Unless unfiltered: the display list's Children get room for 2 x n elements. 0.
    virtual HRESULT ReserveDisplayList(uint32_t n) = 0;
    virtual HRESULT SetCamera(IXCamera* pCamera) = 0;  // counted
    virtual IXCamera* GetCamera() = 0;                 // no reference added
    // Non-zero: the result becomes an XUnfilteredDisplayList, and GetDisplayList gives null.
    virtual HRESULT SetUnfiltered(uint32_t flag) = 0;
    virtual HRESULT EmptyOperation() = 0;
    // The display list of the layers walked since Reset, sorted and flattened once per frame;
    // null in unfiltered mode. No reference added; valid until the next Reset or Apply.
    virtual XContainer* GetDisplayList() = 0;
    // Rewinds the pools, items and bins for a new frame; modes, bins in force, camera,
    // prefixes and suffixes stay.
    virtual HRESULT Reset() = 0;
    // New bins are empty with mode 0; E_FAIL (nothing changed) without memory, or
    // E_INVALIDARG past 256 bins (a bin number is 8 bits wide).
    virtual HRESULT SetBinCount(uint32_t n) = 0;
    virtual uint32_t GetBinCount() = 0;
    // E_INVALIDARG for a bin past the count or a mode outside 0-4.
    virtual HRESULT SetBinSortMode(uint32_t bin, int32_t mode) = 0;
    virtual int32_t GetBinSortMode(uint32_t bin) = 0;  // disabled (4) past the count
    // which: 0 the opaque bin in force, 1 the transparent one; E_INVALIDARG otherwise.
    virtual HRESULT SetDefaultBin(uint32_t which, uint32_t bin) = 0;
    virtual HRESULT SetCulling(uint32_t flag) = 0;
    virtual uint32_t GetCulling() = 0;
    virtual uint32_t GetDefaultBin(uint32_t which) = 0;
    virtual HRESULT SetTime(float seconds) = 0;
    virtual float GetTime() = 0;
    // Counted; E_INVALIDARG for a bin past the count.
    virtual HRESULT SetBinPrefix(uint32_t bin, XContainer* pObject) = 0;
    virtual HRESULT SetBinSuffix(uint32_t bin, XContainer* pObject) = 0;
    // Clears the pending frustum planes; 2, entirely visible.
    virtual uint32_t TestBounds(const XMath::XBoundSphere* pBounds) = 0;

protected:
    ~IXCullSortAction() = default;
};

class XCullSortAction : public QimActionImpl<IXCullSortAction> {
    QIM_DECLARE_CLASS(XCullSortAction)
public:
    XCullSortAction();
    ~XCullSortAction();

    // A layer without a camera is skipped: nothing is visited, 0.
    HRESULT Apply(XContainer* pNode) override;
    // E_POINTER without a camera.
    HRESULT BeginApply(XContainer* pNode) override;
    HRESULT EndApply(XContainer* pNode) override;

    HRESULT ReserveDisplayList(uint32_t n) override;
    HRESULT SetCamera(IXCamera* pCamera) override;
    IXCamera* GetCamera() override { return m_pCamera; }
    HRESULT SetUnfiltered(uint32_t flag) override;
    HRESULT EmptyOperation() override { return S_OK; }
    XContainer* GetDisplayList() override;
    HRESULT Reset() override;
    HRESULT SetBinCount(uint32_t n) override;
    uint32_t GetBinCount() override { return m_bins.GetCount(); }
    HRESULT SetBinSortMode(uint32_t bin, int32_t mode) override;
    int32_t GetBinSortMode(uint32_t bin) override;
    HRESULT SetDefaultBin(uint32_t which, uint32_t bin) override;
    HRESULT SetCulling(uint32_t flag) override;
    uint32_t GetCulling() override { return m_uCulling; }
    uint32_t GetDefaultBin(uint32_t which) override;
    HRESULT SetTime(float seconds) override;
    float GetTime() override { return m_fTime; }
    HRESULT SetBinPrefix(uint32_t bin, XContainer* pObject) override;
    HRESULT SetBinSuffix(uint32_t bin, XContainer* pObject) override;
    uint32_t TestBounds(const XMath::XBoundSphere* pBounds) override;

    // Items dropped since Reset: past the matrix or projection entries a frame can index, or
    // for a bin past the bin table.
    uint32_t GetDroppedItemCount() const { return m_uDropped; }

    static HRESULT GroupHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT InteriorNodeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT MatrixHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT ShapeHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT BoneHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT SkinHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT BinSelectorHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT BinModifierHandler(XActionBase* pAction, XContainer* pNode);
    static HRESULT DetailSwitchHandler(XActionBase* pAction, XContainer* pNode);
    // The component registration of "XCullSortAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();

    // One shape of one traversal.
    struct Item {
        uint32_t uKey;
        XShape* pNode;  // not counted
        float fDepth;   // view-space z of the shape's bound centre (sort modes 1 and 2)
        uint32_t uIndices;  // matrix entry index in bits 0-15, projection index in bits 16-21
    };
    // What a sort moves instead of the items: the key an item is sorted by (its key, or its
    // depth's bits) and the item's place in its bin.
    struct SortEntry {
        uint32_t uKey;
        uint32_t uItem;
    };

private:
    // A bin's items live in a block of its own that only grows (kept across frames).
    struct Bin {
        Item* pItems;
        uint32_t uCount;
        uint32_t uCapacity;
        int32_t iSortMode;
    };
    // Entries made once, each holding one reference of the pool, and handed out in order
    // every frame.
    template <class Entry>
    struct Pool {
        XDynArray<Entry*> entries;
        uint32_t uUsed = 0;
    };

    static XCullSortAction* From(XActionBase* pAction) { return static_cast<XCullSortAction*>(pAction); }
    HRESULT HandleGroup(XGroup* pGroup);
    HRESULT HandleBinSteering(XGroup* pGroup, uint8_t opaqueBin, uint8_t transparentBin, bool testDisabled);
    // Files the shape in the bin (or drops it); S_OK.
    HRESULT AddToBin(uint32_t bin, XShape* pShape);
    // Appends the shape's item to a bin with room, under the current matrix entry.
    void FillItem(Bin& bin, XShape* pShape);
    // The next pooled entry, growing the pool by a block when every entry is in use; null
    // without memory.
    template <class Entry>
    static Entry* NextEntry(Pool<Entry>& pool, uint32_t blockSize);
    template <class Entry>
    static void FreePool(Pool<Entry>& pool);
    // Doubles the bin's block; false without memory.
    static bool GrowBin(Bin& bin);
    // Makes the matrix entry of the shapes met at this generation the current one; false (the
    // shape is dropped) when the frame cannot index it or its projection.
    bool StartMatrixEntry(uint16_t mask);
    template <class KeyOf, class Before>
    bool SortBinBy(Bin& bin, KeyOf keyOf, Before before);
    bool SortBin(Bin& bin);
    void Drop(const char* pWhy);

    float m_fTime = 0.0f;
    uint32_t m_uPendingPlanes = 0;
    uint32_t m_uGeneration = 0;
    int64_t m_iEntryGeneration = -1;
    const XMath::XMatrix4f* m_pMatrix = nullptr;
    XMatrixEntry* m_pEntry = nullptr;
    uint32_t m_uIndexWord = 0;  // the index word of the current matrix entry's items
    uint8_t m_uCulling = 1;
    uint8_t m_bSkeleton = 1;  // cleared below groups with flag bit 29
    uint32_t m_uUnfiltered = 0;
    QimPtr<IXCamera> m_pCamera;
    QimPtr<XContainer> m_pDisplayList;
    Pool<XMatrixEntry> m_matrixPool;
    Pool<XProjectionMatrixEntry> m_projectionPool;
    uint32_t m_uItemKey = 0;
    XDynArray<XMatrixEntry*> m_matrixEntries;
    XDynArray<XProjectionMatrixEntry*> m_projectionEntries;
    uint32_t m_uProjection = 0;
    uint8_t m_bStale = 0;
    XDynArray<Bin> m_bins;
    uint8_t m_uOpaqueBin = 1;
    uint8_t m_uTransparentBin = 2;
    QimPtrArray<XContainer> m_prefixes;
    QimPtrArray<XContainer> m_suffixes;
    uint32_t m_uSuspended = 0;
    // The sort's entries and its merge buffer after them, and the items in their new order;
    // kept for later frames.
    XDynArray<SortEntry> m_sortEntries;
    XDynArray<Item> m_sortedItems;
    uint32_t m_uDropped = 0;
};
