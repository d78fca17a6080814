/*
 * Holds a staged game folder to what the checkout's code and content ask of it. RunContentGate
 * gets the names from ReadContract, then ReadManifest and ReadStaged fill one shared GateState,
 * and CheckRows asks FindRow for the names that are due. ReadManifest has to come before
 * ReadStaged, which walks the bundle list it parsed. The other checks compare clips, tuning names,
 * source files, the load scenarios' use of the name index and instance pools, and last the hash of
 * the logic content. Failures pass through GateState::Fail, whose count decides the result of a
 * full run.
 */
#include "tools/contentcheck/ContentGate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include "game/framework/TextMan.h"
#include "game/framework/TuningArchive.h"
#include "src/app/data/XDataResourceManager.h"
#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/app/resources/XNameIndex.h"
#include "src/app/resources/XResourceInstance.h"
#include "src/core/object/QimPtr.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/storage/XEngineSettings.h"
#include "src/scene/graph/XGraphSet.h"
#include "tools/contentcheck/ContractRows.h"
#include "tools/contentcheck/GameFolderFile.h"
#include "tools/contentcheck/LoadScenarios.h"
#include "tools/contentcheck/LogicHash.h"
#include "tools/contentcheck/SourceScan.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool IsFile(const fs::path& path)
{
    // The error_code overload makes a missing or unreachable path a plain false in place of an
    // exception.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The name as the name index holds it: case, and blank, '.' and '_', alike.
std::string Folded(const std::string& name)
{
    std::string folded;
    // The cast to uint8_t comes first because char may be signed, and a byte above 127 would
    // otherwise be a negative number. The result serves as a comparison key; messages show the
    // original names.
    for (char c : name) folded += static_cast<char>(XNameIndex::Code(static_cast<uint8_t>(c)));
    return folded;
}

struct StagedDescriptor {
    std::string name;
    uint32_t uKind = 0;
    QimPtr<IXBaseResourceDescriptor> pDescriptor;
};

// bLoaded stays false for a bundle whose file is missing or refused, so the entry itself tells
// "listed in the manifest" from "listed and loaded", which FindRow reports differently.
struct StagedBundle {
    bool bLoaded = false;
    std::vector<StagedDescriptor> descriptors;
};

// The descriptors of a staged bundle, read by the engine's own object reader.
bool LoadStagedBundle(const fs::path& path, StagedBundle* pBundle)
{
    std::string bytes;
    if (!ReadGameFolderFile(path, &bytes) || bytes.size() > UINT32_MAX) return false;
    QimPtr<IXSerializable> root;
    if (LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), root.Receive()) < 0 || !root) return false;
    void* p = nullptr;
    if (root->QueryInterface(IID_IXGraphSet, &p) < 0) return false;
    QimPtr<IXGraphSet> set;
    set.Attach(static_cast<IXGraphSet*>(p));
    for (uint32_t i = 0; i < set->GetGraphCount(); ++i) {
        QimPtr<IXSerializable> graph;
        GUID type;
        // A graph that does not load or is no resource descriptor is passed over and does not fail
        // the bundle; a name that was wanted from it then shows up as missing in FindRow.
        if (set->GetGraph(i, &type, graph.Receive(), nullptr) < 0 || !graph) continue;
        if (graph->QueryInterface(IID_IXBaseResourceDescriptor, &p) < 0) continue;
        StagedDescriptor d;
        d.pDescriptor.Attach(static_cast<IXBaseResourceDescriptor*>(p));
        d.name = d.pDescriptor->GetName() ? d.pDescriptor->GetName() : "";
        d.uKind = d.pDescriptor->GetKind();
        pBundle->descriptors.push_back(std::move(d));
    }
    pBundle->bLoaded = true;
    return true;
}

