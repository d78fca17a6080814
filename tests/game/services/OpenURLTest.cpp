#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>

#include "game/framework/services/OpenURL.h"
#include "tests/game/services/RecordingUrlOpener.h"
#include "tests/support/DebugCapture.h"

namespace {

TEST(OpenURL, OnlyWebAddressesAreHandedOn)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://store.example.com/app?id=1&x=y", true},
        {"http://example.com", true},
        {"HTTPS://example.com/", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/;rm$IFS-rf$IFS~", true},  // one argument: the text is never run
        {"https://example.com/\n--help", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (auto [url, bAccepted] : cases) {
        RecordingUrlOpener opener;
        DebugCapture log;
        EXPECT_EQ(OpenURL(url), bAccepted) << url;
        EXPECT_EQ(opener.Opened(), bAccepted ? std::vector<std::string>{url} : std::vector<std::string>{}) << url;
        if (bAccepted) {
            EXPECT_EQ(log.Text(), "\ngoing to url: " + std::string(url) + "\n");
        }
    }
    RecordingUrlOpener opener;
    EXPECT_FALSE(OpenURL(nullptr));
    EXPECT_TRUE(opener.Opened().empty());
}

TEST(OpenURL, WithoutAnOpenerItIsOnlyLogged)
{
    DebugCapture log;
    EXPECT_TRUE(OpenURL("https://example.com/"));
    EXPECT_EQ(log.Text(), "\ngoing to url: https://example.com/\n");
}

// No service key is compiled in: the analytics key form (20 upper-case letters and digits,
// both present) and the game key form (a UUID) appear nowhere as a word of their own in the
// game's library, the program or this test (a word: a run of letters, digits and '_', and for
// the UUID also '-').
std::vector<std::string> KeyLikeStrings(const std::string& bytes)
{
    auto isUuid = [](const std::string& w) {
        if (w.size() != 36) return false;
        for (size_t i = 0; i < w.size(); ++i) {
            const bool bDash = i == 8 || i == 13 || i == 18 || i == 23;
            if (bDash ? w[i] != '-' : !std::isxdigit(static_cast<unsigned char>(w[i]))) return false;
        }
        return true;
    };
    auto isApiKey = [](const std::string& w) {
        if (w.size() != 20) return false;
        bool bDigit = false, bLetter = false;
        for (char c : w) {
            if (c >= '0' && c <= '9') bDigit = true;
            else if (c >= 'A' && c <= 'Z') bLetter = true;
            else return false;
        }
        return bDigit && bLetter;
    };
    std::vector<std::string> found;
    // One pass over the bytes with a table of word characters: the files are large (a sanitised
    // debug library runs to hundreds of megabytes).
    bool word[256] = {}, hyphenWord[256] = {};
    for (int c = 0; c < 256; ++c)
        word[c] = hyphenWord[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    hyphenWord[static_cast<unsigned char>('-')] = true;
    for (bool bHyphen : {false, true}) {
        const bool* pChars = bHyphen ? hyphenWord : word;
        const size_t n = bytes.size();
        for (size_t start = 0; start < n;) {
            if (!pChars[static_cast<unsigned char>(bytes[start])]) {
                ++start;
                continue;
            }
            size_t end = start;
            while (end < n && pChars[static_cast<unsigned char>(bytes[end])]) ++end;
            if (end - start == 20 || end - start == 36) {
                const std::string candidate = bytes.substr(start, end - start);
                if (bHyphen ? isUuid(candidate) : isApiKey(candidate)) found.push_back(candidate);
            }
            start = end;
        }
    }
    return found;
}

// The bytes a program loads from an ELF file: its allocated sections with contents, each ended
// by a zero byte; the whole file when it is none. A key compiled in lives there; the debug
// sections (compressed, in this build) are left out, where a run of upper-case letters and
// digits may come up by chance.
std::string LoadedBytes(const std::string& file)
{
    auto read = [&](size_t at, size_t size) -> uint64_t {
        uint64_t v = 0;
        for (size_t i = 0; i < size; ++i) v |= uint64_t(static_cast<unsigned char>(file[at + i])) << (8 * i);
        return v;
    };
    if (file.size() < 64 || file.compare(0, 4, "\x7f" "ELF") != 0 || file[4] != 2 || file[5] != 1) return file;
    const uint64_t table = read(0x28, 8), entry = read(0x3A, 2), count = read(0x3C, 2);
    if (entry < 64 || table > file.size() || count > (file.size() - table) / entry) return file;
    constexpr uint64_t kAlloc = 2, kNoBits = 8;
    std::string loaded;
    for (uint64_t i = 0; i < count; ++i) {
        const size_t at = size_t(table + i * entry);
        const uint64_t type = read(at + 4, 4), flags = read(at + 8, 8), offset = read(at + 24, 8), size = read(at + 32, 8);
        if (!(flags & kAlloc) || type == kNoBits || offset > file.size() || size > file.size() - offset) continue;
        loaded.append(file, size_t(offset), size_t(size));
        loaded.push_back('\0');
    }
    return loaded;
}

TEST(ServiceKeys, NoneCompiledIn)
{
    const std::string planted = std::string("x\0", 2) + "QWERTY" + "1234567890" + "ABCD" + std::string("\0", 1) +
                                "0f1e2d3c-" + "4b5a-6978-8796-a5b4c3d2e1f0";
    EXPECT_EQ(KeyLikeStrings(planted), (std::vector<std::string>{planted.substr(2, 20), planted.substr(23)}));
    EXPECT_TRUE(KeyLikeStrings("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").empty());
    EXPECT_TRUE(KeyLikeStrings("_ZILm1000000000EEEC4ERKS3_").empty());
    size_t scanned = 0;
    for (const char* pPath : {"/proc/self/exe", QIM_GAME_FRAMEWORK_LIBRARY, QIM_GAME_SYSTEMS_LIBRARY, QIM_GAME_TOP_LIBRARY,
                              QIM_PROGRAM}) {
        std::ifstream in(pPath, std::ios::binary);
        if (!in && std::string(pPath) == QIM_PROGRAM) continue;  // not built in this tree
        ASSERT_TRUE(in) << pPath;
        std::string bytes(std::filesystem::file_size(std::filesystem::canonical(pPath)), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        EXPECT_GT(bytes.size(), 0u);
        const std::string loaded = LoadedBytes(bytes);
        EXPECT_GT(loaded.size(), 0u) << pPath;
        EXPECT_EQ(KeyLikeStrings(loaded), std::vector<std::string>{}) << pPath;
        ++scanned;
    }
    EXPECT_GE(scanned, 4u);
}

}  // namespace
