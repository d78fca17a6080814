#include "tools/bundle/ModelRules.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <sstream>

#include "tools/bundle/SourceReader.h"

using nlohmann::json;

namespace {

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
    std::set<std::string> seen;
    for (const json& name : list) {
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) return *pError = Quoted(key) + " holds a value that is not a name", false;
        if (!seen.insert(name.get<std::string>()).second) return *pError = Quoted(key) + " names " + name.dump() + " twice", false;
        pNames->push_back(name.get<std::string>());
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
    for (const auto& [model, v] : rules.items()) {
        const std::string at = "model " + Quoted(model) + ": ";
        std::string reason;
        Rules r;
        if (!v.is_object()) return *pError = at + "not an object of rules", false;
        for (const auto& [key, value] : v.items())
            if (key != "For" && key != "Clips" && key != "OnlyClips" && key != "Nodes" && key != "Lengths" && key != "Frames" &&
                key != "FramesAcross")
                return *pError = at + "unknown key " + Quoted(key), false;
        if (v.contains("For") && (!v["For"].is_string() || v["For"].get_ref<const std::string&>().empty()))
            return *pError = at + "\"For\" is not a text", false;
        r.forWhat = v.value("For", std::string());
        if (v.contains("OnlyClips") && !v["OnlyClips"].is_boolean()) return *pError = at + "\"OnlyClips\" is not true or false", false;
        r.onlyClips = v.value("OnlyClips", false);
        for (const auto& [key, count] : {std::pair{"Frames", &r.frames}, std::pair{"FramesAcross", &r.across}}) {
            if (!v.contains(key)) continue;
            if (!v[key].is_number_unsigned() || v[key].get<uint64_t>() < 1 || v[key].get<uint64_t>() > 255)
                return *pError = at + Quoted(key) + " is not a count of 1 to 255 frames", false;
            *count = v[key].get<uint32_t>();
        }
        if (r.across && !r.frames) return *pError = at + "\"FramesAcross\" without \"Frames\"", false;
        if (r.frames && (v.contains("Clips") || v.contains("OnlyClips") || v.contains("Nodes") || v.contains("Lengths")))
            return *pError = at + "a sprite set's \"Frames\" beside a cut-out model's clips or nodes", false;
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
    r.checked = true;
    const std::string forWhat = r.forWhat.empty() ? "" : " for " + r.forWhat;
    if (r.frames) return *pError = "the game draws it as a sprite set" + forWhat + ", not a cut-out model", false;
    const auto find = [&](const std::string& name) {
        return std::find_if(clips.begin(), clips.end(), [&](const CutOutClip& c) { return c.name == name; });
    };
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
    if (!r.frames) return *pError = "the game looks it up as a cut-out model" + forWhat + ", not a sprite set", false;
    if (frames == r.frames && across * up == r.frames && (!r.across || across == r.across)) return true;
    std::ostringstream says;
    says << "a sheet of " << frames << " frames, " << across << " across and " << up << " up, but the game draws " << r.frames
         << " equal frames" << (r.across == 1 ? " one above the other" : r.across ? ", " + std::to_string(r.across) + " across" : "")
         << forWhat;
    *pError = says.str();
    return false;
}

std::string ModelRules::FirstUnchecked() const
{
    for (const std::string& model : m_order) {
        const Rules& r = m_models.at(model);
        if (!r.checked)
            return Quoted(model) + (r.forWhat.empty() ? "" : " (" + r.forWhat + ")") + " is not built by the manifest as " +
                   (r.frames ? "a sprite set" : "a cut-out model");
    }
    return {};
}
