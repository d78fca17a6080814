// Container graphs through the binary object writer and reader: every field shape, cycles
// through references and arrays, and references that the field's sub-type refuses.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectIn.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "tests/core/serial/TestContainers.h"
#include "tests/support/TestEngine.h"

QIM_DEFINE_GUID(CLSID_TestCtrHolder, 0x7E57B1A0, 0x0C7A, 0x4B02, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);

// References that must be TestCtrBase objects (or derived ones), by their members' types.
class TestCtrHolder : public XContainer {
    QIM_DECLARE_CONTAINER(TestCtrHolder)
public:
    ~TestCtrHolder()
    {
        if (m_pBase) m_pBase->Release();
    }
    TestCtrBase* GetBase() const { return m_pBase; }
    void SetBase(TestCtrBase* p)
    {
        if (p) p->AddRef();
        TestCtrBase* old = m_pBase;
        m_pBase = p;
        if (old) old->Release();
    }

    TestCtrBase* m_pBase = nullptr;
    XMFArray<TestCtrBase*> m_Bases;
};

QIM_BEGIN_FIELDS(TestCtrHolder)
QIM_FIELD(Ctr, Base, m_pBase)
QIM_ARRAY_FIELD(Ctr, Bases, m_Bases)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(TestCtrHolder, XContainer, &CLSID_TestCtrHolder)

namespace {

class BinaryObjectContainerTest : public EngineTest {
protected:
    void QueueTestClasses() override
    {
        QueueTestContainerClasses();
        QimClass::QueueRegistration(TestCtrHolder::GetClassObject());
    }

    static std::string Write(IXSerializable* pRoot)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
        writer->SetStream(stream);
        EXPECT_EQ(writer->WriteObject(pRoot, nullptr), S_OK);
        XStreamBuffer buffer = {};
        XStreamStat stat = {};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        return std::string(reinterpret_cast<char*>(buffer.pBytes), stat.uSize);
    }

    static QimPtr<IXSerializable> Read(const std::string& file, HRESULT expected = S_OK)
    {
        QimPtr<IXSerializable> root;
        EXPECT_EQ(LoadObjectFromMemory(file.data(), static_cast<uint32_t>(file.size()), root.Receive()), expected);
        return root;
    }

    // A file over three of the reader's caches, read from the block in place and through a
    // memory stream (whose reads cut it at the cache's edges): the two roots, in that order.
    static std::array<QimPtr<IXSerializable>, 2> ReadInPlaceAndStreamed(const std::string& file)
    {
        EXPECT_GT(file.size(), 3 * XBinaryObjectIn::kCacheSize);
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(file.data(), static_cast<uint32_t>(file.size()));
        QimPtr<IXObjectInputStream> reader = CreateBinaryObjectIn();
        EXPECT_EQ(reader->SetStream(stream), S_OK);
        QimPtr<IXSerializable> streamed;
        EXPECT_EQ(reader->ReadObject(streamed.Receive(), nullptr), S_OK);
        return {Read(file), streamed};
    }
    // ReadInPlaceAndStreamed of a file whose root is a derived object with count derived
    // children: check(root, i, child i) for every child of each of the two roots.
    template <class Check>
    static std::array<QimPtr<IXSerializable>, 2> ReadDerivedChildren(const std::string& file, uint32_t count,
                                                                     Check check)
    {
        std::array<QimPtr<IXSerializable>, 2> reads = ReadInPlaceAndStreamed(file);
        for (IXSerializable* read : {reads[0].get(), reads[1].get()}) {
            EXPECT_TRUE(read);
            auto* root = static_cast<TestCtrDerived*>(read);
            if (!root || root->m_Children.GetCount() != count) {
                ADD_FAILURE() << "the root has not the children written";
                continue;
            }
            for (uint32_t i = 0; i < count; ++i) {
                SCOPED_TRACE(i);
                auto* child = static_cast<TestCtrDerived*>(root->m_Children[i]);
                EXPECT_EQ(child->GetClass(), TestCtrDerived::GetClassObject());
                if (child->GetClass() == TestCtrDerived::GetClassObject()) check(root, i, child);
            }
        }
        return reads;
    }
    // A derived object holding two children: the first links back to it, the second (derived
    // too) holds it among its own children.
    static QimPtr<TestCtrDerived> CyclicGraph()
    {
        QimPtr<TestCtrDerived> root = QimNewContainer<TestCtrDerived>();
        QimPtr<TestCtrBase> a = QimNewContainer<TestCtrBase>();
        QimPtr<TestCtrDerived> b = QimNewContainer<TestCtrDerived>();
        root->SetName("root");
        root->SetMode(kTestModeFrozen);
        root->SetScore(42);
        a->SetName("a");
        a->SetLevel(3);
        a->SetLink(root);
        b->SetName("b");
        b->SetWeight(-2.5f);
        b->m_Children.Append(root);
        root->m_Children.Append(a);
        root->m_Children.Append(b);
        uint16_t* indices = root->m_Indices.MakeWritable(3);
        indices[0] = 1, indices[1] = 2, indices[2] = 65535;
        return root;
    }
    static void BreakCycle(TestCtrDerived* pRoot)
    {
        if (pRoot->m_Children.GetCount() < 2) return;
        pRoot->m_Children[0]->SetLink(nullptr);
        static_cast<TestCtrDerived*>(pRoot->m_Children[1])->m_Children.Remove(0, 1);
    }
};

