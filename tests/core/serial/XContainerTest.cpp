#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "src/core/object/QimDebug.h"
#include "tests/core/serial/TestContainers.h"
#include "tests/core/text/StreamDoubles.h"
#include "tests/support/RecordingObjectStreams.h"
#include "tests/support/TestEngine.h"

namespace {

using Lines = std::vector<std::string>;

class ContainerTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueTestContainerClasses(); }

    static XContainerClass* ClassOf(QimClass* c) { return static_cast<XContainerClass*>(c); }
    static const XFieldDescriptor* Field(QimClass* c, const char* name)
    {
        XContainerClass* cls = ClassOf(c);
        for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i)
            if (std::string(cls->GetField(i)->GetName()) == name) return cls->GetField(i);
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }
    static std::string Text(const XFieldDescriptor* d, XContainer* o)
    {
        QimPtr<ScriptedStream> s = ScriptedStream::Create();
        {
            XTextStream t(s);
            d->ToText(t, o);
        }
        return s->Written();
    }
};

// A derived object with a value in every field, and the lines its write records.
struct Filled {
    QimPtr<TestCtrDerived> object = QimNewContainer<TestCtrDerived>();
    QimPtr<TestCtrBase> child = QimNewContainer<TestCtrBase>();
    QimPtr<TestCtrBase> part = QimNewContainer<TestCtrBase>();
    Filled()
    {
        TestCtrDerived* d = object;
        d->SetVisible(false);
        d->SetLevel(200);
        d->SetScore(-70000);
        d->SetWeight(0.25f);
        d->SetName("Pellum");
        d->SetLink(child);
        d->SetPosition({1.5f, -2, 3});
        d->SetTint({1, 2, 3, 4});
        d->SetHandle(99);
        d->SetMode(kTestModeFrozen);
        d->SetCookie(d);
        uint16_t* indices = d->m_Indices.MakeWritable(3);
        indices[0] = 1, indices[1] = 2, indices[2] = 3;
        uint8_t* data = d->m_Data.MakeWritable(2);
        data[0] = 0x0A, data[1] = 0xFF;
        d->m_Children.Append(child);
        d->m_Parts.Append(static_cast<IXSerializable*>(part.get()));
        XString* names = d->m_Names.MakeWritable(2);
        names[0] = "a", names[1] = "b";
    }
};

const Lines kFilledWrite = {
    "WriteTag Tag [43 54 4e 52]",
    "WriteUint8 InternalFlags 0 default",
    "WriteUint8 UserFlags 0 default",
    "WriteUint8 DxFieldCount 0 default",
    // the derived class's fields first, in declaration order
    "WriteEnums Mode [2]",
    "BeginValue Tint",
    "WriteUint8s r [1]",
    "WriteUint8s g [2]",
    "WriteUint8s b [3]",
    "WriteUint8s a [4]",
    "EndValue",
    "WriteUint32 Cookie 0",
    "WriteCount Indices 3",
    "WriteUint16s Indices [1 2 3]",
    "WriteCount Data 2",
    "WriteBytes Data [0a ff]",
    "WriteCount Children 1",
    "WriteObject Children #1",
    "WriteCount Parts 1",
    "WriteObject Parts #2",
    "WriteCount Names 2",
    "WriteStrings Names [\"a\" \"b\"]",
    // then the base's; the transient Handle and the obsolete OldScore are not written
    "WriteBools Visible [0]",
    "WriteUint8s Level [200]",
    "WriteInt32s Score [-70000]",
    "WriteFloat32s Weight [0.25]",
    "WriteStrings Name [\"Pellum\"]",
    "WriteObject Link #1",
    "BeginValue Position",
    "WriteFloat32s x [1.5]",
    "WriteFloat32s y [-2]",
    "WriteFloat32s z [3]",
    "EndValue",
};

TEST_F(ContainerTest, WritesTagFlagsThenFieldsMostDerivedFirst)
{
    Filled f;
    RecordingObjectOutputStream out;
    EXPECT_EQ(f.object->Write(&out), S_OK);
    EXPECT_EQ(out.Calls(), kFilledWrite);
}

TEST_F(ContainerTest, ContainerWithoutFieldsWritesTagAndThreeBytes)
{
    QimPtr<TestCtrOther> o = QimNewContainer<TestCtrOther>();
    RecordingObjectOutputStream out;
    o->Write(&out);
    EXPECT_EQ(out.Calls(), (Lines{"WriteTag Tag [43 54 4e 52]", "WriteUint8 InternalFlags 0 default",
                                  "WriteUint8 UserFlags 0 default", "WriteUint8 DxFieldCount 0 default"}));
}

