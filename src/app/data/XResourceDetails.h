// The resource details: the serialisable records that carry a data resource's name, flags
// and typed value, so that the data resource manager's values travel through object files
// with the ordinary container fields.
#pragma once
#include "src/core/math/XMathVectors.h"
#include "src/core/serial/XContainer.h"

QIM_DECLARE_GUID(CLSID_XResourceDetails);
QIM_DECLARE_GUID(CLSID_XIntResourceDetails);
QIM_DECLARE_GUID(CLSID_XUintResourceDetails);
QIM_DECLARE_GUID(CLSID_XStringResourceDetails);
QIM_DECLARE_GUID(CLSID_XFloatResourceDetails);
QIM_DECLARE_GUID(CLSID_XVectorResourceDetails);
QIM_DECLARE_GUID(CLSID_XContainerResourceDetails);
QIM_DECLARE_GUID(CLSID_XColorResourceDetails);

// Common base of the typed details: name and flags are handled here, while each derived class adds
// its own value with a getter and setter of the matching type. There is no value accessor at this
// level, so code that holds only the base must find out the concrete class first.
class XResourceDetails : public XContainer {
    QIM_DECLARE_CONTAINER(XResourceDetails)
public:
    XResourceDetails() = default;
    // A reference to the member, not a copy: a later SetName changes what the caller sees, and it
    // must not outlive the details.
    const XString& GetName() const { return m_Name; }
    void SetName(const XString& name) { m_Name = name; }
    uint32_t GetFlags() const { return m_uFlags; }
    // Replaces the whole word; to add one bit, combine it with GetFlags first.
    void SetFlags(unsigned int flags) { m_uFlags = flags; }

private:
    XString m_Name;
    uint32_t m_uFlags = 0;
};

// No setter notifies anyone: telling the hooks belongs to the resource that owns the details.
class XIntResourceDetails : public XResourceDetails {
    QIM_DECLARE_CONTAINER(XIntResourceDetails)
public:
    XIntResourceDetails() = default;
    int32_t GetValue() const { return m_iValue; }
    void SetValue(int value) { m_iValue = value; }

private:
    int32_t m_iValue = 0;
};

// Kept apart from the signed kind because the bits alone don't tell the two: 0xFFFFFFFF is
// 4294967295 here but -1 in XIntResourceDetails.
class XUintResourceDetails : public XResourceDetails {
    QIM_DECLARE_CONTAINER(XUintResourceDetails)
public:
    XUintResourceDetails() = default;
    uint32_t GetValue() const { return m_uValue; }
    void SetValue(unsigned int value) { m_uValue = value; }

private:
    uint32_t m_uValue = 0;
};

class XStringResourceDetails : public XResourceDetails {
    QIM_DECLARE_CONTAINER(XStringResourceDetails)
public:
    XStringResourceDetails() = default;
    // Refers to the stored string, so it is valid only while the details live and follows any
    // later SetValue.
    const XString& GetValue() const { return m_Value; }
    void SetValue(const XString& value) { m_Value = value; }

private:
    XString m_Value;
};

class XFloatResourceDetails : public XResourceDetails {
    QIM_DECLARE_CONTAINER(XFloatResourceDetails)
public:
    XFloatResourceDetails() = default;
    float GetValue() const { return m_fValue; }
    void SetValue(float value) { m_fValue = value; }

private:
    float m_fValue = 0.0f;
};

class XVectorResourceDetails : public XResourceDetails {
    QIM_DECLARE_CONTAINER(XVectorResourceDetails)
public:
    XVectorResourceDetails() = default;
    // Points into the details and is never null; copy the vector if it has to outlive them.
    const XMath::XVector3f* GetValue() const { return &m_Value; }
    // Copies the vector, so the caller's may go away afterwards. The pointer is read without a
    // check and must not be null.
    void SetValue(const XMath::XVector3f* pValue) { m_Value = *pValue; }

private:
    XMath::XVector3f m_Value{};
};

// The value is counted: the details hold one reference to it.
class XContainerResourceDetails : public XResourceDetails {
    QIM_DECLARE_CONTAINER(XContainerResourceDetails)
public:
    XContainerResourceDetails() = default;
    ~XContainerResourceDetails();
    // Adds no reference: a caller that keeps the container beyond the next SetValue or the life of
    // the details must count it itself. Null when there is no value.
    XContainer* GetValue() const { return m_pValue; }
    void SetValue(XContainer* pValue);

private:
    XContainer* m_pValue = nullptr;
};

class XColorResourceDetails : public XResourceDetails {
    QIM_DECLARE_CONTAINER(XColorResourceDetails)
public:
    XColorResourceDetails() = default;
    const XMath::XColor4ub* GetValue() const { return &m_Value; }
    // Copied from the pointer without a check, as with vectors: null is not allowed here, unlike
    // in the container kind.
    void SetValue(const XMath::XColor4ub* pValue) { m_Value = *pValue; }

private:
    XMath::XColor4ub m_Value{};
};
