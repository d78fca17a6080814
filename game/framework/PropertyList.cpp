/*
 * Turns a dictionary into XML text and back, and lets a value of one kind be read as another.
 * Writing checks every key and string first, then builds the text aside and hands it over only
 * when complete. Reading lets expat call a PlistReader, which follows the nesting depth and the
 * open leaf element and pairs each key with the value after it. A failure in a callback stops the
 * parse, and the caller then gets an empty dictionary.
 */
#include "game/framework/PropertyList.h"

#include <expat.h>

#include <charconv>
#include <cstring>

#include "src/core/object/QimFloatToInt.h"
#include "src/core/text/LeadingNumber.h"
#include "src/xml/XmlNumberText.h"

// These four makers set only the field that belongs to their kind. The other fields keep their
// zero defaults, so a reader has to look at eKind before it picks a field.
PlistValue PlistValue::Bool(bool b)
{
    PlistValue v;
    v.eKind = kBool;
    v.bValue = b;
    return v;
}

PlistValue PlistValue::Integer(uint32_t u)
{
    PlistValue v;
    v.eKind = kInteger;
    v.uValue = u;
    return v;
}

PlistValue PlistValue::Real(double d)
{
    PlistValue v;
    v.eKind = kReal;
    v.dValue = d;
    return v;
}

PlistValue PlistValue::String(std::string s)
{
    PlistValue v;
    v.eKind = kString;
    v.strValue = std::move(s);
    return v;
}

namespace {

// The shortest form of a double takes at most 24 characters, so the buffer cannot run out and the
// result's error code needs no check. The output does not depend on the locale, so the decimal
// point stays a point.
std::string RealText(double d)
{
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, d);  // shortest text that reads back exactly
    return std::string(text, r.ptr);
}

// A string reads as true when it begins (after white space and a sign) with Y, T or a digit
// other than 0.
bool StringFlag(const std::string& s)
{
    // For example " +007" skips the space, the sign and the zeros, stops at 7 and is true, while
    // "000" and "0.5" are false because no digit from 1 to 9 follows the zeros directly.
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i < s.size() && (s[i] == 'Y' || s[i] == 'y' || s[i] == 'T' || s[i] == 't')) return true;
    while (i < s.size() && s[i] == '0') ++i;
    return i < s.size() && s[i] >= '1' && s[i] <= '9';
}

}  // namespace

bool PlistValue::AsBool() const
{
    switch (eKind) {
    case kBool: return bValue;
    case kInteger: return uValue != 0;
    case kReal: return dValue != 0;
    case kString: return StringFlag(strValue);
    }
    return false;
}

uint32_t PlistValue::AsUInt() const
{
    switch (eKind) {
    case kBool: return bValue ? 1 : 0;
    case kInteger: return uValue;
    // Goes through a signed 64-bit number because converting a negative double straight to an
    // unsigned type is undefined. A real of -1.0 becomes -1 and then 4294967295, the same form a
    // negative integer is stored in.
    case kReal: return static_cast<uint32_t>(QimFloatToInt<int64_t>(dValue));
    case kString: return static_cast<uint32_t>(ParseLeadingNumber<int64_t>(strValue));
    }
    return 0;
}

double PlistValue::AsDouble() const
{
    switch (eKind) {
    case kBool: return bValue ? 1 : 0;
    // The stored number is unsigned, so an integer put in as -1 comes out here as 4294967295.0.
    case kInteger: return uValue;
    case kReal: return dValue;
    case kString: return ParseLeadingNumber<double>(strValue);
    }
    return 0;
}

std::string PlistValue::AsString() const
{
    switch (eKind) {
    case kBool: return bValue ? "1" : "0";
    case kInteger: return std::to_string(uValue);
    case kReal: return RealText(dValue);
    case kString: return strValue;
    }
    return {};
}

namespace {

// Quotes stay as they are because the text goes only between tags, never into an attribute.
void AppendEscaped(std::string& out, const std::string& text)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
}

}  // namespace

HRESULT WritePropertyList(const PlistDict& dict, std::string* pText)
{
    if (!pText) return E_POINTER;
    // This pass has to finish before any output is built. Escaping takes care of markup characters
    // only, so text that a document cannot hold at all has to be turned away here.
    for (const auto& [key, value] : dict)
        if (!XmlIsDocumentText(key.data(), key.size()) ||
            (value.eKind == PlistValue::kString && !XmlIsDocumentText(value.strValue.data(), value.strValue.size())))
            return E_INVALIDARG;
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // The map iterates in key order, so equal dictionaries give identical text whatever order they
    // were filled in.
    for (const auto& [key, value] : dict) {
        out += "\t<key>";
        AppendEscaped(out, key);
        out += "</key>\n\t";
        switch (value.eKind) {
        case PlistValue::kBool: out += value.bValue ? "<true/>" : "<false/>"; break;
        case PlistValue::kInteger: out += "<integer>" + std::to_string(value.uValue) + "</integer>"; break;
        case PlistValue::kReal: out += "<real>" + RealText(value.dValue) + "</real>"; break;
        case PlistValue::kString:
            out += "<string>";
            AppendEscaped(out, value.strValue);
            out += "</string>";
            break;
        }
        out += "\n";
    }
    out += "</dict>\n</plist>\n";
    *pText = std::move(out);
    return S_OK;
}

