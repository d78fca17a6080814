/*
 * Pins down the object layer's contract: interface lookup through maps and chains, COM identity,
 * reference counting, the per-class list of live instances and self-assignment of QimPtr. Objects
 * come from QimCreateInstance by class id, which works because the fixture queues their classes
 * first. Counts follow one convention throughout: AddRef returns the count before the call,
 * Release the count after it. Live counts are compared with a value taken at the start of the
 * test.
 */
#include <gtest/gtest.h>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "tests/core/object/TestClasses.h"
#include "tests/support/TestEngine.h"

namespace {

class QimObjectTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QimClass::QueueRegistration(TestTwoFaces::GetClassObject());
        QimClass::QueueRegistration(TestDerived::GetClassObject());
    }
};

TEST_F(QimObjectTest, QueryInterfaceOverTheMapAndItsChain)
{
    QimPtr<IUnknown> obj = QimCreateInstance(CLSID_TestDerived);
    ASSERT_TRUE(obj);

    void* out = reinterpret_cast<void*>(1);
    // Own map entry.
    ASSERT_EQ(obj->QueryInterface(IID_ITestC, &out), S_OK);
    EXPECT_EQ(static_cast<ITestC*>(out)->C(), 3);
    // Each successful QueryInterface added a reference; without this Release the object would
    // outlive obj.
    static_cast<ITestC*>(out)->Release();
    // Found through the chain entry in the base class's map.
    ASSERT_EQ(obj->QueryInterface(IID_ITestB, &out), S_OK);
    EXPECT_EQ(static_cast<ITestB*>(out)->B(), 2);
    static_cast<ITestB*>(out)->Release();
    ASSERT_EQ(obj->QueryInterface(IID_ITestA, &out), S_OK);
    EXPECT_EQ(static_cast<ITestA*>(out)->A(), 1);
    // Asked through an interface inherited from TestTwoFaces, the object still reports its most
    // derived class.
    EXPECT_EQ(static_cast<ITestA*>(out)->GetClass(), TestDerived::GetClassObject());
    static_cast<ITestA*>(out)->Release();
    // Unknown IID: E_NOINTERFACE with the output cleared.
    out = reinterpret_cast<void*>(1);
    // The output is preset to a non-null value, so the null check that follows proves that the
    // failing call wrote it.
    EXPECT_EQ(obj->QueryInterface(IID_IXPublisher, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // Null output.
    EXPECT_EQ(obj->QueryInterface(IID_ITestA, nullptr), E_POINTER);
}

TEST_F(QimObjectTest, IUnknownIsThePartOfTheFirstMapEntry)
{
    QimPtr<IUnknown> two = QimCreateInstance(CLSID_TestTwoFaces);
    ASSERT_TRUE(two);
    // TestTwoFaces contains IUnknown twice, through ITestA and through ITestB, so a direct cast
    // from IUnknown would be ambiguous. The route goes through ITestA, the part the factory
    // returned.
    auto* object = static_cast<TestTwoFaces*>(static_cast<ITestA*>(two.get()));
    void* out = nullptr;
    // AddRef returns the old count, so this pair reads it without changing it: with only the smart
    // pointer holding the object, before is 1 and the query below raises the count to 2.
    uint16_t before = object->AddRef();
    object->Release();
    ASSERT_EQ(two->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<ITestA*>(object));
    EXPECT_EQ(object->m_uRefCount, before + 1) << "one reference added";
    static_cast<IUnknown*>(out)->Release();

    // A derived class whose map starts with its own entry: that part is the identity.
    QimPtr<IUnknown> derived = QimCreateInstance(CLSID_TestDerived);
    void* c = nullptr;
    ASSERT_EQ(derived->QueryInterface(IID_ITestC, &c), S_OK);
    ASSERT_EQ(derived->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, c);
    EXPECT_EQ(out, derived.get()) << "the factory hands out the identity";
    static_cast<IUnknown*>(out)->Release();
    static_cast<IUnknown*>(c)->Release();
}

TEST_F(QimObjectTest, CountsAndTheLiveList)
{
    QimClass* cls = TestTwoFaces::GetClassObject();
    uint32_t live = cls->GetLiveCount();
    // Raw pointers on purpose: a QimPtr would add a reference and hide the initial count of 0.
    IUnknown* a = QimCreateInstance(CLSID_TestTwoFaces);
    IUnknown* b = QimCreateInstance(CLSID_TestTwoFaces);
    ASSERT_TRUE(a && b);
    auto base = [](IUnknown* p) -> QimObjectBase* { return static_cast<TestTwoFaces*>(static_cast<ITestA*>(p)); };
    EXPECT_EQ(cls->GetLiveCount(), live + 2);
    EXPECT_EQ(QimClass::GetFirstInstance(cls), base(b)) << "most recent first";
    EXPECT_EQ(QimClass::GetNextInstance(cls, base(b)), base(a));

    EXPECT_EQ(a->AddRef(), 0) << "a new object has count 0";
    EXPECT_EQ(b->AddRef(), 0);
    // For b the calls run 0 to 1 (returns 0), 1 to 2 (returns 1), 2 to 1 (returns 1), 1 to 0
    // (returns 0), and the last one destroys it.
    EXPECT_EQ(b->AddRef(), 1);
    EXPECT_EQ(b->Release(), 1);
    EXPECT_EQ(b->Release(), 0) << "the release that reaches 0 returns 0";
    EXPECT_EQ(cls->GetLiveCount(), live + 1);
    EXPECT_EQ(QimClass::GetFirstInstance(cls), base(a));
    // b stood in front of a, so destroying it must unlink it and leave a as the head with no
    // predecessor.
    EXPECT_EQ(base(a)->m_pPrevInstance, nullptr);
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(cls->GetLiveCount(), live);
}

TEST_F(QimObjectTest, ConstructionSetsTheChangedFlag)
{
    QimPtr<IUnknown> obj = QimCreateInstance(CLSID_TestTwoFaces);
    auto* p = static_cast<TestTwoFaces*>(static_cast<ITestA*>(obj.get()));
    EXPECT_EQ(p->m_uFlags, kQimChangedFlag);
    EXPECT_EQ(p->m_uId, 0);
}

TEST_F(QimObjectTest, QimPtrSelfAssignmentKeepsTheObject)
{
    QimClass* cls = TestTwoFaces::GetClassObject();
    uint32_t live = cls->GetLiveCount();
    QimPtr<IUnknown> p = QimCreateInstance(CLSID_TestTwoFaces);
    // The pointer holds the only reference, so an assignment that released the old object before
    // adding to the new one would destroy it here.
    p = p.get();
    QimPtr<IUnknown>& alias = p;
    p = alias;
    EXPECT_EQ(cls->GetLiveCount(), live + 1);
    QimPtr<IUnknown> q = p;
    p = nullptr;
    EXPECT_EQ(cls->GetLiveCount(), live + 1) << "q still holds it";
    q = nullptr;
    EXPECT_EQ(cls->GetLiveCount(), live);
}

}  // namespace
