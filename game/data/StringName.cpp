/*
 * Registers the name and its Translatable mark, which defaults to a literal name.
 */
#include "game/data/StringName.h"

QIM_BEGIN_FIELDS(StringName)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD(Bool, Translatable, m_bTranslatable, false)
QIM_END_FIELDS()
