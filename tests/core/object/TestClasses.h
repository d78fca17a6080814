// Small classes that exercise the object layer and the class registry.
#pragma once
#include "src/core/object/QimClass.h"

QIM_DECLARE_GUID(IID_ITestA);
QIM_DECLARE_GUID(IID_ITestB);
QIM_DECLARE_GUID(IID_ITestC);
QIM_DECLARE_GUID(CLSID_TestTwoFaces);
QIM_DECLARE_GUID(CLSID_TestDerived);
QIM_DECLARE_GUID(CLSID_TestSingleton);
QIM_DECLARE_GUID(CLSID_TestFailingInit);
QIM_DECLARE_GUID(CLSID_TestChildOfFailing);

struct ITestA : IXTypedObject {
    virtual int A() = 0;
};
struct ITestB : IUnknown {
    virtual int B() = 0;
};
struct ITestC : IUnknown {
    virtual int C() = 0;
};

// Answers ITestA (its identity) and ITestB.
class TestTwoFaces : public QimObject<ITestA, QIM::OnHeap>, public ITestB {
    QIM_DECLARE_CLASS(TestTwoFaces)
public:
    int A() override { return 1; }
    int B() override { return 2; }
};

// Adds ITestC and chains into the base class's map.
class TestDerived : public TestTwoFaces, public ITestC {
    QIM_DECLARE_CLASS(TestDerived)
public:
    int C() override { return 3; }
};

class TestSingleton : public QimObject<ITestA, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestSingleton)
public:
    int A() override { return 7; }
};

// Its class's init hook fails while s_failInit is set.
class TestFailingInit : public QimObject<ITestA, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestFailingInit)
public:
    int A() override { return 9; }
    static inline bool s_failInit = true;
    static inline int s_initCalls = 0;
};

// A class whose parent's init hook fails.
class TestChildOfFailing : public TestFailingInit {
    QIM_DECLARE_CLASS(TestChildOfFailing)
};
