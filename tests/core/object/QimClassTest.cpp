/*
 * Follows class objects through their life: queued, registered, initialised with their parents,
 * used to create instances, and reset when the engine stops. QueueRegistration only notes a class,
 * RegisterQueued puts it on the registered list, and Initialise moves it to the initialised list
 * and tells the observers. The class objects are static and shared by the tests, while the
 * EngineTest fixture and the last test surround them with an engine. Most checks look at list
 * order, at flags and at the count of live instances.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "tests/core/object/TestClasses.h"
#include "tests/support/TestEngine.h"

namespace {

std::vector<QimClass*> RegisteredList()
{
    std::vector<QimClass*> v;
    for (QimClass* c = QimClass::GetFirstRegistered(); c; c = c->GetNextRegistered()) v.push_back(c);
    return v;
}

// The initialised list is followed through GetNextRegistered as well. The count should be 0 or 1;
// 2 would mean that a class was linked in twice.
int CountOnInitialisedList(const QimClass* cls)
{
    int n = 0;
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered()) n += c == cls;
    return n;
}

// Lives on the stack, so the reference counts are constants and Release never deletes. It has to
// be taken off the observer list before its scope ends.
class Observer : public QimObject<IXQimClassObserver, QIM::OnStackNoRefCnt> {
public:
    HRESULT QueryInterface(const GUID&, void** ppOut) override
    {
        *ppOut = nullptr;
        return E_NOINTERFACE;
    }
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }
    void OnNewClass(const QimClass* c) override { seen.push_back(c); }
    void OnClassReserved(const QimClass*) override {}
    std::vector<const QimClass*> seen;
};

// has_slots disconnects in its destructor, so a listener may simply go out of scope.
class Listener : public sigslot::has_slots<> {
public:
    void OnInitialised(const QimClass* c) { seen.push_back(c); }
    std::vector<const QimClass*> seen;
};

using QimClassTest = EngineTest;

TEST_F(QimClassTest, QueuedClassesRegisterInFrontMostRecentFirst)
{
    // The engine may already have registered classes, so the new ones are checked against this
    // starting list.
    std::vector<QimClass*> before = RegisteredList();
    QimClass* a = TestTwoFaces::GetClassObject();
    QimClass* b = TestDerived::GetClassObject();
    EXPECT_EQ(QimClass::QueueRegistration(a), a);
    QimClass::QueueRegistration(b);
    QimClass::QueueRegistration(a);  // already queued: no second entry
    ASSERT_EQ(QimClass::RegisterQueued(), S_OK);
    std::vector<QimClass*> after = RegisteredList();
    // The class queued last ends up in front, followed by the earlier one and then everything that
    // was there before.
    std::vector<QimClass*> expected = {b, a};
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(a->GetFlags() & kClassRegistered);
    EXPECT_EQ(Qimmo::GetInstance()->FindClass(CLSID_TestDerived), b);
    EXPECT_EQ(Qimmo::GetInstance()->FindType(CLSID_TestDerived), b);
    EXPECT_EQ(QimClass::RegisterQueued(), S_OK) << "an empty queue";
}

TEST_F(QimClassTest, ParentsInitialiseFirstAndObserversHearOnce)
{
    QimClass::QueueRegistration(TestTwoFaces::GetClassObject());
    QimClass::QueueRegistration(TestDerived::GetClassObject());
    QimClass::RegisterQueued();
    Observer observer;
    Listener listener;
    QimClass::AddClassObserver(&observer);
    QimClass::GetInitialisedSignal().connect(&listener, &Listener::OnInitialised);

    QimClass* parent = TestTwoFaces::GetClassObject();
    QimClass* child = TestDerived::GetClassObject();
    // Only the child is asked for; its parent, TestTwoFaces, is initialised on the way and
    // reported first.
    ASSERT_EQ(QimClass::Initialise(child), S_OK);
    EXPECT_TRUE(parent->IsInitialised());
    EXPECT_TRUE(child->IsInitialised());
    std::vector<const QimClass*> order = {parent, child};
    EXPECT_EQ(observer.seen, order);
    EXPECT_EQ(listener.seen, order);
    // New entries go to the front, so the child, finished last, heads the list.
    EXPECT_EQ(QimClass::GetFirstInitialised(), child);
    EXPECT_EQ(QimClass::Initialise(child), S_OK);
    EXPECT_EQ(observer.seen.size(), 2u) << "a second call does nothing";
    QimClass::RemoveClassObserver(&observer);
}

TEST_F(QimClassTest, InitialiseAllEmptiesTheRegisteredList)
{
    // The child is queued first here, so the parent is in front on the registered list; each must
    // still end up on the initialised list exactly once.
    QimClass::QueueRegistration(TestDerived::GetClassObject());
    QimClass::QueueRegistration(TestTwoFaces::GetClassObject());
    QimClass::RegisterQueued();
    EXPECT_EQ(QimClass::InitialiseAll(), S_OK);
    EXPECT_EQ(QimClass::GetFirstRegistered(), nullptr);
    EXPECT_EQ(CountOnInitialisedList(TestTwoFaces::GetClassObject()), 1);
    EXPECT_EQ(CountOnInitialisedList(TestDerived::GetClassObject()), 1);
}

TEST_F(QimClassTest, FailingInitHookIsRetriedAndMakesNoInstances)
{
    QimClass* cls = TestFailingInit::GetClassObject();
    QimClass::QueueRegistration(cls);
    QimClass::RegisterQueued();
    TestFailingInit::s_failInit = true;
    // The hook's call count is static, so it starts again at 0 to make the totals 2 and 3 below
    // exact.
    TestFailingInit::s_initCalls = 0;

    EXPECT_EQ(QimClass::Initialise(cls), E_FAIL);
    EXPECT_FALSE(cls->IsInitialised());
    // A class whose hook failed is moved to the initialised list all the same, without the
    // initialised flag. List membership alone therefore doesn't mean that a class is ready.
    EXPECT_EQ(CountOnInitialisedList(cls), 1);
    EXPECT_EQ(QimCreateInstance(CLSID_TestFailingInit), nullptr) << "no half-initialised objects";
    // Creating an instance tried the hook again: one call from Initialise, one from here.
    EXPECT_EQ(TestFailingInit::s_initCalls, 2);
    EXPECT_EQ(cls->GetLiveCount(), 0u);
    EXPECT_EQ(CountOnInitialisedList(cls), 1);

    TestFailingInit::s_failInit = false;
    // The third try succeeds, and the class keeps its single place on the list.
    QimPtr<IUnknown> obj = QimCreateInstance(CLSID_TestFailingInit);
    EXPECT_TRUE(obj);
    EXPECT_TRUE(cls->IsInitialised());
    EXPECT_EQ(TestFailingInit::s_initCalls, 3);
    EXPECT_EQ(CountOnInitialisedList(cls), 1);
    TestFailingInit::s_failInit = true;
}

TEST_F(QimClassTest, InitialiseAllEndsWhenAParentFails)
{
    QimClass* parent = TestFailingInit::GetClassObject();
    QimClass* child = TestChildOfFailing::GetClassObject();
    QimClass::QueueRegistration(parent);
    QimClass::QueueRegistration(child);
    QimClass::RegisterQueued();
    TestFailingInit::s_failInit = true;
    // Failures of single classes don't show in the result. They must leave the registered list
    // too, or a loop that runs until it is empty would never end.
    EXPECT_EQ(QimClass::InitialiseAll(), S_OK);
    EXPECT_EQ(QimClass::GetFirstRegistered(), nullptr);
    EXPECT_FALSE(child->IsInitialised());
    // The child moved over although its parent failed, and it waits there uninitialised.
    EXPECT_EQ(CountOnInitialisedList(child), 1);
    EXPECT_EQ(CountOnInitialisedList(parent), 1);
    EXPECT_EQ(QimCreateInstance(CLSID_TestChildOfFailing), nullptr);

    TestFailingInit::s_failInit = false;
    QimPtr<IUnknown> obj = QimCreateInstance(CLSID_TestChildOfFailing);
    EXPECT_TRUE(obj) << "the next creation initialises parent and child";
    EXPECT_TRUE(child->IsInitialised());
    EXPECT_EQ(CountOnInitialisedList(child), 1);
    TestFailingInit::s_failInit = true;
}

TEST_F(QimClassTest, FindByNameLooksAtInitialisedClassesFirst)
{
    QimClass::QueueRegistration(TestTwoFaces::GetClassObject());
    QimClass::QueueRegistration(TestDerived::GetClassObject());
    QimClass::RegisterQueued();
    QimClass::Initialise(TestTwoFaces::GetClassObject());
    // With 1 as second argument only initialised classes are searched; with 0 the registered ones
    // are searched too.
    EXPECT_EQ(QimClass::FindByName("TestTwoFaces", 1), TestTwoFaces::GetClassObject());
    EXPECT_EQ(QimClass::FindByName("TestDerived", 1), nullptr) << "registered only";
    EXPECT_EQ(QimClass::FindByName("TestDerived", 0), TestDerived::GetClassObject());
    EXPECT_EQ(QimClass::FindByName("testderived", 0), nullptr) << "exact names";
    EXPECT_EQ(QimClass::FindByName(nullptr, 0), nullptr);
    EXPECT_EQ(Qimmo::GetInstance()->FindClassByName("TestDerived"), TestDerived::GetClassObject());
}

TEST_F(QimClassTest, SingletonIsRecreatedAfterItsLastRelease)
{
    QimClass* cls = TestSingleton::GetClassObject();
    QimClass::QueueRegistration(cls);
    QimClass::RegisterQueued();
    Qimmo* root = Qimmo::GetInstance();

    // A raw pointer that holds no reference: the service map has the only one. Once the service is
    // released below, first dangles and must not be used.
    IUnknown* first = QimCreateInstance(CLSID_TestSingleton);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QimCreateInstance(CLSID_TestSingleton), first);
    EXPECT_EQ(cls->GetLiveCount(), 1u);
    EXPECT_EQ(root->GetService(CLSID_TestSingleton), first) << "registered as the service";
    EXPECT_EQ(root->ReleaseServiceIfUnused(CLSID_TestSingleton), S_OK);
    EXPECT_EQ(cls->GetLiveCount(), 0u);

    // QimPtr holds a reference of its own, so this time the map is not the sole owner and the
    // release returns S_FALSE.
    QimPtr<IUnknown> second = QimCreateInstance(CLSID_TestSingleton);
    ASSERT_TRUE(second);
    EXPECT_EQ(cls->GetLiveCount(), 1u);
    EXPECT_EQ(root->ReleaseServiceIfUnused(CLSID_TestSingleton), S_FALSE) << "held outside the map too";
    EXPECT_EQ(cls->GetLiveCount(), 1u);
    second = nullptr;
    EXPECT_EQ(cls->GetLiveCount(), 1u) << "the service map still holds it";
}

TEST_F(QimClassTest, ObserverAddedTwiceIsRemovedTwice)
{
    Observer observer, other;
    QimClass::AddClassObserver(&observer);
    QimClass::AddClassObserver(&other);
    QimClass::AddClassObserver(&observer);
    // One call removes both entries of this observer and leaves the other one in place, as the
    // checks on seen show.
    QimClass::RemoveClassObserver(&observer);
    QimClass::QueueRegistration(TestTwoFaces::GetClassObject());
    QimClass::RegisterQueued();
    QimClass::Initialise(TestTwoFaces::GetClassObject());
    EXPECT_TRUE(observer.seen.empty());
    EXPECT_EQ(other.seen.size(), 1u);
    // other is still on the list and about to go out of scope.
    QimClass::RemoveAllClassObservers();
}

TEST_F(QimClassTest, ClassObjectAnswersThePublisherInterfaces)
{
    QimClass* cls = QimClass::GetClassObject();
    EXPECT_EQ(cls->GetKind(), kClassKindClassObject);
    // The class of classes is its own parent, so a walk up the parents can't rely on reaching null
    // here.
    EXPECT_EQ(cls->GetParent(), cls);
    EXPECT_STREQ(cls->GetName(), "QimClass");
    void* out = nullptr;
    ASSERT_EQ(cls->QueryInterface(IID_IXCallbackPublisher, &out), S_OK);
    // Cast first, because the interface part of the object may lie at another address than the
    // object itself.
    EXPECT_EQ(out, static_cast<IXCallbackPublisher*>(cls));
    auto* pub = static_cast<IXCallbackPublisher*>(out);
    EXPECT_EQ(pub->Publish(1, 2), E_FAIL);
    EXPECT_EQ(pub->GetPublisherId(), nullptr);
    EXPECT_EQ(pub->SetCallback(nullptr), S_OK);
    ASSERT_EQ(cls->QueryInterface(IID_IXPublisher, &out), S_OK);
    // The base interface is answered with the same pointer as the derived one.
    EXPECT_EQ(out, static_cast<IXCallbackPublisher*>(cls));
    // Class objects aren't counted: both calls return 1, and Release doesn't destroy anything.
    EXPECT_EQ(cls->AddRef(), 1);
    EXPECT_EQ(cls->Release(), 1);
}

// Not a fixture test: it drives the engine's life cycle itself.
TEST(QimEngineLifeCycle, ShutDownLeavesAFreshStart)
{
    // The class objects outlive the engine. The second round works only if the first shut-down
    // cleared their flags and emptied both lists.
    for (int round = 0; round < 2; ++round) {
        StartTestEngine();
        QimClass::QueueRegistration(TestTwoFaces::GetClassObject());
        QimClass::RegisterQueued();
        QimClass::InitialiseAll();
        EXPECT_TRUE(Qimmo::Exists());
        QimClass* cls = TestTwoFaces::GetClassObject();
        EXPECT_TRUE(cls->IsInitialised());
        {
            // Held in an inner scope so that the instance is gone before the engine stops.
            QimPtr<IUnknown> obj = QimCreateInstance(CLSID_TestTwoFaces);
            EXPECT_TRUE(obj) << "round " << round;
        }
        StopTestEngine();
        EXPECT_FALSE(Qimmo::Exists());
        EXPECT_EQ(cls->GetFlags() & (kClassInitialised | kClassRegistered), 0u);
        EXPECT_EQ(QimClass::GetFirstInitialised(), nullptr);
        EXPECT_EQ(QimClass::GetFirstRegistered(), nullptr);
    }
}

}  // namespace
