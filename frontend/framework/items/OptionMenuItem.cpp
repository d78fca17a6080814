/*
 * Runs a menu row that picks one text from a list, on top of the edit row that draws the label and
 * the value. The shown index lives in m_nCurrent and is mirrored in the variable m_pWatched points
 * to: Update pulls outside changes in, and Step pushes the row's own steps out. Init builds the
 * arrow strip and the hot spots, and FrameUpdate passes their taps and the row's state on to the
 * strip. A fixed row has neither arrows nor arrow hot spots.
 */
#include "frontend/framework/items/OptionMenuItem.h"

QIM_DEFINE_GUID(CLSID_OptionMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x23);

QIM_BEGIN_INTERFACE_MAP(OptionMenuItem)
QIM_CHAIN_ENTRY(EditMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(OptionMenuItem, EditMenuItem, &CLSID_OptionMenuItem)

namespace {

constexpr XMath::XColor4ub kLiveArrows = {255, 255, 255, 255};
constexpr XMath::XColor4ub kGreyArrows = {255, 255, 255, 100};
constexpr float kArrowLift = 0.1f;
constexpr float kBoxInset = 2.0f;

}  // namespace

OptionMenuItem::OptionMenuItem() = default;
OptionMenuItem::~OptionMenuItem() = default;

// With no watched variable ppOptions must have count + 1 entries: a count of 3 reads four options
// and starts on index 3. With one, a count of 3 reads three, and the variable must outlive the row
// because Update keeps reading it.
void OptionMenuItem::InitialiseOption(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                      int32_t count, int32_t* pWatched, BaseWindow* pParent, float width, float height,
                                      float labelFraction, float valueFraction, float arrowScale)
{
    // Without a watched variable the list holds options 0 to count, count shown first.
    const int32_t held = pWatched ? count : count > 0 ? count + 1 : 0;
    m_nCurrent = pWatched ? *pWatched : count;
    m_pWatched = pWatched ? pWatched : &m_nCurrent;
    m_nCount = 0;
    m_Options.clear();
    SetOptions(ppOptions, held);
    // SetOptions may have lowered the index to fit the list, so it is set again here.
    m_nCurrent = pWatched ? *pWatched : count;  // the watched index stands, shown as "----" outside the list
    const char* shown = InRange(m_nCurrent) ? m_Options[static_cast<size_t>(m_nCurrent)].c_str() : kNoOption;
    InitialiseEdit(pId, pLabelKey, shown, 0, pParent, width, height, labelFraction, valueFraction);
    m_fArrowScale = arrowScale;
}

QimPtr<OptionMenuItem> OptionMenuItem::Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                              int32_t count, int32_t* pWatched, BaseWindow* pParent, uint8_t narrow,
                                              float width, float height, float labelFraction, float valueFraction,
                                              float arrowScale)
{
    QimPtr<OptionMenuItem> row = static_cast<OptionMenuItem*>(CreateTaskObject(CLSID_OptionMenuItem));
    if (!row) return nullptr;
    // A negative scale asks for a fixed row: -1 gives no arrows and a scale of 1. The flag must be
    // set before Init, which reads it.
    if (arrowScale < 0.0f) {
        row->m_bFixed = 1;
        arrowScale = -arrowScale;
    }
    row->m_bNarrow = narrow;
    row->InitialiseOption(pId, pLabelKey, ppOptions, count, pWatched, pParent, width, height, labelFraction,
                          valueFraction, arrowScale);
    if (pParent) pParent->AddChild(row.get());
    return row;
}

// A null or empty list is ignored and the old options stay. The clamp changes m_nCurrent only. If
// a caller's variable still holds 5 after the list shrinks to three, the next Update takes the 5
// back and shows the "no option" text, so the caller has to move its own index as well.
void OptionMenuItem::SetOptions(const char* const* ppOptions, int32_t n)
{
    if (!ppOptions || n <= 0) return;
    m_Options.assign(ppOptions, ppOptions + n);
    m_nCount = n;
    if (m_nCurrent > n - 1) m_nCurrent = n - 1;
    if (m_pValueText) ShowCurrentOption();
}

void OptionMenuItem::ShowCurrentOption()
{
    if (InRange(m_nCurrent))
        SetValueText(m_Options[static_cast<size_t>(m_nCurrent)].c_str());
    else
        SetValueText(kNoOption);
}

