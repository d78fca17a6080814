// The texts of the task application's start-up files: the command file's filter (line ends
// to spaces, comments dropped) and the key texts and lines of the settings files.
#pragma once
#include <string>
#include <string_view>

#include "src/core/text/XString.h"

namespace QimHelp {

// The command file's text as its words are read from: tab, line feed and carriage return
// become one space (never at the start, never two in a row); outside double quotes "//"
// starts a comment that runs to the next white-space character outside quotes (which stays);
// inside quotes "//" drops the rest up to the closing quote (which stays). Quotes stay.
std::string FilterCommandText(std::string_view text);

// One line of a settings file.
struct SettingsEntry {
    XString key;
    XString value;
    uint8_t bDisabled = 0;
};

// An entry from a key text: double quotes removed; two or more leading slashes disable it;
// the key runs from the last leading slash (the first character when there is none) to the
// first colon, and the rest is the value. "/W" and "//W" both give the key "/W".
SettingsEntry ParseSettingsKey(std::string_view text);

// "/" when disabled, the key, ":" and the value when there is one; wrapped in double quotes
// when it holds a space; ended by "\r\n".
std::string FormatSettingsLine(const SettingsEntry& entry);

}  // namespace QimHelp
