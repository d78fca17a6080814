// Registration, look-up, removal and renaming in the data resource manager's table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/core/object/Qimmo.h"
#include "tests/app/data/DataTest.h"

namespace {

using DataResourceRegistrationTest = DataTest;

TEST_F(DataResourceRegistrationTest, TheServiceIsOneSingletonSizedByTheSettings)
{
    QimClass* cls = XDataResourceManager::GetClassObject();
    EXPECT_EQ(cls->GetKind(), kClassKindSingleton);
    // Creating a singleton class twice must give one object, so the two results are compared by
    // address.
    QimPtr<IUnknown> first = QimCreateInstance(CLSID_XDataResourceManager);
    QimPtr<IUnknown> second = QimCreateInstance(CLSID_XDataResourceManager);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get());
    XDataResourceManager* drm = GetDataResourceManager();
    // The cast passes through IXDataResourceManager so that the IUnknown compared is the one
    // reached by that base.
    EXPECT_EQ(static_cast<IUnknown*>(static_cast<IXDataResourceManager*>(drm)), first.get());
    // The game's table: 2200 resources, 128 hooks.
    EXPECT_EQ(drm->GetCapacity(), 2200u);
    EXPECT_EQ(drm->GetFreeHookCount(), 128u);
    // QueryInitialised tells the state by its error code: E_FAIL before Initialise and after
    // Shutdown, E_NOTIMPL in between. A second Initialise without a Shutdown is refused.
    EXPECT_EQ(drm->QueryInitialised(), E_FAIL);
    EXPECT_EQ(drm->Initialise(), S_OK);
    EXPECT_EQ(drm->Initialise(), E_FAIL);
    EXPECT_EQ(drm->QueryInitialised(), E_NOTIMPL);
    EXPECT_EQ(drm->Shutdown(), S_OK);
    EXPECT_EQ(drm->QueryInitialised(), E_FAIL);
}

TEST_F(DataResourceRegistrationTest, NameHashMatchesHandValues)
{
    // Values computed independently: h = (h << 4) + signed byte, high nibble folded down.
    EXPECT_EQ(XDataResourceManager::HashName(""), 0u);
    // By hand: 'a' gives 0x61, then 0x610 + 0x62 = 0x672, then 0x6720 + 0x63 = 0x6783. The high
    // nibble stays zero, so nothing is folded.
    EXPECT_EQ(XDataResourceManager::HashName("abc"), 0x6783u);
    EXPECT_EQ(XDataResourceManager::HashName("Menu.Title.Start"), 0x7A9F14u);
    // Bytes above 0x7F count as negative. The first one, 0xC3, is -61, so h becomes 0xFFFFFFC3,
    // and folding the high nibble leaves 0x0FFFFF33. Unsigned bytes would end at 0xCE10D9 instead,
    // and names with accents would change their hash.
    EXPECT_EQ(XDataResourceManager::HashName("\xC3\xA9t\xC3\xA9"), 0x0F23FE29u);
}

