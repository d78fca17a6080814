/*
 * Runs a front-end screen: it makes the screen and its two root windows, places content on pages
 * side by side, and turns touches into presses, page drags and dot taps. Fixed content goes under
 * the overlay root and paged content under the page root, so Init must have made them before
 * content is added. HandleTouch keeps the finger, drag offset and pressed hot spot in members;
 * FrameUpdate uses the offset to turn the page and let it glide to rest. Page changes go through
 * ShowPage, which flags the dots for redrawing in the next FrameUpdate.
 */
#include "frontend/framework/BaseScreen.h"

#include <cmath>

#include "frontend/framework/FrontEndParserMan.h"
#include "frontend/framework/FrontendGame.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/popups/SaveGameUI.h"
#include "game/framework/TaskMan.h"
#include "src/app/resources/XSpriteSetDescriptor.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_BaseScreen, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x32);

QIM_BEGIN_INTERFACE_MAP(BaseScreen)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseScreen, BaseEntity, &CLSID_BaseScreen)

namespace {

constexpr int32_t kSceneFrontendText = 23;
constexpr uint32_t kButtonTexture = 128;
// UpdateButton picks entry 1 or 2 by the button's style and passes a fixed count of three, so both
// tables must keep their order and length.
const StaticGraphics::Frame kBackFrames[] = {{0, 0, 1, 1}, {2, 5, 43, 43}, {49, 4, 49, 44}};
const StaticGraphics::Frame kForwardFrames[] = {{0, 0, 1, 1}, {3, 53, 43, 37}, {55, 49, 48, 48}};
constexpr float kButtonHeight = 36.0f;
constexpr XMath::XVector3f kBackAt = {-235.0f, -99.0f, 0.0f};
constexpr XMath::XVector3f kForwardAt = {235.0f, -99.0f, 0.0f};
constexpr XMath::XVector3f kSliderAt = {240.0f, 21.0f, 0.0f};
constexpr XMath::XColor4ub kCurrentDot = {255, 255, 255, 220};
constexpr XMath::XColor4ub kOtherDot = {255, 255, 255, 100};

// Up to ten pages the dots are big and far apart; from eleven small, close and a little lower.
float DotSpacing(uint32_t pages) { return pages <= 10 ? 28.0f : 11.2f; }
float DotSize(uint32_t pages) { return pages <= 10 ? 7.0f : 4.0f; }
float DotY(uint32_t pages) { return pages <= 10 ? 0.0f : -2.0f; }
float DotX(uint32_t i, uint32_t pages)
{
    // Centres the row of dots on 0: three pages give -28, 0 and 28, two give -14 and 14. A count
    // of 0 would wrap in the unsigned subtraction; the callers return early for one page or none.
    return (static_cast<float>(i) - static_cast<float>(pages - 1) / 2.0f) * DotSpacing(pages);
}

// The record of a screen without arguments: its class id.
class ClassRecord : public FrontendMan::ScreenStack {
public:
    ClassRecord(const GUID& clsid, const char* pName) : ScreenStack(pName), m_ClassId(clsid) {}
    // Each call makes a new screen; the record keeps no pointer to it.
    void Create() override { BaseScreen::CreateScreen(m_ClassId, name); }

private:
    GUID m_ClassId;
};

}  // namespace

BaseScreen::BaseScreen()
{
    if (g_pFrontendMan) g_pFrontendMan->SetMenuActive(true);
}

BaseScreen::~BaseScreen()
{
    // The storage UI may still refer to this screen, so it is told before the object goes.
    if (SaveGameUI* storage = SaveGameUI::GetInstance()) storage->ForgetScreen(this);
    if (g_pFrontendMan) g_pFrontendMan->SetMenuActive(false);
}

void BaseScreen::ScreenStackPushT(const GUID& clsid, const char* pName, bool show)
{
    FrontendMan* frontend = g_pFrontendMan;
    // A refused push shows nothing. With show false the record waits on the stack until
    // ShowTopScreen is called.
    if (!frontend || !frontend->PushScreen(std::make_unique<ClassRecord>(clsid, pName))) return;
    if (show) frontend->ShowTopScreen();
}

