/*
 * Cuts one image into a grid of animation frames and builds a template graph that draws particles
 * with them. Bind fetches the image, works out the grid, fills the font's frame tables and hangs a
 * shape with a particle set and that font under a group. An instance then clones the shape and
 * font from the template, makes the frame tables its own and puts a new particle set in place of
 * the template's. Render-state attributes and transparency actions are statics shared by the
 * descriptors and counted by the number alive. After loading, the shape is found again through
 * CopyFrom, because the stream holds just the group.
 */
#include "src/app/resources/particles/XParticleSetDescriptor.h"

#include "src/app/AppModule.h"
#include "src/app/resources/ContainerAs.h"
#include "src/app/resources/SpriteArrays.h"
#include "src/core/math/XMathBounds.h"
#include "src/core/serial/IXObjectStream.h"
#include "src/scene/actions/XTransparencyActions.h"
#include "src/scene/geometry/XGeometry.h"
#include "src/scene/images/XImage.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XTextureMap.h"

QIM_DEFINE_GUID(CLSID_XParticleSetDescriptor, 0x20D07634, 0x0190, 0x4211, 0xB9, 0xB0, 0x43, 0x00, 0x67, 0xF9, 0x5A, 0x3C);

// IXTypedObject is answered through the IXSerializable base, so both identifiers give the same
// interface pointer.
QIM_BEGIN_INTERFACE_MAP(XParticleSetDescriptor)
QIM_INTERFACE_ENTRY(IID_IXBaseResourceDescriptor, IXBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XParticleSetDescriptor, XBaseResourceDescriptor, &CLSID_XParticleSetDescriptor,
                       kClassKindPlain, nullptr, &QimCreateObject<XParticleSetDescriptor>, &g_XAppUnit, 0)

namespace {

// The particle set's flag word bit that marks it as drawn by a particle-set resource.
constexpr uint32_t kResourceParticleSetFlag = 0x4000000;
// Far beyond any world, so the particles are never culled.
constexpr float kUnboundedRadius = 5e10f;

// Counts constructed descriptors; the change from 0 to 1 creates the shared objects and the change
// back to 0 releases them.
uint32_t s_liveDescriptors = 0;
uint32_t s_liveInstances = 0;

// What every particle-set descriptor shares, made with the first and released with the last.
XSpriteRenderStates s_states;
QimPtr<XLightingEnable> s_pLightingOff;
QimPtr<XAlphaTest> s_pAlphaGreater;
QimPtr<XCullFace> s_pCullOff;
QimPtr<XUpdateTransparencyAction> s_pUpdateTransparency;
QimPtr<XInitTransparencyAction> s_pInitTransparency;

// Marks a new attribute with the internal flag before it is shared. Null passes through, so a
// failed allocation leaves a null static, which Bind skips when it fills the font.
template <class A>
A* Shared(A* pAttribute)
{
    if (pAttribute) pAttribute->m_uFlags |= kAttributeInternalFlag0;
    return pAttribute;
}

void CreateShared()
{
    s_pLightingOff = Shared(QimNewAttribute<XLightingEnable>());
    if (s_pLightingOff) s_pLightingOff->SetEnable(false);
    // Greater than a reference of 0 drops fully transparent pixels and keeps those with any alpha
    // at all.
    s_pAlphaGreater = Shared(QimNewAttribute<XAlphaTest>());
    if (s_pAlphaGreater) {
        s_pAlphaGreater->SetCompareFunction(kCompareFunctionGreater);
        s_pAlphaGreater->SetEnable(true);
        s_pAlphaGreater->SetRefValue(0.0f);
    }
    s_pCullOff = Shared(QimNewAttribute<XCullFace>());
    if (s_pCullOff) s_pCullOff->SetCullMode(kCullModeOff);
    s_pUpdateTransparency = QimNewObject<XUpdateTransparencyAction>();
    s_pInitTransparency = QimNewObject<XInitTransparencyAction>();
}

void ReleaseShared()
{
    s_pLightingOff = nullptr;
    s_pAlphaGreater = nullptr;
    s_pCullOff = nullptr;
    s_pUpdateTransparency = nullptr;
    s_pInitTransparency = nullptr;
}

// Division that gives 0 for a zero divisor, so an unset frame size ends as a grid of no frames
// instead of a division fault.
uint32_t Quotient(uint32_t a, uint32_t b) { return b ? a / b : 0; }

}  // namespace

