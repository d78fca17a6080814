// A graph holding one object of every geometry, vertex-data and sprite-set class, each field
// given a value other than its default, goes through a binary object file: every stored field
// comes back equal (references to the same objects of the graph), every transient field and
// the run-time state come back at their defaults.
#include <cstring>
#include <string>
#include <vector>

#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/geometry/XGeoSet.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/images/XImage.h"
#include "src/scene/nodes/XIndexArray.h"
#include "src/scene/shading/XShader.h"
#include "tests/scene/SceneTest.h"

QIM_DEFINE_GUID(CLSID_GeometryHolder, 0x6E0B7A31, 0x5C1D, 0x4E8B, 0x9A, 0x12, 0x3B, 0x44, 0x8C, 0x07, 0xD2, 0x19);

// The root of the graph: any containers.
class GeometryHolder : public XContainer {
    // Appending one object of a class here and writing this root puts the object into the file.
    // The loaded graph is compared with the first by position in this list, so the order of
    // appending matters.
    QIM_DECLARE_CONTAINER(GeometryHolder)
public:
    XMFArray<XContainer*> m_Objects;
};

QIM_BEGIN_FIELDS(GeometryHolder)
QIM_ARRAY_FIELD(Ctr, Objects, m_Objects)
QIM_END_FIELDS()
QIM_IMPLEMENT_CONTAINER_CLASS(GeometryHolder, XContainer, &CLSID_GeometryHolder)

namespace {

// Walks from c up through its parents, so a class counts as derived from itself. The loop turns
// the root's link to itself into null, without which a search for an unrelated base would never
// end.
bool DerivesFrom(QimClass* c, QimClass* base)
{
    // The root class is its own parent.
    for (; c; c = c->GetParent() == c ? nullptr : c->GetParent())
        if (c == base) return true;
    return false;
}

// The offset counts from the XContainer base, so callers pass an XContainer pointer and not one of
// the object's interface pointers.
void* MemberOf(XContainer* object, const XFieldDescriptor* f) { return reinterpret_cast<uint8_t*>(object) + f->GetOffset(); }
// An array field stores a pointer to its QimArray. It is returned by reference so that Fill can
// hand the address of the slot itself to AppendObject.
QimArray*& ArrayOf(XContainer* object, const XFieldDescriptor* f) { return *static_cast<QimArray**>(MemberOf(object, f)); }
bool IsRef(const XFieldDescriptor* f) { return f->GetType() == &XCtr::g_ContainerTypeInfo; }

// Byte k of a filled value: 1-63, so that floats are ordinary numbers.
void FillBytes(void* p, uint32_t bytes, uint32_t seed)
{
    // Seed 62 gives 63 for byte 0 and 1 for byte 1. No byte is zero, so a number of any size ends
    // up nonzero, and a 32-bit float stays finite because its highest byte is at most 0x3F.
    for (uint32_t k = 0; k < bytes; ++k) static_cast<uint8_t*>(p)[k] = static_cast<uint8_t>(1 + (seed + k) % 63);
}

class GeometryFile : public SceneTest {
protected:
    void QueueSceneTestClasses() override { QimClass::QueueRegistration(GeometryHolder::GetClassObject()); }

    // The graph's first object other than `self` that the reference field takes.
    XContainer* RefFor(const XFieldDescriptor* f, XContainer* self)
    {
        // List order decides among several candidates. Leaving out self keeps an object from
        // holding a counted reference to itself.
        for (XContainer* o : m_holder->m_Objects)
            if (o != self && f->Accepts(o)) return o;
        return nullptr;
    }