// The keys of the English banks, read by the data-resource manager as the text manager reads them.
bool ReadTextKeys(const fs::path& gameFolder, std::set<std::string>* pKeys, std::string* pError)
{
    XDataResourceManager* drm = XDataResourceManager::CreateWithLimits(XDataResourceManager::kDefaultCapacity, 1);
    if (!drm) {
        *pError = "no memory for the data-resource manager";
        return false;
    }
    // The banks' strings are read in place: their bytes live as long as the manager.
    std::string bytes[2];
    bool ok = true;
    // bytes is indexed by the group number, so the two groups have to be 0 and 1. A failing bank
    // does not end the loop; *pError keeps the last failure.
    for (uint8_t group : {TextMan::kGameGroup, TextMan::kFrontEndGroup}) {
        const std::string path = std::string(TextMan::kLanguageTables[0][group]).substr(std::string_view("data:/").size());
        HRESULT hr = E_FAIL;
        if (ReadGameFolderFile(gameFolder / path, &bytes[group]) && bytes[group].size() <= UINT32_MAX)
            hr = drm->LoadBankFromMemory(bytes[group].data(), static_cast<uint32_t>(bytes[group].size()), group, TextMan::kLoadFlags);
        if (hr < 0) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
            *pError = path + ": missing or no language bank (" + code + ")";
            ok = false;
        }
    }
    uint32_t position = 0;
    // Each descriptor comes with a reference to give back, so its name is copied into the set
    // before Release, and d starts each round as null.
    for (IXDataResourceDescriptor* d = nullptr; drm->GetNext(&position, &d); d = nullptr) {
        pKeys->insert(d->GetName());
        d->Release();
    }
    // The manager goes before bytes does, as its strings point into them. Keys of a good bank stay
    // in *pKeys even if the other failed; the false result makes FindRow ignore them.
    drm->Release();
    return ok;
}

// What one check found of a row.
enum class Found { kYes, kNo };

// What the checks share during one run. It keeps references to the input and both streams, so
// these have to outlive it. ReadManifest and ReadStaged fill the maps and sets, and the checks
// after them read these.
struct GateState {
    GateState(const GateInput& in, std::ostream& o, std::ostream& e)
        : input(in), out(o), err(e), game(in.gameFolder), content(in.contentDir)
    {
    }
    const GateInput& input;
    std::ostream& out;
    std::ostream& err;
    GateCounts counts;
    fs::path game;
    fs::path content;
    json manifest;
    std::map<std::string, StagedBundle> bundles;                  // by file name
    std::map<std::string, const StagedDescriptor*> descriptors;   // by name, the first bundle's
    std::map<std::string, std::set<std::string>> clips;           // model -> clips of its source
    std::set<std::string> callbacks, scenes, effects, keys;
    bool bKeysRead = false;
    std::string keysError;
    TuningSlot slots[kTuningFileCount] = {};
    bool bArchiveRead = false;

    // Printing and counting sit together, so the total in the closing line matches the lines
    // printed here; one call is one failure, however many names it mentions.
    void Fail(const std::string& line)
    {
        err << "contentcheck: " << line << "\n";
        ++counts.uFailed;
    }
};

bool ReadManifest(GateState* s)
{
    std::string text;
    const fs::path path = s->content / "bundles" / "Bundles.json";
    if (!ReadGameFolderFile(path, &text)) {
        s->Fail(path.string() + ": the bundle manifest is missing or unreadable");
        return false;
    }
    // With exceptions off, broken JSON becomes a discarded value, which is no object, so the test
    // below catches it too. is_object has to stand first there, because value throws on anything
    // but an object.
    s->manifest = json::parse(text, nullptr, false);
    if (!s->manifest.is_object() || !s->manifest.value("Bundles", json()).is_array() ||
        !s->manifest.value("BundleStrings", json()).is_object()) {
        s->Fail(path.string() + ": the bundle manifest is no object with \"BundleStrings\" and \"Bundles\"");
        return false;
    }
    for (const json& c : s->manifest["BundleStrings"].value("CallbackFunctions", json::array()))
        if (c.is_string()) s->callbacks.insert(c.get<std::string>());
    for (const json& c : s->manifest["BundleStrings"].value("SceneNames", json::array()))
        if (c.is_string()) s->scenes.insert(c.get<std::string>());
    // The clips of every model, from the model's source beside the manifest.
    for (const json& b : s->manifest["Bundles"]) {
        if (!b.is_object()) continue;
        for (const json& d : b.value("Descriptors", json::array())) {
            if (!d.is_object() || !d.value("ResourceId", json()).is_string()) continue;
            // Both keys name a model source relative to the bundles folder; a descriptor that has
            // both gets the clips of the two files together.
            for (const char* key : {"Mesh", "CutOut"}) {
                if (!d.value(key, json()).is_string()) continue;
                std::string source;
                const json model = ReadGameFolderFile(s->content / "bundles" / d[key].get<std::string>(), &source)
                                       ? json::parse(source, nullptr, false)
                                       : json();
                // operator[] makes the entry even when the source could not be read. The model is
                // then known with an empty clip set, and FindRow reports a clip asked of it as
                // missing.
                std::set<std::string>& clips = s->clips[d["ResourceId"].get<std::string>()];
                if (model.is_object())
                    for (const json& c : model.value("Clips", json::array()))
                        if (c.is_object() && c.value("Name", json()).is_string()) clips.insert(c["Name"].get<std::string>());
            }
        }
    }
    return true;
}

