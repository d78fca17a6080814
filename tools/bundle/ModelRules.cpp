/*
 * Turns a JSON table of models into rules by name and refuses built models, sprite sheets and
 * pictures that break them. Parse fills the table and has to run before the checks, which pass a
 * name the table lacks and otherwise report the first broken rule as text. A check marks the entry
 * it applies to, even when it then refuses the model, and FirstUnchecked reads those marks once
 * the checks are done. A nonzero frame count or width tells a sprite set or picture entry from a
 * cut-out model's.
 */
#include "tools/bundle/ModelRules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "tools/bundle/SourceReader.h"

using nlohmann::json;

namespace {

// Default stream formatting drops trailing zeros, so 2.0 reads "2 s" and 0.25 reads "0.25 s".
std::string Seconds(double s)
{
    std::ostringstream out;
    out << s << " s";
    return out.str();
}

// A list of distinct names under the key (empty when absent).
bool Names(const json& rules, const char* key, std::vector<std::string>* pNames, std::string* pError)
{
    if (!rules.contains(key)) return true;
    const json& list = rules[key];
    if (!list.is_array()) return *pError = Quoted(key) + " is not a list of names", false;
    // The set only detects repeats; the vector keeps the listed order, which matters because Check
    // takes the first of "Clips" for clip 0.
    std::set<std::string> seen;
    for (const json& name : list) {
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) return *pError = Quoted(key) + " holds a value that is not a name", false;
        if (!seen.insert(name.get<std::string>()).second) return *pError = Quoted(key) + " names " + name.dump() + " twice", false;
        pNames->push_back(name.get<std::string>());
    }
    return true;
}

// An array of `count` numbers of at most `most`, whole ones when `whole`.
bool Numbers(const json& v, size_t count, bool whole, double most, double* pOut)
{
    if (!v.is_array() || v.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        // The type is tested before get, which would throw on a value that is no number. The limit
        // is on magnitude, so negative numbers pass here. A number written 4.0 is a float to the
        // library and does not count as whole.
        if (!v[i].is_number() || (whole && !v[i].is_number_integer()) || std::fabs(v[i].get<double>()) > most) return false;
        pOut[i] = v[i].get<double>();
    }
    return true;
}

// The atlas rule's "Size" and "Rects".
bool ReadAtlas(const json& v, uint32_t* pWidth, uint32_t* pHeight, std::vector<ModelRules::AtlasRect>* pRects, std::string* pError)
{
    double size[2] = {};
    // "Size" must be present, since indexing a const object by a missing key is undefined; Parse
    // calls this only when it is. The minimum of 1 leaves a width of 0 free to mean no atlas rule.
    if (!Numbers(v["Size"], 2, true, 2048, size) || size[0] < 1 || size[1] < 1)
        return *pError = "\"Size\" is not [width, height] of 1 to 2048 pixels", false;
    *pWidth = static_cast<uint32_t>(size[0]), *pHeight = static_cast<uint32_t>(size[1]);
    const json rects = v.value("Rects", json::array());
    if (!rects.is_array()) return *pError = "\"Rects\" is not a list", false;
    for (size_t i = 0; i < rects.size(); ++i) {
        const json& e = rects[i];
        const std::string at = "rectangle " + std::to_string(i) + ": ";
        ModelRules::AtlasRect r;
        if (!e.is_object()) return *pError = at + "not an object", false;
        for (const auto& [key, value] : e.items())
            if (key != "Frame" && key != "Rect" && key != "For" && key != "In") return *pError = at + "unknown key " + Quoted(key), false;
        for (auto [key, out] : {std::pair{"Frame", &r.frame}, std::pair{"For", &r.user}}) {
            if (!e.contains(key) || !e[key].is_string() || e[key].get_ref<const std::string&>().empty())
                return *pError = at + Quoted(key) + " is not a text", false;
            *out = e[key].get<std::string>();
        }
        // An absent "Rect" becomes null, which Numbers refuses as no array. Negative corners and
        // sizes are kept here and refused in CheckAtlas.
        if (!Numbers(e.value("Rect", json()), 4, true, 65535, r.rect))
            return *pError = at + "\"Rect\" is not [x, y, width, height] in whole texels", false;
        // Both sides are at least 1, so CheckAtlas can divide by them and read 0 as no "In".
        if (e.contains("In") && (!Numbers(e["In"], 2, true, 65535, r.in) || r.in[0] < 1 || r.in[1] < 1))
            return *pError = at + "\"In\" is not [width, height] of a texture", false;
        pRects->push_back(r);
    }
    return true;
}

}  // namespace

