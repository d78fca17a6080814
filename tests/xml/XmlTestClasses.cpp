/*
 * Describes one test class to the serializer: its GUID, the name list of its enumeration and a
 * field table. QueueXmlTestClasses hands the class object over for registration.
 */
#include "tests/xml/XmlTestClasses.h"

QIM_DEFINE_GUID(CLSID_XmlTestNode, 0x5B0E1A08, 0x2E61, 0x4B7A, 0x9C, 0x31, 0x7A, 0x10, 0x5D, 0x22, 0x0F, 0x01);

namespace {
const char* const s_blendItems[] = {"kBlendOpaque", "kBlendAdd", "kBlendMultiply", nullptr};
}
const XSubType g_SubType_XmlTestBlend = {"XmlTestBlend", nullptr, s_blendItems};

XmlTestNode::~XmlTestNode()
{
    if (m_pLink) m_pLink->Release();
}

// Takes the new reference before dropping the old one, so setting the node already held cannot
// free it in between. Null clears the link.
void XmlTestNode::SetLink(XmlTestNode* p)
{
    if (p) p->AddRef();
    XmlTestNode* old = m_pLink;
    m_pLink = p;
    if (old) old->Release();
}

QIM_BEGIN_FIELDS(XmlTestNode)
QIM_FIELD(String, Name, m_Name)
QIM_FIELD(Int32, Count, m_iCount, 0)
QIM_FIELD(Float32, Scale, m_fScale, 1.0f)
QIM_FIELD(Vector3f, Position, m_Position)
QIM_ENUM_FIELD(Blend, m_uBlend, &g_SubType_XmlTestBlend, 0)
QIM_ARRAY_FIELD(Int32, Values, m_Values)
QIM_ARRAY_FIELD(Uint8, Data, m_Data)
QIM_FIELD(Ctr, Link, m_pLink)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(XmlTestNode, XContainer, &CLSID_XmlTestNode)

void QueueXmlTestClasses() { QimClass::QueueRegistration(XmlTestNode::GetClassObject()); }
