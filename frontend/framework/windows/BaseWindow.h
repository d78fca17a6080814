// The base of every front-end widget. A window is a task of the game task tree (a tick every
// 20 ms and a call every frame) and a node of a window tree with a parent and ordered
// children; it has a position in the 480 x 272 layout space (relative to its parent, y up), an
// id, three colours, four state flags, fifteen event callbacks and its touch regions (hot
// spots). Touches reach it through the screen's hit test of the tree; pad-style events
// (confirm, cancel, directions, pages) go to the highlighted window, and the directions move
// the highlight to the nearest selectable sibling that way. Whatever a window fires goes out
// as a pooled callback with its id and the value -1. Windows belong to no snapshot group.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/framework/FrontEndCallback.h"
#include "game/framework/BaseEntity.h"
#include "src/core/math/XMathVectors.h"
#include "src/core/text/XDynArray.h"

QIM_DECLARE_GUID(CLSID_BaseWindow);

class BaseScreen;
class BaseWindow;
struct IXResourceInstance;

// Hot spot 0 is a window's main tap region (it also takes the cross callback); 6 is its drag
// region, which counts as active without a callback and reports drags through OnDrag.
constexpr int32_t kMainHotSpot = 0;
constexpr int32_t kDragHotSpot = 6;

// One touch region of a window.
struct WindowHotSpot {
    uint8_t bEnabled = 1;  // only enabled hot spots are hit-tested and report presses
    uint8_t bTapped = 0;   // the finger was lifted over it after pressing it
    uint8_t bPressed = 0;  // the finger holds it
    XMath::XVector3f offset = {0.0f, 0.0f, 0.0f};  // its centre from the window's display position
    float fHalfWidth = 0.0f;
    float fHalfHeight = 0.0f;
    QimPtr<FrontEndCallback> pCallback;  // run by the screen on a tap
    BaseWindow* pOwner = nullptr;
    int32_t nId = 0;  // unique within the window
};

// The event callbacks of a window, in their order.
enum WindowCallback : uint32_t {
    kHintCallback,
    kUnhighlightCallback,
    kEnterCallback,
    kLeaveCallback,
    kLeftCallback,
    kRightCallback,
    kUpCallback,
    kDownCallback,
    kCircleCallback,
    kSquareCallback,
    kCrossCallback,
    kTriangleCallback,
    kPageUpCallback,
    kPageDownCallback,
    kExtraCallback,
    kWindowCallbackCount,
};

// The pad-style events, in the order of their handlers.
enum PadEvent : uint32_t {
    kPadEventEnter,
    kPadEventUp,
    kPadEventDown,
    kPadEventLeft,
    kPadEventRight,
    kPadEventPageUp,
    kPadEventPageDown,
    kPadEventExtra,
    kPadEventSquare,
    kPadEventCircle,
    kPadEventTriangle,
    kPadEventCross,
    kPadEventSpare,
    kPadEventCount,
};

class BaseWindow : public BaseEntity {
    QIM_DECLARE_CLASS(BaseWindow)
public:
    BaseWindow();
    ~BaseWindow();

    // 20, and nothing else.
    uint32_t Update(uint32_t) override { return 20; }
    // Keeps the clock; 0.
    uint32_t FrameUpdate(uint32_t clock) override;
    // Activation: clears the pad-button bits.
    void Init() override;
    // Deactivation, as the window leaves the tree: its hot spots and their callbacks go, the
    // queued callbacks aimed at it are dropped, and it leaves its parent's children.
    void Shutdown() override;