void ReadStaged(GateState* s)
{
    for (const json& b : s->manifest["Bundles"]) {
        if (!b.is_object() || !b.value("File", json()).is_string()) continue;
        const std::string file = b["File"].get<std::string>();
        StagedBundle& bundle = s->bundles[file];
        LoadStagedBundle(s->game / "Bundles" / file, &bundle);
        // The map holds pointers into the bundle's vector, so nothing may be added to that vector
        // once they are taken.
        for (const StagedDescriptor& d : bundle.descriptors) s->descriptors.emplace(d.name, &d);
    }
    std::string list;
    if (ReadGameFolderFile(s->game / "Particles" / "ParticleList.txt", &list)) {
        std::istringstream in(list);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t txt = line.rfind(".txt");
            // rfind finds the last ".txt", which must also end the line: "Smoke.txt" passes with 5
            // + 4 = 9 characters, while "Smoke.txt.bak" has 13 and is skipped, as are lines that
            // begin with "//".
            if (line.rfind("//", 0) == 0 || txt == std::string::npos || txt + 4 != line.size()) continue;
            if (IsFile(s->game / "Particles" / line)) s->effects.insert(line.substr(0, txt));
        }
    }
    s->bKeysRead = ReadTextKeys(s->game, &s->keys, &s->keysError);
    std::string archive;
    uint32_t bad = 0;
    // Counts as read only when the file is there, its table parses and bad stays 0; otherwise
    // FindRow blames the archive and not a missing slot.
    s->bArchiveRead = ReadGameFolderFile(s->game / "AllTxtFiles.bin", &archive) &&
                      ReadTuningArchiveTable(reinterpret_cast<const uint8_t*>(archive.data()), archive.size(), s->slots,
                                             &bad) >= 0 &&
                      bad == 0;
}

