/*
 * Puts one byte string through the text decoders in turn: UTF-8, ten number types, GUID text, the
 * XML document-text check and two type infos. Most checks compare a result with a second way of
 * getting it, and Require turns a mismatch into an abort. Malformed text is no failure in itself;
 * the two ways only have to agree on it.
 */
#include "tests/fuzz/TextDecodingFuzzInput.h"

#include <expat.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/core/object/QimAlloc.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/text/XString.h"
#include "src/xml/XmlNumberText.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

void CheckUtf8(const std::string& text)
{
    const char* p = text.c_str();  // ends at the first NUL
    size_t length = std::strlen(p);
    uint32_t characters = 0;
    for (size_t at = 0; at < length;) {
        uint32_t n = 0;
        Utf8DecodeChar(p + at, &n);
        // A step of at least one byte makes the loop end; the upper bound keeps a sequence cut
        // short at the end from running over the NUL.
        Require(n >= 1 && at + n <= length);
        at += n;
        ++characters;
    }
    uint16_t* units = Utf8ToUtf16(p, nullptr);
    Require(units);
    uint32_t count = 0;
    while (units[count]) ++count;
    Require(count <= characters);  // a NUL never appears inside; decoded '\0' only ends it
    QimFree(units);

    XString s;
    Require(s.Assign(p));
    uint32_t utf8 = s.GetUtf8Length();
    Require(utf8 <= s.GetLength());
    // The last round asks for one character more than there are, and the offset must still lie
    // inside the string.
    for (uint32_t n = 0; n <= utf8 + 1; ++n) Require(s.GetUtf8ByteOffset(n) <= s.GetLength());
    XString left;
    Require(XString::AssignLeftUtf8(left, s, utf8 / 2));
    Require(left.GetLength() <= s.GetLength());
    Require(s.TruncateUtf8(utf8 / 2));
    // One character of slack: with five characters the cut asks for two, and three are still
    // accepted.
    Require(s.GetUtf8Length() <= utf8 / 2 + 1);
}

template <class T>
void CheckNumber(const std::string& text)
{
    T value = ParseLeadingNumber<T>(text);
    T again = ParseLeadingNumber<T>(XmlNumberText(value));
    // Comparing bytes tells -0.0 from 0.0, which == would not. A NaN is unequal even to itself, so
    // there only its being a NaN is checked.
    if constexpr (std::is_floating_point_v<T>)
        Require(std::isnan(value) ? std::isnan(again) : std::memcmp(&value, &again, sizeof value) == 0);
    else
        Require(value == again);
}

// Whether expat takes the bytes as the text of an element.
bool ExpatTakes(const std::string& text)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    Require(parser);
    std::string document = "<a>";
    for (char c : text) {
        // Markup characters are escaped, as the writer escapes them.
        if (c == '<') document += "&lt;";
        else if (c == '&') document += "&amp;";
        else if (c == '>') document += "&gt;";
        else if (c == '\r') document += "&#13;";
        else document += c;
    }
    document += "</a>";
    // XML_TRUE marks the last piece, so a character cut off at the end is an error and not a wait
    // for more input.
    bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

}  // namespace

void RunTextDecodingFuzzInput(const uint8_t* pData, size_t size)
{
    std::string text(reinterpret_cast<const char*>(pData), size);
    CheckUtf8(text);
    CheckNumber<int8_t>(text);
    CheckNumber<uint8_t>(text);
    CheckNumber<int16_t>(text);
    CheckNumber<uint16_t>(text);
    CheckNumber<int32_t>(text);
    CheckNumber<uint32_t>(text);
    CheckNumber<int64_t>(text);
    CheckNumber<uint64_t>(text);
    CheckNumber<float>(text);
    CheckNumber<double>(text);
    GUID guid{};
    if (XmlParseGuid(text, &guid)) {
        GUID again{};
        Require(XmlParseGuid(XmlGuidText(guid), &again) && std::memcmp(&guid, &again, sizeof guid) == 0);
    }
    Require(XmlIsDocumentText(text.data(), text.size()) == ExpatTakes(text));
    // The type infos' own number text (tuning files, the settings table).
    int32_t i = 0;
    // The results are not compared with anything; these calls only have to return, whatever the
    // text is.
    XBase::g_Int32TypeInfo.FromText(&i, text.c_str(), nullptr);
    float f = 0;
    XBase::g_Float32TypeInfo.FromText(&f, text.c_str(), nullptr);
}