    // Every field but the single references a value other than its default.
    void Fill(XContainer* object, uint32_t seed)
    {
        // Visits inherited fields too, and tells by type and flags how each one must be written.
        // The seed and the field index together shift the byte pattern, so neighbouring fields and
        // objects get different values.
        XContainerClass* c = object->GetContainerClass();
        for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i) {
            const XFieldDescriptor* f = c->GetField(i);
            uint32_t size = f->GetType()->GetSize();
            if (!(f->GetFlags() & kFieldFlagArray)) {
                // A raw pointer store would take no reference, so SetUp assigns these through the
                // setters.
                if (IsRef(f)) continue;
                if (f->GetType() == &XBase::g_EnumTypeInfo)
                    *static_cast<uint32_t*>(MemberOf(object, f)) = 2;  // an item of every enum here, no default
                else
                    FillBytes(MemberOf(object, f), size, seed + i);
                continue;
            }
            if (IsRef(f)) {
                // One element is enough here. The slot's address is passed because the append may
                // have to put an array into the field.
                ASSERT_EQ(QimArray::AppendObject(&ArrayOf(object, f), RefFor(f, object)), S_OK) << f->GetName();
            } else if (f->GetType() == &XBase::g_StringTypeInfo) {
                // Strings cannot be filled with raw bytes, so the field is viewed as a string
                // array and its two elements are assigned.
                auto& strings = *reinterpret_cast<XMFArray<XString>*>(MemberOf(object, f));
                XString* p = strings.MakeWritable(2);
                ASSERT_TRUE(p);
                p[0] = XString("first line");
                p[1] = XString("second");
            } else {
                // Gives two to four elements: seed 5 and field 3 make 2 + 8 % 3 = 4. With 12-byte
                // elements FillBytes then writes 48 bytes in one run.
                uint32_t count = 2 + (seed + i) % 3;
                void* p = static_cast<const XMFDescriptor*>(f)->GetWritableArray(object, count, 0, nullptr);
                ASSERT_TRUE(p) << f->GetName();
                FillBytes(p, count * size, seed + i);
            }
        }
    }