// Whether the game folder holds the row's name with the row's kind; *pWhy says what is missing.
bool FindRow(const GateState& s, const ContractRow& row, std::string* pWhy)
{
    // Failing branches set the reason and give false in one expression: in "(*pWhy = ...), false"
    // the comma yields the false. After "||" the assignment runs only on a miss, so *pWhy stays
    // untouched when the name is found.
    const std::string& n = row.name;
    if (row.kind == "Resources" || row.kind == "Meshes") {
        const auto it = s.descriptors.find(n);
        if (it == s.descriptors.end()) return (*pWhy = "no staged bundle holds it"), false;
        if (row.kind == "Meshes" && it->second->uKind != kResourceMesh)
            return (*pWhy = "it is a " + std::string(it->second->pDescriptor->GetKindName()) + " resource, not a mesh"), false;
        return true;
    }
    if (row.kind == "Bundles") {
        const auto it = s.bundles.find(n);
        if (it == s.bundles.end()) return (*pWhy = "the manifest has no such bundle"), false;
        if (!it->second.bLoaded) return (*pWhy = "Bundles/" + n + " is missing or does not load"), false;
        return true;
    }
    if (row.kind == "Callbacks") return s.callbacks.count(n) || ((*pWhy = "the manifest's callback list lacks it"), false);
    if (row.kind == "SceneNames") return s.scenes.count(n) || ((*pWhy = "the manifest's scene list lacks it"), false);
    if (row.kind == "Clips") {
        // The last slash divides, so a model name may hold slashes itself: "A/B/Run" is the clip
        // "Run" of the model "A/B".
        const size_t slash = n.rfind('/');
        if (slash == std::string::npos) return (*pWhy = "a clip row is \"Model/Clip\""), false;
        const std::string model = n.substr(0, slash), clip = n.substr(slash + 1);
        const auto d = s.descriptors.find(model);
        if (d == s.descriptors.end() || d->second->uKind != kResourceMesh)
            return (*pWhy = "no staged bundle holds the mesh " + model), false;
        const auto c = s.clips.find(model);
        if (c == s.clips.end() || !c->second.count(clip)) return (*pWhy = "the model " + model + " has no clip " + clip), false;
        return true;
    }
    if (row.kind == "Effects")
        return s.effects.count(n) || ((*pWhy = "Particles/ParticleList.txt lists no " + n + ".txt that is there"), false);
    if (row.kind == "Banks") {
        std::error_code ec;
        return fs::is_directory(s.game / "Audio" / n, ec) || ((*pWhy = "no folder Audio/" + n), false);
    }
    if (row.kind == "Samples") return IsFile(s.game / "Audio" / (n + ".wav")) || ((*pWhy = "no file Audio/" + n + ".wav"), false);
    if (row.kind == "Texts") {
        if (!s.bKeysRead) return (*pWhy = s.keysError), false;
        return s.keys.count(n) || ((*pWhy = "the English banks have no such key"), false);
    }
    if (row.kind == "TuningFiles" || row.kind == "Layouts") {
        const std::string file = row.kind == "Layouts" ? "FrontEnd/" + n + ".txt" : n;
        // The order matters: a name that is no slot is told as such even without an archive, and a
        // negative slot must not reach the index into slots.
        const int32_t slot = FindTuningFile(file.c_str());
        if (slot < 0) return (*pWhy = file + " is no slot of the tuning archive"), false;
        if (!s.bArchiveRead) return (*pWhy = "AllTxtFiles.bin is missing or faulty"), false;
        return s.slots[slot].bPresent || ((*pWhy = "the archive lacks slot " + std::to_string(slot)), false);
    }
    if (row.kind == "Files") return IsFile(s.game / n) || ((*pWhy = "no file " + n), false);
    // A kind without a branch above fails, so a new kind of contract row cannot pass unchecked.
    return (*pWhy = "no check for the kind " + row.kind), false;
}

// A theme's hi-fi model stands in for its model: it has every clip the model has.
void CheckHiFiClips(GateState* s)
{
    for (uint32_t t = 0; t < kThemeCount; ++t) {
        const std::string model = ThemeName(t), hiFi = model + "HiFi";
        const auto m = s->clips.find(model), h = s->clips.find(hiFi);
        if (m == s->clips.end() || h == s->clips.end()) continue;  // their rows fail for them
        // The comparison runs one way: clips that only the hi-fi model has are not reported.
        for (const std::string& clip : m->second)
            if (!h->second.count(clip))
                s->Fail("the model " + hiFi + " lacks the clip " + clip + " of " + model +
                        ", which the background plays on whichever of the two the device loads");
    }
}

// Every text of content/tuning is packed only when it is a slot of the archive.
void CheckTuningSources(GateState* s)
{
    const fs::path folder = s->content / "tuning";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (FindTuningFile(name.c_str()) < 0)
            s->Fail("content/tuning/" + name + ": no slot of the tuning archive has this name, so the packer would leave it out");
    }
}

// No file of content/ is binary: a zero byte, or bytes that are no UTF-8 text.
void CheckSourcesAreText(GateState* s)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(s->content, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified; sorting keeps the order of the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string bytes;
        if (!ReadGameFolderFile(file, &bytes)) continue;
        if (bytes.find('\0') != std::string::npos)
            s->Fail("content/" + file.lexically_relative(s->content).generic_string() +
                    ": a binary file among the sources (products are built, goldens live under tests/)");
    }
}

struct PeakRow {
    std::string phase;  // "all", "front end" or "match"
    uint32_t uKind = 0;
    uint32_t uCount = 0;
    std::string what;
    std::string where;
};

// uKind indexes this list and kKindNames, so entry k of one has to match entry k of the other.
// CheckScenarios sizes its arrays with 7, so a new kind has to be added in all these places.
const char* const kPoolKeys[] = {"GRM.MaxBitmaps", "GRM.MaxMeshes", "GRM.MaxCustom", "GRM.MaxSpriteSets",
                                 "GRM.MaxParticleSets", "GRM.MaxText", "GRM.MaxNulls"};
