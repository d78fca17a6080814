/*
 * Builds the icon pages and keeps them in step with the chosen team. Build sets up the team
 * chooser, creates the icons and calls Refresh, which reads completion bits, times, ratings and
 * lock flags into m_Icons; a team change calls Refresh again. The bLocked flag set there decides
 * in OnIconChosen whether a tap reaches the derived screen's Start. The bHighlighted flag picks
 * the time labels that PulseHighlights recolours, which the derived screen has to call from its
 * own update.
 */
#include "game/screens/modes/ChallengePagesScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/items/OptionMenuItem.h"
#include "game/data/SaveGameData.h"
#include "game/data/TeamData.h"
#include "game/data/TrophyData.h"
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/SaveStore.h"
#include "src/core/object/QimDebug.h"

namespace {

using Action = GenericCallback::ZeroParam<ChallengePagesScreen>;
using IconAction = GenericCallback::OneParam<ChallengePagesScreen, int32_t>;

constexpr uint8_t kSceneIcons = 23;
constexpr uint8_t kSceneAbove = 24;
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBlack = {0, 0, 0, 255};
constexpr XMath::XColor4ub kGrey = {96, 96, 96, 255};
constexpr XMath::XColor4ub kClear = {0, 0, 0, 0};
constexpr XMath::XColor4ub kChooserLabel = {255, 255, 0, 255};
// The icon sheet's six cells in frame order, and the stars' six strips.
constexpr StaticGraphics::Frame kIconFrames[] = {{0, 0, 64, 64},   {64, 0, 64, 64},  {64, 64, 64, 64},
                                                 {0, 128, 64, 64}, {0, 64, 64, 64},  {64, 128, 64, 64}};
constexpr StaticGraphics::Frame kStarFrames[] = {{0, 0, 128, 21},  {0, 21, 128, 21}, {0, 42, 128, 21},
                                                 {0, 63, 128, 21}, {0, 84, 128, 21}, {0, 105, 128, 21}};
constexpr StaticGraphics::Frame kPadlockFrame = {0, 0, 64, 64};

SaveGameData* Profile() { return g_pGameDataMan ? g_pGameDataMan->GetSaveGameData() : nullptr; }

std::string Numbered(const char* pFormat, uint32_t n)
{
    char key[64];
    std::snprintf(key, sizeof key, pFormat, n);
    return key;
}

}  // namespace

// Six columns 68.5 apart run from -171.5 for the first icon of a page to 171 for the sixth. With
// the shift, entries 30 to 34 run from -137.5 to 136.5.
float ChallengePagesScreen::IconX(uint32_t i)
{
    const float x = static_cast<float>(i % kPerPage + 1) * 68.5f - 240.0f;
    // The five icons of the last campaign page sit centred.
    return i >= 30 ? x + 34.0f : x;
}

// Even entries sit high and odd ones low, so a page's icons form a zigzag.
float ChallengePagesScreen::IconY(uint32_t i) { return i % 2 == 0 ? 67.0f : -30.0f; }

// 3,723,000 ms gives "1:02:03". Parts of a second are dropped, so 999 ms gives "0:00:00" and not
// an empty text.
std::string ChallengePagesScreen::TimeText(int32_t ms)
{
    if (ms <= 0) return "";
    const uint32_t t = static_cast<uint32_t>(ms);
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", t / 3600000u, (t / 60000u) % 60u, (t / 1000u) % 60u);
    return text;
}

// Halving the clock makes 512 steps of 2 ms, the second half mirrored: clock 300 gives 150, and
// clock 700 gives step 350 and so 161. The result stays within 0 to 255, which PulseHighlights
// needs for its narrowing casts.
uint32_t ChallengePagesScreen::PulseAlpha(uint32_t clock)
{
    const uint32_t u = (clock / 2) % 512;
    return u <= 255 ? u : 511 - u;
}

// Only the highest set bit counts and gaps below it are ignored: with bits 0 and 3 set the result
// is 3. The shifted 1 has to be 64 bits wide, as entries can lie beyond bit 31, and uCount must
// not exceed 64.
int32_t ChallengePagesScreen::LastCompleted() const
{
    if (!m_Team.GetTeam()) return -1;
    const uint64_t bits = m_Team.GetTeam()->*m_Kind.pCompleted;
    for (int32_t i = static_cast<int32_t>(m_Kind.uCount) - 1; i >= 0; --i)
        if (bits & (uint64_t{1} << i)) return i;
    return -1;
}