TEST_F(BinaryObjectContainerTest, CyclicGraphReadsBackEqual)
{
    QimPtr<TestCtrDerived> graph = CyclicGraph();
    std::string file = Write(graph);
    BreakCycle(graph);
    QimPtr<IXSerializable> read = Read(file);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetClass(), TestCtrDerived::GetClassObject());
    auto* root = static_cast<TestCtrDerived*>(read.get());
    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(root->GetMode(), kTestModeFrozen);
    EXPECT_EQ(root->GetScore(), 42);
    ASSERT_EQ(root->m_Indices.GetCount(), 3u);
    EXPECT_EQ(root->m_Indices[2], 65535);
    ASSERT_EQ(root->m_Children.GetCount(), 2u);
    TestCtrBase* a = root->m_Children[0];
    TestCtrBase* b = root->m_Children[1];
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(a->GetLevel(), 3);
    EXPECT_EQ(a->GetLink(), root);
    EXPECT_EQ(b->GetName(), "b");
    EXPECT_EQ(b->GetWeight(), -2.5f);
    EXPECT_EQ(b->GetLink(), nullptr);
    ASSERT_EQ(b->GetClass(), TestCtrDerived::GetClassObject());
    ASSERT_EQ(static_cast<TestCtrDerived*>(b)->m_Children.GetCount(), 1u);
    EXPECT_EQ(static_cast<TestCtrDerived*>(b)->m_Children[0], root);
    EXPECT_EQ(Write(read), file);  // and writes the same bytes again
    BreakCycle(root);
}

// A root holding a twice, b and a derived d that holds b and the root; a links to b. After a
// load each object is held by its holders alone (the root by the caller too); while the
// objects read, an input hook sees each held by the reader as well.
TEST_F(BinaryObjectContainerTest, ObjectsAreHeldByTheirHoldersAfterALoadAndByTheReaderWhileItReads)
{
    std::string file;
    {
        QimPtr<TestCtrDerived> root = QimNewContainer<TestCtrDerived>();
        QimPtr<TestCtrBase> a = QimNewContainer<TestCtrBase>();
        QimPtr<TestCtrBase> b = QimNewContainer<TestCtrBase>();
        QimPtr<TestCtrDerived> d = QimNewContainer<TestCtrDerived>();
        a->SetLink(b);
        for (TestCtrBase* child : {a.get(), b.get(), a.get(), static_cast<TestCtrBase*>(d.get())})
            root->m_Children.Append(child);
        d->m_Children.Append(b);
        d->m_Children.Append(root);
        file = Write(root);
        d->m_Children.Remove(0, 2);
    }
    struct Hook : IXObjectInputHook {
        std::vector<XContainer*> seen;
        std::vector<uint16_t> counts;  // of every object, at the last one's event
        HRESULT HandleObjectReadEvent(uint32_t index, IXSerializable* pObject) override
        {
            seen.push_back(static_cast<XContainer*>(pObject));
            if (index == 4)
                for (XContainer* p : seen) counts.push_back(p->m_uRefCount);
            return S_OK;
        }
        HRESULT HandleReservedEvent(uint32_t, IXSerializable*) override { return S_OK; }
        HRESULT HandleUnknownFieldEvent(IXSerializable*, const char*) override { return S_OK; }
        HRESULT HandleMissingFieldEvent(IXSerializable*, const char*) override { return S_OK; }
    };
    for (bool hooked : {false, true}) {
        SCOPED_TRACE(hooked);
        Hook hook;
        QimPtr<XBinaryObjectIn> reader = QimNewObject<XBinaryObjectIn>();
        ASSERT_EQ(reader->SetMemory(file.data(), static_cast<uint32_t>(file.size())), S_OK);
        if (hooked) reader->SetInputHook(&hook);
        QimPtr<IXSerializable> read;
        ASSERT_EQ(reader->ReadObject(read.Receive(), nullptr), S_OK);
        auto* root = static_cast<TestCtrDerived*>(read.get());
        ASSERT_EQ(root->m_Children.GetCount(), 4u);
        TestCtrBase* a = root->m_Children[0];
        TestCtrBase* b = root->m_Children[1];
        auto* d = static_cast<TestCtrDerived*>(root->m_Children[3]);
        ASSERT_EQ(a->GetLink(), b);
        ASSERT_EQ(d->m_Children.GetCount(), 2u);
        EXPECT_EQ(root->m_uRefCount, 2u);
        EXPECT_EQ(a->m_uRefCount, 2u);
        EXPECT_EQ(b->m_uRefCount, 3u);
        EXPECT_EQ(d->m_uRefCount, 1u);
        if (hooked) {
            ASSERT_EQ(hook.seen.size(), 4u);
            for (uint32_t i = 0; i < 4; ++i) {
                XContainer* p = hook.seen[i];
                uint16_t expected = p == root ? 3 : p == a ? 3 : p == b ? 4 : p == d ? 2 : 0;
                EXPECT_EQ(hook.counts[i], expected) << i;
            }
        }
        d->m_Children.Remove(0, 2);
    }
}

