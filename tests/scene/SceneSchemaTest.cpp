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
constexpr const char* kGoldenSchema = R"(XBinModifier : XGroup {A20F93BB-5235-4C2A-9A12-790E3273E429}
  5 OpaqueModifier Int8 0x08 0
  6 TransparentModifier Int8 0x08 0
XBinSelector : XGroup {CFA6EE5E-E961-4788-8940-7E91FF0D2DE8}
  5 OpaqueBin Uint8 0x08 1
  6 TransparentBin Uint8 0x08 2
XBloomShape : XShape {BACAC1F1-C4B0-4693-8B48-8669B17E941E}
XBlurEffect : XShape {88FC3190-AE63-48C8-A1ED-C0E63AA68515}
  8 BlendColour Color4ub 0x08 (255, 255, 255, 96)
  9 BlurSeparation Uint32 0x08 1
  10 FeedbackColour Color4ub 0x08 (255, 255, 255, 255)
XBone : XInteriorNode {B616220E-A01E-442C-970C-FFDDEE629D03}
  4 PoseMatrix Matrix4f 0x08 (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
  5 Transform Matrix4f 0x08 (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
  6 Affine Bool 0x08 false
XChildSelector : XCore {F5653D86-F2F2-4B77-84E9-68DB10402DF2}
  0 SelectedChild Uint32 0x08 0
XContainerSelector : XContainer {E83A5F07-772B-447E-AC0D-20BAF1BC37E9}
  0 CurrentChoice Uint32 0x08 0
  1 Choices array of ref XContainer 0x09 shared empty
XCore : XContainer {342A9484-87C8-4D47-B5A2-76A71267E169}
XDetail : XCore {0B8C5F1A-C564-4A21-9047-C3ACEA85E8DA}
  0 Detail Float32 0x08 0
  1 DetailMode enum DetailMode 0x08 0 (kDetailModeDynamic)
XDetailSwitch : XDetail {E74CF061-0C6B-4EC7-9C44-0A566991F509}
  2 Center Coord3f 0x08 (0, 0, 0)
  3 Range array of Float32 0x09 shared empty
XDisplayList : XContainer {C94CD0CD-6F5E-4286-B265-52FF67D08761}
  0 Children array of Pointer 0x09 shared empty
XExportAttribute : XContainer {53071716-8836-4260-A0D5-9512391A9BC8}
  0 AttributeName String 0x08 ""
  1 QimObjectName String 0x08 ""
  2 AttributeType enum ExportAttributeType 0x08 0 (kExportAttributeNone)
XExportAttributeBool : XExportAttribute {915239E4-E549-4090-9F8F-B7F1BC4D698A}
  3 BoolAttribute Bool 0x08 false
XExportAttributeFloat : XExportAttribute {476F0030-6DD8-4E2A-B1C0-C23CAAC523D2}
  3 FloatAttribute Float32 0x08 0
XExportAttributeInt : XExportAttribute {D69A7DED-5A43-4834-9326-6E5A65A84693}
  3 IntAttribute Int32 0x08 0
XExportAttributeString : XExportAttribute {1F2B108D-0DC0-4DA5-9BD1-79C8ECE3F4CA}
  3 StringAttribute String 0x08 ""
XExternalReference : XContainer {04EBD711-E056-4879-8B37-43EF122A0188}
  0 ResourceName String 0x08 ""
  1 ResolvedTarget ref XContainer 0x08 null
XFocusBlurShape : XShape {230FAB90-4D27-49D3-928A-4CCF1C8706D8}
XGroup : XInteriorNode {DED0CDAE-4DB7-42E2-84A7-8BC056730BA7}
  4 Core ref XCore 0x08 null
XIndexArray : XContainer {F09CB05B-951B-4F95-BD34-6ADFD1413ED5}
  0 IndexAPIHandle Uint32 0x0c 0
XIndexSet : XIndexArray {A85164E3-1895-4F36-8582-B3AF1D5703DE}
  1 Index array of Uint16 0x49 shared empty bulk
XIndexSet8 : XIndexArray {F3DDD570-6198-4855-BB1D-0AC8D6CA4837}
  1 Index array of Uint8 0x49 shared empty bulk
XInteriorNode : XNode {8BE307A9-B705-4753-9D80-55F01B2122F8}
  3 Children array of ref XNode 0x09 shared empty
XJointTransform : XTransform {8E0A4D3E-3FC0-40DD-82F9-A8AB3621CF11}
  6 RotateAxis Vector3f 0x08 (0, 0, 0)
  7 JointOrientation Vector3f 0x08 (0, 0, 0)
XMatrix : XCore {E0138372-8443-4EDD-A17B-5E8E97CAD02F}
  0 Matrix Matrix43f 0x08 (1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)
  1 Flags Uint32 0x08 0
XMatrixEntry : XContainer {484C27E2-4BB4-4AA2-BA23-C49D0649C472}
  0 FrustumIntersectionMask Uint16 0x08 0
  1 Matrix Matrix4f 0x08 (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
XMultiIndexSet : XIndexArray {50846BC8-6EFB-4352-8C1F-0F11EF1B2159}
  1 PositionIndices ref XIndexArray 0x08 null
  2 NormalIndices ref XIndexArray 0x08 null
  3 ColorIndices ref XIndexArray 0x08 null
  4 TexCoordIndices ref XIndexArray 0x08 null
XNode : XContainer {BF1E8B2B-025D-4EB2-B937-05575E5771D3}
  0 Bounds BoundSphere 0x08 (0, 0, 0, -1)
  1 BoundMode enum UpdateMode 0x08 1 (kUpdateModeDynamic)
  2 Name String 0x08 ""
XParameterChunk : XContainer {8C883ED9-6A31-4D63-A1AA-173636EC85AA}
XPivotTransform : XTransform {14E1FA63-2EFE-4B4A-88FE-1998BB2C1F93}
  6 RotatePivot Coord3f 0x08 (0, 0, 0)
  7 ScalePivot Coord3f 0x08 (0, 0, 0)
XPlatformSelector : XInteriorNode {55E0F9E0-3F27-4A16-A3EA-71BD13F7F223}
  4 Platform enum PlatformEnum 0x08 31 (kPlatformAll)
XProjectionMatrixEntry : XMatrixEntry {6068C361-D582-4352-A15F-B5810E7CEDE6}
XProxy : XNode {88FD57E2-33D7-4745-91F6-88D14B1A62AC}
XQimInfoNode : XContainer {5C5013E4-6DED-44AA-A5A6-DE6DD17F28ED}
  0 Attributes array of ref XExportAttribute 0x09 shared empty
XQuatTransform : XMatrix {554E3FE5-B4EA-410F-B86B-564F7C1F2861}
  2 Quat Quat 0x08 (0, 0, 1, 0)
XRenderCopy : XShape {545196AE-71EE-4729-82DE-34DFBC9D4C62}
  8 Image ref XImage 0x08 null
XRenderSetTarget : XShape {651F9A2C-9551-4CA8-B342-D3C0D5446726}
XSceneCamera : XNode {C2DA7F88-00E5-414A-9916-2DA3DD818334}
  3 FocalLength Float32 0x08 0
  4 NearClip Float32 0x08 0
  5 FarClip Float32 0x08 0
  6 Aperture Vector2f 0x08 (0, 0)
XSceneFunc : XContainer {0372D972-C224-4712-A382-88055AFA06E4}
  0 Function Pointer 0x08 null
  1 Flags Uint32 0x08 0
XShape : XNode {F39F012E-DE00-451B-9B10-CB09402F24B4}
  3 Flags Uint32 0x08 0
  4 Shader ref XShader 0x08 null
  5 Geometry ref XGeometry 0x08 null
  6 SortKey Uint32 0x08 0
  7 Parameters array of ref XParameterChunk 0x09 shared empty
XSkeleton : XNode {C3426EC1-B5FD-415A-9AA9-3E134C6252E8}
  3 JointTransforms array of Matrix4f 0x09 shared empty
  4 ParentTransforms array of Uint8 0x09 shared empty
  5 JointNames array of String 0x09 shared empty
  6 PoseMatrices array of Matrix4f 0x09 shared empty
  7 Transforms array of Matrix4f 0x09 shared empty
XSkin : XInteriorNode {D49E1D61-18CD-42B6-A7C6-169FC591D741}
  4 Skeleton ref XNode 0x08 null
XSkinShape : XShape {B4970CCD-1782-4600-949D-56E976B36700}
  8 Bones array of ref XBone 0x09 shared empty
XSwitch : XCore {F633AA70-A97A-4410-944C-115B32B716F9}
  0 ChildMask Bitfield64 0x08 0
XTransform : XMatrix {161A836D-727F-4C75-8092-E503896C50C7}
  2 Translate Vector3f 0x08 (0, 0, 0)
  3 Rotate Vector3f 0x08 (0, 0, 0)
  4 Scale Vector3f 0x08 (1, 1, 1)
  5 RotateOrder enum RotateOrder 0x08 0 (kRotateOrderXYZ)
XTraversalMask : XCore {EA9F249B-8089-4BA2-B6CB-ED21690AD114}
  0 Mask Uint32 0x08 2147483647
XUnfilteredDisplayList : XContainer {EB2F666A-413D-4A57-BB3E-419DBC1DFCD6}
  0 DisplayListStream array of Uint32 0x09 shared empty
XViewPlaneAlignTransform : XTransform {8B8AE9C6-7E0B-48DB-8771-7263C8102E37}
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
