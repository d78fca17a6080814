/*
 * Turns a loaded sprite-set template into pooled on-screen instances and keeps the template's
 * shader in step with its flags. An instance's Initialise clones the descriptor's shape and gives
 * the clone its own geometry and shader, after which the game sizes the batch with SetSpriteCount
 * and writes through the array accessors. Recycle ends a successful use, Abandon a failed
 * Initialise. On the descriptor side, Read or CopyFrom supplies the template and layout, and the
 * render-state setters go through one attribute set shared by all descriptors here.
 */
#include "src/app/resources/XSpriteSetDescriptor.h"

#include <cstring>

#include "src/app/AppModule.h"
#include "src/app/resources/ContainerAs.h"
#include "src/app/resources/SpriteArrays.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"

QIM_DEFINE_GUID(CLSID_XSpriteSetDescriptor, 0x6A41C2D0, 0x3B5E, 0x4F17, 0x8C, 0x02, 0x5E, 0x19, 0x7B, 0x24, 0x01, 0x04);

// A query for IID_IXTypedObject is answered through the IXSerializable base.
QIM_BEGIN_INTERFACE_MAP(XSpriteSetDescriptor)
QIM_INTERFACE_ENTRY(IID_IXBaseResourceDescriptor, IXBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XSpriteSetDescriptor, XBaseResourceDescriptor, &CLSID_XSpriteSetDescriptor,
                       kClassKindPlain, nullptr, &QimCreateObject<XSpriteSetDescriptor>, &g_XAppUnit, 0)

namespace {

uint32_t s_liveDescriptors = 0;
// Counts only instances whose Initialise ran to the end.
uint32_t s_liveInstances = 0;
XSpriteRenderStates s_states;

// A new, empty sprite set of the template's kind.
XSpriteSet* NewSpriteSetLike(XContainer* pTemplate)
{
    // The two special kinds are tested first; any other geometry falls through to the plain set.
    if (As<XBillboardSpriteSet>(pTemplate)) return QimNewContainer<XBillboardSpriteSet>();
    if (As<XPlaneAlignedSpriteSet>(pTemplate)) return QimNewContainer<XPlaneAlignedSpriteSet>();
    return QimNewContainer<XSpriteSet>();
}

}  // namespace

// ---- instance

XInstancePool<XSpriteSetInstance>& XSpriteSetInstance::Pool()
{
    // Built empty on the first call; Take yields null until Resize gives it a capacity.
    static XInstancePool<XSpriteSetInstance> s_pool;
    return s_pool;
}

uint32_t XSpriteSetInstance::GetLiveCount() { return s_liveInstances; }

// The unchecked cast holds because Initialise puts a set from NewSpriteSetLike into the shape.
// Null before Initialise and after Recycle or Abandon.
XSpriteSet* XSpriteSetInstance::GetSpriteSet() const { return m_pShape ? static_cast<XSpriteSet*>(m_pShape->GetGeometry()) : nullptr; }

// The cast relies on Initialise accepting only a template whose shader is an XTexFont, and cloning
// that.
XTexFont* XSpriteSetInstance::GetFont() const { return m_pShape ? static_cast<XTexFont*>(m_pShape->GetShader()) : nullptr; }

HRESULT XSpriteSetInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    HRESULT hr = XGraphBasedInstance::Initialise(pDescriptor, scene, flags);
    if (hr < 0) return hr;
    // Held before the first check that can fail on the template; Abandon lets go of it if a later
    // step fails.
    HoldDescriptor(pDescriptor);
    XShape* shape = static_cast<XSpriteSetDescriptor*>(pDescriptor)->GetShape();
    XTexFont* font = shape ? As<XTexFont>(shape->GetShader()) : nullptr;
    // Also the way out for an unbound descriptor, whose shape is null.
    if (!font) return E_FAIL;
    ResetTransform();
    hr = BuildRoot(nullptr);
    if (hr < 0) return hr;
    // The copy refers to the template's geometry and shader until both are replaced; the
    // shader copy shares its texture stages and attributes, and its frame tables until written.
    m_pShape = static_cast<XShape*>(XContainer::Clone(shape));
    QimPtr<XSpriteSet> geometry = NewSpriteSetLike(shape->GetGeometry());
    QimPtr<XContainer> shader = XContainer::Clone(font);
    if (!m_pShape || !geometry || !shader) return E_FAIL;
    // Both replacements go into the clone, so filling sprites never touches the template's
    // geometry.
    m_pShape->SetGeometry(geometry);
    m_pShape->SetShader(shader);
    hr = m_pRoot->GetChildren().Append(m_pShape.get());
    // The root joins the scene only once the finished shape hangs under it.
    if (hr >= 0) hr = AppendRootToScene();
    if (hr < 0) return hr;
    m_uState |= kInstanceVisible;
    // Last step, so a failed Initialise leaves the count alone and Abandon has nothing to
    // subtract.
    ++s_liveInstances;
    return S_OK;
}

HRESULT XSpriteSetInstance::Recycle()
{
    // The base result is kept for the caller but does not stop the rest of the takedown.
    const HRESULT hr = XGraphBasedInstance::Recycle();
    ReturnToDescriptor();
    --s_liveInstances;
    m_pShape = nullptr;
    return hr;
}

