// A row that chooses one of its models (the gravestone of a team) with left and right arrows
// that wrap round: the chosen model stands between the arrows, the others are hidden. The
// chosen index lives in a variable of the caller that the row reads every tick and writes on
// every step. The row holds as many models as it is given.
#pragma once
#include <memory>
#include <vector>

#include "frontend/framework/BaseMenuItem.h"
#include "frontend/framework/items/OptionItemHighlight.h"

QIM_DECLARE_GUID(CLSID_MeshMenuItem);

class MeshMenuItem : public BaseMenuItem {
    QIM_DECLARE_CLASS(MeshMenuItem)
public:
    static constexpr int32_t kRightHotSpot = 2;
    static constexpr int32_t kLeftHotSpot = 3;
    static constexpr float kMinLabelSize = 10.0f;

    MeshMenuItem();
    ~MeshMenuItem();

    // Takes a reference to each of the count models, joins the parent and runs one update and
    // one frame update at clock 0, so the row is complete at once.
    static QimPtr<MeshMenuItem> Create(const char* pId, const char* pLabelKey, IXResourceInstance* const* ppModels,
                                       int32_t count, int32_t* pWatched, BaseWindow* pParent, float width, float height,
                                       float arrowScale);

    uint32_t GetTaskFlags() override { return kTaskFlagsLogic | kTaskFlagsDrawing; }
    // The row's update, then the watched index; 20.
    uint32_t Update(uint32_t clock) override;
    // The chosen model, the label and the arrows with their hot spots; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // The row's activation, then the label, the "festuff" arrows and their hot spots.
    void Init() override;
    void Shutdown() override;
    IXResourceInstance* GetMeshNode() override;
    // The previous model (wrapping); "cursorselect", the watched variable, the left callback.
    void OnLeft() override;
    // The next model, the same way with the right callback.
    void OnRight() override;
    float GetWidth() override { return m_fWidth; }

    float m_fWidth = 0.0f;
    XString m_Label;
    int32_t m_nCurrent = 0;
    int32_t* m_pWatched = nullptr;
    int32_t m_nCount = 0;
    float m_fArrowScale = 1.0f;
    XMath::XVector3f m_LeftArrow = {0.0f, 0.0f, 0.0f};
    XMath::XVector3f m_RightArrow = {0.0f, 0.0f, 0.0f};
    QimPtr<XSpriteSetInstance> m_pArrowSprites;
    QimPtr<XTextInstance> m_pLabelText;
    std::vector<QimPtr<IXResourceInstance>> m_Models;
    std::unique_ptr<OptionItemHighlight> m_pStrip;

private:
    void Step(int32_t next, WindowCallback which, bool left);
};
