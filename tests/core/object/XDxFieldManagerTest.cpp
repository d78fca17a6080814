/*
 * Tests a manager that gives objects extra fields at run time. The values lie in records kept by
 * the manager, while an object carries just the index of its record in its flags. The descriptors
 * returned by the Add calls read and write the values, and a record is made at the first write.
 * The fixture takes the manager by its class id; impl points to the same object and gives access
 * to record sizes and bytes, which the tests read through the concrete class.
 */
#include <gtest/gtest.h>

#include <vector>

#include "src/core/object/QimPtr.h"
#include "src/core/object/Qimmo.h"
#include "src/core/object/XDxFieldManager.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "tests/core/object/TestClasses.h"
#include "tests/support/TestEngine.h"

namespace {

using Object = QimPtr<TestTwoFaces>;

Object NewObject() { return Object(QimNewObject<TestTwoFaces>()); }

// The low 16 bits of the flags hold the record's index. 0 means that the object has no record, so
// the indexes in use run from 1 to 65535.
uint32_t RecordIndex(const QimObjectBase* p) { return p->m_uFlags & 0xFFFF; }

class XDxFieldManagerTest : public EngineTest {
protected:
    void QueueTestClasses() override { QimClass::QueueRegistration(TestTwoFaces::GetClassObject()); }
    void SetUp() override
    {
        EngineTest::SetUp();
        // p is not released: the pointer from QimCreateInstance brings no reference that the
        // caller must give back. The reference that keeps the manager is the one QueryInterface
        // puts into manager.
        IUnknown* p = QimCreateInstance(CLSID_XDxFieldManager);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->QueryInterface(IID_IXDxFieldManager, reinterpret_cast<void**>(manager.Receive())), S_OK);
        // impl holds no reference, so it may be used only as long as manager holds the object.
        impl = static_cast<XDxFieldManager*>(manager.get());
    }
    void TearDown() override
    {
        // Let go before the base class tears down, in the reverse order of SetUp.
        manager = nullptr;
        EngineTest::TearDown();
    }
    uint32_t RecordSize(const QimObjectBase* p)
    {
        uint32_t size = 0;
        impl->GetRecordData(p, &size);
        return size;
    }
    QimPtr<IXDxFieldManager> manager;
    XDxFieldManager* impl = nullptr;
};

TEST_F(XDxFieldManagerTest, FieldsAreLaidOutByAlignmentInCreationOrder)
{
    IXDxBoolDescriptor* a = manager->AddBoolField("a");
    IXDxInt32Descriptor* b = manager->AddInt32Field("b");
    IXDxBoolDescriptor* c = manager->AddBoolField("c");
    IXDxRefDescriptor* d = manager->AddRefField("d");
    IXDxUint32Descriptor* e = manager->AddUint32Field("e");
    ASSERT_TRUE(a && b && c && d && e);
    IXDxFieldDescriptor* fields[] = {a, b, c, d, e};
    // Each field starts at the next multiple of its own size: a takes byte 0, b moves from 1 up to
    // 4, c follows at 8, d moves from 9 up to 16 and e follows at 24.
    const uint16_t offsets[] = {0, 4, 8, 16, 24};
    const uint32_t sizes[] = {1, 4, 1, 8, 4};
    const XBase::TypeInfo* types[] = {&XBase::g_BooleanTypeInfo, &XBase::g_Int32TypeInfo, &XBase::g_BooleanTypeInfo,
                                      &XBase::g_InterfaceTypeInfo, &XBase::g_Uint32TypeInfo};
    for (uint16_t i = 0; i < 5; ++i) {
        EXPECT_EQ(fields[i]->GetIndex(), i);
        EXPECT_EQ(fields[i]->GetValueSize(), sizes[i]);
        EXPECT_EQ(fields[i]->GetTypeInfo(), types[i]);
        EXPECT_EQ(manager->GetField(i), fields[i]);
    }
    EXPECT_EQ(static_cast<XDxBoolDescriptor*>(a)->uOffset, offsets[0]);
    EXPECT_EQ(static_cast<XDxInt32Descriptor*>(b)->uOffset, offsets[1]);
    EXPECT_EQ(static_cast<XDxBoolDescriptor*>(c)->uOffset, offsets[2]);
    EXPECT_EQ(static_cast<XDxRefDescriptor*>(d)->uOffset, offsets[3]);
    EXPECT_EQ(static_cast<XDxUint32Descriptor*>(e)->uOffset, offsets[4]);
    EXPECT_EQ(manager->GetFieldCount(), 5u);
    // Indexes run from 0 to 4 here; the first one past the end gives null.
    EXPECT_EQ(manager->GetField(5), nullptr);
    EXPECT_STREQ(d->GetName(), "d");
}

