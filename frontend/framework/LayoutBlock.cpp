/*
 * Turns layout text into a tree of blocks. SplitLines cuts the text into lines, and Read walks
 * them from a header line, calling itself for a nested header and moving on by the number of lines
 * that call took. Body lines go to ReadKey, which looks for a key in the table of the block's type
 * and converts the value with ReadInt, ReadFloat or ReadFlag. The values gather in a working copy
 * that replaces the caller's block only at the closing brace.
 */
#include "frontend/framework/LayoutBlock.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

enum class Key : uint8_t {
    kSelectable, kPositionX, kPositionY, kTextSize, kText, kMinWidth, kId, kJustify, kSelected, kScrollHeight,
    kBorderRed, kBorderGreen, kBorderBlue, kRed, kGreen, kBlue, kSizeX, kSizeY, kTitle, kIgnored, kScrollable,
    kBorder, kInset,
};

struct KeyName {
    const char* pName;
    Key eKey;
};

// Tried in this order: the first name that occurs in the line wins.
constexpr KeyName kStaticTextKeys[] = {
    {"Selectable", Key::kSelectable}, {"PositionX", Key::kPositionX}, {"PositionY", Key::kPositionY},
    {"TextSize", Key::kTextSize},     {"Text", Key::kText},           {"MinWidth", Key::kMinWidth},
    {"Id", Key::kId},                 {"Justify", Key::kJustify},     {"Selected", Key::kSelected},
};
constexpr KeyName kScrolledMenuKeys[] = {
    {"Justify", Key::kJustify},       {"ScrollHeight", Key::kScrollHeight}, {"PositionX", Key::kPositionX},
    {"PositionY", Key::kPositionY},   {"Selectable", Key::kSelectable},     {"Id", Key::kId},
    {"Selected", Key::kSelected},
};
constexpr KeyName kGroupWindowKeys[] = {
    {"PositionX", Key::kPositionX}, {"PositionY", Key::kPositionY}, {"Id", Key::kId}, {"Selected", Key::kSelected},
};
// A key whose name contains another key's name has to stand before it, since the first hit wins:
// "BorderRed" also contains "Red", just as "TextSize" contains "Text" in the label table.
constexpr KeyName kWindowBoxKeys[] = {
    {"BorderRed", Key::kBorderRed}, {"BorderGreen", Key::kBorderGreen}, {"BorderBlue", Key::kBorderBlue},
    {"Red", Key::kRed},             {"Green", Key::kGreen},             {"Blue", Key::kBlue},
    {"PositionX", Key::kPositionX}, {"PositionY", Key::kPositionY},     {"SizeX", Key::kSizeX},
    {"SizeY", Key::kSizeY},         {"TextSize", Key::kTextSize},       {"Title", Key::kTitle},
    {"Selectable", Key::kSelectable}, {"Id", Key::kId},                 {"Selected", Key::kSelected},
    {"Inset", Key::kInset},
};
// TextSize and FontSize are listed although their values are dropped: a listed key consumes its
// line, which is then not tested as the header of a nested block. Border stands after the three
// colour keys that contain its name.
constexpr KeyName kListBoxKeys[] = {
    {"BorderRed", Key::kBorderRed},   {"BorderGreen", Key::kBorderGreen}, {"BorderBlue", Key::kBorderBlue},
    {"Red", Key::kRed},               {"Green", Key::kGreen},             {"Blue", Key::kBlue},
    {"PositionX", Key::kPositionX},   {"PositionY", Key::kPositionY},     {"SizeX", Key::kSizeX},
    {"SizeY", Key::kSizeY},           {"TextSize", Key::kIgnored},        {"Title", Key::kTitle},
    {"Selectable", Key::kSelectable}, {"Id", Key::kId},                   {"FontSize", Key::kIgnored},
    {"Justify", Key::kJustify},       {"Scrollable", Key::kScrollable},   {"Border", Key::kBorder},
    {"Selected", Key::kSelected},     {"Inset", Key::kInset},
};

