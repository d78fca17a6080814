/*
 * Keeps resource descriptors and the instances made from them: it loads descriptor bundles,
 * updates running instances each frame and owns the scene bins they are drawn in. Named bundles
 * enter their descriptors in a name index, from which CreateInstance works; numbered bundles
 * replace matching entries of a fixed hash table and are unloaded by section number. The
 * constructor builds the bins and sizes the pools, and Initialise then sets up the cull-sort
 * action and locks the pool sizes. Update purges idle numbered bundles first, then runs the
 * instance lists, holding back removals until the lists are done. Shutdown unloads numbered
 * bundles, clears the table and empties the pools, while named bundles stay until UnloadBundle or
 * the destructor.
 */
#include "src/app/resources/XGraphicalResourceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/app/AppModule.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/app/resources/XCustomDescriptor.h"
#include "src/app/resources/XNullDescriptor.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/app/resources/particles/XParticleSetDescriptor.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/storage/QimClock.h"
#include "src/core/storage/XEngineSettings.h"
#include "src/scene/actions/XCullSortAction.h"
#include "src/scene/graph/XGraphSet.h"
#include "src/scene/nodes/XBinSelector.h"
#include "src/scene/resources/XResourceManager.h"

QIM_DEFINE_GUID(IID_IXGraphicalResourceManager, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x00, 0x03);
QIM_DEFINE_GUID(CLSID_XGraphicalResourceManager, 0x5B0E2A0B, 0x4D11, 0x4A7E, 0x9C, 0x30, 0x21, 0x7A, 0x55, 0x02, 0x01, 0x03);

QIM_BEGIN_INTERFACE_MAP(XGraphicalResourceManager)
QIM_INTERFACE_ENTRY(IID_IXGraphicalResourceManager, IXGraphicalResourceManager)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXGraphicalResourceManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SINGLETON_CLASS(XGraphicalResourceManager, XGraphicalResourceManager, &CLSID_XGraphicalResourceManager,
                              nullptr)

namespace {

// Set early in the constructor and cleared by the destructor only if it still points to that
// object; it holds no reference.
XGraphicalResourceManager* g_pManager = nullptr;

// The pools by kind; kinds whose descriptors are not built have none.
const XInstancePoolOps* PoolOps(uint32_t kind)
{
    // A kind without a pool yields null, so callers test the result before using it.
    switch (kind) {
    case kResourceBitmap: return &kInstancePoolOps<XBitmapInstance, true>;
    case kResourceCustom: return &kInstancePoolOps<XCustomInstance>;
    case kResourceSpriteSet: return &kInstancePoolOps<XSpriteSetInstance>;
    case kResourceParticleSet: return &kInstancePoolOps<XParticleSetInstance>;
    case kResourceText: return &kInstancePoolOps<XTextInstance>;
    case kResourceMesh: return &kInstancePoolOps<XMeshInstance>;
    case kResourceNull: return &kInstancePoolOps<XNullInstance>;
    default: return nullptr;
    }
}

// Pools in the order the manager empties them at shut-down.
constexpr uint32_t kShutdownOrder[] = {kResourceBitmap, kResourceMesh,  kResourceCustom,      kResourceSpriteSet,
                                       kResourceText,   kResourceNull, kResourceParticleSet};

// Read once by the constructor, because SetPoolSize refuses every change after Initialise. A
// setting that is not found leaves its pool as it was.
const struct {
    const char* pKey;
    uint32_t kind;
} kPoolSettings[] = {
    {"GRM.MaxBitmaps", kResourceBitmap},         {"GRM.MaxMeshes", kResourceMesh},
    {"GRM.MaxCustom", kResourceCustom},          {"GRM.MaxSpriteSets", kResourceSpriteSet},
    {"GRM.MaxParticleSets", kResourceParticleSet}, {"GRM.MaxText", kResourceText},
    {"GRM.MaxNulls", kResourceNull},
};

// Kept outside the object, so the real clock runs on across Shutdown and Initialise; the cap in
// Update limits the step after such a gap.
bool s_clockStarted = false;
uint32_t s_previousMs = 0;

// Particle sets are left out, so live particle instances alone do not cause the second purge in
// Shutdown.
bool HasInstancesInUse()
{
    for (uint32_t kind : kShutdownOrder)
        if (kind != kResourceParticleSet)
            if (const XInstancePoolOps* ops = PoolOps(kind); ops && ops->pfnUsed()) return true;
    return false;
}

}  // namespace

XGraphicalResourceManager* GetGraphicalResourceManager() { return g_pManager; }

// Relies on the node the constructor appends staying the selector's child 0, and on it being an
// XInteriorNode, as the cast is unchecked. Null without a manager, for a number past the bins, or
// for a bin that has no child.
XInteriorNode* GetSceneBinRoot(uint8_t bin)
{
    XBinSelector* selector = g_pManager ? g_pManager->GetSceneBin(bin) : nullptr;
    if (!selector || selector->GetChildren().GetCount() == 0) return nullptr;
    return static_cast<XInteriorNode*>(selector->GetChildren()[0]);
}