// ---- instance

XInstancePool<XParticleSetInstance>& XParticleSetInstance::Pool()
{
    static XInstancePool<XParticleSetInstance> s_pool;
    return s_pool;
}

uint32_t XParticleSetInstance::GetLiveCount() { return s_liveInstances; }

// Null before Initialise has made the shape and again after Recycle or Abandon.
XParticleSet* XParticleSetInstance::GetParticleSet() const
{
    return m_pShape ? As<XParticleSet>(m_pShape->GetGeometry()) : nullptr;
}

XTexFont* XParticleSetInstance::GetFont() const { return m_pShape ? As<XTexFont>(m_pShape->GetShader()) : nullptr; }

// The steps depend on each other: the base is set up first, the class check makes the later
// static_cast valid, and BuildRoot must run before the shape can be appended to the root. The
// instance is marked visible and counted at the very end, so a failure on the way leaves both
// untouched.
HRESULT XParticleSetInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    HRESULT hr = XGraphBasedInstance::Initialise(pDescriptor, scene, flags);
    if (hr < 0) return hr;
    if (!pDescriptor || !ClassDerivesFrom(pDescriptor->GetClass(), XParticleSetDescriptor::GetClassObject())) return E_FAIL;
    HoldDescriptor(pDescriptor);
    XShape* shape = static_cast<XParticleSetDescriptor*>(pDescriptor)->GetShape();
    XTexFont* font = shape ? As<XTexFont>(shape->GetShader()) : nullptr;
    if (!font) return E_FAIL;
    ResetTransform();
    hr = BuildRoot(nullptr);
    if (hr < 0) return hr;
    // The clone still refers to the template's geometry and shader; both are replaced below before
    // the shape joins the scene.
    m_pShape = static_cast<XShape*>(XContainer::Clone(shape));
    QimPtr<XParticleSet> particles = QimNewContainer<XParticleSet>();
    QimPtr<XTexFont> copy = static_cast<XTexFont*>(XContainer::Clone(font));
    if (!m_pShape || !particles || !copy) return E_FAIL;
    // The copy's own frame tables, so that the template's stay as they are whatever the
    // instance's user writes into them.
    const uint32_t frames = font->m_CharCoords.GetCount();
    XMath::XCoord2f* coords = copy->m_CharCoords.MakeWritable(frames);
    XMath::XVector2f* sizes = copy->m_CharSizes.MakeWritable(font->m_CharSizes.GetCount());
    // A null table is an error only when the template's table has entries; an empty font has
    // nothing to copy.
    if ((frames && !coords) || (font->m_CharSizes.GetCount() && !sizes)) return E_FAIL;
    m_pShape->SetGeometry(particles);
    m_pShape->SetShader(copy);
    hr = m_pRoot->GetChildren().Append(m_pShape.get());
    if (hr >= 0) hr = AppendRootToScene();
    if (hr < 0) return hr;
    m_uState |= kInstanceVisible;
    ++s_liveInstances;
    return S_OK;
}

HRESULT XParticleSetInstance::Recycle()
{
    // The base result is kept and returned last, so the shape is released and the descriptor gets
    // the instance back whatever the base reports.
    const HRESULT hr = XGraphBasedInstance::Recycle();
    ReturnToDescriptor();
    --s_liveInstances;
    m_pShape = nullptr;
    return hr;
}

void XParticleSetInstance::Abandon()
{
    m_pShape = nullptr;
    XGraphBasedInstance::Abandon();
}

// ---- descriptor

uint32_t XParticleSetDescriptor::GetLiveCount() { return s_liveDescriptors; }

// The first descriptor makes the shared attributes before any Bind can need them; each descriptor
// also takes its own hold on the sprite states, given back in the destructor.
XParticleSetDescriptor::XParticleSetDescriptor()
{
    if (s_liveDescriptors++ == 0) CreateShared();
    s_states.Acquire();
}

// Lets go of the template before the shared states and attributes that its font uses.
XParticleSetDescriptor::~XParticleSetDescriptor()
{
    m_pShape = nullptr;
    m_pGroup = nullptr;
    s_states.Drop();
    if (--s_liveDescriptors == 0) ReleaseShared();
}

