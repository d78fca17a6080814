/*
 * Describes the fields of the export attributes and of the node that collects them. Each derived
 * kind lists just the one value it adds to the name, object name and type of the base.
 */
#include "src/scene/nodes/XExportAttribute.h"

namespace {

// Indexed by ExportAttributeType: entry 2 is the name of kExportAttributeInt, whose value is 2.
// The null closes the list.
constexpr const char* kExportAttributeTypeItems[] = {"kExportAttributeNone", "kExportAttributeString",
                                                     "kExportAttributeInt", "kExportAttributeFloat",
                                                     "kExportAttribureBool", nullptr};
constexpr XSubType kSubTypeExportAttribute = {"XExportAttribute", nullptr, nullptr};

}  // namespace

// The extern declaration in the header gives this constant external linkage; a namespace-scope
// const would otherwise be local to this source.
const XSubType g_SubType_ExportAttributeTypeEnum = {"ExportAttributeType", nullptr, kExportAttributeTypeItems};

QIM_BEGIN_FIELDS(XExportAttribute)
QIM_FIELD(String, AttributeName, m_AttributeName)
QIM_FIELD(String, QimObjectName, m_QimObjectName)
QIM_ENUM_FIELD(AttributeType, m_AttributeType, &g_SubType_ExportAttributeTypeEnum, kExportAttributeNone)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XExportAttributeInt)
QIM_FIELD(Int32, IntAttribute, m_iValue)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XExportAttributeBool)
QIM_FIELD(Bool, BoolAttribute, m_bValue)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XExportAttributeString)
QIM_FIELD(String, StringAttribute, m_Value)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XExportAttributeFloat)
QIM_FIELD(Float32, FloatAttribute, m_fValue)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XQimInfoNode)
QIM_ARRAY_FIELD_EX(Ctr, Attributes, m_Attributes, 0, &kSubTypeExportAttribute, nullptr)
QIM_END_FIELDS()