const char* const kKindNames[] = {"bitmap", "mesh", "custom", "sprite set", "particle set", "text", "null"};

bool ReadPeakRows(GateState* s, std::vector<PeakRow>* pRows)
{
    std::string text;
    const fs::path path = s->content / "rules" / "peak_instances.csv";
    if (!ReadGameFolderFile(path, &text)) {
        s->Fail("content/rules/peak_instances.csv: missing or unreadable");
        return false;
    }
    std::istringstream in(text);
    std::string line;
    bool ok = true;
    // The line counter sits in the loop head, so comments and blank lines count too and the
    // reported number is that of the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#' || line.rfind("phase,", 0) == 0) continue;
        std::vector<std::string> f;
        size_t from = 0;
        // Splits at the first three commas only, so the last field may contain commas:
        // "match,mesh,12,players, both teams" gives "players, both teams" as f[3]. With fewer
        // commas f ends up shorter than 4 and the row is refused.
        for (int k = 0; k < 3; ++k) {
            const size_t comma = line.find(',', from);
            if (comma == std::string::npos) break;
            f.push_back(line.substr(from, comma - from));
            from = comma + 1;
        }
        f.push_back(line.substr(from));
        PeakRow row;
        row.where = "content/rules/peak_instances.csv:" + std::to_string(number);
        const auto kind = std::find(std::begin(kKindNames), std::end(kKindNames), f.size() == 4 ? f[1] : "");
        char* end = nullptr;
        const unsigned long count = f.size() == 4 ? std::strtoul(f[2].c_str(), &end, 10) : 0;
        // The size test stands first because end is still null for a row of the wrong size. The
        // empty test is needed since strtoul turns an empty text into 0 with nothing left over.
        if (f.size() != 4 || (f[0] != "all" && f[0] != "front end" && f[0] != "match") || kind == std::end(kKindNames) ||
            f[2].empty() || *end || count > 65535 || f[3].empty()) {
            s->Fail(row.where + ": a row is phase (all, front end, match),kind,count,what");
            // The loop goes on so that each bad row is reported in one run; the false result then
            // keeps CheckScenarios from adding up an incomplete list.
            ok = false;
            continue;
        }
        row.phase = f[0];
        row.uKind = static_cast<uint32_t>(kind - std::begin(kKindNames));
        row.uCount = static_cast<uint32_t>(count);
        row.what = f[3];
        pRows->push_back(row);
    }
    return ok;
}