const int32_t* ChallengePagesScreen::Times()
{
    SaveGameData* profile = Profile();
    TrophyData* record = profile ? profile->GetCurrentTrophyData() : nullptr;
    if (!record) return nullptr;
    XMFArray<int32_t>& times = record->*m_Kind.pTimes;
    // The old length is read before the array is resized, because only the entries past it are
    // cleared. With 30 old entries and a count of 35, the last five become 0 and the stored times
    // stay.
    const uint32_t had = times.GetCount();
    int32_t* made = times.MakeWritable(m_Kind.uCount);
    if (made && had < m_Kind.uCount) std::memset(made + had, 0, (m_Kind.uCount - had) * sizeof(int32_t));
    return made;
}

void ChallengePagesScreen::Build()
{
    m_Team.Choose(m_Name.c_str());
    const uint32_t count = m_Team.GetCount();
    m_pTeamBox = AddListBox(-1, "TeamListBox", 0.0f, 122.0f, 0.0f, 350.0f, 50.0f, kClear, kClear, kClear, 0, 0);
    if (m_pTeamBox) {
        m_pTeamBox->SetBackgroundVisible(false);
        if (ScrolledMenu* menu = m_pTeamBox->m_pMenu) {
            const QimPtr<FrontEndCallback> change = Action::Make(this, &ChallengePagesScreen::OnTeamChanged);
            m_pTeamItem = menu->AddOptionItem("ChangeTeam", "", m_Team.GetNames(), count, &m_Team.m_nPosition, nullptr,
                                              change, 340.0f, 25.0f, 0.0f, 1.0f, 1.0f, 0);
            if (m_pTeamItem) {
                m_pTeamItem->m_NormalColour = kChooserLabel;
                if (count == 0) m_pTeamItem->m_bEnabled = 0;
            }
        }
    }
    BuildIcons();
    Refresh();
    // The next entry is one past the last completed: after entry 11 it is 12, on page 2, and with
    // none completed it is 0, on page 0. The limit matters when everything is done and the count
    // is a multiple of six, where the division gives a page past the last.
    const int32_t next = (LastCompleted() + 1) / static_cast<int32_t>(kPerPage);
    const uint32_t page = std::min(static_cast<uint32_t>(next), m_uPageCount - 1);
    GotoPage(page);
    // Kept equal to the opening page so that the first update does not take it for a page change.
    m_uLastPage = page;
    SetBackCallback(Action::Make(this, &ChallengePagesScreen::Back));
}

void ChallengePagesScreen::OnTeamChanged()
{
    if (m_Team.ApplyPosition(m_Name.c_str())) Refresh();
}

void ChallengePagesScreen::BuildIcons()
{
    float a = 1.0f, b = 1.0f;
    GetAspectScale(&a, &b);
    m_Icons.assign(m_Kind.uCount, Icon{});
    for (uint32_t i = 0; i < m_Kind.uCount; ++i) {
        Icon& icon = m_Icons[i];
        const int32_t page = static_cast<int32_t>(i / kPerPage);
        const float x = IconX(i), y = IconY(i);
        icon.pIcon = AddGraphic(page, m_Kind.pIconId, "CampaignIcons", 128, 256, kIconFrames, 6, 0, {x, y, 0.0f}, 70.0f,
                                70.0f * a, 0, kSceneIcons);
        if (icon.pIcon)
            icon.pIcon->SetCrossCallback(
                IconAction::Make(this, static_cast<int32_t>(i), &ChallengePagesScreen::OnIconChosen));
        icon.pStars = AddGraphic(page, "DamageStars", "CampaignIconStars", 128, 128, kStarFrames, 6, 0,
                                 {x, y - 27.0f, 0.0f}, 104.0f, 17.0f * a, 0, kSceneAbove);
        if (icon.pStars) icon.pStars->m_bVisible = 0;
        if (m_Kind.uFirstBonus && i >= m_Kind.uFirstBonus) {
            icon.pPadlock = AddGraphic(page, "PadlockIcon", "Padlock", 64, 64, &kPadlockFrame, 1, 0, {x, y + 1.0f, 0.0f},
                                       48.0f, 48.0f * a, 0, kSceneAbove);
            if (icon.pPadlock) icon.pPadlock->m_bVisible = 0;
        }
        // The label counts from 1, while the callback, the store keys and the lock flags work from
        // the index counted from 0.
        const std::string number = std::to_string(i + 1);
        icon.pNumber = AddStaticText(page, m_Kind.pNumberId, number.c_str(), {x + 32.0f, y + 14.0f, 0.0f}, 0, 0,
                                     kSceneAbove, 0, 28.0f, 0.0f);
        if (icon.pNumber) icon.pNumber->m_NormalColour = kWhite;
        icon.pTime = AddStaticText(page, m_Kind.pTimeId, "", {x, y - 47.0f, 0.0f}, 0, 0, kSceneAbove, 0, 18.0f, 0.0f);
    }
}