// Clears the current screen, makes the new one, names it, lets prepare set it up, then runs Init
// and adds it to the task tree. prepare must come before Init, which reads m_nLayout; a layout of
// -1 means none.
BaseScreen* BaseScreen::CreateScreen(const GUID& clsid, const XString& name,
                                     const std::function<void(BaseScreen*)>& prepare)
{
    FrontendMan* frontend = g_pFrontendMan;
    if (!frontend) return nullptr;
    // Runs before the new screen is constructed. An old screen destroyed later would switch the
    // menu off again after the new constructor switched it on.
    frontend->ClearCurrentScreen();
    // A record pushed by name alone makes the screen class of that name once the game has one.
    const GUID* made = &clsid;
    // The lookup happens for the base class id alone. A name without a class, or one whose class
    // does not derive from BaseScreen, leaves the base class in use.
    if (clsid == CLSID_BaseScreen)
        if (const QimClass* named = QimClass::FindByName(name.c_str(), 0);
            named && named != BaseScreen::GetClassObject() && ClassDerivesFrom(named, BaseScreen::GetClassObject()))
            made = named->GetClassId();
    QimPtr<TaskObject> task = CreateTaskObject(*made);
    // The class is checked before the cast below. On failure the previous screen has already been
    // cleared, so the caller gets null and no screen is current.
    if (!task || !ClassDerivesFrom(task->GetClass(), BaseScreen::GetClassObject())) {
        WriteDebugOutputF("BaseScreen: the screen \"%s\" could not be made\n", name.c_str());
        return nullptr;
    }
    BaseScreen* screen = static_cast<BaseScreen*>(task.get());
    screen->m_Name = name;
    if (prepare) prepare(screen);
    screen->Init();
    if (g_pTaskMan) g_pTaskMan->AddTask(frontend, screen);
    return screen;
}

void BaseScreen::Init()
{
    for (QimPtr<RootWindow>* root : {&m_pOverlayRoot, &m_pPageRoot}) {
        *root = static_cast<RootWindow*>(CreateTaskObject(CLSID_RootWindow));
        // A root that cannot be made stays null; input, paging and buttons test for that before
        // using it.
        if (!*root) continue;
        (*root)->Init();
        if (g_pTaskMan) g_pTaskMan->AddTask(this, root->get());
    }
    // The layout is the content of page 0, as every screen that reads one places it.
    if (m_nLayout != -1 && g_pFrontEndParserMan && m_pPageRoot) g_pFrontEndParserMan->BuildLayout(m_nLayout, m_pPageRoot);
}

void BaseScreen::SetPageVisible(uint32_t page)
{
    if (!m_pPageRoot) return;
    // Signed and 64 bits wide, so that for page 0 the lower bound below is -1 instead of a wrapped
    // huge number.
    const int64_t shown = page;
    for (uint32_t i = 0; i < m_pPageRoot->GetChildCount(); ++i) {
        BaseWindow* child = m_pPageRoot->GetChild(static_cast<int32_t>(i));
        // Page 0 is centred on x = 0, so adding 240 moves its left edge to 0 before the division.
        // Children at x = -240 and x = 0 both land on page 0.
        const int64_t c = static_cast<int64_t>((child->GetDisplayPosition().x + 240.0f) / kPageWidth);
        // The neighbours on both sides count as shown too, because a drag brings them into view
        // before the page changes.
        child->m_bOnShownPage = c >= shown - 1 && c <= shown + 1;
    }
}

void BaseScreen::OnBackButton()
{
    if (m_pBackCallback) m_pBackCallback->Trigger("BackButtonCallback", -1);
}

void BaseScreen::OnForwardButton()
{
    if (m_pForwardCallback) m_pForwardCallback->Trigger("ForwardButtonCallback", -1);
}

void BaseScreen::Back()
{
    FrontendMan* frontend = g_pFrontendMan;
    if (!frontend) return;
    // The pop comes first, so that the record below is the one shown. Showing it may destroy this
    // screen, so no member is touched afterwards.
    frontend->PopScreen();
    frontend->ShowTopScreen();
}

void BaseScreen::PopScreen()
{
    // Unlike Back, this does not ask for the next screen to be shown.
    if (g_pFrontendMan) g_pFrontendMan->PopScreen();
}

void BaseScreen::ShowPage(uint32_t page)
{
    // Does not check the page; each caller here has compared it with m_uPageCount first.
    SetPageVisible(page);
    m_uCurrentPage = page;
    m_bPageChanged = 1;
}

