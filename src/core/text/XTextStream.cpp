/*
 * Numbers become characters in stack buffers, and each piece of text ends up in WriteBytes, which
 * alone calls the target. Failures are stored, not returned, so calls can be chained and GetError
 * asked once at the end. 32-bit integers and floating-point values pass through WritePadded;
 * strings pass through WriteEscaped while XML escaping is on. Width, precision and escaping stay
 * set from one call to the next.
 */
#include "src/core/text/XTextStream.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The replacement of an XML special character, or null.
const char* XmlEntity(char c)
{
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    case '&': return "&amp;";
    case '\r': return "&#13;";  // a reader would turn a raw one into a line feed
    default: return nullptr;
    }
}

}  // namespace

XTextStream& XTextStream::WriteBytes(const char* pBytes, uint32_t length)
{
    // An empty piece never reaches the target, so it records no error even when there is no
    // target.
    if (length == 0) return *this;
    HRESULT hr = m_pTarget ? m_pTarget->Write(pBytes, length, nullptr) : E_FAIL;
    // Only the first failure is stored; later pieces are still tried after it.
    if (hr < 0 && m_hrError >= 0) m_hrError = hr;
    return *this;
}

XTextStream& XTextStream::WriteFill(uint32_t count, char c)
{
    char piece[64];
    // The piece is filled once and written repeatedly: a count of 150 goes out as 64, 64 and 22.
    std::memset(piece, c, sizeof piece);
    while (count > 0) {
        uint32_t n = count < sizeof piece ? count : static_cast<uint32_t>(sizeof piece);
        WriteBytes(piece, n);
        count -= n;
    }
    return *this;
}

XTextStream& XTextStream::WritePadded(const char* pText, uint32_t length)
{
    uint32_t width = GetFieldWidth();
    // Pads on the left: three characters in a width of 5 get two spaces in front. Text longer than
    // the width is written whole.
    if (length < width) WriteFill(width - length, ' ');
    return WriteBytes(pText, length);
}

XTextStream& XTextStream::WriteEscaped(const char* pText, uint32_t length)
{
    // The first pass only measures. Every entity is longer than one character, so an unchanged
    // total means nothing needs escaping and the text goes out without a copy. For a<b the total
    // is 1 + 4 + 1 = 6 against a length of 3.
    uint64_t escaped = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const char* e = XmlEntity(pText[i]);
        escaped += e ? std::strlen(e) : 1;
    }
    if (escaped == length) return WriteBytes(pText, length);
    char* block = static_cast<char*>(QimNew(QimArrayBytes(escaped, 1)));
    if (!block) {
        // Nothing of the text is written in this case, and an earlier failure is not replaced.
        if (m_hrError >= 0) m_hrError = E_FAIL;
        return *this;
    }
    char* q = block;
    for (uint32_t i = 0; i < length; ++i) {
        if (const char* e = XmlEntity(pText[i])) {
            size_t n = std::strlen(e);
            std::memcpy(q, e, n);
            q += n;
        } else {
            *q++ = pText[i];
        }
    }
    WriteBytes(block, static_cast<uint32_t>(escaped));
    QimFree(block);
    return *this;
}

XTextStream& XTextStream::operator<<(const char* pText)
{
    // Null writes nothing and records no error.
    if (!pText) return *this;
    size_t length = std::strlen(pText);
    if (length > 0xFFFFFFFFu) length = 0xFFFFFFFFu;
    return GetXmlEscape() ? WriteEscaped(pText, static_cast<uint32_t>(length))
                          : WriteBytes(pText, static_cast<uint32_t>(length));
}

XTextStream& XTextStream::operator<<(const XString& text)
{
    return GetXmlEscape() ? WriteEscaped(text.c_str(), text.GetLength()) : WriteBytes(text.c_str(), text.GetLength());
}

XTextStream& XTextStream::operator<<(bool value) { return value ? WriteBytes("true", 4) : WriteBytes("false", 5); }

XTextStream& XTextStream::WriteInt(int32_t value)
{
    // The longest value, -2147483648, takes 11 characters. to_chars adds no NUL, so the length
    // comes from the end pointer.
    char text[16];
    auto r = std::to_chars(text, text + sizeof text, value);
    return WritePadded(text, static_cast<uint32_t>(r.ptr - text));
}

XTextStream& XTextStream::operator<<(uint32_t value)
{
    char text[16];
    auto r = std::to_chars(text, text + sizeof text, value);
    return WritePadded(text, static_cast<uint32_t>(r.ptr - text));
}

XTextStream& XTextStream::operator<<(int64_t value)
{
    // Room for a sign and 19 digits. Unlike the 32-bit values, 64-bit ones ignore the field width.
    char text[24];
    auto r = std::to_chars(text, text + sizeof text, value);
    return WriteBytes(text, static_cast<uint32_t>(r.ptr - text));
}

XTextStream& XTextStream::operator<<(uint64_t value)
{
    char text[24];
    auto r = std::to_chars(text, text + sizeof text, value);
    return WriteBytes(text, static_cast<uint32_t>(r.ptr - text));
}

XTextStream& XTextStream::operator<<(const void* pointer)
{
    char text[16];
    int n = std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer)));
    return WriteBytes(text, static_cast<uint32_t>(n));
}

XTextStream& XTextStream::WriteDouble(double value)
{
    // The largest double takes 309 digits before the point; at most 31 follow it.
    char text[400];
    auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, GetPrecision());
    if (r.ec != std::errc()) return WriteBytes("nan", 3);
    return WritePadded(text, static_cast<uint32_t>(r.ptr - text));
}

XTextStream& XTextStream::Printf(const char* pFormat, ...)
{
    char text[kPrintfBufferSize];
    text[0] = '\0';
    va_list args;
    va_start(args, pFormat);
    int n = std::vsnprintf(text, sizeof text, pFormat, args);
    va_end(args);
    if (n < 0) return *this;
    // vsnprintf returns the length the whole text would have had: for 1500 characters, the 1023
    // that fit are written.
    uint32_t length = n < static_cast<int>(sizeof text) ? static_cast<uint32_t>(n) : kPrintfBufferSize - 1;
    return WriteBytes(text, length);
}