// The script a reader gives back for the filled object's write.
void PushFilled(RecordingObjectInputStream& in, IXSerializable* child, IXSerializable* part)
{
    in.Push("CTNR", uint64_t{0}, uint64_t{0}, uint64_t{0});
    in.Push(uint64_t{2}, uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{4}, uint64_t{0x1234});  // Mode, Tint, Cookie
    in.Push(uint64_t{3}, uint64_t{1}, uint64_t{2}, uint64_t{3});  // Indices
    in.Push(uint64_t{2}, std::string("\x0a\xff", 2));            // Data
    in.Push(uint64_t{1}, child, uint64_t{1}, part);               // Children, Parts
    in.Push(uint64_t{2}, "a", "b");                               // Names
    in.Push(uint64_t{0}, uint64_t{200}, int64_t{-70000}, 0.25, "Pellum", child, 1.5, -2.0, 3.0);
}

TEST_F(ContainerTest, ReadsBackWhatItWroteEqualFieldByField)
{
    Filled f;
    QimPtr<TestCtrDerived> copy = QimNewContainer<TestCtrDerived>();
    copy->SetHandle(5);
    RecordingObjectInputStream in;
    PushFilled(in, f.child, static_cast<IXSerializable*>(f.part.get()));
    EXPECT_EQ(copy->Read(&in), S_OK);
    EXPECT_EQ(in.Remaining(), 0u);
    XContainerClass* cls = copy->GetContainerClass();
    for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i) {
        const XFieldDescriptor* d = cls->GetField(i);
        bool runTime = d->GetFlags() & (kFieldFlagTransient | kFieldFlagObsolete);
        // Pointers are never stored; string arrays compare by buffer identity.
        if (runTime || std::string(d->GetName()) == "Cookie" || std::string(d->GetName()) == "Names") continue;
        EXPECT_TRUE(d->ValuesEqual(copy, f.object)) << d->GetName();
    }
    EXPECT_EQ(copy->GetHandle(), 5u) << "a transient field keeps its run-time value";
    EXPECT_EQ(copy->GetCookie(), nullptr) << "pointers are never stored";
    EXPECT_EQ(copy->m_Children[0], f.child.get());
    ASSERT_EQ(copy->m_Names.GetCount(), 2u);
    EXPECT_EQ(copy->m_Names[0], "a");
    EXPECT_EQ(copy->m_Names[1], "b");
}

TEST_F(ContainerTest, InternalFlagsAreBits24_26_27BothWays)
{
    QimPtr<TestCtrOther> o = QimNewContainer<TestCtrOther>();
    o->m_uFlags = 0x07000000u | 0x123u;  // bits 24, 25, 26 and a dynamic-field handle
    RecordingObjectOutputStream out;
    o->Write(&out);
    EXPECT_EQ(out.Calls()[1], "WriteUint8 InternalFlags 5");

    o->m_uFlags = kQimChangedFlag | 0x42u;
    RecordingObjectInputStream in;
    in.Push("CTNR", uint64_t{0xFF}, uint64_t{9}, uint64_t{9});
    EXPECT_EQ(o->Read(&in), S_OK);
    EXPECT_EQ(o->m_uFlags, 0x0D000000u | kQimChangedFlag | 0x42u);
    o->m_uFlags = kQimChangedFlag;  // no dynamic fields to give back
}

TEST_F(ContainerTest, ReadWithAnotherTagFailsAndChangesNothing)
{
    QimPtr<TestCtrBase> o = QimNewContainer<TestCtrBase>();
    uint32_t flags = o->m_uFlags;
    RecordingObjectInputStream in;
    in.Push("CTNX", uint64_t{0xFF}, uint64_t{0}, uint64_t{0}, uint64_t{0});
    EXPECT_EQ(o->Read(&in), E_FAIL);
    EXPECT_EQ(in.Calls().size(), 1u);
    EXPECT_EQ(o->m_uFlags, flags);
    EXPECT_EQ(o->GetLevel(), 7);
}