    // Pointers differ between the written and the loaded graph, but positions can be compared. A
    // pointer that is not in the list, null included, gives the list's size.
    size_t IndexOf(const std::vector<XContainer*>& objects, const void* p)
    {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i] == p) return i;
        return objects.size();
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        // The walk below goes over initialised classes only, so this has to come first.
        ASSERT_EQ(QimClass::InitialiseAll(), S_OK);
        m_holder = QimPtr<GeometryHolder>(QimNewContainer<GeometryHolder>());
        for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered())
            // The particle unit's emitter descriptions go through files in their own test.
            if (c->GetTypeRecord()->pUnit == &g_XSUnit &&
                (DerivesFrom(c, XGeometry::GetClassObject()) || DerivesFrom(c, XVertexDataSet::GetClassObject())))
                m_classes.push_back(static_cast<XContainerClass*>(c));
        // Pins the number of classes found. A new geometry or vertex-data class in this unit fails
        // here first, and the field totals at the end of the test then change as well.
        ASSERT_EQ(m_classes.size(), 59u);
        for (XContainerClass* c : m_classes) {
            QimPtr<IUnknown> made(c->CreateInstance());
            ASSERT_TRUE(made) << c->GetName();
            // The downcast needs the IUnknown that belongs to the IXSerializable base. The list
            // keeps the object alive once made goes out of scope.
            ASSERT_EQ(m_holder->m_Objects.Append(static_cast<XContainer*>(static_cast<IXSerializable*>(made.get()))),
                      S_OK);
        }
        // Targets for references, appended after the 59 so that m_Objects[n] still belongs to
        // m_classes[n]. They land at positions 59, 60 and 61 and are not filled.
        for (QimClass* c : {XIndexSet::GetClassObject(), XTexFont::GetClassObject(), XImage::GetClassObject()}) {
            QimPtr<IUnknown> made(c->CreateInstance());
            ASSERT_EQ(m_holder->m_Objects.Append(static_cast<XContainer*>(static_cast<IXSerializable*>(made.get()))),
                      S_OK);
        }
        // Runs once the whole list exists, because RefFor looks for its targets there.
        for (uint32_t n = 0; n < m_classes.size(); ++n) Fill(m_holder->m_Objects[n], n);
        // The single references through the setters.
        for (XContainer* o : m_holder->m_Objects) {
            QimClass* c = o->GetClass();
            // A nonzero handle in the source gives the check for 0 after loading its meaning.
            if (DerivesFrom(c, XGeometry::GetClassObject())) static_cast<XGeometry*>(o)->SetDrawCacheHandle(7);
            if (DerivesFrom(c, XGeoSet::GetClassObject())) {
                auto* g = static_cast<XGeoSet*>(o);
                // Find returns the same object each time, so the geo sets share their data sets
                // and the file has to keep that sharing.
                g->SetCoordSet(Find<XCoord3fSet>());
                g->SetNormalSet(Find<XNormal4bSet>());
                g->SetColorSet(Find<XConstColorSet>());
                g->SetTexCoordSet(Find<XMultiTexCoordSet>());
                g->SetWeightSet(Find<XPaletteWeightSet>());
            }
            if (DerivesFrom(c, XIndexedGeoSet::GetClassObject())) static_cast<XIndexedGeoSet*>(o)->SetIndexSet(Find<XIndexSet>());
            if (c == XScreenText::GetClassObject()) static_cast<XScreenText*>(o)->SetFont(Find<XTexFont>());
            if (c == XDepthSpriteSet::GetClassObject()) static_cast<XDepthSpriteSet*>(o)->SetDepthImage(Find<XImage>());
        }
        // Cleared last, after the fill and the setters. A true flag after loading therefore cannot
        // have been copied from the source.
        Find<XSpriteSet>()->SetChanged(false);
        Find<XMultiPageSpriteSet>()->SetChanged(false);
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the graph would outlive SceneTest::TearDown.
        m_holder = nullptr;
        SceneTest::TearDown();
    }

    template <class C>
    C* Find()
    {
        // Compares the exact class, so an object of a derived class is passed over. Gives null
        // when there is none.
        for (XContainer* o : m_holder->m_Objects)
            if (o->GetClass() == C::GetClassObject()) return static_cast<C*>(o);
        return nullptr;
    }

    std::string Write()
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
        writer->SetStream(stream);
        EXPECT_EQ(writer->WriteObject(m_holder.get(), nullptr), S_OK);
        XStreamBuffer buffer = {};
        XStreamStat stat = {};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        // Copies the bytes out, since the buffer belongs to the stream, which is released on
        // return.
        return std::string(reinterpret_cast<char*>(buffer.pBytes), stat.uSize);
    }

    // Runs parallel to the first entries of m_Objects.
    std::vector<XContainerClass*> m_classes;
    QimPtr<GeometryHolder> m_holder;
};

