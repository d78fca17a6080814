// XGraphicalResourceManager: owns every drawable resource. It loads bundles (object files whose
// root is a graph set of resource descriptors), finds their descriptors by name, creates
// instances from them, sizes the instance pools, owns the 91 scene bins the instances hang in
// and advances the updatable instances once per frame. A singleton service
// (CLSID_XGraphicalResourceManager); descriptors and instances reach it through
// GetGraphicalResourceManager.
#pragma once
#include <vector>

#include "src/app/resources/IXGraphicalResourceManager.h"
#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XBundleStringTables.h"
#include "src/app/resources/XNameIndex.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

struct IXGraphSet;
class XBinSelector;
class XInteriorNode;

class XGraphicalResourceManager : public QimObject<IXGraphicalResourceManager, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XGraphicalResourceManager)
public:
    static constexpr uint32_t kTableSize = 1920;
    static constexpr uint32_t kSceneBinCount = 91;
    static constexpr uint32_t kNumberedBundleCount = 200;
    static constexpr uint32_t kRenderBinCount = 183;

    XGraphicalResourceManager();
    ~XGraphicalResourceManager();

    HRESULT Initialise(IXCullSortAction* pCullSort) override;
    HRESULT QueryInitialised() override { return (m_uState & kInitialised) ? E_NOTIMPL : E_FAIL; }
    HRESULT Shutdown() override;
    HRESULT ReleaseDescriptorTable() override;
    HRESULT LoadBundleStringTables(const char* pPath) override { return LoadBundleStringTablesEx(pPath, nullptr, 0); }
    HRESULT LoadBundleStringTablesEx(const char* pPath, const void* pData, uint32_t size) override;
    HRESULT RegisterCallback(const char* pName, XResourceCallback pfnFunction) override;
    HRESULT RegisterSceneName(const char* pName, int64_t value) override;
    HRESULT GetCallback(uint32_t index, XResourceCallback* ppfnFunction) override;
    HRESULT GetCustomData(uint32_t index, int64_t* pValue) override;
    // The custom-data text whose value is the given one, null when the value is a number (or
    // no entry's): a value is only read as text when a table entry vouches for it.
    const char* FindCustomDataText(int64_t value) const;
    uint8_t ResolveSceneIndex(uint32_t index) override;
    HRESULT SetBundleFolder(const char* pPath) override;
    HRESULT LoadBundle(const char* pName) override { return LoadBundleEx(pName, nullptr, 0); }
    HRESULT LoadBundleEx(const char* pName, const void* pData, uint32_t size) override;
    HRESULT UnloadBundle(const char* pName) override;
    HRESULT LoadNumberedBundle(const uint8_t* pNumber) override;
    HRESULT QueueNumberedBundle(uint8_t number) override;
    HRESULT UnloadNumberedBundle(uint8_t number) override;
    HRESULT UnbindUnusedInBundle(uint8_t number) override;
    HRESULT PurgeUnusedBundles() override;
    HRESULT SetBundleAutoUnload(uint8_t number, uint8_t flag) override;
    HRESULT IsBundleUnused(uint8_t number, uint8_t* pFlag) override;
    HRESULT IsBundleLoaded(uint8_t number, uint8_t* pFlag) override;
    HRESULT SetBundleUserByte(uint8_t number, uint8_t value) override;
    XLoadProgressCallback SetLoadProgressCallback(XLoadProgressCallback pfnCallback) override;
    HRESULT SetBundleLocation(const char* pFolder, const char* pFormat, uint32_t value) override;
    uint32_t GetDescriptorCount() override { return m_uDescriptorCount; }
    uint32_t GetNextDescriptor(uint32_t* pPosition, IXBaseResourceDescriptor** ppDescriptor) override;
    HRESULT Update(float seconds) override;
    XBinSelector* GetSceneBin(uint8_t bin) override;
    HRESULT AddUpdatable(IXResourceInstance* pInstance) override;
    HRESULT RemoveUpdatable(IXResourceInstance* pInstance) override;
    uint32_t SetExclusiveUpdates(uint32_t flag) override;
    uint32_t GetExclusiveUpdates() override { return (m_uState & kExclusive) != 0; }
    uint32_t IsUpdating() override { return (m_uState & kUpdating) != 0; }
    HRESULT SetPoolSize(uint32_t kind, uint16_t count) override;
    HRESULT CreateInstance(const char* pName, IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags) override;
    IXBaseResourceDescriptor* FindDescriptor(const char* pName) override { return m_index.Find(pName); }
    HRESULT SetSceneBinRenderBins(uint8_t bin, uint8_t first, uint8_t second) override;
    HRESULT GetSceneBinRenderBins(uint8_t bin, uint8_t* pFirst, uint8_t* pSecond) override;
    uint32_t GetRenderBinCount() override { return kRenderBinCount - 1; }
    HRESULT SetSceneBinFlag(uint8_t bin, uint8_t value) override;
    uint8_t GetSceneBinFlag(uint8_t bin) override { return bin < kSceneBinCount ? m_sceneBinFlags[bin] : 0; }
    HRESULT SetSceneBinSorted(uint8_t bin, bool sorted) override;
    bool IsSceneBinSorted(uint8_t bin) override;
    HRESULT SetSceneBinRange(uint8_t first, uint8_t last) override;
    uint32_t GetNumberedBundleCount() override { return kNumberedBundleCount; }
    QimClass* GetDescriptorClass(uint32_t kind) override;
    uint32_t GetDescriptorTableSize() override { return kTableSize; }
    uint32_t GetSceneBinCount() override { return kSceneBinCount; }
    uint16_t GetFreeInstances(uint32_t kind) override;
    uint8_t GetFirstSceneBin() override { return m_uFirstBin; }
    uint8_t GetLastSceneBin() override { return m_uLastBin; }

    // Live instances of a numbered bundle, kept by the descriptors' CreateInstance and
    // ReleaseInstance; section numbers past the table are not counted.
    void CountBundleInstance(uint8_t section, int32_t delta);
    const XString& GetBundleFolder() const { return m_BundleFolder; }
    const std::vector<uint8_t>& GetBundleQueue() const { return m_queue; }

    // The name hash of bundles, callbacks and scene names.
    static uint32_t HashName(const char* pName);