void BaseScreen::GotoPage(uint32_t n)
{
    // Tested against the pages that exist, not the reachable ones, so code can go to a page that
    // drags and dots do not offer.
    if (n < m_uPageCount) ShowPage(n);
}

void BaseScreen::SetPageCount(uint32_t n)
{
    // Limits how far drags and dots go without touching the content. With three pages built, 2
    // gives two dots and stops drags at page 1; 0 lifts the limit and gives three dots again.
    m_uReachablePages = n ? n : m_uPageCount;
    m_bPageChanged = 1;
}

float BaseScreen::GetScrollOffset() const
{
    const float page = static_cast<float>(m_uCurrentPage) * -kPageWidth;
    // While a finger is down but has not passed the paging threshold, the page stays still. Once
    // paging is engaged the offset counts, and it still does after release, while the page glides
    // back.
    return m_bDragTracking && !m_bPagingEngaged ? page : page + m_fDragOffset;
}

bool BaseScreen::OfferNearestHotSpot(WindowHotSpot* pHotSpot, const XString& ownerId, float distance)
{
    ++m_nOffers;
    // A tie keeps the earlier offer. HandleTouch resets the distance to a huge value on each call,
    // so the first offer below that is taken.
    if (!(distance < m_fNearestDistance)) return false;
    m_pNearestHotSpot = pHotSpot;
    m_NearestId = ownerId;
    m_fNearestDistance = distance;
    return true;
}

// Picks the parent window and shifts the position to the page, so it must run before the position
// is used. A negative page means the overlay, with the position left as it is.
BaseWindow* BaseScreen::PlaceOnPage(int32_t page, XMath::XVector3f* pPosition)
{
    if (page < 0) return m_pOverlayRoot;
    pPosition->x += kPageWidth * static_cast<float>(page);
    const uint32_t pages = static_cast<uint32_t>(page) + 1;
    // An item on page 2 of a one-page screen raises the count to 3, and the reachable pages with
    // it. This would undo a limit from SetPageCount, so set the limit after the content is added.
    if (pages > m_uPageCount) {
        if (m_uReachablePages < pages) m_uReachablePages = pages;
        m_uPageCount = pages;
        m_bPageChanged = 1;
    }
    return m_pPageRoot;
}

QimPtr<StaticGraphics> BaseScreen::AddGraphic(int32_t page, const char* pId, const char* pResource, uint32_t textureWidth,
                                              uint32_t textureHeight, const StaticGraphics::Frame* pFrames,
                                              uint32_t frameCount, uint32_t startFrame, const XMath::XVector3f& position,
                                              float width, float height, uint32_t alignment, int32_t sceneLayer)
{
    // A copy, because PlaceOnPage shifts it and the caller's position is const. The other Add
    // methods work the same way and must pass the shifted value on, or the item would land on page
    // 0.
    XMath::XVector3f at = position;
    BaseWindow* parent = PlaceOnPage(page, &at);
    return StaticGraphics::Create(pId, pResource, textureWidth, textureHeight, pFrames, frameCount, startFrame, at,
                                  width, height, alignment, parent, sceneLayer);
}

QimPtr<ListBox> BaseScreen::AddListBox(int32_t page, const char* pId, float x, float y, float z, float width,
                                       float height, const XMath::XColor4ub& fill, const XMath::XColor4ub& second,
                                       const XMath::XColor4ub& border, uint8_t fixedHeight, int32_t wipeChoice)
{
    // Gathers the three coordinates so that PlaceOnPage can shift x; Create below takes them from
    // here and not from the arguments.
    XMath::XVector3f at = {x, y, z};
    BaseWindow* parent = PlaceOnPage(page, &at);
    return ListBox::Create(pId, at.x, at.y, at.z, "Title", width, height, fill, second, border, 0, fixedHeight, parent,
                           wipeChoice);
}

QimPtr<StaticText> BaseScreen::AddStaticText(int32_t page, const char* pId, const char* pTextKey,
                                             const XMath::XVector3f& position, uint8_t selectable,
                                             int32_t justification, uint8_t sceneLayer, uint8_t backdropStyle,
                                             float textSize, float minWidth)
{
    XMath::XVector3f at = position;
    BaseWindow* parent = PlaceOnPage(page, &at);
    return StaticText::Create(pId, pTextKey, at, selectable, justification, parent, sceneLayer, backdropStyle, textSize,
                              minWidth);
}

