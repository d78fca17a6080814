/*
 * Stores, loads and switches the render states of a text resource, and measures text with its
 * font. The graph of group, shape and multi-page font comes in through Read or SetTextGraph; Bind
 * builds none of it. The switches swap attributes from a table shared by the descriptors, made
 * with the first and released with the last, and record the choice in the flags. Measuring decodes
 * UTF-8 to 16-bit units, finds each unit's index in the sorted character map, turns that into a
 * glyph through the font's own map and adds up glyph widths.
 */
#include "src/app/resources/text/XTextDescriptor.h"

#include <algorithm>

#include "src/app/AppModule.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/object/QimAlloc.h"
#include "src/core/serial/IXObjectStream.h"
#include "src/core/text/XString.h"
#include "src/scene/nodes/XNode.h"
#include "src/scene/nodes/XShape.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/ReplaceShaderAttribute.h"
#include "src/scene/shading/XShader.h"

QIM_DEFINE_GUID(CLSID_XTextDescriptor, 0xA6953B5D, 0x3893, 0x48F6, 0x94, 0xF1, 0xB5, 0xFB, 0xEF, 0xA1, 0xC3, 0x72);

QIM_BEGIN_INTERFACE_MAP(XTextDescriptor)
QIM_INTERFACE_ENTRY(IID_IXBaseResourceDescriptor, IXBaseResourceDescriptor)
QIM_INTERFACE_ENTRY(IID_IXSerializable, IXSerializable)
QIM_INTERFACE_ENTRY(IID_IXTypedObject, IXSerializable)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_CLASS_EX(QimFileClass, XTextDescriptor, XBaseResourceDescriptor, &CLSID_XTextDescriptor, kClassKindPlain,
                       nullptr, &QimCreateObject<XTextDescriptor>, &g_XAppUnit, 0)

namespace {

uint32_t s_liveDescriptors = 0;

// The render-state attributes every text descriptor puts into its font, made with the first
// descriptor and released with the last.
enum SharedAttribute : uint32_t {
    // These values index s_shared, and kSharedCount must stay last because it sizes that array.
    kDepthLessEqual,
    kDepthAlways,
    kLightingOff,
    kAlphaGreater,
    kBlendNormal,
    kBlendAdditive,
    kCullOff,
    kZWriteOff,
    kZWriteOn,
    kSharedCount
};
QimPtr<XAttribute> s_shared[kSharedCount];

// The slot in s_shared keeps the attribute alive; the returned pointer is for setting its values
// straight away. After a failed allocation the slot is null and the caller's if skips the setup.
template <class A>
A* Shared(SharedAttribute slot)
{
    A* a = QimNewContainer<A>();
    if (a) {
        a->MarkChanged();
        a->m_uFlags |= kAttributeInternalFlag0;
    }
    s_shared[slot] = a;
    return a;
}

void CreateSharedAttributes()
{
    if (auto* a = Shared<XDepthTest>(kDepthLessEqual)) a->SetCompareFunction(kCompareFunctionLessEqual), a->SetEnable(true);
    if (auto* a = Shared<XDepthTest>(kDepthAlways)) a->SetCompareFunction(kCompareFunctionAlways), a->SetEnable(true);
    if (auto* a = Shared<XLightingEnable>(kLightingOff)) a->SetEnable(false);
    if (auto* a = Shared<XAlphaTest>(kAlphaGreater)) a->SetCompareFunction(kCompareFunctionGreater), a->SetEnable(true);
    // Normal blending weighs the background by one minus alpha, additive keeps it whole. A source
    // of 200 at alpha 0.5 over 100 gives 100 + 50 = 150 here and 100 + 100 = 200 with the additive
    // attribute.
    if (auto* a = Shared<XBlendModeGL>(kBlendNormal))
        a->SetSourceFactor(kBlendFactorSrcAlpha), a->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
    if (auto* a = Shared<XBlendModeGL>(kBlendAdditive)) a->SetSourceFactor(kBlendFactorSrcAlpha), a->SetDestFactor(kBlendFactorOne);
    if (auto* a = Shared<XCullFace>(kCullOff)) a->SetCullMode(kCullModeOff);
    if (auto* a = Shared<XZBufferWriteEnable>(kZWriteOff)) a->SetEnable(false);
    if (auto* a = Shared<XZBufferWriteEnable>(kZWriteOn)) a->SetEnable(true);
}

}  // namespace

// Red goes in the top byte and alpha in the lowest, so 0x11, 0x22, 0x33, 0x44 pack to 0x11223344.
// Each channel is widened to unsigned first, because shifting a promoted int by 24 could run into
// the sign bit. Saved colours depend on this order.
uint32_t PackTextColour(XMath::XColor4ub c)
{
    return uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | c.a;
}

