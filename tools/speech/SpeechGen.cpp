/*
 * Speaks the banks of a speech recipe with eSpeak NG and writes each line as a WAV file. The
 * parent process parses the recipe and forks a child for each voice it is to speak; the child
 * starts the library, speaks and checks the whole bank, writes the files and sends any reason for
 * failure back through a pipe. The library delivers samples through a callback that appends to the
 * line a static pointer names. The parent must not start the library itself, or its children would
 * inherit that state.
 */
#include "tools/speech/SpeechGen.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <ostream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "game/world/audio/SampleNames.h"
#include "tools/SfxGen.h"

namespace {

// Filtered lines are scaled to at most this peak.
constexpr double kPeak = 30000.0;

// The library's lines arrive through its callback, into the line being spoken.
std::vector<int16_t>* s_pSpoken = nullptr;

// The library passes a null wave to mark the end of its output, and a result of 0 tells it to go
// on. While no line is set, samples are dropped.
int Collect(short* pWave, int count, espeak_EVENT*)
{
    if (pWave && count > 0 && s_pSpoken) s_pSpoken->insert(s_pSpoken->end(), pWave, pWave + count);
    return 0;
}

// The library, started once a process; its sample rate, 0 when it cannot start.
uint32_t StartLibrary()
{
    // The static keeps the first answer, a failure included, so a later call does not try again.
    static const int rate = [] {
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r > 0) espeak_SetSynthCallback(&Collect);
        return r;
    }();
    return rate > 0 ? static_cast<uint32_t>(rate) : 0;
}

// Speaks the bank and writes its files, in this process; an empty text, else why not.
std::string SpeakAndWrite(const SpeechRecipe& recipe, const SpeechVoice& voice, const std::string& outFolder)
{
    namespace fs = std::filesystem;
    std::vector<SpokenLine> lines;
    std::string error;
    // The whole bank is spoken before the first file is touched, so a line that fails leaves the
    // old files as they were.
    if (!SpeakBank(recipe, voice, &lines, &error)) return "line " + std::to_string(voice.line) + ": " + error;
    const fs::path folder = fs::path(outFolder) / "Audio" / "Speech" / voice.bank;
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (uint32_t n = 0; n < kSpeechSampleCount; ++n) {
        const std::vector<uint8_t> bytes = EncodeWav(lines[n].samples, 1, lines[n].rate);
        const fs::path target = folder / (std::string(GetSampleEntry(n)) + ".wav");
        // Each file is written under another name and renamed once it is flushed and closed, so a
        // target does not appear half written. Files put in place before a failure stay.
        const fs::path partial = target.string() + ".partial";
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            return target.string() + ": cannot be written";
        out.close();
        fs::rename(partial, target, ec);
        if (ec) return target.string() + ": cannot be put in place";
    }
    return {};
}

// The bank spoken in a child process of its own, which starts the library afresh: a voice keeps
// state of the lines spoken before it, so that a bank spoken after another in one process gives
// other bytes. The child's reason comes back through a pipe.
std::string SpeakInChild(const SpeechRecipe& recipe, const SpeechVoice& voice, const std::string& outFolder)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe to a child process";
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return "no child process";
    }
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string reason = SpeakAndWrite(recipe, voice, outFolder);
        size_t sent = 0;
        while (sent < reason.size()) {
            const ssize_t n = write(pipeEnds[1], reason.data() + sent, reason.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(pipeEnds[1]);
        // _exit skips the exit handlers and the flushing of buffers copied from the parent, whose
        // output could otherwise appear twice.
        _exit(reason.empty() ? 0 : 1);
    }
    // The parent's own write end has to go first: while it is open, read does not return 0 and the
    // loop below would hang. Reading comes before waitpid, since a child with more text than the
    // pipe holds blocks until it is read.
    close(pipeEnds[1]);
    std::string reason;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && reason.empty()))
        return reason.empty() ? "bank " + voice.bank + ": the child process speaking it failed" : reason;
    return WEXITSTATUS(status) == 0 ? std::string() : reason;
}

// The library, which must be running, lists a variant under an identifier such as "!v/f2" for
// "f2". Asking the list means an unknown variant is refused whatever espeak_SetVoiceByName
// answers.
bool HasVariant(const std::string& variant)
{
    espeak_VOICE spec;
    std::memset(&spec, 0, sizeof spec);
    spec.languages = "variant";
    const espeak_VOICE** found = espeak_ListVoices(&spec);
    for (size_t i = 0; found && found[i]; ++i)
        if (found[i]->identifier && std::string(found[i]->identifier) == "!v/" + variant) return true;
    return false;
}

// Second-order band-pass section (the audio cookbook's constant peak gain form).
void BandPass(double low, double high, uint32_t rate, std::vector<double>& x)
{
    // The centre is the geometric mean: 300 to 3400 Hz gives about 1010 Hz and q of about 0.33.
    // Both limits must be above 0 and high above low.
    const double centre = std::sqrt(low * high), q = centre / (high - low);
    const double w = 2.0 * std::numbers::pi * centre / rate, alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& v : x) {
        const double y = b0 * v + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values move on before newer ones overwrite them, and v still holds the
        // unfiltered input here.
        x2 = x1, x1 = v, y2 = y1, y1 = y;
        v = y;
    }
}

}  // namespace

