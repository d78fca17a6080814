// Reading a 4 MB file in small pieces through the engine's file stream (which skips seeks to
// where it already stands) and through the buffered stream over it, beside the C library's
// fread of the same pieces. (A seek before every fread would throw away stdio's buffer and
// flatter the file stream, so the reference reads straight on.)
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/object/QimPtr.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/storage/XIPhoneStorage.h"
#include "src/core/text/XBufferedStream.h"

namespace {

constexpr uint32_t kFileSize = 4u << 20;

// A temporary game folder holding one file of kFileSize bytes.
struct TestFile {
    TestFile()
    {
        char pattern[] = "/tmp/qim_bench_XXXXXX";
        folder = mkdtemp(pattern);
        SetGameFolder(folder);
        path = folder + "/data.bin";
        std::vector<unsigned char> bytes(kFileSize);
        uint32_t x = 12345;
        for (unsigned char& b : bytes) b = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 24);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    ~TestFile() { std::filesystem::remove_all(folder); }
    std::string folder, path;
};

TestFile& File()
{
    static TestFile s_file;
    return s_file;
}

QimPtr<IXStream> OpenStream()
{
    QimPtr<XIPhoneStorage> storage;
    storage.Attach(XIPhoneStorage::Create(""));
    QimPtr<IXStream> stream;
    storage->OpenStream("data.bin", 1, stream.Receive());
    return stream;
}

void StreamReads(benchmark::State& state)
{
    const uint32_t piece = static_cast<uint32_t>(state.range(0));
    File();
    QimPtr<IXStream> stream = OpenStream();
    std::vector<char> buffer(piece);
    for (auto _ : state) {
        uint32_t got = 0;
        for (uint32_t at = 0; at < kFileSize; at += piece) {
            stream->Seek(static_cast<int32_t>(at), 0, nullptr);  // already there: skipped
            stream->Read(buffer.data(), piece, &got);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t{kFileSize} * state.iterations());
}

void BufferedStreamReads(benchmark::State& state)
{
    const uint32_t piece = static_cast<uint32_t>(state.range(0));
    File();
    QimPtr<XBufferedStream> buffered = QimNewObject<XBufferedStream>();
    buffered->SetStream(OpenStream());
    std::vector<char> buffer(piece);
    for (auto _ : state) {
        buffered->Seek(0, 0, nullptr);
        uint32_t got = 0;
        for (uint32_t at = 0; at < kFileSize; at += piece) buffered->Read(buffer.data(), piece, &got);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t{kFileSize} * state.iterations());
}

void FreadOnly(benchmark::State& state)
{
    const size_t piece = static_cast<size_t>(state.range(0));
    FILE* f = std::fopen(File().path.c_str(), "rb");
    std::vector<char> buffer(piece);
    for (auto _ : state) {
        std::fseek(f, 0, SEEK_SET);
        for (size_t at = 0; at < kFileSize; at += piece) benchmark::DoNotOptimize(std::fread(buffer.data(), 1, piece, f));
    }
    std::fclose(f);
    state.SetBytesProcessed(int64_t{kFileSize} * state.iterations());
}

}  // namespace

BENCHMARK(StreamReads)->Arg(64)->Arg(4096);
BENCHMARK(FreadOnly)->Arg(64)->Arg(4096);
BENCHMARK(BufferedStreamReads)->Arg(16)->Arg(64);
BENCHMARK(FreadOnly)->Arg(16);
int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {
        {"StreamReads/64", "FreadOnly/64"},
        {"StreamReads/4096", "FreadOnly/4096"},
        {"BufferedStreamReads/16", "FreadOnly/16"},
                                   });
}
