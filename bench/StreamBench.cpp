// Reading and writing 64 MB through the memory stream and the buffered stream (over the
// memory stream, and through its window) in 4 KB and 64 KB pieces, beside memcpy of the same
// pieces; and growth: 1 MB written one byte at a time
// into a memory stream and single characters appended to an XString, beside std::vector<char>
// and std::string.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "QimPtr.h"
#include "XBufferedStream.h"
#include "XLafStream.h"
#include "XMemoryStream.h"
#include "XString.h"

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
        for (int64_t i = 0; i < bytes; ++i) v.push_back(static_cast<char>(i));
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

void BM_GrowStdString(benchmark::State& state)
{
    const int64_t length = state.range(0), strings = state.range(1);
    for (auto _ : state) {
        for (int64_t s = 0; s < strings; ++s) {
            std::string x;
            for (int64_t i = 0; i < length; ++i) x.push_back(static_cast<char>('a' + i % 26));
            benchmark::DoNotOptimize(x.data());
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
BENCHMARK(BM_GrowStdString)->Args({50000, 2});
BENCHMARK(BM_GrowXString)->Args({8192, 1})->Args({16384, 1})->Args({32768, 1})->Args({65534, 1})->Complexity();
BENCHMARK(BM_GrowStdString)->Args({8192, 1})->Args({16384, 1})->Args({32768, 1})->Args({65534, 1})->Complexity();

BENCHMARK_MAIN();