struct KeyTable {
    const KeyName* pKeys;
    size_t count;
};
// Indexed by LayoutBlock::Type, so the rows must keep the order of that enum.
constexpr KeyTable kKeyTables[LayoutBlock::kTypeCount] = {
    {kStaticTextKeys, std::size(kStaticTextKeys)}, {kScrolledMenuKeys, std::size(kScrolledMenuKeys)},
    {kGroupWindowKeys, std::size(kGroupWindowKeys)}, {kWindowBoxKeys, std::size(kWindowBoxKeys)},
    {kListBoxKeys, std::size(kListBoxKeys)},
};

bool IsBreak(char c) { return c == '\r' || c == '\n'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The number text after the blanks, its sign folded in as the C library reads it; empty when
// no digit or point can start a number there.
std::string_view NumberStart(std::string_view value, bool* pNegative)
{
    size_t at = 0;
    while (at < value.size() && IsBlank(value[at])) ++at;
    *pNegative = false;
    if (at < value.size() && (value[at] == '+' || value[at] == '-')) *pNegative = value[at++] == '-';
    // Letters and a second sign stop here, so "inf", "nan" and "+-5" give an empty view, which
    // from_chars rejects and the readers turn into 0.
    if (at >= value.size() || !((value[at] >= '0' && value[at] <= '9') || value[at] == '.')) return {};
    return value.substr(at);
}

}  // namespace

uint32_t LayoutBlock::SplitLines(const char* pText, size_t size, std::vector<std::string>* pLines)
{
    pLines->clear();
    uint32_t found = 0;
    size_t at = 0;
    while (at < size) {
        const size_t start = at;
        while (at < size && !IsBreak(pText[at])) ++at;
        // Text that starts with a break yields an empty first line: "\r\nA\nB" gives "", "A" and
        // "B". Past the limit the lines are still counted, so a result above kMaxLines tells the
        // caller that some were dropped.
        if (found < kMaxLines) pLines->emplace_back(pText + start, at - start);
        ++found;
        while (at < size && IsBreak(pText[at])) ++at;
    }
    return found;
}

bool LayoutBlock::FindType(std::string_view line, Type* pType)
{
    for (uint32_t t = 0; t < kTypeCount; ++t) {
        // The index becomes the Type, so kTypeNames must follow the order of the enum.
        if (line.find(kTypeNames[t]) != std::string_view::npos) {
            *pType = static_cast<Type>(t);
            return true;
        }
    }
    return false;
}

float LayoutBlock::ReadFloat(std::string_view value)
{
    bool negative = false;
    const std::string_view digits = NumberStart(value, &negative);
    float f = 0.0f;
    // from_chars takes no leading plus and ignores the locale; the sign was already removed by
    // NumberStart and is put back below. Hexadecimal is not accepted, so "0x10" reads as 0.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), f, std::chars_format::fixed |
                                                                                                std::chars_format::scientific);
    (void)end;
    if (ec != std::errc() || !std::isfinite(f)) return 0.0f;
    return negative ? -f : f;
}

int32_t LayoutBlock::ReadInt(std::string_view value)
{
    bool negative = false;
    const std::string_view digits = NumberStart(value, &negative);
    // Read in 64 bits so that the digits of -2147483648 fit before the sign is applied; the range
    // is checked only afterwards. "3.7" gives 3, and ".5" gives 0 because no digit comes first.
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    (void)end;
    if (ec != std::errc()) return 0;
    if (negative) n = -n;
    return n < INT32_MIN || n > INT32_MAX ? 0 : static_cast<int32_t>(n);
}

void LayoutBlock::Reset(Type type, uint32_t headerLine)
{
    *this = LayoutBlock();
    eType = type;
    uHeaderLine = headerLine;
    // Labels start at 0, 0, while the other types keep the 100, 100 of the member defaults.
    if (type == kStaticText) fX = 0.0f, fY = 0.0f;
}