QimPtr<StaticText> BaseScreen::AddStaticTextSized(int32_t page, const char* pId, const char* pTextKey,
                                                  const XMath::XVector3f& position, uint8_t selectable,
                                                  int32_t justification, uint8_t sceneLayer, uint8_t backdropStyle,
                                                  float textSize, float minWidth, float maxWidth)
{
    XMath::XVector3f at = position;
    BaseWindow* parent = PlaceOnPage(page, &at);
    return StaticText::CreateSized(pId, pTextKey, at, selectable, justification, parent, sceneLayer, backdropStyle,
                                   textSize, minWidth, maxWidth);
}

QimPtr<ShopIcon> BaseScreen::AddShopIcon(int32_t page, const char* pId, const char* pImage, const char* pPrice,
                                         const XMath::XVector3f& position, uint8_t flags, uint8_t layer, float frameX,
                                         float frameY, float frameWidth, float frameHeight, float textureWidth,
                                         float textureHeight, float drawnWidth, float drawnHeight, float boxWidth,
                                         float boxHeight, float pictureY, float priceY)
{
    XMath::XVector3f at = position;
    BaseWindow* parent = PlaceOnPage(page, &at);
    return ShopIcon::Create(pId, pImage, pPrice, at, flags, parent, layer, frameX, frameY, frameWidth, frameHeight,
                            textureWidth, textureHeight, drawnWidth, drawnHeight, boxWidth, boxHeight, pictureY, priceY);
}

QimPtr<ShopIcon> BaseScreen::AddShopIconB(int32_t page, const char* pId, const char* pImage, const char* pPrice,
                                          const XMath::XVector3f& position, uint8_t flags, uint8_t layer,
                                          float boxWidth, float boxHeight, float pictureY, float priceY)
{
    XMath::XVector3f at = position;
    BaseWindow* parent = PlaceOnPage(page, &at);
    return ShopIcon::CreateB(pId, pImage, pPrice, at, flags, parent, layer, boxWidth, boxHeight, pictureY, priceY);
}

QimPtr<ShopIcon> BaseScreen::AddShopIconC(int32_t page, const char* pId, const char* pMesh, const char* pPrice,
                                          const XMath::XVector3f& meshScale, const XMath::XVector3f& position,
                                          uint8_t flags, uint8_t layer, float boxWidth, float boxHeight,
                                          float pictureY, float priceY)
{
    XMath::XVector3f at = position;
    BaseWindow* parent = PlaceOnPage(page, &at);
    return ShopIcon::CreateC(pId, pMesh, pPrice, meshScale, at, flags, parent, layer, boxWidth, boxHeight, pictureY,
                             priceY);
}

QimPtr<StaticWeaponEdit> BaseScreen::AddStaticWeaponEdit(int32_t page, const char* pId, int32_t weapon,
                                                         int32_t* pAmmo, int32_t* pDelay, int32_t ammoLimit,
                                                         const XMath::XVector3f& position, int32_t padlockFlag,
                                                         const QimPtr<FrontEndCallback>& pOnChange, uint8_t layer)
{
    XMath::XVector3f at = position;
    BaseWindow* parent = PlaceOnPage(page, &at);
    return StaticWeaponEdit::Create(pId, weapon, pAmmo, pDelay, ammoLimit, at, padlockFlag, pOnChange, parent, layer);
}

QimPtr<BaseEntity> BaseScreen::AddMesh(int32_t page, const GUID& clsid, const char* pModel, uint8_t scene,
                                       const XMath::XVector3f& position, const XMath::XVector3f& rotation,
                                       const XMath::XVector3f& scale)
{
    XMath::XVector3f at = position;
    BaseWindow* parent = PlaceOnPage(page, &at);
    IXResourceInstance* instance = nullptr;
    QimPtr<BaseEntity> mesh = FrontendGame::Get().MakeMesh(clsid, pModel, scene, &instance);
    // Without an instance there is nothing to place, so the result goes back as MakeMesh gave it.
    if (!instance) return mesh;
    instance->SetPosition(&at, 0);
    instance->SetRotation(&rotation, 0);
    instance->SetVisible(true);
    instance->SetScale(&scale, 0);
    // Hanging the mesh under its parent's node makes it a child of the page or overlay it was
    // placed on.
    if (IXResourceInstance* node = parent ? parent->GetMeshNode() : nullptr) node->AttachChild(instance, nullptr);
    return mesh;
}

