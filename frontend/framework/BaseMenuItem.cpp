/*
 * Ties a row to the scrolled menu that holds it: selection is reported up to the menu, and the
 * menu's selected index comes back for the enter callback. The remaining methods make sprites and
 * text for derived rows and hang them under the parent window's mesh node rather than the row's
 * own, so the parent should be set before they are called. Work that needs the front-end, text or
 * task manager is skipped while that manager is null.
 */
#include "frontend/framework/BaseMenuItem.h"

#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "game/framework/TaskMan.h"
#include "game/framework/TextMan.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_BaseMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x20);

QIM_BEGIN_INTERFACE_MAP(BaseMenuItem)
QIM_CHAIN_ENTRY(BaseWindow)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseMenuItem, BaseWindow, &CLSID_BaseMenuItem)

namespace {

// Checks the class before the cast, because a row may sit under another kind of window. Classes
// derived from ScrolledMenu pass too; otherwise the callers do without a menu.
ScrolledMenu* MenuOf(BaseWindow* pRow)
{
    BaseWindow* parent = pRow->GetParentWindow();
    return parent && ClassDerivesFrom(parent->GetClass(), ScrolledMenu::GetClassObject()) ? static_cast<ScrolledMenu*>(parent)
                                                                                           : nullptr;
}

}  // namespace

BaseMenuItem::BaseMenuItem() = default;
BaseMenuItem::~BaseMenuItem() = default;

uint32_t BaseMenuItem::Update(uint32_t clock)
{
    // The base update runs first, so the locator gets the position as it stands afterwards.
    BaseWindow::Update(clock);
    if (m_pLocator) {
        const XMath::XVector3f at = GetDisplayPosition();
        m_pLocator->SetPosition(&at, 0);
    }
    return 20;
}

void BaseMenuItem::Select()
{
    BaseWindow::Select();
    if (ScrolledMenu* menu = MenuOf(this)) menu->SetSelectedItem(this);
}

void BaseMenuItem::OnEnter()
{
    FrontEndCallback* enter = m_pCallbacks[kEnterCallback].get();
    if (!enter) return;
    // Without a menu the callback gets 0, the same value as for a menu's first index.
    ScrolledMenu* menu = MenuOf(this);
    enter->Trigger(m_Id, menu ? static_cast<int32_t>(menu->m_uSelected) : 0);
}

// Worked out on each call: the default height of 10 gives 14 while a hot spot is active and 10
// again afterwards.
float BaseMenuItem::GetRowHeight() { return HasActiveHotSpot() ? m_fHeight * kActiveRowScale : m_fHeight; }

IXResourceInstance* BaseMenuItem::CreateNullLocator()
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("NULL", made.Receive(), kSceneFrontendText, 0)) || !made) {
        WriteDebugOutputF("\nFailed to create NULL locator");
        return nullptr;
    }
    WriteDebugOutputF("\nCreated NULL locator");
    // The row holds the locator even when there is no mesh node to hang it from. A second call
    // replaces the reference to the earlier one.
    m_pLocator = made;
    if (IXResourceInstance* node = GetMeshNode()) node->AttachChild(m_pLocator.get(), nullptr);
    return m_pLocator.get();
}

QimPtr<XSpriteSetInstance> BaseMenuItem::CreateSprites(const char* pName, uint8_t scene)
{
    QimPtr<IXResourceInstance> made;
    // The kind is tested before the cast, since a resource found by name may be of another kind.
    if (QIM_FAILED(QimHelp::CreateResourceInstance(pName, made.Receive(), scene, 0)) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return nullptr;
    QimPtr<XSpriteSetInstance> sprites = static_cast<XSpriteSetInstance*>(made.get());
    AttachUnderParent(sprites.get());
    return sprites;
}

QimPtr<XTextInstance> BaseMenuItem::CreateFontText()
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), kSceneFrontendText, 0)) || !made ||
        made->GetKind() != kResourceText)
        return nullptr;
    return QimPtr<XTextInstance>(static_cast<XTextInstance*>(made.get()));
}

void BaseMenuItem::AttachUnderParent(IXResourceInstance* pInstance)
{
    // Without a parent node the instance is simply left unattached; CreateSprites still returns
    // it.
    IXResourceInstance* node = GetParentWindow() ? GetParentWindow()->GetMeshNode() : nullptr;
    if (node && pInstance) node->AttachChild(pInstance, nullptr);
}

void BaseMenuItem::PlayCursorSelect()
{
    if (g_pFrontendMan) g_pFrontendMan->PlayCursorSelectSound();
}

void BaseMenuItem::PlayHighlight()
{
    if (g_pFrontendMan) g_pFrontendMan->PlayHighlightSound();
}

void BaseMenuItem::PlaySheep()
{
    if (g_pFrontendMan) g_pFrontendMan->PlaySheepSound();
}

XString BaseMenuItem::LookUp(const char* pKey)
{
    XString shown = g_pTextMan ? g_pTextMan->FindText(pKey) : XString();
    // A missing manager and a missing text both end here, so the player sees the key instead of a
    // blank.
    if (shown.IsEmpty()) shown = pKey;
    return shown;
}

void BaseMenuItem::MakeText(QimPtr<LimitedSizeText>* ppText, const XString& text, const XMath::XColor4ub& shadow,
                            float maxWidth)
{
    // The old task must leave while *ppText still points to it. If Create then fails, *ppText is
    // null and the row has no text.
    if (*ppText && g_pTaskMan) g_pTaskMan->RemoveTask(this, ppText->get());
    *ppText = LimitedSizeText::Create(text, kSceneFrontendText, GetDisplayPosition(), m_NormalColour, shadow, maxWidth,
                                      m_fHeight);
    if (!*ppText) return;
    (*ppText)->Init();
    if (g_pTaskMan) {
        g_pTaskMan->AddTask(this, ppText->get());
        g_pTaskMan->m_bTreeChanged = 1;
    }
    if (IXResourceInstance* node = GetParentWindow() ? GetParentWindow()->GetMeshNode() : nullptr)
        (*ppText)->AttachTo(node);
}
