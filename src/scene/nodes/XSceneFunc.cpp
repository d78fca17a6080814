/*
 * Registers the callback pointer and the flags word as serializable fields.
 */
#include "src/scene/nodes/XSceneFunc.h"

QIM_BEGIN_FIELDS(XSceneFunc)
QIM_FIELD(Pointer, Function, m_pFunction)
QIM_FIELD(Uint32, Flags, m_uFuncFlags)
QIM_END_FIELDS()
