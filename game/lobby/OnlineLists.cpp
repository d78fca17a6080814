/*
 * Builds string lists for option rows from the global game data and text managers, treating a
 * missing manager, profile or scheme as empty content rather than an error.
 */
#include "game/lobby/OnlineLists.h"

#include <algorithm>

#include "game/data/StringName.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/TextMan.h"

namespace OnlineLists {

XString SchemeDisplayName(const SchemeData* pScheme)
{
    const StringName* name = pScheme ? pScheme->GetSchemeName() : nullptr;
    if (!name) return XString();
    return name->GetTranslatable() && g_pTextMan ? g_pTextMan->GetText(name->GetName().c_str()) : name->GetName();
}

std::unique_ptr<StringList> ProfileSchemes(uint32_t limit)
{
    auto list = std::make_unique<StringList>();
    const SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    const uint32_t count = profile ? std::min(limit, profile->m_Scheme.GetCount()) : 0;
    // The id equals the position here, because a scheme without a name still gets an entry, with
    // an empty text.
    for (uint32_t i = 0; i < count; ++i)
        list->Add(SchemeDisplayName(profile->m_Scheme[i]).c_str(), static_cast<int32_t>(i));
    return list;
}

std::unique_ptr<StringList> KeyTexts(std::initializer_list<const char*> keys)
{
    auto list = std::make_unique<StringList>();
    int32_t id = 0;
    for (const char* key : keys) list->Add(TextMan::FindTextOrKey(key).c_str(), id++);
    return list;
}

int32_t BoundSchemeIndex(uint32_t count)
{
    const SaveGameData* profile = g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr;
    const int32_t index = profile ? static_cast<int32_t>(profile->GetCurrentSchemeIndex()) : 0;
    // Zero is handled apart because clamp needs an upper bound not below the lower one. With 5
    // entries, 100 becomes 4 and -1 becomes 0.
    return count == 0 ? 0 : std::clamp(index, 0, static_cast<int32_t>(count) - 1);
}

}  // namespace OnlineLists
