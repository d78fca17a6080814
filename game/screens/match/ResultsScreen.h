// The match results over the finished round: a window with the winner's headline (or the draw),
// one line per team or per alliance with its won rounds, the wins the match requires and a
// Continue button, and up to four creatures, the winners dancing on the left and the losers
// sulking on the right (or everyone idling after a draw). The screen shows none of the match's
// statistics rows itself: Continue hands them and the three callbacks on, unchanged, to the
// statistics screen. While it is up it counts as an open in-match menu.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/StatsRecord.h"
#include "frontend/framework/windows/WindowBox.h"
#include "game/screens/match/ResultsPellum.h"

QIM_DECLARE_GUID(CLSID_ResultsScreen);

class LimitedSizeText;

class ResultsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(ResultsScreen)
public:
    static constexpr uint32_t kMaxModels = 4;
    static constexpr float kWidth = 445.0f;

    ResultsScreen();
    ~ResultsScreen();

    // The record with the rows (at most nine kept) and the callbacks, pushed and shown.
    static void ScreenStackPush(const FrontendMan::Stat* pRows, uint32_t count,
                                const QimPtr<FrontEndCallback>& pNextRound, const QimPtr<FrontEndCallback>& pPlayAgain,
                                const QimPtr<FrontEndCallback>& pQuit)
    {
        StatsRecord::Push("ResultsScreen", pRows, count, pNextRound, pPlayAgain, pQuit);
    }
    // The screen while one is built and up, else null.
    static ResultsScreen* GetInstance() { return s_pInstance; }

    // The base's tick, then the creatures. 20.
    uint32_t Update(uint32_t clock) override;
    // Takes the rows and callbacks from its record and builds the window; one open menu more.
    void Init() override;
    // One open menu less, the creatures gone.
    void Shutdown() override;

    // The statistics screen with the same rows and callbacks.
    void OnContinue();

    std::vector<FrontendMan::Stat> m_Rows;
    QimPtr<FrontEndCallback> m_pCallbacks[StatsRecord::kCallbacks];
    std::vector<uint32_t> m_Winners, m_Losers;
    ResultsPellum m_Models[kMaxModels];
    uint32_t m_uModelCount = 0;
    XString m_ResultText;
    XMath::XColor4ub m_HeadlineColour = {255, 255, 255, 255};
    float m_fHeight = 0.0f;
    QimPtr<WindowBox> m_pWindow;
    QimPtr<LimitedSizeText> m_pHeadline;
    std::vector<QimPtr<LimitedSizeText>> m_Names;
    QimPtr<StaticText> m_pContinue;
    uint8_t m_bMenuOpened = 0;

private:
    // The headline and the winners and losers.
    void DecideResult(uint32_t teams);
    void AddModels(uint32_t teams);
    // Model of team t: 0 winner, 1 loser, 2 draw.
    void AddModel(uint32_t team, uint32_t kind, const XMath::XVector3f& position, bool left);
    // A line's name on the left and its count on the right.
    void AddLine(const XString& name, const char* pValue, const XMath::XColor4ub& colour, float y);
    QimPtr<LimitedSizeText> AddText(const XString& text, const XMath::XVector3f& position, float maxWidth,
                                    float size, int32_t justification, const XMath::XColor4ub& colour);

    static inline ResultsScreen* s_pInstance = nullptr;
};
