/*
 * Turns a layout text into live windows. BuildLayout fetches a slot's text, BuildLayoutText cuts
 * it into lines and walks them block by block, and ParseBlock reads one block into a LayoutBlock
 * tree. Build then walks that tree recursively, passing each window it makes as the parent of the
 * block's children. The slot number held during the walk serves only the log, and the manager
 * keeps no pointer to the windows it has built.
 */
#include "frontend/framework/FrontEndParserMan.h"

#include "frontend/framework/windows/GroupWindow.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/ScrolledMenu.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/windows/WindowBox.h"
#include "game/framework/ParserMan.h"
#include "src/core/object/QimDebug.h"

QIM_DEFINE_GUID(CLSID_FrontEndParserMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x30);

QIM_BEGIN_INTERFACE_MAP(FrontEndParserMan)
QIM_CHAIN_ENTRY(BaseManager)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(FrontEndParserMan, BaseManager, &CLSID_FrontEndParserMan)

FrontEndParserMan* g_pFrontEndParserMan = nullptr;

namespace {

constexpr uint8_t kSceneFrontendText = 23;

}  // namespace

FrontEndParserMan::FrontEndParserMan() { g_pFrontEndParserMan = this; }

FrontEndParserMan::~FrontEndParserMan()
{
    // The pointer is cleared only while it still names this object, so destroying an older manager
    // after a newer one was made leaves the newer one reachable.
    if (g_pFrontEndParserMan == this) g_pFrontEndParserMan = nullptr;
}

void FrontEndParserMan::BuildLayout(int32_t slot, BaseWindow* pParent)
{
    // && binds tighter than ?:, so both tests guard the fetch, and a negative slot never reaches
    // the cast, where -1 would become 4294967295.
    const char* pText = g_pParserMan && slot >= 0 ? g_pParserMan->GetFileData(static_cast<uint32_t>(slot)) : nullptr;
    if (!pText) {
        WriteDebugOutputF("FrontEndParserMan: layout slot %d holds no text; the layout is empty\n", slot);
        return;
    }
    BuildLayoutText(slot, pText, g_pParserMan->GetFileSize(static_cast<uint32_t>(slot)), pParent);
}

void FrontEndParserMan::BuildLayoutText(int32_t slot, const char* pText, size_t size, BaseWindow* pParent)
{
    std::vector<std::string> lines;
    if (LayoutBlock::SplitLines(pText, size, &lines) > LayoutBlock::kMaxLines)
        WriteDebugOutputF("FrontEndParserMan: layout slot %d: line %u and those after it are past the limit of %u lines "
                          "and are not read\n",
                          slot, LayoutBlock::kMaxLines + 1, LayoutBlock::kMaxLines);
    m_iSlot = slot;
    // The cursor moves only by the count ParseBlock returns, so that count must be at least 1 or
    // the loop would not end. A block of 5 lines at cursor 0 puts the next header at 5.
    for (uint32_t cursor = 0; cursor < lines.size();) cursor += ParseBlock(lines, cursor, pParent);
    m_iSlot = -1;
}

uint32_t FrontEndParserMan::ParseBlock(const std::vector<std::string>& lines, uint32_t first, BaseWindow* pParent)
{
    LayoutBlock block;
    const uint32_t taken = LayoutBlock::Read(lines, first, &block);
    LayoutBlock::Type type;
    // A header of no known type builds nothing, yet its lines still count as taken, so the walk
    // goes on after them.
    if (first < lines.size() && LayoutBlock::FindType(lines[first], &type)) Build(block, pParent);
    return taken;
}

void FrontEndParserMan::LogUnclosed(const LayoutBlock& block) const
{
    WriteDebugOutputF("FrontEndParserMan: layout slot %d: the %s block of line %u has no \"}\"; its window keeps its "
                      "defaults\n",
                      m_iSlot, LayoutBlock::kTypeNames[block.eType], block.uHeaderLine + 1);
}

