/*
 * Runs a vertical list of rows of which only a window's worth is shown. m_Items holds the rows
 * from top to bottom, m_uFirstVisible is the first one shown and m_uSelected the current one; the
 * end of the window is worked out from the row heights each time it is needed. Pad moves change
 * the selection and scroll the window just far enough to contain it, and FrameUpdate then places
 * and shows the rows. The add methods build a row, append it and wire its callbacks, so rows
 * appear in the order they are added.
 */
#include "frontend/framework/windows/ScrolledMenu.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "frontend/framework/FrontendLink.h"
#include "frontend/framework/FrontendMan.h"
#include "game/framework/TextMan.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_ScrolledMenu, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x14);

QIM_BEGIN_INTERFACE_MAP(ScrolledMenu)
QIM_CHAIN_ENTRY(GroupWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ScrolledMenu, GroupWindow, &CLSID_ScrolledMenu)

namespace {

constexpr uint8_t kSceneFrontendText = 23;
constexpr uint32_t kStripeColours = 4;

void PlayCursorSelect()
{
    // Without a frontend manager the move is simply silent.
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->PlayCursorSelectSound();
}

}  // namespace

ScrolledMenu::ScrolledMenu() { m_Items.Grow(4); }

QimPtr<ScrolledMenu> ScrolledMenu::Create(const char* pId, float x, float y, float z, int32_t itemStyle,
                                          BaseWindow* pParent, float height)
{
    QimPtr<ScrolledMenu> menu = static_cast<ScrolledMenu*>(CreateTaskObject(CLSID_ScrolledMenu));
    if (!menu) return nullptr;
    menu->m_Position = {x, y, z};
    menu->m_fHeight = height;
    menu->m_Id = pId;
    menu->m_iItemStyle = itemStyle;
    // Attaching comes last, when the height, id and item style are in place.
    if (pParent) pParent->AddChild(menu);
    return menu;
}

uint32_t ScrolledMenu::Update(uint32_t)
{
    // The locator is the node this menu answers from GetMeshNode, so it has to follow the menu's
    // display position.
    if (m_pLocator) {
        const XMath::XVector3f at = GetDisplayPosition();
        m_pLocator->SetPosition(&at, 0);
    }
    return 20;
}

void ScrolledMenu::Init()
{
    GroupWindow::Init();
    // A menu activated again keeps its locator and where it hangs.
    if (m_pLocator) return;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("NULL", m_pLocator.Receive(), kSceneFrontendText, 0))) {
        m_pLocator = nullptr;
        return;
    }
    // The locator is hung under the parent's node, so the menu should be in the tree by now;
    // without a parent the locator hangs nowhere.
    if (BaseWindow* parent = GetParentWindow())
        if (IXResourceInstance* node = parent->GetMeshNode()) node->AttachChild(m_pLocator.get(), nullptr);
}

// Null before Init and when the locator could not be made, so callers have to check.
IXResourceInstance* ScrolledMenu::GetMeshNode() { return m_pLocator.get(); }

// Counts the rows that show when row f is the first. The sum is tested before a row is added, so
// the row that crosses the limit still counts: with 50 left after the margin and rows of 20, the
// sums 0, 20 and 40 pass and the answer is 3. An f at or past the end gives 0.
uint32_t ScrolledMenu::GetVisibleRowCount(uint32_t f)
{
    const uint32_t count = m_Items.GetCount();
    uint32_t rows = 0;
    float sum = 0.0f;
    for (uint32_t j = f; j < count && sum < m_fHeight - kVisibleMargin; ++j) {
        sum += m_Items[j]->m_fHeight;
        ++rows;
    }
    return rows;
}

// One past the last visible row. The count starts at m_uFirstVisible and stops at the last row, so
// the end does not pass the row count while the first visible row is in range.
uint32_t ScrolledMenu::GetVisibleEnd()
{
    return m_uFirstVisible + std::min(m_Items.GetCount(), GetVisibleRowCount(m_uFirstVisible));
}

