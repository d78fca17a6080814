// The source scan of the content checks: the names engine and game code ask for by a literal
// at the calls that take them (a resource, a bundle, a clip, an effect, a text key ...), each
// with the file and line that asks. Lines whose first quote follows a "//" are comments.
#pragma once
#include <map>
#include <string>
#include <vector>

// Kind of name -> name -> "file:line" of the first call that asks for it.
using AskedNames = std::map<std::string, std::map<std::string, std::string>>;

// The kinds the scan knows, in report order: "Resources", "Meshes", "Bundles", "Callbacks",
// "SceneNames", "Clips", "Effects", "Banks", "Texts", "TuningFiles", "Layouts".
const std::vector<std::string>& ScanKinds();

// Scans every .cpp and .h below each folder; where-paths are relative to root. A folder that
// does not exist is passed by.
AskedNames ScanSources(const std::string& root, const std::vector<std::string>& folders);
// The code folders of this checkout that ask for content.
const std::vector<std::string>& CodeFolders();
