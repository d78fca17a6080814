// The number of lines of a text as an editor counts them, for the lint fuzzers' checks of the
// line numbers their problems name: a CR LF pair, a lone CR or a lone LF ends one.
#pragma once
#include <string>

inline unsigned CountEditorLines(const std::string& text)
{
    unsigned lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if ((text[i] == '\r' || text[i] == '\n') && i + 1 < text.size()) ++lines;
    }
    return lines;
}