void ChallengePagesScreen::Refresh()
{
    SaveStore* store = SaveStore::GetInstance();
    const int32_t* times = Times();
    const int32_t c = LastCompleted();
    const TeamData* team = m_Team.GetTeam();
    const bool playable = team != nullptr;
    const std::string teamName = playable ? team->GetTeamName().c_str() : "";
    for (uint32_t n = 0; n < m_Icons.size(); ++n) {
        Icon& icon = m_Icons[n];
        const int32_t i = static_cast<int32_t>(n);
        const std::string ratingKey = Numbered(m_Kind.pRatingKey, n), teamKey = Numbered(m_Kind.pBestTeamKey, n);
        store->SetUInt(ratingKey.c_str(), kNoRating, true);
        store->SetString(teamKey.c_str(), "", true);
        icon.uRating = store->GetUInt(ratingKey.c_str());
        // The value 999 means no rating: the stars are hidden and the icon uses a plain frame. A
        // stored rating outside 0 to 5 falls back to the first star strip.
        const bool rated = icon.uRating != kNoRating;
        if (icon.pStars) {
            icon.pStars->m_bVisible = rated ? 1 : 0;
            if (rated) icon.pStars->SetFrame(icon.uRating < kRatings ? icon.uRating : 0);
        }
        // An icon without a padlock counts as bought. Entry 30 asks for flag 29, and without a
        // game data manager the padlocked entries stay shut.
        const bool bought = !icon.pPadlock || (g_pGameDataMan && g_pGameDataMan->GetLockFlag(i - 1));
        // With entry 4 as the highest completed one, entries 0 to 5 are open and 6 is locked.
        icon.bLocked = !playable || i > c + 1 || !bought;
        // Locked is tested first, so a completed entry that is not bought still looks locked.
        // Adding 3 moves to the rated frame of the same state: completed and rated is 1 + 3 = 4.
        const uint32_t frame = (icon.bLocked ? kFrameLocked : i > c ? kFrameOpen : kFrameCompleted) + (rated ? kFrameRated : 0);
        if (icon.pIcon) {
            icon.pIcon->m_bEnabled = icon.bLocked ? 0 : 1;
            icon.pIcon->SetFrame(frame);
            icon.pIcon->m_NormalColour = kWhite;
        }
        if (icon.pTime) {
            // Sets back the colours that the pulse writes; without this, a label highlighted for
            // the team chosen before would stay yellow.
            icon.pTime->m_NormalColour = icon.bLocked ? kGrey : kWhite;
            icon.pTime->SetTextColour(kBlack);
            icon.pTime->SetText(TimeText(times ? times[n] : 0).c_str());
        }
        if (icon.pStars) icon.pStars->m_NormalColour = icon.bLocked ? kGrey : kWhite;
        if (icon.pPadlock) icon.pPadlock->m_bVisible = bought ? 0 : 1;
        if (icon.pNumber) icon.pNumber->m_bVisible = bought ? 1 : 0;
        // No best team stored means no best time: nothing to highlight.
        const std::string best = store->GetString(teamKey.c_str());
        icon.bHighlighted = playable && !best.empty() && best == teamName ? 1 : 0;
    }
}

void ChallengePagesScreen::OnIconChosen(int32_t i)
{
    // The negative test comes before the casts, which would turn -1 into a huge index.
    if (i < 0 || static_cast<uint32_t>(i) >= m_Icons.size() || m_Icons[static_cast<uint32_t>(i)].bLocked ||
        !m_Team.GetTeam())
        return;
    Start(static_cast<uint32_t>(i));
}

void ChallengePagesScreen::PulseHighlights(uint32_t clock)
{
    // The two colours fade against each other. At p = 255 the normal colour is solid yellow and
    // the text colour is black at alpha 63; at p = 0 both are fully transparent.
    const uint32_t p = PulseAlpha(clock);
    const auto alpha = static_cast<uint8_t>(p), dim = static_cast<uint8_t>(255 - p), quarter = static_cast<uint8_t>(p / 4);
    for (Icon& icon : m_Icons)
        if (icon.bHighlighted && icon.pTime) {
            icon.pTime->m_NormalColour = {255, 255, 0, alpha};
            icon.pTime->SetTextColour({dim, dim, 0, quarter});
        }
}