// The first two arguments are ignored; the third becomes the serial for reading the pad.
void BaseScreen::HandleInput(uint32_t, uint32_t, uint32_t extra) { HandleTouch(extra); }

WindowHotSpot* BaseScreen::PressedHotSpot() const
{
    // The press is kept as a window and an id and looked up on each use, so no pointer to the
    // pressed hot spot is held between calls. The result can be null, and callers test it.
    return m_pPressedWindow ? m_pPressedWindow->FindHotSpot(m_nPressedHotSpot) : nullptr;
}

void BaseScreen::ReleasePressed()
{
    m_pPressedWindow = nullptr;
    m_nPressedHotSpot = -1;
    m_PressedId = "";
}

// Searches from the top down. A modal window shuts out all else, then the keyboard window does;
// without either, the overlay is asked before the pages, so a fixed button wins over page content
// beneath it.
WindowHotSpot* BaseScreen::HitTest(float x, float y, XString* pId)
{
    WindowHotSpot* hit = nullptr;
    // The modal window gets the touch height as read, without the lift that HandleTouch adds to y.
    if (m_pModalWindow) hit = m_pModalWindow->HitTestTree(this, x, m_fTouchY, pId);
    else if (m_pKeyboardWindow) hit = m_pKeyboardWindow->HitTestTree(this, x, y, pId);
    else if (m_pOverlayRoot) hit = m_pOverlayRoot->HitTestTree(this, x, y, pId);
    if (!hit && !m_pModalWindow && !m_pKeyboardWindow && m_pPageRoot) hit = m_pPageRoot->HitTestTree(this, x, y, pId);
    // After a miss, the nearest hot spot offered through OfferNearestHotSpot is taken if it lies
    // within kNearMiss. The id must come from that offer too, as callbacks receive it.
    if (!hit && m_pNearestHotSpot && m_fNearestDistance < kNearMiss) {
        hit = m_pNearestHotSpot;
        *pId = m_NearestId;
    }
    return hit;
}

// Returns the dot nearest the touch within kDotReach, or -1. One page or none has no dots to hit.
int32_t BaseScreen::FindDot(float touchX, float hitY) const
{
    if (m_uReachablePages <= 1) return -1;
    int32_t best = -1;
    float bestDistance = kDotReach;
    for (uint32_t i = 0; i < m_uReachablePages; ++i) {
        // The slider's x of 240 cancels against the 240 here, so touchX is compared directly with
        // DotX: -28, 0 and 28 for three pages. Up to ten pages the dots lie at a hitY of 21 - 136
        // = -115.
        const float dx = touchX + kSliderAt.x - 240.0f - DotX(i, m_uReachablePages);
        const float dy = kSliderAt.y - 136.0f - hitY - DotY(m_uReachablePages);
        const float d = std::sqrt(dx * dx + dy * dy);
        // The strict comparison gives a tie to the earlier dot and leaves out a touch exactly at
        // the reach.
        if (d < bestDistance) best = static_cast<int32_t>(i), bestDistance = d;
    }
    return best;
}