uint32_t ScrolledMenu::FrameUpdate(uint32_t clock)
{
    GroupWindow::FrameUpdate(clock);
    if (m_Items.IsEmpty()) return 0;
    // The test looks at the selection from before the last move. With ten rows and four shown,
    // wrapping down from row 9 to row 0 leaves 9 against an end of 4, so all three indices go to
    // 0.
    if (m_uPreviousSelection >= GetVisibleEnd()) m_uPreviousSelection = m_uSelected = m_uFirstVisible = 0;
    // All rows are hidden first, so those that have scrolled out of the window need no separate
    // handling.
    for (BaseMenuItem* row : m_Items) row->m_bVisible = 0;
    const uint8_t visible = IsVisible() ? 1 : 0;
    // Rows are placed by their centres, from the menu's top edge downwards, with y = 0 at its
    // middle. In a menu 100 high with rows of 20, y starts at 50 and the first two rows land at 40
    // and 20.
    float y = m_fHeight / 2.0f;
    for (uint32_t j = m_uFirstVisible, end = GetVisibleEnd(); j < end; ++j) {
        BaseMenuItem* row = m_Items[j];
        const float half = row->GetRowHeight() / 2.0f;
        y -= half;
        row->m_bVisible = visible;
        row->m_Position = {0.0f, y, 0.0f};
        y -= half;
    }
    // FindEnabledRow takes this as the time of the next move.
    m_uLastFrameClock = clock;
    return 0;
}

// Finds the next enabled row in the given direction, wrapping at both ends, and records the old
// selection and the time of the move. The caller sets m_uSelected. The menu must have rows and the
// selection must be one of them, because the loop ends only on an enabled row or back at the
// start; when no other row is enabled, the answer is the row it started from.
uint32_t ScrolledMenu::FindEnabledRow(bool forwards)
{
    const uint32_t count = m_Items.GetCount();
    const uint32_t before = m_uSelected;
    m_uPreviousSelection = before;
    m_uLastMoveClock = m_uLastFrameClock;
    uint32_t n = before;
    do n = forwards ? (n + 1 == count ? 0 : n + 1) : (n == 0 ? count - 1 : n - 1);
    while (n != before && !m_Items[n]->m_bEnabled);
    return n;
}

void ScrolledMenu::MoveUp()
{
    const uint32_t count = m_Items.GetCount();
    if (count == 0) return;
    const uint32_t before = m_uSelected;
    const uint32_t n = m_uSelected = FindEnabledRow(false);
    const uint32_t shown = std::min(count, GetVisibleRowCount(m_uFirstVisible));
    // Stepping up from the first row wraps to the last, which can lie below the window. With ten
    // equal rows, four shown and the window at 0, row 9 makes the first visible row 10 - 4 = 6.
    if (n + 1 > m_uFirstVisible + shown) m_uFirstVisible = n + 1 - shown;
    // An ordinary step up past the top scrolls until the new row is the first.
    if (n < m_uFirstVisible) m_uFirstVisible = n;
    // Deselect has to come before Select: when the search comes back to the same row, that row
    // must end up selected.
    m_Items[before]->Deselect();
    m_Items[n]->Select();
    if (n != before) PlayCursorSelect();
}

void ScrolledMenu::MoveDown()
{
    const uint32_t count = m_Items.GetCount();
    if (count == 0) return;
    const uint32_t before = m_uSelected;
    const uint32_t n = m_uSelected = FindEnabledRow(true);
    // This covers the wrap from the last row to the top. It comes before the window is measured,
    // so the count below starts from the row that is now first.
    if (n < m_uFirstVisible) m_uFirstVisible = n;
    const uint32_t first = m_uFirstVisible;
    const uint32_t shown = std::min(count, GetVisibleRowCount(first));
    // One past the last visible row, at most the row count.
    const uint32_t end = std::min(first + shown, count);
    // With four equal rows shown from row 0, moving from row 3 to row 4 gives 5 > 4, and the first
    // visible row becomes 1.
    if (n + 1 > end) m_uFirstVisible = n + 1 - shown;
    m_Items[before]->Deselect();
    m_Items[n]->Select();
    // Unless the window holds a single row (its first and last rows the same).
    if (end != first + 1) PlayCursorSelect();
}

