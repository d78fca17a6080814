// The contract between the code and the bundle manifest: every resource, bundle, callback and
// scene name that engine or game code asks for by a literal is in the manifest (or listed, with
// what the game does meanwhile, as still to be made), and every name
// of the manifest is asked for by the code or listed (with what will ask for it) in the
// manifest's companion list of names used later.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
}

// The names of one kind: what the manifest holds, what the code asks for (with where).
struct Names {
    std::set<std::string> manifest;
    std::map<std::string, std::string> asked;
};

// Kind of name -> the calls that ask for one by their first argument.
const std::pair<const char*, std::regex> kAsks[] = {
    {"Resources", std::regex(R"re((?:CreateResourceInstance|FindResourceDescriptor|FindDescriptor|->CreateInstance)\(\s*"([^"]+)")re")},
    {"Callbacks", std::regex(R"re(RegisterCallback\(\s*"([^"]+)")re")},
    {"SceneNames", std::regex(R"re(RegisterSceneName\(\s*"([^"]+)")re")},
    {"Bundles", std::regex(R"re((?:LoadBundle|UnloadBundle)\(\s*"(?:[a-z]+:/)?([^"]+)")re")},
    {"Bundles", std::regex(R"re("(?:bundles|preload):/([^"/]+\.bdl)")re")},
};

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
    for (const char* folder : {"src", "game", "frontend", "net", "platform"})
        for (const auto& e : fs::recursive_directory_iterator(fs::path(QIM_SOURCE_DIR) / folder)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(e.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (line.find('"') == std::string::npos || line.find("//") < line.find('"')) continue;
                for (const auto& [kind, pattern] : kAsks)
                    for (std::sregex_iterator m(line.begin(), line.end(), pattern), end; m != end; ++m)
                        names[kind].asked.emplace((*m)[1].str(), e.path().lexically_relative(QIM_SOURCE_DIR).string() + ":" +
                                                                      std::to_string(number));
            }
        }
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