bool ModelRules::Parse(const std::string& text, std::string* pError)
{
    m_models.clear();
    m_order.clear();
    const json rules = json::parse(text, nullptr, false);
    if (rules.is_discarded() || !rules.is_object()) return *pError = "not a JSON object of models", false;
    // The library's objects iterate in key order, so m_order follows the names and not their place
    // in the text.
    for (const auto& [model, v] : rules.items()) {
        const std::string at = "model " + Quoted(model) + ": ";
        std::string reason;
        Rules r;
        if (!v.is_object()) return *pError = at + "not an object of rules", false;
        for (const auto& [key, value] : v.items())
            if (key != "For" && key != "Clips" && key != "OnlyClips" && key != "Nodes" && key != "Lengths" && key != "Frames" &&
                key != "FramesAcross" && key != "Size" && key != "Rects")
                return *pError = at + "unknown key " + Quoted(key), false;
        // The type is tested first because value throws when the stored type does not convert. An
        // empty text is refused, so an empty forWhat means the key was absent.
        if (v.contains("For") && (!v["For"].is_string() || v["For"].get_ref<const std::string&>().empty()))
            return *pError = at + "\"For\" is not a text", false;
        r.forWhat = v.value("For", std::string());
        if (v.contains("OnlyClips") && !v["OnlyClips"].is_boolean()) return *pError = at + "\"OnlyClips\" is not true or false", false;
        r.onlyClips = v.value("OnlyClips", false);
        for (const auto& [key, count] : {std::pair{"Frames", &r.frames}, std::pair{"FramesAcross", &r.across}}) {
            if (!v.contains(key)) continue;
            // Only integers parsed without a minus sign count as unsigned, so -1 and 8.0 are
            // refused. The lower bound of 1 keeps 0 free to mean absent, which the tests below and
            // the checks rely on.
            if (!v[key].is_number_unsigned() || v[key].get<uint64_t>() < 1 || v[key].get<uint64_t>() > 255)
                return *pError = at + Quoted(key) + " is not a count of 1 to 255 frames", false;
            *count = v[key].get<uint32_t>();
        }
        if (r.across && !r.frames) return *pError = at + "\"FramesAcross\" without \"Frames\"", false;
        // Presence counts, not content: "Clips": [] or "OnlyClips": false beside "Frames" is
        // refused too. "Frames" may stand with "Size".
        if (r.frames && (v.contains("Clips") || v.contains("OnlyClips") || v.contains("Nodes") || v.contains("Lengths")))
            return *pError = at + "a sprite set's \"Frames\" beside a cut-out model's clips or nodes", false;
        if (v.contains("Rects") && !v.contains("Size")) return *pError = at + "\"Rects\" without \"Size\"", false;
        if (v.contains("Size") && (v.contains("Clips") || v.contains("OnlyClips") || v.contains("Nodes") || v.contains("Lengths")))
            return *pError = at + "a picture's \"Size\" beside a model's clips or nodes", false;
        if (v.contains("Size") && !ReadAtlas(v, &r.width, &r.height, &r.rects, &reason)) return *pError = at + reason, false;
        if (!Names(v, "Clips", &r.clips, &reason) || !Names(v, "Nodes", &r.nodes, &reason)) return *pError = at + reason, false;
        const json lengths = v.value("Lengths", json::array());
        if (!lengths.is_array()) return *pError = at + "\"Lengths\" is not a list", false;
        for (size_t i = 0; i < lengths.size(); ++i) {
            const json& b = lengths[i];
            const std::string where = at + "length bound " + std::to_string(i) + ": ";
            Bound bound;
            if (!b.is_object() || !Names(b, "Clips", &bound.clips, &reason) || bound.clips.empty())
                return *pError = where + (reason.empty() ? "not an object with the \"Clips\" it bounds" : reason), false;
            for (const auto& [key, value] : b.items()) {
                // An unknown key, or a "Why" that is not text, leaves limit null and is refused
                // below. Limits cannot be negative, so -1 stays free for no such bound and 0 is a
                // real one.
                double* limit = key == "Above" ? &bound.above : key == "AtLeast" ? &bound.atLeast : key == "AtMost" ? &bound.atMost : nullptr;
                if (key == "Clips") continue;
                if (key == "Why" && value.is_string()) {
                    bound.why = value.get<std::string>();
                    continue;
                }
                if (!limit || !value.is_number() || value.get<double>() < 0 || value.get<double>() > 3600)
                    return *pError = where + Quoted(key) + " is neither a bound of 0 to 3600 s nor the reason", false;
                *limit = value.get<double>();
            }
            if (bound.above < 0 && bound.atLeast < 0 && bound.atMost < 0) return *pError = where + "bounds nothing", false;
            // Check dereferences its lookup of a bounded clip without testing it. That holds
            // because the names here must be among "Clips", and Check has found all of those in
            // the model by then.
            for (const std::string& clip : bound.clips)
                if (std::find(r.clips.begin(), r.clips.end(), clip) == r.clips.end())
                    return *pError = where + "clip " + Quoted(clip) + " is not one of the model's \"Clips\"", false;
            r.lengths.push_back(bound);
        }
        m_order.push_back(model);
        m_models[model] = r;
    }
    return true;
}

