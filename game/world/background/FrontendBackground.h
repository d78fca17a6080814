// The animated backdrop behind every front-end screen: a theme's scenery (picked at random
// when the front end starts, changed by the campaign, war-zone and help screens), the game's
// logo with its intro, a fade-to-black model drawn over everything, and the promotion logo that
// slides in on the start screen. Presentation only: the frame clock and the C library's rand.
// A model missing from the bundles leaves its part out.
#pragma once
#include <cstdint>

#include "game/framework/BaseEntity.h"
#include "src/app/resources/mesh/XMeshInstance.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_FrontendBackground);

class FrontendBackground : public BaseEntity {
    QIM_DECLARE_CLASS(FrontendBackground)
public:
    static constexpr uint32_t kThemeCount = 14;
    static constexpr uint32_t kStarCount = 3;
    // Heights of the promotion logo: shown, and away (released once it has gone past 147).
    static constexpr float kPromoShown = 17.0f;
    static constexpr float kPromoAway = 200.0f;
    static constexpr float kPromoReleaseDistance = 130.0f;

    FrontendBackground();
    ~FrontendBackground();

    uint32_t GetTaskFlags() override { return 6; }
    void Init() override;
    uint32_t Update(uint32_t) override { return 20; }
    uint32_t FrameUpdate(uint32_t now) override;
    void Shutdown() override {}

    void SetTheme(const char* pTheme, bool unloadPrevious);
    void RestartAnims();
    void ShowModels();
    void HideModels();
    void ShowModelsWithFade();
    void ShowPromoLogo();
    void ResetPromoTimer() { m_fPromoTarget = kPromoAway; }
    void HideLogos();
    void ShowLogos() {}

    // The theme the pick draws for n = rand() % 14.
    static const char* GetThemeName(uint32_t n);

    XMeshInstance* GetBackdrop() const { return m_pBackdrop; }
    XMeshInstance* GetPromoLogo() const { return m_pPromoLogo; }
    XMeshInstance* GetFadeModel() const { return m_pFadeModel; }
    XMeshInstance* GetLogo() const { return m_pLogo; }
    XMeshInstance* GetStar(uint32_t i) const { return i < kStarCount ? m_apStars[i].get() : nullptr; }
    const XString& GetTheme() const { return m_Theme; }
    bool IsLogoStarted() const { return m_bLogoStarted; }
    bool IsLogoLooping() const { return m_bLogoLooping; }
    float GetPromoY() const { return m_fPromoY; }
    float GetPromoTarget() const { return m_fPromoTarget; }
    const XMath::XVector3f& GetBackdropPosition() const { return m_vBackdropPosition; }
    uint32_t GetLogoStartTime() const { return m_uLogoStartTime; }

private:
    const char* PickTheme() const;
    void MakeFadeModelDrawOverEverything();

    QimPtr<XMeshInstance> m_pBackdrop;
    QimPtr<XMeshInstance> m_pPromoLogo;
    QimPtr<XMeshInstance> m_pFadeModel;
    QimPtr<XMeshInstance> m_pLogo;
    QimPtr<XMeshInstance> m_apStars[kStarCount];
    XString m_Theme;
    bool m_bLogoStarted = false;
    bool m_bLogoLooping = false;
    float m_fPromoY = kPromoAway;
    float m_fPromoTarget = kPromoAway;
    XMath::XVector3f m_vBackdropPosition = {70.0f, -200.0f, -480.0f};
    uint32_t m_uLogoStartTime = 0;
};

// The one front-end background (null while none lives).
extern FrontendBackground* g_pFrontendBackground;