// Multiplies by 33 and XORs in each byte: "A" gives 5381 * 33 = 177573, XOR 65 = 177636, and an
// empty name gives 5381. The unsigned cast keeps bytes above 127 the same on every platform.
// LookUpTable uses a different hash, so the two values cannot be mixed.
uint32_t XGraphicalResourceManager::HashName(const char* pName)
{
    uint32_t h = 5381;
    for (const char* p = pName; *p; ++p) h = (h * 33u) ^ static_cast<uint8_t>(*p);
    return h;
}

XGraphicalResourceManager::XGraphicalResourceManager()
{
    for (CacheEntry& e : m_cache) e = {nullptr, XNameIndex::kNone};
    g_pManager = this;
    std::memset(m_numbered, 0, sizeof(m_numbered));
    char name[32];
    for (uint32_t n = 0; n < kSceneBinCount; ++n) {
        QimPtr<XInteriorNode> node = QimNewContainer<XInteriorNode>();
        m_bins[n] = QimNewContainer<XBinSelector>();
        m_sceneBinFlags[n] = 1;
        // If either allocation fails, the bin is left without a child, or is null; GetSceneBinRoot
        // and the render bin accessors test for this.
        if (!node || !m_bins[n]) continue;
        std::snprintf(name, sizeof(name), "Scene Bin %u", n);
        node->SetName(XString(name));
        m_bins[n]->GetChildren().Append(node.get());
        // Each scene bin owns a pair of render bins, so bin 3 draws opaque content in 6 and
        // transparent content in 7. SetSceneBinSorted and IsSceneBinSorted count on the same 2 * n
        // numbering.
        m_bins[n]->SetOpaqueBin(static_cast<uint8_t>(2 * n));
        m_bins[n]->SetTransparentBin(static_cast<uint8_t>(2 * n + 1));
    }
    SetBundleLocation(nullptr, nullptr, 0);
    SetSceneBinRange(0, 90);
    for (const auto& setting : kPoolSettings) {
        uint32_t value = 0;
        if (GetEngineSetting(setting.pKey, &value) >= 0) SetPoolSize(setting.kind, static_cast<uint16_t>(value));
    }
}

XGraphicalResourceManager::~XGraphicalResourceManager()
{
    // Runs first, while the descriptors and bundles still exist. It does not touch named bundles,
    // so their descriptors are unbound below before the records are dropped.
    Shutdown();
    m_pStrings = nullptr;
    for (NamedBundle& b : m_bundles)
        for (QimPtr<IXBaseResourceDescriptor>& d : b.descriptors) d->Unbind();
    m_bundles.clear();
    for (QimPtr<XBinSelector>& bin : m_bins) bin = nullptr;
    m_index.Clear();
    if (g_pManager == this) g_pManager = nullptr;
}

// ---- life

HRESULT XGraphicalResourceManager::Initialise(IXCullSortAction* pCullSort)
{
    // A repeated call shuts the running state down before the new action is looked at, so this
    // happens even when the call then returns E_POINTER.
    if (m_uState & kInitialised) {
        HRESULT hr = Shutdown();
        if (hr < 0) return hr;
    }
    if (!pCullSort) return E_POINTER;
    m_uState |= kInitialised;
    m_pCullSort = pCullSort;
    pCullSort->SetBinCount(kRenderBinCount);
    pCullSort->SetDefaultBin(0, 0);
    pCullSort->SetDefaultBin(1, 1);
    // Even bins get mode 0 and odd bins mode 1, matching the opaque and transparent halves of each
    // scene bin. The last render bin belongs to no such pair and gets mode 4.
    for (uint32_t bin = 0; bin < kRenderBinCount - 1; ++bin) pCullSort->SetBinSortMode(bin, static_cast<int32_t>(bin & 1));
    pCullSort->SetBinSortMode(kRenderBinCount - 1, 4);
    return S_OK;
}

HRESULT XGraphicalResourceManager::Shutdown()
{
    if (m_uState & kInitialised) {
        // Turning auto-unload on already unloads each loaded bundle that has no instances. The
        // purge then takes bundles whose count fell to zero while others were being unloaded, and
        // a further pass follows if pools still have instances in use. The flags stay on
        // afterwards.
        for (uint32_t n = 0; n < kNumberedBundleCount; ++n) SetBundleAutoUnload(static_cast<uint8_t>(n), 1);
        PurgeUnusedBundles();
        if (HasInstancesInUse()) PurgeUnusedBundles();
    }
    m_uState &= static_cast<uint8_t>(~kInitialised);
    ReleaseDescriptorTable();
    // Calls the pool operation directly rather than through SetPoolSize. It comes after the table
    // has dropped its descriptors.
    for (uint32_t kind : kShutdownOrder)
        if (const XInstancePoolOps* ops = PoolOps(kind)) ops->pfnResize(0);
    return S_OK;
}