TEST_F(XDxFieldManagerTest, TheExampleGivesOffsets0_4_8_16AndSize24)
{
    manager->AddBoolField("a");
    manager->AddInt32Field("b");
    manager->AddBoolField("c");
    manager->AddRefField("d");
    // The reference at 16 takes 8 bytes, so the record ends at 24.
    EXPECT_EQ(impl->GetRecordSize(), 24u);
}

TEST_F(XDxFieldManagerTest, NamesAreFoundIgnoringCaseAndDuplicatesAreRefused)
{
    IXDxRefDescriptor* handle = manager->AddRefField("OpenGLHandle");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(manager->FindField("openglhandle"), handle);
    EXPECT_EQ(manager->FindField("OPENGLHANDLE"), handle);
    EXPECT_EQ(manager->FindField("OpenGLHandle2"), nullptr);
    EXPECT_EQ(manager->FindField(nullptr), nullptr);
    // The name alone decides: a spelling that differs only in case is refused even for a field of
    // another type.
    EXPECT_EQ(manager->AddInt32Field("openGLhandle"), nullptr);
    EXPECT_EQ(manager->AddBoolField(nullptr), nullptr);
    EXPECT_EQ(manager->GetFieldCount(), 1u);
    EXPECT_EQ(impl->GetRecordSize(), 8u) << "nothing changed";
}

TEST_F(XDxFieldManagerTest, RecordsGrowExactlyToTheHighestFieldSet)
{
    IXDxBoolDescriptor* a = manager->AddBoolField("a");
    IXDxInt32Descriptor* b = manager->AddInt32Field("b");
    IXDxRefDescriptor* d = manager->AddRefField("d");
    Object o = NewObject();
    o->m_uFlags |= 0x00AB0000u;  // bits 16-23 are cleared when an index is set

    EXPECT_TRUE(b->IsUnset(o));
    EXPECT_EQ(b->GetValue(o), 0);
    EXPECT_EQ(RecordIndex(o), 0u) << "reading creates no record";

    ASSERT_EQ(b->SetValue(o, -5), S_OK);
    EXPECT_NE(RecordIndex(o), 0u);
    EXPECT_EQ(o->m_uFlags & 0xFFFF0000u, kQimChangedFlag) << "top byte kept, bits 16-23 cleared";
    // b lies at 4 and takes 4 bytes, so the record ends at 8 and already covers the byte of a.
    EXPECT_EQ(RecordSize(o), 8u);
    uint32_t size = 0;
    const uint8_t* data = impl->GetRecordData(o, &size);
    ASSERT_EQ(a->SetValue(o, true), S_OK);
    EXPECT_EQ(impl->GetRecordData(o, &size), data) << "a lower field neither moves nor shrinks the record";
    EXPECT_EQ(size, 8u);
    EXPECT_TRUE(a->GetValue(o));
    EXPECT_EQ(b->GetValue(o), -5);
    // d starts at 8, just where the record ends, so it still counts as unset.
    EXPECT_TRUE(d->IsUnset(o));
    // Writing null is a write like any other: it extends the record to 8 + 8 = 16 bytes, and d is
    // no longer unset although its value is null.
    ASSERT_EQ(d->SetValue(o, nullptr), S_OK);
    EXPECT_EQ(RecordSize(o), 16u);  // the reference at offset 8
    EXPECT_FALSE(d->IsUnset(o));
    EXPECT_TRUE(a->GetValue(o)) << "kept through the growth";
    EXPECT_EQ(b->GetValue(o), -5);
}