TEST_F(ContainerTest, AFailingFieldFailsTheReadAndKeepsItsOldValue)
{
    QimPtr<TestCtrBase> o = QimNewContainer<TestCtrBase>();
    // Visible arrives, Level is missing: the script ends (a short read).
    RecordingObjectInputStream in;
    in.Push("CTNR", uint64_t{0}, uint64_t{0}, uint64_t{0}, uint64_t{0});
    EXPECT_LT(o->Read(&in), 0);
    EXPECT_FALSE(o->GetVisible());
    EXPECT_EQ(o->GetLevel(), 7);

    // A stream error in the middle of a field.
    RecordingObjectInputStream failing;
    failing.Push("CTNR", uint64_t{0}, uint64_t{0}, uint64_t{0}, uint64_t{1}, uint64_t{3});
    failing.FailCall(7, static_cast<HRESULT>(0x90000003u));  // ReadUint8s Level (after ReadTag, three bytes, two GetVersion, ReadBools)
    EXPECT_EQ(o->Read(&failing), static_cast<HRESULT>(0x90000003u));
    EXPECT_EQ(o->GetLevel(), 7);
}

TEST_F(ContainerTest, CopyFromCopiesTransientFieldsAndInternalFlagsAndRefusesUnrelatedClasses)
{
    Filled f;
    f.object->m_uFlags |= 0x04000000u;
    QimPtr<TestCtrDerived> copy = QimNewContainer<TestCtrDerived>();
    EXPECT_EQ(XContainer::CopyFrom(copy, f.object), S_OK);
    EXPECT_EQ(copy->GetHandle(), 99u);
    EXPECT_EQ(copy->GetCookie(), f.object.get());
    EXPECT_EQ(copy->GetName(), "Pellum");
    EXPECT_EQ(copy->GetLink(), f.child.get());
    EXPECT_EQ(copy->GetInternalFlags(), 0x04000000u);

    QimPtr<TestCtrBase> base = QimNewContainer<TestCtrBase>();
    QimPtr<TestCtrOther> other = QimNewContainer<TestCtrOther>();
    EXPECT_EQ(XContainer::CopyFrom(base, f.object), S_OK) << "a subclass is laid out like its base";
    EXPECT_EQ(base->GetScore(), -70000);
    EXPECT_EQ(XContainer::CopyFrom(f.object, base), E_INVALIDARG);
    EXPECT_EQ(XContainer::CopyFrom(other, base), E_INVALIDARG);
    EXPECT_EQ(XContainer::CopyFrom(base, other), E_INVALIDARG);
    EXPECT_EQ(f.object->GetScore(), -70000);
}

TEST_F(ContainerTest, CloneSharesArraysUntilOneSideWrites)
{
    Filled f;
    QimPtr<TestCtrBase> replacement = QimNewContainer<TestCtrBase>();
    QimPtr<TestCtrDerived> clone = static_cast<TestCtrDerived*>(XContainer::Clone(f.object));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetClassIndex(), f.object->GetClassIndex());
    EXPECT_EQ(clone->m_Children.GetArray(), f.object->m_Children.GetArray());
    EXPECT_EQ(clone->m_Children.GetArray()->GetRefCount(), 2u);
    uint16_t childRefs = f.child->m_uRefCount;

    EXPECT_EQ(clone->m_Children.Set(0, replacement), S_OK);
    EXPECT_NE(clone->m_Children.GetArray(), f.object->m_Children.GetArray());
    EXPECT_EQ(f.object->m_Children[0], f.child.get()) << "the other holder keeps the old element";
    EXPECT_EQ(clone->m_Children[0], replacement.get());
    EXPECT_EQ(f.child->m_uRefCount, childRefs);  // the private copy referenced it, Set released it

    clone->m_Indices.MakeWritable(3)[0] = 42;
    EXPECT_EQ(f.object->m_Indices[0], 1);
    EXPECT_EQ(clone->m_Indices[0], 42);
}

