// Reading and writing 64 MB through the memory stream and the buffered stream (over the
// memory stream, and through its window) in 4 KB and 64 KB pieces, beside memcpy of the same
// pieces; and growth: 1 MB written one byte at a time into a memory stream, beside a
// std::vector<char> that grows by the stream's rule (to the next 16 KB multiple above the
// size), and single characters appended to an XString, which grows exactly, beside a
// hand-written buffer reallocated to exactly length + 1 on every append.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/object/QimPtr.h"
#include "src/core/storage/XLafStream.h"
#include "src/core/text/XBufferedStream.h"
#include "src/core/text/XMemoryStream.h"
#include "src/core/text/XString.h"

namespace {

constexpr uint32_t kTotal = 64u << 20;

const std::vector<char>& Source()
{
    static const std::vector<char> s_bytes = [] {
        std::vector<char> v(kTotal);
        uint32_t x = 12345;
        for (char& b : v) b = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
        return v;
    }();
    return s_bytes;
}

XMemoryStream* SourceStream()
{
    static XMemoryStream* s_stream = [] {
        XMemoryStream* m = XMemoryStream::CreateCopy(Source().data(), kTotal);
        m->AddRef();  // kept for the whole run
        return m;
    }();
    return s_stream;
}

void Finish(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTotal);
}