TEST_F(XDxFieldManagerTest, UnsetValuesAreEqualAndCopy)
{
    IXDxBoolDescriptor* flag = manager->AddBoolField("Flag");
    IXDxUint32Descriptor* count = manager->AddUint32Field("Count");
    Object x = NewObject(), y = NewObject();
    // Neither object has a record yet, so two unset values are compared.
    EXPECT_TRUE(flag->ValuesEqual(x, y));
    // 4000000000 is above the largest int32_t, 2147483647, so a detour through a signed value
    // would matter.
    ASSERT_EQ(count->SetValue(x, 4000000000u), S_OK);
    EXPECT_FALSE(count->ValuesEqual(x, y));
    // The destination comes first: y receives the value of x.
    EXPECT_EQ(count->CopyValue(y, x), S_OK);
    EXPECT_EQ(count->GetValue(y), 4000000000u);
    EXPECT_TRUE(count->ValuesEqual(x, y));
    // Count lies at offset 4, so both records now reach over Flag at offset 0, which nobody has
    // written.
    EXPECT_TRUE(flag->ValuesEqual(x, y)) << "both false";
}

TEST_F(XDxFieldManagerTest, ReferencesAreCountedAndReleasedWithTheirObject)
{
    IXDxRefDescriptor* ref = manager->AddRefField("OpenGLHandle");
    Object held = NewObject();
    uint32_t freed;
    {
        Object owner = NewObject();
        ASSERT_EQ(ref->SetValue(owner, static_cast<ITestA*>(held.get())), S_OK);
        // One reference is held by the variable, the other by the owner's record.
        EXPECT_EQ(held->m_uRefCount, 2u);
        EXPECT_EQ(ref->GetValue(owner), static_cast<ITestA*>(held.get())) << "no reference added";
        EXPECT_EQ(held->m_uRefCount, 2u);
        // Setting the same object again never frees it.
        ASSERT_EQ(ref->SetValue(owner, static_cast<ITestA*>(held.get())), S_OK);
        EXPECT_EQ(held->m_uRefCount, 2u);
        // Taken while owner still lives, as its end gives the slot back.
        freed = RecordIndex(owner);
    }
    EXPECT_EQ(held->m_uRefCount, 1u) << "the owner's end released the value";
    Object next = NewObject();
    IXDxBoolDescriptor* flag = manager->AddBoolField("Flag");
    ASSERT_EQ(flag->SetValue(next, true), S_OK);
    EXPECT_EQ(RecordIndex(next), freed) << "the freed slot is reused";

    // The only reference held by a record: replacing it ends the object.
    ITestA* lone = QimNewObject<TestTwoFaces>();
    ASSERT_EQ(ref->SetValue(next, lone), S_OK);
    // Counted after lone was stored, so that it is included and its end shows as exactly one less.
    uint32_t live = TestTwoFaces::GetClassObject()->GetLiveCount();
    ASSERT_EQ(ref->SetValue(next, nullptr), S_OK);
    EXPECT_EQ(TestTwoFaces::GetClassObject()->GetLiveCount(), live - 1);
}

TEST_F(XDxFieldManagerTest, DescriptorsAnswerOnlyTheirOwnInterface)
{
    IXDxBoolDescriptor* flag = manager->AddBoolField("Flag");
    void* out = nullptr;
    EXPECT_EQ(flag->QueryInterface(IID_IXDxBoolDescriptor, &out), S_OK);
    EXPECT_EQ(out, flag);
    // Gives back the reference from QueryInterface; flag stays usable because the manager keeps
    // its descriptors.
    flag->Release();
    EXPECT_EQ(flag->QueryInterface(IID_IXDxInt32Descriptor, &out), E_NOINTERFACE);
    // out still pointed to flag from the first query, so the refusal must have cleared it.
    EXPECT_EQ(out, nullptr);
}

