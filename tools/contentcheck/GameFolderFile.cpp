/*
 * Reads a regular file whole, in binary mode so that bytes stay as stored; missing paths and
 * folders fail before any open.
 */
#include "tools/contentcheck/GameFolderFile.h"

#include <fstream>
#include <sstream>

bool ReadGameFolderFile(const std::filesystem::path& path, std::string* pBytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    *pBytes = s.str();
    return !in.bad();
}
