#include "tests/qimhelp/CommandFileFuzzInput.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "src/qimhelp/CommandText.h"
#include "src/qimhelp/StringList.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

void RunCommandFileFuzzInput(const uint8_t* pData, size_t size)
{
    // The file is read as one C string: it ends at its first NUL.
    const std::string raw(reinterpret_cast<const char*>(pData), size);
    const std::string text = QimHelp::FilterCommandText(raw.c_str());
    Require(text.size() <= std::strlen(raw.c_str()));
    Require(text.find_first_of("\t\r\n") == std::string::npos);
    QimHelp::StringList words;
    words.SetFromText(text.c_str());
    for (uint32_t i = 0; i < words.GetCount(); ++i) {
        const XString& word = words[i];
        Require(word.GetLength() > 0 && word.GetLength() <= text.size());
        const QimHelp::SettingsEntry entry = QimHelp::ParseSettingsKey(word.c_str());
        Require(std::strchr(entry.key.c_str(), '"') == nullptr && std::strchr(entry.key.c_str(), ':') == nullptr);
        // A written line reads back as the same entry, but for keys of slashes alone ("/:" is
        // the key "/", whose line "/" reads as no key).
        if (!entry.key.GetLength() || entry.key == "/") continue;
        std::string line = QimHelp::FormatSettingsLine(entry);
        Require(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0);
        line.resize(line.size() - 2);
        const QimHelp::SettingsEntry back = QimHelp::ParseSettingsKey(line);
        Require(back.key == entry.key && back.value == entry.value && back.bDisabled == entry.bDisabled);
    }
}
