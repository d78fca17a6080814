/*
 * Makes sound files from recipe text in stages: parsing yields one SfxSpec per output file,
 * synthesis turns a spec into interleaved 16-bit samples, and an encoder puts a WAV or CAF header
 * before them. GenerateSfx runs the stages and writes the results. The whole recipe is parsed
 * before the first sound is made, so a faulty line leaves the output folder untouched. Sounds
 * share no state, and the noise seed starts afresh for each, so the order of entries does not
 * change a sound.
 */
#include "tools/SfxGen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "game/world/audio/SampleNames.h"

namespace {

// Length of the fade at each end, which keeps a sound from starting or stopping with a click. At
// 44100 Hz it is 220 frames.
constexpr uint32_t kFadeMs = 5;

bool ParseCommon(std::istringstream& in, SfxSpec* pSpec)
{
    in >> pSpec->container >> pSpec->channels >> pSpec->rate >> pSpec->ms >> pSpec->wave >> pSpec->hz;
    if (in.fail()) return false;
    std::string rest;
    // Anything after the sixth field refuses the line. A trailing comment does not count, since
    // the caller has already cut it off.
    if (in >> rest) return false;
    const bool container = pSpec->container == "wav" || pSpec->container == "caf";
    const bool wave = pSpec->wave == "tone" || pSpec->wave == "chirp" || pSpec->wave == "noise" || pSpec->wave == "chord";
    // A count typed as -1 wraps to a huge unsigned number and fails these upper bounds.
    return container && wave && pSpec->channels >= 1 && pSpec->channels <= 2 && pSpec->rate >= 8000 &&
           pSpec->rate <= 96000 && pSpec->ms > 0 && pSpec->ms <= 60000 && pSpec->hz > 0 && pSpec->hz < 20000;
}

void Put(std::vector<uint8_t>& out, const char* pTag)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(pTag[i]));
}
void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutBe(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}

// A path that stays below the output folder: relative, no ".." among its parts.
bool StaysBelow(const std::string& path)
{
    if (path.empty() || path[0] == '/') return false;
    // Compares whole path parts, so "a..b" passes and "a/../b" does not.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

}  // namespace

bool ParseSfxRecipe(const std::string& text, std::vector<SfxSpec>* pSpecs, std::string* pError)
{
    std::map<std::string, size_t> index;
    auto add = [&](const SfxSpec& spec) {
        auto it = index.find(spec.path);
        // A later entry takes the place of the earlier one, so a "file" line can change one sample
        // of a group without moving it in the order.
        if (it != index.end()) {
            (*pSpecs)[it->second] = spec;
        } else {
            index[spec.path] = pSpecs->size();
            pSpecs->push_back(spec);
        }
    };
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind)) continue;
        SfxSpec spec;
        std::string name;
        // Clearing the kind makes the next test fail, so a missing name gets the same message as
        // an unknown kind.
        if ((kind == "speech" || kind == "file") && !(in >> name)) kind.clear();
        if ((kind != "effects" && kind != "speech" && kind != "file") || !ParseCommon(in, &spec)) {
            *pError = "line " + std::to_string(n) + ": not understood: " + line;
            return false;
        }
        if (kind != "effects" && !StaysBelow(name)) {
            *pError = "line " + std::to_string(n) + ": " + name + " would leave the output folder";
            return false;
        }
        if (kind == "file") {
            spec.path = name;
            add(spec);
            continue;
        }
        const uint32_t count = kind == "effects" ? kEffectSampleCount : kSpeechSampleCount;
        const double base = spec.hz;
        for (uint32_t i = 0; i < count; ++i) {
            const char* sample = kind == "effects" ? GetEffectSampleEntry(i) : GetSampleEntry(i);
            spec.path = kind == "effects" ? std::string("Misc/") + sample + ".wav"
                                          : "Speech/" + name + "/" + sample + ".wav";
            // Counted from the base, not from the previous sample: with 400 Hz, sample 0 has 400
            // and sample 10 has 440.
            spec.hz = base * (1.0 + 0.01 * i);
            add(spec);
        }
    }
    return true;
}