// Lines take effect in the order they are read, so a later line overrides an earlier one. The
// result says only whether a key was named, not whether a value changed; Read tries the line as a
// nested header when it is false.
bool LayoutBlock::ReadKey(const std::string& line)
{
    const KeyTable& table = kKeyTables[eType];
    const KeyName* pFound = nullptr;
    for (size_t k = 0; k < table.count && !pFound; ++k)
        if (line.find(table.pKeys[k].pName) != std::string::npos) pFound = &table.pKeys[k];
    if (!pFound) return false;
    // The two that act on the line alone.
    if (pFound->eKey == Key::kSelected) {
        bSelected = 1;
        return true;
    }
    if (pFound->eKey == Key::kInset) {
        bInset = 1;
        // Replaces all three colours at once, so colour lines before this one are lost and those
        // after it change single channels of the inset look.
        fill = kInsetFill, second = kInsetSecond, border = kInsetBorder;
        return true;
    }
    const size_t equals = line.find('=');
    // A key without "=" still counts as a key line, but the default stays.
    if (equals == std::string::npos) return true;
    const std::string_view value = std::string_view(line).substr(equals + 1);
    // Only the low eight bits are kept: 300 becomes 44 and -1 becomes 255. Alpha has no key and
    // keeps its default.
    const auto byte = [&] { return static_cast<uint8_t>(ReadInt(value) & 0xFF); };
    switch (pFound->eKey) {
    case Key::kSelectable: iSelectable = ReadFlag(value) ? 1 : 0; break;
    case Key::kPositionX: fX = ReadFloat(value); break;
    case Key::kPositionY: fY = ReadFloat(value); break;
    case Key::kTextSize: fTextSize = ReadFloat(value); break;
    case Key::kText:
    // Taken as it stands after the "=", blanks included, so "Id= Play" would likewise keep its
    // leading space.
    case Key::kTitle: text = value; break;
    case Key::kMinWidth: fMinWidth = ReadFloat(value); break;
    case Key::kId: id = value; break;
    case Key::kJustify: iJustify = ReadInt(value); break;
    case Key::kScrollHeight:
    case Key::kSizeY: fHeight = ReadFloat(value); break;
    case Key::kSizeX: fWidth = ReadFloat(value); break;
    case Key::kBorderRed: border.r = byte(); break;
    case Key::kBorderGreen: border.g = byte(); break;
    case Key::kBorderBlue: border.b = byte(); break;
    case Key::kRed: fill.r = byte(); break;
    case Key::kGreen: fill.g = byte(); break;
    case Key::kBlue: fill.b = byte(); break;
    case Key::kScrollable: bScrollable = ReadFlag(value); break;
    case Key::kBorder: bFrame = ReadFlag(value); break;
    case Key::kIgnored:
    case Key::kSelected:
    case Key::kInset: break;
    }
    return true;
}

uint32_t LayoutBlock::Read(const std::vector<std::string>& lines, uint32_t first, LayoutBlock* pBlock)
{
    const uint32_t count = static_cast<uint32_t>(lines.size());
    Type type;
    // One line is reported even when there is no header, so a caller that adds the result to its
    // index moves on.
    if (first >= count || !FindType(lines[first], &type)) return 1;
    pBlock->Reset(type, first);
    // Header and "{" with nothing after them: the defaults.
    if (count - first < 3) return std::min<uint32_t>(2, count - first);
    // Starts from the type's defaults, so keys that the text leaves out keep them.
    LayoutBlock read = *pBlock;
    uint32_t i = first + 2;
    while (i < count) {
        const std::string& line = lines[i];
        // Tested before the keys, so a "}" inside a value also ends the block. For a header, "{",
        // one key and "}" the result is 4.
        if (line.find('}') != std::string::npos) {
            read.bClosed = 1;
            *pBlock = std::move(read);
            return i + 1 - first;
        }
        // Keys go before nested headers: a new key whose name occurs in a type name would hide
        // that type's header inside this block.
        if (read.ReadKey(line)) {
            ++i;
            continue;
        }
        if (!FindType(line, &type)) {
            ++i;
            continue;
        }
        read.children.emplace_back();
        // The pointer to the new child stays valid because the nested call adds only to the
        // child's own list. An unclosed child takes all the remaining lines, which leaves this
        // block unclosed too.
        i += Read(lines, i, &read.children.back());
    }
    // Unclosed: the defaults stand, but the windows of the nested blocks and a "Selected" were
    // made at once as they were read.
    pBlock->children = std::move(read.children);
    pBlock->bSelected = read.bSelected;
    return count - first;
}
