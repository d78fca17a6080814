// Loading a bundle of many small containers (1,001,001 objects, 24.9 MB at the default size)
// from memory and from a file in the page cache, loading and releasing timed apart; beside a
// hand-written loop that decodes the same field values from a packed byte stream into plain
// objects of the same shape, and a memcpy and a plain fread of the bundle as the bandwidth
// bound. The size argument is the number of items (a thousand to a group), so that the cost
// per object shows it stays linear.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimEngine.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/serial/XContainer.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/text/XMemoryStream.h"

QIM_DEFINE_GUID(CLSID_BenchItem, 0x7E57B1A0, 0x0C7A, 0x4B01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);
QIM_DEFINE_GUID(CLSID_BenchGroup, 0x7E57B1A0, 0x0C7A, 0x4B01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02);

// A small record: a name, two numbers and four bytes.
class BenchItem : public XContainer {
    QIM_DECLARE_CONTAINER(BenchItem)
public:
    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float v) { m_fWeight = v; }
    int32_t GetScore() const { return m_iScore; }
    void SetScore(int32_t v) { m_iScore = v; }

    XString m_Name;
    float m_fWeight = 0;
    int32_t m_iScore = 0;
    XMFArray<uint8_t> m_Data;
};

class BenchGroup : public XContainer {
    QIM_DECLARE_CONTAINER(BenchGroup)
public:
    XMFArray<XContainer*> m_Children;
};

QIM_BEGIN_FIELDS(BenchItem)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD(Float32, Weight, m_fWeight)
QIM_FIELD(Int32, Score, m_iScore)
QIM_ARRAY_FIELD(Uint8, Data, m_Data)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(BenchItem, XContainer, &CLSID_BenchItem)

QIM_BEGIN_FIELDS(BenchGroup)
QIM_ARRAY_FIELD(Ctr, Children, m_Children)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(BenchGroup, XContainer, &CLSID_BenchGroup)

namespace {

constexpr uint32_t kItemsPerGroup = 1000;

void RegisterClasses()
{
    static bool s_done = [] {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QimClass::QueueRegistration(BenchItem::GetClassObject());
        QimClass::QueueRegistration(BenchGroup::GetClassObject());
        QimInitialise(0);
        return true;
    }();
    (void)s_done;
}

// The values of item i of group g, for the bundle and the reference alike.
uint32_t NameNumber(uint32_t g, uint32_t i) { return (g * 7 + i) % 997; }

struct Bundle {
    explicit Bundle(uint32_t items) : groups(items / kItemsPerGroup)
    {
        RegisterClasses();
        QimPtr<BenchGroup> root = QimNewContainer<BenchGroup>();
        for (uint32_t g = 0; g < groups; ++g) {
            BenchGroup* group = QimNewContainer<BenchGroup>();
            root->m_Children.Append(group);
            for (uint32_t i = 0; i < kItemsPerGroup; ++i) {
                BenchItem* item = QimNewContainer<BenchItem>();
                group->m_Children.Append(item);
                XString name;
                name.Format("item%u", NameNumber(g, i));
                item->SetName(name);
                item->SetWeight(static_cast<float>(i) * 0.5f);
                item->SetScore(static_cast<int32_t>(g * kItemsPerGroup + i));
                uint8_t* data = item->m_Data.MakeWritable(4);
                for (uint32_t k = 0; k < 4; ++k) data[k] = static_cast<uint8_t>(i + k);
            }
        }
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
        writer->SetStream(stream);
        writer->WriteObject(root, nullptr);
        XStreamBuffer buffer = {};
        XStreamStat stat = {};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        bytes.assign(buffer.pBytes, buffer.pBytes + stat.uSize);

        char pattern[] = "/tmp/qim_bench_XXXXXX";
        folder = mkdtemp(pattern);
        SetGameFolder(folder);
        path = folder + "/bundle.bin";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        MakePacked();
    }
    ~Bundle() { std::filesystem::remove_all(folder); }

    // The index of the first item: the root and the groups come first, as their class is first.
    uint32_t FirstItem() const { return 2 + groups; }