// The shape needs no entry of its own, since it is the first child of the written group.
HRESULT XParticleSetDescriptor::Write(IXObjectOutputStream* pStream)
{
    XBaseResourceDescriptor::Write(pStream);
    pStream->WriteObject(m_pGroup.get(), "ParticleSetGroup");
    return S_OK;
}

// On a pass that releases references nothing is read and the graph is dropped. Otherwise the group
// is restored but m_pShape is not set here; CopyFrom picks it out of the group.
HRESULT XParticleSetDescriptor::Read(IXObjectInputStream* pStream)
{
    if (pStream->IsReleasingReferences()) {
        m_pShape = nullptr;
        m_pGroup = nullptr;
        return S_OK;
    }
    HRESULT hr = XBaseResourceDescriptor::Read(pStream);
    if (hr >= 0) hr = ReadReference(pStream, &m_pGroup, "ParticleSetGroup");
    return hr < 0 ? hr : S_OK;
}

XSimpleShader* XParticleSetDescriptor::GetShader() const { return m_pShape ? As<XSimpleShader>(m_pShape->GetShader()) : nullptr; }

// Takes settings from the other descriptor but no part of its graph. This one is then bound
// without Bind having run, on the group it already has.
HRESULT XParticleSetDescriptor::CopyFrom(IXBaseResourceDescriptor* pOther)
{
    if (!pOther || !ClassDerivesFrom(pOther->GetClass(), GetClassObject())) return E_INVALIDARG;
    const auto* old = static_cast<XParticleSetDescriptor*>(pOther);
    m_uScene = old->m_uScene;
    m_ImageName = old->m_ImageName;
    m_uFrameWidth = old->m_uFrameWidth;
    m_uFrameHeight = old->m_uFrameHeight;
    m_uFrameCount = old->m_uFrameCount;
    m_uFlags = old->m_uFlags;
    m_uState |= kDescriptorBound;
    // With no group, no children or a first child that is not a shape, m_pShape stays as it was.
    if (m_pGroup && m_pGroup->GetChildren().GetCount())
        if (XShape* shape = As<XShape>(m_pGroup->GetChildren()[0])) m_pShape = shape;
    return S_OK;
}

