// The graphical resource manager's interface: bundles of resource descriptors, instances made
// from them by name, the instance pools, the 91 scene bins the instances hang in and the
// updatable instances. The render manager initialises it with its cull-and-sort action, calls
// Update at the start of every frame and draws the scene bins from first to last.
#pragma once
#include "src/core/object/QimObject.h"

struct IXBaseResourceDescriptor;
struct IXCullSortAction;
struct IXResourceInstance;
class XBinSelector;

QIM_DECLARE_GUID(IID_IXGraphicalResourceManager);
QIM_DECLARE_GUID(CLSID_XGraphicalResourceManager);

using XLoadProgressCallback = void (*)(uint32_t index, uint32_t count);
using XResourceCallback = void (*)();

struct IXGraphicalResourceManager : IXTypedObject {
    // Shuts down first when initialised; 183 render bins, sort mode (bin & 1), bin 182 mode 4.
    virtual HRESULT Initialise(IXCullSortAction* pCullSort) = 0;
    virtual HRESULT QueryInitialised() = 0;
    virtual HRESULT Shutdown() = 0;
    virtual HRESULT ReleaseDescriptorTable() = 0;
    virtual HRESULT LoadBundleStringTables(const char* pPath) = 0;
    // From the memory image when data is given, else from the path.
    virtual HRESULT LoadBundleStringTablesEx(const char* pPath, const void* pData, uint32_t size) = 0;
    virtual HRESULT RegisterCallback(const char* pName, XResourceCallback pfnFunction) = 0;
    virtual HRESULT RegisterSceneName(const char* pName, int64_t value) = 0;
    virtual HRESULT GetCallback(uint32_t index, XResourceCallback* ppfnFunction) = 0;
    virtual HRESULT GetCustomData(uint32_t index, int64_t* pValue) = 0;
    // 0 past the table or for an unregistered scene.
    virtual uint8_t ResolveSceneIndex(uint32_t index) = 0;
    virtual HRESULT SetBundleFolder(const char* pPath) = 0;
    virtual HRESULT LoadBundle(const char* pName) = 0;
    virtual HRESULT LoadBundleEx(const char* pName, const void* pData, uint32_t size) = 0;
    virtual HRESULT UnloadBundle(const char* pName) = 0;
    virtual HRESULT LoadNumberedBundle(const uint8_t* pNumber) = 0;
    virtual HRESULT QueueNumberedBundle(uint8_t number) = 0;
    virtual HRESULT UnloadNumberedBundle(uint8_t number) = 0;
    virtual HRESULT UnbindUnusedInBundle(uint8_t number) = 0;
    virtual HRESULT PurgeUnusedBundles() = 0;
    virtual HRESULT SetBundleAutoUnload(uint8_t number, uint8_t flag) = 0;
    virtual HRESULT IsBundleUnused(uint8_t number, uint8_t* pFlag) = 0;
    virtual HRESULT IsBundleLoaded(uint8_t number, uint8_t* pFlag) = 0;
    virtual HRESULT SetBundleUserByte(uint8_t number, uint8_t value) = 0;
    virtual XLoadProgressCallback SetLoadProgressCallback(XLoadProgressCallback pfnCallback) = 0;
    virtual HRESULT SetBundleLocation(const char* pFolder, const char* pFormat, uint32_t value) = 0;
    virtual uint32_t GetDescriptorCount() = 0;
    virtual uint32_t GetNextDescriptor(uint32_t* pPosition, IXBaseResourceDescriptor** ppDescriptor) = 0;
    virtual HRESULT Update(float seconds) = 0;
    virtual XBinSelector* GetSceneBin(uint8_t bin) = 0;  // no reference added; null past 90
    virtual HRESULT AddUpdatable(IXResourceInstance* pInstance) = 0;
    virtual HRESULT RemoveUpdatable(IXResourceInstance* pInstance) = 0;
    virtual uint32_t SetExclusiveUpdates(uint32_t flag) = 0;
    virtual uint32_t GetExclusiveUpdates() = 0;
    virtual uint32_t IsUpdating() = 0;
    virtual HRESULT SetPoolSize(uint32_t kind, uint16_t count) = 0;
    virtual HRESULT CreateInstance(const char* pName, IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags) = 0;
    virtual IXBaseResourceDescriptor* FindDescriptor(const char* pName) = 0;  // no reference added
    virtual HRESULT SetSceneBinRenderBins(uint8_t bin, uint8_t first, uint8_t second) = 0;
    virtual HRESULT GetSceneBinRenderBins(uint8_t bin, uint8_t* pFirst, uint8_t* pSecond) = 0;
    virtual uint32_t GetRenderBinCount() = 0;
    virtual HRESULT SetSceneBinFlag(uint8_t bin, uint8_t value) = 0;
    virtual uint8_t GetSceneBinFlag(uint8_t bin) = 0;
    virtual HRESULT SetSceneBinSorted(uint8_t bin, bool sorted) = 0;
    virtual bool IsSceneBinSorted(uint8_t bin) = 0;
    virtual HRESULT SetSceneBinRange(uint8_t first, uint8_t last) = 0;
    virtual uint32_t GetNumberedBundleCount() = 0;
    virtual QimClass* GetDescriptorClass(uint32_t kind) = 0;
    virtual uint32_t GetDescriptorTableSize() = 0;
    virtual uint32_t GetSceneBinCount() = 0;
    virtual uint16_t GetFreeInstances(uint32_t kind) = 0;
    virtual uint8_t GetFirstSceneBin() = 0;
    virtual uint8_t GetLastSceneBin() = 0;

protected:
    ~IXGraphicalResourceManager() = default;
};
