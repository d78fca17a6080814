// The statistics screen's survival page: the theme's score of the day and best score, recorded
// (a new best posted to the theme's leaderboard), and the match's score counted up feat by feat
// with the crowd's cheers as the day's and the best score are passed. A tap anywhere ends every
// wait and count at once.
#include <cstdio>

#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/StaticText.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TextMan.h"
#include "game/match/NetiPhoneTrophies.h"
#include "game/screens/match/StatsScreen.h"

namespace {

using Action = GenericCallback::ZeroParam<StatsScreen>;

constexpr float kBoxWidth = 445.0f;
constexpr int32_t kSpeedUpHotSpot = 7;
// Milliseconds: the wait before the first count, the count of the base score, the count of one
// feat's bonus, and the fade between counts.
constexpr uint32_t kFirstWaitMs = 1000, kBaseCountMs = 2000, kFeatCountMs = 1400, kFadeMs = 600;
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kTitle = {240, 240, 255, 255};
constexpr XMath::XColor4ub kYourScoreLabel = {255, 255, 150, 255};
constexpr XMath::XColor4ub kYellow = {255, 255, 100, 255};
constexpr XMath::XColor4ub kGreen = {100, 255, 100, 255};

// Indexed by m_uTheme. The last entry, at kOtherTheme, serves any stored theme outside the first
// six.
constexpr const char* kThemeKeys[StatsScreen::kOtherTheme + 1] = {
    "FEText.ThemeManhattan", "FEText.ThemeMedieval", "FEText.ThemeSport", "FEText.ThemeConstruction",
    "FEText.ThemeCheese",    "FEText.ThemeWarzone",  "FEText.MineRandom"};

// The key's text, or the key itself when it has none.
XString TextOrKey(const char* pKey)
{
    XString text = g_pTextMan ? g_pTextMan->FindText(pKey) : XString();
    return text.IsEmpty() ? XString(pKey) : text;
}

std::string Number(uint32_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int32_t>(n));
    return text;
}

// The theme number is part of the save key, so each theme keeps its own scores: theme 2 with the
// best score's format gives "Survival2BestScore".
std::string ScoreKey(const char* pFormat, uint32_t theme)
{
    char key[48];
    std::snprintf(key, sizeof key, pFormat, theme);
    return key;
}

}  // namespace

