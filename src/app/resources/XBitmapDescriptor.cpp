/*
 * Draws bitmaps as sprites, gathering those of one descriptor in one scene bin into a single
 * sprite set. The descriptor keeps an entry per scene it is used in: a hidden group under the
 * bin's root, a shape, and a bit set of used sprite slots. An instance takes a slot when it is
 * initialised, writes its position, angle, size, colour and visibility into the set's arrays at
 * that index, and gives the slot back when recycled. The list of entries, the shapes and the
 * groups are parallel arrays, so one index must fit all three.
 */
#include "src/app/resources/XBitmapDescriptor.h"

#include <cmath>
#include <cstring>

#include "src/app/AppModule.h"
#include "src/app/resources/ContainerAs.h"
#include "src/app/resources/SpriteArrays.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/core/object/QimDebug.h"
#include "src/scene/actions/XTransparencyActions.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/nodes/XTransform.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/XShader.h"
#include "src/scene/shading/XTextureMap.h"

QIM_DEFINE_GUID(CLSID_XBitmapDescriptor, 0x6A41C2D0, 0x3B5E, 0x4F17, 0x8C, 0x02, 0x5E, 0x19, 0x7B, 0x24, 0x01, 0x08);

QIM_BEGIN_INTERFACE_MAP(XBitmapDescriptor)
QIM_INTERFACE_ENTRY(IID_IXBaseResourceDescriptor, IXBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XBitmapDescriptor, XBaseResourceDescriptor, &CLSID_XBitmapDescriptor,
                       kClassKindPlain, nullptr, &QimCreateObject<XBitmapDescriptor>, &g_XAppUnit, 0)

using XMath::XColor4ub;
using XMath::XMatrix43f;
using XMath::XVector2f;
using XMath::XVector3f;