// An Int32 "a" = 5 in group 2 meets a second registration of the name.
TEST_F(DataResourceRegistrationTest, AnExistingNameFollowsTheFlagTable)
{
    // One second registration and what must be true after it. In the rows below the value changes
    // and the hook is called just where the result is S_OK; S_FALSE and E_FAIL leave the resource
    // as it was.
    struct Case {
        bool asFloat;
        int32_t value;
        uint8_t group;
        uint32_t flags;
        HRESULT result;
        int32_t valueAfter;
        uint8_t groupAfter;
        int hookCalls;
    };
    const Case cases[] = {
        {false, 7, 2, 0, E_FAIL, 5, 2, 0},                           // no update flag
        {false, 7, 2, kDataUpdate, S_OK, 7, 2, 1},                   // updated
        {false, 5, 2, kDataUpdate, S_FALSE, 5, 2, 0},                // already equal
        {false, 7, 3, kDataUpdate, E_FAIL, 5, 2, 0},                 // another group
        {false, 7, 3, kDataUpdate | kDataKeepGroup, S_OK, 7, 2, 1},  // the existing group taken
        {false, 7, 3, kDataUpdate | kDataMoveGroup, S_OK, 7, 3, 1},  // moved to the given group
        {true, 7, 2, kDataUpdate, E_FAIL, 5, 2, 0},                  // another type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " group " << int(c.group) << " flags " << c.flags
                                        << (c.asFloat ? " as Float32" : ""));
        // A fresh manager for each row, so that an update made by one row is not the starting
        // point of the next.
        XDataResourceManager* drm = MakeManager();
        ASSERT_EQ(drm->RegisterInt32("a", 5, 2, 0), S_OK);
        int calls = 0;
        QimPtr<UpdateHookInfo> hook;
        // The hook is added after the first registration, so calls counts the second one alone.
        ASSERT_EQ(drm->AddUpdateHook("a", &CountCall, Counter(&calls), hook.Receive()), S_OK);
        HRESULT hr = c.asFloat ? drm->RegisterFloat32("a", float(c.value), c.group, c.flags)
                               : drm->RegisterInt32("a", c.value, c.group, c.flags);
        EXPECT_EQ(hr, c.result);
        int32_t value = 0;
        // This getter must succeed even in the Float32 row, since a refused registration leaves
        // the type as Int32.
        EXPECT_EQ(drm->GetInt32("a", &value), S_OK);
        EXPECT_EQ(value, c.valueAfter);
        // 99 is not one of the types 0 to 7, so a GetType that wrote nothing would be noticed.
        uint32_t type = 99;
        EXPECT_EQ(drm->GetType("a", &type), S_OK);
        EXPECT_EQ(type, uint32_t{kDataInt32});
        QimPtr<IXDataResourceDescriptor> r;
        ASSERT_EQ(drm->Find("a", r.Receive()), S_OK);
        EXPECT_EQ(r->GetGroup(), c.groupAfter);
        EXPECT_EQ(calls, c.hookCalls);
        // Whether it updates or fails, registering an existing name takes no second slot.
        EXPECT_EQ(drm->GetCount(), 1u);
    }
}

