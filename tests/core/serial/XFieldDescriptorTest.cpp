#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "tests/core/serial/TestContainers.h"
#include "tests/core/text/StreamDoubles.h"
#include "tests/support/RecordingObjectStreams.h"
#include "tests/support/TestEngine.h"

namespace {

class FieldTest : public EngineTest {
protected:
    void QueueTestClasses() override { QueueTestContainerClasses(); }
    void SetUp() override
    {
        EngineTest::SetUp();
        object = QimNewContainer<TestCtrDerived>();
        other = QimNewContainer<TestCtrDerived>();
    }
    void TearDown() override
    {
        object = nullptr;
        other = nullptr;
        EngineTest::TearDown();
    }

    static const XFieldDescriptor* Field(const char* name)
    {
        XContainerClass* cls = static_cast<XContainerClass*>(TestCtrDerived::GetClassObject());
        for (uint32_t i = 0; i < cls->GetAllFieldCount(); ++i)
            if (std::string(cls->GetField(i)->GetName()) == name) return cls->GetField(i);
        ADD_FAILURE() << "no field " << name;
        return nullptr;
    }
    static std::string Text(const char* name, XContainer* o)
    {
        QimPtr<ScriptedStream> s = ScriptedStream::Create();
        {
            XTextStream t(s);
            Field(name)->ToText(t, o);
        }
        return s->Written();
    }

