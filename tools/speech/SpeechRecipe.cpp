/*
 * Turns recipe text into a SpeechRecipe and looks up what a bank says for a sample. The parser
 * goes line by line, checking each field with the small helpers and stopping at the first refusal,
 * then makes a second pass for banks without a voice and samples without a general text. That last
 * check is what lets the lookup fall back to the general texts without testing for a gap. After a
 * failure the output recipe may be partly filled.
 */
#include "tools/speech/SpeechRecipe.h"

#include <charconv>
#include <sstream>

#include "game/world/audio/SampleNames.h"
#include "game/world/audio/SoundBankMan.h"

namespace {

// Counted in bytes. The refusal message for a say line spells out 120 itself, so the two must
// change together.
constexpr size_t kMaxTextLength = 120;

// The number of banks 1 to 33 (the speech banks) that the name spells exactly; 0 for none.
uint32_t SpeechBank(const std::string& name)
{
    // Starting at 1 keeps bank 0 out of reach, which frees 0 to mean "no such bank".
    for (uint32_t n = 1; n < SoundBankMan::GetNumBanks(); ++n)
        if (name == SoundBankMan::GetBankName(n)) return n;
    return 0;
}

bool IsSample(const std::string& name)
{
    for (uint32_t n = 0; n < kSpeechSampleCount; ++n)
        if (name == GetSampleEntry(n)) return true;
    return false;
}

bool Whole(const std::string& text, uint32_t low, uint32_t high, uint32_t* pValue)
{
    // from_chars skips no blanks and takes no plus sign, and it reports overflow through ec. The
    // end test refuses trailing characters, so "50x" fails although 50 was read.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *pValue);
    return ec == std::errc() && end == text.data() + text.size() && *pValue >= low && *pValue <= high;
}

bool Number(const std::string& text, double low, double high, double* pValue)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *pValue);
    // A parsed "nan" fails both comparisons and "inf" exceeds the upper bound, so neither gets
    // through.
    return ec == std::errc() && end == text.data() + text.size() && *pValue >= low && *pValue <= high;
}

bool ParseFilter(const std::string& text, SpeechFilter* pFilter)
{
    if (text == "none") return true;
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const std::string kind = text.substr(0, colon), value = text.substr(colon + 1);
    if (kind == "bandpass") {
        // For "300-3400" the dash is at 3, giving a = 300 and b = 3400. The npos test must come
        // first in the return, before the value is cut at the dash.
        const size_t dash = value.find('-');
        pFilter->kind = SpeechFilter::kBandPass;
        return dash != std::string::npos && Number(value.substr(0, dash), 50, 10000, &pFilter->a) &&
               Number(value.substr(dash + 1), 50, 10000, &pFilter->b) && pFilter->a < pFilter->b;
    }
    if (kind == "chorus") {
        pFilter->kind = SpeechFilter::kChorus;
        return Number(value, 5, 40, &pFilter->a);
    }
    if (kind == "ring") {
        pFilter->kind = SpeechFilter::kRing;
        return Number(value, 10, 2000, &pFilter->a);
    }
    return false;
}

// The rest of the line after the first three fields, without blanks at either end.
std::string RestAfterFields(const std::string& line, int fields)
{
    // Each round skips blanks, then one field. With three fields, "say * x  Hi you " leaves the
    // position just after "x", and the result is "Hi you" with its inner blank kept.
    size_t at = 0;
    for (int f = 0; f < fields; ++f) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    const size_t first = line.find_first_not_of(" \t", at);
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
}

bool IsPrintable(const std::string& text)
{
    // Bytes above 0x7F are refused whether char is signed (negative, so below 0x20) or unsigned
    // (above 0x7E). A tab inside the text is refused too.
    for (char c : text)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

}  // namespace