void BaseScreen::Drag(float raw)
{
    const float previous = m_fDragOffset;
    m_fDragOffset = raw;
    if (m_uPageCount < 2) return;
    const float delta = raw - previous;
    // The end is the last page built or the last one reachable, whichever comes first: with three
    // built and two reachable, page 1 is the end.
    const bool last = m_uCurrentPage >= m_uPageCount - 1 || m_uCurrentPage + 1 >= m_uReachablePages;
    // Past either end the page follows a quarter of the finger, and never beyond 120 units;
    // the anchor takes the rest, so the next tick's offset starts where this one stopped.
    if (last && raw < 0.0f) {
        // Moving the anchor along with the finger makes the next raw offset start from the limit,
        // so turning back moves the page at once.
        if (raw < -kEdgeDrag) {
            m_fDragAnchor = m_fTouchX + kEdgeDrag;
            m_fDragOffset = -kEdgeDrag;
        } else if (delta < 0.0f) {
            m_fDragOffset = previous + 0.25f * delta;
            m_fDragAnchor += 0.75f * delta;
        }
    } else if (m_uCurrentPage == 0 && raw > 0.0f) {
        if (raw > kEdgeDrag) {
            m_fDragAnchor = m_fTouchX - kEdgeDrag;
            m_fDragOffset = kEdgeDrag;
        } else if (delta > 0.0f) {
            // Example: offset 20, anchor 100, and the finger moves from 120 to 128. raw is 28 and
            // delta 8, so the offset becomes 22 and the anchor 106, and 128 - 106 is 22 again.
            // Moving back toward the centre skips this branch and follows the finger fully.
            m_fDragOffset = previous + 0.25f * delta;
            m_fDragAnchor += 0.75f * delta;
        }
    }
}

// Reads the pad once, then handles the held finger and after it the release. While held, a touch
// is either a page drag, a press on a hot spot or a possible dot tap; engaging the drag cancels
// the press.
void BaseScreen::HandleTouch(uint32_t serial)
{
    if (m_bInputLocked || !m_pOverlayRoot) return;
    FrontendGame::Get().ReadMenuPad(&m_MenuPad, kPadReadNormal, serial);
    // Scales the pad's readings to screen units: a reading of 64 becomes 120 across, or 68 in
    // height on the next line.
    m_fTouchX = static_cast<float>(m_MenuPad.aAnalogue[4]) * 1.875f;
    m_fTouchY = static_cast<float>(m_MenuPad.aAnalogue[5]) * 1.0625f;
    m_fNearestDistance = 10000000.0f;
    m_pNearestHotSpot = nullptr;
    m_NearestId = "";
    // While text scrolls the anchor moves with the finger, so the raw offset stays 0 and the page
    // does not follow.
    if (m_bTextScrolling) m_fDragAnchor = m_fTouchX;
    m_bTouchFree = 0;
    const float hitX = m_fTouchX, hitY = m_fTouchY + kHitLift;

    if (m_MenuPad.uHeld & kFingerButton) {
        if (m_pModalWindow || m_pKeyboardWindow) {
            m_bPagingEngaged = m_bDragTracking = 0;
            m_bTouchFree = 1;
        } else {
            if (m_bDragTracking) {
                const float raw = m_fTouchX - m_fDragAnchor;
                if (raw != m_fDragOffset) Drag(raw);
            } else if (m_uReachablePages >= 2) {
                m_bDragTracking = 1;
                // Takes the remaining offset into account, so a page still gliding back is caught
                // where it is. With the offset at -40 and a touch at 100 the anchor is 140, and
                // the raw offset is -40 again.
                m_fDragAnchor = m_fTouchX - m_fDragOffset;
            }
            if (!m_bPagingEngaged && std::fabs(m_fDragOffset) > kPagingThreshold) {
                m_bPagingEngaged = 1;
                // The touch has become a drag, so lifting the finger over the button it started on
                // must not tap it.
                ReleasePressed();
            }
            if (!m_bPagingEngaged) m_bTouchFree = 1;
        }
        if (!m_bPagingEngaged && !m_bDotTapPending) {
            XString id;
            WindowHotSpot* hit = HitTest(hitX, hitY, &id);
            // Looked up before a new press is stored, so it is null in the call where a press
            // begins; that case takes the first branch below.
            WindowHotSpot* pressed = PressedHotSpot();
            if (!hit && !m_pPressedWindow) {
                m_nPendingDot = FindDot(m_fTouchX, hitY);
                // Set even when no dot is near. It closes this block until release, so a finger
                // that came down on nothing cannot press a button it slides onto later.
                m_bDotTapPending = 1;
            }
            if (!m_pPressedWindow && hit) {
                hit->bPressed = 1;
                m_pPressedWindow = hit->pOwner;
                m_nPressedHotSpot = hit->nId;
                m_PressedId = id;
                if (hit->nId == kDragHotSpot) hit->pOwner->OnDrag(true, true, hitX, hitY);
            } else if (pressed) {
                // The pressed drag hot spot keeps getting the movement after the finger leaves it;
                // the first argument tells whether the finger is still over it.
                if (pressed->nId == kDragHotSpot) pressed->pOwner->OnDrag(hit == pressed, false, hitX, hitY);
                if (hit == pressed) pressed->bPressed = 1;
            }
        }
    } else {
        // The drag offset is kept here, because UpdatePaging needs it to decide on a page turn and
        // to glide back.
        m_bPagingEngaged = m_bDragTracking = 0;
    }

    if (!(m_MenuPad.uReleased & kFingerButton)) return;
    m_bDotTapPending = 0;
    if (m_pPressedWindow) {
        XString id;
        WindowHotSpot* pressed = PressedHotSpot();
        // The finger must lift over the hot spot it pressed; sliding off before the release
        // cancels the tap.
        if (pressed && HitTest(hitX, hitY, &id) == pressed) {
            pressed->bTapped = 1;
            if (pressed->pCallback) pressed->pCallback->Trigger(m_PressedId, -1);
            if (g_pFrontendMan) g_pFrontendMan->PlayPopSound();
        }
    } else if (m_nPendingDot >= 0) {
        const int32_t dot = FindDot(m_fTouchX, hitY);
        // The finger must lift near the dot it came down on. The dots follow the reachable pages,
        // which SetPageCount may set above the pages built, so the page is checked too.
        if (dot == m_nPendingDot && static_cast<uint32_t>(dot) < m_uPageCount) ShowPage(static_cast<uint32_t>(dot));
        m_nPendingDot = -1;
    }
    // Comes after the callback, which is given m_PressedId.
    ReleasePressed();
}