// The whole table is emptied at once: clearing a single slot would cut the probe chain that
// LookUpTable follows to names stored behind it. The cache holds slot numbers, so it is reset
// together with the table.
HRESULT XGraphicalResourceManager::ReleaseDescriptorTable()
{
    for (QimPtr<IXBaseResourceDescriptor>& d : m_table) d = nullptr;
    for (CacheEntry& e : m_cache) e = {nullptr, XNameIndex::kNone};
    m_uDescriptorCount = 0;
    return S_OK;
}

// ---- string tables

HRESULT XGraphicalResourceManager::LoadRoot(const char* pPath, const void* pData, uint32_t size,
                                            QimPtr<IXSerializable>* pRoot)
{
    // Memory wins when both sources are given, and the path is then ignored. A load that reports
    // success but yields no object counts as E_FAIL.
    HRESULT hr = pData ? LoadObjectFromMemory(pData, size, pRoot->Receive()) : LoadObjectFromFile(pPath, pRoot->Receive());
    if (hr < 0) return hr;
    return *pRoot ? S_OK : E_FAIL;
}

HRESULT XGraphicalResourceManager::AsGraphSet(IXSerializable* pRoot, QimPtr<IXGraphSet>* pSet)
{
    void* p = nullptr;
    HRESULT hr = pRoot->QueryInterface(IID_IXGraphSet, &p);
    if (hr < 0) return hr;
    // Attach takes over the reference QueryInterface added, so no extra one is left behind. On
    // failure the caller's pointer is unchanged.
    pSet->Attach(static_cast<IXGraphSet*>(p));
    return S_OK;
}

HRESULT XGraphicalResourceManager::LoadBundleStringTablesEx(const char* pPath, const void* pData, uint32_t size)
{
    if (!pPath && !pData) return E_INVALIDARG;
    QimPtr<IXSerializable> root;
    QimPtr<IXGraphSet> set;
    HRESULT hr = LoadRoot(pPath, pData, size, &root);
    if (hr >= 0) hr = AsGraphSet(root, &set);
    if (hr < 0) return hr;
    QimPtr<IXSerializable> graph;
    // A set without string tables, or with a graph of another class under that id, is not an
    // error: the result is S_OK and the present tables stay in use.
    if (set->FindGraph(&GUID_BundleStringTables, 0, graph.Receive()) < 0 || !graph) return S_OK;
    if (!ClassDerivesFrom(graph->GetClass(), XBundleStringTables::GetClassObject())) return S_OK;
    m_pStrings = static_cast<XBundleStringTables*>(graph.get());
    BuildStringTables();
    return S_OK;
}

// Rebuilds all three tables from m_pStrings, which drops every callback and scene value registered
// so far; registrations have to be made again after a load. Entries borrow their text from
// m_pStrings, so its strings must stay unchanged while the tables are used. A callback starts as 0
// (none), a scene as -1 (no bin).
void XGraphicalResourceManager::BuildStringTables()
{
    auto build = [](const XMFArray<XString>& list, std::vector<TableEntry>* pTable, bool hashed, int64_t value) {
        pTable->clear();
        for (const XString& s : list) pTable->push_back({s.c_str(), hashed ? HashName(s.c_str()) : 0u, value});
    };
    build(m_pStrings->m_CallbackFunctions, &m_callbacks, true, 0);
    build(m_pStrings->m_SceneNames, &m_scenes, true, -1);
    build(m_pStrings->m_CustomData, &m_customData, false, 0);
    for (TableEntry& e : m_customData) {
        // Text that starts with a non-zero number becomes that number, so "12" gives 12. Anything
        // else, "0" included, is represented by the address of its text, which FindCustomDataText
        // can turn back into the string.
        const int number = std::atoi(e.pString);
        e.value = number ? number : static_cast<int64_t>(reinterpret_cast<intptr_t>(e.pString));
    }
}

HRESULT XGraphicalResourceManager::RegisterCallback(const char* pName, XResourceCallback pfnFunction)
{
    if (!pName) return E_INVALIDARG;
    const uint32_t h = HashName(pName);
    // Only hashes are compared, and the first match decides. An entry that already has a function
    // is refused rather than replaced; one registered with null still counts as free.
    for (TableEntry& e : m_callbacks) {
        if (e.hash != h) continue;
        if (e.value) return E_FAIL;
        e.value = static_cast<int64_t>(reinterpret_cast<intptr_t>(pfnFunction));
        return S_OK;
    }
    return E_FAIL;
}

HRESULT XGraphicalResourceManager::RegisterSceneName(const char* pName, int64_t value)
{
    if (!pName) return E_INVALIDARG;
    const uint32_t h = HashName(pName);
    // Unlike a callback, a scene may be registered again and the new value replaces the old. A
    // negative value makes ResolveSceneIndex answer bin 0 again.
    for (TableEntry& e : m_scenes)
        if (e.hash == h) {
            e.value = value;
            return S_OK;
        }
    return E_FAIL;
}

