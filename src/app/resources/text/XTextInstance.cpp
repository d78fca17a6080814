/*
 * Turns text into glyph ids and shows them as sprites under a scene graph built for this instance.
 * Initialise must succeed first: it clones the descriptor's shape and hands the font and sprite
 * set to m_run. The text, shadow mode and alignment setters then store their value in m_run and
 * call RequestRebuild, while a text colour goes straight into the sprites. m_bRebuildPending is
 * set while a layout is owed, and Flush pays it, either from the per-frame Update or from a query
 * that needs current positions.
 */
#include "src/app/resources/text/XTextInstance.h"

#include <cstring>

#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/core/text/XString.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/XShader.h"

XTextInstance::XTextInstance() = default;
XTextInstance::~XTextInstance() = default;

XInstancePool<XTextInstance>& XTextInstance::Pool()
{
    static XInstancePool<XTextInstance> s_pool;
    return s_pool;
}

const XTextDescriptor* XTextInstance::Descriptor() const { return static_cast<const XTextDescriptor*>(m_pDescriptor); }

HRESULT XTextInstance::Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags)
{
    HRESULT hr = XGraphBasedInstance::Initialise(pDescriptor, scene, flags);
    if (hr < 0) return hr;
    // The class is checked before the cast, because any descriptor can be passed in through the
    // base interface.
    if (!pDescriptor || !ClassDerivesFrom(pDescriptor->GetClass(), XTextDescriptor::GetClassObject())) return E_FAIL;
    auto* descriptor = static_cast<XTextDescriptor*>(pDescriptor);
    XShape* templateShape = descriptor->GetTextShape();
    if (!templateShape) return E_FAIL;
    m_run.m_ShadowColour = descriptor->GetBackgroundColour();
    m_run.m_TextColour = descriptor->GetForegroundColour();
    HoldDescriptor(pDescriptor);
    ResetTransform();
    hr = BuildRoot(pDescriptor->GetName());
    if (hr < 0) return hr;
    QimPtr<XMultiPageSpriteSet> sprites = QimNewContainer<XMultiPageSpriteSet>();
    // The clone gives this instance a shape of its own. Setting the sprite set on the template
    // would change what later clones start from.
    m_pShape = static_cast<XShape*>(XContainer::Clone(templateShape));
    if (!sprites || !m_pShape) return E_FAIL;
    if (descriptor->GetFlags() & kTextRenderHints) sprites->SetRenderHints(1);
    // The font is taken from the cloned shape's shader. If that shader is not a multi-page font
    // the run gets null, and texts then lay out no sprites.
    XContainer* shader = m_pShape->GetShader();
    XMultiTexFont* font = shader && ClassDerivesFrom(shader->GetClass(), XMultiTexFont::GetClassObject())
                              ? static_cast<XMultiTexFont*>(shader)
                              : nullptr;
    m_pShape->SetGeometry(sprites.get());
    m_run.SetTarget(font, sprites.get());
    hr = m_pRoot->GetChildren().Append(m_pShape.get());
    if (hr >= 0) hr = AppendRootToScene();
    if (hr < 0) return hr;
    m_run.m_bShadowMode = (descriptor->GetFlags() & kTextShadowOnStart) != 0;
    m_run.m_iAlignment = 0;
    m_run.Glyphs().clear();
    m_bRebuildPending = false;
    m_uState |= kInstanceVisible;
    return S_OK;
}

uint8_t XTextInstance::GetSectionId() { return m_pDescriptor ? *m_pDescriptor->GetSectionIdAddress() : 0; }

void XTextInstance::DropContent()
{
    // The instance leaves the manager's list before its content goes, so no later update reaches
    // it for a layout that no longer has a target.
    if (m_bRebuildPending) {
        if (XGraphicalResourceManager* manager = GetGraphicalResourceManager()) manager->RemoveUpdatable(this);
        m_bRebuildPending = false;
    }
    m_run.Reset();
    m_scratch.clear();
    m_pShape = nullptr;
}

HRESULT XTextInstance::Recycle()
{
    // The base result is kept and returned at the end, so the content and the descriptor are let
    // go even when the base class reports a failure.
    const HRESULT hr = XGraphBasedInstance::Recycle();
    DropContent();
    // The descriptor may go with the instance's reference, so it is let go last.
    if (m_pDescriptor) m_pDescriptor->ReleaseInstance(this);
    ReleaseDescriptor();
    return hr;
}

void XTextInstance::Abandon()
{
    DropContent();
    XGraphBasedInstance::Abandon();
}

// ---- layout requests

void XTextInstance::RequestRebuild(uint32_t flags)
{
    // One request is enough, because LayOut reads the text, scale and switches only when it runs.
    // New text, alignment and shadow mode in one frame give one AddUpdatable and one layout.
    if (m_bRebuildPending) return;
    XGraphicalResourceManager* manager = GetGraphicalResourceManager();
    if (manager && manager->IsUpdating()) {
        if (!(flags & 1)) LayOut();
        return;
    }
    // The flag is set even without a manager, so a direct Update or GetCharIndexAt still runs the
    // layout.
    m_bRebuildPending = true;
    if (manager) manager->AddUpdatable(this);
}