TEST_F(DataResourceRegistrationTest, NewResourcesKeepTheirFlagsByTypeAndAnswerTheirGetters)
{
    XDataResourceManager* drm = MakeManager();
    const XMath::XVector3f v{1.5f, -2.0f, 3.25f};
    const XMath::XColor4ub col{0x11, 0x22, 0x33, 0x44};
    // 0x3F sets all six low bits, to show which of them each type keeps. An Int32 loses 1 and
    // stores 0x3E; a string loses 1 + 4 + 8 = 0x0D and stores 0x32.
    EXPECT_EQ(drm->RegisterInt32("i", -9, 1, 0x3F), S_OK);
    EXPECT_EQ(drm->RegisterUint32("u", 0xFFFFFFF0u, 1, 0x3F), S_OK);
    EXPECT_EQ(drm->RegisterFloat32("f", 0.5f, 1, 0x3F), S_OK);
    EXPECT_EQ(drm->RegisterVector("v", &v, 1, 0x3F), S_OK);
    EXPECT_EQ(drm->RegisterString("s", "text", 1, 0x3F), S_OK);
    // Null is a valid value for a container, and for the string table below: the name is
    // registered and has its type, but holds no object.
    EXPECT_EQ(drm->RegisterContainer("c", nullptr, 1, 0x3F), S_OK);
    EXPECT_EQ(drm->RegisterStringTable("t", static_cast<XStringTable*>(nullptr), 1, 0x3F), S_OK);
    EXPECT_EQ(drm->RegisterColor("k", &col, 1, 0x3F), S_OK);
    EXPECT_EQ(drm->GetCount(), 8u);
    // name, type, type name, stored flags (strings lose 1, 4 and 8; containers keep all).
    const struct {
        const char* name;
        uint32_t type;
        const char* typeName;
        uint32_t flags;
    } expected[] = {{"i", 0, "Int32", 0x3E},     {"u", 1, "Uint32", 0x3E},        {"f", 2, "Float32", 0x3E},
                    {"v", 3, "Vector", 0x3E},    {"s", 4, "String", 0x32},        {"c", 5, "Container", 0x3F},
                    {"t", 6, "StringTable", 0x3E}, {"k", 7, "Color", 0x3E}};
    for (const auto& e : expected) {
        // The reference ends with each pass. One still held would make the removals of "t" and "k"
        // further down fail.
        QimPtr<IXDataResourceDescriptor> r;
        ASSERT_EQ(drm->Find(e.name, r.Receive()), S_OK) << e.name;
        EXPECT_EQ(r->GetType(), e.type) << e.name;
        EXPECT_STREQ(r->GetTypeName(), e.typeName);
        EXPECT_EQ(r->GetFlags(), e.flags) << e.name;
        EXPECT_EQ(r->GetGroup(), 1u);
    }
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    XMath::XVector3f vo{};
    const char* s = nullptr;
    XMath::XColor4ub ko{};
    EXPECT_EQ(drm->GetInt32("i", &i), S_OK);
    EXPECT_EQ(i, -9);
    EXPECT_EQ(drm->GetUint32("u", &u), S_OK);
    EXPECT_EQ(u, 0xFFFFFFF0u);
    EXPECT_EQ(drm->GetFloat32("f", &f), S_OK);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(drm->GetVector("v", &vo), S_OK);
    EXPECT_EQ(vo.y, -2.0f);
    EXPECT_EQ(vo.z, 3.25f);
    EXPECT_EQ(drm->GetString("s", &s), S_OK);
    EXPECT_STREQ(s, "text");
    EXPECT_EQ(drm->GetColor("k", &ko), S_OK);
    EXPECT_EQ(ko.a, 0x44);
    // Another type's getter, or a missing name, fails.
    EXPECT_EQ(drm->GetUint32("i", &u), E_FAIL);
    EXPECT_EQ(drm->GetString("missing", &s), E_FAIL);
    // Starts at 0, which is the type number of Int32, so the check below proves that a failed
    // GetType writes kDataUndefined.
    uint32_t type = 0;
    EXPECT_EQ(drm->GetType("missing", &type), E_FAIL);
    EXPECT_EQ(type, uint32_t{kDataUndefined});
    // The diagnostic walk reads types 0 to 5 only.
    EXPECT_EQ(drm->CheckResources(), E_FAIL);
    // With the string table and the colour gone, the six resources left have types 0 to 5, and the
    // walk succeeds.
    EXPECT_EQ(drm->Remove("t"), S_OK);
    EXPECT_EQ(drm->Remove("k"), S_OK);
    EXPECT_EQ(drm->CheckResources(), S_OK);
}

