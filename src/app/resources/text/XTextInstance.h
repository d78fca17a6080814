// XTextInstance: the game's text object, one line of a text descriptor's font in a scene bin.
// It keeps the text as glyph ids and lays them out as sprites (XTextRun) under its own copy of
// the descriptor's template shape. Changes only request a layout: the graphical resource
// manager runs it in its next per-frame update, so several changes in one frame cost one
// layout; a change made during that update is laid out at once.
#pragma once
#include "src/app/resources/XGraphBasedInstance.h"
#include "src/app/resources/text/XTextRun.h"

class XShape;
class XTextDescriptor;

class XTextInstance : public XGraphBasedInstance {
public:
    XTextInstance();
    ~XTextInstance() override;

    uint32_t GetKind() override { return kResourceText; }
    const char* GetClassName() override { return "XTextInstance"; }
    // The root with its own shape (a clone of the template) drawing a new sprite set in the
    // descriptor's font; colours and shadow mode from the descriptor. E_FAIL for a descriptor
    // that is not a bound text descriptor.
    HRESULT Initialise(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, uint32_t flags) override;
    // Runs a requested layout.
    HRESULT Update(float seconds) override;
    uint8_t GetSectionId() override;
    // An unchanged scale returns at once unless forced; a new one is laid out in the next
    // per-frame update (never at once).
    HRESULT SetScale(const XMath::XVector3f* pScale, uint32_t force) override;
    HRESULT Recycle() override;
    void Abandon() override;

    // The caller's buffer (2 * byte length + 2 bytes) takes the UTF-16 form when given. E_FAIL,
    // the text unchanged, for text that is not UTF-8 of 1- to 3-byte characters.
    HRESULT SetTextUTF8(const char* pText, uint16_t* pBuffer = nullptr);
    HRESULT SetTextUTF16(const uint16_t* pText);
    // Each byte through the font's ASCII map.
    HRESULT SetTextBytes(const char* pText);

    float GetUnscaledWidth() const { return m_run.GetUnscaledWidth(); }
    float GetWidth() const { return m_run.GetUnscaledWidth() * m_Scale.x; }
    // Lays out a pending change first; x in the instance's scaled units.
    uint32_t GetCharIndexAt(float x);

    HRESULT SetColour(XMath::XColor4ub colour);
    // An alpha of 0 switches the shadow off (E_FAIL), any other on.
    HRESULT SetShadowColour(XMath::XColor4ub colour);
    HRESULT SetShadowMode(bool on);
    HRESULT SetAlignment(int32_t alignment);
    XMath::XColor4ub* GetGlyphColours(uint32_t* pCount) { return m_run.GetGlyphColours(pCount); }
    XMath::XColor4ub* GetShadowColours(uint32_t* pCount) { return m_run.GetShadowColours(pCount); }
    // No per-character animation is ever attached.
    bool IsAnimFinished() const { return true; }
    void SetTag(uint16_t tag) { m_uTag = tag; }
    uint16_t GetTag() const { return m_uTag; }
    int32_t GetAlignment() const { return m_run.m_iAlignment; }
    bool GetShadowMode() const { return m_run.m_bShadowMode; }
    bool IsRebuildPending() const { return m_bRebuildPending; }
    const XTextRun& GetRun() const { return m_run; }
    XShape* GetShape() const { return m_pShape.get(); }

    static XInstancePool<XTextInstance>& Pool();

private:
    // Flag bit 0: no layout at once even inside the manager's update.
    void RequestRebuild(uint32_t flags);
    void Flush();
    void LayOut();
    void DropContent();
    const XTextDescriptor* Descriptor() const;

    XTextRun m_run;
    std::vector<uint16_t> m_scratch;
    QimPtr<XShape> m_pShape;
    bool m_bRebuildPending = false;
    uint16_t m_uTag = 0;
};