// Replaces the group's handler: the highlighted child still gets the event first, but then the
// selection moves instead of the group's RunPadAction.
void ScrolledMenu::HandlePadUp()
{
    DispatchPadEvent(kPadEventUp);
    MoveUp();
}

void ScrolledMenu::HandlePadDown()
{
    DispatchPadEvent(kPadEventDown);
    MoveDown();
}

// The number of steps in a page, judged by the height of row 0 alone. With 100 left after the
// margin and a first row of 30 it is 3. The menu must not be empty.
uint32_t ScrolledMenu::GetPageLength()
{
    // A row 0 without height, a menu under the margin or a quotient that is no number moves
    // nothing; more rows than the menu has would move no further.
    const float first = m_Items[0]->m_fHeight;
    // Written as a negated comparison so that a height that is no number is turned away too.
    if (!(first > 0.0f)) return 0;
    const float rows = (m_fHeight - kVisibleMargin) / first;
    if (!(rows >= 1.0f)) return 0;
    // The smaller value is taken while both are floats, since converting a quotient too large for
    // uint32_t, as a height of FLT_MAX can give, is undefined.
    return static_cast<uint32_t>(std::min(rows, static_cast<float>(m_Items.GetCount())));
}

void ScrolledMenu::HandlePadPageUp()
{
    const uint32_t count = m_Items.GetCount();
    // A menu whose rows all fit has no pages to turn.
    if (count == 0 || std::min(count, GetVisibleRowCount(m_uFirstVisible)) >= count) return;
    const uint32_t k = GetPageLength();
    // A page is a run of single steps, each with its own routed event and scrolling. The run stops
    // at row 0, from where one more step would wrap to the bottom.
    for (uint32_t made = 0; made < k && m_uSelected != 0; ++made) HandlePadUp();
}

void ScrolledMenu::HandlePadPageDown()
{
    const uint32_t count = m_Items.GetCount();
    if (count == 0 || std::min(count, GetVisibleRowCount(m_uFirstVisible)) >= count) return;
    const uint32_t k = GetPageLength();
    if (k == 0 || m_uSelected == count - 1) return;
    uint32_t made = 0;
    // At least one step is due here, as a zero page and a selection already on the last row have
    // returned above. Reaching the last row ends the run before it can wrap to the top.
    do {
        HandlePadDown();
        ++made;
    } while (made < k && m_uSelected != count - 1);
}

// Looks for a row to take the highlight, starting at the selection and wrapping round. With five
// rows and row 3 selected the order is 3, 4, 0, 1, 2.
BaseWindow* ScrolledMenu::FindLastSelectableChild()
{
    const uint32_t count = m_Items.GetCount();
    if (count == 0) return nullptr;
    // The selection can lie past the end after rows have gone, so it is held to the last row.
    const uint32_t from = std::min(m_uSelected, count - 1);
    for (uint32_t i = 0; i < count; ++i) {
        BaseMenuItem* row = m_Items[(from + i) % count];
        if (row->m_bEnabled) return row;
    }
    // With no row enabled the starting row is still answered, so only an empty menu gives null.
    return m_Items[from];
}

// ---- the add family

template <class T>
T* ScrolledMenu::Append(const QimPtr<T>& pRow)
{
    // A row that could not be made is kept out of the list, whose loops use each entry without a
    // check, and the null passes on to the caller.
    if (!pRow) return nullptr;
    m_Items.PushBack(pRow.get());
    return pRow.get();
}

// Colours a row with the next of four team colours. The counter moves only when a row is coloured,
// so other kinds of row do not break the cycle: the first four take colours 0 to 3 and the fifth
// takes 0 again.
void ScrolledMenu::Stripe(BaseMenuItem* pRow)
{
    if (!pRow || !m_bStriping) return;
    pRow->SetColour(FrontendLink::GetTeamColour(m_uStripeCounter % kStripeColours));
    ++m_uStripeCounter;
}

// Pulls an index past the last option back to it, writing through the caller's pointer: with 5
// options, 7 becomes 4. A null pointer or an empty option list changes nothing.
void ScrolledMenu::ClampOption(int32_t* pSelected, uint32_t count)
{
    if (pSelected && count != 0 && *pSelected >= static_cast<int32_t>(count)) *pSelected = static_cast<int32_t>(count - 1);
}