TEST_F(DataResourceRegistrationTest, FloatsCompareAsFloatsAndStringsByBytes)
{
    XDataResourceManager* drm = MakeManager();
    ASSERT_EQ(drm->RegisterFloat32("f", 0.0f, 0, 0), S_OK);
    ASSERT_EQ(drm->RegisterString("s", "same", 0, 0), S_OK);
    int floatCalls = 0, stringCalls = 0;
    QimPtr<UpdateHookInfo> fh, sh;
    ASSERT_EQ(drm->AddUpdateHook("f", &CountCall, Counter(&floatCalls), fh.Receive()), S_OK);
    ASSERT_EQ(drm->AddUpdateHook("s", &CountCall, Counter(&stringCalls), sh.Receive()), S_OK);
    // Floats are compared by value, not by bits. The zeros differ in their sign bit and yet count
    // as equal, while the same NaN registered twice is a change both times. A byte comparison
    // would turn both results round.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(drm->RegisterFloat32("f", -0.0f, 0, kDataUpdate), S_FALSE);  // 0 equals -0
    EXPECT_EQ(floatCalls, 0);
    EXPECT_EQ(drm->RegisterFloat32("f", nan, 0, kDataUpdate), S_OK);
    EXPECT_EQ(drm->RegisterFloat32("f", nan, 0, kDataUpdate), S_OK);  // a NaN equals nothing
    EXPECT_EQ(floatCalls, 2);
    float f = 0;
    EXPECT_EQ(drm->GetFloat32("f", &f), S_OK);
    // Tested with isnan, because an equality check on a NaN fails even when the right value is
    // stored.
    EXPECT_TRUE(std::isnan(f));
    EXPECT_EQ(drm->RegisterString("s", "same", 0, kDataUpdate), S_FALSE);
    // Differs from the held text in the case of one letter, which is enough for an update and its
    // hook call.
    EXPECT_EQ(drm->RegisterString("s", "Same", 0, kDataUpdate), S_OK);
    EXPECT_EQ(stringCalls, 1);
}

TEST_F(DataResourceRegistrationTest, AFullTableRefusesRegistrationsAndRenames)
{
    // Room for four names. All four slots can be filled; none has to stay empty for the look-up to
    // end.
    XDataResourceManager* drm = MakeManager(4, 2);
    const char* names[] = {"n0", "n1", "n2", "n3"};
    for (const char* n : names) EXPECT_EQ(drm->RegisterInt32(n, 1, 0, 0), S_OK) << n;
    EXPECT_EQ(drm->GetCount(), 4u);
    EXPECT_EQ(drm->RegisterInt32("n4", 1, 0, 0), E_FAIL);
    EXPECT_EQ(drm->RegisterString("n5", "x", 0, 0), E_FAIL);
    // The new name needs a slot of its own and the old slot is not given back, so a full table has
    // no room for a rename.
    EXPECT_EQ(drm->Rename("n0", "n6"), E_FAIL);
    // Existing names can still be updated.
    EXPECT_EQ(drm->RegisterInt32("n3", 2, 0, kDataUpdate), S_OK);
    EXPECT_EQ(drm->GetCount(), 4u);
}

// Capacity 8: "a", "i", "q" and "y" all start at slot 1 ('a' = 97, 97 mod 8 = 1), "b" at 2.
TEST_F(DataResourceRegistrationTest, RemovedSlotsArePassedOverAndNeverReused)
{
    XDataResourceManager* drm = MakeManager(8, 2);
    ASSERT_EQ(drm->RegisterInt32("a", 1, 0, 0), S_OK);
    ASSERT_EQ(drm->RegisterInt32("i", 2, 0, 0), S_OK);
    // "i" finds slot 1 taken by "a" and moves on to the next one, 2.
    EXPECT_EQ(Slots(drm), (std::vector<std::string>{"a@1", "i@2"}));
    EXPECT_EQ(drm->Remove("a"), S_OK);
    EXPECT_EQ(drm->Remove("a"), E_FAIL);
    EXPECT_EQ(drm->GetCount(), 2u);  // removals do not give the slot back
    int32_t v = 0;
    EXPECT_EQ(drm->GetInt32("i", &v), S_OK);  // found past the deleted slot
    EXPECT_EQ(v, 2);
    // "q" starts at 1, passes the retired slot 1 and the live slot 2, and lands in 3. "b" starts
    // at 2 and goes on to 4, "y" starts at 1 and goes on to 5. Taking slot 1 again would show here
    // as "q@1".
    ASSERT_EQ(drm->RegisterInt32("q", 3, 0, 0), S_OK);
    ASSERT_EQ(drm->RegisterInt32("b", 4, 0, 0), S_OK);
    ASSERT_EQ(drm->RegisterInt32("y", 5, 0, 0), S_OK);
    EXPECT_EQ(Slots(drm), (std::vector<std::string>{"i@2", "q@3", "b@4", "y@5"}));
    // Four live resources and one retired slot: GetCount counts slots used up, while Slots lists
    // live resources.
    EXPECT_EQ(drm->GetCount(), 5u);
    // A rename moves the resource to the new name's place and retires the old slot.
    EXPECT_EQ(drm->Rename("i", "a"), S_OK);
    EXPECT_EQ(Slots(drm), (std::vector<std::string>{"q@3", "b@4", "y@5", "a@6"}));
    EXPECT_EQ(drm->GetInt32("a", &v), S_OK);
    // The value travels with the resource: 2 was registered under "i".
    EXPECT_EQ(v, 2);
    EXPECT_EQ(drm->GetInt32("i", &v), E_FAIL);
    EXPECT_EQ(drm->Rename("missing", "z"), E_FAIL);
    EXPECT_EQ(drm->Rename("q", "b"), E_FAIL);  // the new name exists
    // Shutdown empties the table without retiring slots.
    EXPECT_EQ(drm->Shutdown(), S_OK);
    // Unlike Remove, which leaves the count as it is, Shutdown brings it back to zero.
    EXPECT_EQ(drm->GetCount(), 0u);
    EXPECT_TRUE(Slots(drm).empty());
}

