// A data class for the XML object file tests: a name, numbers with and without defaults, a
// value type, an enumeration, an array of integers, a byte array and a reference.
#pragma once
#include "src/core/serial/XContainer.h"

QIM_DECLARE_GUID(CLSID_XmlTestNode);

extern const XSubType g_SubType_XmlTestBlend;

class XmlTestNode : public XContainer {
    QIM_DECLARE_CONTAINER(XmlTestNode)
public:
    XmlTestNode() = default;
    ~XmlTestNode();

    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    int32_t GetCount() const { return m_iCount; }
    void SetCount(int32_t v) { m_iCount = v; }
    float GetScale() const { return m_fScale; }
    void SetScale(float v) { m_fScale = v; }
    const XMath::XVector3f& GetPosition() const { return m_Position; }
    void SetPosition(const XMath::XVector3f& v) { m_Position = v; }
    uint32_t GetBlend() const { return m_uBlend; }
    void SetBlend(uint32_t v) { m_uBlend = v; }
    XmlTestNode* GetLink() const { return m_pLink; }
    void SetLink(XmlTestNode* p);

    XMFArray<int32_t> m_Values;
    XMFArray<uint8_t> m_Data;

private:
    XString m_Name;
    int32_t m_iCount = 0;
    float m_fScale = 1;
    XMath::XVector3f m_Position = {0, 0, 0};
    uint32_t m_uBlend = 0;
    XmlTestNode* m_pLink = nullptr;
};

void QueueXmlTestClasses();