private:
    static constexpr uint8_t kInitialised = 1, kUpdating = 2, kExclusive = 4;

    struct NamedBundle {
        XString name;
        uint32_t hash;
        std::vector<QimPtr<IXBaseResourceDescriptor>> descriptors;
    };
    struct TableEntry {
        const char* pString;
        uint32_t hash;
        int64_t value;
    };
    struct NumberedBundle {
        uint8_t loaded, autoUnload, userByte;
        uint32_t instances;
    };
    struct CacheEntry {
        const char* pName;
        uint16_t slot;
    };

    // The slot of the name in the descriptor table: E_FAIL when absent.
    HRESULT LookUpTable(const char* pName, uint32_t* pSlot);
    // The root of the memory image when data is given, else of the object file.
    static HRESULT LoadRoot(const char* pPath, const void* pData, uint32_t size, QimPtr<IXSerializable>* pRoot);
    static HRESULT AsGraphSet(IXSerializable* pRoot, QimPtr<IXGraphSet>* pSet);
    void BuildStringTables();
    static bool IsSceneBin(uint8_t bin) { return bin < kSceneBinCount; }
    void UnbindSection(uint8_t number, bool unusedOnly, HRESULT* pResult);

    uint8_t m_uState = 0;
    QimPtr<IXBaseResourceDescriptor> m_table[kTableSize];
    CacheEntry m_cache[256];
    uint32_t m_uDescriptorCount = 0;
    std::vector<IXResourceInstance*> m_normal, m_held, m_realClock, m_pending;
    XLoadProgressCallback m_pfnProgress = nullptr;
    uint8_t m_uFirstBin = 0, m_uLastBin = 90;
    IXCullSortAction* m_pCullSort = nullptr;  // not counted
    XString m_BundleFolder;
    XString m_BundleFormat;
    uint8_t m_bCustomFormat = 0;
    uint32_t m_uLocationValue = 0;
    uint8_t m_sceneBinFlags[kSceneBinCount];
    QimPtr<XBundleStringTables> m_pStrings;
    std::vector<TableEntry> m_callbacks, m_customData, m_scenes;
    std::vector<NamedBundle> m_bundles;  // newest first
    XNameIndex m_index;
    QimPtr<XBinSelector> m_bins[kSceneBinCount];
    NumberedBundle m_numbered[kNumberedBundleCount];
    std::vector<uint8_t> m_queue;
};

// The current manager (no reference added), or null.
XGraphicalResourceManager* GetGraphicalResourceManager();
// The "Scene Bin" node of the current manager's scene bin, whose children are drawn in order;
// null without a manager or past the bins.
XInteriorNode* GetSceneBinRoot(uint8_t bin);
