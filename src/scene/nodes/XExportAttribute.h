// Export attributes: named values that an exporting tool attached to an object, stored and
// copied only, and the node that collects them.
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/core/text/XString.h"
#include "src/scene/SceneClassIds.h"

// Each value is also an index into the name list of g_SubType_ExportAttributeTypeEnum. A new kind
// therefore goes at the end here and just before the null there; inserting one in the middle would
// shift the names after it.
enum ExportAttributeType : uint32_t {
    kExportAttributeNone = 0,
    kExportAttributeString = 1,
    kExportAttributeInt = 2,
    kExportAttributeFloat = 3,
    kExportAttribureBool = 4,
};
extern const XSubType g_SubType_ExportAttributeTypeEnum;

// The kinds below do not set AttributeType: it holds what a loader or a caller gives it.
class XExportAttribute : public XContainer {
    QIM_DECLARE_CONTAINER(XExportAttribute)
public:
    XExportAttribute() = default;

    // Refers to the member itself, so it shows later changes by the setter and must not outlive
    // the attribute.
    const XString& GetAttributeName() const { return m_AttributeName; }
    void SetAttributeName(const XString& name) { m_AttributeName = name; }
    // The object the attribute belongs to.
    const XString& GetQimObjectName() const { return m_QimObjectName; }
    void SetQimObjectName(const XString& name) { m_QimObjectName = name; }
    ExportAttributeType GetAttributeType() const { return m_AttributeType; }
    void SetAttributeType(ExportAttributeType type) { m_AttributeType = type; }

private:
    XString m_AttributeName;
    XString m_QimObjectName;
    // A newly made XExportAttributeInt also starts with kExportAttributeNone, so this value alone
    // does not prove which class an object has.
    ExportAttributeType m_AttributeType = kExportAttributeNone;
};

// The value accessors exist only on the derived kinds; code holding an XExportAttribute pointer
// has to establish the class before it can read the number.
class XExportAttributeInt : public XExportAttribute {
    QIM_DECLARE_CONTAINER(XExportAttributeInt)
public:
    XExportAttributeInt() = default;

    int32_t GetIntAttribute() const { return m_iValue; }
    void SetIntAttribute(int32_t value) { m_iValue = value; }

private:
    int32_t m_iValue = 0;
};

class XExportAttributeBool : public XExportAttribute {
    QIM_DECLARE_CONTAINER(XExportAttributeBool)
public:
    XExportAttributeBool() = default;

    bool GetBoolAttribute() const { return m_bValue; }
    void SetBoolAttribute(bool value) { m_bValue = value; }

private:
    bool m_bValue = false;
};

class XExportAttributeString : public XExportAttribute {
    QIM_DECLARE_CONTAINER(XExportAttributeString)
public:
    XExportAttributeString() = default;

    const XString& GetStringAttribute() const { return m_Value; }
    void SetStringAttribute(const XString& value) { m_Value = value; }

private:
    XString m_Value;
};

// Single precision: a whole number above 16777216 may be rounded here, where XExportAttributeInt
// keeps it exact.
class XExportAttributeFloat : public XExportAttribute {
    QIM_DECLARE_CONTAINER(XExportAttributeFloat)
public:
    XExportAttributeFloat() = default;

    float GetFloatAttribute() const { return m_fValue; }
    void SetFloatAttribute(float value) { m_fValue = value; }

private:
    float m_fValue = 0.0f;
};

// Derives from XContainer and not from XNode, so it has no bounds, bound mode or name of its own.
class XQimInfoNode : public XContainer {
    QIM_DECLARE_CONTAINER(XQimInfoNode)
public:
    XQimInfoNode() = default;

    const XMFArray<XExportAttribute*>& GetAttributes() const { return m_Attributes; }
    // Hands out the array itself; callers edit the list in place, as there is no separate add or
    // remove method.
    XMFArray<XExportAttribute*>& GetAttributes() { return m_Attributes; }

private:
    // Elements are typed by the base class, so one list can mix integers, strings and the other
    // kinds.
    XMFArray<XExportAttribute*> m_Attributes;
};