bool ModelRules::Check(const std::string& model, const std::vector<CutOutClip>& clips, const std::vector<std::string>& nodes,
                       std::string* pError, const std::string& noun)
{
    auto it = m_models.find(model);
    if (it == m_models.end()) return true;
    Rules& r = it->second;
    // Set before the rules are tested, so a refused model is not also reported by FirstUnchecked.
    r.checked = true;
    const std::string forWhat = r.forWhat.empty() ? "" : " for " + r.forWhat;
    if (r.frames || r.width) return *pError = "the game draws it as a sprite set" + forWhat + ", not a cut-out model", false;
    const auto find = [&](const std::string& name) {
        return std::find_if(clips.begin(), clips.end(), [&](const CutOutClip& c) { return c.name == name; });
    };
    // Order matters only for the first clip: with "Clips" ["Base", "Walk"], a model holding Walk
    // and then Base is refused although it has both. A model without clips gets past this test and
    // fails in the next loop.
    if (!r.clips.empty() && !clips.empty() && clips[0].name != r.clips[0])
        return *pError = "clip 0 is " + Quoted(clips[0].name) + ", but the game takes " + Quoted(r.clips[0]) + " for clip 0" + forWhat, false;
    for (const std::string& name : r.clips)
        if (find(name) == clips.end()) return *pError = "clip " + Quoted(name) + ": the game looks it up" + forWhat + ", but the " + noun + " has no such clip", false;
    if (r.onlyClips)
        for (const CutOutClip& clip : clips)
            if (std::find(r.clips.begin(), r.clips.end(), clip.name) == r.clips.end())
                return *pError = "clip " + Quoted(clip.name) + ": the " + noun + " has it, but the game looks up no such clip" + forWhat, false;
    for (const std::string& name : r.nodes)
        if (std::find(nodes.begin(), nodes.end(), name) == nodes.end())
            return *pError = "node " + Quoted(name) + ": the game looks it up" + forWhat + ", but the " + noun + " has no such node", false;
    for (const Bound& b : r.lengths)
        for (const std::string& name : b.clips) {
            const double length = find(name)->length;
            std::string broken;
            // The negated comparisons make a length that is not a number break a stated bound
            // instead of passing it. With "AtLeast" 2 a clip of 1.5 s is refused and one of 2 s
            // passes; "Above" 2 refuses both. When several bounds break, the first in this order
            // is named.
            if (b.above >= 0 && !(length > b.above)) broken = "longer than " + Seconds(b.above);
            else if (b.atLeast >= 0 && !(length >= b.atLeast)) broken = "at least " + Seconds(b.atLeast);
            else if (b.atMost >= 0 && !(length <= b.atMost)) broken = "at most " + Seconds(b.atMost);
            if (!broken.empty())
                return *pError = "clip " + Quoted(name) + ": " + Seconds(length) + " long, but it must be " + broken +
                                 (b.why.empty() ? "" : ": " + b.why),
                       false;
        }
    return true;
}