void ApplySpeechFilter(const SpeechFilter& filter, uint32_t rate, std::vector<int16_t>* pSamples)
{
    std::vector<double> x(pSamples->begin(), pSamples->end());
    switch (filter.kind) {
    case SpeechFilter::kNone:
        break;
    case SpeechFilter::kBandPass:
        BandPass(filter.a, filter.b, rate, x);
        break;
    case SpeechFilter::kChorus: {
        // filter.a is in milliseconds: 20 at 22050 samples a second gives a delay of 441. The echo
        // comes from the untouched input, so it does not echo again, and the samples before it
        // starts are turned down by the same 0.6.
        const size_t delay = static_cast<size_t>(filter.a * rate / 1000.0);
        for (size_t i = x.size(); i-- > delay;) x[i] = 0.6 * x[i] + 0.4 * static_cast<double>((*pSamples)[i - delay]);
        for (size_t i = 0; i < delay && i < x.size(); ++i) x[i] *= 0.6;
        break;
    }
    case SpeechFilter::kRing:
        for (size_t i = 0; i < x.size(); ++i) x[i] *= std::sin(2.0 * std::numbers::pi * filter.a * static_cast<double>(i) / rate);
        break;
    }
    // Louder lines are turned down to kPeak and quieter ones stay: a peak of 32767 gives a gain of
    // about 0.916. This runs for kNone too, and keeps the cast to int16_t in range.
    double peak = 0.0;
    for (double v : x) peak = std::max(peak, std::fabs(v));
    const double gain = peak > kPeak ? kPeak / peak : 1.0;
    for (size_t i = 0; i < x.size(); ++i) (*pSamples)[i] = static_cast<int16_t>(std::lround(x[i] * gain));
}

bool SpeakBank(const SpeechRecipe& recipe, const SpeechVoice& voice, std::vector<SpokenLine>* pLines, std::string* pError)
{
    const std::string at = "bank " + voice.bank + ": ";
    const uint32_t rate = StartLibrary();
    if (!rate) {
        *pError = at + "the speech library does not start (its voice data missing?)";
        return false;
    }
    if (espeak_SetVoiceByName(voice.voice.c_str()) != EE_OK) {
        *pError = at + "the speech library has no voice \"" + voice.voice + "\"";
        return false;
    }
    if (!HasVariant(voice.variant) || espeak_SetVoiceByName((voice.voice + "+" + voice.variant).c_str()) != EE_OK) {
        *pError = at + "the speech library has no variant \"" + voice.variant + "\" (voice \"" + voice.voice + "\")";
        return false;
    }
    espeak_SetParameter(espeakRATE, static_cast<int>(voice.speed), 0);
    espeak_SetParameter(espeakPITCH, static_cast<int>(voice.pitch), 0);
    espeak_SetParameter(espeakRANGE, static_cast<int>(voice.range), 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    pLines->assign(kSpeechSampleCount, {});
    for (uint32_t n = 0; n < kSpeechSampleCount; ++n) {
        SpokenLine& line = (*pLines)[n];
        line.rate = rate;
        const std::string& text = recipe.Text(voice.bank, n);
        // The vector has its final size since assign, so the pointer stays valid while the
        // callback appends. It is cleared after espeak_Synchronize, once the samples are in.
        s_pSpoken = &line.samples;
        const espeak_ERROR said = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_8BIT, nullptr, nullptr);
        espeak_Synchronize();
        s_pSpoken = nullptr;
        const std::string sample = GetSampleEntry(n);
        if (said != EE_OK) {
            *pError = at + "\"" + sample + "\": the speech library refused the text";
            return false;
        }
        ApplySpeechFilter(voice.filter, rate, &line.samples);
        // all_of is true for an empty range, so a line without samples counts as silent too. The
        // test follows the filter, to catch a line the filter silences.
        const bool silent = std::all_of(line.samples.begin(), line.samples.end(), [](int16_t s) { return s == 0; });
        if (silent) {
            *pError = at + "\"" + sample + "\" is silent";
            return false;
        }
        // Products in 64 bits are compared, so no rounding hides a sample too many: at 22050 a
        // second, 88201 samples are over 4 s though the division in the message gives 4000.
        if (uint64_t{line.samples.size()} * 1000 > uint64_t{kMaxSpeechMs} * rate) {
            *pError = at + "\"" + sample + "\" lasts " + std::to_string(line.samples.size() * 1000 / rate) + " ms, longer than 4 s";
            return false;
        }
    }
    return true;
}

int RunSpeechGenerator(int argc, const char* const* argv, std::ostream& err)
{
    if (argc != 3 && argc != 4) {
        err << "usage: speechgen RECIPE OUT-FOLDER [BANK]\n";
        return 2;
    }
    auto fail = [&](const std::string& what) {
        err << "speechgen: " << what << "\n";
        return 1;
    };
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return fail(std::string(argv[1]) + ": cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    SpeechRecipe recipe;
    std::string error;
    if (!ParseSpeechRecipe(text.str(), &recipe, &error)) return fail(std::string(argv[1]) + ": " + error);
    // Without BANK there is no name to miss; with it, named turns true only when a voice has that
    // bank.
    bool named = argc == 3;
    for (const SpeechVoice& voice : recipe.voices) {
        if (argc == 4 && voice.bank != argv[3]) continue;
        named = true;
        // The first bank that fails ends the run, and banks written before it stay.
        if (const std::string reason = SpeakInChild(recipe, voice, argv[2]); !reason.empty())
            return fail(std::string(argv[1]) + ": " + reason);
    }
    if (!named) return fail(std::string(argv[1]) + ": the recipe has no bank \"" + argv[3] + "\"");
    return 0;
}
