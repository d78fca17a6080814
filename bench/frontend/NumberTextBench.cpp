// Number text as the type infos print and parse it, beside the C library: 4096 doubles
// printed with six decimals (QimFormatNumber beside snprintf "%f") and parsed back
// (QimParseNumber beside strtod); 4096 32-bit integers printed and parsed (beside snprintf "%d"
// and strtol).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "src/core/text/QimText.h"

namespace {

// One iteration of each benchmark goes through this many numbers, and the item rates count single
// numbers.
constexpr size_t kCount = 4096;

// Made once and returned by reference, so both formatters print the same values and both parsers
// read texts made from them.
const std::vector<double>& Doubles()
{
    static const std::vector<double> s_values = [] {
        std::vector<double> v(kCount);
        // An xorshift generator never leaves zero, so the seed must not be 0; being fixed, it
        // repeats the same values on every run.
        uint32_t x = 2463534242u;
        for (double& d : v) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            // The 32 bits are read as signed and divided by 2^16, giving values from -32768 to
            // just under 32768 with up to 16 binary places. 0xFFFF0000 becomes -1.0, and 1 becomes
            // 0.0000152587890625, which prints as 0.000015 with six decimals.
            d = (static_cast<int32_t>(x) / 65536.0);
        }
        return v;
    }();
    return s_values;
}

const std::vector<int32_t>& Integers()
{
    static const std::vector<int32_t> s_values = [] {
        std::vector<int32_t> v(kCount);
        // Another seed than in Doubles, so these are not the same numbers unscaled.
        uint32_t x = 88675123u;
        // The cast keeps all 32 bits, so the integers spread over the whole signed range, with
        // negative ones among them.
        for (int32_t& i : v) x ^= x << 13, x ^= x >> 17, x ^= x << 5, i = static_cast<int32_t>(x);
        return v;
    }();
    return s_values;
}

// Both parsers of a type read what QimFormatNumber wrote, so neither gets easier input; T selects
// the formatter's overload.
template <class T>
std::vector<std::string> Texts(const std::vector<T>& values)
{
    std::vector<std::string> texts;
    // One buffer serves every number; emplace_back copies the text out before the next one
    // overwrites it.
    char buffer[kQimNumberTextSize];
    for (T v : values) {
        QimFormatNumber(buffer, v);
        texts.emplace_back(buffer);
    }
    return texts;
}

void BM_FormatDouble_Qim(benchmark::State& state)
{
    char buffer[kQimNumberTextSize];
    for (auto _ : state)
        for (double d : Doubles()) benchmark::DoNotOptimize(QimFormatNumber(buffer, d));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FormatDouble_Qim);

void BM_FormatDouble_Snprintf(benchmark::State& state)
{
    // The longest text of these doubles is like "-32768.000000", 13 characters and the terminator.
    char buffer[kQimNumberTextSize];
    for (auto _ : state)
        for (double d : Doubles()) benchmark::DoNotOptimize(std::snprintf(buffer, sizeof(buffer), "%f", d));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FormatDouble_Snprintf);

void BM_ParseDouble_Qim(benchmark::State& state)
{
    // Static, because the library may call the function several times while it settles the
    // iteration count. The texts are made before the loop, so printing them is not timed.
    static const std::vector<std::string> texts = Texts(Doubles());
    // The type of the variable selects the overload of QimParseNumber; the value goes there, while
    // the call's return is what DoNotOptimize keeps.
    double d = 0;
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(QimParseNumber(t.c_str(), &d));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ParseDouble_Qim);

void BM_ParseDouble_Strtod(benchmark::State& state)
{
    static const std::vector<std::string> texts = Texts(Doubles());
    // strtod returns the number itself, and the null end pointer means the stopping place is not
    // asked for.
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ParseDouble_Strtod);

void BM_FormatInt_Qim(benchmark::State& state)
{
    char buffer[kQimNumberTextSize];
    for (auto _ : state)
        for (int32_t i : Integers()) benchmark::DoNotOptimize(QimFormatNumber(buffer, i));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FormatInt_Qim);

void BM_FormatInt_Snprintf(benchmark::State& state)
{
    char buffer[kQimNumberTextSize];
    for (auto _ : state)
        for (int32_t i : Integers()) benchmark::DoNotOptimize(std::snprintf(buffer, sizeof(buffer), "%d", i));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FormatInt_Snprintf);

void BM_ParseInt_Qim(benchmark::State& state)
{
    static const std::vector<std::string> texts = Texts(Integers());
    // An int32_t here selects the integer parser, where BM_ParseDouble_Qim passes a double.
    int32_t i = 0;
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(QimParseNumber(t.c_str(), &i));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ParseInt_Qim);

void BM_ParseInt_Strtol(benchmark::State& state)
{
    static const std::vector<std::string> texts = Texts(Integers());
    // Base 10 is given outright, so strtol does not have to look for a prefix; a long has at least
    // 32 bits, so every text fits.
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(std::strtol(t.c_str(), nullptr, 10));
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ParseInt_Strtol);

}  // namespace

int main(int argc, char** argv)
{
    // BENCHMARK registers each function under its own name, so renaming one means changing its
    // string here as well.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_FormatDouble_Qim", "BM_FormatDouble_Snprintf"},
                                    {"BM_ParseDouble_Qim", "BM_ParseDouble_Strtod"},
                                    {"BM_FormatInt_Qim", "BM_FormatInt_Snprintf"},
                                    {"BM_ParseInt_Qim", "BM_ParseInt_Strtol"}});
}
