// Reading a 50 MB deflated zip member through the archive's member stream, beside zlib's own
// inflate of the same deflate bytes into the same 64 KB pieces, and beside that inflate with
// zlib's CRC-32 of the pieces (the member stream checks every member's CRC).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/text/XMemoryStream.h"
#include "src/zip/XZipArchive.h"

namespace {

// 50 << 20 is 52,428,800 bytes, which fits a uint32_t and zlib's uInt counters, so the whole text
// can go to deflate and crc32 in one call.
constexpr uint32_t kMemberSize = 50u << 20;
// Both readers fill pieces of this size: 52,428,800 / 65536 makes 800 full pieces a member.
constexpr uint32_t kPiece = 65536;

// Low byte first, as zip stores its numbers; bits above the sixteenth are dropped by the casts.
void Put16(std::string& s, uint32_t v) { s += static_cast<char>(v), s += static_cast<char>(v >> 8); }
// Low half first, so 0x04034B50 comes out as the bytes 50 4B 03 04.
void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// Text of words drawn by a linear congruential generator: it deflates to about a third.
std::string SampleText(uint32_t n)
{
    static const char* const kWords[] = {"alpha ", "bravo ", "charlie ", "delta ", "echo ", "foxtrot ",
                                         "golf ",  "hotel ", "india ",   "juliet\n", "kilo ", "lima "};
    std::string out;
    // The last pass starts at n - 1 characters at most and adds no more than 11 (an eight-letter
    // word with its space, then three digits), so the 16 spare bytes rule out a reallocation.
    out.reserve(n + 16);
    // The fixed seed gives the same text, and so the same deflate bytes, on every run.
    uint32_t state = 1;
    while (out.size() < n) {
        state = state * 1103515245u + 12345u;
        // The word is picked from the upper bits, because the low bits of a generator modulo 2^32
        // repeat after short periods.
        out += kWords[(state >> 16) % 12];
        if ((state >> 8) % 7 == 0) out += std::to_string(state % 1000);
    }
    // Cuts off what the last word or number added beyond n.
    out.resize(n);
    return out;
}

struct Archive {
    Archive()
    {
        std::string plain = SampleText(kMemberSize);
        z_stream z{};
        // Negative window bits make raw deflate data without zlib's header and trailer, the form a
        // zip member holds; Inflate has to pass the same negative value.
        deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // The bound depends on the settings given to deflateInit2, so it is asked for afterwards.
        // With that much room the single Z_FINISH call can end the stream.
        deflated.resize(deflateBound(&z, kMemberSize));
        z.next_in = reinterpret_cast<Bytef*>(plain.data());
        z.avail_in = kMemberSize;
        z.next_out = deflated.data();
        z.avail_out = static_cast<uInt>(deflated.size());
        deflate(&z, Z_FINISH);
        deflated.resize(z.total_out);
        deflateEnd(&z);
        uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(plain.data()), kMemberSize));

        // One member "big.txt": local header, data, directory header, end record.
        const std::string name = "big.txt";
        // The 26 bytes that the local and directory headers share: version needed, flags, method 8
        // (deflate), time and date, CRC, both sizes, name length and extra length. With its
        // signature the local header comes to 30 bytes.
        auto common = [&](std::string& s) {
            Put16(s, 20), Put16(s, 0), Put16(s, 8), Put32(s, 0), Put32(s, crc);
            Put32(s, static_cast<uint32_t>(deflated.size())), Put32(s, kMemberSize);
            Put16(s, static_cast<uint32_t>(name.size())), Put16(s, 0);
        };
        std::string file;
        Put32(file, 0x04034B50);
        common(file);
        file += name;
        file.append(reinterpret_cast<const char*>(deflated.data()), deflated.size());
        // The directory starts after 30 bytes of header, 7 of name and the deflated data; the end
        // record repeats this offset.
        uint32_t directory = static_cast<uint32_t>(file.size());
        Put32(file, 0x02014B50);
        // The version that made the entry stands in the directory header only, ahead of the shared
        // fields.
        Put16(file, 20);
        common(file);
        // Comment length, disk number, internal and external attributes, then the local header's
        // offset, which is 0 as the member comes first.
        Put16(file, 0), Put16(file, 0), Put16(file, 0), Put32(file, 0), Put32(file, 0);
        file += name;
        // Taken before the end record is appended, so it covers just the one entry: 46 bytes and
        // the name, 53 in all.
        uint32_t directorySize = static_cast<uint32_t>(file.size()) - directory;
        Put32(file, 0x06054B50), Put16(file, 0), Put16(file, 0), Put16(file, 1), Put16(file, 1);
        Put32(file, directorySize), Put32(file, directory), Put16(file, 0);

        stream = XMemoryStream::CreateCopy(file.data(), static_cast<uint32_t>(file.size()));
        archive = QimNewObject<XZipArchive>();
        archive->Open(stream);
    }
    std::vector<Bytef> deflated;
    QimPtr<XMemoryStream> stream;
    QimPtr<XZipArchive> archive;
};

// Built on the first call and shared by the three benchmarks; each calls it ahead of its loop, so
// the deflating is not timed.
Archive& TheArchive()
{
    static Archive s_archive;
    return s_archive;
}

void ZipMemberRead(benchmark::State& state)
{
    Archive& a = TheArchive();
    std::vector<char> out(kPiece);
    for (auto _ : state) {
        QimPtr<IXStream> member;
        if (a.archive->OpenStream("big.txt", kStorageRead, member.Receive()) != S_OK) state.SkipWithError("open");
        // A read that fails or returns nothing ends the loop, so a member that breaks off shows up
        // as a total below kMemberSize.
        uint64_t total = 0;
        uint32_t got = 0;
        while (member->Read(out.data(), kPiece, &got) == S_OK && got) total += got;
        if (total != kMemberSize) state.SkipWithError("short member");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kMemberSize);
}
BENCHMARK(ZipMemberRead)->Unit(benchmark::kMillisecond);

void Inflate(benchmark::State& state, bool withCrc)
{
    Archive& a = TheArchive();
    std::vector<Bytef> out(kPiece);
    for (auto _ : state) {
        // The stream is set up and torn down inside the timing, as opening the member is in
        // ZipMemberRead.
        z_stream z{};
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = a.deflated.data();
        z.avail_in = static_cast<uInt>(a.deflated.size());
        int r = Z_OK;
        uLong crc = 0;
        // inflate returns Z_OK while more is to come; the end of the stream or an error ends the
        // loop, and the check below tells them apart.
        while (r == Z_OK) {
            z.next_out = out.data();
            z.avail_out = kPiece;
            r = inflate(&z, Z_NO_FLUSH);
            // Counts only the bytes this call wrote, since the last piece may be partly filled.
            if (withCrc) crc = crc32(crc, out.data(), kPiece - z.avail_out);
        }
        benchmark::DoNotOptimize(crc);
        if (r != Z_STREAM_END || z.total_out != kMemberSize) state.SkipWithError("inflate");
        inflateEnd(&z);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kMemberSize);
}
void ZlibInflateReference(benchmark::State& state) { Inflate(state, false); }
BENCHMARK(ZlibInflateReference)->Unit(benchmark::kMillisecond);
void ZlibInflateAndCrcReference(benchmark::State& state) { Inflate(state, true); }
BENCHMARK(ZlibInflateAndCrcReference)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"ZipMemberRead", "ZlibInflateReference"},
                                    {"ZipMemberRead", "ZlibInflateAndCrcReference"}});
}
