/*
 * Defines four container classes for serialization tests, together with their class ids, field
 * tables and class objects. A field table ties a field name to a member and, where given, to a
 * default and to attributes that hold the schema version they apply from. One list macro is
 * expanded twice, first to implement the classes and then to queue their class objects for
 * registration, so a row added to the list reaches both places.
 */
#include "tests/core/serial/TestContainers.h"

QIM_DEFINE_GUID(CLSID_TestCtrBase, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
QIM_DEFINE_GUID(CLSID_TestCtrDerived, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
QIM_DEFINE_GUID(CLSID_TestCtrOther, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3);
QIM_DEFINE_GUID(CLSID_TestCtrVersioned, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);

namespace {
// The names stand in the order of the TestMode enumerators, so index 1 is kTestModeDynamic, and
// nullptr ends the list.
const char* const s_modeItems[] = {"kTestModeStatic", "kTestModeDynamic", "kTestModeFrozen", nullptr};
constexpr XFieldAttributeParam s_fromVersion2[] = {{"2", "FromVersion"}, {nullptr, nullptr}};
constexpr XFieldAttributeParam s_fromVersion3[] = {{"3", "FromVersion"}, {nullptr, nullptr}};
// Attributes nest: a row names the attribute and points to its parameter pairs, and both tables
// end with a null row.
constexpr XFieldAttribute s_schemaFrom3[] = {{"Schema", s_fromVersion3}, {nullptr, nullptr}};
constexpr XMath::XVector3f s_defaultPosition = {0, 0, -1};
constexpr XFieldAttribute s_obsoleteFrom2[] = {{"Obsolete", s_fromVersion2}, {nullptr, nullptr}};
}  // namespace

const XSubType g_SubType_TestMode = {"TestMode", nullptr, s_modeItems};

TestCtrBase::~TestCtrBase()
{
    if (m_pLink) m_pLink->Release();
}

void TestCtrBase::SetLink(TestCtrBase* p)
{
    // The new reference is taken before the old one is dropped. If p is already the link and this
    // is its only reference, the count goes 1, 2, 1 and never reaches 0.
    if (p) p->AddRef();
    TestCtrBase* old = m_pLink;
    m_pLink = p;
    if (old) old->Release();
}

// The defaults of Visible, Level, Score, Weight and Position repeat the member initializers in the
// class, so change both together. OldScore has a type and a name but no member.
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

QIM_BEGIN_FIELDS(TestCtrOther)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(TestCtrVersioned)
QIM_FIELD_EX(Int32, Extra, m_iExtra, 0, nullptr, s_schemaFrom3, 11)
QIM_END_FIELDS()

// The classes as a module lists them: class, parent, schema version, one row each ("OldScore"
// became obsolete with TestCtrBase's version 2, "Extra" came with TestCtrVersioned's 3).
#define TEST_CONTAINER_CLASSES(X)     \
    X(TestCtrVersioned, XContainer, 3) \
    X(TestCtrBase, XContainer, 2)      \
    X(TestCtrDerived, TestCtrBase, 0)  \
    X(TestCtrOther, XContainer, 0)

#define TEST_IMPLEMENT_CLASS(Class, Parent, version) \
    QIM_CONTAINER_MAP(Class, Parent)                  \
    QIM_IMPLEMENT_CONTAINER_CLASS_EX(Class, Parent, &CLSID_##Class, kClassKindContainer, &QimCreateContainer<Class>, \
                                     nullptr, version)
TEST_CONTAINER_CLASSES(TEST_IMPLEMENT_CLASS)

void QueueTestContainerClasses()
{
#define TEST_QUEUE_CLASS(Class, Parent, version) QimClass::QueueRegistration(Class::GetClassObject());
    TEST_CONTAINER_CLASSES(TEST_QUEUE_CLASS)
#undef TEST_QUEUE_CLASS
}