TEST_F(BinaryObjectContainerTest, FailedLoadReleasesCyclesThroughFieldsAndArrays)
{
    QimPtr<TestCtrDerived> graph = CyclicGraph();
    std::string file = Write(graph);
    BreakCycle(graph);
    graph = nullptr;
    // Every cut of the last object's data fails; the cycles through a's link and through b's
    // children are let go.
    for (size_t n = file.size() - 1; n + 12 > file.size(); --n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(Read(file.substr(0, n), kStreamEndOfData));
        EXPECT_EQ(TestCtrBase::GetClassObject()->GetLiveCount(), 0u);
        EXPECT_EQ(TestCtrDerived::GetClassObject()->GetLiveCount(), 0u);
    }
}

TEST_F(BinaryObjectContainerTest, ReferencesOfAnotherClassAreRefused)
{
    struct Case {
        const char* name;
        bool inArray;
        bool other;
    };
    for (const Case c : {Case{"field, derived class", false, false}, Case{"field, other class", false, true},
                         Case{"array, derived class", true, false}, Case{"array, other class", true, true}}) {
        SCOPED_TRACE(c.name);
        // The file is made by hand from one naming a derived object, with the other class's id.
        QimPtr<TestCtrHolder> holder = QimNewContainer<TestCtrHolder>();
        QimPtr<TestCtrDerived> target = QimNewContainer<TestCtrDerived>();
        if (c.inArray)
            holder->m_Bases.Append(target);
        else
            holder->SetBase(target);
        std::string file = Write(holder);
        if (c.other) {
            size_t at = file.find(std::string(reinterpret_cast<const char*>(&CLSID_TestCtrDerived), 16));
            ASSERT_NE(at, std::string::npos);
            file.replace(at, 16, reinterpret_cast<const char*>(&CLSID_TestCtrOther), 16);
        }
        QimPtr<IXSerializable> read = Read(file, c.other ? E_FAIL : S_OK);
        EXPECT_EQ(static_cast<bool>(read), !c.other);
        EXPECT_EQ(TestCtrOther::GetClassObject()->GetLiveCount(), 0u);
    }
}