void XSpriteSetInstance::Abandon()
{
    // No live count is lowered here, unlike in Recycle.
    m_pShape = nullptr;
    XGraphBasedInstance::Abandon();
}

HRESULT XSpriteSetInstance::SetSpriteCount(uint32_t n)
{
    XSpriteSet* set = GetSpriteSet();
    // An equal count keeps all sprite data, so this call cannot be used to reset a batch. Needs an
    // initialised instance, as the set is not checked for null.
    if (set->GetFrameNumber().GetCount() == n) return S_OK;
    set->SetChanged(true);
    uint8_t* frames = set->GetFrameNumber().MakeWritable(n);
    XMath::XCoord3f* positions = set->GetPosition().MakeWritable(n);
    uint8_t* enable = set->GetEnable().MakeWritable(n);
    // Emptied so that TouchOptional makes them again at the new count instead of handing out
    // arrays of the old length.
    Empty(set->GetRotation());
    Empty(set->GetSize());
    Empty(set->GetColor());
    if (!frames || !positions || !enable) return E_FAIL;
    // Going from 10 to 12 sprites resets all 12, not just the two new ones.
    for (uint32_t i = 0; i < n; ++i) {
        frames[i] = 0;
        positions[i] = {0.0f, 0.0f, 0.0f};
        enable[i] = 1;
    }
    if (n)
        set->m_uFlags &= ~kQimHiddenFlag;
    else
        set->m_uFlags |= kQimHiddenFlag;
    return S_OK;
}

HRESULT XSpriteSetInstance::SetFrameCount(uint32_t n)
{
    // Both tables hold one entry per frame, so they are resized together.
    XTexFont* font = GetFont();
    if (!ResizeFilled(font->m_CharCoords, n, XMath::XCoord2f{0.0f, 0.0f})) return E_FAIL;
    if (!ResizeFilled(font->m_CharSizes, n, XMath::XVector2f{0.0f, 0.0f})) return E_FAIL;
    return S_OK;
}

uint32_t XSpriteSetInstance::GetSpriteCount() { return GetSpriteSet()->GetFrameNumber().GetCount(); }

const XMath::XCoord3f* XSpriteSetInstance::GetPositionArrayConst() { return GetSpriteSet()->GetPosition().GetData(); }

template <class T>
T* XSpriteSetInstance::Touch(XMFArray<T>& array)
{
    // Marked when the pointer is handed out, before the caller writes. Writing later through a
    // kept pointer marks nothing, so fetch the array again for each round of changes.
    GetSpriteSet()->SetChanged(true);
    return Writable(array);
}

template <class T>
T* XSpriteSetInstance::TouchOptional(XMFArray<T>& array)
{
    XSpriteSet* set = GetSpriteSet();
    set->SetChanged(true);
    if (array.GetCount()) return Writable(array);
    // The enable array gives the sprite count, as SetSpriteCount sizes it every time. With 5
    // sprites the first call makes 5 zero entries; later calls return the stored values.
    const uint32_t n = set->GetEnable().GetCount();
    return n ? ResizeFilled(array, n, T{}) : nullptr;
}

XMath::XCoord3f* XSpriteSetInstance::GetPositionArray() { return Touch(GetSpriteSet()->GetPosition()); }
float* XSpriteSetInstance::GetRotationArray() { return TouchOptional(GetSpriteSet()->GetRotation()); }
// Entries start at zero size, so the caller fills in every sprite once it has asked for this
// array.
XMath::XVector2f* XSpriteSetInstance::GetSizeArray() { return TouchOptional(GetSpriteSet()->GetSize()); }
XMath::XColor4ub* XSpriteSetInstance::GetColorArray() { return TouchOptional(GetSpriteSet()->GetColor()); }
uint8_t* XSpriteSetInstance::GetEnableArray() { return Touch(GetSpriteSet()->GetEnable()); }
uint8_t* XSpriteSetInstance::GetFrameNumberArray() { return Touch(GetSpriteSet()->GetFrameNumber()); }
// The frame tables live in the shader copy, yet this marks the geometry changed too.
XMath::XCoord2f* XSpriteSetInstance::GetFrameCoordArray() { return Touch(GetFont()->m_CharCoords); }
XMath::XVector2f* XSpriteSetInstance::GetFrameSizeArray() { return Touch(GetFont()->m_CharSizes); }

XImage* XSpriteSetInstance::GetTextureImage()
{
    XTexFont* font = GetFont();
    // Gives null without a font, without stages, or when stage 0 is not a texture map.
    XTextureMap* map = font && font->m_TextureStages.GetCount() ? As<XTextureMap>(font->m_TextureStages[0]) : nullptr;
    return map ? map->GetTexture() : nullptr;
}

// ---- descriptor

uint32_t XSpriteSetDescriptor::GetLiveCount() { return s_liveDescriptors; }

XSpriteSetDescriptor::XSpriteSetDescriptor()
{
    ++s_liveDescriptors;
    // Paired with the Drop in the destructor: the first descriptor builds the shared attributes,
    // the last one frees the set.
    s_states.Acquire();
}