TEST_F(ContainerTest, FieldIndicesContinueAcrossTheHierarchy)
{
    XContainerClass* derived = ClassOf(TestCtrDerived::GetClassObject());
    XContainerClass* base = ClassOf(TestCtrBase::GetClassObject());
    QimClass::Initialise(derived);
    EXPECT_EQ(base->GetFieldCount(), 9u);
    EXPECT_EQ(derived->GetFieldCount(), 8u);
    ASSERT_EQ(derived->GetAllFieldCount(), 17u);
    EXPECT_STREQ(derived->GetField(0)->GetName(), "Visible");
    EXPECT_STREQ(derived->GetField(9)->GetName(), "Mode");
    EXPECT_EQ(derived->GetField(9)->GetIndex(), 9u);
    EXPECT_EQ(derived->GetField(17), nullptr);
    EXPECT_EQ(derived->FindDeclaringClass(3), base);
    EXPECT_EQ(derived->FindDeclaringClass(16), derived);
    EXPECT_EQ(derived->FindDeclaringClass(17), nullptr);
    for (uint32_t i = 0; i < derived->GetAllFieldCount(); ++i)
        EXPECT_EQ(derived->GetField(i)->GetDeclaringClass(), derived->FindDeclaringClass(i)) << i;
    EXPECT_EQ(derived->GetMemberCount(), 8u);
    EXPECT_EQ(derived->GetField(5)->GetMemberCount(), 1u);
    EXPECT_EQ(derived->GetField(6)->GetMemberCount(), 3u) << "Position";
    EXPECT_EQ(derived->GetClass(), XContainerClass::GetMetaClass());
    EXPECT_STREQ(XContainerClass::GetMetaClass()->GetName(), "XContainerClass");
}

TEST_F(ContainerTest, FindIndexByGuid)
{
    QimPtr<TestCtrBase> o = QimNewContainer<TestCtrBase>();
    uint32_t index = 77;
    EXPECT_EQ(XContainerClass::FindIndexByGuid(CLSID_TestCtrBase, &index), S_OK);
    EXPECT_EQ(index, o->GetClassIndex());
    EXPECT_EQ(XContainerClass::GetClassAt(index), TestCtrBase::GetClassObject());
    index = 77;
    EXPECT_EQ(XContainerClass::FindIndexByGuid(CLSID_TestCtrOther, &index), E_FAIL) << "not initialised yet";
    EXPECT_EQ(index, 77u);
}

// Listens to the container-class signals.
struct SignalCounter : sigslot::has_slots<> {
    int reassigned = 0;
    std::vector<unsigned> announced;
    void OnReassigned() { ++reassigned; }
    void OnNewClass(unsigned index) { announced.push_back(index); }
};

int s_refreshes = 0;
void CountRefresh() { ++s_refreshes; }

TEST_F(ContainerTest, NewClassesTakeTheLowestFreeIndexAndAreAnnounced)
{
    SignalCounter counter;
    XContainerClassSignals& signals = XContainerClass::GetClassSignals();
    signals.newContainerClass.connect(&counter, &SignalCounter::OnNewClass);
    QimClass::Initialise(TestCtrDerived::GetClassObject());  // the base first, then the derived
    uint32_t base = ClassOf(TestCtrBase::GetClassObject())->GetIndex();
    uint32_t derived = ClassOf(TestCtrDerived::GetClassObject())->GetIndex();
    EXPECT_EQ(derived, base + 1);
    EXPECT_EQ(counter.announced, (std::vector<unsigned>{0, base, derived}));
    EXPECT_EQ(XContainerClass::GetClassAt(0), XContainer::GetClassObject()) << "XContainer registers first";

    // A class that goes away frees its index; the next class takes it.
    auto record = QimClassTypeRecord("TestCtrTemporary", sizeof(XContainer), nullptr, nullptr, 0);
    auto make = [&] {
        return std::make_unique<XContainerClass>(&record, XContainer::GetClassObject(), nullptr, kClassKindContainer,
                                                 &QimContainerInit<XContainer>);
    };
    auto first = make();
    auto second = make();
    QimClass::Initialise(first.get());
    QimClass::Initialise(second.get());
    EXPECT_EQ(first->GetIndex(), derived + 1);
    EXPECT_EQ(second->GetIndex(), derived + 2);
    first.reset();
    EXPECT_EQ(XContainerClass::GetClassAt(derived + 1), nullptr);
    QimClass::Initialise(TestCtrOther::GetClassObject());
    EXPECT_EQ(ClassOf(TestCtrOther::GetClassObject())->GetIndex(), derived + 1) << "the freed index is reused";
}

