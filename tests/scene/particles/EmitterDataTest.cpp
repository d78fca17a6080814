// Emitter descriptions as data: defaults, counted particle sets, cloning, and the way through
// binary and XML object files, every field given a value other than its default.
#include <string>

#include "src/core/object/QimPtr.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/particles/EmitterState.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "src/xml/XXmlModule.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"
#include "tests/scene/SceneTest.h"

namespace {

// The index goes to the visitor along with the field, so that FillField can derive a different
// value for each one.
void ForEachField(XContainer* object, void (*visit)(XContainer*, const XFieldDescriptor*, uint32_t))
{
    XContainerClass* c = object->GetContainerClass();
    for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i) visit(object, c->GetField(i), i);
}

// A value no default has: 0.5 + i for numbers, i + 2 for integers, true, the next enum item,
// "text i", and i + m / 4 for member m of a math value. References are left to the caller.
void FillField(XContainer* object, const XFieldDescriptor* f, uint32_t i)
{
    // The cast is unchecked: every field visited must be described by an XSFDescriptor. Values are
    // written straight into the object through this address, without going through the setters.
    void* p = static_cast<const XSFDescriptor*>(f)->GetAddress(object);
    const XBase::TypeInfo* type = f->GetType();
    // Types are told apart by the address of their type info, so a type with none of these
    // addresses gets a value only if it is a value type.
    if (type == &XBase::g_Float32TypeInfo) {
        *static_cast<float*>(p) = 0.5f + static_cast<float>(i);
    } else if (type == &XBase::g_Uint32TypeInfo || type == &XBase::g_Int32TypeInfo) {
        *static_cast<uint32_t*>(p) = i + 2;
    } else if (type == &XBase::g_BooleanTypeInfo) {
        *static_cast<bool*>(p) = true;
    } else if (type == &XBase::g_EnumTypeInfo) {
        // The item list ends with a null entry. It must hold at least one item, or the remainder
        // below would divide by 0.
        uint32_t n = 0;
        while (f->GetItems()[n]) ++n;
        uint32_t& v = *static_cast<uint32_t*>(p);
        // The last item wraps to the first: with 3 items, 2 becomes (2 + 1) % 3 = 0.
        v = (v + 1) % n;
    } else if (type == &XBase::g_StringTypeInfo) {
        *static_cast<XString*>(p) = XString(("text " + std::to_string(i)).c_str());
    } else if (type->IsValueType()) {
        // Every member is written as a float at its recorded offset, so this suits only records
        // made of floats. Field 4 gets 4.0, 4.25, 4.5 and so on.
        const XTypeRecord* record = type->GetTypeRecord();
        for (uint32_t m = 0; m < record->uMemberCount; ++m)
            *reinterpret_cast<float*>(static_cast<uint8_t*>(p) + record->pMembers[m].uOffset) =
                static_cast<float>(i) + 0.25f * static_cast<float>(m);
    }
}

void ExpectSameFields(XContainer* a, XContainer* b, bool bSameReferences)
{
    // The descriptors of a are used on both objects, so the classes must agree first. A failure
    // here leaves only this helper; the calling test goes on.
    ASSERT_EQ(a->GetClass(), b->GetClass());
    XContainerClass* c = a->GetContainerClass();
    for (uint32_t i = 0; i < c->GetAllFieldCount(); ++i) {
        const XFieldDescriptor* f = c->GetField(i);
        // References are compared only where both objects should hold the same ones, as a clone
        // does. The file test checks the particle set by its class instead.
        if (f->GetType() == &XCtr::g_ContainerTypeInfo && !bSameReferences) continue;
        EXPECT_EQ(f->ValuesEqual(a, b), 1u) << c->GetName() << "." << f->GetName();
    }
}

// Both the file test and the factory test run over this table, so a class added here is covered by
// both. It must be one that CreateInstance can make and that derives from XParticleEmitter.
QimClass* const kEmitterClasses[] = {
    XParticleEmitter::GetClassObject(),     XBasicEmitter::GetClassObject(),
    XMissileTrailEmitter::GetClassObject(), XRainEmitter::GetClassObject(),
    XSnowEmitter::GetClassObject(),         XRespawningParticleEmitter::GetClassObject(),
    XMultipleAnimSetEmitter::GetClassObject(),
};

}  // namespace