uint32_t BaseScreen::FrameUpdate(uint32_t clock)
{
    // A stored clock of 0 means no frame has run yet, so the first frame has a time step of 0
    // instead of the whole clock.
    if (m_uLastFrameClock == 0) m_uLastFrameClock = clock;
    UpdateScreenButtons();
    // Runs before the slider, so a page turned here gets its dots updated in the same frame.
    UpdatePaging(clock - m_uLastFrameClock);
    if (m_bPageChanged) UpdatePageSlider();
    m_uLastFrameClock = clock;
    return 0;
}

void BaseScreen::UpdatePaging(uint32_t dt)
{
    const bool down = (m_MenuPad.uHeld & kFingerButton) != 0;
    // HandleTouch clears m_bPagingEngaged on release, so the engaged drag is remembered here until
    // the finger is up.
    if (down && m_bPagingEngaged) m_bReleasePending = 1;
    if (!down && !m_bDragTracking) {
        if (m_bReleasePending) {
            if (m_fDragOffset > kPageTurn && m_uCurrentPage > 0) {
                ShowPage(m_uCurrentPage - 1);
                // The page start moves by one width and the offset by the same width the other
                // way, so the view does not jump: -p * W + d equals -(p - 1) * W + (d - W). The
                // glide then starts from where the finger left the page.
                m_fDragOffset -= kPageWidth;
            } else if (m_fDragOffset < -kPageTurn && m_uCurrentPage + 1 < m_uPageCount &&
                       m_uCurrentPage + 1 < m_uReachablePages) {
                ShowPage(m_uCurrentPage + 1);
                m_fDragOffset += kPageWidth;
            }
            m_bReleasePending = 0;
        }
        const float step = static_cast<float>(dt) / 1000.0f * kReturnSpeed;
        // A step longer than what is left ends at exactly 0, so the page does not swing past its
        // place. A frame of 20 ms moves it by a fiftieth of kReturnSpeed.
        if (step > std::fabs(m_fDragOffset)) m_fDragOffset = 0.0f;
        else m_fDragOffset -= std::copysign(step, m_fDragOffset);
    }
    if (!m_pPageRoot) return;
    const float view = GetScrollOffset();
    if (m_pPageRoot->m_pLocator) {
        // The locator and the window position below take the same view, so both scroll alike; the
        // locator is offset by a further 240 and 120.
        const XMath::XVector3f node = {view + 240.0f, 120.0f, 0.0f};
        m_pPageRoot->m_pLocator->SetPosition(&node, 0);
    }
    m_pPageRoot->m_Position = {view, 0.0f, 0.0f};
}

