/*
 * Field tables of two bases that add no fields.
 */
#include "src/scene/nodes/XCore.h"

QIM_BEGIN_FIELDS(XCore)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XParameterChunk)
QIM_END_FIELDS()
