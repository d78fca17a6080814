/*
 * Splits text into words in one forward pass, and holds the pointer to the command line without
 * owning it.
 */
#include "src/qimhelp/StringList.h"

#include <cstring>

namespace QimHelp {

namespace {

const StringList* s_pCommandLine = nullptr;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

void StringList::SetFromText(const char* pText)
{
    m_items.clear();
    if (!pText) return;
    const char* p = pText;
    while (*p) {
        while (IsSpace(*p)) ++p;
        if (!*p) break;
        const char* start = p;
        // Quotes count only at the start of a word: "a b"c gives the words a b and c, while a"b c"
        // gives a"b and c".
        if (*p == '"') {
            start = ++p;
            while (*p && *p != '"') ++p;
        } else {
            while (*p && !IsSpace(*p)) ++p;
        }
        if (p > start) {
            m_items.emplace_back(start, static_cast<int>(p - start));
        }
        // At the end of the text there is nothing to skip, and a step would go past the
        // terminator.
        if (*p) ++p;  // the character that ended the word
    }
}

void SetCommandLine(const StringList* pList) { s_pCommandLine = pList; }

const StringList* GetCommandLine() { return s_pCommandLine; }

}  // namespace QimHelp