    // The reference's input: per object a four-byte tag and three flag bytes, then per item
    // the name's index, weight, score, count and bytes, per group the count and child
    // indexes; counts and indexes as LEB128 as in the bundle, objects in the bundle's order.
    void MakePacked()
    {
        auto var = [this](uint32_t v) {
            for (; v >= 0x80; v >>= 7) packed.push_back(static_cast<uint8_t>(v | 0x80));
            packed.push_back(static_cast<uint8_t>(v));
        };
        auto raw = [this](const void* p, size_t n) {
            packed.insert(packed.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        };
        auto head = [&] { raw("CTNR\0\0\0", 7); };
        // Numbered as the file numbers them: the root, the groups, then the items.
        head();
        var(groups);
        for (uint32_t g = 0; g < groups; ++g) var(2 + g);
        for (uint32_t g = 0; g < groups; ++g) {
            head();
            var(kItemsPerGroup);
            for (uint32_t i = 0; i < kItemsPerGroup; ++i) var(FirstItem() + g * kItemsPerGroup + i);
        }
        for (uint32_t g = 0; g < groups; ++g) {
            for (uint32_t i = 0; i < kItemsPerGroup; ++i) {
                head();
                var(1 + NameNumber(g, i));
                float weight = static_cast<float>(i) * 0.5f;
                int32_t score = static_cast<int32_t>(g * kItemsPerGroup + i);
                raw(&weight, 4);
                raw(&score, 4);
                var(4);
                for (uint32_t k = 0; k < 4; ++k) packed.push_back(static_cast<uint8_t>(i + k));
            }
        }
        names.resize(998);
        for (uint32_t n = 0; n < 997; ++n) names[n + 1] = "item" + std::to_string(n);
    }

    uint32_t groups;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> packed;
    std::vector<std::string> names;
    std::string folder, path;
};

Bundle& TheBundle(benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<Bundle>> s_bundles;
    std::unique_ptr<Bundle>& b = s_bundles[state.range(0)];
    if (!b) b = std::make_unique<Bundle>(static_cast<uint32_t>(state.range(0)));
    return *b;
}

void Finish(benchmark::State& state, const Bundle& b)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.bytes.size()));
    state.counters["objects"] = static_cast<double>(1 + b.groups * (kItemsPerGroup + 1));
}

// Out of line, so that a profiler can count the release step on its own.
[[gnu::noinline]] void ReleaseRoot(QimPtr<IXSerializable>& root) { root = nullptr; }

// Loads (or, with release set, releases) the bundle, timing only the one step.
template <class Load>
void TimeLoadOrRelease(benchmark::State& state, bool release, Load load)
{
    Bundle& b = TheBundle(state);
    SetGameFolder(b.folder);  // the file of this size
    for (auto _ : state) {
        if (release) state.PauseTiming();
        QimPtr<IXSerializable> root;
        if (load(b, root.Receive()) != S_OK) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(root.get());
        if (release) state.ResumeTiming(); else state.PauseTiming();
        ReleaseRoot(root);
        if (!release) state.ResumeTiming();
    }
    Finish(state, b);
}

HRESULT FromMemory(Bundle& b, IXSerializable** ppRoot)
{
    return LoadObjectFromMemory(b.bytes.data(), static_cast<uint32_t>(b.bytes.size()), ppRoot);
}

HRESULT FromFile(Bundle&, IXSerializable** ppRoot) { return LoadObjectFromFileBuffered("bundle.bin", 1, ppRoot); }

void LoadFromMemory(benchmark::State& state) { TimeLoadOrRelease(state, false, FromMemory); }
void ReleaseLoaded(benchmark::State& state) { TimeLoadOrRelease(state, true, FromMemory); }
void LoadFromCachedFile(benchmark::State& state) { TimeLoadOrRelease(state, false, FromFile); }

// The hand-written reference: objects with a virtual destructor, linked into a live list,
// each item with its four bytes in an allocation of their own.
struct RefObject {
    virtual ~RefObject()
    {
        if (pPrev) pPrev->pNext = pNext;
        if (pNext) pNext->pPrev = pPrev;
    }
    RefObject* pPrev = nullptr;
    RefObject* pNext = nullptr;
};

struct RefItem : RefObject {
    ~RefItem() override { std::free(pData); }
    const std::string* pName = nullptr;
    float fWeight = 0;
    int32_t iScore = 0;
    uint8_t* pData = nullptr;
    uint32_t uCount = 0;
};

struct RefGroup : RefObject {
    ~RefGroup() override { std::free(ppChildren); }
    RefObject** ppChildren = nullptr;
    uint32_t uCount = 0;
};

