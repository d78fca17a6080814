// XTextDescriptor: a text resource in a bundle. It holds the font (a multi-page font whose glyph
// ids carry the page in the high byte), the template graph its instances clone, the default
// colours and render switches, and the table that maps characters above the 8-bit range to the
// font's character indices. Layout code measures texts through it before any instance exists.
#pragma once
#include <vector>

#include "src/app/resources/XBaseResourceDescriptor.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"

class XGroup;
class XMultiTexFont;
class XShape;
class XTextInstance;

QIM_DECLARE_GUID(CLSID_XTextDescriptor);

// Descriptor flags.
constexpr uint16_t kTextDepthWrite = 0x1;
constexpr uint16_t kTextDepthTestLessEqual = 0x2;
constexpr uint16_t kTextAdditive = 0x10;
constexpr uint16_t kTextShadowOnStart = 0x200;
constexpr uint16_t kTextRenderHints = 0x400;

// One character of the map: the character, its glyph id, and its index into the font's
// CharacterMap.
struct XTextCharRecord {
    uint16_t Unicode;
    uint16_t MappedVal;
    uint16_t Index;
};

// A colour as it is stored: R << 24 | G << 16 | B << 8 | A.
uint32_t PackTextColour(XMath::XColor4ub colour);
XMath::XColor4ub UnpackTextColour(uint32_t packed);

// True when every character of the zero-terminated text is a complete 1-, 2- or 3-byte UTF-8
// form, the forms the engine's 16-bit decoding knows.
bool IsDecodableUtf8(const char* pText);

class XTextDescriptor : public XPooledDescriptor<XTextInstance> {
    QIM_DECLARE_CLASS(XTextDescriptor)
public:
    XTextDescriptor();
    ~XTextDescriptor();

    HRESULT Write(IXObjectOutputStream* pStream) override;
    // A reference of the wrong class, or more records than the data can hold, fails the load.
    HRESULT Read(IXObjectInputStream* pStream) override;
    HRESULT CopyFrom(IXBaseResourceDescriptor* pOther) override;
    uint32_t GetKind() override { return kResourceText; }
    const char* GetKindName() override { return "Text"; }
    HRESULT Bind() override;
    // E_FAIL unless bound; lowers every cell of every page by 1/256 so neighbouring glyphs do
    // not bleed into each other.
    HRESULT Activate() override;
    HRESULT Unbind() override;

    // Render switches: the matching shared attribute goes into the font's attribute list.
    HRESULT SetDepthWrite(bool on);
    HRESULT SetDepthTest(bool lessEqual);
    HRESULT SetAdditive(bool additive);

    // Measuring for layout code, in units of the font size (the height of page 0's cell 0).
    // Invalid UTF-8 measures 0.
    float GetTextWidth(const char* pUtf8) const;
    // The number of bytes from the start whose glyphs, at `size` per font unit, fit in maxWidth.
    uint32_t FitText(const char* pUtf8, float maxWidth, float size) const;
    // The index into the font's CharacterMap of the character; 0 for one not in the map.
    uint16_t FindCharIndex(uint16_t unicode) const;
    // Glyph id in the font of a UTF-16 unit: below 256 through the font's AsciiMap, above
    // through the character map and the font's CharacterMap (an index past it falls back to
    // entry 0). kNoGlyph when the font lacks the entry or is null.
    uint16_t GlyphOfUnit(const XMultiTexFont* pFont, uint16_t unit) const;
    static uint16_t GlyphOfByte(const XMultiTexFont* pFont, uint8_t byte);

    static constexpr uint16_t kNoGlyph = 0xFFFF;

    XGroup* GetTextGroup() const { return m_pTextGroup.get(); }
    XShape* GetTextShape() const { return m_pTextShape.get(); }
    XMultiTexFont* GetTextFont() const { return m_pTextFont.get(); }
    void SetTextGraph(XGroup* pGroup, XShape* pShape, XMultiTexFont* pFont);
    float GetShadowX() const { return m_fShadowX; }
    float GetShadowY() const { return m_fShadowY; }
    void SetShadowOffset(float x, float y) { m_fShadowX = x, m_fShadowY = y; }
    XMath::XColor4ub GetForegroundColour() const { return m_Foreground; }
    XMath::XColor4ub GetBackgroundColour() const { return m_Background; }
    void SetColours(XMath::XColor4ub foreground, XMath::XColor4ub background)
    {
        m_Foreground = foreground, m_Background = background;
    }
    uint16_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint16_t flags) { m_uFlags = flags; }
    const std::vector<XTextCharRecord>& GetCharacterMap() const { return m_CharMap; }
    // Sorted by Unicode, as the lookup needs.
    void SetCharacterMap(std::vector<XTextCharRecord> records) { m_CharMap = std::move(records); }

    static uint32_t GetLiveCount();

    // The pool of text instances ("GRM.MaxText").

private:
    HRESULT ApplySwitch(uint16_t bit, bool on, uint32_t attribute);
    // The glyph of a character through the character map, for measuring.
    uint16_t MappedGlyph(const XMultiTexFont* pFont, uint16_t unicode) const;

    QimPtr<XGroup> m_pTextGroup;
    QimPtr<XMultiTexFont> m_pTextFont;
    QimPtr<XShape> m_pTextShape;
    float m_fShadowX = 1.2f;
    float m_fShadowY = 1.3f;
    XMath::XColor4ub m_Foreground = {255, 255, 255, 255};
    XMath::XColor4ub m_Background = {0, 0, 0, 255};
    uint16_t m_uFlags = 0;
    std::vector<XTextCharRecord> m_CharMap;
};