// The inverse of PackTextColour; each cast keeps the low eight bits of its shifted value.
XMath::XColor4ub UnpackTextColour(uint32_t v)
{
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

// Accepts sequences of one to three bytes, those whose value fits in one 16-bit unit. A lead byte
// of a four-byte sequence or a stray continuation byte gets length 0 and fails. The bytes C3 A9
// pass: C3 means length 2, and A9 has the 10 top bits of a continuation. Null is refused, an empty
// string accepted.
bool IsDecodableUtf8(const char* pText)
{
    if (!pText) return false;
    for (auto* p = reinterpret_cast<const unsigned char*>(pText); *p;) {
        const uint32_t length = *p < 0x80 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3 : 0;
        if (length == 0) return false;
        for (uint32_t i = 1; i < length; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;  // also stops at the terminating NUL
        p += length;
    }
    return true;
}

uint32_t XTextDescriptor::GetLiveCount() { return s_liveDescriptors; }

XTextDescriptor::XTextDescriptor()
{
    if (s_liveDescriptors++ == 0) CreateSharedAttributes();
}

XTextDescriptor::~XTextDescriptor()
{
    // Clears the whole table when the last descriptor goes; the next one constructed fills it
    // again.
    if (--s_liveDescriptors == 0)
        for (QimPtr<XAttribute>& a : s_shared) a = nullptr;
}

// Sets the three pointers together, so that a reset with nulls, as in Read and Unbind, leaves no
// shape or font behind from an old group.
void XTextDescriptor::SetTextGraph(XGroup* pGroup, XShape* pShape, XMultiTexFont* pFont)
{
    m_pTextGroup = pGroup;
    m_pTextShape = pShape;
    m_pTextFont = pFont;
}

// Read takes the fields in this same order, so a change here needs the same change there. The
// record count goes ahead of the records because Read sizes the map from it.
HRESULT XTextDescriptor::Write(IXObjectOutputStream* pStream)
{
    XBaseResourceDescriptor::Write(pStream);
    pStream->WriteObject(m_pTextGroup.get(), "TextGroup");
    pStream->WriteObject(m_pTextShape.get(), "TextShape");
    pStream->WriteObject(m_pTextFont.get(), "TextFont");
    pStream->WriteUint32(static_cast<uint32_t>(m_CharMap.size()), "NumChars", false);
    pStream->WriteUint8(m_uScene, "SceneIndex", false);
    pStream->WriteUint16(m_uFlags, "Flags", false);
    pStream->WriteFloat32(m_fShadowX, "ShadowX", false);
    pStream->WriteFloat32(m_fShadowY, "ShadowY", false);
    pStream->WriteUint32(PackTextColour(m_Foreground), "ForegroundColour", false);
    pStream->WriteUint32(PackTextColour(m_Background), "BackgroundColour", false);
    for (const XTextCharRecord& r : m_CharMap) {
        pStream->BeginValue("CharacterMap");
        pStream->WriteUint16(r.Index, "Index", false);
        pStream->WriteUint16(r.MappedVal, "MappedVal", false);
        pStream->WriteUint16(r.Unicode, "Unicode", false);
        pStream->EndValue();
    }
    return S_OK;
}

HRESULT XTextDescriptor::Read(IXObjectInputStream* pStream)
{
    // On a pass that releases references only the graph pointers are dropped; the plain values
    // stay and nothing is read.
    if (pStream->IsReleasingReferences()) {
        SetTextGraph(nullptr, nullptr, nullptr);
        return S_OK;
    }
    // The first failure makes every later read in the chain a no-op, and its code is what the
    // caller gets.
    HRESULT hr = XBaseResourceDescriptor::Read(pStream);
    if (hr >= 0) hr = ReadReference(pStream, &m_pTextGroup, "TextGroup");
    if (hr >= 0) hr = ReadReference(pStream, &m_pTextShape, "TextShape");
    if (hr >= 0) hr = ReadReference(pStream, &m_pTextFont, "TextFont");
    uint32_t count = 0, foreground = 0, background = 0;
    if (hr >= 0) hr = pStream->ReadUint32(&count, "NumChars");
    if (hr >= 0) hr = pStream->ReadUint8(&m_uScene, "SceneIndex");
    if (hr >= 0) hr = pStream->ReadUint16(&m_uFlags, "Flags");
    if (hr >= 0) hr = pStream->ReadFloat32(&m_fShadowX, "ShadowX");
    if (hr >= 0) hr = pStream->ReadFloat32(&m_fShadowY, "ShadowY");
    if (hr >= 0) hr = pStream->ReadUint32(&foreground, "ForegroundColour");
    if (hr >= 0) hr = pStream->ReadUint32(&background, "BackgroundColour");
    if (hr < 0) return hr;
    // Both colours are unpacked after the whole chain has succeeded, so a failed read leaves the
    // old ones in place.
    m_Foreground = UnpackTextColour(foreground);
    m_Background = UnpackTextColour(background);
    // Every record takes at least three bytes, so a count the data cannot hold is refused
    // before anything is allocated.
    if (uint64_t{count} * 3 > pStream->GetBytesLeft()) return E_FAIL;
    // Replaces any earlier map with zeroed records, which the loop then fills. The records keep
    // their stored order, which must be ascending by Unicode for FindCharIndex to work.
    m_CharMap.assign(count, XTextCharRecord{0, 0, 0});
    for (XTextCharRecord& r : m_CharMap) {
        hr = pStream->BeginValue("CharacterMap");
        if (hr >= 0) hr = pStream->ReadUint16(&r.Index, "Index");
        if (hr >= 0) hr = pStream->ReadUint16(&r.MappedVal, "MappedVal");
        if (hr >= 0) hr = pStream->ReadUint16(&r.Unicode, "Unicode");
        if (hr >= 0) hr = pStream->EndValue("CharacterMap");
        if (hr < 0) return hr;
    }
    return S_OK;
}

// Only the scene and the flags come from the other descriptor. The shape and font are looked up
// again in this descriptor's own group, while its character map, colours and shadow offsets stay.
HRESULT XTextDescriptor::CopyFrom(IXBaseResourceDescriptor* pOther)
{
    if (!pOther || !ClassDerivesFrom(pOther->GetClass(), GetClassObject())) return E_INVALIDARG;
    auto* other = static_cast<XTextDescriptor*>(pOther);
    m_uScene = other->m_uScene;
    m_uFlags = other->m_uFlags;
    m_uState |= kDescriptorBound;
    // Each step yields null when the one before it did or when the class does not match, so a
    // group without a usable first child ends with shape and font both null.
    XContainer* first = m_pTextGroup && m_pTextGroup->GetChildren().GetCount() ? m_pTextGroup->GetChildren()[0] : nullptr;
    XShape* shape = first && ClassDerivesFrom(first->GetClass(), XShape::GetClassObject()) ? static_cast<XShape*>(first) : nullptr;
    XContainer* shader = shape ? shape->GetShader() : nullptr;
    m_pTextShape = shape;
    m_pTextFont = shader && ClassDerivesFrom(shader->GetClass(), XMultiTexFont::GetClassObject())
                      ? static_cast<XMultiTexFont*>(shader)
                      : nullptr;
    return S_OK;
}

HRESULT XTextDescriptor::Bind()
{
    if (IsBound()) return E_FAIL;
    ResolveScene();
    return S_OK;
}

// A descriptor without a font activates successfully with nothing to do. Otherwise the height of
// every character on every page is cut by 1/256, so that 0.125 becomes 0.12109375.
HRESULT XTextDescriptor::Activate()
{
    if (!IsBound()) return E_FAIL;
    if (!m_pTextFont) return S_OK;
    for (uint32_t p = 0; p < m_pTextFont->m_FontPages.GetCount(); ++p) {
        XMultiTexFontPage* page = m_pTextFont->m_FontPages[p];
        // A missing or empty page gives n = 0 and is passed over, as is one whose sizes cannot be
        // made writable.
        const uint32_t n = page ? page->m_CharSizes.GetCount() : 0;
        XMath::XVector2f* sizes = n ? page->m_CharSizes.MakeWritable(n) : nullptr;
        for (uint32_t i = 0; sizes && i < n; ++i) sizes[i].y -= 1.0f / 256.0f;
    }
    return S_OK;
}

HRESULT XTextDescriptor::Unbind()
{
    m_uState &= static_cast<uint8_t>(~kDescriptorBound);
    SetTextGraph(nullptr, nullptr, nullptr);
    return S_OK;
}

// The attribute is an index into s_shared. Without a font the choice is still recorded in the
// flags. With flags 5, switching bit 4 off gives 1 and switching it on again gives 5. The cast is
// needed because the bit operations work on int.
HRESULT XTextDescriptor::ApplySwitch(uint16_t bit, bool on, uint32_t attribute)
{
    if (m_pTextFont) ReplaceFontAttribute(m_pTextFont.get(), s_shared[attribute].get());
    m_uFlags = static_cast<uint16_t>(on ? m_uFlags | bit : m_uFlags & ~bit);
    return S_OK;
}

// Both attributes of a switch have the same class, here XZBufferWriteEnable, so one can take the
// other's place in the font.
HRESULT XTextDescriptor::SetDepthWrite(bool on) { return ApplySwitch(kTextDepthWrite, on, on ? kZWriteOn : kZWriteOff); }
HRESULT XTextDescriptor::SetDepthTest(bool lessEqual)
{
    return ApplySwitch(kTextDepthTestLessEqual, lessEqual, lessEqual ? kDepthLessEqual : kDepthAlways);
}
HRESULT XTextDescriptor::SetAdditive(bool additive)
{
    return ApplySwitch(kTextAdditive, additive, additive ? kBlendAdditive : kBlendNormal);
}

// ---- characters and measuring

uint16_t XTextDescriptor::FindCharIndex(uint16_t unicode) const
{
    // The binary search needs m_CharMap sorted by Unicode; in an unsorted map it could miss
    // characters that are there. An unknown character gives index 0, the entry MappedGlyph also
    // falls back to.
    auto it = std::lower_bound(m_CharMap.begin(), m_CharMap.end(), unicode,
                               [](const XTextCharRecord& r, uint16_t u) { return r.Unicode < u; });
    return it != m_CharMap.end() && it->Unicode == unicode ? it->Index : 0;
}

// Goes through two tables: the character's record gives an index, and the font's map at that index
// gives the glyph. With 50 entries, index 7 reads entry 7 while index 60 reads entry 0. A missing
// font or an empty map gives kNoGlyph, which also keeps entry 0 from being read when there is
// none.
uint16_t XTextDescriptor::MappedGlyph(const XMultiTexFont* pFont, uint16_t unicode) const
{
    if (!pFont || pFont->m_CharacterMap.GetCount() == 0) return kNoGlyph;
    const uint16_t index = FindCharIndex(unicode);
    return pFont->m_CharacterMap[index < pFont->m_CharacterMap.GetCount() ? index : 0];
}

// Units below 256 go through the font's byte table and the rest through the character map, so the
// glyph here can differ from the one GetTextWidth and FitText measure.
uint16_t XTextDescriptor::GlyphOfUnit(const XMultiTexFont* pFont, uint16_t unit) const
{
    return unit < 256 ? GlyphOfByte(pFont, static_cast<uint8_t>(unit)) : MappedGlyph(pFont, unit);
}

// Has no fallback entry as MappedGlyph does: a byte past the table gives kNoGlyph.
uint16_t XTextDescriptor::GlyphOfByte(const XMultiTexFont* pFont, uint8_t byte)
{
    if (!pFont || byte >= pFont->m_AsciiMap.GetCount()) return kNoGlyph;
    return pFont->m_AsciiMap[byte];
}

// The width is at size 1, so callers scale it themselves. No font, or text that fails the UTF-8
// check, measures as 0.
float XTextDescriptor::GetTextWidth(const char* pUtf8) const
{
    if (!m_pTextFont || !IsDecodableUtf8(pUtf8)) return 0.0f;
    // The converted text ends with a zero unit and belongs to this method, which must free it
    // before returning.
    uint16_t* units = Utf8ToUtf16(pUtf8, nullptr);
    if (!units) return 0.0f;
    float width = 0.0f;
    // Every character through the character map, the ASCII range too, as layout code expects.
    for (const uint16_t* u = units; *u; ++u) width += m_pTextFont->GetGlyphWidth(MappedGlyph(m_pTextFont.get(), *u));
    QimFree(units);
    return width;
}

// Returns a count of bytes, not characters, and never ends inside a character. With glyph widths
// of 0.5, size 2 and maxWidth 2.5 the sum runs 1, 2, 3, so two characters fit; if the first takes
// two bytes and the second one, the result is 3. A sum equal to maxWidth still fits.
uint32_t XTextDescriptor::FitText(const char* pUtf8, float maxWidth, float size) const
{
    if (!pUtf8 || !m_pTextFont) return 0;
    uint32_t fitted = 0;
    float sum = 0.0f;
    while (pUtf8[fitted]) {
        uint32_t length = 0;
        const uint16_t unit = Utf8DecodeChar(pUtf8 + fitted, &length);
        // A character that cannot be decoded ends the count; going on with length 0 would loop
        // forever on the same byte.
        if (length == 0) break;
        sum += m_pTextFont->GetGlyphWidth(MappedGlyph(m_pTextFont.get(), unit)) * size;
        // Leaves before fitted moves on, so the character that went over the width is not counted.
        if (sum > maxWidth) break;
        fitted += length;
    }
    return fitted;
}

// ---- instances

