// A front-end layout text as the parser reads it, before any window exists. The text splits into
// lines at every run of carriage returns and line feeds (at most 512 lines are kept). A block is
// a header line naming its window type anywhere in it ("StaticText", "ScrolledMenu",
// "GroupWindow", "WindowBox", "ListBox": the first that occurs, in that order), one line that is
// not looked at ("{"), body lines, and a line containing "}". A body line is a key line (the
// first of the type's keys that occurs in it, anywhere, wins; its value is everything after its
// first "=") or the header of a nested block; anything else is skipped. The values read are
// kept only when the block's "}" is reached; an unclosed block keeps the defaults of its type.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/math/XMathVectors.h"

struct LayoutBlock {
    enum Type : uint8_t { kStaticText = 0, kScrolledMenu, kGroupWindow, kWindowBox, kListBox };
    static constexpr uint32_t kMaxLines = 512;
    static constexpr uint32_t kTypeCount = 5;
    static constexpr const char* kTypeNames[kTypeCount] = {"StaticText", "ScrolledMenu", "GroupWindow", "WindowBox",
                                                           "ListBox"};
    static constexpr XMath::XColor4ub kBoxFill = {50, 156, 253, 255};
    static constexpr XMath::XColor4ub kBoxSecond = {66, 214, 255, 255};
    static constexpr XMath::XColor4ub kBoxBorder = {14, 46, 251, 255};
    static constexpr XMath::XColor4ub kInsetFill = {24, 54, 103, 255};
    static constexpr XMath::XColor4ub kInsetSecond = {0, 0, 0, 0};
    static constexpr XMath::XColor4ub kInsetBorder = {38, 121, 252, 255};

    // The lines of the text: each run of carriage returns and line feeds ends one line, and the
    // last line counts whether or not a break follows it. Lines past 512 are dropped; the number
    // of lines the text has is returned.
    static uint32_t SplitLines(const char* pText, size_t size, std::vector<std::string>* pLines);
    // The block type named in the line; false when it names none.
    static bool FindType(std::string_view line, Type* pType);
    // Reads the block whose header is lines[first]: the number of lines it takes (1 for a line
    // that is no header, which leaves the block untouched). Nested blocks become children.
    static uint32_t Read(const std::vector<std::string>& lines, uint32_t first, LayoutBlock* pBlock);

    // Numbers as the C library reads a decimal number at the start of a value in the "C"
    // locale: leading blanks skipped, anything after the number ignored, 0 when there is none.
    // A float out of range or not finite reads 0; so does an integer outside 32 bits.
    static float ReadFloat(std::string_view value);
    static int32_t ReadInt(std::string_view value);
    // True when the value contains "true" (small letters) anywhere.
    static bool ReadFlag(std::string_view value) { return value.find("true") != std::string_view::npos; }

    Type eType = kStaticText;
    uint32_t uHeaderLine = 0;
    uint8_t bClosed = 0;    // its "}" was reached: the values below are the text's
    uint8_t bSelected = 0;  // a "Selected" line: the parent's highlight moves to the window at once
    uint8_t bInset = 0;     // boxes: the inset look, border hidden
    int8_t iSelectable = -1;  // -1: not given, the window's own flag stays
    uint8_t bScrollable = 1;  // list box: fixed height
    uint8_t bFrame = 1;       // list box: the frame drawn at all
    float fX = 100.0f, fY = 100.0f;
    float fTextSize = 10.0f;  // labels: text size; window boxes: the scale value
    float fMinWidth = 0.0f;
    float fHeight = 100.0f;  // menus: height; boxes: height
    float fWidth = 100.0f;
    int32_t iJustify = 0;  // labels: justification; menus and list boxes: item style
    std::string text = "NOT_SET!";  // labels: text key; boxes: title key
    std::string id = "NOT_SET_ID";
    XMath::XColor4ub fill = kBoxFill;
    XMath::XColor4ub second = kBoxSecond;
    XMath::XColor4ub border = kBoxBorder;
    std::vector<LayoutBlock> children;

private:
    // The defaults of the type.
    void Reset(Type type, uint32_t headerLine);
    // Applies the key the line names, if any, to the values; false when it names none.
    bool ReadKey(const std::string& line);
};
