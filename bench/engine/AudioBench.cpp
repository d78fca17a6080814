// One minute of game audio through OpenAL Soft's loopback device: the sound player streaming
// a looping CAF music track and fifteen effect channels kept busy with sixteen WAV effects,
// pumped every 10 ms of audio. Beside it, in the same run, the two halves of that work alone:
// decoding the same amount of sound with libsndfile, and OpenAL Soft mixing the same sixteen
// sources from buffers decoded beforehand. Counters: CPU time per second of audio, and
// microseconds per player update.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "game/world/audio/OpenALSoundPlayer.h"
#include "platform/OpenALAudioDevice.h"
#include "platform/SndFileAudioFile.h"
#include "tools/SfxGen.h"

namespace {

// The sound files are synthesised once into a temporary folder and shared by the three benchmarks,
// each of which covers kSeconds of audio per iteration. The player benchmark alternates player
// updates with pulling blocks from the loopback device, so audio time advances by rendering and
// not by the wall clock. The two references split that work: one only reads files, the other only
// renders buffers filled while the timer is paused. All three report through SetAudioCounters,
// which makes their costs comparable.
constexpr uint32_t kSeconds = 60;
constexpr uint32_t kStepFrames = 441;  // 10 ms
constexpr uint32_t kEffects = 16;
constexpr uint32_t kEffectChannels = 15;

struct Files {
    std::string folder;
    std::vector<std::string> effects;
    std::string music;
};

const Files& TheFiles()
{
    // The static lambda runs on the first call only, so whichever benchmark comes first pays for
    // making the files, before its timed loop.
    static const Files files = [] {
        Files f;
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/qim_audiobench_XXXXXX";
        f.folder = mkdtemp(pattern);
        auto write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
        for (uint32_t i = 0; i < kEffects; ++i) {
            // Even effects are tones and odd ones noise, with the numbers rising from 400 and
            // 300.0 at i = 0 to 1150 and 900.0 at i = 15, so no two files are alike.
            SfxSpec spec{"", "wav", 1, 44100, 400 + 50 * i, i % 2 ? "noise" : "tone", 300.0 + 40 * i};
            f.effects.push_back(f.folder + "/effect" + std::to_string(i) + ".wav");
            write(f.effects.back(), EncodeWav(SynthesiseSfx(spec), 1, 44100));
        }
        SfxSpec music{"", "caf", 2, 44100, 5000, "chord", 220.0};
        f.music = f.folder + "/music.caf";
        write(f.music, EncodeCaf(SynthesiseSfx(music), 2, 44100));
        return f;
    }();
    return files;
}

void SetAudioCounters(benchmark::State& state, uint64_t updates)
{
    // A rate divides the value by CPU time and the invert flag turns it over, giving CPU seconds
    // per second of audio. With 2 iterations taking 0.6 s of CPU, 120 / 0.6 = 200 inverts to
    // 0.005.
    state.counters["cpu_per_audio_s"] =
        benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                               benchmark::Counter::kInvert);
    if (updates)
        state.counters["us_per_update"] =
            benchmark::Counter(double(updates) / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlayerThroughLoopback(benchmark::State& state)
{
    const Files& files = TheFiles();
    OpenALSoundPlayer& player = *OpenALSoundPlayer::GetInstance();
    std::vector<int16_t> out(kStepFrames * 2);
    uint64_t updates = 0;
    double updateSeconds = 0;
    for (auto _ : state) {
        // The player is a singleton that outlives the iteration, so it is shut down before it gets
        // a new device. Each iteration then starts afresh, with the device set before Init.
        player.Shutdown();
        auto device = CreateOpenALLoopbackDevice();
        // Ownership moves to the player two lines down, but rendering still needs the device,
        // hence the raw pointer. It is good only while the player keeps that device.
        AudioDevice* raw = device.get();
        player.SetDevice(std::move(device));
        player.Init();
        player.PlayFile(files.music.c_str(), nullptr, true);
        uint32_t next = 0;
        // At 100 steps a second this makes 6,000 steps of 441 frames, which is 2,646,000 frames or
        // 60 s at 44,100 Hz. A new kStepFrames needs the 100 changed here and in the mix
        // reference. Effects go round sixteen files for fifteen channels: the first step takes
        // files 0 to 14, the next free channel gets 15, and then the count wraps to 0.
        for (uint32_t step = 0; step < kSeconds * 100; ++step) {
            // Keep every effect channel busy.
            for (uint32_t c = 1; c <= kEffectChannels; ++c)
                if (!player.GetChannel(c).bActive) player.PlayFile(files.effects[next++ % kEffects].c_str(), nullptr, false);
            // Only Update lies between the two clock readings, so starting files and mixing stay
            // out of the per-update figure.
            const auto start = std::chrono::steady_clock::now();
            player.Update();
            updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++updates;
            RenderOpenALLoopback(raw, out.data(), kStepFrames);
        }
        benchmark::DoNotOptimize(out.data());
    }
    player.Shutdown();
    // Zero leaves out the helper's own per-update counter, which would spread the whole loop's
    // time over the updates. The next line uses the measured seconds instead: 0.3 s over 6,000
    // updates gives 50 microseconds.
    SetAudioCounters(state, 0);
    state.counters["us_per_update"] = updateSeconds * 1e6 / double(updates);
}

// The same sound decoded with libsndfile alone: fifteen effect channels and the stereo music
// for a minute each.
void BM_SndFileDecodeReference(benchmark::State& state)
{
    const Files& files = TheFiles();
    std::vector<int16_t> block(16384);
    for (auto _ : state) {
        uint64_t frames = 0;
        uint32_t next = 0;
        for (uint32_t c = 0; c <= kEffectChannels; ++c) {
            // A file shorter than a minute is opened again, or the next effect is taken, until
            // enough frames are read. This relies on each file yielding at least one frame. The
            // last block may overshoot the minute, by less than one block.
            for (uint64_t got = 0; got < uint64_t(kSeconds) * 44100;) {
                auto f = OpenSndFile(c == 0 ? files.music.c_str() : files.effects[next++ % kEffects].c_str());
                // The block holds 16,384 samples, not frames, so a stereo file is read 8,192
                // frames at a time.
                const uint32_t per = 16384 / f->GetChannels();
                for (uint32_t n; got < uint64_t(kSeconds) * 44100 && (n = f->Read(block.data(), per)) > 0;) got += n;
            }
            frames += uint64_t(kSeconds) * 44100;
        }
        benchmark::DoNotOptimize(frames);
    }
    SetAudioCounters(state, 0);
}

// OpenAL Soft mixing sixteen sources whose whole minute was decoded and uploaded beforehand.
void BM_OpenALMixReference(benchmark::State& state)
{
    const Files& files = TheFiles();
    std::vector<int16_t> out(kStepFrames * 2);
    for (auto _ : state) {
        // Decoding and uploading happen with the timer stopped. They are repeated per iteration
        // because each one plays its buffers out on a new device.
        state.PauseTiming();
        auto device = CreateOpenALLoopbackDevice();
        device->Open();
        uint32_t next = 0;
        std::vector<uint32_t> sources;
        for (uint32_t c = 0; c <= kEffectChannels; ++c) {
            std::vector<int16_t> pcm;
            uint32_t channels = c == 0 ? 2 : 1;
            // Whole files are appended until the minute is covered: at least 2,646,000 samples for
            // mono and 5,292,000 for stereo. No source therefore runs dry during the 6,000
            // rendered steps.
            while (pcm.size() < size_t(kSeconds) * 44100 * channels) {
                auto f = OpenSndFile(c == 0 ? files.music.c_str() : files.effects[next++ % kEffects].c_str());
                std::vector<int16_t> all(size_t(f->GetFileFrames()) * channels);
                // Trims the vector to what was actually read, so a short read does not leave zeros
                // in the middle of the sound.
                all.resize(size_t(f->Read(all.data(), uint32_t(f->GetFileFrames()))) * channels);
                pcm.insert(pcm.end(), all.begin(), all.end());
            }
            const uint32_t source = device->CreateSource();
            uint32_t buffer;
            device->CreateBuffers(1, &buffer);
            // The upload size is in bytes, two per 16-bit sample, so the stereo track takes at
            // least 10,584,000.
            device->Upload(buffer, channels == 2 ? kAudioFormatStereo16 : kAudioFormatMono16, pcm.data(),
                           uint32_t(pcm.size() * 2), 44100);
            device->Queue(source, buffer);
            sources.push_back(source);
        }
        for (uint32_t s : sources) device->Play(s);
        state.ResumeTiming();
        for (uint32_t step = 0; step < kSeconds * 100; ++step) RenderOpenALLoopback(device.get(), out.data(), kStepFrames);
        benchmark::DoNotOptimize(out.data());
        // Closing the device is not mixing, so it is kept out of the time. The timer is started
        // again before the iteration ends.
        state.PauseTiming();
        device.reset();
        state.ResumeTiming();
    }
    SetAudioCounters(state, 0);
}

}  // namespace

BENCHMARK(BM_PlayerThroughLoopback)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SndFileDecodeReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenALMixReference)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The player is set against each half on its own, so neither ratio is expected to be 1: the
    // player does both jobs.
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_PlayerThroughLoopback", "BM_SndFileDecodeReference"},
                                    {"BM_PlayerThroughLoopback", "BM_OpenALMixReference"}});
}