// Succeeds with a null function when the name exists but nothing has been registered for it, so
// callers must test the pointer as well as the result.
HRESULT XGraphicalResourceManager::GetCallback(uint32_t index, XResourceCallback* ppfnFunction)
{
    if (index >= m_callbacks.size()) return E_FAIL;
    *ppfnFunction = reinterpret_cast<XResourceCallback>(static_cast<intptr_t>(m_callbacks[index].value));
    return S_OK;
}

HRESULT XGraphicalResourceManager::GetCustomData(uint32_t index, int64_t* pValue)
{
    if (index >= m_customData.size()) return E_FAIL;
    *pValue = m_customData[index].value;
    return S_OK;
}

const char* XGraphicalResourceManager::FindCustomDataText(int64_t value) const
{
    // The first test passes over entries that hold a number, so a plain 12 is not taken for text
    // even when "12" is in the table.
    for (const TableEntry& e : m_customData)
        if (e.value == static_cast<int64_t>(reinterpret_cast<intptr_t>(e.pString)) && e.value == value) return e.pString;
    return nullptr;
}

// An unknown index and a name without a registered bin both fall back to bin 0, so the caller
// cannot tell them from a real 0.
uint8_t XGraphicalResourceManager::ResolveSceneIndex(uint32_t index)
{
    if (index >= m_scenes.size() || m_scenes[index].value < 0) return 0;
    return static_cast<uint8_t>(m_scenes[index].value);
}

// ---- named bundles

HRESULT XGraphicalResourceManager::SetBundleFolder(const char* pPath)
{
    if (!pPath) return E_FAIL;
    m_BundleFolder = XString(pPath);
    const size_t n = std::strlen(pPath);
    // An empty path becomes "/"; testing the length first also keeps pPath[n - 1] from reading
    // before the string.
    if (n == 0 || (pPath[n - 1] != '/' && pPath[n - 1] != '\\')) m_BundleFolder.Append("/");
    return S_OK;
}

HRESULT XGraphicalResourceManager::LoadBundleEx(const char* pName, const void* pData, uint32_t size)
{
    if (!pName) return E_INVALIDARG;
    const uint32_t h = HashName(pName);
    // The name settles a hash match, so two names of one hash are two bundles.
    for (const NamedBundle& b : m_bundles)
        if (b.hash == h && std::strcmp(b.name.c_str(), pName) == 0) return E_FAIL;
    // Entered before loading, which blocks a nested load of the same name. It goes to the front
    // because the last step stores the descriptors in front(); no other bundle may be inserted in
    // between.
    m_bundles.insert(m_bundles.begin(), NamedBundle{XString(pName), h, {}});
    QimPtr<IXSerializable> root;
    if (LoadRoot(pName, pData, size, &root) < 0) {
        // The record stays, so the name is refused until it is unloaded.
        std::printf("ERROR! Failed to load bundle %s\n", pName);
        return E_FAIL;
    }
    QimPtr<IXGraphSet> set;
    HRESULT hr = AsGraphSet(root, &set);
    // As with a failed load, the record remains without descriptors and the name is taken until
    // UnloadBundle.
    if (hr < 0) return hr;
    const uint32_t n = set->GetGraphCount();
    std::vector<QimPtr<IXBaseResourceDescriptor>> descriptors;
    descriptors.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        QimPtr<IXSerializable> graph;
        GUID type;
        // Graphs that are missing or are not descriptors are skipped without affecting the result.
        if (set->GetGraph(i, &type, graph.Receive(), nullptr) < 0 || !graph) continue;
        void* p = nullptr;
        if (graph->QueryInterface(IID_IXBaseResourceDescriptor, &p) < 0) continue;
        QimPtr<IXBaseResourceDescriptor> d;
        d.Attach(static_cast<IXBaseResourceDescriptor*>(p));
        d->Bind();
        m_index.Insert(d);
        descriptors.push_back(d);
    }
    // A second pass, so that every descriptor of the bundle is bound and in the index before the
    // first one is activated, whatever their order in the file. Activation results do not change
    // the return value.
    for (QimPtr<IXBaseResourceDescriptor>& d : descriptors) d->Activate();
    m_bundles.front().descriptors = std::move(descriptors);
    return S_OK;
}

HRESULT XGraphicalResourceManager::UnloadBundle(const char* pName)
{
    if (!pName) return E_INVALIDARG;
    const uint32_t h = HashName(pName);
    auto it = std::find_if(m_bundles.begin(), m_bundles.end(),
                           [&](const NamedBundle& b) { return b.hash == h && std::strcmp(b.name.c_str(), pName) == 0; });
    if (it == m_bundles.end()) return E_FAIL;
    // The record is moved out and erased first, and all names leave the index before any
    // descriptor is unbound, so a lookup during unbinding cannot find a half-unloaded bundle.
    NamedBundle bundle = std::move(*it);
    m_bundles.erase(it);
    for (QimPtr<IXBaseResourceDescriptor>& d : bundle.descriptors) m_index.Remove(d->GetName());
    for (QimPtr<IXBaseResourceDescriptor>& d : bundle.descriptors) d->Unbind();
    return S_OK;
}