TEST_F(DataResourceRegistrationTest, AResourceHeldElsewhereIsNeitherRemovedNorRenamed)
{
    XDataResourceManager* drm = MakeManager();
    ASSERT_EQ(drm->RegisterInt32("held", 1, 0, 0), S_OK);
    QimPtr<IXDataResourceDescriptor> r;
    // Find gives r a reference of its own. While it lasts, Remove and Rename refuse the resource,
    // so a holder never sees it taken away or renamed.
    ASSERT_EQ(drm->Find("held", r.Receive()), S_OK);
    EXPECT_EQ(drm->Remove("held"), E_FAIL);
    EXPECT_EQ(drm->Rename("held", "other"), E_FAIL);
    // Find of a missing name lets go of what the out reference held.
    EXPECT_EQ(drm->Find("missing", r.Receive()), E_FAIL);
    EXPECT_EQ(r.get(), nullptr);
    // The failed Find has just dropped the outside reference, so the Remove that was refused
    // before now succeeds.
    EXPECT_EQ(drm->Remove("held"), S_OK);
}

TEST_F(DataResourceRegistrationTest, ContainersAreCopiedOrKeptAndRefuseAnotherClass)
{
    XDataResourceManager* drm = MakeManager();
    // A fresh object with no reference of its own is copied and then ends.
    XIntResourceDetails* given = QimNewContainer<XIntResourceDetails>();
    given->SetValue(42);
    // Do not use given after this call. The object had no reference to keep it alive, and the live
    // count of 1 below is the manager's copy.
    ASSERT_EQ(drm->RegisterContainer("c", given, 0, 0), S_OK);
    XContainer* value = nullptr;
    ASSERT_EQ(drm->GetContainer("c", &value), S_OK);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetClass(), XIntResourceDetails::GetClassObject());
    EXPECT_EQ(static_cast<XIntResourceDetails*>(value)->GetValue(), 42);
    EXPECT_EQ(XIntResourceDetails::GetClassObject()->GetLiveCount(), 1u);

    int calls = 0;
    QimPtr<UpdateHookInfo> hook;
    ASSERT_EQ(drm->AddUpdateHook("c", &CountCall, Counter(&calls), hook.Receive()), S_OK);
    // Held by a QimPtr, unlike the first object, so it outlives the registrations and can be
    // compared and passed again.
    QimPtr<XIntResourceDetails> update = QimNewContainer<XIntResourceDetails>();
    update->SetValue(43);
    EXPECT_EQ(drm->RegisterContainer("c", update, 0, 0), E_FAIL);  // no update flag
    EXPECT_EQ(drm->RegisterContainer("c", update, 0, kDataUpdate), S_OK);
    EXPECT_EQ(calls, 1);
    // Fetched anew after each change, since a registration may put another object in place of the
    // held one.
    ASSERT_EQ(drm->GetContainer("c", &value), S_OK);
    EXPECT_NE(value, update.get());  // copied into the held value
    EXPECT_EQ(static_cast<XIntResourceDetails*>(value)->GetValue(), 43);

    // Another class: refused by copy and by keeping, the value unchanged.
    QimPtr<XUintResourceDetails> other = QimNewContainer<XUintResourceDetails>();
    EXPECT_EQ(drm->RegisterContainer("c", other, 0, kDataUpdate), E_FAIL);
    EXPECT_EQ(drm->RegisterContainer("c", other, 0, kDataUpdate | kDataKeepObject), E_FAIL);
    // For containers too, the update flag alone does not allow another group or another type.
    EXPECT_EQ(drm->RegisterContainer("c", update, 1, kDataUpdate), E_FAIL);  // another group
    EXPECT_EQ(drm->RegisterInt32("c", 1, 0, kDataUpdate), E_FAIL);           // another type
    ASSERT_EQ(drm->GetContainer("c", &value), S_OK);
    EXPECT_EQ(value->GetClass(), XIntResourceDetails::GetClassObject());

    // Keeping holds the object itself; null releases the value.
    EXPECT_EQ(drm->RegisterContainer("c", update, 0, kDataUpdate | kDataKeepObject), S_OK);
    ASSERT_EQ(drm->GetContainer("c", &value), S_OK);
    EXPECT_EQ(value, update.get());
    EXPECT_EQ(drm->RegisterContainer("c", nullptr, 0, kDataUpdate), S_OK);
    ASSERT_EQ(drm->GetContainer("c", &value), S_OK);
    EXPECT_EQ(value, nullptr);
    // Still the one call from the copied update: neither keeping the object nor setting null
    // called the hook.
    EXPECT_EQ(calls, 1);
}