bool ModelRules::CheckSheet(const std::string& name, uint32_t across, uint32_t up, uint32_t frames, std::string* pError)
{
    auto it = m_models.find(name);
    if (it == m_models.end()) return true;
    Rules& r = it->second;
    r.checked = true;
    const std::string forWhat = r.forWhat.empty() ? "" : " for " + r.forWhat;
    if (!r.frames && !r.width) return *pError = "the game looks it up as a cut-out model" + forWhat + ", not a sprite set", false;
    // An entry with only "Size" has no frame count to compare and passes. For "Frames" 8 and
    // "FramesAcross" 1, a sheet 1 across and 8 up passes, while 2 across and 4 up has the right
    // product but the wrong row. A sheet of 8 frames in 3 by 3 cells fails on the product, 9.
    if (!r.frames || (frames == r.frames && across * up == r.frames && (!r.across || across == r.across))) return true;
    std::ostringstream says;
    says << "a sheet of " << frames << " frames, " << across << " across and " << up << " up, but the game draws " << r.frames
         << " equal frames" << (r.across == 1 ? " one above the other" : r.across ? ", " + std::to_string(r.across) + " across" : "")
         << forWhat;
    *pError = says.str();
    return false;
}

bool ModelRules::CheckAtlas(const std::string& name, uint32_t width, uint32_t height, bool drawsText, std::string* pError)
{
    auto it = m_models.find(name);
    // An entry without "Size" passes unmarked, so it still waits for Check or CheckSheet.
    if (it == m_models.end() || !it->second.width) return true;
    Rules& r = it->second;
    r.checked = true;
    const std::string picture = std::to_string(width) + " x " + std::to_string(height) + " picture";
    if (width != r.width || height != r.height)
        return *pError = "a " + picture + ", but its users read it as " + std::to_string(r.width) + " x " + std::to_string(r.height) +
                         (r.forWhat.empty() ? "" : " (" + r.forWhat + ")"),
               false;
    if (drawsText) return *pError = "the picture draws text, but its labels are text keys drawn over it", false;
    for (const AtlasRect& a : r.rects) {
        // A rectangle stated at another texture size is read in texture units of that size.
        const double sx = a.in[0] ? width / a.in[0] : 1, sy = a.in[1] ? height / a.in[1] : 1;
        // For a 256 x 256 picture and "In" [128, 128] both scales are 2, so [2, 5, 43, 43] covers
        // x from 4 to 90 and y from 10 to 96.
        const double x0 = a.rect[0] * sx, y0 = a.rect[1] * sy, x1 = x0 + a.rect[2] * sx, y1 = y0 + a.rect[3] * sy;
        std::ostringstream says;
        says << "frame " << Quoted(a.frame) << " [" << a.rect[0] << ", " << a.rect[1] << ", " << a.rect[2] << ", " << a.rect[3] << "]";
        if (a.in[0]) says << " of a " << a.in[0] << " x " << a.in[1] << " texture";
        says << " for " << a.user;
        // Emptiness needs its own test because a rectangle of zero or negative size can still pass
        // the bounds test below. The far edges are exclusive, so one equal to the picture's width
        // or height is allowed.
        if (a.rect[2] <= 0 || a.rect[3] <= 0) return *pError = says.str() + " is empty", false;
        if (x0 < 0 || y0 < 0 || x1 > width || y1 > height) return *pError = says.str() + " reaches outside the " + picture, false;
    }
    return true;
}

std::string ModelRules::FirstUnchecked() const
{
    for (const std::string& model : m_order) {
        // Parse adds a name to m_order and m_models together, so at finds it. Width is tested
        // before frames below because an entry may have both.
        const Rules& r = m_models.at(model);
        if (!r.checked)
            return Quoted(model) + (r.forWhat.empty() ? "" : " (" + r.forWhat + ")") + " is not built by the manifest as " +
                   (r.width ? "a sprite set or a bitmap" : r.frames ? "a sprite set" : "a cut-out model");
    }
    return {};
}