// ---- numbered bundles and the descriptor table

HRESULT XGraphicalResourceManager::LookUpTable(const char* pName, uint32_t* pSlot)
{
    // The cache is keyed by the address of the name, not its text: the four low address bytes are
    // added modulo 256. Address 0x12345678 gives 0x78 + 0x56 + 0x34 + 0x12 = 0x114, hence entry
    // 0x14.
    const uint32_t p = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pName));
    CacheEntry& cached = m_cache[(p + (p >> 8) + (p >> 16) + (p >> 24)) & 0xFF];
    // The same address may hold different text by now, or the slot may have changed, so the name
    // is compared even on a hit.
    if (cached.pName == pName && cached.slot != XNameIndex::kNone && m_table[cached.slot] &&
        std::strcmp(m_table[cached.slot]->GetName(), pName) == 0) {
        *pSlot = cached.slot;
        return S_OK;
    }
    // Shifts in four bits per character and folds the top four bits back down, so they are never
    // shifted out: "AB" gives 65 * 16 + 66 = 1106. The signed cast fixes how bytes above 127
    // count, and changing it would move such names to other slots.
    uint32_t h = 0;
    for (const char* c = pName; *c; ++c) {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
        const uint32_t g = h & 0xF0000000u;
        if (g) h = (h ^ g) ^ (g >> 24);
    }
    const uint32_t start = h % kTableSize;
    // Linear probing that wraps at the end of the table. The first empty slot proves the name
    // absent; the loop bound ends the search when the table is full.
    for (uint32_t i = 0; i < kTableSize; ++i) {
        const uint32_t slot = (start + i) % kTableSize;
        if (!m_table[slot]) return E_FAIL;
        if (std::strcmp(m_table[slot]->GetName(), pName) == 0) {
            cached = {pName, static_cast<uint16_t>(slot)};
            *pSlot = slot;
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT XGraphicalResourceManager::LoadNumberedBundle(const uint8_t* pNumber)
{
    const uint8_t number = *pNumber;
    if (number >= kNumberedBundleCount) return E_INVALIDARG;
    NumberedBundle& b = m_numbered[number];
    if (b.loaded) return E_FAIL;
    // Marked before the load, so a nested request for the same number is refused; taken back if
    // the file cannot be read as a graph set. Later failures of single descriptors leave the
    // bundle loaded.
    b.loaded = 1;
    char file[300];
    // The format gets the number as its one argument: with the default format, bundle 7 becomes
    // "Bundl007.qim".
    std::snprintf(file, sizeof(file), m_BundleFormat.c_str(), number);
    QimPtr<IXSerializable> root;
    QimPtr<IXGraphSet> set;
    HRESULT hr = LoadRoot(file, nullptr, 0, &root);
    if (hr >= 0) hr = AsGraphSet(root, &set);
    if (hr < 0) {
        b.loaded = 0;
        return hr;
    }
    HRESULT result = S_OK;
    const uint32_t n = set->GetGraphCount();
    for (uint32_t i = 0; i < n; ++i) {
        QimPtr<IXSerializable> graph;
        GUID type;
        void* p = nullptr;
        uint32_t slot = 0;
        if (set->GetGraph(i, &type, graph.Receive(), nullptr) >= 0 && graph &&
            graph->QueryInterface(IID_IXBaseResourceDescriptor, &p) >= 0) {
            QimPtr<IXBaseResourceDescriptor> d;
            d.Attach(static_cast<IXBaseResourceDescriptor*>(p));
            IXBaseResourceDescriptor* old = LookUpTable(d->GetName(), &slot) >= 0 ? m_table[slot].get() : nullptr;
            // A descriptor can only replace a table entry of the same name, section and kind that
            // is unbound and has no instances; it never opens a new slot. Anything else makes the
            // result E_FAIL, but the loop goes on with the remaining graphs.
            if (old && *old->GetSectionIdAddress() == number && old->GetKind() == d->GetKind() && !old->IsBound() &&
                old->GetInstanceCount() == 0) {
                // State is copied from the old descriptor before activation and before the slot
                // lets go of it. If both steps fail, the activation error is reported; the new
                // descriptor takes the slot either way. Since name and slot stay the same, cached
                // lookups remain valid.
                HRESULT copy = d->CopyFrom(old);
                HRESULT activate = d->Activate();
                if (activate < 0)
                    result = activate;
                else if (copy < 0)
                    result = copy;
                m_table[slot] = d;
            } else {
                result = E_FAIL;
            }
        } else {
            result = E_FAIL;
        }
        // Called for failed graphs too, with i from 0 to n - 1, so the last call reports n - 1 of
        // n.
        if (m_pfnProgress) m_pfnProgress(i, n);
    }
    return result;
}

HRESULT XGraphicalResourceManager::QueueNumberedBundle(uint8_t number)
{
    if (number >= kNumberedBundleCount) return E_INVALIDARG;
    // Tested at queueing time only; LoadNumberedBundle tests it again, since the bundle may be
    // loaded in the meantime.
    if (m_numbered[number].loaded) return E_FAIL;
    m_queue.push_back(number);
    return S_OK;
}

// Unbinds the section's bound descriptors but leaves them in the table, where a later load of the
// bundle can replace them. A failure does not stop the loop; the last one ends up in *pResult,
// which the caller must have set to S_OK.
void XGraphicalResourceManager::UnbindSection(uint8_t number, bool unusedOnly, HRESULT* pResult)
{
    for (QimPtr<IXBaseResourceDescriptor>& d : m_table) {
        if (!d || !d->IsBound() || *d->GetSectionIdAddress() != number) continue;
        if (unusedOnly && d->GetInstanceCount()) continue;
        HRESULT hr = d->Unbind();
        if (hr < 0) *pResult = hr;
    }
    // Comes last, so the purge sees what the unbinding has released.
    if (QimPtr<IXResourceManager> resources = GetResourceManager()) resources->Purge(false);
}

// Unbinds descriptors even while they have instances; PurgeUnusedBundles and SetBundleAutoUnload
// check the instance count before calling it. A bundle that is not loaded gives S_OK.
HRESULT XGraphicalResourceManager::UnloadNumberedBundle(uint8_t number)
{
    if (number >= kNumberedBundleCount) return E_INVALIDARG;
    if (!m_numbered[number].loaded) return S_OK;
    m_numbered[number].loaded = 0;
    HRESULT result = S_OK;
    UnbindSection(number, false, &result);
    return result;
}

// The bundle still counts as loaded afterwards, so it cannot be loaded again until
// UnloadNumberedBundle has run.
HRESULT XGraphicalResourceManager::UnbindUnusedInBundle(uint8_t number)
{
    if (number >= kNumberedBundleCount) return E_INVALIDARG;
    if (!m_numbered[number].loaded) return S_OK;
    HRESULT result = S_OK;
    UnbindSection(number, true, &result);
    return result;
}

HRESULT XGraphicalResourceManager::PurgeUnusedBundles()
{
    // While a progress callback is set, nothing is purged, neither by Update nor by Shutdown.
    if (m_pfnProgress) return S_OK;
    HRESULT result = S_OK;
    for (uint32_t n = 0; n < kNumberedBundleCount; ++n) {
        const NumberedBundle& b = m_numbered[n];
        if (!b.autoUnload || !b.loaded || b.instances) continue;
        HRESULT hr = UnloadNumberedBundle(static_cast<uint8_t>(n));
        if (hr < 0) result = hr;
    }
    return result;
}

HRESULT XGraphicalResourceManager::SetBundleAutoUnload(uint8_t number, uint8_t flag)
{
    if (number >= kNumberedBundleCount) return E_INVALIDARG;
    NumberedBundle& b = m_numbered[number];
    b.autoUnload = flag;
    // An idle bundle goes at once, even with a progress callback set; one with instances waits for
    // a purge after its count reaches zero.
    if (flag && b.loaded && b.instances == 0) return UnloadNumberedBundle(number);
    return S_OK;
}

HRESULT XGraphicalResourceManager::IsBundleUnused(uint8_t number, uint8_t* pFlag)
{
    if (number >= kNumberedBundleCount) return E_INVALIDARG;
    *pFlag = m_numbered[number].instances == 0;
    return S_OK;
}

HRESULT XGraphicalResourceManager::IsBundleLoaded(uint8_t number, uint8_t* pFlag)
{
    if (number >= kNumberedBundleCount) return E_INVALIDARG;
    *pFlag = m_numbered[number].loaded;
    return S_OK;
}

HRESULT XGraphicalResourceManager::SetBundleUserByte(uint8_t number, uint8_t value)
{
    if (number >= kNumberedBundleCount) return E_INVALIDARG;
    m_numbered[number].userByte = value;
    return S_OK;
}

void XGraphicalResourceManager::CountBundleInstance(uint8_t section, int32_t delta)
{
    // The count is unsigned and a negative delta works by wrapping: 3 plus 4294967295 (from -1)
    // gives 2. Additions and removals must balance, or the bundle is never seen as unused.
    // Sections past the bundles are ignored.
    if (section < kNumberedBundleCount) m_numbered[section].instances += static_cast<uint32_t>(delta);
}

XLoadProgressCallback XGraphicalResourceManager::SetLoadProgressCallback(XLoadProgressCallback pfnCallback)
{
    // The old callback is returned so that the caller can put it back; setting null lets purging
    // resume.
    XLoadProgressCallback previous = m_pfnProgress;
    m_pfnProgress = pfnCallback;
    return previous;
}

// Null arguments choose the defaults. The folder is taken as given, without the slash
// SetBundleFolder would add. The format goes to snprintf with one integer, so it must hold exactly
// one matching conversion. A non-zero value clears the custom-format mark even when a format is
// given.
HRESULT XGraphicalResourceManager::SetBundleLocation(const char* pFolder, const char* pFormat, uint32_t value)
{
    m_BundleFolder = XString(pFolder ? pFolder : "Bundles/");
    m_BundleFormat = XString(pFormat ? pFormat : "Bundl%03d.qim");
    m_bCustomFormat = pFormat ? 1 : 0;
    m_uLocationValue = value;
    if (value) m_bCustomFormat = 0;
    return S_OK;
}

// Start with *pPosition at 0 and call until the result is 0. Each descriptor returned carries a
// reference the caller must release; at the end both outputs are left untouched.
uint32_t XGraphicalResourceManager::GetNextDescriptor(uint32_t* pPosition, IXBaseResourceDescriptor** ppDescriptor)
{
    for (uint32_t i = *pPosition; i < kTableSize; ++i) {
        if (!m_table[i]) continue;
        *ppDescriptor = m_table[i];
        m_table[i]->AddRef();
        *pPosition = i + 1;
        return 1;
    }
    return 0;
}

// ---- updates

HRESULT XGraphicalResourceManager::Update(float seconds)
{
    if (!(m_uState & kInitialised)) return S_OK;
    m_uState |= kUpdating;
    PurgeUnusedBundles();
    const uint32_t now = GetMillisecondsUnsigned();
    if (!s_clockStarted) {
        s_clockStarted = true;
        s_previousMs = now;
    }
    // Unsigned subtraction survives the counter wrapping: from 0xFFFFFFF0 to 0x10 is 32 ms. The
    // first call ever measures 0, and steps are capped at 100 ms, so a pause of 2500 ms counts as
    // 0.1 s.
    const uint32_t d = now - s_previousMs;
    s_previousMs = now;
    const float realSeconds = static_cast<float>(std::min<uint32_t>(d, 100)) / 1000.0f;
    // Indexed loops, because an Update may add instances and make the vector reallocate; one added
    // to the running list is still updated this frame. These instances get measured time, the
    // others the caller's seconds.
    for (size_t i = 0; i < m_realClock.size(); ++i) m_realClock[i]->Update(realSeconds);
    if (m_uState & kExclusive) {
        // In exclusive mode only instances added since it began are updated, and the normal list
        // stands still. The first update after the mode ends merges them into the normal list.
        for (size_t i = 0; i < m_held.size(); ++i) m_held[i]->Update(seconds);
    } else {
        m_normal.insert(m_normal.end(), m_held.begin(), m_held.end());
        m_held.clear();
        for (size_t i = 0; i < m_normal.size(); ++i) m_normal[i]->Update(seconds);
    }
    m_uState &= static_cast<uint8_t>(~kUpdating);
    // Outside the update a removal leaves the pending list alone; it keeps its room for the
    // next frame's removals.
    for (IXResourceInstance* p : m_pending) RemoveUpdatable(p);
    m_pending.clear();
    return S_OK;
}

HRESULT XGraphicalResourceManager::AddUpdatable(IXResourceInstance* pInstance)
{
    if (!pInstance) return E_POINTER;
    // The list is chosen now, from the clock and the current mode. The lists hold plain pointers
    // without a reference, so an instance must be removed before it is destroyed.
    if (pInstance->UsesRealClock())
        m_realClock.push_back(pInstance);
    else if (m_uState & kExclusive)
        m_held.push_back(pInstance);
    else
        m_normal.push_back(pInstance);
    return S_OK;
}

HRESULT XGraphicalResourceManager::RemoveUpdatable(IXResourceInstance* pInstance)
{
    // Removing now would move the last element into a place the running loop may have passed, and
    // that element would miss its update. The instance can therefore still be updated this frame
    // and must stay alive until Update ends.
    if (m_uState & kUpdating) {
        m_pending.push_back(pInstance);
        return S_OK;
    }
    // All lists are searched because a held instance may have moved to the normal one since it was
    // added. The last element fills the gap, so update order is not kept.
    for (std::vector<IXResourceInstance*>* list : {&m_normal, &m_held, &m_realClock}) {
        auto it = std::find(list->begin(), list->end(), pInstance);
        if (it == list->end()) continue;
        *it = list->back();
        list->pop_back();
        return S_OK;
    }
    return E_FAIL;
}

uint32_t XGraphicalResourceManager::SetExclusiveUpdates(uint32_t flag)
{
    // Returns 1 when the mode is already as asked and 0 when it changes. The lists are left alone
    // here; Update merges them.
    if ((GetExclusiveUpdates() != 0) == (flag != 0)) return 1;
    m_uState = static_cast<uint8_t>(flag ? (m_uState | kExclusive) : (m_uState & ~kExclusive));
    return 0;
}

// ---- pools and instances

HRESULT XGraphicalResourceManager::SetPoolSize(uint32_t kind, uint16_t count)
{
    // Sizes can change only before Initialise or after Shutdown. A valid kind without a pool gives
    // E_NOTIMPL.
    if ((m_uState & kInitialised) || kind >= kResourceKindCount) return E_FAIL;
    const XInstancePoolOps* ops = PoolOps(kind);
    return ops ? ops->pfnResize(count) : E_NOTIMPL;
}

uint16_t XGraphicalResourceManager::GetFreeInstances(uint32_t kind)
{
    const XInstancePoolOps* ops = kind < kResourceKindCount ? PoolOps(kind) : nullptr;
    // Capacity less use: 64 with 10 in use gives 54. A 0 can also mean that the kind has no pool.
    return ops ? static_cast<uint16_t>(ops->pfnCapacity() - ops->pfnUsed()) : 0;
}

QimClass* XGraphicalResourceManager::GetDescriptorClass(uint32_t kind)
{
    switch (kind) {
    case kResourceBitmap: return XBitmapDescriptor::GetClassObject();
    case kResourceCustom: return XCustomDescriptor::GetClassObject();
    case kResourceSpriteSet: return XSpriteSetDescriptor::GetClassObject();
    case kResourceParticleSet: return XParticleSetDescriptor::GetClassObject();
    case kResourceText: return XTextDescriptor::GetClassObject();
    case kResourceMesh: return XMeshDescriptor::GetClassObject();
    case kResourceNull: return XNullDescriptor::GetClassObject();
    default: return nullptr;
    }
}

HRESULT XGraphicalResourceManager::CreateInstance(const char* pName, IXResourceInstance** ppInstance, uint8_t scene,
                                                  uint32_t flags)
{
    if (!pName || !ppInstance) return E_INVALIDARG;
    // Scene 255 is the descriptor's own bin; no other number past the bins has one.
    if (scene != 255 && !IsSceneBin(scene)) return E_INVALIDARG;
    // Searches only the name index, not the descriptor table of the numbered bundles.
    IXBaseResourceDescriptor* d = m_index.Find(pName);
    if (!d) return E_FAIL;
    return d->CreateInstance(ppInstance, scene, flags);
}

// ---- scene bins

XBinSelector* XGraphicalResourceManager::GetSceneBin(uint8_t bin) { return IsSceneBin(bin) ? m_bins[bin].get() : nullptr; }

HRESULT XGraphicalResourceManager::SetSceneBinRenderBins(uint8_t bin, uint8_t first, uint8_t second)
{
    if (!IsSceneBin(bin) || !m_bins[bin]) return E_INVALIDARG;
    m_bins[bin]->SetOpaqueBin(first);
    m_bins[bin]->SetTransparentBin(second);
    return S_OK;
}

HRESULT XGraphicalResourceManager::GetSceneBinRenderBins(uint8_t bin, uint8_t* pFirst, uint8_t* pSecond)
{
    if (!IsSceneBin(bin) || !m_bins[bin]) return E_INVALIDARG;
    *pFirst = m_bins[bin]->GetOpaqueBin();
    *pSecond = m_bins[bin]->GetTransparentBin();
    return S_OK;
}

HRESULT XGraphicalResourceManager::SetSceneBinFlag(uint8_t bin, uint8_t value)
{
    if (!IsSceneBin(bin)) return E_INVALIDARG;
    m_sceneBinFlags[bin] = value;
    return S_OK;
}

HRESULT XGraphicalResourceManager::SetSceneBinSorted(uint8_t bin, bool sorted)
{
    if (!IsSceneBin(bin) || !m_pCullSort) return E_FAIL;
    // Sorted, scene bin 5 uses render bins 10 and 11 with modes 0 and 1. Unsorted, opaque and
    // transparent content both go to bin 10 and both bins get mode 3, so the two kinds are no
    // longer drawn apart.
    const uint8_t first = static_cast<uint8_t>(2 * bin);
    SetSceneBinRenderBins(bin, first, sorted ? static_cast<uint8_t>(first + 1) : first);
    m_pCullSort->SetBinSortMode(first, sorted ? 0 : 3);
    return m_pCullSort->SetBinSortMode(first + 1u, sorted ? 1 : 3);
}

bool XGraphicalResourceManager::IsSceneBinSorted(uint8_t bin)
{
    // Reads the mode of the even render bin, so bins reassigned through SetSceneBinRenderBins do
    // not affect the answer. False until Initialise has supplied the action.
    return IsSceneBin(bin) && m_pCullSort && m_pCullSort->GetBinSortMode(2u * bin) != 3;
}

HRESULT XGraphicalResourceManager::SetSceneBinRange(uint8_t first, uint8_t last)
{
    // Both ends must be existing bins, or the previous range is kept; their order is not tested.
    if (!IsSceneBin(first) || !IsSceneBin(last)) return E_FAIL;
    m_uFirstBin = first;
    m_uLastBin = last;
    return S_OK;
}