TEST_F(XDxFieldManagerTest, TheManagerIsOneServiceWhileItIsHeld)
{
    IUnknown* again = QimCreateInstance(CLSID_XDxFieldManager);
    EXPECT_EQ(again, static_cast<IUnknown*>(manager.get()));
    EXPECT_EQ(Qimmo::GetInstance()->FindService(CLSID_XDxFieldManager), again);
    EXPECT_EQ(manager->GetClass(), XDxFieldManager::GetClassObject());
}

TEST_F(XDxFieldManagerTest, The65536thRecordFailsAndItsObjectKeepsNone)
{
    IXDxInt32Descriptor* field = manager->AddInt32Field("n");
    std::vector<Object> objects;
    objects.reserve(XDxFieldManager::kMaxRecords);
    // The vector keeps the objects alive, so no slot becomes free during the loop. Object i gets
    // index i + 1, which uses up 1 to 65535.
    for (uint32_t i = 0; i < XDxFieldManager::kMaxRecords; ++i) {
        objects.push_back(NewObject());
        ASSERT_EQ(field->SetValue(objects.back(), static_cast<int32_t>(i)), S_OK) << i;
    }
    EXPECT_EQ(RecordIndex(objects.back()), 65535u);
    Object extra = NewObject();
    EXPECT_EQ(field->SetValue(extra, 1), E_FAIL);
    // The failed write leaves the object as if it had never been written, so a later attempt can
    // succeed.
    EXPECT_EQ(RecordIndex(extra), 0u);
    EXPECT_TRUE(field->IsUnset(extra));
    EXPECT_EQ(field->GetValue(objects[40000]), 40000);

    uint32_t freed = RecordIndex(objects[123]);
    // The vector held the last reference, so the object ends here and its slot becomes free for
    // extra.
    objects[123] = nullptr;
    EXPECT_EQ(field->SetValue(extra, 1), S_OK);
    EXPECT_EQ(RecordIndex(extra), freed);
}

TEST_F(XDxFieldManagerTest, ObjectsOutlivingTheManagerLoseTheirValues)
{
    IXDxRefDescriptor* ref = manager->AddRefField("Ref");
    // Keeps the descriptor alive beyond its manager, for the calls on it further down.
    QimPtr<IXDxRefDescriptor> kept = ref;
    Object owner = NewObject(), held = NewObject();
    ASSERT_EQ(ref->SetValue(owner, static_cast<ITestA*>(held.get())), S_OK);
    manager = nullptr;
    impl = nullptr;
    // manager was cleared first, so that the service is no longer held when this call looks for
    // unused ones.
    Qimmo::GetInstance()->ReleaseUnusedServices();
    EXPECT_EQ(XDxFieldManager::GetClassObject()->GetLiveCount(), 0u);
    // The ending manager resets the index in the object. Were it left at 1, the next manager's
    // first record would seem to belong to owner.
    EXPECT_EQ(RecordIndex(owner), 0u);
    EXPECT_EQ(held->m_uRefCount, 1u) << "the manager released the value";
    EXPECT_TRUE(kept->IsUnset(owner));
    EXPECT_EQ(kept->SetValue(owner, nullptr), E_FAIL) << "a descriptor without its manager stores nothing";

    // A new manager starts empty; the old index is not mistaken for one of its records.
    IUnknown* p = QimCreateInstance(CLSID_XDxFieldManager);
    ASSERT_EQ(p->QueryInterface(IID_IXDxFieldManager, reinterpret_cast<void**>(manager.Receive())), S_OK);
    EXPECT_EQ(manager->GetFieldCount(), 0u);
    IXDxBoolDescriptor* flag = manager->AddBoolField("Flag");
    EXPECT_FALSE(flag->GetValue(owner));
    EXPECT_EQ(flag->SetValue(owner, true), S_OK);
    EXPECT_EQ(RecordIndex(owner), 1u);
}

}  // namespace