// Many small objects, so that a stream's reads cut through containers and fields at every
// point of the reader's cache: the values read through a stream and from a block in place
// are the ones written, field for field.
TEST_F(BinaryObjectContainerTest, ManyObjectsReadTheSameThroughAStreamAndInPlace)
{
    constexpr uint32_t kCount = 1500;
    QimPtr<TestCtrDerived> root = QimNewContainer<TestCtrDerived>();
    for (uint32_t i = 0; i < kCount; ++i) {
        QimPtr<TestCtrBase> child = QimNewContainer<TestCtrBase>();
        child->SetVisible(i % 3 != 0);
        child->SetLevel(static_cast<uint8_t>(i % 251));
        child->SetScore(static_cast<int32_t>(i * 7) - 3000);
        child->SetWeight(static_cast<float>(i) * 0.25f);
        child->SetName(i % 5 == 0 ? XString() : XString(("n" + std::to_string(i % 13)).c_str()));
        child->SetPosition({static_cast<float>(i), 0, 1});
        child->SetHandle(i + 1);  // transient: never stored
        root->m_Children.Append(child);
    }
    std::string file = Write(root);
    const std::array<QimPtr<IXSerializable>, 2> reads = ReadInPlaceAndStreamed(file);
    for (IXSerializable* read : {reads[0].get(), reads[1].get()}) {
        ASSERT_TRUE(read);
        auto* readRoot = static_cast<TestCtrDerived*>(read);
        ASSERT_EQ(readRoot->m_Children.GetCount(), kCount);
        for (uint32_t i = 0; i < kCount; ++i) {
            SCOPED_TRACE(i);
            TestCtrBase* child = readRoot->m_Children[i];
            ASSERT_EQ(child->GetClass(), TestCtrBase::GetClassObject());
            EXPECT_EQ(child->GetVisible(), i % 3 != 0);
            EXPECT_EQ(child->GetLevel(), i % 251);
            EXPECT_EQ(child->GetScore(), static_cast<int32_t>(i * 7) - 3000);
            EXPECT_EQ(child->GetWeight(), static_cast<float>(i) * 0.25f);
            EXPECT_STREQ(child->GetName().c_str(), i % 5 == 0 ? "" : ("n" + std::to_string(i % 13)).c_str());
            EXPECT_EQ(child->GetPosition().x, static_cast<float>(i));
            EXPECT_EQ(child->GetPosition().z, 1.0f);
            EXPECT_EQ(child->GetHandle(), 0u);
        }
    }
    EXPECT_EQ(Write(reads[1]), file);
}

// Arrays of numbers of every length from 0 to 60 elements, many times over: their counts and
// elements fall across the edges of the reader's cache at every offset, and the bytes of
// a file read through a stream and read in place give the same arrays.
TEST_F(BinaryObjectContainerTest, NumberArraysAcrossTheCacheEdgeReadTheSameThroughAStreamAndInPlace)
{
    constexpr uint32_t kCount = 700;
    auto length = [](uint32_t i) { return (i * 7) % 61; };
    QimPtr<TestCtrDerived> root = QimNewContainer<TestCtrDerived>();
    for (uint32_t i = 0; i < kCount; ++i) {
        QimPtr<TestCtrDerived> child = QimNewContainer<TestCtrDerived>();
        uint32_t n = length(i);
        uint16_t* indices = child->m_Indices.MakeWritable(n);
        uint8_t* data = child->m_Data.MakeWritable(n / 2);
        for (uint32_t k = 0; k < n; ++k) indices[k] = static_cast<uint16_t>(i * 61 + k);
        for (uint32_t k = 0; k < n / 2; ++k) data[k] = static_cast<uint8_t>(i + k);
        root->m_Children.Append(child);
    }
    ReadDerivedChildren(Write(root), kCount, [&](TestCtrDerived*, uint32_t i, TestCtrDerived* child) {
        uint32_t n = length(i);
        ASSERT_EQ(child->m_Indices.GetCount(), n);
        ASSERT_EQ(child->m_Data.GetCount(), n / 2);
        for (uint32_t k = 0; k < n; ++k) EXPECT_EQ(child->m_Indices[k], i * 61 + k);
        for (uint32_t k = 0; k < n / 2; ++k) EXPECT_EQ(child->m_Data[k], static_cast<uint8_t>(i + k));
    });
}

