// XBundleStringTables: the name lists that bundles refer to by index (scene layers, callback
// functions, per-resource custom values), kept in their own object file that the program loads
// once at start-up. The graphical resource manager builds its look-up tables from it.
#pragma once
#include "src/scene/nodes/XNode.h"

QIM_DECLARE_GUID(CLSID_XBundleStringTables);

class XBundleStringTables : public XInteriorNode {
    QIM_DECLARE_CONTAINER(XBundleStringTables)
public:
    XBundleStringTables() = default;

    XMFArray<XString> m_BundleNames;  // not used at run time
    XMFArray<XString> m_SceneNames;
    XMFArray<XString> m_CallbackFunctions;
    XMFArray<XString> m_CustomData;
};