TEST_F(DataResourceRegistrationTest, StringTablesAreHeldAsCopiesComparedByContent)
{
    XDataResourceManager* drm = MakeManager();
    QimPtr<XStringTable> table = MakeTable({u"Yes", u"No"});
    ASSERT_EQ(drm->RegisterStringTable("t", table, 0, 0), S_OK);
    int calls = 0;
    QimPtr<UpdateHookInfo> hook;
    ASSERT_EQ(drm->AddUpdateHook("t", &CountCall, Counter(&calls), hook.Receive()), S_OK);
    XStringTable* held = nullptr;
    ASSERT_EQ(drm->GetStringTable("t", &held), S_OK);
    EXPECT_NE(held, table.get());
    uint32_t n = 0;
    // Strings come back as UTF-16 units with their length in n. Index 1 is the second string,
    // "No", so n is 2.
    const uint16_t* s = held->GetString(1, &n);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(s[0], u'N');
    // A different object with equal strings: the content decides, so nothing changes and the hook
    // stays silent. Passing the held table itself, as is done next, gives the same answer.
    QimPtr<XStringTable> same = MakeTable({u"Yes", u"No"});
    EXPECT_EQ(drm->RegisterStringTable("t", same, 0, kDataUpdate), S_FALSE);
    EXPECT_EQ(drm->RegisterStringTable("t", held, 0, kDataUpdate), S_FALSE);
    QimPtr<XStringTable> changed = MakeTable({u"Yes", u"Non"});
    EXPECT_EQ(drm->RegisterStringTable("t", changed, 0, kDataUpdate), S_OK);
    // Setting null is a change for a string table and calls the hook, which makes the second of
    // the two calls counted below.
    EXPECT_EQ(drm->RegisterStringTable("t", static_cast<XStringTable*>(nullptr), 0, kDataUpdate), S_OK);
    ASSERT_EQ(drm->GetStringTable("t", &held), S_OK);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(calls, 2);
}

