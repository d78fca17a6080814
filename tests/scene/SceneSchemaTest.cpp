// The schema of the scene unit's container classes, printed from the registered classes and
// their field descriptors, against the class and field tables typed out by hand.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "SceneTest.h"
#include "XContainer.h"
#include "XMathTypeInfo.h"

namespace {

// Class name, parent, class id; then per own field: index, name, type, flags, default.
constexpr const char* kGoldenSchema = R"(XCore : XContainer {342A9484-87C8-4D47-B5A2-76A71267E169}
XGroup : XInteriorNode {DED0CDAE-4DB7-42E2-84A7-8BC056730BA7}
  4 Core ref XCore 0x08 null
XInteriorNode : XNode {8BE307A9-B705-4753-9D80-55F01B2122F8}
  3 Children array of ref XNode 0x09 shared empty
XNode : XContainer {BF1E8B2B-025D-4EB2-B937-05575E5771D3}
  0 Bounds BoundSphere 0x08 (0, 0, 0, -1)
  1 BoundMode enum UpdateMode 0x08 1 (kUpdateModeDynamic)
  2 Name String 0x08 ""
XParameterChunk : XContainer {8C883ED9-6A31-4D63-A1AA-173636EC85AA}
XSceneFunc : XContainer {0372D972-C224-4712-A382-88055AFA06E4}
  0 Function Pointer 0x08 null
  1 Flags Uint32 0x08 0
XShape : XNode {F39F012E-DE00-451B-9B10-CB09402F24B4}
  3 Flags Uint32 0x08 0
  4 Shader ref XShader 0x08 null
  5 Geometry ref XGeometry 0x08 null
  6 SortKey Uint32 0x08 0
  7 Parameters array of ref XParameterChunk 0x09 shared empty
)";

std::string GuidText(const GUID& g)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08" PRIX32 "-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

std::string TypeText(const XFieldDescriptor* f)
{
    const XBase::TypeInfo* type = f->GetType();
    const char* subType = f->GetInfo()->pSubType ? f->GetInfo()->pSubType->pName : "?";
    std::string text = (f->GetFlags() & kFieldFlagArray) ? "array of " : "";
    if (type == &XCtr::g_ContainerTypeInfo) return text + "ref " + subType;
    if (type == &XBase::g_EnumTypeInfo) return text + "enum " + subType;
    std::string name = type->GetName();
    return text + (name == "Boolean" ? "Bool" : name);
}

std::string ScalarText(const XBase::TypeInfo* type, const void* value)
{
    if (type == &XBase::g_Float32TypeInfo) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(*static_cast<const float*>(value)));
        return text;
    }
    XString text;
    type->ToText(text, value);
    return text.c_str();
}

// A single value as the golden text writes it.
std::string ValueText(const XFieldDescriptor* f, const void* value)
{
    const XBase::TypeInfo* type = f->GetType();
    if (type == &XCtr::g_ContainerTypeInfo || type == &XBase::g_PointerTypeInfo)
        return *static_cast<void* const*>(value) ? "set" : "null";
    if (type == &XBase::g_StringTypeInfo) return "\"" + std::string(static_cast<const XString*>(value)->c_str()) + "\"";
    if (type == &XBase::g_EnumTypeInfo) {
        uint32_t v = *static_cast<const uint32_t*>(value);
        std::string text = std::to_string(v);
        EnumItems items = f->GetItems();
        for (uint32_t i = 0; items && items[i]; ++i)
            if (i == v) text += std::string(" (") + items[i] + ")";
        return text;
    }
    if (!type->IsValueType()) return ScalarText(type, value);
    const XTypeRecord* record = type->GetTypeRecord();
    std::string text = "(";
    for (uint32_t m = 0; m < record->uMemberCount; ++m) {
        if (m) text += ", ";
        text += ScalarText(record->pMembers[m].pType, static_cast<const uint8_t*>(value) + record->pMembers[m].uOffset);
    }
    return text + ")";
}

std::string ArrayText(const XFieldDescriptor* f, XContainer* object)
{
    QimArray* array = *reinterpret_cast<QimArray**>(reinterpret_cast<uint8_t*>(object) + f->GetOffset());
    std::string text = array->IsStatic() ? "shared empty" : std::to_string(array->GetCount()) + " elements";
    return (array->GetArrayFlags() & kArrayFlagBulkData) ? text + " bulk" : text;
}

std::string ClassText(XContainerClass* c)
{
    std::string text = std::string(c->GetName()) + " : " + c->GetParent()->GetName() + " " + GuidText(*c->GetClassId()) + "\n";
    QimPtr<IUnknown> made(c->CreateInstance());
    auto* object = static_cast<XContainer*>(static_cast<IXSerializable*>(made.get()));
    for (uint32_t i = 0; i < c->GetFieldCount(); ++i) {
        const XFieldDescriptor* f = c->GetOwnField(i);
        char head[16];
        std::snprintf(head, sizeof head, " 0x%02x ", f->GetFlags());
        text += "  " + std::to_string(f->GetIndex()) + " " + f->GetName() + " " + TypeText(f) + head;
        if (f->GetFlags() & kFieldFlagArray) {
            text += ArrayText(f, object) + "\n";
            continue;
        }
        auto* single = static_cast<const XSFDescriptor*>(f);
        std::string value = ValueText(f, single->GetAddress(object));
        EXPECT_EQ(ValueText(f, single->GetDefault()), value) << "the descriptor's default of " << f->GetName();
        text += value + "\n";
    }
    return text;
}

class SceneSchema : public SceneTest {};

TEST_F(SceneSchema, RegisteredClassesMatchTheTables)
{
    ASSERT_EQ(QimClass::InitialiseAll(), S_OK);
    std::vector<XContainerClass*> classes;
    for (QimClass* c = QimClass::GetFirstInitialised(); c; c = c->GetNextRegistered())
        if (c->GetTypeRecord()->pUnit == &g_XSUnit && XContainerClass::IsContainerClass(c))
            classes.push_back(static_cast<XContainerClass*>(c));
    std::sort(classes.begin(), classes.end(),
              [](XContainerClass* a, XContainerClass* b) { return std::string(a->GetName()) < b->GetName(); });
    std::string schema;
    for (XContainerClass* c : classes) schema += ClassText(c);
    EXPECT_EQ(schema, kGoldenSchema);
}

}  // namespace
