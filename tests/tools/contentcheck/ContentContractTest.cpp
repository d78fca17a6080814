// The contract between the code and the bundle manifest: every resource, bundle, callback and
// scene name that engine or game code asks for by a literal (the content gate's source scan)
// is in the manifest (or listed, with what the game does meanwhile, as still to be made), and
// every name of the manifest is asked for by the code or listed (with what will ask for it) in
// the manifest's companion list of names used later.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "tools/contentcheck/SourceScan.h"

namespace {

using nlohmann::json;

json ReadJson(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
}

// The names of one kind: what the manifest holds, what the code asks for (with where).
struct Names {
    std::set<std::string> manifest;
    std::map<std::string, std::string> asked;
};

// The names of the manifest's kinds, with what the code asks for of them through the content
// gate's source scan; a mesh the code asks for is a resource.
std::map<std::string, Names> Scan()
{
    std::map<std::string, Names> names;
    const json manifest = ReadJson(QIM_CONTENT_SOURCE_DIR "/bundles/Bundles.json");
    for (const json& s : manifest["BundleStrings"]["SceneNames"]) names["SceneNames"].manifest.insert(s.get<std::string>());
    for (const json& c : manifest["BundleStrings"]["CallbackFunctions"]) names["Callbacks"].manifest.insert(c.get<std::string>());
    for (const json& b : manifest["Bundles"]) {
        names["Bundles"].manifest.insert(b["File"].get<std::string>());
        for (const json& d : b["Descriptors"]) names["Resources"].manifest.insert(d["ResourceId"].get<std::string>());
    }
    const AskedNames asked = ScanSources(QIM_SOURCE_DIR, CodeFolders());
    for (const char* kind : {"SceneNames", "Callbacks", "Bundles", "Resources"}) names[kind].asked = asked.at(kind);
    for (const auto& [name, where] : asked.at("Meshes")) names["Resources"].asked.emplace(name, where);
    return names;
}

TEST(ContentContract, EveryNameTheCodeAsksForIsInTheManifest)
{
    const std::map<std::string, Names> names = Scan();
    // The names whose bundle entries are still to be made: asked for, and not in the manifest.
    const json missing = ReadJson(QIM_CONTENT_SOURCE_DIR "/bundles/NotYetMade.json");
    ASSERT_TRUE(missing.is_object());
    size_t asked = 0;
    for (const auto& [kind, n] : names) {
        const json& listed = missing.value(kind, json::object());
        for (const auto& [name, where] : n.asked) {
            EXPECT_TRUE(n.manifest.count(name) || listed.contains(name))
                << where << " asks for the " << kind << " name \"" << name << "\"";
            ++asked;
        }
        for (const auto& [name, why] : listed.items()) {
            EXPECT_FALSE(n.manifest.count(name)) << kind << " \"" << name << "\" is made now: no longer to be listed";
            EXPECT_TRUE(n.asked.count(name)) << kind << " \"" << name << "\" is listed as to be made but nothing asks for it";
        }
    }
    // The landscape's custom resource and its two callbacks at least.
    EXPECT_GE(asked, 3u);
    EXPECT_TRUE(names.at("Resources").asked.count("NewLandscape"));
    EXPECT_TRUE(names.at("Callbacks").asked.count("LandscapeCreate"));
}

TEST(ContentContract, EveryManifestNameIsAskedForOrUsedLater)
{
    const std::map<std::string, Names> names = Scan();
    const json later = ReadJson(QIM_CONTENT_SOURCE_DIR "/bundles/UsedLater.json");
    ASSERT_TRUE(later.is_object());
    for (const auto& [kind, n] : names) {
        const json& listed = later.value(kind, json());
        for (const std::string& name : n.manifest) {
            const bool all = listed.is_string();
            const bool used = n.asked.count(name) || all || (listed.is_object() && listed.contains(name));
            EXPECT_TRUE(used) << "the " << kind << " name \"" << name << "\" of the manifest is neither asked for nor listed as used later";
        }
        // The list holds no name the manifest has lost, nor one the code already asks for.
        if (listed.is_object())
            for (const auto& [name, why] : listed.items()) {
                EXPECT_TRUE(n.manifest.count(name)) << kind << " \"" << name << "\" is listed as used later but not in the manifest";
                EXPECT_FALSE(n.asked.count(name)) << kind << " \"" << name << "\" is asked for by " << n.asked.at(name) << ": not later";
            }
    }
}

}  // namespace