    // Selectable and visible.
    virtual bool IsSelectable();
    // Leaves the parent's children and the task tree (this window, whatever its id).
    virtual void RemoveFromParent();
    virtual void Show();
    virtual bool IsHighlighted();
    // Whether another child of the parent is selectable.
    virtual bool HasSelectableSibling();
    virtual void Select();
    virtual void Deselect();
    // Each routes its event (DispatchPadEvent) to the window's own action or on to the
    // children that hold the highlight.
    virtual void HandlePadEnter();
    virtual void HandlePadUp();
    virtual void HandlePadDown();
    virtual void HandlePadLeft();
    virtual void HandlePadRight();
    virtual void HandlePadPageUp();
    virtual void HandlePadPageDown();
    virtual void HandlePadExtra();
    virtual void HandlePadSquare();
    virtual void HandlePadCircle();
    virtual void HandlePadTriangle();
    virtual void HandlePadCross();
    virtual void HandlePadSpare();
    // The last child, in child order, that is selectable; null when none.
    virtual BaseWindow* FindLastSelectableChild();
    // The hot spot of this window alone under the point (x, y in layout units), or null; every
    // hot spot visited and not returned is offered to the screen with its distance.
    virtual WindowHotSpot* HitTest(BaseScreen* pScreen, float x, float y);
    // The node under which descendants hang their drawables: the first an ancestor answers;
    // null at the top.
    virtual IXResourceInstance* GetMeshNode();
    virtual void SetColour(const XMath::XColor4ub& colour);
    // A drag over the drag hot spot; nothing here.
    virtual void OnDrag(bool inside, bool first, float x, float y);
    // Sets or clears pad-button bit n (modulo 32) on the highlighted descendant.
    virtual void PressButton(uint32_t n);
    virtual void ReleaseButton(uint32_t n);
    // The parent's answer; false at the top.
    virtual bool IsInPopup();
    virtual bool HasChildren();
    // The first highlighted and visible descendant, depth first.
    virtual BaseWindow* FindHighlighted();
    virtual bool ContainsHighlight();
    virtual void Highlight();
    // Clears the flag, then fires the unhighlight callback.
    virtual void Unhighlight();
    // The highlight moves to the last selectable child; then the enter callback.
    virtual void OnEnter();
    // The highlight moves to the nearest selectable ancestor; then the leave callback.
    virtual void OnLeave();
    // The direction's callback, then a step of the highlight among the siblings.
    virtual void OnUp();
    virtual void OnDown();
    virtual void OnLeft();
    virtual void OnRight();
    virtual void OnSquare();
    virtual void OnCircle();
    virtual void OnTriangle();
    virtual void OnCross();
    virtual void OnSpare();
    virtual void OnPageUp();
    virtual void OnPageDown();
    virtual void OnExtra();

    // The tree. AddChild makes this window the child's parent, activates the child, adds it as
    // the last of this window's child tasks (the tree holds the reference), marks the tree
    // changed and appends it to the children; a child that has a parent already, or would
    // make a cycle, is refused.
    HRESULT AddChild(BaseWindow* pChild);
    // The first child with that id leaves the children and the task tree.
    void RemoveChildByName(const char* pName);
    // Depth first, pre-order, among the descendants (never this window itself).
    BaseWindow* FindWindow(const char* pName);
    uint32_t GetChildCount() const { return m_Children.GetCount(); }
    // Null when n, taken as unsigned, is not below the count.
    BaseWindow* GetChild(int32_t n) const;
    BaseWindow* GetParentWindow() const { return m_pParentWindow; }
    // This window and every ancestor both visible and on the shown page.
    bool IsVisible();
    // The position plus the display offset, from the parent.
    XMath::XVector3f GetDisplayPosition() const;
    XMath::XVector3f GetAbsoluteDisplayPosition() const;
    // The positions alone, summed up the ancestors (navigation ignores display offsets).
    XMath::XVector3f GetAbsolutePosition() const;
    // Unhighlight on this window and every descendant, pre-order.
    void UnhighlightAll();
    void MoveHighlight(BaseWindow* pTarget);
    // The first window, pre-order from this one, that contains the highlight.
    BaseWindow* FindHighlightContainer();
    // This window when highlighted, else the first such window below it.
    BaseWindow* FindHighlightedOrSelf();
    // The hot spot hit in this window's tree: a child's (the earlier child first) before this
    // window's own; the id of the window that owns it in *pOutId.
    WindowHotSpot* HitTestTree(BaseScreen* pScreen, float x, float y, XString* pOutId);
    // The window's own action when it holds the highlight and is visible; otherwise the same
    // event for each child that held the highlight when the event came.
    void DispatchPadEvent(PadEvent event);