void FrontEndParserMan::Build(const LayoutBlock& b, BaseWindow* pParent)
{
    if (!b.bClosed) LogUnclosed(b);
    const XMath::XVector3f position = {b.fX, b.fY, 0.0f};
    // Made with the defaults of the type; the parent's child task keeps each alive.
    QimPtr<BaseWindow> window;
    switch (b.eType) {
    case LayoutBlock::kStaticText:
        window = StaticText::Create("NOT_SET_ID", "NOT_SET!", {0.0f, 0.0f, 0.0f}, 0, 0, pParent, kSceneFrontendText, 0,
                                    10.0f, 0.0f);
        break;
    case LayoutBlock::kScrolledMenu: window = ScrolledMenu::Create("NOT_SET_ID", 100.0f, 100.0f, 0.0f, 0, pParent, 100.0f); break;
    case LayoutBlock::kGroupWindow: window = GroupWindow::Create("NOT_SET_ID", 100.0f, 100.0f, 0.0f, pParent); break;
    case LayoutBlock::kWindowBox:
        window = WindowBox::Create("NOT_SET_ID", 100.0f, 100.0f, 0.0f, "NOT_SET!", 100.0f, 100.0f, LayoutBlock::kBoxFill,
                                   LayoutBlock::kBoxSecond, LayoutBlock::kBoxBorder, pParent, 10.0f);
        break;
    case LayoutBlock::kListBox:
        window = ListBox::Create("NOT_SET_ID", 100.0f, 100.0f, 0.0f, "NOT_SET!", 100.0f, 100.0f, LayoutBlock::kBoxFill,
                                 LayoutBlock::kBoxSecond, LayoutBlock::kBoxBorder, 0, 1, pParent, -1);
        break;
    }
    // Without a window the block's children are dropped as well, since they would have no parent
    // to be built under.
    if (!window) return;
    // The highlight and the children come before the bClosed test, so an unclosed block still gets
    // both; only its own values are held back.
    if (b.bSelected && pParent) pParent->MoveHighlight(window);
    for (const LayoutBlock& child : b.children) Build(child, window);
    if (!b.bClosed) return;

    switch (b.eType) {
    case LayoutBlock::kStaticText: {
        StaticText* label = static_cast<StaticText*>(window.get());
        label->m_iJustification = b.iJustify;
        label->m_Position = position;
        // A negative iSelectable means the block leaves the flag as Create set it; 0 or more
        // overrides it. The menu and box cases below follow the same rule.
        if (b.iSelectable >= 0) label->m_bSelectable = static_cast<uint8_t>(b.iSelectable);
        label->m_fMinWidth = b.fMinWidth;
        label->m_fTextSize = b.fTextSize;
        label->FitText();
        label->SetText(b.text.c_str());
        label->m_Id = b.id.c_str();
        break;
    }
    case LayoutBlock::kScrolledMenu: {
        ScrolledMenu* menu = static_cast<ScrolledMenu*>(window.get());
        menu->m_iItemStyle = b.iJustify;
        menu->m_fHeight = b.fHeight;
        if (b.iSelectable >= 0) menu->m_bSelectable = static_cast<uint8_t>(b.iSelectable);
        menu->m_Id = b.id.c_str();
        menu->m_Position = position;
        break;
    }
    case LayoutBlock::kGroupWindow:
        window->m_Position = position;
        // A group is made unselectable whatever the block's iSelectable holds.
        window->m_bSelectable = 0;
        window->m_Id = b.id.c_str();
        break;
    case LayoutBlock::kWindowBox:
    case LayoutBlock::kListBox: {
        WindowBox* box = static_cast<WindowBox*>(window.get());
        box->m_Position = position;
        // Only a window box takes its scale from the block's text size; a list box gets a fixed
        // 10.
        box->m_fScaleValue = b.eType == LayoutBlock::kWindowBox ? b.fTextSize : 10.0f;
        box->SetColour(b.fill);
        box->SetSecondColour(b.second);
        box->SetBorderColour(b.border);
        box->SetSize(b.fWidth, b.fHeight);
        box->m_Title = b.text.c_str();
        if (b.iSelectable >= 0) box->m_bSelectable = static_cast<uint8_t>(b.iSelectable);
        box->m_Id = b.id.c_str();
        box->SetBorderVisible(!b.bInset);
        // The shared part ends here for a window box. The downcast below relies on this test: past
        // it the window can only be the one ListBox::Create made.
        if (b.eType == LayoutBlock::kWindowBox) break;
        ListBox* list = static_cast<ListBox*>(box);
        list->SetBackgroundVisible(b.bFrame);
        list->m_iItemStyle = b.iJustify;
        // The box's menu was made as the box was attached; it takes the style too.
        if (list->m_pMenu) list->m_pMenu->m_iItemStyle = b.iJustify;
        list->m_bFixedHeight = b.bScrollable;
        break;
    }
    }
}
