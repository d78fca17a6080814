/*
 * Walks a graph through per-class handlers that inspect a node first and then hand it to the
 * matching XAction default handler, whose result they return. Shape handlers count warnings and
 * the array checks count errors. Findings go through Message, which formats them for the stream,
 * while the counters rise even when no stream is set. BeginApply clears the counters, so they
 * describe one application and stay readable after it.
 */
#include "src/scene/actions/XVerifyAction.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "src/core/object/ComponentRegistry.h"
#include "src/core/object/XCountedRef.h"
#include "src/core/text/IXStream.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XSkin.h"
#include "src/scene/shading/XShader.h"

QIM_DEFINE_GUID(IID_IXVerifyAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x00, 0x07);
QIM_DEFINE_GUID(CLSID_XVerifyAction, 0x2E7C41A0, 0x5D13, 0x4C8B, 0x9F, 0x06, 0x3A, 0x71, 0xC2, 0x58, 0x01, 0x07);

QIM_BEGIN_INTERFACE_MAP(XVerifyAction)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXVerifyAction)
QIM_INTERFACE_ENTRY(IID_IXAction, IXAction)
QIM_INTERFACE_ENTRY(IID_IXVerifyAction, IXVerifyAction)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_ACTION_CLASS(XVerifyAction, XAction, &CLSID_XVerifyAction)

namespace {

// XContainer and XNode are bound to SkipHandler, so a class without a closer row is passed over
// without a visit to what it holds. The group and core rows therefore matter although their
// handlers add no check: they keep the default walk going through those nodes.
constinit const XActionHandlerRow s_methods[] = {
    {&CLSID_XContainer, &XVerifyAction::SkipHandler, kActionModeInherit, 0},
    {&CLSID_XInteriorNode, &XVerifyAction::InteriorNodeHandler, kActionModeInherit, 0},
    {&CLSID_XGroup, &XVerifyAction::GroupHandler, kActionModeInherit, 0},
    {&CLSID_XCore, &XVerifyAction::CoreHandler, kActionModeInherit, 0},
    {&CLSID_XNode, &XVerifyAction::SkipHandler, kActionModeInherit, 0},
    {&CLSID_XSimpleShader, &XVerifyAction::SimpleShaderHandler, kActionModeInherit, 0},
    {&CLSID_XShape, &XVerifyAction::ShapeHandler, kActionModeInherit, 0},
    {&CLSID_XSkinShape, &XVerifyAction::SkinShapeHandler, kActionModeInherit, 0},
    {nullptr, nullptr, 0, 0},
};

constinit ComponentRegistration s_methodsRegistration = {
    nullptr, ComponentRegistry::kCategoryActionMethods, 0, &CLSID_XVerifyAction, "XVerifyAction_Methods", nullptr,
    s_methods};

// Objects are printed by the low 32 bits of their address.
uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// A null object, or one without a class, gives an empty string, so the result can always be passed
// to a %s conversion.
const char* ClassName(IUnknown* pObject)
{
    QimClass* cls = pObject ? static_cast<XContainer*>(pObject)->GetClass() : nullptr;
    return cls ? cls->GetName() : "";
}

// The elements of an array field of container references, or null (count 0) when the field
// at that index is no such array.
IUnknown* const* ReferenceArray(XContainer* pObject, uint32_t fieldIndex, uint32_t* pCount, const char** ppName)
{
    *pCount = 0;
    // The flag and type tests must come before the cast to XMFDescriptor, which is valid only for
    // array fields. On the null return the name is left untouched, so the caller has to initialise
    // it.
    XFieldDescriptor* field = pObject->GetContainerClass()->GetField(fieldIndex);
    if (!field || !(field->GetFlags() & kFieldFlagArray) || field->GetType() != &XCtr::g_ContainerTypeInfo)
        return nullptr;
    *ppName = field->GetName();
    return static_cast<IUnknown* const*>(static_cast<XMFDescriptor*>(field)->GetArray(pObject, pCount));
}

}  // namespace

ComponentRegistration* XVerifyAction::GetMethodsRegistration() { return &s_methodsRegistration; }

// Assigning null gives up the reference that SetStream took.
XVerifyAction::~XVerifyAction() { XAssignCounted(m_pStream, nullptr); }

HRESULT XVerifyAction::BeginApply(XContainer*)
{
    // Without this reset a second application would add its findings to those of the first.
    m_uWarnings = 0;
    m_uErrors = 0;
    return S_OK;
}

HRESULT XVerifyAction::SetStream(IXStream* pStream)
{
    XAssignCounted(m_pStream, pStream);
    return S_OK;
}

void XVerifyAction::Message(const char* pFormat, ...)
{
    // Callers raise their counter before calling, so leaving here loses the text but not the
    // count.
    if (!m_pStream) return;
    char text[kVerifyMessageMaxLength + 1];
    va_list args;
    va_start(args, pFormat);
    int n = std::vsnprintf(text, sizeof text, pFormat, args);
    va_end(args);
    if (n < 0) return;
    // The length is measured again because vsnprintf returns the length the full text would have
    // had. For a text of 2000 characters n is 2000, yet the buffer holds only 1023 and the
    // terminator.
    m_pStream->Write(text, static_cast<uint32_t>(std::strlen(text)), nullptr);
}