const std::string& SpeechRecipe::Text(const std::string& bank, uint32_t n) const
{
    const std::string sample = GetSampleEntry(n);
    const auto own = bankTexts.find(bank);
    if (own != bankTexts.end()) {
        const auto text = own->second.find(sample);
        if (text != own->second.end()) return text->second;
    }
    // Throws std::out_of_range if the sample has no general text, which cannot happen after a
    // successful parse. The returned reference points into the recipe and lasts only as long as
    // that entry.
    return texts.at(sample);
}

bool ParseSpeechRecipe(const std::string& text, SpeechRecipe* pRecipe, std::string* pError)
{
    *pRecipe = {};
    // Keyed by bank number, so voice lines may come in any order and a repeated bank is easy to
    // detect.
    std::map<uint32_t, SpeechVoice> voices;
    std::istringstream lines(text);
    std::string line;
    for (uint32_t n = 1; std::getline(lines, line); ++n) {
        // The cut happens before any field is read, so a spoken text cannot contain '#'. Blank and
        // comment lines still count towards n.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string kind, bank;
        if (!(in >> kind)) continue;
        const std::string at = "line " + std::to_string(n) + ": ";
        auto fail = [&](const std::string& reason) {
            *pError = at + reason;
            return false;
        };
        if (!(in >> bank)) return fail("not understood: " + line);
        const uint32_t number = SpeechBank(bank);
        if (kind == "voice") {
            SpeechVoice v;
            std::string pitch, range, speed, filter, rest;
            // Reading into rest must fail: a seventh field after the keyword means the line is
            // refused.
            if (!(in >> v.voice >> v.variant >> pitch >> range >> speed >> filter) || (in >> rest))
                return fail("a voice line is: voice BANK VOICE VARIANT PITCH RANGE SPEED FILTER");
            if (!number) return fail("\"" + bank + "\" is no speech bank of the table");
            if (voices.count(number)) return fail("bank \"" + bank + "\" has a voice already");
            if (!Whole(pitch, 0, 99, &v.pitch) || !Whole(range, 0, 99, &v.range)) return fail("pitch and range are 0 to 99");
            if (!Whole(speed, 80, 450, &v.speed)) return fail("the speed is 80 to 450 words a minute");
            if (!ParseFilter(filter, &v.filter)) return fail("the filter \"" + filter + "\" is not understood");
            v.bank = bank;
            v.line = n;
            voices[number] = v;
        } else if (kind == "say") {
            std::string sample;
            if (!(in >> sample)) return fail("a say line is: say BANK SAMPLE TEXT");
            if (bank != "*" && !number) return fail("\"" + bank + "\" is no speech bank of the table");
            if (!IsSample(sample)) return fail("\"" + sample + "\" is no speech sample");
            const std::string said = RestAfterFields(line, 3);
            if (said.empty() || said.size() > kMaxTextLength || !IsPrintable(said))
                return fail("the text of \"" + sample + "\" is not 1 to 120 printable characters");
            std::string& slot = bank == "*" ? pRecipe->texts[sample] : pRecipe->bankTexts[bank][sample];
            // An empty slot means "not set yet", which works because empty texts were refused
            // above. General and bank texts have separate slots, so their order in the recipe does
            // not matter.
            if (!slot.empty()) return fail("\"" + sample + "\" has a text for " + (bank == "*" ? "every bank" : bank) + " already");
            slot = said;
        } else {
            return fail("not understood: " + line);
        }
    }
    for (uint32_t b = 1; b < SoundBankMan::GetNumBanks(); ++b) {
        if (!voices.count(b)) {
            *pError = std::string("bank \"") + SoundBankMan::GetBankName(b) + "\" has no voice line";
            return false;
        }
        // Bank b lands at index b - 1.
        pRecipe->voices.push_back(voices[b]);
    }
    // A text given only for particular banks does not satisfy this check.
    for (uint32_t s = 0; s < kSpeechSampleCount; ++s)
        if (!pRecipe->texts.count(GetSampleEntry(s))) {
            *pError = std::string("\"") + GetSampleEntry(s) + "\" has no text for every bank";
            return false;
        }
    return true;
}
