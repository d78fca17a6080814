/*
 * Keeps a tree of windows and routes input through it. Pad events go down from the window that
 * receives them to the highlighted one, whose On method triggers the matching callback and may
 * move the highlight to a sibling, a child or an ancestor. Touches go down through HitTestTree,
 * which looks for the hot spot under the point and offers near misses to the screen. Each window
 * is also a task under its parent's task, so m_Children, m_pParentWindow and the task tree have to
 * change together, as AddChild and the removal methods do.
 */
#include "frontend/framework/windows/BaseWindow.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "game/framework/TaskMan.h"

QIM_DEFINE_GUID(CLSID_BaseWindow, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x10);

QIM_BEGIN_INTERFACE_MAP(BaseWindow)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseWindow, BaseEntity, &CLSID_BaseWindow)

namespace {

using Handler = void (BaseWindow::*)();

// Each pad event's handler and the window's own action, by event.
constexpr Handler kPadHandlers[kPadEventCount] = {
    &BaseWindow::HandlePadEnter,    &BaseWindow::HandlePadUp,      &BaseWindow::HandlePadDown,
    &BaseWindow::HandlePadLeft,     &BaseWindow::HandlePadRight,   &BaseWindow::HandlePadPageUp,
    &BaseWindow::HandlePadPageDown, &BaseWindow::HandlePadExtra,   &BaseWindow::HandlePadSquare,
    &BaseWindow::HandlePadCircle,   &BaseWindow::HandlePadTriangle, &BaseWindow::HandlePadCross,
    &BaseWindow::HandlePadSpare,
};
// Both tables are indexed by the PadEvent value, so a new event needs its entry at the same place
// in each. The handlers pass an event down the tree; the actions carry it out on the highlighted
// window.
constexpr Handler kPadActions[kPadEventCount] = {
    &BaseWindow::OnEnter,  &BaseWindow::OnUp,     &BaseWindow::OnDown,     &BaseWindow::OnLeft, &BaseWindow::OnRight,
    &BaseWindow::OnPageUp, &BaseWindow::OnPageDown, &BaseWindow::OnExtra, &BaseWindow::OnSquare, &BaseWindow::OnCircle,
    &BaseWindow::OnTriangle, &BaseWindow::OnCross, &BaseWindow::OnSpare,
};

// The cosine of 45 degrees: navigation looks within 45 degrees either side of its direction.
constexpr float kNavigationCone = 0.70710677f;

XMath::XVector3f Sum(const XMath::XVector3f& a, const XMath::XVector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The nearest selectable child of the parent, other than the mover, that lies within the cone
// of the direction from the mover; of two at the same distance the earlier child.
BaseWindow* FindNeighbour(BaseWindow* pParent, BaseWindow* pMover, const XMath::XVector3f& direction)
{
    // Navigation measures between plain positions. Display offsets, which hit testing does follow,
    // have no influence on which neighbour is chosen.
    const XMath::XVector3f from = pMover->GetAbsolutePosition();
    float best = FLT_MAX;
    BaseWindow* found = nullptr;
    for (uint32_t i = 0; i < pParent->GetChildCount(); ++i) {
        BaseWindow* child = pParent->GetChild(static_cast<int32_t>(i));
        if (child == pMover) continue;
        const XMath::XVector3f to = child->GetAbsolutePosition();
        const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // A child at the mover's own position has distance 0 and no direction, and would divide by
        // zero below. The strict comparison with best keeps the earlier child on a tie.
        if (!(d > 0.0f && d < best)) continue;
        // The cosine of the angle between the child and the direction. Going up, a child offset by
        // (30, 40) is 50 away and gives 0.8, so it qualifies; one offset by (40, 30) gives 0.6 and
        // is passed over.
        if ((dx / d) * direction.x + (dy / d) * direction.y + (dz / d) * direction.z <= kNavigationCone) continue;
        if (!child->IsSelectable()) continue;
        // Taken over only after every test has passed, so a nearer child that cannot be selected
        // does not hide a farther one that can.
        best = d;
        found = child;
    }
    return found;
}

}  // namespace

BaseWindow::BaseWindow()
{
    m_uGroups = 0;
    m_Children.Grow(4);
}

BaseWindow::~BaseWindow()
{
    // A window that never joined the tree goes without a deactivation.
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->DropCallbacksAimedAt(this);
    // Children that outlive it (someone else still holds them) must not point back.
    for (BaseWindow* child : m_Children) child->m_pParentWindow = nullptr;
}

uint32_t BaseWindow::FrameUpdate(uint32_t clock)
{
    m_uFrameClock = clock;
    return 0;
}

// AddChild calls this when the parent is already set, but before the window has joined the task
// tree or its parent's child list.
void BaseWindow::Init() { m_uPadButtons = 0; }

void BaseWindow::Shutdown()
{
    m_HotSpots.clear();
    if (FrontendMan* frontend = FrontendMan::GetInstance()) frontend->DropCallbacksAimedAt(this);
    // The children left before it (the tree shuts the deepest tasks down first).
    if (m_pParentWindow) {
        // A window already taken off the list, as RemoveFromParent does it, is simply not found
        // again here.
        m_pParentWindow->ForgetChild(this);
        m_pParentWindow = nullptr;
    }
    BaseEntity::Shutdown();
}

bool BaseWindow::IsSelectable() { return m_bSelectable && IsVisible(); }

void BaseWindow::RemoveFromParent()
{
    BaseWindow* parent = m_pParentWindow;
    if (!parent) return;
    // The child list and the task tree both let go of the window below; this reference keeps it
    // alive until the method is done.
    const QimPtr<BaseWindow> hold(this);
    parent->ForgetChild(this);
    if (g_pTaskMan) g_pTaskMan->RemoveTask(parent, this);
}

// Sets this window's own flag only. IsVisible stays false while an ancestor is hidden or off the
// shown page.
void BaseWindow::Show() { m_bVisible = 1; }

bool BaseWindow::IsHighlighted() { return m_bHighlighted != 0; }

bool BaseWindow::HasSelectableSibling()
{
    if (!m_pParentWindow) return false;
    for (BaseWindow* sibling : m_pParentWindow->m_Children)
        if (sibling != this && sibling->IsSelectable()) return true;
    return false;
}

void BaseWindow::Select() { Highlight(); }
void BaseWindow::Deselect() { Unhighlight(); }

// Each handler only names its event. For an up press on the root, DispatchPadEvent calls
// HandlePadUp on the child that holds the highlight, and so on down, until the highlighted window
// runs OnUp.
void BaseWindow::HandlePadEnter() { DispatchPadEvent(kPadEventEnter); }
void BaseWindow::HandlePadUp() { DispatchPadEvent(kPadEventUp); }
void BaseWindow::HandlePadDown() { DispatchPadEvent(kPadEventDown); }
void BaseWindow::HandlePadLeft() { DispatchPadEvent(kPadEventLeft); }
void BaseWindow::HandlePadRight() { DispatchPadEvent(kPadEventRight); }
void BaseWindow::HandlePadPageUp() { DispatchPadEvent(kPadEventPageUp); }
void BaseWindow::HandlePadPageDown() { DispatchPadEvent(kPadEventPageDown); }
void BaseWindow::HandlePadExtra() { DispatchPadEvent(kPadEventExtra); }
void BaseWindow::HandlePadSquare() { DispatchPadEvent(kPadEventSquare); }
void BaseWindow::HandlePadCircle() { DispatchPadEvent(kPadEventCircle); }
void BaseWindow::HandlePadTriangle() { DispatchPadEvent(kPadEventTriangle); }
void BaseWindow::HandlePadCross() { DispatchPadEvent(kPadEventCross); }
void BaseWindow::HandlePadSpare() { DispatchPadEvent(kPadEventSpare); }

BaseWindow* BaseWindow::FindLastSelectableChild()
{
    // Counts down without letting the unsigned index wrap: three children are tried as 2, 1, 0,
    // and an empty list ends at once. Grandchildren are not looked at.
    for (uint32_t i = m_Children.GetCount(); i-- > 0;)
        if (m_Children[i]->IsSelectable()) return m_Children[i];
    return nullptr;
}

// Returns the hit among this window's own spots. Spots are tried from the last added to the first,
// so a later spot wins where two overlap.
WindowHotSpot* BaseWindow::HitTest(BaseScreen* pScreen, float x, float y)
{
    if (!m_bEnabled) return nullptr;
    const XMath::XVector3f at = GetAbsoluteDisplayPosition();
    for (size_t i = m_HotSpots.size(); i-- > 0;) {
        WindowHotSpot& spot = m_HotSpots[i];
        if (!spot.bEnabled || (!spot.pCallback && spot.nId != kDragHotSpot)) continue;
        // The offset leads to the centre of the spot. With the window displayed at (100, 50), an
        // offset of (10, 0) and a size of 40 by 20 cover x from 90 to 130 and y from 40 to 60.
        const float cx = at.x + spot.offset.x, cy = at.y + spot.offset.y;
        const float left = cx - spot.fHalfWidth, right = cx + spot.fHalfWidth;
        const float bottom = cy - spot.fHalfHeight, top = cy + spot.fHalfHeight;
        const bool inside = x >= left && x <= right && y >= bottom && y <= top;
        // A drag region without a callback is never the hit, only an offer at distance 0.
        if (inside && spot.pCallback) return &spot;
        // Clamping gives the point of the rectangle nearest to the touch. For the rectangle from
        // 90 to 130 and 40 to 60, a touch at (136, 68) is off by 6 and 8, so it is offered at
        // distance 10. std::clamp needs ordered bounds, so the half sizes must not be negative.
        const float dx = x - std::clamp(x, left, right), dy = y - std::clamp(y, bottom, top);
        if (pScreen) pScreen->OfferNearestHotSpot(&spot, m_Id, std::sqrt(dx * dx + dy * dy));
    }
    return nullptr;
}

// A plain window has no node of its own and asks upwards; the answer is null if no ancestor
// supplies one.
IXResourceInstance* BaseWindow::GetMeshNode() { return m_pParentWindow ? m_pParentWindow->GetMeshNode() : nullptr; }

void BaseWindow::SetColour(const XMath::XColor4ub& colour) { m_NormalColour = colour; }

void BaseWindow::OnDrag(bool, bool, float, float) {}

// The button goes to the first visible highlighted window below this one, or to all children if
// there is none. This window's own highlight is not considered. Numbers wrap at 32, so button 33
// sets bit 1.
void BaseWindow::PressButton(uint32_t n)
{
    if (ContainsHighlight()) {
        if (BaseWindow* highlighted = FindHighlighted()) {
            highlighted->m_uPadButtons |= 1u << (n % 32);
            return;
        }
    }
    for (BaseWindow* child : m_Children) child->PressButton(n);
}

void BaseWindow::ReleaseButton(uint32_t n)
{
    if (ContainsHighlight()) {
        if (BaseWindow* highlighted = FindHighlighted()) {
            highlighted->m_uPadButtons &= ~(1u << (n % 32));
            return;
        }
    }
    for (BaseWindow* child : m_Children) child->ReleaseButton(n);
}

bool BaseWindow::IsInPopup() { return m_pParentWindow && m_pParentWindow->IsInPopup(); }

bool BaseWindow::HasChildren() { return !m_Children.IsEmpty(); }

// Searches depth first below this window, never the window itself. Hidden windows are passed over,
// so a result is visible.
BaseWindow* BaseWindow::FindHighlighted()
{
    for (BaseWindow* child : m_Children) {
        if (child->IsHighlighted() && child->IsVisible()) return child;
        if (BaseWindow* below = child->FindHighlighted()) return below;
    }
    return nullptr;
}

bool BaseWindow::ContainsHighlight()
{
    if (FindHighlighted()) return true;
    for (BaseWindow* child : m_Children)
        if (child->ContainsHighlight()) return true;
    return false;
}

void BaseWindow::Highlight() { m_bHighlighted = 1; }

// The flag is cleared first, so the callback already finds the window unhighlighted. The callback
// also runs if there was no highlight, which means UnhighlightAll triggers it throughout the
// subtree.
void BaseWindow::Unhighlight()
{
    m_bHighlighted = 0;
    TriggerCallback(kUnhighlightCallback);
}

// Entering a window with children hands the highlight to the last selectable one; with none
// selectable it stays here. The enter callback runs in either case.
void BaseWindow::OnEnter()
{
    if (HasChildren()) {
        if (BaseWindow* child = FindLastSelectableChild()) {
            Deselect();
            child->Select();
        }
    }
    TriggerCallback(kEnterCallback);
}

void BaseWindow::OnLeave()
{
    // Ancestors that cannot be selected are skipped. If none can take the highlight it stays on
    // this window, and the leave callback still runs.
    for (BaseWindow* ancestor = m_pParentWindow; ancestor; ancestor = ancestor->m_pParentWindow) {
        if (ancestor->IsSelectable()) {
            ancestor->Select();
            Deselect();
            break;
        }
    }
    TriggerCallback(kLeaveCallback);
}

void BaseWindow::OnUp()
{
    // The callback comes before the move, so it runs while the highlight is still on this window.
    // The other three directions keep the same order.
    TriggerCallback(kUpCallback);
    Navigate({0.0f, 1.0f, 0.0f});
}

void BaseWindow::OnDown()
{
    TriggerCallback(kDownCallback);
    Navigate({0.0f, -1.0f, 0.0f});
}

void BaseWindow::OnLeft()
{
    TriggerCallback(kLeftCallback);
    Navigate({-1.0f, 0.0f, 0.0f});
}

void BaseWindow::OnRight()
{
    TriggerCallback(kRightCallback);
    Navigate({1.0f, 0.0f, 0.0f});
}

void BaseWindow::OnSquare() { TriggerCallback(kSquareCallback); }
void BaseWindow::OnCircle() { TriggerCallback(kCircleCallback); }
void BaseWindow::OnTriangle() { TriggerCallback(kTriangleCallback); }
void BaseWindow::OnCross() { TriggerCallback(kCrossCallback); }
void BaseWindow::OnSpare() {}
void BaseWindow::OnPageUp() { TriggerCallback(kPageUpCallback); }
void BaseWindow::OnPageDown() { TriggerCallback(kPageDownCallback); }
void BaseWindow::OnExtra() { TriggerCallback(kExtraCallback); }

HRESULT BaseWindow::AddChild(BaseWindow* pChild)
{
    if (!pChild) return E_POINTER;
    if (!g_pTaskMan) return E_FAIL;
    // A window has one parent at most; one that is already in a tree, by window or by task, has to
    // leave it first.
    if (pChild->m_pParentWindow || pChild->GetParent()) return E_INVALIDARG;
    // Set before Init so that the child can reach its ancestors from there, and taken back if the
    // task cannot be added.
    pChild->m_pParentWindow = this;
    pChild->Init();
    const HRESULT hr = g_pTaskMan->AddTask(this, pChild);
    if (QIM_FAILED(hr)) {
        pChild->m_pParentWindow = nullptr;
        return hr;
    }
    g_pTaskMan->m_bTreeChanged = 1;
    // Listed only after the task has joined, so a failed add leaves the child list as it was.
    m_Children.PushBack(pChild);
    return S_OK;
}

// Looks at direct children only and removes the first with that name; others of the same name
// stay.
void BaseWindow::RemoveChildByName(const char* pName)
{
    if (!pName) return;
    for (uint32_t i = 0; i < m_Children.GetCount(); ++i) {
        BaseWindow* child = m_Children[i];
        if (child->m_Id == pName) {
            // Keeps the child alive between leaving the list and leaving the task tree.
            const QimPtr<BaseWindow> hold(child);
            m_Children.Erase(i);
            if (g_pTaskMan) g_pTaskMan->RemoveTask(this, child);
            return;
        }
    }
}

// Searches each child's subtree before the next child and never compares this window's own name.
// If the first child contains an X and the second child is itself called X, the one inside the
// first is returned.
BaseWindow* BaseWindow::FindWindow(const char* pName)
{
    if (!pName) return nullptr;
    for (BaseWindow* child : m_Children) {
        if (child->m_Id == pName) return child;
        if (BaseWindow* below = child->FindWindow(pName)) return below;
    }
    return nullptr;
}

BaseWindow* BaseWindow::GetChild(int32_t n) const
{
    // The cast turns a negative index into a huge one, so -1 becomes 4294967295 and fails the same
    // bound check.
    return static_cast<uint32_t>(n) < m_Children.GetCount() ? m_Children[static_cast<uint32_t>(n)] : nullptr;
}

bool BaseWindow::IsVisible()
{
    for (const BaseWindow* w = this; w; w = w->m_pParentWindow)
        if (!w->m_bVisible || !w->m_bOnShownPage) return false;
    return true;
}

XMath::XVector3f BaseWindow::GetDisplayPosition() const { return Sum(m_Position, m_DisplayOffset); }

// The display offsets of all ancestors count. A child at (10, 20) in a parent at (100, 50) that is
// shifted by (5, 0) is displayed at (115, 70), while GetAbsolutePosition gives (110, 70).
XMath::XVector3f BaseWindow::GetAbsoluteDisplayPosition() const
{
    XMath::XVector3f at = {0.0f, 0.0f, 0.0f};
    for (const BaseWindow* w = this; w; w = w->m_pParentWindow) at = Sum(at, w->GetDisplayPosition());
    return at;
}

XMath::XVector3f BaseWindow::GetAbsolutePosition() const
{
    XMath::XVector3f at = {0.0f, 0.0f, 0.0f};
    for (const BaseWindow* w = this; w; w = w->m_pParentWindow) at = Sum(at, w->m_Position);
    return at;
}

void BaseWindow::UnhighlightAll()
{
    Unhighlight();
    for (BaseWindow* child : m_Children) child->UnhighlightAll();
}

// Clears the first visible highlight below this window. A null target leaves it at that, and a
// given target is selected without asking IsSelectable.
void BaseWindow::MoveHighlight(BaseWindow* pTarget)
{
    if (BaseWindow* highlighted = FindHighlighted()) highlighted->Deselect();
    if (pTarget) pTarget->Select();
}

BaseWindow* BaseWindow::FindHighlightContainer()
{
    if (ContainsHighlight()) return this;
    for (BaseWindow* child : m_Children)
        if (BaseWindow* found = child->FindHighlightContainer()) return found;
    return nullptr;
}

// Unlike FindHighlighted this begins with the window itself and ignores visibility, so it can
// return a hidden window.
BaseWindow* BaseWindow::FindHighlightedOrSelf()
{
    if (IsHighlighted()) return this;
    for (BaseWindow* child : m_Children)
        if (BaseWindow* found = child->FindHighlightedOrSelf()) return found;
    return nullptr;
}

WindowHotSpot* BaseWindow::HitTestTree(BaseScreen* pScreen, float x, float y, XString* pOutId)
{
    // A disabled window hides its whole subtree.
    if (!m_bEnabled) return nullptr;
    // Run before the children although their hits take precedence, so that this window's near
    // misses reach the screen even when a child is hit.
    WindowHotSpot* own = HitTest(pScreen, x, y);
    for (uint32_t i = 0; i < m_Children.GetCount(); ++i)
        if (WindowHotSpot* hit = m_Children[i]->HitTestTree(pScreen, x, y, pOutId)) return hit;
    // Reached only if no child was hit, so the id of a hit window survives on the way up. With no
    // hit at all each parent overwrites its children's ids, and the id of the window the search
    // began at remains.
    if (pOutId) *pOutId = m_Id;
    return own;
}

void BaseWindow::DispatchPadEvent(PadEvent event)
{
    if (IsHighlighted() && IsVisible()) {
        RunPadAction(event);
        return;
    }
    // Chosen before any of them acts: a highlight that the event moves on to a later sibling
    // does not take the same event again.
    std::vector<QimPtr<BaseWindow>> holders;
    for (BaseWindow* child : m_Children)
        if (child->FindHighlightedOrSelf()) holders.emplace_back(child);
    const Handler handler = kPadHandlers[event];
    // The held references keep every chosen child alive even if an earlier handler removes it from
    // the tree.
    for (const QimPtr<BaseWindow>& child : holders) (child.get()->*handler)();
}

void BaseWindow::SetCrossCallback(const QimPtr<FrontEndCallback>& p)
{
    m_pCallbacks[kCrossCallback] = p;
    // Keeps a touch on the main spot and the cross button doing the same thing. Only an existing
    // spot is updated; one added later has the callback passed to AddHotSpot.
    if (WindowHotSpot* main = FindHotSpot(kMainHotSpot)) main->pCallback = p;
}

void BaseWindow::AddHotSpot(int32_t id, bool enabled, const QimPtr<FrontEndCallback>& pCallback, float x, float y,
                            float width, float height)
{
    WindowHotSpot* spot = FindHotSpot(id);
    // A known id is overwritten in place and keeps its rank in the hit order. A new one may make
    // the vector move its elements, so spot pointers taken earlier must not be used afterwards.
    if (!spot) spot = &m_HotSpots.emplace_back();
    spot->bEnabled = enabled ? 1 : 0;
    spot->bTapped = 0;
    spot->bPressed = 0;
    spot->offset = {x, y, 0.0f};
    spot->fHalfWidth = width / 2.0f;
    spot->fHalfHeight = height / 2.0f;
    spot->pCallback = pCallback;
    spot->pOwner = this;
    spot->nId = id;
}

bool BaseWindow::EnableHotSpot(int32_t id, bool enabled)
{
    WindowHotSpot* spot = FindHotSpot(id);
    if (spot) spot->bEnabled = enabled ? 1 : 0;
    return spot != nullptr;
}

bool BaseWindow::SetHotSpotCallback(int32_t id, const QimPtr<FrontEndCallback>& pCallback)
{
    WindowHotSpot* spot = FindHotSpot(id);
    if (spot) spot->pCallback = pCallback;
    return spot != nullptr;
}

// Also resets the z offset to 0; SetHotSpotPosition is the one to use when z matters.
bool BaseWindow::SetHotSpotOffset(int32_t id, float x, float y) { return SetHotSpotPosition(id, x, y, 0.0f); }

bool BaseWindow::SetHotSpotPosition(int32_t id, float x, float y, float z)
{
    WindowHotSpot* spot = FindHotSpot(id);
    if (spot) spot->offset = {x, y, z};
    return spot != nullptr;
}

bool BaseWindow::SetHotSpotWidth(int32_t id, float width)
{
    WindowHotSpot* spot = FindHotSpot(id);
    if (spot) spot->fHalfWidth = width / 2.0f;
    return spot != nullptr;
}

bool BaseWindow::SetHotSpotHeight(int32_t id, float height)
{
    WindowHotSpot* spot = FindHotSpot(id);
    if (spot) spot->fHalfHeight = height / 2.0f;
    return spot != nullptr;
}

// Reads and clears bTapped, so a second call gives false until the flag is set again. Whether the
// spot is enabled plays no part.
bool BaseWindow::TakeHotSpotReleased(int32_t id)
{
    WindowHotSpot* spot = FindHotSpot(id);
    if (!spot) return false;
    const bool tapped = spot->bTapped != 0;
    spot->bTapped = 0;
    return tapped;
}

bool BaseWindow::TakeHotSpotTap(int32_t id, bool keep)
{
    WindowHotSpot* spot = FindHotSpot(id);
    // Works on bPressed, and only for an enabled spot with a callback. A refused call leaves the
    // flag set, so the press can still be taken once the spot is enabled.
    if (!spot || !spot->bEnabled || !spot->pCallback || !spot->bPressed) return false;
    if (!keep) spot->bPressed = 0;
    return true;
}

bool BaseWindow::IsHotSpotActive(int32_t id)
{
    WindowHotSpot* spot = FindHotSpot(id);
    return spot && spot->bEnabled && (spot->nId == kDragHotSpot || spot->pCallback);
}

// Unlike IsHotSpotActive this leaves the enabled flag out, so a disabled spot still counts as
// having an action.
bool BaseWindow::HasHotSpotAction(int32_t id)
{
    WindowHotSpot* spot = FindHotSpot(id);
    return spot && (spot->nId == kDragHotSpot || spot->pCallback);
}

bool BaseWindow::HasActiveHotSpot()
{
    return std::any_of(m_HotSpots.begin(), m_HotSpots.end(),
                       [](const WindowHotSpot& s) { return s.pCallback || s.nId == kDragHotSpot; });
}

// Ids are unique within a window because AddHotSpot reuses an existing entry, so the first match
// is the only one.
int32_t BaseWindow::FindHotSpotIndex(int32_t id)
{
    for (size_t i = 0; i < m_HotSpots.size(); ++i)
        if (m_HotSpots[i].nId == id) return static_cast<int32_t>(i);
    return -1;
}

WindowHotSpot* BaseWindow::FindHotSpot(int32_t id)
{
    const int32_t i = FindHotSpotIndex(id);
    return i < 0 ? nullptr : &m_HotSpots[static_cast<size_t>(i)];
}

void BaseWindow::RunPadAction(PadEvent event)
{
    const Handler action = kPadActions[event];
    (this->*action)();
}

void BaseWindow::TriggerCallback(WindowCallback which)
{
    if (m_pCallbacks[which]) m_pCallbacks[which]->Trigger(m_Id, -1);
}

void BaseWindow::Navigate(const XMath::XVector3f& direction)
{
    // Only siblings are candidates, so a window without a parent has nowhere to go. If no
    // neighbour lies in the direction, the highlight stays.
    if (!m_pParentWindow) return;
    if (BaseWindow* neighbour = FindNeighbour(m_pParentWindow, this, direction)) {
        Deselect();
        neighbour->Select();
    }
}

// Changes the list alone; the child's parent pointer and its place in the task tree are left to
// the caller. A child that is not listed is ignored.
void BaseWindow::ForgetChild(BaseWindow* pChild)
{
    for (uint32_t i = 0; i < m_Children.GetCount(); ++i) {
        if (m_Children[i] == pChild) {
            m_Children.Erase(i);
            return;
        }
    }
}
