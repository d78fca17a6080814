/*
 * Rolls the credits text with a version line at its end and reports how long it was open. Init
 * builds the box, joins the translated text and the version line and notes the game time; Update
 * passes the touch to the text and then steps it. The rolling and the time spent are both measured
 * by GameClock, not by the clock the screen is ticked with.
 */
#include "game/screens/options/CreditsScreen.h"

#include <cstdio>

#include "frontend/framework/FrontEndPalette.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "game/framework/services/Analytics.h"

QIM_DEFINE_GUID(CLSID_CreditsScreen, 0x5C2E7A10, 0x3D4B, 0x4F61, 0x9A, 0x0E, 0x21, 0x6B, 0x7C, 0x30, 0x46, 0x17);

QIM_BEGIN_INTERFACE_MAP(CreditsScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(CreditsScreen, BaseScreen, &CLSID_CreditsScreen)

namespace {

constexpr float kBoxWidth = 390.0f;
constexpr float kBoxHeight = 190.0f;
constexpr uint8_t kSceneText = 23;
constexpr uint32_t kTextColour = 0xFFFAFAFA;
constexpr uint32_t kTextShadow = 0xFF000000;
constexpr float kWrapWidth = 385.0f;

// The defaults are the compile time of this source file, not of the whole program. SetBuildStamp
// has to run before Init to show on the page, because Init reads them once.
std::string g_BuildDate = __DATE__;
std::string g_BuildTime = __TIME__;

uint32_t GameClock() { return g_pTaskMan ? g_pTaskMan->m_uGameTime : 0; }

}  // namespace

void CreditsScreen::SetBuildStamp(const char* pDate, const char* pTime)
{
    g_BuildDate = pDate ? pDate : "";
    g_BuildTime = pTime ? pTime : "";
}

std::string CreditsScreen::GetVersionLine()
{
    char line[256];
    // A version of 1.5 prints as 1.500. Overlong text is cut at 255 characters, and the suffix is
    // added afterwards, so it survives the cut.
    std::snprintf(line, sizeof line, "%s %s - Ver %.3f [%s]", g_BuildDate.c_str(), g_BuildTime.c_str(),
                  static_cast<double>(kVersion), GetBundleVersion());
    return std::string(line) + " (F)";
}

void CreditsScreen::Init()
{
    m_nLayout = -1;
    BaseScreen::Init();
    m_pListBox = AddListBox(-1, "Credits", 0.0f, 25.0f, 0.0f, kBoxWidth, kBoxHeight, FrontEndPalette[0],
                            FrontEndPalette[2], FrontEndPalette[1], 0, -1);
    if (m_pListBox && m_pListBox->m_pMenu) {
        m_pSpacer = m_pListBox->m_pMenu->AddSpacer("", 180.0f);
        if (m_pSpacer) m_pSpacer->m_bVisible = 0;
    }
    SetBackCallback(GenericCallback::ZeroParam<CreditsScreen>::Make(this, &CreditsScreen::OnBack));
    SetDefaultSelection(m_pListBox.get());

    m_Text.Init(0.0f, 75.0f, kSceneText, 1, 1, kTextColour, kTextShadow, 0, 18.0f, 2.0f, 160.0f);
    m_Text.SetOwner(m_pListBox ? m_pListBox->GetMeshNode() : nullptr, this);
    // Without the text manager the page still shows the version line.
    XString text = g_pTextMan ? g_pTextMan->FindText("FEXText.Credits") : XString();
    text.Append(GetVersionLine().c_str());
    m_Text.SetText(text, GameClock(), kWrapWidth);
    if (m_pListBox) m_pListBox->SetSize(kBoxWidth, kBoxHeight);
    m_uOpenTime = GameClock();
}

uint32_t CreditsScreen::Update(uint32_t clock)
{
    BaseScreen::Update(clock);
    // The touch goes first, so a drag is known before the text takes its step for this tick.
    m_Text.HandleTouch(m_bTouchFree != 0, m_fTouchX, m_fTouchY);
    m_Text.Update(GameClock(), false);
    return 20;
}

uint32_t CreditsScreen::FrameUpdate(uint32_t clock)
{
    BaseScreen::FrameUpdate(clock);
    if (m_pSpacer) m_pSpacer->m_bVisible = 0;
    return 0;
}

void CreditsScreen::OnBack()
{
    char seconds[16];
    // Whole seconds, rounded down: opened at 5000 and left at 12999 gives 7. The unsigned
    // difference stays right if the game time wraps once in between.
    std::snprintf(seconds, sizeof seconds, "%d", static_cast<int32_t>((GameClock() - m_uOpenTime) / 1000));
    TrackEvent("Options", "TimeInCredits", seconds);
    Back();
}