BaseMenuItem* ScrolledMenu::AddSpacer(const char* pId, float height)
{
    QimPtr<BaseMenuItem> row = static_cast<BaseMenuItem*>(CreateTaskObject(CLSID_BaseMenuItem));
    if (!row) return nullptr;
    row->m_Id = pId;
    row->m_fHeight = height;
    // The spacer is a bare row made by class id, so it is added to the children here; the other
    // add methods pass the menu to the row's own Create.
    AddChild(row);
    return Append(row);
}

TextMenuItem* ScrolledMenu::AddTextItem(const char* pId, const char* pTextKey, const QimPtr<FrontEndCallback>& pCross,
                                        float height)
{
    return AddTextItemSized(pId, pTextKey, pCross, height, 0.0f);
}

TextMenuItem* ScrolledMenu::AddTextItemSized(const char* pId, const char* pTextKey,
                                             const QimPtr<FrontEndCallback>& pCross, float height, float width)
{
    // Create takes the height before the width.
    TextMenuItem* row = Append(TextMenuItem::Create(pId, pTextKey, m_iItemStyle, this, height, width, 1.0f));
    if (!row) return nullptr;
    row->SetCrossCallback(pCross);
    Stripe(row);
    return row;
}

MultiTextMenuItem* ScrolledMenu::AddMultiTextItem(const char* pId, const MultiTextLine* pLines, uint32_t count,
                                                  const QimPtr<FrontEndCallback>& pCross,
                                                  const QimPtr<FrontEndCallback>& pTriangle, float width, float height)
{
    // The height goes before the width here, the reverse of this method's own parameters.
    MultiTextMenuItem* row = Append(MultiTextMenuItem::Create(pId, pLines, count, this, height, width, 1.0f));
    if (!row) return nullptr;
    row->SetCrossCallback(pCross);
    if (pTriangle) row->SetTriangleCallback(pTriangle);
    return row;
}

EditMenuItem* ScrolledMenu::AddEditItem(const char* pId, const char* pLabelKey, const char* pValueKey,
                                        const QimPtr<FrontEndCallback>& pCross, float width, float height)
{
    return AddEditItemSized(pId, pLabelKey, pValueKey, pCross, width, height, kLabelFraction, kLabelFraction);
}

EditMenuItem* ScrolledMenu::AddEditItemSized(const char* pId, const char* pLabelKey, const char* pValueKey,
                                             const QimPtr<FrontEndCallback>& pCross, float width, float height,
                                             float labelFraction, float valueFraction)
{
    EditMenuItem* row =
        Append(EditMenuItem::Create(pId, pLabelKey, pValueKey, this, width, height, labelFraction, valueFraction));
    if (row) row->SetCrossCallback(pCross);
    return row;
}

VolumeItem* ScrolledMenu::AddVolumeItem(const char* pId, const char* pLabelKey, int32_t* pVolume,
                                        const QimPtr<FrontEndCallback>& pCross, const QimPtr<FrontEndCallback>& pSide,
                                        float width, float height)
{
    VolumeItem* row = Append(VolumeItem::Create(pId, pLabelKey, pVolume, this, width));
    if (!row) return nullptr;
    row->SetCrossCallback(pCross);
    // One callback serves both directions, so it is told of a change whichever way the value
    // moves.
    row->SetLeftCallback(pSide);
    row->SetRightCallback(pSide);
    // The height is not among the values given to Create, so it is set on the finished row.
    row->m_fHeight = height;
    return row;
}

OptionMenuItem* ScrolledMenu::AddOptionItem(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                            uint32_t count, int32_t* pSelected, const QimPtr<FrontEndCallback>& pCross,
                                            const QimPtr<FrontEndCallback>& pSide, float width, float height,
                                            float labelFraction, float valueFraction, float arrowScale, int32_t lock)
{
    // The stored choice is brought into range before the row is built on it.
    ClampOption(pSelected, count);
    OptionMenuItem* row =
        Append(OptionMenuItem::Create(pId, pLabelKey, ppOptions, count, pSelected, this, static_cast<uint8_t>(lock),
                                      width, height, labelFraction, valueFraction, arrowScale));
    if (!row) return nullptr;
    row->SetCrossCallback(pCross);
    row->SetLeftCallback(pSide);
    row->SetRightCallback(pSide);
    return row;
}

