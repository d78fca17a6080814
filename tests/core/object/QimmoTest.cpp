/*
 * Covers the Qimmo root object: its shared name strings, creation by class id, the order of its
 * class and type tables, and its map of services. The fixture queues the test classes, the root
 * then creates them by id, and live counts show whether a call left an object behind. Services are
 * reference counted, with the map holding one reference for each entry, and that decides when an
 * unused service may go. The service tests take their entries out again before they end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "tests/core/object/TestClasses.h"
#include "tests/support/TestEngine.h"

// Class ids whose unsigned byte order differs from their registration order, from the
// numeric order of Data1 and from a signed comparison of the bytes.
QIM_DEFINE_GUID(CLSID_TestOrderFirst, 0x00000100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7F);   // bytes 00 01 ...
// Differs from the first id only in the last byte. Compared as signed bytes, 0x80 would be -128
// and sort before 0x7F, which is 127; unsigned, it sorts after.
QIM_DEFINE_GUID(CLSID_TestOrderSecond, 0x00000100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80);  // ... 80 after 7F
// The smallest Data1 of the three, yet last in byte order: in little-endian memory 0x00000002
// starts with 02, while 0x00000100 starts with 00.
QIM_DEFINE_GUID(CLSID_TestOrderThird, 0x00000002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);      // bytes 02 00 ...
QIM_DEFINE_GUID(CLSID_TestChainService, 0x33333333, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);

namespace {

struct TestOrderFirst : QimObject<ITestB, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestOrderFirst)
public:
    int B() override { return 1; }
};
struct TestOrderSecond : QimObject<ITestB, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestOrderSecond)
public:
    int B() override { return 2; }
};
struct TestOrderThird : QimObject<ITestB, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestOrderThird)
public:
    int B() override { return 3; }
};

// A service that may hold the only outside reference to another.
struct TestChainService : QimObject<ITestB, QIM::OnHeap> {
    QIM_DECLARE_CLASS(TestChainService)
public:
    int B() override { return 4; }
    // An owning reference: it keeps the next service alive until this object is destroyed, and
    // then gives the reference back.
    QimPtr<IUnknown> next;
};

}  // namespace

QIM_BEGIN_INTERFACE_MAP(TestOrderFirst)
QIM_INTERFACE_ENTRY(IID_ITestB, ITestB)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestOrderFirst, TestOrderFirst, &CLSID_TestOrderFirst, kClassKindPlain, nullptr)
QIM_BEGIN_INTERFACE_MAP(TestOrderSecond)
QIM_INTERFACE_ENTRY(IID_ITestB, ITestB)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestOrderSecond, TestOrderSecond, &CLSID_TestOrderSecond, kClassKindPlain, nullptr)
QIM_BEGIN_INTERFACE_MAP(TestOrderThird)
QIM_INTERFACE_ENTRY(IID_ITestB, ITestB)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestOrderThird, TestOrderThird, &CLSID_TestOrderThird, kClassKindPlain, nullptr)
QIM_BEGIN_INTERFACE_MAP(TestChainService)
QIM_INTERFACE_ENTRY(IID_ITestB, ITestB)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS(TestChainService, TestChainService, &CLSID_TestChainService, kClassKindPlain, nullptr)

namespace {

// Service keys ordered so that a pass meets the end of the chain first.
QIM_DEFINE_GUID(GUID_TestServiceA, 0x44444444, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
// The keys differ only in their last byte, so byte order is A, B, C.
QIM_DEFINE_GUID(GUID_TestServiceB, 0x44444444, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2);
QIM_DEFINE_GUID(GUID_TestServiceC, 0x44444444, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3);
QIM_DEFINE_GUID(GUID_TestUnknown, 0x55555555, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);

class QimmoTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        // Queued as second, third, first, so a table that merely kept registration order would
        // fail the ordering test.
        QimClass::QueueRegistration(TestOrderSecond::GetClassObject());
        QimClass::QueueRegistration(TestOrderThird::GetClassObject());
        QimClass::QueueRegistration(TestOrderFirst::GetClassObject());
        QimClass::QueueRegistration(TestChainService::GetClassObject());
        QimClass::QueueRegistration(TestTwoFaces::GetClassObject());
    }
    // Fetched while the fixture object is being constructed, which is before SetUp runs.
    Qimmo* root = Qimmo::GetInstance();
};

TEST_F(QimmoTest, NamesAreSharedStrings)
{
    XString host;
    root->GetHostName(host);
    EXPECT_EQ(host, "localhost");
    XString app("Pellums");
    root->SetAppName(app);
    XString out;
    root->GetAppName(out);
    // Compares addresses, not text: equal pointers mean that neither the setter nor the getter
    // copied the characters.
    EXPECT_EQ(out.c_str(), app.c_str()) << "set and get share the buffer";
    root->GetAuxString(out);
    EXPECT_TRUE(out.IsEmpty());
    root->SetAuxString("aux");
    root->GetAuxString(out);
    EXPECT_EQ(out, "aux");
    root->SetAppName(XString());
}

TEST_F(QimmoTest, CreationByClassId)
{
    for (uint32_t i = 0; i < root->GetClassCount(); ++i) {
        QimClass* cls = root->GetClassAt(i);
        // A class without a factory cannot be created by id, so it is left out of the check.
        if (!cls->GetFactory()) continue;
        QimPtr<IUnknown> p = QimCreateInstance(*cls->GetClassId());
        EXPECT_NE(p.get(), nullptr) << cls->GetName();
    }
    QimPtr<IUnknown> made = QimCreateInstance(CLSID_TestTwoFaces);
    EXPECT_NE(made.get(), nullptr);
    EXPECT_EQ(QimCreateInstance(GUID_TestUnknown), nullptr);
    // Any non-null value will do; pointing at itself makes it visible that the failing call clears
    // the output.
    void* out = &out;
    EXPECT_EQ(root->CreateInstanceAs(GUID_TestUnknown, IID_ITestA, &out), E_FAIL);
    EXPECT_EQ(out, nullptr);
}

TEST_F(QimmoTest, CreateInstanceAsAMissingInterfaceLeavesNothingBehind)
{
    QimClass* cls = TestOrderFirst::GetClassObject();
    const uint32_t live = cls->GetLiveCount();
    void* out = &out;
    // The class exists but does not offer ITestA. The object made for the query has to be
    // destroyed again, hence the unchanged live count below.
    EXPECT_EQ(root->CreateInstanceAs(CLSID_TestOrderFirst, IID_ITestA, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(cls->GetLiveCount(), live);
    EXPECT_EQ(root->CreateInstanceAs(CLSID_TestOrderFirst, IID_ITestB, &out), S_OK);
    EXPECT_EQ(cls->GetLiveCount(), live + 1);
    // The caller receives exactly one reference, so a single Release brings the live count back.
    static_cast<ITestB*>(out)->Release();
    EXPECT_EQ(cls->GetLiveCount(), live);
}

TEST_F(QimmoTest, TablesWalkInUnsignedByteOrder)
{
    std::vector<const GUID*> classIds;
    for (uint32_t i = 0; i < root->GetClassCount(); ++i) classIds.push_back(root->GetClassAt(i)->GetClassId());
    // Strictly less also rules out two entries with the same id.
    for (size_t i = 1; i < classIds.size(); ++i) EXPECT_LT(std::memcmp(classIds[i - 1], classIds[i], 16), 0) << i;
    std::vector<const GUID*> ours;
    for (const GUID* g : classIds)
        if (*g == CLSID_TestOrderFirst || *g == CLSID_TestOrderSecond || *g == CLSID_TestOrderThird) ours.push_back(g);
    // Compares pointers, so the table must hand back the very GUID objects the classes were
    // implemented with, not copies.
    EXPECT_EQ(ours, (std::vector<const GUID*>{&CLSID_TestOrderFirst, &CLSID_TestOrderSecond, &CLSID_TestOrderThird}));

    std::vector<const XBase::TypeInfo*> types;
    for (uint32_t i = 0; i < root->GetTypeCount(); ++i) {
        XBase::TypeInfo* t = root->GetTypeAt(i);
        if (t == TestOrderFirst::GetClassObject() || t == TestOrderSecond::GetClassObject() ||
            t == TestOrderThird::GetClassObject())
            types.push_back(t);
    }
    // The type table must give the three classes in the same order as the class table, although it
    // is walked separately.
    EXPECT_EQ(types, (std::vector<const XBase::TypeInfo*>{TestOrderFirst::GetClassObject(), TestOrderSecond::GetClassObject(),
                                                          TestOrderThird::GetClassObject()}));
    // An index equal to the count is one past the last entry and yields null.
    EXPECT_EQ(root->GetClassAt(root->GetClassCount()), nullptr);
}

TEST_F(QimmoTest, ReleaseServiceIfUnused)
{
    QimClass* cls = TestChainService::GetClassObject();
    IUnknown* alone = QimCreateInstance(CLSID_TestChainService);
    // The new object has count 0, so the map's reference becomes its only one. That makes it
    // unused, and the release below destroys it.
    root->RegisterService(GUID_TestServiceA, alone);
    EXPECT_EQ(root->GetService(GUID_TestServiceA), alone);
    EXPECT_EQ(root->ReleaseServiceIfUnused(GUID_TestServiceA), S_OK);
    EXPECT_EQ(cls->GetLiveCount(), 0u);
    EXPECT_EQ(root->ReleaseServiceIfUnused(GUID_TestServiceA), E_FAIL) << "gone from the map";

    QimPtr<IUnknown> held = QimCreateInstance(CLSID_TestChainService);
    root->RegisterService(GUID_TestServiceB, held);
    // With held as a second owner the service counts as used: the call returns S_FALSE and the
    // entry stays in the map.
    EXPECT_EQ(root->ReleaseServiceIfUnused(GUID_TestServiceB), S_FALSE);
    // AddRef returns the count before the call, so 2 means one reference from the map and one from
    // held.
    EXPECT_EQ(held->AddRef(), 2u) << "count unchanged: the map's and ours";
    held->Release();
    root->UnregisterService(GUID_TestServiceB, held);
}

TEST_F(QimmoTest, ReleaseUnusedServicesUndoesAChainOverRepeatedPasses)
{
    QimClass* cls = TestChainService::GetClassObject();
    // head -> middle -> tail; the walk meets the tail first and the head last.
    auto* tail = static_cast<TestChainService*>(QimNewObject<TestChainService>());
    auto* middle = static_cast<TestChainService*>(QimNewObject<TestChainService>());
    auto* head = static_cast<TestChainService*>(QimNewObject<TestChainService>());
    // Middle and tail now have two owners each once registered, the map and their predecessor,
    // while head has only the map.
    middle->next = static_cast<ITestB*>(tail);
    head->next = static_cast<ITestB*>(middle);
    root->RegisterService(GUID_TestServiceA, static_cast<ITestB*>(tail));
    root->RegisterService(GUID_TestServiceB, static_cast<ITestB*>(middle));
    root->RegisterService(GUID_TestServiceC, static_cast<ITestB*>(head));
    QimPtr<IUnknown> kept = QimCreateInstance(CLSID_TestChainService);
    root->RegisterService(GUID_TestUnknown, kept);
    EXPECT_EQ(cls->GetLiveCount(), 4u);
    // Walking A, B, C, the first pass finds only head at count 1. Destroying it drops middle to 1,
    // the second pass frees middle, and the third frees tail. A single pass would leave two of the
    // chain alive, so the call has to repeat until nothing more goes.
    EXPECT_EQ(root->ReleaseUnusedServices(), S_OK);
    EXPECT_EQ(cls->GetLiveCount(), 1u) << "the chain is gone, the service held outside stays";
    EXPECT_EQ(root->GetService(GUID_TestUnknown), kept.get());
    // Removes the map's reference, leaving kept as the last owner.
    root->UnregisterService(GUID_TestUnknown, kept);
}

}  // namespace