// Every pair (i, j > i) of the array in the field: repeated objects, or (by type) elements of
// one class or of classes on one parent chain.
void XVerifyAction::CheckDuplicates(uint32_t fieldIndex, XContainer* pObject, bool byType)
{
    uint32_t n = 0;
    const char* name = "";
    // When the field is no array of references n stays 0 and the loops do not run, so nothing is
    // reported.
    IUnknown* const* elements = ReferenceArray(pObject, fieldIndex, &n, &name);
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = i + 1; j < n; ++j) {
            const auto index = [](uint32_t k) { return static_cast<int32_t>(k); };
            if (!byType) {
                // Identity is compared pair by pair, so an object held three times gives three
                // errors: (0,1), (0,2) and (1,2). Two null entries compare equal too, which is one
                // reason ClassName has to accept null.
                if (elements[i] != elements[j]) continue;
                ++m_uErrors;
                Message("ERROR: Duplicate reference at field '%s' of %s container @ %08x  ([%d] == [%d]) \n", name,
                        ClassName(pObject), Address(pObject), index(i), index(j));
                Message("       (Referenced object: %s container @ %08x)\n", ClassName(elements[i]),
                        Address(elements[i]));
                continue;
            }
            // Null entries have no class to compare, so the type check passes over them.
            if (!elements[i] || !elements[j]) continue;
            QimClass* ci = static_cast<XContainer*>(elements[i])->GetClass();
            QimClass* cj = static_cast<XContainer*>(elements[j])->GetClass();
            // Two elements clash when their classes are equal or one derives from the other. Two
            // different classes that merely share a parent do not clash, because neither lies on
            // the parent chain of the other.
            const char* kind = ci == cj                                                  ? "same"
                               : ClassDerivesFrom(cj, ci) || ClassDerivesFrom(ci, cj) ? "derived"
                                                                                      : nullptr;
            if (!kind) continue;
            ++m_uErrors;
            Message("ERROR: Duplicate instances of %s type at field '%s' of %s container @ %08x  ([%d] == [%d]) \n",
                    kind, name, ClassName(pObject), Address(pObject), index(i), index(j));
            Message("       (Referenced Object1: %s container @ %08x)\n", ClassName(elements[i]), Address(elements[i]));
            Message("       (Referenced Object2: %s container @ %08x)\n", ClassName(elements[j]), Address(elements[j]));
        }
    }
}

// Returns success without calling a default handler, so the walk does not go deeper from here.
HRESULT XVerifyAction::SkipHandler(XActionBase*, XContainer*) { return S_OK; }

HRESULT XVerifyAction::InteriorNodeHandler(XActionBase* pAction, XContainer* pNode)
{
    // The 3 is a position in the field list of the class, not a name. If fields are inserted
    // before it, the check looks at another field, or silently finds nothing when that field is no
    // reference array.
    From(pAction)->CheckDuplicates(3, pNode, false);
    return XAction::DefaultInteriorNodeHandler(pAction, pNode);
}

// Only continues the walk; unlike InteriorNodeHandler it makes no duplicate check itself.
HRESULT XVerifyAction::GroupHandler(XActionBase* pAction, XContainer* pNode)
{
    return XAction::DefaultGroupHandler(pAction, pNode);
}

HRESULT XVerifyAction::CoreHandler(XActionBase* pAction, XContainer* pNode)
{
    return XAction::DefaultCoreHandler(pAction, pNode);
}

HRESULT XVerifyAction::SimpleShaderHandler(XActionBase* pAction, XContainer* pNode)
{
    // The two passes overlap on purpose of coverage: one object held twice is reported first as a
    // duplicate reference and then as two instances of the same type, which makes two errors. The
    // second pass alone finds distinct objects of one kind.
    From(pAction)->CheckDuplicates(3, pNode, false);
    From(pAction)->CheckDuplicates(3, pNode, true);
    return S_OK;
}

// The two tests are independent, so a shape lacking both geometry and shader counts as two
// warnings. The default handler still runs afterwards, whatever was found.
HRESULT XVerifyAction::ShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    XVerifyAction* self = From(pAction);
    auto* shape = static_cast<XShape*>(pNode);
    if (!shape->GetGeometry()) {
        ++self->m_uWarnings;
        self->Message("Warning: No geometry attached to shape '%s' @ %08x\n", shape->GetName().c_str(), Address(shape));
    }
    if (!shape->GetShader()) {
        ++self->m_uWarnings;
        self->Message("Warning: No shader attached to shape '%s' @ %08x\n", shape->GetName().c_str(), Address(shape));
    }
    return XAction::DefaultShapeHandler(pAction, pNode);
}

HRESULT XVerifyAction::SkinShapeHandler(XActionBase* pAction, XContainer* pNode)
{
    XVerifyAction* self = From(pAction);
    if (static_cast<XSkinShape*>(pNode)->GetBones().GetCount() == 0) {
        ++self->m_uWarnings;
        self->Message("Warning: no bones in XSkinShape node @ %08x\n", Address(pNode));
    }
    // Goes through ShapeHandler rather than straight to the default, so a skin shape gets the
    // geometry and shader checks as well. One lacking bones, geometry and shader counts three
    // warnings.
    return ShapeHandler(pAction, pNode);
}
