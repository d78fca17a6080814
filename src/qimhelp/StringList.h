// A list of words, and the process-wide command line that the task application reads at
// start-up instead of its default command file.
#pragma once
#include <vector>

#include "src/core/text/XString.h"

namespace QimHelp {

class StringList {
public:
    // Clears the list, then adds the words of the text: white space separates them; a word
    // that starts with a double quote runs to the next one (or the end) and loses its quotes;
    // empty words are dropped.
    void SetFromText(const char* pText);
    uint32_t GetCount() const { return static_cast<uint32_t>(m_items.size()); }
    const XString& operator[](uint32_t index) const { return m_items[index]; }
    void Add(const XString& item) { m_items.push_back(item); }
    void Clear() { m_items.clear(); }

private:
    std::vector<XString> m_items;
};

// The list is used, not copied: it must outlive its use (null clears the command line).
void SetCommandLine(const StringList* pList);
const StringList* GetCommandLine();

}  // namespace QimHelp
