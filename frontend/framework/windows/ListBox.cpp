/*
 * Keeps a box and the scrolled menu inside it the same size, with the menu made once in Init and
 * both measured again on each Update. The height flows from box to menu when it is fixed and from
 * menu to box otherwise, while the width is settled from the widest row and given to both.
 */
#include "frontend/framework/windows/ListBox.h"

#include <algorithm>
#include <cfloat>

QIM_DEFINE_GUID(CLSID_ListBox, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x16);

QIM_BEGIN_INTERFACE_MAP(ListBox)
QIM_CHAIN_ENTRY(WindowBox)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(ListBox, WindowBox, &CLSID_ListBox)

namespace {

// The name the layout parser gives boxes it has not named.
constexpr const char* kUnnamed = "NOT_SET";

XString MenuId(const XString& boxId)
{
    XString id = boxId;
    id.Append(".Menu");
    return id;
}

}  // namespace

QimPtr<ListBox> ListBox::Create(const char* pId, float x, float y, float z, const char* pTitleKey, float width,
                                float height, const XMath::XColor4ub& fill, const XMath::XColor4ub& second,
                                const XMath::XColor4ub& border, int32_t itemStyle, uint8_t fixedHeight,
                                BaseWindow* pParent, int32_t wipeChoice)
{
    QimPtr<ListBox> box = static_cast<ListBox*>(CreateTaskObject(CLSID_ListBox));
    if (!box) return nullptr;
    box->SetUp(pId, x, y, z, pTitleKey, width, height, fill, second, border, 1.0f);
    box->m_iItemStyle = itemStyle;
    box->m_bFixedHeight = fixedHeight;
    box->m_iWipeChoice = wipeChoice;
    // Init reads the id, the height and the item style, so the box is attached only after they are
    // set.
    if (pParent) pParent->AddChild(box);
    return box;
}

void ListBox::Init()
{
    WindowBox::Init();
    // A second activation keeps the menu that is there instead of adding another.
    if (m_pMenu) return;
    const QimPtr<ScrolledMenu> menu =
        ScrolledMenu::Create(MenuId(m_Id).c_str(), 0.0f, 0.0f, 0.0f, m_iItemStyle, this, m_fHeight + 20.0f);
    // The plain pointer stays good after the local reference goes, because Create has added the
    // menu to this box's children.
    m_pMenu = menu.get();
}

uint32_t ListBox::Update(uint32_t clock)
{
    WindowBox::Update(clock);
    if (!m_pMenu) return 20;
    if (m_bFixedHeight) {
        m_pMenu->m_fHeight = m_fHeight - 2.0f * m_fVerticalInset;
    } else {
        // With the height opened to FLT_MAX no row from the first visible one on is cut off, so
        // the menu reports its full content. Five rows of 20 give 100, and with the inset of 3 the
        // box becomes 106 high and the menu 100.
        m_fHeight = FLT_MAX;
        m_pMenu->m_fHeight = FLT_MAX;
        const float content = m_pMenu->GetVisibleHeight();
        m_fHeight = content + 2.0f * m_fVerticalInset;
        m_pMenu->m_fHeight = content;
    }
    // A box 150 wide whose widest row is 160 becomes 164 with the inset of 2 on both sides.
    m_fWidth = std::max(m_fWidth, m_pMenu->GetWidestItemWidth() + 2.0f * m_fHorizontalInset);
    m_pMenu->m_fWidth = m_fWidth;
    if (!(m_Id == kUnnamed)) m_pMenu->m_Id = MenuId(m_Id);
    return 20;
}

BaseWindow* ListBox::FindLastSelectableChild() { return m_pMenu ? m_pMenu->FindLastSelectableChild() : nullptr; }