// Splits the row between label and value by the label's measured width instead of by fixed
// fractions. The width is a divisor and must not be zero.
OptionMenuItem* ScrolledMenu::AddOptionItemFitted(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                                  uint32_t count, int32_t* pSelected,
                                                  const QimPtr<FrontEndCallback>& pCross,
                                                  const QimPtr<FrontEndCallback>& pSide, float width, float height,
                                                  float minLabelFraction, float maxLabelFraction, float rightMargin,
                                                  float arrowScale)
{
    ClampOption(pSelected, count);
    XString label = g_pTextMan ? g_pTextMan->FindText(pLabelKey) : XString();
    // A key without a text is measured as the key itself.
    if (label.IsEmpty()) label = pLabelKey;
    IXBaseResourceDescriptor* font = QimHelp::FindResourceDescriptor("Font");
    const float textWidth =
        font && font->GetKind() == kResourceText ? static_cast<XTextDescriptor*>(font)->GetTextWidth(label.c_str()) : 0.0f;
    // The text is measured at the row's height as its size, with one more height as space. A text
    // width of 3 in a row 200 wide and 20 high gives (60 + 20) / 200 = 0.4.
    float labelFraction = (textWidth * height + height) / width;
    // The upper bound is applied last, so it wins if the two bounds cross.
    labelFraction = std::min(std::max(labelFraction, minLabelFraction), maxLabelFraction);
    float valueFraction = 1.0f - (rightMargin / width + labelFraction);
    // A row with a cross callback gives up one more row height of width. Going on with the label
    // at 0.4 and a right margin of 10, the value gets 1 - (0.05 + 0.4) = 0.55, or 0.45 with the
    // callback.
    if (pCross) valueFraction -= height / width;
    OptionMenuItem* row = Append(OptionMenuItem::Create(pId, pLabelKey, ppOptions, count, pSelected, this, 0, width,
                                                        height, labelFraction, valueFraction, arrowScale));
    if (!row) return nullptr;
    row->SetCrossCallback(pCross);
    row->SetLeftCallback(pSide);
    row->SetRightCallback(pSide);
    return row;
}

JoinGameMenuItem* ScrolledMenu::AddJoinGameItem(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                                uint32_t count, int32_t option, int32_t* pSelected, bool enabled,
                                                int32_t maxPlayers, float width, float height,
                                                const QimPtr<FrontEndCallback>& pCallback)
{
    ClampOption(pSelected, count);
    return Append(JoinGameMenuItem::Create(pId, pLabelKey, ppOptions, static_cast<int32_t>(count), option, pSelected,
                                           this, enabled, maxPlayers, width, height, pCallback));
}

RemoveTeamMenuItem* ScrolledMenu::AddRemoveTeamItem(const char* pId, const char* pLabelKey, const char* pValueKey,
                                                    const QimPtr<FrontEndCallback>& pCallback, int32_t icons,
                                                    int32_t iconCount, float width, float height, float labelFraction,
                                                    float valueFraction)
{
    return Append(RemoveTeamMenuItem::Create(pId, pLabelKey, pValueKey, this, pCallback, icons, iconCount, width,
                                             height, labelFraction, valueFraction));
}

YesNoMenuItem* ScrolledMenu::AddYesNoItem(const char* pId, const char* pLabelKey,
                                          const QimPtr<FrontEndCallback>& pCallback, uint8_t value, float width,
                                          float height)
{
    return Append(YesNoMenuItem::Create(pId, pLabelKey, this, pCallback, value, width, height));
}