TEST_F(DataResourceRegistrationTest, StaticTablesRegisterEveryRecordAndReturnTheLastFailure)
{
    XDataResourceManager* drm = MakeManager();
    const XDataResourceRecord<int32_t> ints[] = {{"i0", 1, 0, -1}, {"i1", 1, 0, 2}, {"i0", 1, 0, 3}};
    const XDataResourceRecord<uint32_t> uints[] = {{"u0", 1, 0, 7}};
    const XDataResourceRecord<float> floats[] = {{"f0", 1, 0, 2.5f}};
    const XDataResourceRecord<XMath::XVector3f> vectors[] = {{"v0", 1, 0, {1, 2, 3}}};
    const XDataResourceRecord<const char*> strings[] = {{"s0", 1, 0, "hello"}, {"s1", 1, 0, nullptr}};
    // A container record names a class by its GUID and the manager creates the object. A null GUID
    // registers the name with no object.
    const XDataResourceRecord<const GUID*> containers[] = {
        {"c0", 1, 0, &CLSID_XFloatResourceDetails}, {"c1", 1, 0, nullptr}, {"c2", 1, 0, &CLSID_XDataResourceManager}};
    const XDataResourceRecord<const GUID*> tables[] = {{"t0", 1, 0, nullptr}};
    const XDataResourceRecord<XMath::XColor4ub> colors[] = {{"k0", 1, 0, {1, 2, 3, 4}}};
    // The failure of the third record does not undo the first two, which are still counted and
    // read below.
    EXPECT_EQ(drm->RegisterInt32Table(ints, 3), E_FAIL);  // "i0" again without the update flag
    EXPECT_EQ(drm->RegisterUint32Table(uints, 1), S_OK);
    EXPECT_EQ(drm->RegisterFloat32Table(floats, 1), S_OK);
    EXPECT_EQ(drm->RegisterVectorTable(vectors, 1), S_OK);
    // These are records of plain strings. Records of string tables go through
    // RegisterStringTableTable.
    EXPECT_EQ(drm->RegisterStringTable(strings, 2), S_OK);
    EXPECT_EQ(drm->RegisterContainerTable(containers, 3), E_FAIL);  // c2 names no container class
    EXPECT_EQ(drm->RegisterStringTableTable(tables, 1), S_OK);
    EXPECT_EQ(drm->RegisterColorTable(colors, 1), S_OK);
    // 2 ints, 1 uint, 1 float, 1 vector, 2 strings, 2 containers, 1 string table and 1 colour make
    // 11. The repeated "i0" and the refused "c2" add nothing.
    EXPECT_EQ(Slots(drm).size(), 11u);
    int32_t i = 0;
    EXPECT_EQ(drm->GetInt32("i0", &i), S_OK);
    // The first record's value stays; the refused repeat carried 3.
    EXPECT_EQ(i, -1);
    const char* s = nullptr;
    EXPECT_EQ(drm->GetString("s1", &s), S_OK);
    // A null string is held as an empty one, so a reader gets a valid pointer.
    EXPECT_STREQ(s, "");
    XContainer* c = nullptr;
    EXPECT_EQ(drm->GetContainer("c0", &c), S_OK);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetClass(), XFloatResourceDetails::GetClassObject());
    EXPECT_EQ(drm->GetContainer("c1", &c), S_OK);
    EXPECT_EQ(c, nullptr);
    // A non-null start value, never dereferenced, so that the null read below must have been
    // written by the getter.
    XStringTable* t = reinterpret_cast<XStringTable*>(uintptr_t{8});
    EXPECT_EQ(drm->GetStringTable("t0", &t), S_OK);
    EXPECT_EQ(t, nullptr);
    uint32_t type = 0;
    // A record whose class is refused leaves no entry behind, not even an empty one.
    EXPECT_EQ(drm->GetType("c2", &type), E_FAIL);
}

}  // namespace
