// The game's data classes, in the order their class objects are built: class, parent, class
// id. Their class ids, class objects, reference sub-types and the game module's queue entries
// are all generated from this one list.
#pragma once
#include "src/core/object/XCountedRef.h"
#include "src/core/serial/XContainer.h"
#include "src/core/text/XString.h"

#define QIM_GAME_DATA_CLASSES(X)                                                                                   \
    X(StringName, XContainer, 0x38543578, 0x9EE1, 0x42C9, 0x84, 0x53, 0x85, 0x5F, 0x32, 0xCB, 0xFE, 0x4C)          \
    X(RankData, XContainer, 0xB16339C8, 0x7061, 0x4961, 0xB5, 0xB3, 0x95, 0xDC, 0x4F, 0xF3, 0x87, 0x8C)            \
    X(TeamData, XContainer, 0xDBFC4646, 0x0D67, 0x4838, 0xB4, 0xDC, 0x5E, 0x67, 0x62, 0x4B, 0x5D, 0x7B)            \
    X(WeaponSchemeData, XContainer, 0xD21D467F, 0x3AC9, 0x4146, 0x8F, 0x55, 0x4C, 0x4A, 0x39, 0x60, 0x89, 0x02)    \
    X(SchemeData, XContainer, 0x3E550A07, 0x7756, 0x4A35, 0xB4, 0x7D, 0xDF, 0x93, 0x80, 0x51, 0x3B, 0xB5)          \
    X(TrophyData, XContainer, 0xFAD340D4, 0x25EC, 0x4F59, 0xB4, 0x15, 0xE5, 0x8F, 0x1E, 0x6D, 0x74, 0xD6)          \
    X(SaveGameData, XContainer, 0x072DC76B, 0x7646, 0x42E8, 0xA3, 0xB3, 0xA6, 0x72, 0x72, 0xE8, 0x9E, 0x78)        \
    X(GameData, XContainer, 0x98098867, 0xF1DD, 0x440A, 0x8A, 0x9B, 0xB9, 0x31, 0x41, 0x6B, 0x5D, 0x38)            \
    X(GameFeedbackData, XContainer, 0x0242B342, 0xF62A, 0x4103, 0xB4, 0x2E, 0x51, 0x08, 0xD8, 0xCC, 0x7F, 0x3E)

// CLSID_ and the class name; g_SubType_ and the class name names the class in the reference
// fields that hold it.
#define QIM_GAME_DATA_DECLARE(Class, Parent, ...) \
    QIM_DECLARE_GUID(CLSID_##Class);              \
    extern const XSubType g_SubType_##Class;
QIM_GAME_DATA_CLASSES(QIM_GAME_DATA_DECLARE)
#undef QIM_GAME_DATA_DECLARE

// The accessor pair of a field: Get and Set plus the field's name. Values and enums are taken
// by value, strings shared (the setter adds a reference to the new text and releases the old),
// references counted (the new object gains its reference before the old one loses its own, so
// setting the object already held keeps it alive; the getter adds none).
#define QIM_DATA_VALUE(Type, Name, member)     \
    Type Get##Name() const { return member; } \
    void Set##Name(Type value) { member = value; }
#define QIM_DATA_STRING(Name, member)                       \
    const XString& Get##Name() const { return member; }    \
    void Set##Name(const XString& value) { member = value; }
#define QIM_DATA_REFERENCE(Class, Name, member)  \
    Class* Get##Name() const { return member; } \
    void Set##Name(Class* pObject) { XAssignCounted(member, pObject); }
