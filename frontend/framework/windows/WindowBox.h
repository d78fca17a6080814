// The framed panel of the front end: a group window that draws a resizable frame around its
// children from a 17-piece nine-slice sprite set ("WindowBox", 64 x 128 pixels: nine fill pieces
// and eight border pieces), carried by the "MenuWipes" model whose short opening wipe plays when
// the box is shown, at most once a second of game clock. The frame is laid out on the first
// frame and after every change of size, visibility or look.
#pragma once
#include "frontend/framework/windows/GroupWindow.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/app/resources/mesh/XMeshInstance.h"

QIM_DECLARE_GUID(CLSID_WindowBox);

class WindowBox : public GroupWindow {
    QIM_DECLARE_CLASS(WindowBox)
public:
    static constexpr uint32_t kPieces = 17;
    static constexpr uint32_t kWipeGapMs = 1000;
    // The piece bits: 0x1 to 0x100 the fill, 0x200 to 0x10000 the border.
    static constexpr int32_t kFillPieces = 0x1FF;
    static constexpr uint8_t kSceneFrontendWindow = 21;

    // Made by class id with position, scale value, colours, size, title and id; attached to the
    // parent when there is one.
    static QimPtr<WindowBox> Create(const char* pId, float x, float y, float z, const char* pTitleKey, float width,
                                    float height, const XMath::XColor4ub& fill, const XMath::XColor4ub& second,
                                    const XMath::XColor4ub& border, BaseWindow* pParent, float scaleValue);

    // The group's activation, then the frame and the wipe model; the frame hangs at the model's
    // "MenuLocator" node (without the model, under the parent's mesh node), and the wipe plays.
    void Init() override;
    // Keeps the clock and lays the frame out; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // A hidden box wipes as it is shown again.
    void Show() override;
    // The frame.
    IXResourceInstance* GetMeshNode() override;
    // The fill colour.
    void SetColour(const XMath::XColor4ub& colour) override;

    void SetSize(float width, float height) { m_fWidth = width, m_fHeight = height; }
    void SetSecondColour(const XMath::XColor4ub& colour);
    void SetBorderColour(const XMath::XColor4ub& colour);
    void SetBackgroundVisible(bool visible);
    void SetBorderVisible(bool visible);
    void SetPieceMask(int32_t mask);
    // A wipe clip (5 to 7 by the wipe choice 0 to 2, else a random one) on the model, unless
    // suppressed or the last one started less than a second of game clock ago.
    void StartWipe();

    float m_fWidth = 0.0f, m_fHeight = 0.0f;
    // Preset so that the first frame lays out.
    float m_fLaidOutWidth = -20.44f, m_fLaidOutHeight = -99.0564f;
    uint8_t m_bLaidOutVisible = 0;
    XMath::XColor4ub m_BoxSecondColour = {0, 0, 0, 0};  // kept for the creator; no piece uses it
    XMath::XColor4ub m_BorderColour = {0, 0, 0, 0};
    XMath::XColor4ub m_FillColour = {0, 0, 0, 0};
    float m_fScaleValue = 1.0f;
    XString m_Title = "WindowBoxCtor";  // the frame does not draw it
    int32_t m_iLayerOffset = 0;         // added to the frame's layer, modulo 256
    uint32_t m_uLastWipeTime = 0;
    uint8_t m_bWipeSuppressed = 0;
    uint8_t m_bBackgroundShown = 1;
    uint8_t m_bBorderShown = 1;
    int32_t m_iPieceMask = -1;
    int32_t m_iWipeChoice = -1;
    QimPtr<XSpriteSetInstance> m_pFrame;
    QimPtr<XMeshInstance> m_pWipe;

protected:
    // Position, scale value, colours, size, title and id, as the creators give them.
    void SetUp(const char* pId, float x, float y, float z, const char* pTitleKey, float width, float height,
               const XMath::XColor4ub& fill, const XMath::XColor4ub& second, const XMath::XColor4ub& border,
               float scaleValue);
    void Layout();
    // A look changed: the next frame lays out again.
    void ForceLayout() { m_fLaidOutWidth = -99.94f, m_fLaidOutHeight = 10000.0f; }
};