// Results go into locals and are checked before the frame fields change, and the members that hold
// the graph are set once its objects exist. GetShader reads through m_pShape, so the shape must be
// stored before the sprite states are applied.
HRESULT XParticleSetDescriptor::Bind()
{
    if (IsBound()) return E_FAIL;
    QimPtr<XImage> image;
    QimPtr<IXResourceManager> resources = GetResourceManager();
    if (m_ImageName.IsEmpty() || !resources || resources->GetImage(m_ImageName.c_str(), image.Receive()) < 0 || !image)
        return E_FAIL;
    const uint32_t width = image->GetWidth(), height = image->GetHeight();
    // With the count flag, the size fields are frames across and down and are turned into pixels
    // here. An image of 256 by 128 with fields 4 and 2 gives frames of 64 by 64, and 4 * 2 = 8 of
    // them.
    const bool counts = (m_uFlags & kParticleFrameCounts) != 0;
    const auto frameWidth = static_cast<uint16_t>(counts ? Quotient(width, m_uFrameWidth) : m_uFrameWidth);
    const auto frameHeight = static_cast<uint16_t>(counts ? Quotient(height, m_uFrameHeight) : m_uFrameHeight);
    const uint32_t frames = Quotient(width, frameWidth) * Quotient(height, frameHeight);
    // The frame count is a byte: a larger grid would have its count cut and its frame tables
    // disagree with the frames the particles name. Refused, the descriptor stays as it was.
    if (frames > 255) return E_FAIL;
    m_uFrameWidth = frameWidth;
    m_uFrameHeight = frameHeight;
    // The fields hold pixels from here on. Were the flag left set, a Bind after Unbind would
    // divide again: 256 / 64 would make frames 4 pixels wide instead of 64.
    m_uFlags &= static_cast<uint16_t>(~kParticleFrameCounts);
    m_uFrameCount = static_cast<uint8_t>(frames);

    QimPtr<XTexFont> font = QimNewContainer<XTexFont>();
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    QimPtr<XParticleSet> particles = QimNewContainer<XParticleSet>();
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    if (!font || !map || !shape || !particles || !group) return E_FAIL;
    font->SetName(m_ImageName);
    map->SetTexture(image);
    map->SetEnable(true);
    map->SetBlend(kOglBlendModulate);
    // Clamping keeps filtering at the image's border from blending in texels of the opposite edge.
    map->SetAddressModeS(kAddressModeClamp);
    map->SetAddressModeT(kAddressModeClamp);
    font->SetFirstTextureStage(map);
    for (XAttribute* a : {static_cast<XAttribute*>(s_pLightingOff.get()), static_cast<XAttribute*>(s_pAlphaGreater.get()),
                          static_cast<XAttribute*>(s_pCullOff.get())})
        if (a) font->m_Attributes.Append(a);

    // Rows from the top of the image down, frames left to right, stopping at the frame count.
    // Frames the rounding of the steps leaves out stay zero.
    XMath::XCoord2f* coords = ResizeFilled(font->m_CharCoords, frames, XMath::XCoord2f{0.0f, 0.0f});
    XMath::XVector2f* sizes = ResizeFilled(font->m_CharSizes, frames, XMath::XVector2f{0.0f, 0.0f});
    if (frames && (!coords || !sizes)) return E_FAIL;
    // Frame width and height as fractions of the image. For the 256 by 128 example p is 0.25 and q
    // is 0.5: frames 0 to 3 start at v 0.5 with u 0, 0.25, 0.5 and 0.75, and frames 4 to 7 repeat
    // those u at v 0. With no frames the loops do not run, so the fractions are not used.
    const float p = static_cast<float>(m_uFrameWidth) / static_cast<float>(width);
    const float q = static_cast<float>(m_uFrameHeight) / static_cast<float>(height);
    uint32_t k = 0;
    for (float v = 1.0f - q; k < frames && v >= 0.0f; v -= q)
        for (float u = 0.0f; k < frames && 1.0f - p >= u; u += p, ++k) {
            coords[k] = {u, v};
            sizes[k] = {p, q};
        }

    particles->m_uFlags |= kResourceParticleSetFlag;
    shape->SetName(m_ImageName);
    shape->SetGeometry(particles);
    shape->SetShader(font);
    m_pShape = shape;
    // The actions run once the shape has both its geometry and its shader.
    if (s_pUpdateTransparency) s_pUpdateTransparency->Apply(shape.get());
    if (s_pInitTransparency) s_pInitTransparency->Apply(shape.get());
    group->SetName(m_ResourceId);
    group->GetChildren().Append(shape.get());
    m_pGroup = group;
    ResolveScene();

    // Puts the states for the flags set before binding into the new font.
    s_states.Apply(GetShader(), m_uFlags);

    // The same huge sphere goes on group and shape, and the box around it on the particle set,
    // whose own contents are still empty here.
    const XMath::XBoundSphere sphere = {0.0f, 0.0f, 0.0f, kUnboundedRadius};
    XMath::XBoundBox box;
    XMath::BoundBoxFromSphere(box, sphere);
    group->SetBounds(sphere);
    shape->SetBounds(sphere);
    particles->SetBoundBox(box);
    group->SetBoundMode(kUpdateModeStatic);
    shape->SetBoundMode(kUpdateModeStatic);
    particles->SetBoundMode(kUpdateModeStatic);
    return S_OK;
}

// The image name, frame size and flags stay, so a later Bind can build the same grid again.
// Instances have their own clones of shape and font.
HRESULT XParticleSetDescriptor::Unbind()
{
    m_uState &= static_cast<uint8_t>(~kDescriptorBound);
    m_pShape = nullptr;
    m_pGroup = nullptr;
    return S_OK;
}

// Switch returns the updated flag word; storing it keeps the getter right and lets the next Bind
// apply the same choice. The two setters below work alike.
HRESULT XParticleSetDescriptor::SetDepthWrite(bool on)
{
    m_uFlags = s_states.Switch(GetShader(), m_uFlags, kSpriteDepthWrite, on);
    return S_OK;
}

HRESULT XParticleSetDescriptor::SetDepthTest(bool lessEqual)
{
    m_uFlags = s_states.Switch(GetShader(), m_uFlags, kSpriteDepthLessEqual, lessEqual);
    return S_OK;
}

HRESULT XParticleSetDescriptor::SetAdditive(bool additive)
{
    m_uFlags = s_states.Switch(GetShader(), m_uFlags, kSpriteAdditive, additive);
    return S_OK;
}
