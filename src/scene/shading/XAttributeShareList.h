// Sharing of equal attributes: a list of registered attributes searched with
// XAttribute::IsEqual. Shapes whose shaders share one attribute object spare the draw action a
// send (the state manager skips by identity). The resource manager serves the shared list; the
// state manager registers its prototype defaults there.
#pragma once
#include "XAttribute.h"
#include "XDynArray.h"

class XAttributeShareList {
public:
    XAttributeShareList() = default;
    XAttributeShareList(const XAttributeShareList&) = delete;
    XAttributeShareList& operator=(const XAttributeShareList&) = delete;
    ~XAttributeShareList() { Clear(); }

    // A registered attribute equal to the given one (no reference added), or, when none is, the
    // given one, which is registered with a reference. Never fails: without memory the given
    // attribute is returned unregistered.
    XAttribute* ShareAttribute(XAttribute* pAttribute);
    uint32_t GetCount() const { return m_attributes.GetCount(); }
    // Releases every registered attribute.
    void Clear();

    // The list of the resource manager's ShareAttribute; emptied at the scene unit's shut-down.
    static XAttributeShareList& GetShared();

private:
    XDynArray<XAttribute*> m_attributes;  // counted
};