namespace {

// Counts the descriptors alive, so that the first one creates the two transparency actions below
// and the last one releases them.
uint32_t s_liveDescriptors = 0;
XSpriteRenderStates s_states;
QimPtr<XUpdateTransparencyAction> s_pUpdateTransparency;
QimPtr<XInitTransparencyAction> s_pInitTransparency;

constexpr XColor4ub kWhite = {255, 255, 255, 255};
constexpr float kPi = 3.14159265358979f;
// So large that the scene's sprite set is never culled (the float with bits 0x513A43B7).
constexpr float kNeverCulledRadius = 5e10f;

// Null for a null shape and for a shape whose geometry is not a sprite set. The billboard and
// plane-aligned sets pass, as they derive from XSpriteSet.
XSpriteSet* SpritesOf(XShape* pShape) { return pShape ? As<XSpriteSet>(pShape->GetGeometry()) : nullptr; }

bool SameColour(XColor4ub a, XColor4ub b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// ---- instance

XInstancePool<XBitmapInstance>& XBitmapInstance::Pool()
{
    // One pool, built on the first call, serves the instances of all bitmap descriptors, so they
    // share its limit.
    static XInstancePool<XBitmapInstance> s_pool;
    return s_pool;
}

// Flags the set as changed before the caller writes to it. Null when the instance has no sprite
// set, which callers must test.
XSpriteSet* XBitmapInstance::Changed() const
{
    if (m_pSprites) m_pSprites->SetChanged(true);
    return m_pSprites;
}

// The slot is taken before the start values are set, because taking it can fail. On failure the
// pool's CreateInstance calls Abandon, and no slot needs freeing, since TakeSprite marks one as
// used only when it succeeds.
HRESULT XBitmapInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    XResourceInstance::Initialise(pDescriptor, scene, flags);
    HoldDescriptor(pDescriptor);
    auto* descriptor = static_cast<XBitmapDescriptor*>(pDescriptor);
    const HRESULT hr = descriptor->TakeSprite(scene, &m_pSceneShape, &m_uSprite);
    if (hr < 0) return hr;
    m_pSprites = SpritesOf(m_pSceneShape);
    m_Position = {0.0f, 0.0f, 0.0f};
    m_Rotation = {0.0f, 0.0f, 0.0f};
    // The scale of a bitmap is its half size in units.
    m_Scale = {descriptor->GetLayout().frameWidth * 0.5f, descriptor->GetLayout().frameHeight * 0.5f, 0.0f};
    m_uState |= kInstanceVisible;
    // Matches the white that TakeSprite leaves in the slot. SetColour compares against this value,
    // so the two have to agree at the start.
    m_Colour = kWhite;
    m_pParent = nullptr;
    return S_OK;
}

// The sprite is disabled while the set is still at hand, because the slot's array entries stay in
// place after it is freed. The slot goes back to the descriptor before the instance does:
// XBitmapDescriptor::ReleaseInstance looks at the slot bits to decide whether the scene's group
// can be hidden.
HRESULT XBitmapInstance::Recycle()
{
    const HRESULT hr = XResourceInstance::Recycle();
    if (XSpriteSet* set = Changed(); set && m_uSprite < set->GetEnable().GetCount()) Writable(set->GetEnable())[m_uSprite] = 0;
    m_pSprites = nullptr;
    m_pSceneShape = nullptr;
    if (m_pDescriptor) static_cast<XBitmapDescriptor*>(m_pDescriptor)->FreeSprite(m_uScene, m_uSprite);
    ReturnToDescriptor();
    return hr;
}

void XBitmapInstance::Abandon()
{
    m_pSprites = nullptr;
    m_pSceneShape = nullptr;
    XResourceInstance::Abandon();
}

HRESULT XBitmapInstance::ApplyPosition(const XVector3f* pPosition)
{
    XSpriteSet* set = Changed();
    if (!set || m_uSprite >= set->GetPosition().GetCount()) return E_FAIL;
    Writable(set->GetPosition())[m_uSprite] = {pPosition->x, pPosition->y, pPosition->z};
    return S_OK;
}

HRESULT XBitmapInstance::ApplyRotation(const XVector3f* pRotation)
{
    XSpriteSet* set = Changed();
    if (!set) return E_FAIL;
    auto& rotation = set->GetRotation();
    // Made only once some bitmap of the scene turns.
    float* angles = rotation.GetCount() ? Writable(rotation) : ResizeFilled(rotation, set->GetPosition().GetCount(), 0.0f);
    if (!angles || m_uSprite >= rotation.GetCount()) return E_FAIL;
    angles[m_uSprite] = pRotation->z;
    return S_OK;
}

HRESULT XBitmapInstance::ApplyScale(const XVector3f* pScale)
{
    XSpriteSet* set = Changed();
    if (!set || m_uSprite >= set->GetSize().GetCount()) return E_FAIL;
    Writable(set->GetSize())[m_uSprite] = {pScale->x, pScale->y};
    return S_OK;
}

HRESULT XBitmapInstance::ApplyVisibility(bool visible)
{
    XSpriteSet* set = Changed();
    if (!set || m_uSprite >= set->GetEnable().GetCount()) return E_FAIL;
    Writable(set->GetEnable())[m_uSprite] = visible ? 1 : 0;
    return S_OK;
}

// Splits a matrix into the angle, position and size a sprite can hold. The first row gives the
// width and the angle, the second row the height, the fourth the position. The angle is stored
// negated.
HRESULT XBitmapInstance::ApplyMatrix(const XMatrix43f& matrix)
{
    const float m0 = matrix.m[0][0], m1 = matrix.m[0][1], m2 = matrix.m[0][2];
    const float m3 = matrix.m[1][0], m4 = matrix.m[1][1], m5 = matrix.m[1][2];
    // Without an x or y part in the first row there is no angle to derive, so the sprite shrinks
    // to nothing. Its position and rotation keep their earlier values.
    if (m0 == 0.0f && m1 == 0.0f) {
        const XVector3f none = {0.0f, 0.0f, 0.0f};
        ApplyScale(&none);
        return S_OK;
    }
    // Not atan2: for m0 < 0 and m1 < 0 that differs by a whole turn, which the sprite's angle
    // keeps.
    float angle;
    // The division needs a nonzero m0, so straight up and straight down are handled apart. With m0
    // = m1 = -1 the other branch gives pi/4 + pi = 5pi/4, where atan2 would give -3pi/4.
    if (m0 == 0.0f)
        angle = m1 > 0.0f ? kPi * 0.5f : -kPi * 0.5f;
    else
        angle = std::atan(m1 / m0) + (m0 < 0.0f ? kPi : 0.0f);
    const XVector3f rotation = {0.0f, 0.0f, -angle};
    HRESULT hr = ApplyRotation(&rotation);
    if (hr < 0) return hr;
    const XVector3f position = {matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
    hr = ApplyPosition(&position);
    if (hr < 0) return hr;
    const float height = std::sqrt(m3 * m3 + m4 * m4 + m5 * m5);
    // The sign of the 2D determinant carries mirroring into the height. Rows (2, 0, 0) and (0, -3,
    // 0) have determinant -6, so the size becomes (2, -3) at angle 0. A determinant of exactly 0
    // also takes the negative height.
    const XVector3f size = {std::sqrt(m0 * m0 + m1 * m1 + m2 * m2), m0 * m4 - m3 * m1 > 0.0f ? height : -height, 0.0f};
    return ApplyScale(&size);
}

HRESULT XBitmapInstance::SetColour(XColor4ub colour)
{
    if (SameColour(colour, m_Colour)) return S_OK;
    m_Colour = colour;
    XSpriteSet* set = Changed();
    if (!set) return E_FAIL;
    auto& colours = set->GetColor();
    // Made only once some bitmap of the scene is tinted.
    XColor4ub* p = colours.GetCount() ? Writable(colours) : ResizeFilled(colours, set->GetPosition().GetCount(), kWhite);
    if (!p || m_uSprite >= colours.GetCount()) return E_FAIL;
    p[m_uSprite] = colour;
    return S_OK;
}

// Follows shape, shader, first texture stage and texture map. The result is null as soon as one
// link is missing or of another class.
XImage* XBitmapInstance::GetImage()
{
    XSimpleShader* shader = m_pSceneShape ? As<XSimpleShader>(m_pSceneShape->GetShader()) : nullptr;
    XTextureMap* map = shader && shader->m_TextureStages.GetCount() ? As<XTextureMap>(shader->m_TextureStages[0]) : nullptr;
    return map ? map->GetTexture() : nullptr;
}

// ---- descriptor

uint32_t XBitmapDescriptor::GetLiveCount() { return s_liveDescriptors; }

XBitmapDescriptor::XBitmapDescriptor()
{
    if (s_liveDescriptors++ == 0) {
        s_pUpdateTransparency = QimNewObject<XUpdateTransparencyAction>();
        s_pInitTransparency = QimNewObject<XInitTransparencyAction>();
    }
    s_states.Acquire();
}

// The scene groups are taken out of the bins first, since they hang under roots this descriptor
// does not own and would otherwise stay in the scene. Drop balances the constructor's Acquire.
XBitmapDescriptor::~XBitmapDescriptor()
{
    DropScenes();
    m_pSpriteShader = nullptr;
    s_states.Drop();
    if (--s_liveDescriptors == 0) {
        s_pUpdateTransparency = nullptr;
        s_pInitTransparency = nullptr;
    }
}

HRESULT XBitmapDescriptor::Write(IXObjectOutputStream* pStream)
{
    XBaseResourceDescriptor::Write(pStream);
    pStream->WriteObject(m_pSpriteShader.get(), "SpriteShader");
    pStream->WriteUint16(m_uImageWidth, "ImageWidth", false);
    pStream->WriteUint16(m_uImageHeight, "ImageHeight", false);
    m_layout.Write(pStream, m_uScene, m_uFlags);
    return S_OK;
}

// The first failure stops the chain, and the fields after it keep their values. When references
// are being released, only the shader is let go and nothing is read from the stream.
HRESULT XBitmapDescriptor::Read(IXObjectInputStream* pStream)
{
    if (pStream->IsReleasingReferences()) {
        m_pSpriteShader = nullptr;
        return S_OK;
    }
    HRESULT hr = XBaseResourceDescriptor::Read(pStream);
    if (hr >= 0) hr = ReadReference(pStream, &m_pSpriteShader, "SpriteScene");
    if (hr >= 0) hr = pStream->ReadUint16(&m_uImageWidth, "ImageWidth");
    if (hr >= 0) hr = pStream->ReadUint16(&m_uImageHeight, "ImageHeight");
    if (hr >= 0) hr = m_layout.Read(pStream, &m_uScene, &m_uFlags);
    return hr < 0 ? hr : S_OK;
}

void XBitmapDescriptor::SetImageSize(uint16_t width, uint16_t height)
{
    m_uImageWidth = width;
    m_uImageHeight = height;
}

// Refused when already bound, because the scene byte then holds a bin number and must not go
// through the scene table again.
HRESULT XBitmapDescriptor::Bind()
{
    if (IsBound()) return E_FAIL;
    ResolveScene();
    return S_OK;
}

// Detaches each group from its bin root by identity, then clears the three parallel arrays
// together. A bin without a root is skipped, but its entry is dropped all the same. Each group was
// appended once, so the search ends at the first match, before the removal can shift the indices
// still to be visited.
void XBitmapDescriptor::DropScenes()
{
    for (uint32_t i = 0; i < m_scenes.size(); ++i) {
        XInteriorNode* root = GetSceneBinRoot(m_scenes[i].scene);
        if (!root) continue;
        auto& children = root->GetChildren();
        for (uint32_t c = 0; c < children.GetCount(); ++c)
            if (children[c] == m_sceneGroups[i]) {
                children.Remove(c, 1);
                break;
            }
    }
    m_sceneShapes.RemoveAll();
    m_sceneGroups.RemoveAll();
    m_scenes.clear();
}

HRESULT XBitmapDescriptor::Unbind()
{
    m_uState &= static_cast<uint8_t>(~kDescriptorBound);
    DropScenes();
    m_pSpriteShader = nullptr;
    return S_OK;
}

int32_t XBitmapDescriptor::FindEntry(uint8_t scene) const
{
    for (size_t i = 0; i < m_scenes.size(); ++i)
        if (m_scenes[i].scene == scene) return static_cast<int32_t>(i);
    return -1;
}

// Finds the entry for a scene or builds it: group under the bin root, shape under the group,
// sprite set as the shape's geometry. Returns kNoEntry when the bin has no root or memory runs
// out. The flags must be final before the first call, as they choose the class of the sprite set;
// the billboard flag wins when both are set.
uint32_t XBitmapDescriptor::GetSceneEntry(uint8_t scene)
{
    if (const int32_t found = FindEntry(scene); found >= 0) return static_cast<uint32_t>(found);
    XInteriorNode* root = GetSceneBinRoot(scene);
    QimPtr<XShape> shape = QimNewContainer<XShape>();
    QimPtr<XGroup> group = QimNewContainer<XGroup>();
    QimPtr<XTransform> transform = QimNewContainer<XTransform>();
    QimPtr<XSpriteSet> geometry = (m_uFlags & kBitmapBillboard)      ? QimNewContainer<XBillboardSpriteSet>()
                                  : (m_uFlags & kBitmapPlaneAligned) ? QimNewContainer<XPlaneAlignedSpriteSet>()
                                                                     : QimNewContainer<XSpriteSet>();
    // Tested before anything is attached, so a failure here leaves the bin and the arrays
    // untouched.
    if (!root || !shape || !group || !transform || !geometry) return kNoEntry;
    // A new group starts hidden, and CreateInstance shows it once an instance has been
    // initialised.
    group->m_uFlags |= kQimHiddenFlag;
    if (!m_sceneShapes.Append(shape) || !m_sceneGroups.Append(group)) {
        // If the shape went in but the group did not, the shapes are cut back to the number of
        // entries, so that the arrays stay parallel.
        m_sceneShapes.SetSize(m_scenes.size());
        return kNoEntry;
    }
    m_scenes.push_back({scene, {}});
    root->GetChildren().Append(group.get());
    group->GetChildren().Append(shape.get());
    shape->SetGeometry(geometry);
    shape->SetName(m_ResourceId);
    // The shader is shared and not copied, so a new texture stage set on it shows in each scene
    // whose shape uses it.
    shape->SetShader(m_pSpriteShader.get());
    if (s_pUpdateTransparency) s_pUpdateTransparency->Apply(shape.get());
    if (s_pInitTransparency) s_pInitTransparency->Apply(shape.get());
    transform->SetRotate({0.0f, 0.0f, 0.0f});
    transform->SetTranslate({0.0f, 0.0f, 0.0f});
    group->SetCore(transform);
    // Sprites may move anywhere in the set, so the group, the shape and the geometry all get the
    // same huge fixed bound.
    const XMath::XBoundSphere everywhere = {0.0f, 0.0f, 0.0f, kNeverCulledRadius};
    group->SetBounds(everywhere);
    shape->SetBounds(everywhere);
    group->SetBoundMode(kUpdateModeStatic);
    shape->SetBoundMode(kUpdateModeStatic);
    geometry->SetBoundBox({-kNeverCulledRadius, -kNeverCulledRadius, -kNeverCulledRadius, kNeverCulledRadius,
                           kNeverCulledRadius, kNeverCulledRadius});
    geometry->SetBoundMode(kUpdateModeStatic);
    return static_cast<uint32_t>(m_scenes.size() - 1);
}

// Hands out the lowest free slot from the hint onwards, or adds one at the end. With slots 0 and 2
// used out of three and a hint of 0, it returns slot 1; with all three used it adds slot 3 and
// grows the arrays to four entries. The out pointers are written only on success.
HRESULT XBitmapDescriptor::TakeSprite(uint8_t scene, QimPtr<XShape>* pShape, uint32_t* pSlot)
{
    const uint32_t entry = GetSceneEntry(scene);
    if (entry == kNoEntry) return E_FAIL;
    XShape* shape = m_sceneShapes[entry];
    XSpriteSet* set = SpritesOf(shape);
    if (!set) return E_FAIL;
    SlotSet& slots = m_scenes[entry].slots;
    // Slot i is bit i % 32 of word i / 32, so slot 33 is bit 1 of the second word.
    auto isSet = [&](uint32_t i) { return (slots.words[i / 32] >> (i % 32)) & 1u; };
    uint32_t slot = slots.freeHint;
    while (slot < slots.count && isSet(slot)) ++slot;
    if (slot < slots.count) {
        // A slot given back before: its entries are there, only rotation and colour reset.
        if (set->GetRotation().GetCount() > slot) Writable(set->GetRotation())[slot] = 0.0f;
        if (set->GetColor().GetCount() > slot) Writable(set->GetColor())[slot] = kWhite;
    } else {
        slot = slots.count;
        // A new word is needed at slots 0, 32, 64 and so on. It may already be there after an
        // attempt that failed while growing the arrays.
        if (slot / 32 >= slots.words.size()) slots.words.push_back(0);
        ++slots.count;
        const uint32_t n = slot + 1;
        // Frame, position, enable and size always have an entry per slot. Rotation and colour grow
        // only if they exist already, since an empty array means that no sprite has needed one so
        // far.
        if (!ResizeFilled(set->GetFrameNumber(), n, uint8_t{0}) || !ResizeFilled(set->GetPosition(), n, XMath::XCoord3f{}) ||
            !ResizeFilled(set->GetEnable(), n, uint8_t{1}) || !ResizeFilled(set->GetSize(), n, XVector2f{}) ||
            (set->GetRotation().GetCount() && !ResizeFilled(set->GetRotation(), n, 0.0f)) ||
            (set->GetColor().GetCount() && !ResizeFilled(set->GetColor(), n, kWhite))) {
            --slots.count;
            return E_FAIL;
        }
    }
    // Marked as used only after all arrays have grown, so a failed call leaves no slot taken.
    slots.words[slot / 32] |= 1u << (slot % 32);
    if (slot < set->GetFrameNumber().GetCount()) Writable(set->GetFrameNumber())[slot] = 0;
    if (slot < set->GetPosition().GetCount()) Writable(set->GetPosition())[slot] = {0.0f, 0.0f, 0.0f};
    if (slot < set->GetEnable().GetCount()) Writable(set->GetEnable())[slot] = 1;
    // Sizes are half extents, as in the instance's own scale: a frame of 64 by 32 gives (32, 16).
    if (slot < set->GetSize().GetCount()) Writable(set->GetSize())[slot] = {m_layout.frameWidth * 0.5f, m_layout.frameHeight * 0.5f};
    set->SetChanged(true);
    // Undoes the hiding that FreeSprite does when the last slot of a scene is given back.
    set->m_uFlags &= ~kQimHiddenFlag;
    *pShape = shape;
    *pSlot = slot;
    return S_OK;
}

// An instance can outlive Unbind, which drops the entries, so a missing scene is simply ignored.
// The arrays do not shrink; the slot waits to be reused.
void XBitmapDescriptor::FreeSprite(uint8_t scene, uint32_t slot)
{
    const int32_t entry = FindEntry(scene);
    if (entry < 0) return;
    SlotSet& slots = m_scenes[static_cast<size_t>(entry)].slots;
    if (slot >= slots.count) return;
    slots.words[slot / 32] &= ~(1u << (slot % 32));
    // The hint must not lie above a free slot, or the scan in TakeSprite would pass that slot
    // over.
    if (slot < slots.freeHint) slots.freeHint = slot;
    if (!IsSceneInUse(scene))
        if (XSpriteSet* set = SpritesOf(m_sceneShapes[static_cast<uint32_t>(entry)])) set->m_uFlags |= kQimHiddenFlag;
}

bool XBitmapDescriptor::IsSceneInUse(uint8_t scene) const
{
    const int32_t entry = FindEntry(scene);
    if (entry < 0) return false;
    for (uint32_t word : m_scenes[static_cast<size_t>(entry)].slots.words)
        if (word) return true;
    return false;
}

HRESULT XBitmapDescriptor::CreateInstance(IXResourceInstance** ppInstance, uint8_t scene, uint32_t flags)
{
    const HRESULT hr = XPooledDescriptor::CreateInstance(ppInstance, scene, flags);
    if (hr < 0) return hr;
    // The instance is asked for its scene because the argument may be 255, which the pooled
    // version replaces with the descriptor's own bin.
    const int32_t entry = FindEntry((*ppInstance)->GetSceneIndex());
    if (entry >= 0) m_sceneGroups[static_cast<uint32_t>(entry)]->m_uFlags &= ~kQimHiddenFlag;
    return hr;
}

HRESULT XBitmapDescriptor::ReleaseInstance(IXResourceInstance* pInstance)
{
    XPooledDescriptor::ReleaseInstance(pInstance);
    const uint8_t scene = pInstance->GetSceneIndex();
    const int32_t entry = FindEntry(scene);
    // Depends on the instance's slot bit having been cleared by FreeSprite; while it is set, the
    // scene counts as in use and the group stays visible.
    if (entry >= 0 && !IsSceneInUse(scene)) m_sceneGroups[static_cast<uint32_t>(entry)]->m_uFlags |= kQimHiddenFlag;
    return S_OK;
}

// Takes over scene, layout and flags, but keeps this descriptor's own image size and works out the
// frame grid from that. E_INVALIDARG for null or for another kind of descriptor.
HRESULT XBitmapDescriptor::CopyFrom(IXBaseResourceDescriptor* pOther)
{
    if (!pOther || !ClassDerivesFrom(pOther->GetClass(), GetClassObject())) return E_INVALIDARG;
    const auto* old = static_cast<XBitmapDescriptor*>(pOther);
    m_uScene = old->m_uScene;
    m_layout = old->m_layout;
    m_uFlags = old->m_uFlags;
    // The other's scene byte is taken over as a bin number, so the descriptor is marked bound
    // without a lookup in the scene table.
    m_uState |= kDescriptorBound;
    const uint32_t entry = GetSceneEntry(m_uScene);
    XSpriteSet* set = nullptr;
    if (entry != kNoEntry) {
        // Slot numbering starts again at 0, which goes with the emptying of the sprite arrays
        // further down. TakeSprite relies on the slot count and the array lengths agreeing.
        m_scenes[entry].slots = {};
        XGroup* group = m_sceneGroups[entry];
        group->m_uFlags |= kQimHiddenFlag;
        if (XShape* shape = group->GetChildren().GetCount() ? As<XShape>(group->GetChildren()[0]) : nullptr) {
            m_sceneShapes.At(entry) = shape;
            m_pSpriteShader = As<XTexFont>(shape->GetShader());
            set = SpritesOf(shape);
        }
    }
    XFrameLayout& l = m_layout;
    // The flag says which half of the layout is given; the other half is derived. An image 256
    // wide with 4 frames across gives frames 64 wide, while a given width of 60 gives 4 frames and
    // ignores the last 16 pixels. A zero divisor gives 0.
    if (m_uFlags & kBitmapSizeFromCounts) {
        l.frameWidth = static_cast<uint16_t>(l.framesAcross ? m_uImageWidth / l.framesAcross : 0);
        l.frameHeight = static_cast<uint16_t>(l.framesUp ? m_uImageHeight / l.framesUp : 0);
    } else {
        l.framesAcross = static_cast<uint16_t>(l.frameWidth ? m_uImageWidth / l.frameWidth : 0);
        l.framesUp = static_cast<uint16_t>(l.frameHeight ? m_uImageHeight / l.frameHeight : 0);
    }
    if (set) {
        Empty(set->GetFrameNumber());
        Empty(set->GetPosition());
        Empty(set->GetRotation());
        Empty(set->GetSize());
        Empty(set->GetColor());
        Empty(set->GetEnable());
        if (m_uFlags & kBitmapRenderHint) set->SetRenderHints(1);
    }
    s_states.Apply(m_pSpriteShader, m_uFlags);
    return S_OK;
}

// Puts another image on the shared shader by giving it a new first texture stage. When the image
// can't be found, the current stage stays in place.
HRESULT XBitmapDescriptor::SetTextureImage(const char* pName)
{
    if (!IsBound() || !pName || !m_pSpriteShader) return E_FAIL;
    m_pSpriteShader->SetName(XString(pName));
    m_pSpriteShader->m_Attributes.GetArray()->BeginWrite();
    QimPtr<IXResourceManager> resources = GetResourceManager();
    if (!resources) return E_FAIL;
    QimPtr<XImage> image;
    const HRESULT hr = resources->GetImage(pName, image.Receive());
    if (hr < 0) {
        WriteDebugOutputF("%s: no image %s; the picture keeps its image\n", GetResourceId(), pName);
        return hr;
    }
    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    if (!map) return E_FAIL;
    // Every setting of the current first stage carries over to the new one.
    if (m_pSpriteShader->m_TextureStages.GetCount())
        if (XOglTextureMap* current = As<XOglTextureMap>(m_pSpriteShader->m_TextureStages[0]))
            XContainer::CopyFrom(map, current);
    // The handle and the image are set after the copy, which would otherwise overwrite them with
    // those of the old stage. The copied handle belongs to the old image, so it is cleared.
    map->SetApiHandle(0);
    map->SetTexture(image);
    m_pSpriteShader->SetFirstTextureStage(map);
    resources->Purge(false);
    return S_OK;
}
