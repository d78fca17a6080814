// A name that is either a text key of the language table or a literal text the player typed.
#pragma once
#include "game/data/GameDataClassTable.h"

class StringName : public XContainer {
    QIM_DECLARE_CONTAINER(StringName)
public:
    StringName() = default;

    QIM_DATA_STRING(Name, m_Name)
    // True when Name is a text key to look up; false for a literal name.
    QIM_DATA_VALUE(bool, Translatable, m_bTranslatable)

    XString m_Name;
    bool m_bTranslatable = false;
};