TEST_F(GeometryFile, StoredFieldsComeBackAndTransientOnesAtTheirDefaults)
{
    std::string file = Write();
    QimPtr<IXSerializable> root;
    ASSERT_EQ(LoadObjectFromMemory(file.data(), static_cast<uint32_t>(file.size()), root.Receive()), S_OK);
    auto* loaded = static_cast<GeometryHolder*>(static_cast<XContainer*>(root.get()));
    // Plain pointers: m_holder keeps the first list's objects alive and root the second's.
    std::vector<XContainer*> before(m_holder->m_Objects.begin(), m_holder->m_Objects.end());
    std::vector<XContainer*> after(loaded->m_Objects.begin(), loaded->m_Objects.end());
    ASSERT_EQ(after.size(), before.size());

    uint32_t storedChecked = 0, transientChecked = 0;
    for (size_t n = 0; n < before.size(); ++n) {
        XContainer* a = before[n];
        XContainer* b = after[n];
        ASSERT_EQ(b->GetClass(), a->GetClass());
        XContainerClass* c = a->GetContainerClass();
        // Skips the index set, font and image where they are neither geometry nor vertex data.
        if (!DerivesFrom(c, XGeometry::GetClassObject()) && !DerivesFrom(c, XVertexDataSet::GetClassObject())) continue;
        // An untouched instance of the same class supplies the defaults to compare with.
        QimPtr<IUnknown> made(c->CreateInstance());
        auto* fresh = static_cast<XContainer*>(static_cast<IXSerializable*>(made.get()));
        for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i) {
            const XFieldDescriptor* f = c->GetField(i);
            std::string where = std::string(c->GetName()) + "." + f->GetName();
            bool array = f->GetFlags() & kFieldFlagArray;
            // Tested before the type, so a transient array is also compared with the default. The
            // source must differ from the default first, or the loaded value would prove nothing.
            if (f->GetFlags() & kFieldFlagTransient) {
                EXPECT_EQ(f->ValuesEqual(a, fresh), 0u) << where << " was not filled";
                EXPECT_EQ(f->ValuesEqual(b, fresh), 1u) << where;
                ++transientChecked;
            } else if (IsRef(f) && !array) {
                // The loaded pointer is a new address, so the two references agree when they lead
                // to the same position in their own lists.
                const void* ref = *static_cast<void* const*>(MemberOf(a, f));
                ASSERT_NE(ref, nullptr) << where;
                EXPECT_EQ(IndexOf(after, *static_cast<void* const*>(MemberOf(b, f))), IndexOf(before, ref)) << where;
                ++storedChecked;
            } else if (IsRef(f) || f->GetType() == &XBase::g_StringTypeInfo) {
                QimArray* x = ArrayOf(a, f);
                QimArray* y = ArrayOf(b, f);
                ASSERT_EQ(y->GetCount(), x->GetCount()) << where;
                // An empty array would pass the loop below without comparing a single element.
                ASSERT_GT(x->GetCount(), 0u) << where;
                for (uint32_t e = 0; e < x->GetCount(); ++e) {
                    if (IsRef(f)) {
                        EXPECT_EQ(IndexOf(after, static_cast<void* const*>(y->GetData())[e]),
                                  IndexOf(before, static_cast<void* const*>(x->GetData())[e]))
                            << where;
                    } else {
                        EXPECT_STREQ(static_cast<const XString*>(y->GetData())[e].c_str(),
                                     static_cast<const XString*>(x->GetData())[e].c_str());
                    }
                }
                ++storedChecked;
            } else {
                // Shows that Fill reached this field. Otherwise a field lost in the file could
                // still match by being at its default on both sides.
                EXPECT_EQ(f->ValuesEqual(a, fresh), 0u) << where << " was not filled";
                EXPECT_EQ(f->ValuesEqual(b, a), 1u) << where;
                ++storedChecked;
            }
        }
        if (DerivesFrom(c, XGeometry::GetClassObject())) {
            EXPECT_EQ(static_cast<XGeometry*>(b)->GetDrawCacheHandle(), 0u) << c->GetName();
        }
    }
    // Every field of the 59 classes with the inherited ones, summed by hand from their tables:
    // vertex-data sets 37, geometries and geo sets 229, sprite sets 66. Transient: Skinned of
    // XCoord4fSet, four of each sprite set and the two plane axes.
    EXPECT_EQ(storedChecked + transientChecked, 37u + 229u + 66u);
    // Makes 19 transient fields of 332, which leaves 313 stored. The loop follows the flag it
    // finds, so a field whose transient flag changed could pass there and would show only in this
    // sum.
    EXPECT_EQ(transientChecked, 1u + 4u + 4u + (4u + 2u) + 4u);
    // The position in the first list picks the counterpart in the second, whose class was compared
    // above.
    auto* sprites = static_cast<XSpriteSet*>(after[IndexOf(before, Find<XSpriteSet>())]);
    auto* pages = static_cast<XMultiPageSpriteSet*>(after[IndexOf(before, Find<XMultiPageSpriteSet>())]);
    EXPECT_TRUE(sprites->IsChanged());
    EXPECT_TRUE(pages->IsChanged());
}

}  // namespace