// Records the scores first and then builds the rows from the values read before recording, so the
// page can show the old records being passed while the count runs.
void StatsScreen::BuildSurvivalPage()
{
    if (m_pPageRoot)
        m_pPageRoot->AddHotSpot(kSpeedUpHotSpot, true, Action::Make(this, &StatsScreen::SpeedUp), 0.0f, 40.0f,
                                2.0f * 445.0f, 2.0f * 180.0f);
    m_uFullScore = g_pGameDataMan ? g_pGameDataMan->ComputeMatchScore(true) : 0;
    // The count starts with this score as its first target, and NextFeat adds the feats' bonuses
    // to it one at a time. The full score above is the one saved and posted.
    m_uRunningTarget = g_pGameDataMan ? g_pGameDataMan->ComputeMatchScore(false) : 0;
    m_uPreviousTarget = 0;
    m_nPhaseDelay = static_cast<int32_t>(kFirstWaitMs);

    SaveStore* store = SaveStore::GetInstance();
    const uint32_t theme = store ? store->GetUInt("SurvivalTheme") : kOtherTheme;
    // Keeps the index within kThemeKeys: a stored 9 becomes 6, as does a missing store.
    m_uTheme = theme < kOtherTheme ? theme : kOtherTheme;
    const std::string location = std::string(TextOrKey("FEText.Location").c_str()) + ":";
    const XString themeName = TextOrKey(kThemeKeys[m_uTheme]);

    const std::string bestKey = ScoreKey("Survival%uBestScore", m_uTheme);
    const std::string dayKey = ScoreKey("Survival%uCurrentScore", m_uTheme);
    m_uBestScore = store ? store->GetUInt(bestKey.c_str()) : 0;
    m_uDayScore = store ? store->GetUInt(dayKey.c_str()) : 0;
    // A record of 0 counts as already passed, so the first score in a theme, or the first of the
    // day, raises no cheer for beating nothing.
    m_bBestOvertaken = m_uBestScore == 0;
    m_bDayOvertaken = m_uDayScore == 0;
    // Saved while the page is built, not when the count ends, so leaving early loses nothing. The
    // members keep the old values, which ShowSurvivalCount compares against. An equal score is not
    // written again.
    if (store && m_uDayScore < m_uFullScore) store->SetUInt(dayKey.c_str(), m_uFullScore);
    if (m_uBestScore < m_uFullScore) {
        if (store) store->SetUInt(bestKey.c_str(), m_uFullScore);
        NetiPhoneTrophies::UpdateLeaderboard(m_uTheme, m_uFullScore);
    }

    MakeStatsWindow(kBoxWidth, 265.0f);
    ScrolledMenu* menu = m_pListBox ? m_pListBox->m_pMenu : nullptr;
    if (menu) {
        const float width = m_pListBox->m_fWidth;
        // Makes one label and value row and sets both colours. It returns null when the menu makes
        // no item, and the users of the row pointers kept below test for that.
        auto row = [&](const char* pLabel, const char* pValue, const XMath::XColor4ub& label,
                       const XMath::XColor4ub& value) {
            EditMenuItem* item = menu->AddEditItemSized("Level", pLabel, pValue, nullptr, width - 20.0f, 25.0f, 0.5f, 0.45f);
            if (!item) return item;
            item->m_iJustification = kTextAlignLeftFlag;
            item->m_iValueJustification = kTextAlignLeftFlag;
            item->SetTextColour(label);
            item->SetValueColour(value);
            return item;
        };
        if (TextMenuItem* title = menu->AddTextItemSized("Title", "FEText.GameEnded", nullptr, 30.0f, width - 10.0f))
            title->SetTextColour(kTitle);
        menu->AddSpacer("Pad", 15.0f);
        row(location.c_str(), themeName.c_str(), kWhite, kWhite);
        menu->AddSpacer("Pad", 2.0f);
        m_pTodayItem = row("FEText.Today", Number(m_uDayScore).c_str(), kWhite, kWhite);
        m_pEverItem = row("FEText.Ever", Number(m_uBestScore).c_str(), kWhite, kWhite);
        menu->AddSpacer("Pad", 10.0f);
        m_pYourScoreItem = row("FEText.YourScore", "0", kYourScoreLabel, kYellow);
        // This row shows the part being added, first the base score and then each feat's bonus,
        // while the row above shows the running total.
        m_pScoreItem = row("FEText.Score", Number(m_uRunningTarget).c_str(), kGreen, kGreen);
    }
    m_pExit = StaticText::Create("Exit", "Text.Exit", {-205.0f, -100.0f, 0.0f}, 1, kTextAlignLeftFlag, m_pListBox.get(),
                                 23, 0, 25.0f, 0.0f);
    if (m_pExit) {
        m_pExit->SetCrossCallback(Action::Make(this, &StatsScreen::OnQuitGame));
        m_pExit->Highlight();
    }
    if (m_pListBox) m_pListBox->SetSize(kBoxWidth, 235.0f);
    if (g_pGameDataMan) g_pGameDataMan->SetUIScreen(kSurvival);
}

// Only the alpha changes; the colour repeats kGreen, so a full alpha of 255 restores the row as it
// was built.
void StatsScreen::SetScoreRowAlpha(uint8_t alpha)
{
    if (!m_pScoreItem) return;
    m_pScoreItem->SetTextColour({100, 255, 100, alpha});
    m_pScoreItem->SetValueColour({100, 255, 100, alpha});
}

// Called only while m_nPhaseDelay is above 0, which the division below relies on. When the wait
// ends, it sets the delay to 0 and restarts the phase clock, so the next count is timed from this
// frame.
bool StatsScreen::SurvivalWaitOver(uint32_t clock)
{
    const uint32_t elapsed = clock - m_uPhaseStart;
    if (elapsed < static_cast<uint32_t>(m_nPhaseDelay) && !m_bSpeedUp) {
        // Fades the row just counted from opaque to clear: 300 ms into a 600 ms wait, 255 * 300 /
        // 600 is 127 and the alpha is 128. The first wait has no finished row to fade.
        if (!m_bFirstWait)
            SetScoreRowAlpha(static_cast<uint8_t>(255 - 255 * elapsed / static_cast<uint32_t>(m_nPhaseDelay)));
        return false;
    }
    m_nPhaseDelay = 0;
    m_uPhaseStart = clock;
    // The first wait leads to the base score and not to a feat, so it returns false to keep
    // NextFeat from being called. With the delay now 0, the next frame starts counting while
    // m_nFeat is still -1.
    if (m_bFirstWait) {
        m_bFirstWait = 0;
        return false;
    }
    return true;
}