// ThroughBinary and ThroughXml share one signature, so a test can loop over them. Each writes to a
// memory stream and reads a new root back from the bytes.
class EmitterDataTest : public SceneTest {
protected:
    // The helpers below need the XML reader and writer and the memory stream, so their classes are
    // queued for these tests.
    void QueueSceneTestClasses() override
    {
        QueueXmlModuleClasses();
        RegisterXmlUnit();
        QimClass::QueueRegistration(XMemoryStream::GetClassObject());
    }

    static QimPtr<XParticleEmitter> NewFilled(QimClass* c)
    {
        QimPtr<IUnknown> made(c->CreateInstance());
        // The way down from IUnknown is unchecked: c must be an emitter class, and the pointer it
        // returns must be the IUnknown within IXSerializable.
        QimPtr<XParticleEmitter> e(static_cast<XParticleEmitter*>(static_cast<IXSerializable*>(made.get())));
        ForEachField(e, &FillField);
        // FillField passes over references, so the particle set is put in by hand; without it the
        // tests would have no reference to follow.
        e->SetParticleSet(QimNewContainer<XParticleSet>());
        return e;
    }

    // The length comes from Stat and is passed on explicitly, because binary output may hold zero
    // bytes that would cut a C string short.
    static std::string Bytes(XMemoryStream* stream)
    {
        XStreamBuffer buffer = {};
        XStreamStat stat = {};
        stream->GetBuffer(&buffer);
        stream->Stat(&stat);
        return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    }

    // ASSERT macros cannot be used in a function that returns a value, so failures are only
    // recorded here and the caller must test the result for null.
    static QimPtr<IXSerializable> ThroughBinary(IXSerializable* root)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
        writer->SetStream(stream);
        EXPECT_EQ(writer->WriteObject(root, nullptr), S_OK);
        std::string bytes = Bytes(stream);
        QimPtr<IXSerializable> back;
        EXPECT_EQ(LoadObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), back.Receive()), S_OK);
        return back;
    }

    // Kept apart from ThroughXml so that a test can also read XML written by hand.
    static QimPtr<IXSerializable> FromXml(const std::string& text)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(text.data(), static_cast<uint32_t>(text.size()));
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        reader->SetStream(stream);
        QimPtr<IXSerializable> back;
        EXPECT_EQ(reader->ReadObject(back.Receive(), nullptr), S_OK);
        return back;
    }

    static QimPtr<IXSerializable> ThroughXml(IXSerializable* root)
    {
        QimPtr<XMemoryStream> stream = XMemoryStream::Create();
        QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
        writer->SetStream(stream);
        EXPECT_EQ(writer->WriteObject(root, nullptr), S_OK);
        return FromXml(Bytes(stream));
    }
};

TEST_F(EmitterDataTest, EveryKindComesBackFromBothFileFormats)
{
    for (QimClass* c : kEmitterClasses) {
        SCOPED_TRACE(c->GetName());
        QimPtr<XParticleEmitter> e = NewFilled(c);
        // Both formats start from the same object e, so writing it must leave its fields as they
        // were.
        for (auto* through : {&ThroughBinary, &ThroughXml}) {
            QimPtr<IXSerializable> back = through(static_cast<IXSerializable*>(e.get()));
            ASSERT_TRUE(back);
            auto* b = static_cast<XParticleEmitter*>(back.get());
            ExpectSameFields(e, b, false);
            // The next line reads through this pointer, so a null ends the whole test, including
            // the classes still to come.
            ASSERT_NE(b->GetParticleSet(), nullptr);
            EXPECT_EQ(b->GetParticleSet()->GetClass(), XParticleSet::GetClassObject());
            // Run-time state does not travel in a file: a loaded emitter has none.
            EXPECT_EQ(b->GetState(), nullptr);
        }
    }
}