MeshMenuItem* ScrolledMenu::AddMeshItem(const char* pId, const char* pLabelKey, const char* const* ppMeshNames,
                                        uint32_t count, int32_t* pSelected, const QimPtr<FrontEndCallback>& pCross,
                                        const QimPtr<FrontEndCallback>& pSide, float width, float height,
                                        float arrowScale)
{
    // This vector holds the references until the method returns, so the plain pointers gathered
    // from it stay good during Create. Without a name array it is empty.
    std::vector<QimPtr<IXResourceInstance>> models(ppMeshNames ? count : 0);
    for (uint32_t i = 0; i < models.size(); ++i)
        QimHelp::CreateResourceInstance(ppMeshNames[i], models[i].Receive(), BaseMenuItem::kSceneFrontendText);
    std::vector<IXResourceInstance*> held(models.size());
    // The order of the names is kept, so an index means the same mesh in all three arrays.
    for (uint32_t i = 0; i < models.size(); ++i) held[i] = models[i].get();
    MeshMenuItem* row = Append(MeshMenuItem::Create(pId, pLabelKey, held.data(), static_cast<int32_t>(held.size()),
                                                    pSelected, this, width, height, arrowScale));
    if (!row) return nullptr;
    row->SetCrossCallback(pCross);
    row->SetLeftCallback(pSide);
    row->SetRightCallback(pSide);
    return row;
}

// ---- rows

void ScrolledMenu::RemoveItem(const char* pId)
{
    const uint32_t count = m_Items.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseMenuItem* row = m_Items[i];
        // Only the first row with the id is removed.
        if (!(row->m_Id == pId)) continue;
        m_Items.Erase(i);
        // count is from before the removal, so count - 2 is the new last row: of five rows four
        // remain and row 3 is selected. Removing the only row gives 0.
        m_uSelected = count <= 1 ? 0 : count - 2;
        // The row leaves the tree last and is not used afterwards, since this may let go of its
        // final reference.
        row->RemoveFromParent();
        return;
    }
}

// Works as RemoveItem does but matches the row itself, which also tells apart rows that share an
// id.
void ScrolledMenu::RemoveRow(const BaseMenuItem* pRow)
{
    const uint32_t count = m_Items.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseMenuItem* row = m_Items[i];
        if (row != pRow) continue;
        m_Items.Erase(i);
        m_uSelected = count <= 1 ? 0 : count - 2;
        row->RemoveFromParent();
        return;
    }
}

void ScrolledMenu::Clear()
{
    // The rows themselves go, whatever else among the children shares their ids.
    while (!m_Items.IsEmpty()) {
        BaseMenuItem* row = m_Items[0];
        // The list entry goes before the row leaves the tree, so the list does not name a row that
        // is gone.
        m_Items.Erase(0);
        row->RemoveFromParent();
    }
    m_uSelected = 0;
    m_uFirstVisible = 0;
}

// Moves the highlight along with the selection, taking it off the other windows first. An index
// out of range leaves both as they are.
void ScrolledMenu::SelectItem(uint32_t n)
{
    if (n >= m_Items.GetCount()) return;
    UnhighlightAll();
    m_uSelected = n;
    m_Items[n]->Highlight();
}

// Only records which row is selected, without touching the highlight or the scrolling. A row that
// is not in the menu changes nothing.
void ScrolledMenu::SetSelectedItem(BaseMenuItem* pItem)
{
    // The index is tested and then lowered, so the unsigned counter runs from the last row to 0
    // without wrapping inside the loop.
    for (uint32_t i = m_Items.GetCount(); i-- > 0;) {
        if (m_Items[i] == pItem) {
            m_uSelected = i;
            return;
        }
    }
}

float ScrolledMenu::GetWidestItemWidth()
{
    // FLT_MIN is the smallest normal positive float, so an empty menu answers practically zero.
    float widest = FLT_MIN;
    for (BaseMenuItem* row : m_Items) {
        float w = row->GetWidth();
        // A row with an active main hot spot needs extra room in proportion to its height: 6 for a
        // row 20 high.
        if (row->IsHotSpotActive(kMainHotSpot)) w += 0.3f * row->m_fHeight;
        widest = std::max(widest, w);
    }
    return widest;
}

// Adds up the rows in the current window only, so the answer depends on m_fHeight and the scroll
// position. The list box raises m_fHeight before asking in order to get the full content.
float ScrolledMenu::GetVisibleHeight()
{
    float height = 0.0f;
    for (uint32_t j = m_uFirstVisible, end = GetVisibleEnd(); j < end; ++j) height += m_Items[j]->GetRowHeight();
    return height;
}