bool StatsScreen::NextFeat()
{
    uint32_t bonus = 0;
    // m_nFeat starts at -1, so the first increment gives feat 0. Feats with no bonus are passed
    // over within the same call and get no row or pause.
    while (++m_nFeat < static_cast<int32_t>(GameDataMan::kNumFeats)) {
        bonus = g_pGameDataMan ? g_pGameDataMan->GetFeatBonus(static_cast<uint32_t>(m_nFeat)) : 0;
        if (bonus != 0) break;
    }
    if (m_nFeat >= static_cast<int32_t>(GameDataMan::kNumFeats)) {
        // The value -1 ends the animation for good: AnimateSurvivalScore returns on it before
        // anything else can change the rows.
        m_nPhaseDelay = -1;
        if (m_pYourScoreItem) m_pYourScoreItem->SetText("FEText.FinalScore");
        if (m_pScoreItem) {
            m_pScoreItem->SetDisplayText("");
            m_pScoreItem->SetValueText("");
        }
        if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PlayDonkeyBraySound();
        return false;
    }
    // The old target becomes the start of the next count. With 1000 reached and a bonus of 500,
    // the count runs from 1000 to 1500.
    m_uPreviousTarget = m_uRunningTarget;
    m_uRunningTarget += bonus;
    // The fade left the row almost clear, so it must be made opaque again before the new feat's
    // text is shown.
    SetScoreRowAlpha(255);
    if (m_pScoreItem) {
        m_pScoreItem->SetText(GameDataMan::GetFeatText(static_cast<uint32_t>(m_nFeat)).c_str());
        m_pScoreItem->SetValueText(Number(bonus).c_str());
    }
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PlayMineDudSound();
    return true;
}

// Alternates between waiting (delay above 0) and counting (delay 0). A count that ends sets the
// fade delay, and that wait's end picks the next feat, until none is left.
void StatsScreen::AnimateSurvivalScore(uint32_t clock)
{
    // A start of 0 means not yet started, so the first wait is measured from the first frame drawn
    // and not from when the page was built.
    if (m_uPhaseStart == 0) m_uPhaseStart = clock;
    if (m_nPhaseDelay == -1) return;
    // The order matters: NextFeat moves m_nFeat on, so it may run only in the frame where the wait
    // has ended. When it returns true, the new count begins in this same frame.
    if (m_nPhaseDelay > 0 && (!SurvivalWaitOver(clock) || !NextFeat())) return;
    const uint32_t duration = m_nFeat == -1 ? kBaseCountMs : kFeatCountMs;
    const uint32_t elapsed = clock - m_uPhaseStart;
    uint32_t value;
    // m_bSpeedUp is not cleared here, so after a tap each frame ends one wait and completes one
    // count, and the remaining feats go by at one a frame.
    if (elapsed > duration || m_bSpeedUp) {
        m_uPhaseStart = clock;
        m_nPhaseDelay = static_cast<int32_t>(kFadeMs);
        value = m_uRunningTarget;
    } else {
        const float share = static_cast<float>(elapsed) / static_cast<float>(duration);
        // Linear between the two targets: from 1000 to 1500, 700 ms into 1400 gives a share of 0.5
        // and a value of 1250. The branch above sets the exact target, so rounding leaves no
        // remainder.
        value = m_uPreviousTarget +
                static_cast<uint32_t>(share * static_cast<float>(m_uRunningTarget - m_uPreviousTarget));
    }
    ShowSurvivalCount(value);
}

// The day's and the best row follow the count once it is above the old record; a score equal to
// the record does not pass it. The flags limit each cheer to once, though the comparison stays
// true on later frames.
void StatsScreen::ShowSurvivalCount(uint32_t value)
{
    FrontendMan* frontend = FrontendMan::GetInstance();
    const std::string shown = Number(value);
    if (m_pYourScoreItem) m_pYourScoreItem->SetValueText(shown.c_str());
    bool crowd2 = false;
    if (m_uDayScore < value) {
        if (m_pTodayItem) {
            m_pTodayItem->SetValueText(shown.c_str());
            m_pTodayItem->SetValueColour(kYellow);
        }
        if (!m_bDayOvertaken) m_bDayOvertaken = 1, crowd2 = true;
    }
    if (m_uBestScore < value) {
        if (m_pEverItem) {
            m_pEverItem->SetValueText(shown.c_str());
            m_pEverItem->SetValueColour(kYellow);
        }
        if (!m_bBestOvertaken) {
            m_bBestOvertaken = 1;
            // The bigger cheer drowns the smaller one due in the same frame.
            if (frontend) frontend->PlayCrowdSound();
            return;
        }
    }
    if (crowd2 && frontend) frontend->PlayCrowd2Sound();
}