XSpriteSetDescriptor::~XSpriteSetDescriptor()
{
    // The template goes before this descriptor's share of the attributes its shader may use.
    m_pShape = nullptr;
    m_pGroup = nullptr;
    s_states.Drop();
    --s_liveDescriptors;
}

HRESULT XSpriteSetDescriptor::Write(IXObjectOutputStream* pStream)
{
    XBaseResourceDescriptor::Write(pStream);
    // Read takes the fields in this same order and under the same names; change both together.
    pStream->WriteObject(m_pGroup.get(), "SpriteSetGroup");
    pStream->WriteObject(m_pShape.get(), "SpriteSetShape");
    m_layout.Write(pStream, m_uScene, m_uFlags);
    return S_OK;
}

HRESULT XSpriteSetDescriptor::Read(IXObjectInputStream* pStream)
{
    // In this pass nothing is read from the stream; only the references are dropped.
    if (pStream->IsReleasingReferences()) {
        m_pShape = nullptr;
        m_pGroup = nullptr;
        return S_OK;
    }
    HRESULT hr = XBaseResourceDescriptor::Read(pStream);
    if (hr >= 0) hr = ReadReference(pStream, &m_pGroup, "SpriteSetGroup");
    if (hr >= 0) hr = ReadReference(pStream, &m_pShape, "SpriteSetShape");
    // Each step runs only if those before it succeeded, so the first failure is the result.
    if (hr >= 0) hr = m_layout.Read(pStream, &m_uScene, &m_uFlags);
    return hr < 0 ? hr : S_OK;
}

XSimpleShader* XSpriteSetDescriptor::GetShader() const { return m_pShape ? As<XSimpleShader>(m_pShape->GetShader()) : nullptr; }

HRESULT XSpriteSetDescriptor::CopyFrom(IXBaseResourceDescriptor* pOther)
{
    // The class test accepts this class and those derived from it, which makes the cast below
    // valid.
    if (!pOther || !ClassDerivesFrom(pOther->GetClass(), GetClassObject())) return E_INVALIDARG;
    const auto* old = static_cast<XSpriteSetDescriptor*>(pOther);
    m_uScene = old->m_uScene;
    // Everything of the layout but the frame counts across and up.
    std::memcpy(m_layout.runTime, old->m_layout.runTime, sizeof(m_layout.runTime));
    m_layout.frameWidth = old->m_layout.frameWidth;
    m_layout.frameHeight = old->m_layout.frameHeight;
    m_layout.frames = old->m_layout.frames;
    m_uFlags = old->m_uFlags;
    m_uState |= kDescriptorBound;
    // Comes before the setters, which reach the shader through m_pShape. With an empty group, or a
    // first child that is no shape, the current shape stays.
    if (m_pGroup && m_pGroup->GetChildren().GetCount())
        if (XShape* shape = As<XShape>(m_pGroup->GetChildren()[0])) m_pShape = shape;
    // The flags are already copied, so these calls leave the bits as they are and serve to put the
    // attributes into this descriptor's own shader.
    SetDepthTest((m_uFlags & kSpriteDepthLessEqual) != 0);
    SetDepthWrite((m_uFlags & kSpriteDepthWrite) != 0);
    SetAdditive((m_uFlags & kSpriteAdditive) != 0);
    XSimpleShader* shader = GetShader();
    // Flags 0x93 mean depth write, less-equal, additive and repeat. Without bit 0x80 the address
    // modes stay as loaded.
    if ((m_uFlags & kSpriteRepeatTexture) && shader && shader->m_TextureStages.GetCount()) {
        XTextureStage* stage = shader->m_TextureStages[0];
        stage->SetAddressModeS(kAddressModeRepeat);
        stage->SetAddressModeT(kAddressModeRepeat);
    }
    return S_OK;
}

HRESULT XSpriteSetDescriptor::Bind()
{
    if (IsBound()) return E_FAIL;
    ResolveScene();
    return S_OK;
}

HRESULT XSpriteSetDescriptor::Unbind()
{
    m_uState &= static_cast<uint8_t>(~kDescriptorBound);
    // Instances already made keep their own shape copies; a new Initialise fails until there is a
    // shape again.
    m_pShape = nullptr;
    m_pGroup = nullptr;
    return S_OK;
}

HRESULT XSpriteSetDescriptor::SetDepthWrite(bool on)
{
    // Without a shader only the flag is recorded.
    m_uFlags = s_states.Switch(GetShader(), m_uFlags, kSpriteDepthWrite, on);
    return S_OK;
}

HRESULT XSpriteSetDescriptor::SetDepthTest(bool lessEqual)
{
    // False selects the Always comparison rather than switching the test off.
    m_uFlags = s_states.Switch(GetShader(), m_uFlags, kSpriteDepthLessEqual, lessEqual);
    return S_OK;
}

HRESULT XSpriteSetDescriptor::SetAdditive(bool additive)
{
    // False puts the alpha blend back.
    m_uFlags = s_states.Switch(GetShader(), m_uFlags, kSpriteAdditive, additive);
    return S_OK;
}
