// Loading a bundle of 1,500 null descriptors into the graphical resource manager (object load,
// bind, name index, activate) beside the plain binary object load of the same bytes, and
// looking every name up in the name index beside a std::unordered_map of the same folded names.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/XNullDescriptor.h"
#include "src/core/object/QimEngine.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/graph/XGraphSet.h"

namespace {

// Set-up writes a graph set of named null descriptors into memory once and keeps only the bytes,
// the names and a map of folded names. The two load benchmarks parse those same bytes, one through
// the manager and one through the plain loader, so the gap between them is what the manager adds.
// The two lookup benchmarks ask for the same names and check their hit count at the end. All share
// one static Bench, so a benchmark that loads the bundle also unloads it.
constexpr int kCount = 1500;

// Blank, '.' and '_' alike and case folded, as the name index sees names.
std::string Fold(const char* p)
{
    std::string s;
    // "Prop_0042" becomes "prop 0042". The cast to unsigned char matters because tolower is
    // undefined for negative values other than EOF, which a plain char above 127 can be.
    for (; *p; ++p) s.push_back(*p == '.' || *p == '_' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    return s;
}

struct Bench {
    Bench()
    {
        QueueEngineThroughApp();
        // The memory stream class is queued separately, ahead of QimInitialise, because the set-up
        // below creates one.
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
        QimInitialise(0);
        grm = static_cast<XGraphicalResourceManager*>(
            static_cast<IXGraphicalResourceManager*>(QimCreateInstance(CLSID_XGraphicalResourceManager)));
        grm->AddRef();  // kept for the run

        // Names "Prop_0000" to "Prop_1499": 1,500 leaves under about 170 shared nodes.
        IXGraphSet* set = nullptr;
        QimCreateInstance(CLSID_XGraphSet)->QueryInterface(IID_IXGraphSet, reinterpret_cast<void**>(&set));
        char name[32];
        for (int i = 0; i < kCount; ++i) {
            // Four padded digits give every name the same length of nine characters, well within
            // the buffer, and keep all 1,500 distinct.
            std::snprintf(name, sizeof(name), "Prop_%04d", i);
            names.emplace_back(name);
            XNullDescriptor* d = QimNewObject<XNullDescriptor>();
            d->SetResourceId(name);
            // The graph is filed under the same name that the descriptor carries as its resource
            // id.
            set->AddGraph(&GUID_GeometryGraph, d, name);
        }
        XMemoryStream* stream = XMemoryStream::Create();
        stream->AddRef();
        XBinaryObjectOut* writer = QimNewObject<XBinaryObjectOut>();
        writer->AddRef();
        writer->SetStream(stream);
        writer->WriteObject(set, nullptr);
        XStreamBuffer buffer = {};
        XStreamStat stat = {};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        // The buffer belongs to the stream, so the bytes are copied before the stream is released.
        // The length comes from Stat because binary data may contain zero bytes, which would cut a
        // C string short.
        bytes.assign(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
        writer->Release();
        stream->Release();
        set->Release();
        // Only presence is counted later, so the mapped values stay null.
        for (const std::string& n : names) folded.emplace(Fold(n.c_str()), nullptr);
    }

    XGraphicalResourceManager* grm = nullptr;
    std::vector<std::string> names;
    std::string bytes;
    std::unordered_map<std::string, void*> folded;
};

Bench& GetBench()
{
    static Bench s_bench;
    return s_bench;
}

void BM_LoadBundleIntoTheManager(benchmark::State& state)
{
    Bench& b = GetBench();
    for (auto _ : state) {
        // Any result other than 0 counts as failure and ends the benchmark.
        if (b.grm->LoadBundleEx("bench", b.bytes.data(), static_cast<uint32_t>(b.bytes.size())) != 0)
            return state.SkipWithError("load failed");
        // Unloading is left out of the time, but it has to happen before the same bundle name is
        // loaded again.
        state.PauseTiming();
        b.grm->UnloadBundle("bench");
        state.ResumeTiming();
    }
}

void BM_PlainObjectLoad(benchmark::State& state)
{
    Bench& b = GetBench();
    for (auto _ : state) {
        IXSerializable* root = nullptr;
        if (LoadObjectFromMemory(b.bytes.data(), static_cast<uint32_t>(b.bytes.size()), &root) != 0)
            return state.SkipWithError("load failed");
        // Destroying the loaded objects is untimed here too, so both sides measure loading alone.
        state.PauseTiming();
        root->Release();
        state.ResumeTiming();
    }
}

void BM_FindEveryNameInTheIndex(benchmark::State& state)
{
    Bench& b = GetBench();
    // The bundle is loaded before the timed loop and removed after it, so only lookups are
    // measured and the manager is left without it for the next benchmark.
    b.grm->LoadBundleEx("bench", b.bytes.data(), static_cast<uint32_t>(b.bytes.size()));
    int found = 0;
    for (auto _ : state)
        for (const std::string& n : b.names) found += b.grm->FindDescriptor(n.c_str()) != nullptr;
    b.grm->UnloadBundle("bench");
    // Each iteration should find all 1,500 names, so 2 iterations must give 3,000. Using the count
    // here also stops the compiler from dropping the lookups as dead code.
    if (found != kCount * static_cast<int>(state.iterations())) state.SkipWithError("a name was not found");
}

void BM_FindEveryNameInAnUnorderedMap(benchmark::State& state)
{
    Bench& b = GetBench();
    // Folding stays inside the timed loop below, because FindDescriptor is handed raw names too.
    // The map is therefore charged for building a folded string on each lookup.
    int found = 0;
    for (auto _ : state)
        for (const std::string& n : b.names) found += b.folded.count(Fold(n.c_str())) != 0;
    if (found != kCount * static_cast<int>(state.iterations())) state.SkipWithError("a name was not found");
}

BENCHMARK(BM_LoadBundleIntoTheManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainObjectLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindEveryNameInTheIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindEveryNameInAnUnorderedMap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Loading is compared with loading and lookup with lookup, with the plain counterpart second
    // in each pair.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_LoadBundleIntoTheManager", "BM_PlainObjectLoad"},
                                    {"BM_FindEveryNameInTheIndex", "BM_FindEveryNameInAnUnorderedMap"}});
}
