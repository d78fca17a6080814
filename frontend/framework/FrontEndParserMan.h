// The builder of the windows a front-end layout text describes: labels, group windows, framed
// boxes, list boxes and scrolled menus with their positions, sizes, colours, texts and ids,
// nested as the text nests them (the text's format is that of the layout blocks). Each window is
// made with the defaults of its type as its header is read; the values of its block are applied
// when the block closes, so an unclosed block leaves its window with the defaults. A screen
// names its layout by tuning-file slot and has it built into one of its windows.
#pragma once
#include <string>
#include <vector>

#include "frontend/framework/LayoutBlock.h"
#include "game/framework/BaseManager.h"

class BaseWindow;

QIM_DECLARE_GUID(CLSID_FrontEndParserMan);

class FrontEndParserMan : public BaseManager {
    QIM_DECLARE_CLASS(FrontEndParserMan)
public:
    FrontEndParserMan();
    ~FrontEndParserMan();

    uint32_t Update(uint32_t) override { return 20; }

    // The layout text of the tuning-file slot (an empty slot is an empty layout, logged).
    void BuildLayout(int32_t slot, BaseWindow* pParent);
    // The blocks of the text, each one's windows under the parent. A text past 512 lines keeps
    // its first 512, and an unclosed block is logged, with the slot and the line.
    void BuildLayoutText(int32_t slot, const char* pText, size_t size, BaseWindow* pParent);
    // The block whose header is lines[first], built under the parent; the number of lines it
    // takes.
    uint32_t ParseBlock(const std::vector<std::string>& lines, uint32_t first, BaseWindow* pParent);

private:
    // The block's windows, as its reading found them.
    void Build(const LayoutBlock& block, BaseWindow* pParent);
    void LogUnclosed(const LayoutBlock& block) const;

    int32_t m_iSlot = -1;  // of the text being built, for the log
};

// The one layout parser (null while none lives).
extern FrontEndParserMan* g_pFrontEndParserMan;
