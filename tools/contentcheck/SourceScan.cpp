/*
 * Finds the names that source code asks for by running a table of regular expressions over each
 * line that may hold a string literal. ScanSources takes the folders in the caller's order and the
 * files of each in path order, and keeps the first place a name is seen. Matching goes line by
 * line, so a call counts only when its opening bracket and the literal stand on the same line.
 */
#include "tools/contentcheck/SourceScan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Kind of name -> a call that asks for one by its first argument.
const std::vector<std::pair<std::string, std::regex>>& Asks()
{
    // Built once, on the first call, as compiling the expressions is costly. Capture group 1 must
    // be the name, since the scan reads nothing else. A kind may have several rows: both "Bundles"
    // rows feed one map, and the first drops a prefix, so LoadBundle("preload:/A.bdl") asks for
    // "A.bdl".
    static const std::vector<std::pair<std::string, std::regex>> asks = {
        {"Resources", std::regex(R"re((?:CreateResourceInstance|FindResourceDescriptor|FindDescriptor|->CreateInstance|MakeLogo)\(\s*"([^"]+)")re")},
        {"Meshes", std::regex(R"re((?:SetMesh|MakeModel|CreateMeshInstance)\(\s*"([^"]+)")re")},
        {"Callbacks", std::regex(R"re(RegisterCallback\(\s*"([^"]+)")re")},
        {"SceneNames", std::regex(R"re(RegisterSceneName\(\s*"([^"]+)")re")},
        {"Bundles", std::regex(R"re((?:LoadBundle|UnloadBundle)\(\s*"(?:[a-z]+:/)?([^"]+)")re")},
        {"Bundles", std::regex(R"re("(?:bundles|preload):/([^"/]+\.bdl)")re")},
        {"Clips", std::regex(R"re((?:FindAnim|FindAnimClip|PlayClip|PlayAnimByName)\(\s*"([^"]+)")re")},
        {"Effects", std::regex(R"re((?:SetEffect|StartEffect|FindEffect)\(\s*"([^"]+)")re")},
        {"Banks", std::regex(R"re((?:FindBank|LoadBank)\(\s*"([^"]+)")re")},
        {"Texts", std::regex(R"re((?:\bGetText|\bFindText|\bText|SetupKeyText|ShowMessage)\(\s*"([A-Za-z][A-Za-z0-9_]*\.[^"%]+)")re")},
        {"TuningFiles", std::regex(R"re((?:FindTuningFile|GetFileIndex)\(\s*"([^"]+)")re")},
        {"Layouts", std::regex(R"re((?:FindLayout|GetLayout|LoadLayout)\(\s*"([^"]+)")re")},
    };
    return asks;
}

}  // namespace

const std::vector<std::string>& ScanKinds()
{
    // AskedNames is a map and iterates alphabetically; a report in this order has to walk this
    // list. A new kind in Asks() belongs here too.
    static const std::vector<std::string> kinds = {"Resources", "Meshes", "Bundles", "Callbacks", "SceneNames", "Clips",
                                                   "Effects",   "Banks",  "Texts",   "TuningFiles", "Layouts"};
    return kinds;
}

const std::vector<std::string>& CodeFolders()
{
    static const std::vector<std::string> folders = {"src", "game", "frontend", "net", "platform"};
    return folders;
}

AskedNames ScanSources(const std::string& root, const std::vector<std::string>& folders)
{
    AskedNames names;
    // Makes an entry for each kind, so that one nobody asks for is an empty map and not a missing
    // key.
    for (const std::string& kind : ScanKinds()) names[kind];
    for (const std::string& folder : folders) {
        std::error_code ec;
        const fs::path top = fs::path(root) / folder;
        if (!fs::is_directory(top, ec)) continue;
        // In path order, so that the first asker of a name is the same on every machine.
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (ext == ".cpp" || ext == ".h") files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            const std::string where = file.lexically_relative(root).generic_string();
            for (int number = 1; std::getline(in, line); ++number) {
                // Without "//" the find gives npos, the largest value, and the line is kept. A
                // "//" after the first quote does not drop the line either, as it may be part of
                // the literal.
                if (line.find('"') == std::string::npos || line.find("//") < line.find('"')) continue;
                // emplace leaves an existing name alone, so the earliest place stands.
                for (const auto& [kind, pattern] : Asks())
                    for (std::sregex_iterator m(line.begin(), line.end(), pattern), end; m != end; ++m)
                        names[kind].emplace((*m)[1].str(), where + ":" + std::to_string(number));
            }
        }
    }
    return names;
}