void CheckScenarios(GateState* s, const std::vector<PeakRow>& peaks)
{
    uint32_t pools[7] = {};
    for (uint32_t k = 0; k < 7; ++k) GetEngineSetting(kPoolKeys[k], &pools[k]);
    auto index = std::make_unique<XNameIndex>();
    uint32_t mostNodes = 0;
    std::string mostNodesIn;
    std::set<std::string> reported;
    for (const LoadScenario& scenario : MakeLoadScenarios()) {
        index->Clear();
        std::map<std::string, std::pair<std::string, std::string>> folded;  // folded -> bundle, name
        bool refused = false;
        for (const std::string& file : scenario.bundles) {
            const auto b = s->bundles.find(file);
            if (b == s->bundles.end() || !b->second.bLoaded) continue;  // a row of its own fails for it
            for (const StagedDescriptor& d : b->second.descriptors) {
                // emplace returns the earlier entry when the folded name is taken, so it->second
                // tells which bundle had it first and how it was spelled there.
                const auto [it, fresh] = folded.emplace(Folded(d.name), std::make_pair(file, d.name));
                if (!fresh && it->second.first != file) {
                    const std::string line = "the resources \"" + it->second.second + "\" of " + it->second.first +
                                             " and \"" + d.name + "\" of " + file +
                                             " are one name to the name index, and both bundles are loaded in " +
                                             scenario.name;
                    // The key is the name and the pair of bundles without the scenario, so a clash
                    // that recurs in several scenarios is reported for the first one alone.
                    if (reported.insert(Folded(d.name) + it->second.first + file).second) s->Fail(line);
                    continue;
                }
                if (!fresh) continue;  // the bundle compiler refuses these within one bundle
                // After the first refusal in a scenario the rest stay quiet, as a full index would
                // repeat the message for each further name.
                if (index->Insert(d.pDescriptor) < 0 && !refused) {
                    refused = true;
                    s->Fail("the name index of 2,500 nodes cannot take \"" + d.name + "\" of " + file + " in " + scenario.name);
                }
            }
        }
        const uint32_t used = XNameIndex::kNodeCount - index->GetFreeCount();
        if (used > mostNodes) mostNodes = used, mostNodesIn = scenario.name;
        uint32_t peak[7] = {};
        std::string users[7];
        for (const PeakRow& row : peaks)
            if (row.phase == "all" || (row.phase == "match") == scenario.bMatch) {
                peak[row.uKind] += row.uCount;
                users[row.uKind] += std::string(users[row.uKind].empty() ? " " : "; ") + std::to_string(row.uCount) + " " +
                                    row.what + " (" + row.where + ")";
            }
        // The sums depend on the phase alone, so "m" or "f" in the key limits this to one report
        // per pool and phase. A peak equal to the pool size passes: 40 of 40 is accepted, 41
        // fails.
        for (uint32_t k = 0; k < 7; ++k)
            if (peak[k] > pools[k] && reported.insert(std::string(kPoolKeys[k]) + (scenario.bMatch ? "m" : "f")).second)
                s->Fail(std::to_string(peak[k]) + " " + kKindNames[k] + " instances at the peak of " + scenario.name +
                        " but " + kPoolKeys[k] + " is " + std::to_string(pools[k]) + ":" + users[k]);
    }
    s->out << "name index: at most " << mostNodes << " of " << XNameIndex::kNodeCount << " nodes (" << mostNodesIn << ")\n";
    // Printed for both phases whether or not the pools suffice, so the figures show how much room
    // is left; kinds whose peak is 0 are dropped.
    for (bool match : {false, true})
        for (uint32_t k = 0; k < 7; ++k) {
            uint32_t peak = 0;
            for (const PeakRow& row : peaks)
                if (row.uKind == k && (row.phase == "all" || (row.phase == "match") == match)) peak += row.uCount;
            if (peak)
                s->out << (match ? "match" : "front end") << ": at most " << peak << " " << kKindNames[k]
                       << " instances of " << pools[k] << " (" << kPoolKeys[k] << ")\n";
        }
}

void CheckRows(GateState* s, const std::vector<ContractRow>& rows, const StageList& stages)
{
    // One report line per row as written: its pattern, what became of its names, and its user.
    struct Line {
        std::string kind, pattern, user, where, state;
        uint32_t names = 0, failed = 0;
    };
    std::vector<Line> lines;
    std::map<std::string, size_t> at;
    for (const ContractRow& row : rows) {
        // A pattern can stand for several names, each a ContractRow of its own; place, kind and
        // pattern together lead them back to one line of the report.
        const std::string key = row.where + "\n" + row.kind + "\n" + row.pattern;
        auto [it, fresh] = at.emplace(key, lines.size());
        if (fresh) lines.push_back({row.kind, row.pattern, row.user, row.where, "", 0, 0});
        Line& line = lines[it->second];
        ++line.names;
        // The first case that fits wins: left out, then not yet made, then not yet due. What
        // remains is looked up and counted as passed or failed.
        if (row.bLeftOut) {
            line.state = "left out";
            ++s->counts.uLeftOut;
            continue;
        }
        if (row.stage == "NotYetMade.json") {
            // Tested the other way round: a name listed as not yet made fails once it is found, so
            // the list cannot go stale. Such a row is still counted as not due as well.
            std::string why;
            if (FindRow(*s, row, &why))
                s->Fail(row.where + ": the " + row.kind + " name \"" + row.name +
                        "\" is made now: content/bundles/NotYetMade.json is to list it no longer");
            line.state = "not yet made (content/bundles/NotYetMade.json)";
            ++s->counts.uNotDue;
            continue;
        }
        if (!row.stage.empty() && !stages.done.count(row.stage)) {
            line.state = "not yet due (" + row.stage + ")";
            ++s->counts.uNotDue;
            continue;
        }
        std::string why;
        if (FindRow(*s, row, &why)) {
            ++s->counts.uPassed;
            continue;
        }
        ++line.failed;
        s->Fail(row.where + ": the " + row.kind + " name \"" + row.name + "\", for " + row.user + ": " + why);
    }
    for (const Line& l : lines) {
        // An empty state means the names were looked up. Five names with two missing print "2 of 5
        // FAILED".
        std::string state = l.state;
        if (state.empty()) state = l.failed ? std::to_string(l.failed) + " of " + std::to_string(l.names) + " FAILED" : "found";
        s->out << l.kind << " " << l.pattern;
        if (l.names > 1) s->out << " (" << l.names << " names)";
        s->out << ": " << state << (l.state == "left out" ? ": " : "; for ") << l.user << " (" << l.where << ")\n";
    }
}

}  // namespace