void BM_MemcpyRead(benchmark::State& state)
{
    const uint32_t piece = static_cast<uint32_t>(state.range(0));
    const char* src = Source().data();
    std::vector<char> out(piece);
    for (auto _ : state) {
        for (uint32_t at = 0; at < kTotal; at += piece) {
            std::memcpy(out.data(), src + at, piece);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void BM_MemoryStreamRead(benchmark::State& state)
{
    const uint32_t piece = static_cast<uint32_t>(state.range(0));
    XMemoryStream* m = SourceStream();
    std::vector<char> out(piece);
    for (auto _ : state) {
        m->Seek(0, kSeekSet, nullptr);
        for (uint32_t at = 0; at < kTotal; at += piece) {
            m->Read(out.data(), piece, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void BM_BufferedStreamRead(benchmark::State& state)
{
    const uint32_t piece = static_cast<uint32_t>(state.range(0));
    QimPtr<XBufferedStream> b = QimNewObject<XBufferedStream>();
    b->SetStream(SourceStream());
    std::vector<char> out(piece);
    for (auto _ : state) {
        b->Seek(0, kSeekSet, nullptr);
        for (uint32_t at = 0; at < kTotal; at += piece) {
            b->Read(out.data(), piece, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    Finish(state);
}

// The window path (as over a file): the buffered stream over a plain window of the memory
// stream, which it must copy into its 64 KB window first.
void BM_BufferedWindowRead(benchmark::State& state)
{
    const uint32_t piece = static_cast<uint32_t>(state.range(0));
    XMemoryStream* m = SourceStream();
    std::vector<char> out(piece);
    for (auto _ : state) {
        m->Seek(0, kSeekSet, nullptr);
        QimPtr<XBufferedStream> b = QimNewObject<XBufferedStream>();
        b->SetStream(XLafStream::Create(m, 0, kTotal));
        for (uint32_t at = 0; at < kTotal; at += piece) {
            b->Read(out.data(), piece, nullptr);
            benchmark::DoNotOptimize(out.data());
        }
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void BM_MemcpyWrite(benchmark::State& state)
{
    const uint32_t piece = static_cast<uint32_t>(state.range(0));
    std::vector<char> dest(kTotal);
    const char* src = Source().data();
    for (auto _ : state) {
        for (uint32_t at = 0; at < kTotal; at += piece) std::memcpy(dest.data() + at, src, piece);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void BM_MemoryStreamWrite(benchmark::State& state)
{
    const uint32_t piece = static_cast<uint32_t>(state.range(0));
    QimPtr<XMemoryStream> m = XMemoryStream::Create();
    m->SetSize(kTotal);
    const char* src = Source().data();
    for (auto _ : state) {
        m->Seek(0, kSeekSet, nullptr);
        for (uint32_t at = 0; at < kTotal; at += piece) m->Write(src, piece, nullptr);
        benchmark::ClobberMemory();
    }
    Finish(state);
}

// 1 MB, and 4 and 16 MB to show how the cost grows with the size.
void BM_GrowMemoryStream(benchmark::State& state)
{
    const int64_t bytes = state.range(0);
    for (auto _ : state) {
        QimPtr<XMemoryStream> m = XMemoryStream::Create();
        for (int64_t i = 0; i < bytes; ++i) {
            char c = static_cast<char>(i);
            m->Write(&c, 1, nullptr);
        }
        benchmark::DoNotOptimize(m.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetComplexityN(bytes);
}

void BM_GrowVector(benchmark::State& state)
{
    const int64_t bytes = state.range(0);
    for (auto _ : state) {
        std::vector<char> v;
        for (int64_t i = 0; i < bytes; ++i) {
            if (v.size() == v.capacity()) v.reserve((v.size() / XMemoryStream::kGrowthStep + 1) * XMemoryStream::kGrowthStep);
            v.push_back(static_cast<char>(i));
        }
        benchmark::DoNotOptimize(v.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetComplexityN(bytes);
}

// An XString holds at most 65,534 bytes, so 100,000 characters go into two strings of
// 50,000; the range series shows how the cost of one string grows with its length.
void BM_GrowXString(benchmark::State& state)
{
    const int64_t length = state.range(0), strings = state.range(1);
    for (auto _ : state) {
        for (int64_t s = 0; s < strings; ++s) {
            XString x;
            for (int64_t i = 0; i < length; ++i) x.AppendChar(static_cast<char>('a' + i % 26));
            benchmark::DoNotOptimize(x.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * length * strings);
    state.SetComplexityN(length);
}

void BM_GrowExactBuffer(benchmark::State& state)
{
    const int64_t length = state.range(0), strings = state.range(1);
    for (auto _ : state) {
        for (int64_t s = 0; s < strings; ++s) {
            char* x = nullptr;
            for (int64_t i = 0; i < length; ++i) {
                char* grown = static_cast<char*>(std::realloc(x, static_cast<size_t>(i) + 2));
                if (!grown) break;
                x = grown;
                x[i] = static_cast<char>('a' + i % 26);
                x[i + 1] = 0;
            }
            benchmark::DoNotOptimize(x);
            std::free(x);
        }
    }
    state.SetItemsProcessed(state.iterations() * length * strings);
    state.SetComplexityN(length);
}

}  // namespace

BENCHMARK(BM_MemcpyRead)->Arg(4096)->Arg(65536);
BENCHMARK(BM_MemoryStreamRead)->Arg(4096)->Arg(65536);
BENCHMARK(BM_BufferedStreamRead)->Arg(4096)->Arg(65536);
BENCHMARK(BM_BufferedWindowRead)->Arg(4096)->Arg(65536);
BENCHMARK(BM_MemcpyWrite)->Arg(4096)->Arg(65536);
BENCHMARK(BM_MemoryStreamWrite)->Arg(4096)->Arg(65536);
BENCHMARK(BM_GrowMemoryStream)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Complexity();
BENCHMARK(BM_GrowVector)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20)->Complexity();
BENCHMARK(BM_GrowXString)->Args({50000, 2});
BENCHMARK(BM_GrowExactBuffer)->Args({50000, 2});
BENCHMARK(BM_GrowXString)->Args({8192, 1})->Args({16384, 1})->Args({32768, 1})->Args({65534, 1})->Complexity();
BENCHMARK(BM_GrowExactBuffer)->Args({8192, 1})->Args({16384, 1})->Args({32768, 1})->Args({65534, 1})->Complexity();

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
        {"BM_MemoryStreamRead/4096", "BM_MemcpyRead/4096"},
        {"BM_MemoryStreamWrite/4096", "BM_MemcpyWrite/4096"},
        {"BM_GrowMemoryStream/1048576", "BM_GrowVector/1048576"},
        {"BM_GrowXString/50000/2", "BM_GrowExactBuffer/50000/2"},
                                   });
}