struct RefDecoder {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;
    bool Has(size_t n) { return ok = ok && static_cast<size_t>(end - p) >= n; }
    uint32_t Var()
    {
        uint32_t v = 0;
        for (uint32_t shift = 0; shift < 35 && Has(1); shift += 7) {
            uint8_t b = *p++;
            v |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        ok = false;
        return 0;
    }
    template <class T>
    T Fixed()
    {
        T v{};
        if (Has(sizeof v)) std::memcpy(&v, p, sizeof v), p += sizeof v;
        return v;
    }
    void Head()
    {
        if (Has(7) && std::memcmp(p, "CTNR", 4) != 0) ok = false;
        p += ok ? 7 : 0;
    }
};

template <class T>
T* RefNew(RefObject*& pLive)
{
    T* o = new (std::malloc(sizeof(T))) T;
    o->pNext = pLive;
    if (pLive) pLive->pPrev = o;
    pLive = o;
    return o;
}

void RefFree(RefObject* o)
{
    o->~RefObject();
    std::free(o);
}

void HandWrittenLoop(benchmark::State& state)
{
    Bundle& b = TheBundle(state);
    const uint32_t count = 1 + b.groups * (kItemsPerGroup + 1);
    std::vector<RefObject*> objects(count + 1);
    for (auto _ : state) {
        // Made by class, as the file's type table orders them, then read in the file's order:
        // the file holds the objects of a class together, so any reader of it reads every
        // group (and makes their child arrays one after another) before the first item.
        RefObject* pLive = nullptr;
        for (uint32_t k = 1; k < b.FirstItem(); ++k) objects[k] = RefNew<RefGroup>(pLive);
        for (uint32_t k = b.FirstItem(); k <= count; ++k) objects[k] = RefNew<RefItem>(pLive);
        RefDecoder in{b.packed.data(), b.packed.data() + b.packed.size()};
        for (uint32_t k = 1; k < b.FirstItem(); ++k) {
            auto* group = static_cast<RefGroup*>(objects[k]);
            in.Head();
            group->uCount = in.Var();
            group->ppChildren = static_cast<RefObject**>(std::malloc(group->uCount * sizeof(RefObject*)));
            for (uint32_t c = 0; c < group->uCount; ++c) {
                uint32_t index = in.Var();
                group->ppChildren[c] = index <= count ? objects[index] : nullptr;
            }
        }
        for (uint32_t k = b.FirstItem(); k <= count && in.ok; ++k) {
            auto* item = static_cast<RefItem*>(objects[k]);
            in.Head();
            uint32_t name = in.Var();
            item->pName = name < b.names.size() ? &b.names[name] : nullptr;
            item->fWeight = in.Fixed<float>();
            item->iScore = in.Fixed<int32_t>();
            item->uCount = in.Var();
            if (item->uCount > 4 || !in.Has(item->uCount)) break;
            item->pData = static_cast<uint8_t*>(std::malloc(item->uCount));
            std::memcpy(item->pData, in.p, item->uCount);
            in.p += item->uCount;
        }
        if (!in.ok || in.p != in.end) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pLive);
        for (uint32_t k = count; k > 0; --k) RefFree(objects[k]);
    }
    Finish(state, b);
}

void Memcpy(benchmark::State& state)
{
    Bundle& b = TheBundle(state);
    std::vector<uint8_t> copy(b.bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), b.bytes.data(), b.bytes.size());
        benchmark::ClobberMemory();
    }
    Finish(state, b);
}

void Fread(benchmark::State& state)
{
    Bundle& b = TheBundle(state);
    std::vector<uint8_t> copy(b.bytes.size());
    for (auto _ : state) {
        FILE* f = std::fopen(b.path.c_str(), "rb");
        size_t n = std::fread(copy.data(), 1, copy.size(), f);
        std::fclose(f);
        if (n != copy.size()) state.SkipWithError("short read");
        benchmark::ClobberMemory();
    }
    Finish(state, b);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Arg(1000000)->Arg(10000)->Arg(100000)->Arg(4000000);
}

}  // namespace

BENCHMARK(LoadFromMemory)->Apply(Sizes);
BENCHMARK(ReleaseLoaded)->Apply(Sizes);
BENCHMARK(HandWrittenLoop)->Apply(Sizes);
BENCHMARK(LoadFromCachedFile)->Apply(Sizes);
BENCHMARK(Memcpy)->Apply(Sizes);
BENCHMARK(Fread)->Apply(Sizes);
int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
        {"LoadFromMemory/10000+ReleaseLoaded/10000", "HandWrittenLoop/10000"},
        {"LoadFromMemory/100000+ReleaseLoaded/100000", "HandWrittenLoop/100000"},
        {"LoadFromMemory/1000000+ReleaseLoaded/1000000", "HandWrittenLoop/1000000"},
        {"LoadFromMemory/4000000+ReleaseLoaded/4000000", "HandWrittenLoop/4000000"},
        {"LoadFromCachedFile/1000000", "Fread/1000000"},
                                   });
}