TEST_F(EmitterDataTest, FieldsMissingFromAFileKeepTheirDefaults)
{
    // Only three attributes are given. Both numbers are exact in binary, so the checks can compare
    // floats for equality.
    QimPtr<IXSerializable> back = FromXml(R"(<?xml version="1.0"?>
<qimArchive><qimObjects>
  <XMissileTrailEmitter id="a" Name="smoke" Rate="2.5" MaxParticleGap="3"/>
</qimObjects></qimArchive>
)");
    ASSERT_TRUE(back);
    auto* e = static_cast<XMissileTrailEmitter*>(back.get());
    EXPECT_STREQ(e->GetName().c_str(), "smoke");
    EXPECT_EQ(e->GetRate(), 2.5f);
    EXPECT_EQ(e->GetMaxParticleGap(), 3.0f);
    EXPECT_EQ(e->GetBoundsSphereRadius(), 10000000.0f);
    EXPECT_EQ(e->GetRotationDirection(), kRotationDirectionAny);
    const float identity43[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int k = 0; k < 12; ++k) {
        // The twelve numbers are four rows of three: k = 4 is m[1][1], a 1 of the diagonal, and k
        // = 10 is m[3][1], in the translation row.
        EXPECT_EQ(e->GetEmitterXForm()->m[k / 3][k % 3], identity43[k]);
        EXPECT_EQ(e->GetCameraMatrix()->m[k / 3][k % 3], identity43[k]);
    }
    for (int k = 0; k < 9; ++k) EXPECT_EQ(e->GetGravityMatrix()->m[k / 3][k % 3], identity3[k]);
    EXPECT_EQ(e->GetMaxParticles(), 0u);
    EXPECT_EQ(e->GetInitialEnergy(), 0.0f);
    EXPECT_FALSE(e->GetActive());
    EXPECT_EQ(e->GetParticleSet(), nullptr);
    EXPECT_EQ(e->GetMaxRotationRate(), 0.0f);
    EXPECT_FALSE(e->GetRandomStartFrame());
}

TEST_F(EmitterDataTest, CloneCopiesTheDataAndNoneOfTheRunTime)
{
    QimPtr<XParticleEmitter> e = NewFilled(XBasicEmitter::GetClassObject());
    // These two links and the state below are set on the original so that their absence from the
    // clone means something.
    e->SetSecondaryEmitter(QimNewContainer<XBasicEmitter>());
    e->SetDeathEmitter(QimNewContainer<XSnowEmitter>());
    // The state is made before cloning, because making it can set the particle limit to 0 and the
    // two would then differ.
    ASSERT_EQ(CreateBasicState(static_cast<XBasicEmitter*>(e.get()), 0.0f, nullptr), S_OK);
    ASSERT_NE(e->GetState(), nullptr);
    QimPtr<XContainer> clone(XContainer::Clone(e));
    ASSERT_TRUE(clone);
    auto* c = static_cast<XParticleEmitter*>(clone.get());
    // This compares described fields only; the two linked emitters can differ without failing it
    // and are checked by hand below.
    ExpectSameFields(e, c, true);
    EXPECT_EQ(c->GetParticleSet(), e->GetParticleSet());
    EXPECT_EQ(c->GetState(), nullptr);
    EXPECT_EQ(c->GetSecondaryEmitter(), nullptr);
    EXPECT_EQ(c->GetDeathEmitter(), nullptr);
}

TEST_F(EmitterDataTest, ParticleSetIsCounted)
{
    QimPtr<XSnowEmitter> e(QimNewContainer<XSnowEmitter>());
    QimPtr<XParticleSet> set(QimNewContainer<XParticleSet>());
    e->SetParticleSet(set);
    // Setting the set it already holds must neither add a count nor drop one.
    e->SetParticleSet(set);
    EXPECT_EQ(set->m_uRefCount, 2u);  // ours and the emitter's
    QimPtr<XParticleSet> other(QimNewContainer<XParticleSet>());
    e->SetParticleSet(other);
    // Replacing the set gives up the emitter's count and leaves ours.
    EXPECT_EQ(set->m_uRefCount, 1u);
    EXPECT_EQ(e->GetParticleSet(), other.get());
}

TEST_F(EmitterDataTest, FactoriesLinkEveryObjectIntoItsClass)
{
    for (QimClass* c : kEmitterClasses) {
        // Counts are compared with a starting value, not with 0, so objects that were alive
        // beforehand do not matter.
        uint32_t before = c->GetLiveCount();
        {
            // The inner braces drop the reference before the last check: with 2 alive before, the
            // counts read 2, 3 and 2.
            QimPtr<IUnknown> made(c->CreateInstance());
            ASSERT_TRUE(made);
            EXPECT_EQ(c->GetLiveCount(), before + 1) << c->GetName();
        }
        EXPECT_EQ(c->GetLiveCount(), before) << c->GetName();
    }
}