void OptionMenuItem::Init()
{
    EditMenuItem::Init();
    m_pOptionSprites = CreateSprites("festuff", kSceneFrontendCursor);
    const float W = m_fWidth, h = m_fHeight, f = m_fValueFraction;
    // With W = 600, h = 40 and f = 0.5 the value part runs from 0 to 300, and the arrows sit half
    // a height inside it, at 20 and 280.
    const float xl = W / 2.0f - W * f + h / 2.0f, xr = W / 2.0f - h / 2.0f;
    m_pStrip = std::make_unique<OptionItemHighlight>();
    m_pStrip->Init(m_pOptionSprites.get(), {xl, kArrowLift * h, 0.0f}, {xr, kArrowLift * h, 0.0f}, false, !m_bFixed);
    float spanStart = xl, spanEnd = xr;
    if (!m_bFixed) {
        AddHotSpot(kRightHotSpot, true, GenericCallback::ZeroParam<OptionMenuItem>::Make(this, &OptionMenuItem::OnRight),
                   xr, 0.0f, h, h);
        AddHotSpot(kLeftHotSpot, true, GenericCallback::ZeroParam<OptionMenuItem>::Make(this, &OptionMenuItem::OnLeft),
                   xl, 0.0f, h, h);
        spanStart = xl + kBoxInset * h;
        spanEnd = xr - kBoxInset * h;
    }
    // The box spot has no action yet, and FrameUpdate draws the box only once one is set. In the
    // example above it is 140 wide between the arrows, or the full 300 in a fixed row.
    AddHotSpot(kBoxHotSpot, true, nullptr, (xl + xr) / 2.0f, 0.0f, spanEnd - spanStart + h, kBoxHeight * h);
    // The value text gives up two heights of its part: 300 - 80 = 220 of 600, about 0.37. This
    // replaces the fraction Init started from, so a second run on the result would narrow it
    // again.
    m_fValueFraction = (W * f - kBoxInset * h) / W;
    m_fValueOffset = h;
    m_fLabelOffset = 0.0f;
}

void OptionMenuItem::Shutdown()
{
    // The strip points into the sprite set's arrays, so it goes first.
    m_pStrip.reset();
    EditMenuItem::Shutdown();
}

IXResourceInstance* OptionMenuItem::GetMeshNode()
{
    return m_pOptionSprites ? m_pOptionSprites.get() : EditMenuItem::GetMeshNode();
}

uint32_t OptionMenuItem::Update(uint32_t clock)
{
    EditMenuItem::Update(clock);
    // The text is rewritten only when the index has changed.
    if (*m_pWatched != m_nCurrent) {
        m_nCurrent = *m_pWatched;
        ShowCurrentOption();
    }
    return 20;
}

uint32_t OptionMenuItem::FrameUpdate(uint32_t clock)
{
    EditMenuItem::FrameUpdate(clock);
    const XMath::XVector3f at = GetDisplayPosition();
    if (m_pOptionSprites) m_pOptionSprites->SetPosition(&at, 0);
    if (!m_pStrip) return 0;
    m_pStrip->m_bBoxShown = HasHotSpotAction(kBoxHotSpot) ? 1 : 0;
    // A fixed row always counts as live, even when disabled, so its box hot spot stays enabled.
    // Other rows need to be enabled and to have a number of options other than one.
    const bool live = m_bFixed || (m_nCount != 1 && m_bEnabled);
    const bool left = TakeHotSpotTap(kLeftHotSpot, false), right = TakeHotSpotTap(kRightHotSpot, false);
    const bool flash = TakeHotSpotTap(kBoxHotSpot, false);
    // The taps go in before the strip's Update, so a press shows in the same frame.
    m_pStrip->SetPressed(left, right, flash);
    if (m_pOptionSprites) m_pOptionSprites->SetVisible(IsVisible() && !m_bLocked);
    m_pStrip->Update(clock, live ? kLiveArrows : kGreyArrows, live && m_bEnabled, m_fHeight * m_fArrowScale);
    if (!m_bFixed) {
        // A locked row hides its sprites and loses its arrow spots, while the box spot stays as it
        // was.
        EnableHotSpot(kRightHotSpot, live && !m_bLocked);
        EnableHotSpot(kLeftHotSpot, live && !m_bLocked);
    }
    EnableHotSpot(kBoxHotSpot, live);
    return 0;
}

// Both copies of the index now agree, so Update will see no change and the text must be refreshed
// here. That happens after the callback, so it also shows any new index or list the callback has
// set.
void OptionMenuItem::Step(int32_t next, WindowCallback which, bool left)
{
    m_nCurrent = next;
    *m_pWatched = next;
    PlayCursorSelect();
    TriggerCallback(which);
    ShowCurrentOption();
    if (m_pStrip) m_pStrip->SetPressed(left, !left, false);
}

void OptionMenuItem::OnLeft()
{
    int32_t next = m_nCurrent;
    // From the first option, or from an index outside the list, this goes to the last: with four
    // options 0 and 9 both give 3. An empty list keeps its index but still runs Step.
    if (m_nCount > 0) next = m_nCurrent > 0 && m_nCurrent < m_nCount ? m_nCurrent - 1 : m_nCount - 1;
    Step(next, kLeftCallback, true);
}

void OptionMenuItem::OnRight()
{
    int32_t next = m_nCurrent;
    if (m_nCount > 0) next = m_nCurrent >= 0 && m_nCurrent < m_nCount - 1 ? m_nCurrent + 1 : 0;
    Step(next, kRightCallback, false);
}

// The box hot spot moves with the strip so that the active area stays over the drawn box. Before
// Init there is no strip and the call does nothing.
void OptionMenuItem::ShiftHighlight(float dx)
{
    if (!m_pStrip) return;
    m_pStrip->Shift(dx);
    if (WindowHotSpot* box = FindHotSpot(kBoxHotSpot)) SetHotSpotOffset(kBoxHotSpot, box->offset.x + dx, box->offset.y);
}

// The strip is created in Init with its own default colour, so a call before that is lost. The new
// colour shows at the next strip update, which replaces its alpha with 255 or the inactive value.
void OptionMenuItem::SetHighlightColour(const XMath::XColor4ub& colour)
{
    if (m_pStrip) m_pStrip->m_BoxColour = colour;
}
