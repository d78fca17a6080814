/*
 * Registers the string-table node class with the object system and declares its four string arrays
 * as fields, so that they are stored with the node.
 */
#include "src/app/resources/XBundleStringTables.h"

QIM_DEFINE_GUID(CLSID_XBundleStringTables, 0x6A41C2D0, 0x3B5E, 0x4F17, 0x8C, 0x02, 0x5E, 0x19, 0x7B, 0x24, 0x02, 0x01);

QIM_BEGIN_FIELDS(XBundleStringTables)
QIM_ARRAY_FIELD(String, BundleNames, m_BundleNames)
QIM_ARRAY_FIELD(String, SceneNames, m_SceneNames)
QIM_ARRAY_FIELD(String, CallbackFunctions, m_CallbackFunctions)
QIM_ARRAY_FIELD(String, CustomData, m_CustomData)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XBundleStringTables, XInteriorNode, &CLSID_XBundleStringTables)
