/*
 * Field tables of the display lists; Children holds plain pointers, not containers.
 */
#include "src/scene/nodes/XDisplayList.h"

QIM_BEGIN_FIELDS(XDisplayList)
QIM_ARRAY_FIELD(Pointer, Children, m_Children)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XUnfilteredDisplayList)
QIM_ARRAY_FIELD(Uint32, DisplayListStream, m_DisplayListStream)
QIM_END_FIELDS()