bool ReadContract(const GateInput& input, std::vector<ContractRow>* pRows, StageList* pStages,
                  std::vector<std::string>* pFaults)
{
    // *pFaults may already hold lines of the caller, so success is judged by whether it grew.
    const size_t faults = pFaults->size();
    const fs::path content(input.contentDir);
    std::string text;
    if (!ReadGameFolderFile(content / "stage.txt", &text)) pFaults->push_back("content/stage.txt: missing or unreadable");
    else ReadStageList(text, pStages, pFaults);
    std::map<std::string, std::string> files;
    std::error_code ec;
    // A missing folder yields no entries and ends in the fault below. The map orders the files by
    // path, so the rows come in the same order whatever the directory order.
    for (const auto& e : fs::directory_iterator(content / "names", ec))
        if (e.path().extension() == ".csv" && ReadGameFolderFile(e.path(), &text))
            files["content/names/" + e.path().filename().string()] = text;
    if (files.empty()) pFaults->push_back("content/names: no contract rows");
    if (pFaults->size() == faults) ReadContractRows(files, *pStages, pRows, pFaults);
    if (pFaults->size() != faults) return false;

    // The code's half: every literal is a row of its own, due now; the clips it names must be
    // clips of some row, since a literal clip names no model.
    const AskedNames asked = ScanSources(input.codeRoot, input.codeFolders.empty() ? CodeFolders() : input.codeFolders);
    std::set<std::string> rowClips;
    for (const ContractRow& row : *pRows)
        if (row.kind == "Clips" && row.name.find('/') != std::string::npos) rowClips.insert(row.name.substr(row.name.rfind('/') + 1));
    // Names the code asks for before their art is made are listed, with what the game does
    // meanwhile, beside the manifest: their rows are not yet due.
    std::string listed;
    // A missing or broken file gives a value that is no object, so no name is excused and the
    // literals are due now.
    const json later = ReadGameFolderFile(content / "bundles" / "NotYetMade.json", &listed) ? json::parse(listed, nullptr, false) : json();
    for (const auto& [kind, names] : asked)
        for (const auto& [name, where] : names) {
            const json& meanwhile = later.is_object() ? later.value(kind, json::object()) : json::object();
            // "NotYetMade.json" in the stage field is the mark CheckRows branches on. Clips are
            // kept out of this: listing one has no effect, and it must belong to some contract row
            // instead.
            if (kind != "Clips" && meanwhile.is_object() && meanwhile.value(name, json()).is_string())
                pRows->push_back({kind, name, name, "NotYetMade.json",
                                  "the code at " + where + ", meanwhile " + meanwhile[name].get<std::string>(), where, false});
            else if (kind != "Clips")
                pRows->push_back({kind, name, name, "", "the code at " + where, where, false});
            else if (!rowClips.count(name))
                pFaults->push_back(where + " asks for the clip \"" + name + "\", which no contract row of content/names holds");
        }
    return pFaults->size() == faults;
}

GateInput CheckoutGateInput(const std::string& checkout, const std::string& gameFolder)
{
    GateInput input;
    input.codeRoot = checkout;
    input.contentDir = (fs::path(checkout) / "content").string();
    input.gameFolder = gameFolder;
    return input;
}