void XTextInstance::Flush()
{
    if (!m_bRebuildPending) return;
    m_bRebuildPending = false;
    if (XGraphicalResourceManager* manager = GetGraphicalResourceManager()) manager->RemoveUpdatable(this);
    LayOut();
}

void XTextInstance::LayOut()
{
    // Only the x and y scale reach the run, as the line is flat.
    const XTextDescriptor* descriptor = Descriptor();
    m_run.LayOut(m_Scale.x, m_Scale.y, descriptor ? descriptor->GetShadowX() : 0.0f,
                 descriptor ? descriptor->GetShadowY() : 0.0f);
}

HRESULT XTextInstance::Update(float)
{
    Flush();
    return S_OK;
}

HRESULT XTextInstance::SetScale(const XMath::XVector3f* pScale, uint32_t force)
{
    if (!(force & kForceApply) && pScale->x == m_Scale.x && pScale->y == m_Scale.y && pScale->z == m_Scale.z &&
        MaySkipUnchanged())
        return S_OK;
    const HRESULT hr = XGraphBasedInstance::SetScale(pScale, force);
    // The run divides the shadow offsets by the scale, so sprites laid out for the old scale have
    // their shadows at the wrong distance.
    RequestRebuild(1);
    return hr;
}

// ---- text

HRESULT XTextInstance::SetTextUTF8(const char* pText, uint16_t* pBuffer)
{
    // The whole text is checked before the glyphs are touched.
    if (!IsDecodableUtf8(pText)) return E_FAIL;
    // Byte length + 1 units always suffice, since a 1- to 3-byte character becomes one unit. An
    // "a", a 3-byte character and a "b" are 5 bytes and use 4 of the 6 units, the closing zero
    // included.
    if (!pBuffer) {
        // A buffer kept from text to text, so that setting texts every frame allocates nothing.
        m_scratch.resize(std::strlen(pText) + 1);
        pBuffer = m_scratch.data();
    }
    if (!Utf8ToUtf16(pText, pBuffer)) return E_FAIL;
    return SetTextUTF16(pBuffer);
}

HRESULT XTextInstance::SetTextUTF16(const uint16_t* pText)
{
    if (!pText) return E_POINTER;
    const XTextDescriptor* descriptor = Descriptor();
    const XMultiTexFont* font = m_run.GetFont();
    std::vector<uint16_t>& glyphs = m_run.Glyphs();
    glyphs.clear();
    // A character without a glyph still takes an entry, so indices into the glyph list stay equal
    // to indices into the text, which GetCharIndexAt relies on.
    for (const uint16_t* u = pText; *u; ++u)
        glyphs.push_back(descriptor ? descriptor->GlyphOfUnit(font, *u) : XTextDescriptor::kNoGlyph);
    RequestRebuild(0);
    return S_OK;
}

HRESULT XTextInstance::SetTextBytes(const char* pText)
{
    if (!pText) return E_POINTER;
    std::vector<uint16_t>& glyphs = m_run.Glyphs();
    glyphs.clear();
    // Nothing is decoded here, so a 2-byte UTF-8 character would give two glyphs.
    for (const char* c = pText; *c; ++c) glyphs.push_back(XTextDescriptor::GlyphOfByte(m_run.GetFont(), static_cast<uint8_t>(*c)));
    RequestRebuild(0);
    return S_OK;
}

uint32_t XTextInstance::GetCharIndexAt(float x)
{
    // The hit test reads the positions of the last layout, so a pending one has to run first. The
    // division brings x into layout units: 30 at a scale of 20 becomes 1.5.
    Flush();
    return m_run.GetCharIndexAt(x / m_Scale.x);
}

// ---- colours and switches

HRESULT XTextInstance::SetColour(XMath::XColor4ub colour)
{
    m_run.m_TextColour = colour;
    // Colours do not move sprites, so no layout is requested.
    m_run.ApplyTextColour();
    return S_OK;
}

HRESULT XTextInstance::SetShadowColour(XMath::XColor4ub colour)
{
    m_run.m_ShadowColour = colour;
    // The mode changes before the colour is applied, because ApplyShadowColour writes only with
    // the mode on. The sprites themselves follow with the requested layout.
    const bool on = colour.a != 0;
    if (on != m_run.m_bShadowMode) {
        m_run.m_bShadowMode = on;
        RequestRebuild(0);
    }
    return m_run.ApplyShadowColour() ? S_OK : E_FAIL;
}

HRESULT XTextInstance::SetShadowMode(bool on)
{
    if (on == m_run.m_bShadowMode) return S_OK;
    m_run.m_bShadowMode = on;
    RequestRebuild(0);
    return S_OK;
}

HRESULT XTextInstance::SetAlignment(int32_t alignment)
{
    if (alignment == m_run.m_iAlignment) return S_OK;
    m_run.m_iAlignment = alignment;
    RequestRebuild(0);
    return S_OK;
}