std::vector<int16_t> SynthesiseSfx(const SfxSpec& spec)
{
    // The product needs 64 bits: 96000 Hz times 60000 ms is 5,760,000,000.
    const uint64_t frames = uint64_t(spec.rate) * spec.ms / 1000;
    const uint64_t fade = std::max<uint64_t>(1, uint64_t(spec.rate) * kFadeMs / 1000);
    std::vector<int16_t> out(frames * spec.channels);
    uint32_t noise = 0x2545F491u;
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    for (uint64_t i = 0; i < frames; ++i) {
        const double t = double(i) / spec.rate;
        // Rises from 0, stays at 1 and falls again. With a fade of 220 frames, frame 110 is at
        // 0.5. A sound shorter than two fades never reaches 1.
        const double envelope = std::min({1.0, double(i) / fade, double(frames - i) / fade});
        for (uint32_t c = 0; c < spec.channels; ++c) {
            double v;
            if (spec.wave == "tone") {
                v = std::sin(kTwoPi * spec.hz * t);
            } else if (spec.wave == "chirp") {
                // Up an octave over the sound's length.
                const double length = double(spec.ms) / 1000.0;
                // The bracket is the integral of 1 + t / length, so the momentary pitch runs from
                // hz to twice hz. Multiplying hz by that factor directly would overshoot the
                // octave.
                v = std::sin(kTwoPi * spec.hz * (t + t * t / (2.0 * length)));
            } else if (spec.wave == "noise") {
                noise = noise * 1664525u + 1013904223u;
                // Takes the upper 16 bits, as the low bits of such a generator repeat quickly; the
                // result lies from -1 to just below 1.
                v = double(int32_t(noise) >> 16) / 32768.0;
            } else {
                // A major triad; the right channel a fifth above the left.
                const double root = spec.hz * (c == 1 ? 1.5 : 1.0);
                v = (std::sin(kTwoPi * root * t) + std::sin(kTwoPi * root * 1.25 * t) + std::sin(kTwoPi * root * 1.5 * t)) /
                    3.0;
            }
            // Half of full scale, so the peak is 16384. Floor after adding 0.5 rounds negative
            // values the same way as positive ones.
            out[i * spec.channels + c] = int16_t(std::floor(v * envelope * 0.5 * 32767.0 + 0.5));
        }
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, uint32_t channels, uint32_t rate)
{
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    Put(out, "RIFF");
    // Counts everything after the first 8 bytes: 36 header bytes and the samples. 440 sample bytes
    // give 476 here and a file of 484.
    PutLe(out, 36 + bytes, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // integer PCM
    PutLe(out, channels, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * channels * 2, 4);
    PutLe(out, channels * 2, 2);
    PutLe(out, 16, 2);
    Put(out, "data");
    PutLe(out, bytes, 4);
    for (int16_t s : samples) PutLe(out, uint16_t(s), 2);
    return out;
}

std::vector<uint8_t> EncodeCaf(const std::vector<int16_t>& samples, uint32_t channels, uint32_t rate)
{
    std::vector<uint8_t> out;
    Put(out, "caff");
    PutBe(out, 1, 2);  // version
    PutBe(out, 0, 2);
    Put(out, "desc");
    // Size of the chunk's body: the 8-byte rate and six 4-byte fields.
    PutBe(out, 32, 8);
    uint64_t rateBits;
    const double rateValue = rate;
    std::memcpy(&rateBits, &rateValue, 8);
    PutBe(out, rateBits, 8);
    Put(out, "lpcm");
    PutBe(out, 0, 4);  // big-endian signed integers
    PutBe(out, channels * 2, 4);
    PutBe(out, 1, 4);
    PutBe(out, channels, 4);
    PutBe(out, 16, 4);
    Put(out, "data");
    // The size includes the 4-byte edit count that precedes the samples.
    PutBe(out, 4 + samples.size() * 2, 8);
    PutBe(out, 0, 4);  // edit count
    for (int16_t s : samples) PutBe(out, uint16_t(s), 2);
    return out;
}

bool GenerateSfx(const std::string& recipePath, const std::string& outFolder, std::string* pError)
{
    std::error_code ec;
    // Tested first because some platforms open a folder as a stream, which would then read as an
    // empty recipe.
    if (!std::filesystem::is_regular_file(recipePath, ec)) {
        *pError = "cannot read " + recipePath + ": it is no file";
        return false;
    }
    std::ifstream in(recipePath, std::ios::binary);
    if (!in) {
        *pError = "cannot read " + recipePath;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<SfxSpec> specs;
    if (!ParseSfxRecipe(text.str(), &specs, pError)) return false;
    for (const SfxSpec& spec : specs) {
        const std::vector<int16_t> samples = SynthesiseSfx(spec);
        const std::vector<uint8_t> bytes = spec.container == "wav" ? EncodeWav(samples, spec.channels, spec.rate)
                                                                   : EncodeCaf(samples, spec.channels, spec.rate);
        const std::filesystem::path file = std::filesystem::path(outFolder) / spec.path;
        // The error code is not looked at: without the folder, opening the file fails and is
        // reported below.
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) {
            *pError = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}