// Arrays of references of every length from 0 to 40, many times over, naming null, objects of
// the element class and of a class derived from it, with one- and two-byte indexes: counts and
// indexes fall across the edges of the reader's cache, and the two reads give the same arrays.
TEST_F(BinaryObjectContainerTest, ReferenceArraysAcrossTheCacheEdgeReadTheSameThroughAStreamAndInPlace)
{
    constexpr uint32_t kCount = 600;
    auto length = [](uint32_t i) { return (i * 7) % 41; };
    QimPtr<TestCtrDerived> root = QimNewContainer<TestCtrDerived>();
    std::vector<QimPtr<TestCtrBase>> bases;
    for (uint32_t i = 0; i < kCount; ++i) bases.push_back(QimNewContainer<TestCtrBase>());
    std::vector<QimPtr<TestCtrDerived>> holders;
    for (uint32_t i = 0; i < kCount; ++i) {
        holders.push_back(QimNewContainer<TestCtrDerived>());
        root->m_Children.Append(holders.back());
    }
    // Element k of holder i: null, a base object or another holder.
    auto element = [&](uint32_t i, uint32_t k) -> TestCtrBase* {
        uint32_t pick = (i * 13 + k * 5) % 7;
        if (pick == 0) return nullptr;
        return pick < 4 ? bases[(i + k * 31) % kCount].get() : holders[(i * 3 + k) % kCount].get();
    };
    // The nulls go in through the field's writable array, whose new slots start null.
    const XMFDescriptor* children = nullptr;
    XContainerClass* cls = root->GetContainerClass();
    for (uint32_t f = 0; f < cls->GetAllFieldCount(); ++f)
        if (std::string(cls->GetField(f)->GetName()) == "Children")
            children = static_cast<const XMFDescriptor*>(cls->GetField(f));
    ASSERT_TRUE(children);
    for (uint32_t i = 0; i < kCount; ++i) {
        auto** slots = static_cast<IUnknown**>(children->GetWritableArray(holders[i], length(i), 0, nullptr));
        ASSERT_TRUE(slots || length(i) == 0);
        for (uint32_t k = 0; k < length(i); ++k) {
            TestCtrBase* p = element(i, k);
            if (p) p->AddRef();
            slots[k] = p;
        }
    }
    std::string file = Write(root);
    for (QimPtr<TestCtrDerived>& h : holders) h->m_Children.Remove(0, h->m_Children.GetCount());
    const std::array<QimPtr<IXSerializable>, 2> reads =
        ReadDerivedChildren(file, kCount, [&](TestCtrDerived* readRoot, uint32_t i, TestCtrDerived* holder) {
            ASSERT_EQ(holder->m_Children.GetCount(), length(i));
            for (uint32_t k = 0; k < length(i); ++k) {
                TestCtrBase* expected = element(i, k);
                TestCtrBase* got = holder->m_Children[k];
                if (!expected) {
                    EXPECT_EQ(got, nullptr);
                } else if (expected->GetClass() == TestCtrBase::GetClassObject()) {
                    ASSERT_TRUE(got);
                    EXPECT_EQ(got->GetClass(), TestCtrBase::GetClassObject());
                } else {
                    EXPECT_EQ(got, readRoot->m_Children[(i * 3 + k) % kCount]);
                }
            }
        });
    EXPECT_EQ(Write(reads[0]), file);
    EXPECT_EQ(Write(reads[1]), file);
    for (const QimPtr<IXSerializable>& read : reads) {
        auto* readRoot = static_cast<TestCtrDerived*>(read.get());
        for (uint32_t i = 0; readRoot && i < readRoot->m_Children.GetCount(); ++i) {
            auto* holder = static_cast<TestCtrDerived*>(readRoot->m_Children[i]);
            holder->m_Children.Remove(0, holder->m_Children.GetCount());
        }
    }
}

// An array whose first element is accepted and whose second is of a class the field refuses:
// the load fails as the field's own read refuses it, and leaves no object alive.
TEST_F(BinaryObjectContainerTest, ReferenceArrayRefusesAnElementAfterAnAcceptedOne)
{
    QimPtr<TestCtrHolder> holder = QimNewContainer<TestCtrHolder>();
    QimPtr<TestCtrBase> accepted = QimNewContainer<TestCtrBase>();
    QimPtr<TestCtrDerived> refused = QimNewContainer<TestCtrDerived>();
    holder->m_Bases.Append(accepted);
    holder->m_Bases.Append(refused);
    holder->m_Bases.Append(accepted);
    std::string file = Write(holder);
    size_t at = file.find(std::string(reinterpret_cast<const char*>(&CLSID_TestCtrDerived), 16));
    ASSERT_NE(at, std::string::npos);
    file.replace(at, 16, reinterpret_cast<const char*>(&CLSID_TestCtrOther), 16);
    uint32_t bases = TestCtrBase::GetClassObject()->GetLiveCount();
    EXPECT_FALSE(Read(file, E_FAIL));
    EXPECT_EQ(TestCtrOther::GetClassObject()->GetLiveCount(), 0u);
    EXPECT_EQ(TestCtrBase::GetClassObject()->GetLiveCount(), bases);
}

}  // namespace
