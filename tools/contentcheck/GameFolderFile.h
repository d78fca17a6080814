// A whole file of the game folder or the checkout, read for the content gate.
#pragma once
#include <filesystem>
#include <string>

// False (and *pBytes untouched or partly filled) for a path that is no plain file or cannot
// be read to its end.
bool ReadGameFolderFile(const std::filesystem::path& path, std::string* pBytes);
