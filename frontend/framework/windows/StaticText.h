// A label window: one line of a text key's text in the "Font", shrunk until it fits its maximum
// width (never below size 10 while kept readable), which can act as a tappable button with a
// nine-slice "SelectBack" backdrop and a highlight colour while pressed. Children of a label hang
// their drawables under its text.
#pragma once
#include <memory>

#include "frontend/framework/windows/BaseWindow.h"
#include "frontend/framework/windows/ButtonFrame.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"

QIM_DECLARE_GUID(CLSID_StaticText);

class StaticText : public BaseWindow {
    QIM_DECLARE_CLASS(StaticText)
public:
    static constexpr float kReadableSize = 10.0f;

    StaticText();
    ~StaticText();

    // Made by class id with hot spot 0 (disabled, no callback, a text size square) and the
    // values, attached to the parent (which activates it).
    static QimPtr<StaticText> Create(const char* pId, const char* pTextKey, const XMath::XVector3f& position,
                                     uint8_t selectable, int32_t justification, BaseWindow* pParent, uint8_t sceneLayer,
                                     uint8_t backdropStyle, float textSize, float minWidth);
    static QimPtr<StaticText> CreateSized(const char* pId, const char* pTextKey, const XMath::XVector3f& position,
                                          uint8_t selectable, int32_t justification, BaseWindow* pParent,
                                          uint8_t sceneLayer, uint8_t backdropStyle, float textSize, float minWidth,
                                          float maxWidth);

    uint32_t Update(uint32_t) override { return 20; }
    // Places, colours and sizes the text, the backdrop and hot spot 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The text and the backdrop under the parent's mesh node, the text set, the backdrop built.
    void Init() override;
    // Frees the backdrop frame.
    void Shutdown() override;
    // The text instance.
    IXResourceInstance* GetMeshNode() override;

    // The key's text (or the key itself); text that is not UTF-8 the font can show is refused
    // with a debug line and the previous text stays.
    void SetText(const char* pTextKey);
    // Fits the size to the maximum width and measures the text again.
    void FitText();
    // A row of buttons ends on one text size: both take the smaller of their two and are
    // measured again.
    static void MatchTextSizes(StaticText* pA, StaticText* pB);
    void SetHighlightColour(const XMath::XColor4ub& colour) { m_HighlightColour = colour; }
    void SetBackdropColour(const XMath::XColor4ub& colour);
    // The colour of the text's drop shadow.
    void SetTextColour(const XMath::XColor4ub& colour);

    XString m_Text = "Static Text Uninitialised";
    int32_t m_iJustification = 0;
    float m_fTextSize = 10.0f;
    float m_fMaxWidth = 460.0f;
    float m_fMinWidth = 0.0f;
    uint8_t m_uSceneLayer = 0;
    float m_fWidth = 0.0f;
    uint8_t m_uBackdropStyle = 0;
    uint8_t m_bKeepReadable = 1;
    XMath::XColor4ub m_HighlightColour = {200, 200, 200, 255};
    XMath::XColor4ub m_BackdropColour = {255, 255, 255, 255};
    XMath::XColor4ub m_ShadowColour = {0, 0, 0, 255};
    QimPtr<XTextInstance> m_pText;
    QimPtr<XSpriteSetInstance> m_pBackdrop;
    std::unique_ptr<ButtonFrame> m_pFrame;

private:
    void BuildBackdrop();
    // The backdrop's and hot spot's width: the text's, at least the minimum.
    float GetBoxWidth() const;
};
