/*
 * Checks how reference-counted, copy-on-write arrays of plain values, objects and strings grow,
 * share, shrink and load. Some tests work directly on a bare array pointer, others through the
 * array fields of a container, reached by member or by field descriptor. Asking for a writable
 * array may replace the array behind the holder's pointer, so the tests save the old pointer first
 * and compare it afterwards. The fixture makes its eight objects after the engine's set-up and
 * drops them before its tear-down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/serial/TestContainers.h"
#include "tests/support/RecordingObjectStreams.h"
#include "tests/support/TestEngine.h"

namespace {

class ArrayTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueTestContainerClasses(); }
    void SetUp() override
    {
        EngineTest::SetUp();
        for (auto& p : objects) p = QimNewContainer<TestCtrBase>();
    }
    void TearDown() override
    {
        // These references must go before the base tear-down, or the objects would still be alive
        // when it runs.
        for (auto& p : objects) p = nullptr;
        EngineTest::TearDown();
    }

    // Element i of an array of the kind: the number i, object i or the text "s<i>".
    void Fill(QimArrayKind kind, void* elements, uint32_t from, uint32_t to)
    {
        for (uint32_t i = from; i < to; ++i) {
            if (kind == QimArrayKind::kPlain) {
                static_cast<uint16_t*>(elements)[i] = static_cast<uint16_t>(100 + i);
            } else if (kind == QimArrayKind::kString) {
                static_cast<XString*>(elements)[i] = ("s" + std::to_string(i)).c_str();
            } else {
                // The slot is overwritten without a release, so Fill is meant for fresh, null
                // slots. The AddRef gives the array its own reference, which it drops when the
                // element ends.
                IUnknown*& slot = static_cast<IUnknown**>(elements)[i];
                slot = static_cast<IXSerializable*>(objects[i].get());
                slot->AddRef();
            }
        }
    }
    bool Holds(QimArrayKind kind, const QimArray* a, uint32_t i)
    {
        const void* e = a->GetData();
        if (kind == QimArrayKind::kPlain) return static_cast<const uint16_t*>(e)[i] == 100 + i;
        if (kind == QimArrayKind::kString) return static_cast<const XString*>(e)[i] == ("s" + std::to_string(i)).c_str();
        // Uses the same conversion through IXSerializable as Fill, so both sides are the same
        // interface pointer of the object and can be compared directly.
        return static_cast<IUnknown* const*>(e)[i] == static_cast<IXSerializable*>(objects[i].get());
    }
    // Searches all fields of TestCtrDerived by name. Callers use the result without a null check,
    // so pass only names that the class has.
    static const XFieldDescriptor* FieldNamed(const char* name)
    {
        XContainerClass* cls = static_cast<XContainerClass*>(TestCtrDerived::GetClassObject());
        for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i)
            if (std::string(cls->GetField(i)->GetName()) == name) return cls->GetField(i);
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }
    static uint32_t SizeOf(QimArrayKind kind) { return kind == QimArrayKind::kPlain ? 2 : 8; }

    QimPtr<TestCtrBase> objects[8];
};

// One growth step: an array of "from" elements, optionally given a second holder, is made writable
// with "to" elements. For plain 5 to 9 unshared, the first array takes 10 bytes and the grown one
// 32, room for 16 elements. Plain 3 to 5 shared takes exactly 10.
struct GrowthCase {
    const char* name;
    QimArrayKind kind;
    uint32_t from;
    bool shared;
    uint32_t to;
    uint64_t capacityBytes;  // of the grown array
};

// Plain arrays owned by one holder grow to the next power of two; shared arrays and the other
// kinds are sized exactly.
const GrowthCase kGrowthCases[] = {
    {"plain 4 -> 5, unshared", QimArrayKind::kPlain, 4, false, 5, 8 * 2},
    {"plain 5 -> 9, unshared", QimArrayKind::kPlain, 5, false, 9, 16 * 2},
    {"plain 3 -> 5, shared", QimArrayKind::kPlain, 3, true, 5, 5 * 2},
    {"container 4 -> 5, unshared", QimArrayKind::kContainer, 4, false, 5, 5 * 8},
    {"container 3 -> 5, shared", QimArrayKind::kContainer, 3, true, 5, 5 * 8},
    {"interface 4 -> 5, unshared", QimArrayKind::kInterface, 4, false, 5, 5 * 8},
    {"interface 3 -> 5, shared", QimArrayKind::kInterface, 3, true, 5, 5 * 8},
    {"string 4 -> 5, unshared", QimArrayKind::kString, 4, false, 5, 5 * 8},
    {"string 3 -> 5, shared", QimArrayKind::kString, 3, true, 5, 5 * 8},
};

TEST_F(ArrayTest, GrowthAndCopyOnWriteForEveryKind)
{
    for (const GrowthCase& c : kGrowthCases) {
        SCOPED_TRACE(c.name);
        QimArray* member = QimArrayManager::Get(c.kind).GetEmpty();
        // The pointer starts at the shared empty array, and the call replaces it with a newly
        // allocated one. That is why the address of the pointer is passed.
        void* elements = QimArray::MakeWritable(&member, c.from, SizeOf(c.kind), 0);
        ASSERT_TRUE(elements);
        EXPECT_EQ(member->GetCapacity(), uint64_t{c.from} * SizeOf(c.kind)) << "a first array is exact";
        Fill(c.kind, elements, 0, c.from);
        QimArray* before = member;
        // Share returns the same array with one more reference, so the growth below has to leave
        // it untouched and build a new one for "member".
        QimArray* other = c.shared ? member->Share(SizeOf(c.kind)) : nullptr;

        ASSERT_TRUE(QimArray::MakeWritable(&member, c.to, SizeOf(c.kind), 0));
        EXPECT_EQ(member->GetCapacity(), c.capacityBytes);
        EXPECT_EQ(member->GetCount(), c.to);
        EXPECT_EQ(member->GetRefCount(), 1u);
        for (uint32_t i = 0; i < c.from; ++i) EXPECT_TRUE(Holds(c.kind, member, i)) << "kept element " << i;
        // New object slots must be null and new strings the shared empty one. New plain elements
        // are not checked, so do not count on their contents.
        for (uint32_t i = c.from; i < c.to; ++i) {
            if (c.kind == QimArrayKind::kContainer || c.kind == QimArrayKind::kInterface) {
                EXPECT_EQ(static_cast<IUnknown**>(member->GetData())[i], nullptr) << "new slot " << i;
            } else if (c.kind == QimArrayKind::kString) {
                EXPECT_TRUE(static_cast<XString*>(member->GetData())[i].IsSharedEmpty()) << "new slot " << i;
            }
        }
        if (other) {
            EXPECT_EQ(other, before);
            EXPECT_EQ(other->GetCount(), c.from) << "the other holder keeps the old array";
            for (uint32_t i = 0; i < c.from; ++i) EXPECT_TRUE(Holds(c.kind, other, i));
            other->Release();
        }
        member->Release();
    }
}

TEST_F(ArrayTest, ObjectElementsAreCountedReferences)
{
    QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
    TestCtrBase* a = objects[0];
    // The fixture's own pointer already holds this object, so the test compares against a starting
    // count and not against zero.
    uint16_t start = a->m_uRefCount;
    EXPECT_EQ(d->m_Children.Append(a), S_OK);
    EXPECT_EQ(d->m_Children.Append(a), S_OK);
    EXPECT_EQ(a->m_uRefCount, start + 2);
    EXPECT_EQ(d->m_Children.Append(nullptr), E_POINTER);
    EXPECT_EQ(d->m_Children.Remove(0, 1), S_OK);
    EXPECT_EQ(a->m_uRefCount, start + 1);
    IUnknown* two[] = {static_cast<IXSerializable*>(objects[1].get()), static_cast<IXSerializable*>(objects[2].get())};
    uint16_t offset = FieldNamed("Children")->GetOffset();
    // Inserting at index 0 moves the remaining element up, giving objects 1, 2 and 0. Replacing
    // index 2 below then drops the array's last reference to object 0, which brings its count back
    // to the start.
    EXPECT_EQ(QimArray::InsertObjects(d, offset, two, 0, 2), S_OK);
    ASSERT_EQ(d->m_Children.GetCount(), 3u);
    EXPECT_EQ(d->m_Children[0], objects[1].get());
    EXPECT_EQ(d->m_Children[1], objects[2].get());
    EXPECT_EQ(d->m_Children[2], a);
    EXPECT_EQ(QimArray::SetObject(d, offset, static_cast<IXSerializable*>(objects[3].get()), 2), S_OK);
    EXPECT_EQ(a->m_uRefCount, start);
    // Index 3 equals the count, and setting an element does not append.
    EXPECT_EQ(QimArray::SetObject(d, offset, static_cast<IXSerializable*>(objects[3].get()), 3), E_INVALIDARG);
    EXPECT_EQ(QimArray::RemoveObjects(d, offset, 2, 5), E_INVALIDARG);
    // The elements are TestCtrBase objects, so asking for their base class matches and asking for
    // a derived class does not. The result is 1 although three elements match: it is a flag, not a
    // count.
    EXPECT_EQ(QimArray::ContainsObjectOfClass(d->m_Children.GetArray(), XContainer::GetClassObject()), 1u);
    EXPECT_EQ(QimArray::ContainsObjectOfClass(d->m_Children.GetArray(), TestCtrDerived::GetClassObject()), 0u);
    EXPECT_EQ(QimArray::FindObjectOfClass(d->m_Children.GetArray(), TestCtrBase::GetClassObject()), objects[1].get());
    // The live-instance check of the fixture sees every element released with the container.
}

TEST_F(ArrayTest, ShrinkingAndGrowingObjectAndStringArrays)
{
    QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
    for (uint32_t i = 0; i < 5; ++i) d->m_Children.Append(objects[i]);
    uint16_t refs = objects[3]->m_uRefCount;
    QimArray* member = d->m_Children.GetArray();
    // SetCount is called on the array and cannot change the holder's pointer, so "member" stays
    // valid through both calls.
    member->SetCount(2);
    EXPECT_EQ(objects[3]->m_uRefCount, refs - 1) << "shrinking releases elements 2 to 4";
    member->SetCount(5);
    for (uint32_t i = 2; i < 5; ++i) EXPECT_EQ(d->m_Children[i], nullptr);

    XString* names = d->m_Names.MakeWritable(3);
    names[0] = "a", names[1] = "b", names[2] = "c";
    // The copy shares its text with element 2, so its reference count shows when the array lets go
    // of that element.
    XString kept = names[2];
    EXPECT_EQ(kept.GetRefCount(), 2u);
    d->m_Names.GetArray()->SetCount(1);
    EXPECT_EQ(kept.GetRefCount(), 1u) << "the dropped element is replaced by the empty string";
    d->m_Names.GetArray()->SetCount(3);
    EXPECT_EQ(d->m_Names[2], "");
}

TEST_F(ArrayTest, CountZeroWithFlag8InstallsTheSharedEmptyArray)
{
    QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
    QimArray* empty = d->m_Indices.GetArray();
    d->m_Indices.MakeWritable(4);
    EXPECT_NE(d->m_Indices.GetArray(), empty);
    d->m_Indices.MakeWritable(0, kArrayEmptyOnZero);
    EXPECT_EQ(d->m_Indices.GetArray(), empty);
    EXPECT_EQ(empty, QimArrayManager::Get(QimArrayKind::kPlain).GetEmpty());
}

TEST_F(ArrayTest, GetWritableArrayCountFlags)
{
    QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
    const XMFDescriptor* f = static_cast<const XMFDescriptor*>(FieldNamed("Indices"));
    d->m_Indices.MakeWritable(4);
    uint32_t previous = 0;
    // A relative count is added to the present one: 4 + 3 gives 7, and the count before the call
    // comes back in "previous".
    ASSERT_TRUE(f->GetWritableArray(d, 3, kArrayRelative, &previous));
    EXPECT_EQ(previous, 4u);
    EXPECT_EQ(d->m_Indices.GetCount(), 7u);
    QimArray* a = d->m_Indices.GetArray();
    uint16_t writes = a->GetWriteCounter();
    // Here 2 is a minimum that the present 7 already meets, so the array is not shortened. The
    // write counter still goes up, because a writable pointer was handed out.
    ASSERT_TRUE(f->GetWritableArray(d, 2, kArrayAtLeast, nullptr));
    EXPECT_EQ(d->m_Indices.GetCount(), 7u);
    EXPECT_EQ(d->m_Indices.GetArray(), a) << "unshared and of that count: no allocation";
    EXPECT_EQ(a->GetWriteCounter(), writes + 1);
}

TEST_F(ArrayTest, ReadCountsTheDataCannotHoldFailBeforeAllocating)
{
    QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
    const XFieldDescriptor* f = FieldNamed("Indices");
    QimArray* empty = d->m_Indices.GetArray();

    RecordingObjectInputStream zero;
    zero.Push(uint64_t{0});
    EXPECT_EQ(f->Read(&zero, d), S_OK);
    EXPECT_EQ(d->m_Indices.GetArray(), empty) << "count 0 leaves the field as it is";

    RecordingObjectInputStream huge;
    // Elements take 2 bytes each, so 1001 of them need 2002 bytes, more than the 1000 left. The
    // single recorded call is the read of the count.
    huge.SetBytesLeft(1000);
    huge.Push(uint64_t{1001});
    EXPECT_EQ(f->Read(&huge, d), E_FAIL);
    EXPECT_EQ(huge.Calls().size(), 1u) << "no element read is tried";
    EXPECT_EQ(d->m_Indices.GetArray(), empty);

    RecordingObjectInputStream overflow;  // 2 x 0xFFFFFFFF bytes
    // The byte size would be 0x1FFFFFFFE, which does not fit in 32 bits.
    overflow.Push(uint64_t{0xFFFFFFFFu});
    EXPECT_EQ(f->Read(&overflow, d), E_FAIL);
    EXPECT_EQ(d->m_Indices.GetArray(), empty);

    RecordingObjectInputStream fits;
    // Three elements of 2 bytes use up the 6 bytes exactly, so a count that just fits must be
    // accepted.
    fits.SetBytesLeft(6);
    fits.Push(uint64_t{3}, uint64_t{7}, uint64_t{8}, uint64_t{9});
    EXPECT_EQ(f->Read(&fits, d), S_OK);
    EXPECT_EQ(d->m_Indices.GetCount(), 3u);
    EXPECT_EQ(d->m_Indices[2], 9);
}

TEST_F(ArrayTest, AFailedArrayReadKeepsTheOldArray)
{
    QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
    d->m_Indices.MakeWritable(2)[1] = 5;
    QimArray* old = d->m_Indices.GetArray();
    RecordingObjectInputStream in;
    // The count promises three elements but only one follows. The field must go on using its old
    // array, with the marker 5 intact, so a partial read may not write into it.
    in.Push(uint64_t{3}, uint64_t{1});  // two elements short
    EXPECT_LT(FieldNamed("Indices")->Read(&in, d), 0);
    EXPECT_EQ(d->m_Indices.GetArray(), old);
    EXPECT_EQ(d->m_Indices.GetCount(), 2u);
    EXPECT_EQ(d->m_Indices[1], 5);

    RecordingObjectInputStream noCount;
    EXPECT_LT(FieldNamed("Indices")->Read(&noCount, d), 0) << "a count that cannot be read fails the field";
}

TEST_F(ArrayTest, SharedEmptyArraysAreNeverCountedOrFreed)
{
    QimArray* empty = QimArrayManager::Get(QimArrayKind::kString).GetEmpty();
    {
        // 70000 holders are more than a 16-bit count can express. The shared empty array stays at
        // 0xFFFF instead of wrapping round, both while they exist and after they are gone.
        auto holders = std::make_unique<XMFArray<XString>[]>(70000);
        EXPECT_EQ(holders[69999].GetArray(), empty);
        EXPECT_EQ(empty->GetRefCount(), 0xFFFFu);
    }
    EXPECT_TRUE(empty->IsShared());
    EXPECT_EQ(empty->GetCount(), 0u);
    EXPECT_EQ(QimArrayManager::Get(QimArrayKind::kPlain).GetBulkEmpty()->GetArrayFlags() & kArrayFlagBulkData,
              kArrayFlagBulkData);

    // A container that outlives the engine keeps valid arrays through the shut-down.
    QimPtr<TestCtrDerived> survivor = QimNewContainer<TestCtrDerived>();
    StopTestEngine();
    EXPECT_EQ(survivor->m_Names.GetCount(), 0u);
    EXPECT_EQ(survivor->m_Names.GetArray(), empty);
    // The engine has to run again before the survivor is released and the fixture's tear-down
    // begins. The fixture's eight objects live through the stop as well.
    StartTestEngine();
    survivor = nullptr;
}

TEST_F(ArrayTest, AnArrayHeld65535TimesIsCopiedForTheNextHolder)
{
    QimArray* a = QimArrayManager::Get(QimArrayKind::kPlain).GetEmpty();
    static_cast<uint16_t*>(QimArray::MakeWritable(&a, 1, 2, 0))[0] = 31;
    // Starts at 1 because "a" already holds one reference: 65534 more bring the count to 65535,
    // the highest a 16-bit count can hold. Share then cannot add another and returns a copy with
    // its own count of 1.
    for (int i = 1; i < 0xFFFF; ++i) a->AddRef();
    QimArray* copy = a->Share(2);
    ASSERT_NE(copy, a);
    EXPECT_EQ(a->GetRefCount(), 0xFFFFu);
    EXPECT_EQ(copy->GetRefCount(), 1u);
    EXPECT_EQ(static_cast<uint16_t*>(copy->GetData())[0], 31);
    copy->Release();
    for (int i = 0; i < 0xFFFF; ++i) a->Release();
}

}  // namespace

namespace {

// An element that notes the order in which its holders give it back.
struct ReleaseRecorder : IUnknown {
    ReleaseRecorder(std::vector<int>* pLog, int id) : pLog(pLog), id(id) {}
    HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
    uint16_t AddRef() override { return count++; }
    uint16_t Release() override
    {
        pLog->push_back(id);
        // Release does not delete, since the recorders are local variables of the test. They must
        // therefore outlive the container that holds them.
        return --count;
    }
    std::vector<int>* pLog;
    int id;
    uint16_t count = 0;
};

}  // namespace

// As QimPtrArray does, an object array ends its elements from the last to the first: the
// objects a load made one after another go back to the allocator newest first.
TEST_F(ArrayTest, AnObjectArrayReleasesItsElementsLastFirst)
{
    std::vector<int> log;
    ReleaseRecorder parts[] = {{&log, 0}, {&log, 1}, {&log, 2}};
    {
        // The inner block ends the container, and with it the array, while the recorders and the
        // log still exist.
        QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
        for (ReleaseRecorder& part : parts) ASSERT_EQ(d->m_Parts.Append(&part), S_OK);
        // The array grows over the three appends, and any release of an element on the way would
        // already be in the log.
        ASSERT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));
    for (const ReleaseRecorder& part : parts) EXPECT_EQ(part.count, 0u);
}
