/*
 * Defines the ids, interface maps and class objects for the small classes the object tests share.
 * Nothing is registered here; a fixture queues the classes it needs. Each map drives
 * QueryInterface for its class, and a chain entry passes the lookup on to the base class's map.
 */
#include "tests/core/object/TestClasses.h"

QIM_DEFINE_GUID(IID_ITestA, 0x11111111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
QIM_DEFINE_GUID(IID_ITestB, 0x11111111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
QIM_DEFINE_GUID(IID_ITestC, 0x11111111, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3);
QIM_DEFINE_GUID(CLSID_TestTwoFaces, 0x22222222, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
QIM_DEFINE_GUID(CLSID_TestDerived, 0x22222222, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
QIM_DEFINE_GUID(CLSID_TestSingleton, 0x22222222, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3);
QIM_DEFINE_GUID(CLSID_TestFailingInit, 0x22222222, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4);
QIM_DEFINE_GUID(CLSID_TestChildOfFailing, 0x22222222, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5);

// Entry order matters: the first entry's part also answers IID_IUnknown. Here that is ITestA,
// while TestDerived lists ITestC first and so has a different identity from its base.
QIM_BEGIN_INTERFACE_MAP(TestTwoFaces)
QIM_INTERFACE_ENTRY(IID_ITestA, ITestA)
QIM_INTERFACE_ENTRY(IID_ITestB, ITestB)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestTwoFaces, TestTwoFaces, &CLSID_TestTwoFaces, kClassKindPlain, nullptr)

QIM_BEGIN_INTERFACE_MAP(TestDerived)
QIM_INTERFACE_ENTRY(IID_ITestC, ITestC)
QIM_CHAIN_ENTRY(TestTwoFaces)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestDerived, TestTwoFaces, &CLSID_TestDerived, kClassKindPlain, nullptr)

QIM_BEGIN_INTERFACE_MAP(TestSingleton)
QIM_INTERFACE_ENTRY(IID_ITestA, ITestA)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SINGLETON_CLASS(TestSingleton, TestSingleton, &CLSID_TestSingleton, nullptr)

static HRESULT FailingInit(QimClass*)
{
    // Counted before the result is chosen, so failed attempts are included.
    ++TestFailingInit::s_initCalls;
    return TestFailingInit::s_failInit ? E_FAIL : S_OK;
}
QIM_BEGIN_INTERFACE_MAP(TestFailingInit)
QIM_INTERFACE_ENTRY(IID_ITestA, ITestA)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestFailingInit, TestFailingInit, &CLSID_TestFailingInit, kClassKindPlain, &FailingInit)

QIM_BEGIN_INTERFACE_MAP(TestChildOfFailing)
QIM_CHAIN_ENTRY(TestFailingInit)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestChildOfFailing, TestFailingInit, &CLSID_TestChildOfFailing, kClassKindPlain, nullptr)
