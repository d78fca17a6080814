// The option lists the online settings screens share: the profile's schemes by their display
// names, and lists of text keys shown as their texts.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "frontend/framework/windows/StringList.h"
#include "src/core/text/XString.h"

class SchemeData;

namespace OnlineLists {

// The name a scheme is shown by: its name's text when the name is translatable, else the name
// itself; empty without a scheme or a name.
XString SchemeDisplayName(const SchemeData* pScheme);
// The display names of the first profile schemes, at most the limit (and never past the
// profile's array), each with its profile index as id.
std::unique_ptr<StringList> ProfileSchemes(uint32_t limit = UINT32_MAX);
// Each key's text, or the key itself when the text tables have none; ids 0 on.
std::unique_ptr<StringList> KeyTexts(std::initializer_list<const char*> keys);
// The profile's current scheme index brought to a position of a list of that many entries (a
// custom game's 100 to the last, a negative one to the first); 0 for an empty list.
int32_t BoundSchemeIndex(uint32_t count);

}  // namespace OnlineLists