    QimPtr<TestCtrDerived> object;
    QimPtr<TestCtrDerived> other;
};

struct FloatCase {
    const char* field;
    uint32_t mask;
    float values[4];
    std::function<bool(TestCtrDerived*)> check;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();

const FloatCase kFloatCases[] = {
    {"Visible", 1, {0.49f}, [](TestCtrDerived* o) { return !o->GetVisible(); }},
    {"Visible", 1, {0.5f}, [](TestCtrDerived* o) { return o->GetVisible(); }},
    {"Visible", 1, {kNaN}, [](TestCtrDerived* o) { return !o->GetVisible(); }},
    {"Level", 1, {300.7f}, [](TestCtrDerived* o) { return o->GetLevel() == 44; }},
    {"Level", 1, {-1.5f}, [](TestCtrDerived* o) { return o->GetLevel() == 0xFF; }},
    {"Level", 0, {9.9f}, [](TestCtrDerived* o) { return o->GetLevel() == 9; }},  // scalars ignore the mask
    {"Score", 1, {-2.9f}, [](TestCtrDerived* o) { return o->GetScore() == -2; }},
    {"Score", 1, {1e10f}, [](TestCtrDerived* o) { return o->GetScore() == 2147483647; }},
    {"Score", 1, {kNaN}, [](TestCtrDerived* o) { return o->GetScore() == 0; }},
    {"Mode", 1, {-3.0f}, [](TestCtrDerived* o) { return o->GetMode() == 0; }},
    {"Mode", 1, {2.7f}, [](TestCtrDerived* o) { return o->GetMode() == 2; }},
    {"Weight", 1, {-0.125f}, [](TestCtrDerived* o) { return o->GetWeight() == -0.125f; }},
    {"Name", 1, {1.0f}, [](TestCtrDerived* o) { return o->GetName() == ""; }},  // strings do not animate
    {"Tint", 0xF, {255.9f, 0, 128.2f, 300}, [](TestCtrDerived* o) {
         XMath::XColor4ub c = o->GetTint();
         return c.r == 255 && c.g == 0 && c.b == 128 && c.a == 44;
     }},
    {"Tint", 0b0100, {7, 7, -1, 7}, [](TestCtrDerived* o) {
         XMath::XColor4ub c = o->GetTint();
         return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
     }},
    {"Tint", 0b0010, {7, 9, 7, 7}, [](TestCtrDerived* o) {
         XMath::XColor4ub c = o->GetTint();
         return c.r == 255 && c.g == 9 && c.b == 255 && c.a == 255;
     }},
    {"Position", 0b111, {4, 5, 6}, [](TestCtrDerived* o) {
         return o->GetPosition().x == 4 && o->GetPosition().y == 5 && o->GetPosition().z == 6;
     }},
};

TEST_F(FieldTest, SetFromFloatsFollowsEachKindsRule)
{
    for (const FloatCase& c : kFloatCases) {
        QimPtr<TestCtrDerived> o = QimNewContainer<TestCtrDerived>();
        float values[4];
        std::copy(std::begin(c.values), std::end(c.values), values);
        Field(c.field)->SetFromFloats(o, c.mask, values);
        EXPECT_TRUE(c.check(o)) << c.field << " " << c.values[0] << " mask " << c.mask;
    }
}

TEST_F(FieldTest, AMaskedVectorChangesOnlyItsComponentsAndReportsTheOthers)
{
    object->SetPosition({1, 2, 3});
    float values[3] = {10, 20, 30};
    Field("Position")->SetFromFloats(object, 0b010, values);
    EXPECT_EQ(object->GetPosition().x, 1);
    EXPECT_EQ(object->GetPosition().y, 20);
    EXPECT_EQ(object->GetPosition().z, 3);
    EXPECT_EQ(values[0], 1);  // the caller's array holds the current x and z
    EXPECT_EQ(values[2], 3);
}

struct TextCase {
    const char* field;
    std::function<void(TestCtrDerived*)> set;  // null: no object
    const char* text;
};

const TextCase kTextCases[] = {
    {"Mode", nullptr, "Dynamic"},  // an enum prints its default
    {"Visible", nullptr, "N/A (temporarily disabled)"},
    {"Position", nullptr, "N/A (temporarily disabled)"},
    {"Indices", nullptr, "Uint16[0] { }"},
    {"Mode", [](TestCtrDerived* o) { o->SetMode(kTestModeStatic); }, "Static"},
    {"Mode", [](TestCtrDerived* o) { o->SetMode(static_cast<TestMode>(7)); }, "Invalid (7)"},
    {"Visible", [](TestCtrDerived* o) { o->SetVisible(false); }, "false"},
    {"Level", [](TestCtrDerived* o) { o->SetLevel(44); }, "44"},
    {"Score", [](TestCtrDerived* o) { o->SetScore(-9); }, "-9"},
    {"Weight", [](TestCtrDerived* o) { o->SetWeight(1.5f); }, "1.500000"},
    {"Name", [](TestCtrDerived* o) { o->SetName("Pellum"); }, "Pellum"},
    {"Indices",
     [](TestCtrDerived* o) {
         uint16_t* p = o->m_Indices.MakeWritable(3);
         p[0] = 1, p[1] = 2, p[2] = 3;
     },
     "Uint16[3] { 1, 2, 3 }"},
    {"Names",
     [](TestCtrDerived* o) {
         XString* p = o->m_Names.MakeWritable(2);
         p[0] = "a", p[1] = "b";
     },
     "String[2] { a, b }"},
};

TEST_F(FieldTest, ToTextOfEachKind)
{
    for (const TextCase& c : kTextCases) {
        QimPtr<TestCtrDerived> o = QimNewContainer<TestCtrDerived>();
        if (c.set) c.set(o);
        EXPECT_EQ(Text(c.field, c.set ? o.get() : nullptr), c.text) << c.field;
    }
}

TEST_F(FieldTest, ValuesEqualComparesBitsStringTextAndArrayIdentity)
{
    object->SetWeight(0.0f);
    other->SetWeight(-0.0f);
    EXPECT_EQ(Field("Weight")->ValuesEqual(object, other), 0u) << "0.0 and -0.0 differ in their bits";
    object->SetName(XString("abc"));
    other->SetName(XString("abc"));
    ASSERT_NE(object->GetName().c_str(), other->GetName().c_str());
    EXPECT_EQ(Field("Name")->ValuesEqual(object, other), 1u) << "equal text in two buffers";
    EXPECT_EQ(Field("Level")->ValuesEqual(object, other), 1u);
    object->SetLevel(8);
    EXPECT_EQ(Field("Level")->ValuesEqual(object, other), 0u);
    object->m_Names.MakeWritable(1)[0] = "x";
    other->m_Names.MakeWritable(1)[0] = "x";
    EXPECT_EQ(Field("Names")->ValuesEqual(object, other), 0u) << "string elements compare by buffer";
    object->m_Indices.MakeWritable(2)[1] = 5;
    other->m_Indices.MakeWritable(2)[1] = 5;
    object->m_Indices.MakeWritable(2)[0] = 0;
    other->m_Indices.MakeWritable(2)[0] = 0;
    EXPECT_EQ(Field("Indices")->ValuesEqual(object, other), 1u);
    QimPtr<TestCtrBase> a = QimNewContainer<TestCtrBase>();
    QimPtr<TestCtrBase> b = QimNewContainer<TestCtrBase>();
    object->m_Children.Append(a);
    other->m_Children.Append(b);
    EXPECT_EQ(Field("Children")->ValuesEqual(object, other), 0u) << "equal but distinct objects";
}

TEST_F(FieldTest, SetFromTextParsesThroughTheTypeAndRefusesWithoutChange)
{
    auto set = [&](const char* field, const char* text) {
        return static_cast<const XSFDescriptor*>(Field(field))->SetFromText(text, object);
    };
    EXPECT_EQ(set("Level", "12"), S_OK);
    EXPECT_EQ(object->GetLevel(), 12);
    EXPECT_LT(set("Level", "300"), 0);
    EXPECT_EQ(object->GetLevel(), 12);
    EXPECT_EQ(set("Mode", "Frozen"), S_OK);
    EXPECT_EQ(object->GetMode(), kTestModeFrozen);
    EXPECT_EQ(set("Mode", "kTestModeStatic"), S_OK);
    EXPECT_EQ(object->GetMode(), kTestModeStatic);
    EXPECT_LT(set("Mode", "Sideways"), 0);
    EXPECT_EQ(set("Name", "Bob"), S_OK);
    EXPECT_EQ(object->GetName(), "Bob");
    EXPECT_EQ(set("Position", "1 2 3"), S_OK);
    EXPECT_EQ(object->GetPosition().z, -1) << "math values are not parsed";
    QimPtr<TestCtrBase> linked = QimNewContainer<TestCtrBase>();
    object->SetLink(linked);
    EXPECT_EQ(set("Link", "anything"), S_OK);
    EXPECT_EQ(object->GetLink(), nullptr);
}

TEST_F(FieldTest, RecordAndHookDefaults)
{
    auto defaultOf = [](const char* field) { return static_cast<const XSFDescriptor*>(Field(field))->GetDefault(); };
    EXPECT_EQ(*static_cast<const uint8_t*>(defaultOf("Level")), 7);
    EXPECT_EQ(*static_cast<const int32_t*>(defaultOf("Score")), -5);
    EXPECT_EQ(*static_cast<const float*>(defaultOf("Weight")), 1.5f);
    EXPECT_EQ(*static_cast<const XString*>(defaultOf("Name")), "nobody");
    EXPECT_EQ(static_cast<const XMath::XVector3f*>(defaultOf("Position"))->z, -1);
    EXPECT_EQ(*static_cast<const uint32_t*>(defaultOf("Mode")), 1u);
    EXPECT_EQ(*static_cast<IXSerializable* const*>(defaultOf("Link")), nullptr);
}

TEST_F(FieldTest, ASchemaFieldIsReadOnlyFromFilesOfItsVersionOn)
{
    QimPtr<TestCtrVersioned> o = QimNewContainer<TestCtrVersioned>();
    for (uint32_t version : {2u, 3u, 4u}) {
        o->SetExtra(11);
        RecordingObjectInputStream in;
        in.SetVersion(TestCtrVersioned::GetClassObject(), version);
        in.Push("CTNR", uint64_t{0}, uint64_t{0}, uint64_t{0}, int64_t{99});
        EXPECT_EQ(o->Read(&in), S_OK);
        EXPECT_EQ(o->GetExtra(), version < 3 ? 11 : 99) << "version " << version;
        EXPECT_EQ(in.Remaining(), version < 3 ? 1u : 0u);
    }
}

TEST_F(FieldTest, AnObsoleteFieldIsConsumedFromOlderFilesOnly)
{
    QimPtr<TestCtrBase> o = QimNewContainer<TestCtrBase>();
    for (uint32_t version : {1u, 2u}) {
        RecordingObjectInputStream in;
        in.SetVersion(TestCtrBase::GetClassObject(), version);
        in.Push("CTNR", uint64_t{0}, uint64_t{0}, uint64_t{0});
        in.Push(uint64_t{1}, uint64_t{2}, int64_t{3}, 4.0, "n", static_cast<IXSerializable*>(nullptr), 5.0, 6.0, 7.0);
        if (version == 1) in.Push(int64_t{12345});  // OldScore
        EXPECT_EQ(o->Read(&in), S_OK);
        EXPECT_EQ(in.Remaining(), 0u) << "version " << version;
        // The last call: the read of OldScore, or only the version check before it.
        EXPECT_EQ(in.Calls().back(), version == 1 ? "ReadInt32s OldScore 1" : "GetVersion TestCtrBase");
        EXPECT_EQ(o->GetPosition().z, 7.0f);
    }
}

}  // namespace
