// Loading a 20 MB bundle of many small containers (about a million) from memory and from a
// file in the page cache, beside a memcpy and a plain fread of the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ObjectFileLoading.h"
#include "QimCoreModule.h"
#include "QimEngine.h"
#include "XBinaryObjectOut.h"
#include "XContainer.h"
#include "XCtrModule.h"
#include "XFileFolders.h"
#include "XMathModule.h"
#include "XMemoryStream.h"

// Builds one large tree of containers, serializes it once, and times four ways of getting those
// bytes back. The tree is a root group holding 1,000 groups of 1,000 items, written through the
// binary object writer into a memory stream. The bytes are then kept both in a vector and in a
// temporary file. Two benchmarks rebuild the objects, from the vector and from the file; the other
// two only move the bytes and so show the floor under each load. All four share the one static
// bundle, and report bytes per second over the same size.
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

// The field table ties each stored name and type to a member. A member added to the class but not
// to this table has no entry here to describe it.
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

constexpr uint32_t kGroups = 1000;
constexpr uint32_t kItemsPerGroup = 1000;

// Made once, since everything in the constructor is too slow to repeat. The order matters: the
// module classes and the two bench classes are all queued before QimInitialise, and containers are
// created only after it.
struct Bundle {
    Bundle()
    {
        QueueBaseModuleClasses();
        RegisterBaseUnit();
        QueueMathModuleClasses();
        RegisterMathUnit();
        QueueCtrModuleClasses();
        RegisterCtrUnit();
        QimClass::QueueRegistration(BenchItem::GetClassObject());
        QimClass::QueueRegistration(BenchGroup::GetClassObject());
        QimInitialise(0);

        QimPtr<BenchGroup> root = QimNewContainer<BenchGroup>();
        for (uint32_t g = 0; g < kGroups; ++g) {
            BenchGroup* group = QimNewContainer<BenchGroup>();
            root->m_Children.Append(group);
            for (uint32_t i = 0; i < kItemsPerGroup; ++i) {
                BenchItem* item = QimNewContainer<BenchItem>();
                group->m_Children.Append(item);
                XString name;
                // Names repeat on purpose of the modulus: there are only 997 different ones. For g
                // = 3 and i = 980 the number is (21 + 980) % 997 = 4, giving "item4".
                name.Format("item%u", (g * 7 + i) % 997);
                item->SetName(name);
                item->SetWeight(static_cast<float>(i) * 0.5f);
                // Unique across the bundle, from 0 to 999,999; group 2, item 5 gets 2005.
                item->SetScore(static_cast<int32_t>(g * kItemsPerGroup + i));
                uint8_t* data = item->m_Data.MakeWritable(4);
                // The cast keeps the low eight bits, so the bytes wrap: item 254 holds 254, 255,
                // 0, 1.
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
        // The length comes from the stream's Stat. The bytes are copied because the stream is a
        // local of this constructor, while the benchmarks read them for the rest of the run.
        bytes.assign(buffer.pBytes, buffer.pBytes + stat.uSize);

        // Has to be a writable array, as mkdtemp replaces the six X characters in place and
        // returns the same pointer.
        char pattern[] = "/tmp/qim_bench_XXXXXX";
        folder = mkdtemp(pattern);
        // Lets the file benchmark name just "bundle.bin"; the fread benchmark uses the full path
        // instead.
        SetGameFolder(folder);
        path = folder + "/bundle.bin";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Runs at process exit, because the only Bundle is a function static.
    ~Bundle() { std::filesystem::remove_all(folder); }
    std::vector<uint8_t> bytes;
    std::string folder, path;
};

// The first benchmark to call this pays for the construction, before its timed loop begins; later
// calls return the same object.
Bundle& TheBundle()
{
    static Bundle s_bundle;
    return s_bundle;
}

void LoadFromMemory(benchmark::State& state)
{
    Bundle& b = TheBundle();
    for (auto _ : state) {
        // Declared inside the loop, so each pass starts with an empty pointer and letting go of
        // the loaded tree is part of the measured time.
        QimPtr<IXSerializable> root;
        if (LoadObjectFromMemory(b.bytes.data(), static_cast<uint32_t>(b.bytes.size()), root.Receive()) != S_OK)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.bytes.size()));
}

void LoadFromCachedFile(benchmark::State& state)
{
    Bundle& b = TheBundle();
    for (auto _ : state) {
        QimPtr<IXSerializable> root;
        if (LoadObjectFromFileBuffered("bundle.bin", 1, root.Receive()) != S_OK) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.bytes.size()));
}

void Memcpy(benchmark::State& state)
{
    Bundle& b = TheBundle();
    // The vector fills itself with zeros here, so its pages have already been touched when timing
    // starts.
    std::vector<uint8_t> copy(b.bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), b.bytes.data(), b.bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.bytes.size()));
}

void Fread(benchmark::State& state)
{
    Bundle& b = TheBundle();
    std::vector<uint8_t> copy(b.bytes.size());
    for (auto _ : state) {
        // Opening and closing are timed along with the read, as the loader is also given only a
        // file name on each pass.
        FILE* f = std::fopen(b.path.c_str(), "rb");
        size_t n = std::fread(copy.data(), 1, copy.size(), f);
        std::fclose(f);
        if (n != copy.size()) state.SkipWithError("short read");
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.bytes.size()));
}

}  // namespace

// A pass handles the whole bundle, so times are shown in milliseconds.
BENCHMARK(LoadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromCachedFile)->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(Fread)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