TEST_F(ContainerTest, APinMovesTheClassHoldingItsIndexAndFiresOnce)
{
    QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();  // XContainer 0, base 1, derived 2
    QimPtr<TestCtrBase> b = QimNewContainer<TestCtrBase>();
    QimPtr<TestCtrOther> o = QimNewContainer<TestCtrOther>();  // 3
    ASSERT_EQ(ClassOf(TestCtrOther::GetClassObject())->GetIndex(), 3u);
    SignalCounter counter;
    XContainerClass::GetClassSignals().indicesReassigned.connect(&counter, &SignalCounter::OnReassigned);
    s_refreshes = 0;
    g_pfnRefreshDispatchTables = &CountRefresh;

    static const XContainerIndexPin pins[] = {{&CLSID_TestCtrOther, 1}, {nullptr, 0}};
    static ComponentRegistration registration{nullptr, 0, 0, nullptr, "TestPins", &XContainerClass::AddIndexPins, pins};
    XContainerClass::AddIndexPins(&registration);
    g_pfnRefreshDispatchTables = nullptr;

    EXPECT_EQ(o->GetClassIndex(), 1u);
    EXPECT_EQ(ClassOf(TestCtrOther::GetClassObject())->GetIndex(), 1u);
    EXPECT_EQ(b->GetClassIndex(), 3u) << "the displaced class takes the lowest free index";
    EXPECT_EQ(ClassOf(TestCtrBase::GetClassObject())->GetIndex(), 3u);
    EXPECT_EQ(d->GetClassIndex(), 2u) << "others stay";
    EXPECT_EQ(XContainerClass::GetClassAt(3), TestCtrBase::GetClassObject());
    EXPECT_EQ(counter.reassigned, 1);
    EXPECT_GE(s_refreshes, 1);
}

TEST_F(ContainerTest, AContainerClassOutsideTheContainerHierarchyFailsToRegister)
{
    auto record = QimClassTypeRecord("TestCtrStray", sizeof(XContainer), nullptr, nullptr, 0);
    XContainerClass stray(&record, QimClass::GetClassObject(), nullptr, kClassKindContainer,
                          &QimContainerInit<XContainer>);
    QimErrorReportCallback previous = SetErrorReportCallback([](const char*, HRESULT) {});
    EXPECT_EQ(QimClass::Initialise(&stray), E_FAIL);
    SetErrorReportCallback(previous);
    EXPECT_EQ(stray.GetAllFieldCount(), 0u);
    for (uint32_t i = 0; i < XContainerClass::GetTableLength(); ++i) EXPECT_NE(XContainerClass::GetClassAt(i), &stray);
}

// Class objects made at run time, each with no fields.
struct ManyClasses {
    std::vector<XTypeRecord> records;
    std::vector<std::unique_ptr<XContainerClass>> classes;
    explicit ManyClasses(size_t n) : records(n, QimClassTypeRecord("TestCtrMany", sizeof(XContainer), nullptr, nullptr, 0))
    {
        for (size_t i = 0; i < n; ++i)
            classes.push_back(std::make_unique<XContainerClass>(&records[i], XContainer::GetClassObject(), nullptr,
                                                                kClassKindContainer, &QimContainerInit<XContainer>));
    }
};

TEST_F(ContainerTest, The1025thContainerClassFailsItsRegistration)
{
    QimClass::Initialise(XContainer::GetClassObject());
    uint32_t used = XContainerClass::GetTableLength();
    ManyClasses many(kMaxContainerClasses - used + 1);
    std::vector<std::string> reports;
    static std::vector<std::string>* s_reports;
    s_reports = &reports;
    QimErrorReportCallback previous = SetErrorReportCallback([](const char* m, HRESULT) { s_reports->push_back(m); });
    for (size_t i = 0; i + 1 < many.classes.size(); ++i) ASSERT_EQ(QimClass::Initialise(many.classes[i].get()), S_OK);
    XContainerClass* last = many.classes.back().get();
    EXPECT_EQ(QimClass::Initialise(last), E_FAIL);
    SetErrorReportCallback(previous);
    EXPECT_FALSE(last->IsInitialised());
    EXPECT_EQ(XContainerClass::GetTableLength(), kMaxContainerClasses);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no free container-class index for TestCtrMany"), std::string::npos);
    for (uint32_t i = 0; i < kMaxContainerClasses; ++i) EXPECT_NE(XContainerClass::GetClassAt(i), last);
    // Once an index is free again, the class registers.
    many.classes[0].reset();
    EXPECT_EQ(QimClass::Initialise(last), S_OK);
    EXPECT_EQ(last->GetIndex(), used);
}

}  // namespace

namespace {

const XContainerIndexPin kStartPins[] = {{&CLSID_TestCtrOther, 5}, {&CLSID_TestCtrBase, 0}, {nullptr, 0}};
ComponentRegistration s_startPins{nullptr, 0, 0, nullptr, "TestStartPins", &XContainerClass::AddIndexPins, kStartPins};

// Pins registered with the component registry before start-up take effect as classes register.
class PinnedStartTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueTestContainerClasses();
        ComponentRegistry::Register(&s_startPins);
    }
    void TearDown() override
    {
        EngineTest::TearDown();
        ComponentRegistry::Unregister(&s_startPins);
    }
};