namespace {

// The reader's state: the one dictionary, the key waiting for its value, the text of the
// element being read.
struct PlistReader {
    XML_Parser parser;
    PlistDict* pDict;
    int depth = 0;
    bool bFailed = false;
    enum Leaf { kNone, kKey, kTrue, kFalse, kInteger, kReal, kString } leaf = kNone;  // the leaf open now
    std::string text;
    std::string key;
    // Set when a key element closes and cleared when its value is stored, which makes keys and
    // values alternate strictly.
    bool bHaveKey = false;
    bool bSawDict = false;

    // Stopping with XML_FALSE ends the parse for good and makes XML_Parse report an error. Expat
    // may still deliver an end call after the stop, as for an empty element refused in Start, so
    // End has to cope with a failed reader.
    void Fail()
    {
        bFailed = true;
        XML_StopParser(parser, XML_FALSE);
    }

    // A key that occurs twice keeps its last value.
    void Value(PlistValue v)
    {
        if (!bHaveKey) return Fail();
        (*pDict)[key] = std::move(v);
        bHaveKey = false;
    }

    // Depth decides what may open: "plist" at 1, a single "dict" at 2, a key or value at 3, and
    // nothing deeper.
    void Start(const char* name)
    {
        ++depth;
        if (leaf != kNone) return Fail();  // nothing nests inside a leaf element
        if (depth == 1) {
            if (std::strcmp(name, "plist") != 0) Fail();
        } else if (depth == 2) {
            if (std::strcmp(name, "dict") != 0 || bSawDict) Fail();
            bSawDict = true;
        } else if (depth == 3) {
            static const std::pair<const char*, Leaf> kLeaves[] = {{"key", kKey},         {"true", kTrue},
                                                                   {"false", kFalse},     {"integer", kInteger},
                                                                   {"real", kReal},       {"string", kString}};
            for (auto [n, l] : kLeaves)
                if (std::strcmp(name, n) == 0) leaf = l;
            // Besides unknown names this refuses two wrong orders: a key while another still waits
            // (true == true) and a value with no key waiting (false == false).
            if (leaf == kNone || (leaf == kKey) == bHaveKey) return Fail();
            text.clear();
        } else {
            Fail();
        }
    }

    void End()
    {
        --depth;
        const Leaf closed = leaf;
        // Cleared before the value is handled, so that the closing tags of "dict" and "plist"
        // arrive as kNone and white space between elements is not taken for leaf text.
        leaf = kNone;
        switch (closed) {
        case kNone: return;
        case kKey:
            key = text;
            bHaveKey = true;
            return;
        case kTrue:
        case kFalse:
            // Even a single space between the opening and closing tag of a flag is refused.
            if (!text.empty()) return Fail();
            return Value(PlistValue::Bool(closed == kTrue));
        case kString: return Value(PlistValue::String(text));
        case kInteger: {
            // Unsigned 32-bit numbers; a negative one (from another writer) as its two's complement.
            int64_t n = 0;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
            // The whole text has to be one number: " 12", "+12" and "12x" all fail. -1 is accepted
            // and stored as 4294967295, and 4294967296 is out of range.
            if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n < INT32_MIN || n > UINT32_MAX) return Fail();
            return Value(PlistValue::Integer(static_cast<uint32_t>(n)));
        }
        case kReal: {
            double d = 0;
            const auto r = std::from_chars(text.data(), text.data() + text.size(), d);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return Fail();
            return Value(PlistValue::Real(d));
        }
        }
    }
};

}  // namespace

HRESULT ReadPropertyList(const char* pText, size_t size, PlistDict* pDict)
{
    if (!pDict) return E_POINTER;
    pDict->clear();
    // XML_Parse takes its length as an int, so a larger size could not be passed on.
    if (!pText || size > 0x7FFFFFFF) return E_FAIL;
    PlistReader reader;
    // Naming the encoding here overrides whatever the document's own declaration says.
    reader.parser = XML_ParserCreate("UTF-8");
    if (!reader.parser) return E_FAIL;
    reader.pDict = pDict;
    XML_SetUserData(reader.parser, &reader);
    XML_SetElementHandler(
        reader.parser, [](void* p, const XML_Char* name, const XML_Char**) { static_cast<PlistReader*>(p)->Start(name); },
        [](void* p, const XML_Char*) { static_cast<PlistReader*>(p)->End(); });
    // Expat may hand over one element's text in several pieces, for instance around an entity such
    // as &amp;, so pieces are appended and judged only in End. Outside a leaf only white space may
    // appear.
    XML_SetCharacterDataHandler(reader.parser, [](void* p, const XML_Char* s, int n) {
        auto* r = static_cast<PlistReader*>(p);
        if (r->leaf != PlistReader::kNone)
            r->text.append(s, static_cast<size_t>(n));
        else
            for (int i = 0; i < n; ++i)
                if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r') return r->Fail();
    });
    // No document types: nothing outside the file, and no entity expansion, can enter.
    XML_SetStartDoctypeDeclHandler(reader.parser, [](void* p, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<PlistReader*>(p)->Fail();
    });
    // XML_TRUE marks this as the last piece, so an element left open is an error instead of a wait
    // for more input.
    const bool parsed = XML_Parse(reader.parser, pText, static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(reader.parser);
    // A well-formed document can still end with a key that has no value, or hold a "plist" without
    // a "dict"; the last two tests catch these. Entries stored before the failure are dropped.
    if (!parsed || reader.bFailed || reader.bHaveKey || !reader.bSawDict) {
        pDict->clear();
        return E_FAIL;
    }
    return S_OK;
}