bool RunContentGate(const GateInput& input, std::ostream& out, std::ostream& err, GateCounts* pCounts)
{
    GateState s(input, out, err);
    // The way out of a full run, also of one that stops early, so the caller's counts and the
    // closing line are there in either case. A hash-only run does not pass here.
    auto finish = [&] {
        if (pCounts) *pCounts = s.counts;
        out << "contentcheck: " << s.counts.uPassed << " passed, " << s.counts.uFailed << " failed, " << s.counts.uNotDue
            << " not yet due, " << s.counts.uLeftOut << " left out\n";
        return s.counts.uFailed == 0;
    };

    // out gets the bare hash without the closing line, while faults go to err; the result is that
    // of ComputeLogicHash, not the failure count.
    if (input.bHashOnly) {
        std::string clipLengths, hash;
        std::vector<std::string> faults;
        ReadGameFolderFile(s.content / "rules" / "clip_lengths.csv", &clipLengths);
        const bool ok = ComputeLogicHash(input.gameFolder, clipLengths, &hash, &faults);
        for (const std::string& f : faults) s.Fail(f);
        if (ok) out << hash << "\n";
        return ok;
    }

    // The contract itself first: a faulty one fails before any content is read.
    StageList stages;
    std::vector<ContractRow> rows;
    std::vector<std::string> faults;
    if (!ReadContract(input, &rows, &stages, &faults)) {
        for (const std::string& f : faults) s.Fail(f);
        return finish();
    }

    std::error_code ec;
    if (!fs::is_directory(s.game, ec)) {
        s.Fail(s.game.string() + ": no game folder");
        return finish();
    }
    if (!ReadManifest(&s)) return finish();
    ReadStaged(&s);
    // From here on a failure does not end the run, so one run reports the faults of all the
    // checks.
    CheckRows(&s, rows, stages);
    CheckHiFiClips(&s);
    CheckTuningSources(&s);
    CheckSourcesAreText(&s);
    std::vector<PeakRow> peaks;
    if (ReadPeakRows(&s, &peaks)) CheckScenarios(&s, peaks);

    std::string clipLengths, hash, recorded;
    std::vector<std::string> hashFaults;
    ReadGameFolderFile(s.content / "rules" / "clip_lengths.csv", &clipLengths);
    // One of four outcomes follows: the hash cannot be computed, the record is missing, it
    // differs, or it matches. Just the first line of the record is compared, cut at CR or LF;
    // without either, find_first_of gives npos and substr takes the whole text.
    if (!ComputeLogicHash(input.gameFolder, clipLengths, &hash, &hashFaults))
        for (const std::string& f : hashFaults) s.Fail("logic content: " + f);
    else if (!ReadGameFolderFile(s.content / "rules" / "logic_hash.txt", &recorded))
        s.Fail("content/rules/logic_hash.txt: missing or unreadable");
    else if (recorded.substr(0, recorded.find_first_of("\r\n")) != hash)
        s.Fail("the logic content's hash is " + hash + ", content/rules/logic_hash.txt records " +
               recorded.substr(0, recorded.find_first_of("\r\n")) +
               ": a change to what the match logic reads (tuning, shape masks, level pictures, clip lengths, sample "
               "lengths) is taken on there by a commit of its own");
    else
        out << "logic content: " << hash << "\n";
    return finish();
}

int RunContentCheck(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    const bool hashOnly = argc > 1 && std::string_view(argv[1]) == "--hash";
    const int first = hashOnly ? 2 : 1;
    // The count is tested first, so argv[first] exists when it is looked at. A first operand
    // beginning with "--" is taken for an unknown option, not a folder.
    if (argc - first != 2 || std::string_view(argv[first]).rfind("--", 0) == 0) {
        err << "usage: contentcheck [--hash] CHECKOUT GAME-FOLDER\n"
               "  holds the staged GAME-FOLDER to the contract of CHECKOUT's code and content/; with --hash\n"
               "  prints the logic-content hash of GAME-FOLDER and checks nothing else\n";
        return 2;
    }
    GateInput input = CheckoutGateInput(argv[first], argv[first + 1]);
    input.bHashOnly = hashOnly;
    // 0 for a good run and 1 for a failed one, against 2 for wrong usage above, so a script can
    // tell them apart.
    return RunContentGate(input, out, err, nullptr) ? 0 : 1;
}