TEST_F(PinnedStartTest, PinsFiledAtStartUpPlaceTheirClassesWhenTheyRegister)
{
    QimPtr<TestCtrOther> other = QimNewContainer<TestCtrOther>();
    EXPECT_EQ(other->GetClassIndex(), 5u);
    EXPECT_EQ(static_cast<XContainerClass*>(XContainer::GetClassObject())->GetIndex(), 0u);
    QimPtr<TestCtrBase> base = QimNewContainer<TestCtrBase>();
    EXPECT_EQ(base->GetClassIndex(), 0u) << "the pinned class takes index 0";
    EXPECT_EQ(static_cast<XContainerClass*>(XContainer::GetClassObject())->GetIndex(), 1u)
        << "XContainer moves to the lowest free index";
    EXPECT_EQ(XContainerClass::GetTableLength(), 6u);
}

}  // namespace

namespace {

class ReferenceTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueTestContainerClasses(); }
};

TEST_F(ReferenceTest, AReferenceToAnotherClassThanTheMembersFailsTheRead)
{
    QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
    QimPtr<TestCtrBase> link = QimNewContainer<TestCtrBase>();
    QimPtr<TestCtrOther> stranger = QimNewContainer<TestCtrOther>();
    d->SetLink(link);
    auto* cls = d->GetContainerClass();
    const XFieldDescriptor* linkField = cls->GetField(5);
    const XFieldDescriptor* children = cls->GetField(14);
    ASSERT_STREQ(linkField->GetName(), "Link");
    ASSERT_STREQ(children->GetName(), "Children");

    RecordingObjectInputStream in;
    in.Push(static_cast<IXSerializable*>(stranger.get()));
    EXPECT_EQ(linkField->Read(&in, d), E_FAIL);
    EXPECT_EQ(d->GetLink(), link.get());

    RecordingObjectInputStream derived;  // a subclass of the member's class is fine
    QimPtr<TestCtrDerived> sub = QimNewContainer<TestCtrDerived>();
    derived.Push(static_cast<IXSerializable*>(sub.get()));
    EXPECT_EQ(linkField->Read(&derived, d), S_OK);
    EXPECT_EQ(d->GetLink(), sub.get());

    RecordingObjectInputStream array;
    array.Push(uint64_t{2}, static_cast<IXSerializable*>(link.get()), static_cast<IXSerializable*>(stranger.get()));
    EXPECT_EQ(children->Read(&array, d), E_FAIL);
    EXPECT_EQ(d->m_Children.GetCount(), 0u);
    EXPECT_EQ(stranger->m_uRefCount, 1u) << "the refused object is released";
}

// A class with the macros' own factory makes several objects at once, each as its factory
// makes one: count 0, the class's index, at the head of the live list, its identity part.
TEST_F(ContainerTest, BatchFactoryMakesObjectsAsTheFactoryDoes)
{
    XContainerClass* cls = ClassOf(TestCtrBase::GetClassObject());
    IUnknown* first = cls->CreateInstance();  // initialises the class
    ASSERT_TRUE(first);
    first->AddRef();
    first->Release();
    QimBatchFactory batch = cls->GetBatchFactory();
    ASSERT_TRUE(batch);
    EXPECT_EQ(XContainer::GetClassObject()->GetBatchFactory(), nullptr) << "a factory of its own";
    IUnknown* made[3] = {};
    uint32_t before = cls->GetLiveCount();
    ASSERT_EQ(batch(made, 3), 3u);
    EXPECT_EQ(cls->GetLiveCount(), before + 3);
    for (IUnknown* p : made) {
        auto* object = static_cast<TestCtrBase*>(static_cast<IXSerializable*>(p));
        EXPECT_EQ(p, QimIdentity(object));
        EXPECT_EQ(object->GetClassIndex(), cls->GetIndex());
        EXPECT_EQ(p->AddRef(), 0u);
    }
    EXPECT_EQ(QimClass::GetFirstInstance(cls), static_cast<QimObjectBase*>(static_cast<TestCtrBase*>(
                                                   static_cast<IXSerializable*>(made[2]))));
    for (IUnknown* p : made) p->Release();
    EXPECT_EQ(cls->GetLiveCount(), before);
}

}  // namespace