void BaseScreen::UpdateButton(QimPtr<StaticGraphics>* pButton, bool back)
{
    const QimPtr<FrontEndCallback>& callback = back ? m_pBackCallback : m_pForwardCallback;
    const bool enabled = m_bScreenButtonsEnabled && !m_pModalWindow;
    // Made the first time it is needed, once a callback is set, buttons are enabled and no modal
    // window is open. Later it is hidden rather than destroyed, and a failed creation is tried
    // again next frame.
    if (!*pButton && callback && enabled) {
        *pButton = StaticGraphics::Create(back ? "BackButton" : "ForwardButton", "ScreenButtons", kButtonTexture,
                                          kButtonTexture, back ? kBackFrames : kForwardFrames, 3, 0,
                                          back ? kBackAt : kForwardAt, 0.0f, kButtonHeight,
                                          back ? StaticGraphics::kAlignLeft : StaticGraphics::kAlignRight,
                                          m_pOverlayRoot, kSceneFrontendText);
        if (!*pButton) return;
        (*pButton)->SetShadow(true);
        (*pButton)->SetHotSpotCallback(
            kMainHotSpot, GenericCallback::ZeroParam<BaseScreen>::Make(
                              this, back ? &BaseScreen::OnBackButton : &BaseScreen::OnForwardButton));
    }
    StaticGraphics* button = pButton->get();
    if (!button) return;
    if (back && button->TakeHotSpotTap(kMainHotSpot, true)) m_fBackPressed = 0.25f;
    const bool shown = callback && enabled;
    // The picture keeps its hot spot to whether it takes input; frame 0 is the blank.
    button->m_bEnabled = shown;
    button->EnableHotSpot(kMainHotSpot, shown);
    // Hidden gives frame 0; otherwise a set style gives 2 and an unset one 1.
    button->SetFrame(!shown ? 0 : (back ? m_bBackStyle : m_bForwardStyle) ? 2 : 1);
    // The forward button is made invisible as well, while the back button relies on its blank
    // frame alone.
    if (!back) button->m_bVisible = shown;
}

void BaseScreen::UpdateScreenButtons()
{
    if (!m_pOverlayRoot) return;
    UpdateButton(&m_pBackButton, true);
    UpdateButton(&m_pForwardButton, false);
}

void BaseScreen::UpdatePageSlider()
{
    // Cleared before the work, so if the slider cannot be made the next attempt waits for another
    // page change.
    m_bPageChanged = 0;
    const uint32_t n = m_uReachablePages;
    if (n <= 1) {
        // With one page or none, dropping the slider removes the dots; a later change to more
        // pages makes it anew.
        m_pPageSlider = nullptr;
        return;
    }
    if (!m_pPageSlider) {
        QimPtr<IXResourceInstance> made;
        if (QIM_FAILED(QimHelp::CreateResourceInstance("feSlider", made.Receive(), kSceneFrontendText, 0)) || !made ||
            made->GetKind() != kResourceSpriteSet)
            return;
        m_pPageSlider = made;
        m_pPageSlider->SetPosition(&kSliderAt, 0);
    }
    auto* dots = static_cast<XSpriteSetInstance*>(m_pPageSlider.get());
    // Size, spacing and positions depend on the number of dots, so they are rebuilt only when it
    // changes; a plain page turn just recolours them.
    if (dots->GetSpriteCount() != n) {
        if (QIM_FAILED(dots->SetSpriteCount(n)) || QIM_FAILED(dots->SetFrameCount(1))) return;
        dots->GetFrameCoordArray()[0] = {0.0f, 0.15625f};
        dots->GetFrameSizeArray()[0] = {0.4375f, 0.84375f};
        const float size = DotSize(n), high = size * 0.9f * FrontendGame::Get().GetAspectB();
        for (uint32_t i = 0; i < n; ++i) {
            dots->GetEnableArray()[i] = 1;
            dots->GetFrameNumberArray()[i] = 0;
            dots->GetRotationArray()[i] = 0.0f;
            dots->GetPositionArray()[i] = {DotX(i, n), DotY(n), 0.0f};
            dots->GetSizeArray()[i] = {size, high};
        }
    }
    // If the current page lies beyond the reachable ones, as GotoPage allows, no dot is bright.
    for (uint32_t i = 0; i < n; ++i) dots->GetColorArray()[i] = i == m_uCurrentPage ? kCurrentDot : kOtherDot;
}