    // The callback setters add a reference to the new one and let the old one go.
    void SetHintCallback(const QimPtr<FrontEndCallback>& p) { m_pCallbacks[kHintCallback] = p; }
    void SetUpCallback(const QimPtr<FrontEndCallback>& p) { m_pCallbacks[kUpCallback] = p; }
    void SetDownCallback(const QimPtr<FrontEndCallback>& p) { m_pCallbacks[kDownCallback] = p; }
    void SetLeftCallback(const QimPtr<FrontEndCallback>& p) { m_pCallbacks[kLeftCallback] = p; }
    void SetRightCallback(const QimPtr<FrontEndCallback>& p) { m_pCallbacks[kRightCallback] = p; }
    void SetCircleCallback(const QimPtr<FrontEndCallback>& p) { m_pCallbacks[kCircleCallback] = p; }
    void SetSquareCallback(const QimPtr<FrontEndCallback>& p) { m_pCallbacks[kSquareCallback] = p; }
    void SetTriangleCallback(const QimPtr<FrontEndCallback>& p) { m_pCallbacks[kTriangleCallback] = p; }
    // Also the callback of hot spot 0, when the window has one.
    void SetCrossCallback(const QimPtr<FrontEndCallback>& p);

    // Hot spots: each operation acts on the first hot spot with the id and answers false (or
    // changes nothing) when there is none. AddHotSpot overwrites that hot spot in place, or
    // appends one: enabled as given, neither tapped nor pressed, centred at (x, y) from the
    // display position, with half the width and height.
    void AddHotSpot(int32_t id, bool enabled, const QimPtr<FrontEndCallback>& pCallback, float x, float y, float width,
                    float height);
    bool EnableHotSpot(int32_t id, bool enabled);
    bool SetHotSpotCallback(int32_t id, const QimPtr<FrontEndCallback>& pCallback);
    bool SetHotSpotOffset(int32_t id, float x, float y);
    bool SetHotSpotPosition(int32_t id, float x, float y, float z);
    bool SetHotSpotWidth(int32_t id, float width);
    bool SetHotSpotHeight(int32_t id, float height);
    // The tapped flag, cleared.
    bool TakeHotSpotReleased(int32_t id);
    // Enabled, with a callback and pressed; the pressed flag is cleared unless kept.
    bool TakeHotSpotTap(int32_t id, bool keep);
    // Enabled, and either the drag region or with a callback.
    bool IsHotSpotActive(int32_t id);
    // Either the drag region or with a callback, enabled or not.
    bool HasHotSpotAction(int32_t id);
    bool HasActiveHotSpot();
    // The index in the list, or -1.
    int32_t FindHotSpotIndex(int32_t id);
    WindowHotSpot* FindHotSpot(int32_t id);
    const std::vector<WindowHotSpot>& GetHotSpots() const { return m_HotSpots; }

    uint8_t m_bSelectable = 0;  // takes the highlight through navigation
    uint8_t m_bEnabled = 1;     // the window and its subtree take part in hit testing
    uint8_t m_bHighlighted = 0;
    uint8_t m_bVisible = 1;
    XMath::XVector3f m_Position = {0.0f, 0.0f, 0.0f};
    XString m_Id;
    XMath::XVector3f m_DisplayOffset = {0.0f, 0.0f, 0.0f};
    XMath::XColor4ub m_NormalColour = {250, 250, 250, 255};
    XMath::XColor4ub m_SecondColour = {0, 0, 0, 255};  // the text shadow of text widgets
    XMath::XColor4ub m_DisabledColour = {255, 255, 255, 100};
    uint32_t m_uFrameClock = 0;
    // Widgets fill the callbacks that have no setter (unhighlight, enter, leave, pages, extra).
    QimPtr<FrontEndCallback> m_pCallbacks[kWindowCallbackCount];
    uint32_t m_uPadButtons = 0;  // bit n while pad button n is held on this window
    uint8_t m_bOnShownPage = 1;  // cleared by the screen on page children away from the shown page

protected:
    // The window's own action of the event (OnEnter, OnUp, ...).
    void RunPadAction(PadEvent event);
    // Fires the callback, when there is one, with the window's id and -1.
    void TriggerCallback(WindowCallback which);

private:
    // Moves the highlight to the nearest selectable sibling in the direction, if any.
    void Navigate(const XMath::XVector3f& direction);
    void ForgetChild(BaseWindow* pChild);

    BaseWindow* m_pParentWindow = nullptr;  // not counted
    std::vector<WindowHotSpot> m_HotSpots;
    XDynArray<BaseWindow*> m_Children;  // the task tree holds their references
};
