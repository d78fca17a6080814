/*
 * Defines container classes that tests use as known subjects for the object system: class ids,
 * field tables with defaults and attributes, and the class objects built from them. TestCtrDerived
 * builds on TestCtrBase, while the other two sit directly on XContainer. QueueTestContainerClasses
 * hands the class objects to QimClass for registration.
 */
#include "TestContainers.h"

QIM_DEFINE_GUID(CLSID_TestCtrBase, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
QIM_DEFINE_GUID(CLSID_TestCtrDerived, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
QIM_DEFINE_GUID(CLSID_TestCtrOther, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3);
QIM_DEFINE_GUID(CLSID_TestCtrVersioned, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);

namespace {
const char* const s_modeItems[] = {"kTestModeStatic", "kTestModeDynamic", "kTestModeFrozen", nullptr};
// The version is text and comes before the parameter name; the pair of nulls ends the list. The
// attribute lists below nest these lists and end the same way.
constexpr XFieldAttributeParam s_fromVersion2[] = {{"2", "FromVersion"}, {nullptr, nullptr}};
constexpr XFieldAttributeParam s_fromVersion3[] = {{"3", "FromVersion"}, {nullptr, nullptr}};
constexpr XFieldAttribute s_schemaFrom3[] = {{"Schema", s_fromVersion3}, {nullptr, nullptr}};
// The field table takes this default by address, so it needs static storage and must not become a
// local.
constexpr XMath::XVector3f s_defaultPosition = {0, 0, -1};
constexpr XFieldAttribute s_obsoleteFrom2[] = {{"Obsolete", s_fromVersion2}, {nullptr, nullptr}};
}  // namespace

const XSubType g_SubType_TestMode = {"TestMode", nullptr, s_modeItems};

// Gives back the one reference that SetLink took on the current link.
TestCtrBase::~TestCtrBase()
{
    if (m_pLink) m_pLink->Release();
}

void TestCtrBase::SetLink(TestCtrBase* p)
{
    // Take the new reference before dropping the old one. If p is already the link and holds its
    // last reference, releasing first would destroy the object about to be stored.
    if (p) p->AddRef();
    TestCtrBase* old = m_pLink;
    m_pLink = p;
    if (old) old->Release();
}

// The last value of a plain row is its default, such as 7 for Level. OldScore names no member: the
// field stays declared without storage behind it.
QIM_BEGIN_FIELDS(TestCtrBase)
QIM_FIELD(Bool, Visible, m_bVisible, true)
QIM_FIELD(Uint8, Level, m_uLevel, 7)
QIM_FIELD(Int32, Score, m_iScore, -5)
QIM_FIELD(Float32, Weight, m_fWeight, 1.5f)
QIM_FIELD(String, Name, m_Name, "nobody")
QIM_FIELD(Ctr, Link, m_pLink)
QIM_FIELD(Vector3f, Position, m_Position, &s_defaultPosition)
QIM_FIELD_EX(Uint32, Handle, m_uHandle, kFieldFlagTransient, nullptr, nullptr)
QIM_OBSOLETE_FIELD(Int32, OldScore, s_obsoleteFrom2)
QIM_END_FIELDS()
QIM_BEGIN_INTERFACE_MAP(TestCtrBase)
QIM_CHAIN_ENTRY(XContainer)
QIM_END_INTERFACE_MAP()
// Version 2: "OldScore" became obsolete with it.
QIM_IMPLEMENT_CONTAINER_CLASS_EX(TestCtrBase, XContainer, &CLSID_TestCtrBase, kClassKindContainer,
                                 &QimCreateContainer<TestCtrBase>, nullptr, 2)

QIM_BEGIN_FIELDS(TestCtrDerived)
QIM_ENUM_FIELD(Mode, m_mode, &g_SubType_TestMode, kTestModeDynamic)
QIM_FIELD(Color4ub, Tint, m_Tint)
QIM_FIELD(Pointer, Cookie, m_pCookie)
QIM_ARRAY_FIELD(Uint16, Indices, m_Indices)
QIM_ARRAY_FIELD(Uint8, Data, m_Data)
QIM_ARRAY_FIELD(Ctr, Children, m_Children)
QIM_ARRAY_FIELD(Interface, Parts, m_Parts)
QIM_ARRAY_FIELD(String, Names, m_Names)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(TestCtrDerived, TestCtrBase, &CLSID_TestCtrDerived)

QIM_BEGIN_FIELDS(TestCtrOther)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(TestCtrOther, XContainer, &CLSID_TestCtrOther)

QIM_BEGIN_FIELDS(TestCtrVersioned)
QIM_FIELD_EX(Int32, Extra, m_iExtra, 0, nullptr, s_schemaFrom3, 11)
QIM_END_FIELDS()
QIM_BEGIN_INTERFACE_MAP(TestCtrVersioned)
QIM_CHAIN_ENTRY(XContainer)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CONTAINER_CLASS_EX(TestCtrVersioned, XContainer, &CLSID_TestCtrVersioned, kClassKindContainer,
                                 &QimCreateContainer<TestCtrVersioned>, nullptr, 3)

void QueueTestContainerClasses()
{
    QimClass::QueueRegistration(TestCtrVersioned::GetClassObject());
    QimClass::QueueRegistration(TestCtrBase::GetClassObject());
    QimClass::QueueRegistration(TestCtrDerived::GetClassObject());
    QimClass::QueueRegistration(TestCtrOther::GetClassObject());
}
