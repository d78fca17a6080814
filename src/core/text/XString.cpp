/*
 * Implements a byte string whose copies share one counted block until one of them is changed. The
 * string holds a pointer to its text, and a header with the count, length and capacity lies
 * directly before it. Methods that change bytes in place first make sure the block has a single
 * holder, and otherwise move to a block of their own. Empty strings point at one static block that
 * is neither counted, written nor freed. The UTF-8 helpers at the end work out byte offsets and
 * then use the plain byte methods.
 */
#include "src/core/text/XString.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "src/core/object/QimAlloc.h"
#include "src/core/object/QimDebug.h"

namespace {

// Bounds a byte count to the string limit, reporting the cut.
uint32_t Bounded(uint64_t n, bool* pFits)
{
    // Writes the flag only on a cut, so callers set it to true beforehand.
    if (n <= XString::kMaxLength) return static_cast<uint32_t>(n);
    char line[96];
    std::snprintf(line, sizeof line, "XString: %llu bytes cut to %u\n", static_cast<unsigned long long>(n),
                  XString::kMaxLength);
    WriteDebugOutput(line);
    *pFits = false;
    return XString::kMaxLength;
}

// Bytes of the form 10xxxxxx continue a character: in C3 A9 the second byte gives A9 & C0 = 80.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Initialized at compile time, so strings built during static initialization can already point at
// it.
constinit XString::EmptyBlock XString::s_empty = {{1, 0, 1}, '\0'};

bool XString::IsSharedEmpty() const { return m_p == EmptyText(); }

// The static empty block also has count 1, so it must be excluded by address or it would be
// written to.
bool XString::IsUnshared() const { return m_p != EmptyText() && Head(m_p)->uRefCount == 1; }

// Sets the length to n and places the final NUL, but leaves the n bytes for the caller to fill.
// The capacity counts the NUL, and with 16-bit fields n + 1 must not exceed 65535.
char* XString::NewBlock(uint32_t n)
{
    auto* h = static_cast<Header*>(QimMalloc(static_cast<int32_t>(sizeof(Header) + n + 1)));
    if (!h) return nullptr;
    h->uRefCount = 1;
    h->uLength = static_cast<uint16_t>(n);
    h->uCapacity = static_cast<uint16_t>(n + 1);
    char* p = reinterpret_cast<char*>(h + 1);
    p[n] = '\0';
    return p;
}

void XString::FreeBlock(char* p) { QimFree(Head(p)); }

// Adds a holder to the block. When the count is at its limit the new holder gets a copy instead,
// or the empty text if there is no memory for one.
char* XString::Share(char* p)
{
    if (p == EmptyText()) return p;
    Header* h = Head(p);
    if (h->uRefCount < kMaxHolders) {
        ++h->uRefCount;
        return p;
    }
    char* copy = NewBlock(h->uLength);
    if (!copy) return EmptyText();
    std::memcpy(copy, p, h->uLength);
    return copy;
}

// Gives the string a block of its own with room for n bytes and cuts its length to keep, which
// must exceed neither n nor the present length. On failure the string is unchanged.
bool XString::Reallocate(uint32_t n, uint32_t keep)
{
    if (!IsUnshared()) return CopyToNewBlock(n, keep);
    auto* h = static_cast<Header*>(QimRealloc(Head(m_p), static_cast<int32_t>(sizeof(Header) + n + 1)));
    if (!h) return false;
    h->uCapacity = static_cast<uint16_t>(n + 1);
    h->uLength = static_cast<uint16_t>(keep);
    // The block may have moved, so the text pointer is taken afresh from the header.
    m_p = reinterpret_cast<char*>(h + 1);
    m_p[keep] = '\0';
    return true;
}

// Out of line, so that growing a string of its own in place keeps a small frame.
[[gnu::noinline]] bool XString::CopyToNewBlock(uint32_t n, uint32_t keep)
{
    char* p = NewBlock(n);
    if (!p) return false;
    std::memcpy(p, m_p, keep);
    p[keep] = '\0';
    // NewBlock recorded n as the length, but only the kept bytes are valid so far.
    Head(p)->uLength = static_cast<uint16_t>(keep);
    FreeBuffer(m_p);
    m_p = p;
    return true;
}

// The pointer must be valid before Assign runs, because Assign gives up the old buffer.
XString::XString(const char* pText) : m_p(EmptyText()) { Assign(pText); }

XString::XString(const char* pBytes, int n) : m_p(EmptyText())
{
    // A leading NUL gives an empty string whatever n says, unlike AssignBytes, which keeps NULs.
    if (pBytes && pBytes[0] != '\0') AssignBytes(pBytes, n);
}

XString::XString(int value) : m_p(EmptyText())
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    Assign(text);
}

XString::XString(const XString& other) : m_p(Share(other.m_p)) {}

XString::XString(XString&& other) noexcept : m_p(other.m_p) { other.m_p = EmptyText(); }

XString& XString::AssignShared(const XString& other)
{
    char* p = Share(other.m_p);  // before the release: other may be this string
    FreeBuffer(m_p);
    m_p = p;
    return *this;
}

XString& XString::operator=(XString&& other) noexcept
{
    // Without this test a self-move would give up the text and leave the string empty.
    if (this != &other) {
        FreeBuffer(m_p);
        m_p = other.m_p;
        other.m_p = EmptyText();
    }
    return *this;
}

XString& XString::operator=(const char* pText)
{
    Assign(pText);
    return *this;
}

bool XString::Assign(const char* pText)
{
    if (!pText || pText[0] == '\0') {
        FreeBuffer(m_p);
        m_p = EmptyText();
        return true;
    }
    return SetBytes(pText, std::strlen(pText));
}

bool XString::AssignBytes(const char* pBytes, int n)
{
    // A negative length is refused with the text unchanged, while a null pointer empties the
    // string.
    if (n < 0) return false;
    return SetBytes(pBytes, pBytes ? static_cast<size_t>(n) : 0);
}

bool XString::SetBytes(const char* pBytes, size_t n)
{
    bool fits = true;
    uint32_t length = Bounded(n, &fits);
    // Strictly greater, because the capacity includes the NUL: 5 bytes need a capacity of 6. False
    // is returned for a cut text even though the cut text is stored.
    if (IsUnshared() && GetCapacity() > length) {
        if (length) std::memmove(m_p, pBytes, length);  // the bytes may be this string's own
        m_p[length] = '\0';
        Head(m_p)->uLength = static_cast<uint16_t>(length);
        return fits;
    }
    if (length == 0) {
        FreeBuffer(m_p);
        m_p = EmptyText();
        return fits;
    }
    char* p = NewBlock(length);
    if (!p) return false;
    std::memcpy(p, pBytes, length);
    FreeBuffer(m_p);  // after the copy: the bytes may be this string's own
    m_p = p;
    return fits;
}

bool XString::Append(const char* pText) { return pText ? AddBytes(pText, std::strlen(pText)) : true; }

bool XString::AppendBytes(const char* pBytes, int n)
{
    if (n < 0) return false;
    return pBytes ? AddBytes(pBytes, static_cast<size_t>(n)) : true;
}

// Out of line, so that the one-character append, which falls back on it, keeps a small frame
// on its own path.
[[gnu::noinline]] bool XString::AddBytes(const char* pBytes, size_t n)
{
    if (n == 0) return true;
    bool fits = true;
    uint32_t length = GetLength();
    uint32_t total = Bounded(uint64_t{length} + n, &fits);
    uint32_t add = total - length;
    if (add == 0) return fits;
    XString keep;  // holds the old buffer while bytes that lie in it are copied out
    // Growth is exact, with no spare room. Appending "de" to an unshared "abc" of capacity 4 needs
    // 6, so the block is resized to 6.
    if (!IsUnshared() || GetCapacity() < total + 1) {
        // Sharing the buffer raises its count, which makes Reallocate copy to a new block instead
        // of resizing the old one under pBytes.
        if (pBytes >= m_p && pBytes < m_p + GetCapacity()) keep = *this;
        if (!Reallocate(total, length)) return false;
    }
    std::memmove(m_p + length, pBytes, add);
    m_p[total] = '\0';
    Head(m_p)->uLength = static_cast<uint16_t>(total);
    return fits;
}

bool XString::AppendChar(char c)
{
    if (c == '\0') return true;
    // The usual case, a string of its own with room for one more byte, grows in place without
    // the general path's checks for bytes that lie in the string itself.
    const uint32_t length = GetLength();
    // At the limit, or with a shared or empty block, the general path does the cutting or copying.
    if (length >= kMaxLength || !IsUnshared()) return AppendBytes(&c, 1);
    if (GetCapacity() < length + 2 && !Reallocate(length + 1, length)) return false;
    m_p[length] = c;
    m_p[length + 1] = '\0';
    Head(m_p)->uLength = static_cast<uint16_t>(length + 1);
    return true;
}

bool XString::SetAt(uint32_t position, char c)
{
    if (position >= GetLength()) return false;
    if (!IsUnshared()) {
        uint32_t length = GetLength();
        // NewBlock adds the NUL's byte itself, so passing capacity - 1 keeps the same capacity.
        char* p = NewBlock(GetCapacity() - 1);
        if (!p) return false;
        std::memcpy(p, m_p, length + 1);
        Head(p)->uLength = static_cast<uint16_t>(length);
        FreeBuffer(m_p);
        m_p = p;
    }
    m_p[position] = c;
    return true;
}

bool XString::Truncate(uint32_t n)
{
    uint32_t length = GetLength();
    if (n >= length) return true;
    // The other holders keep the full text; this string gets its own block with room for the old
    // length.
    if (!IsUnshared()) return Reallocate(length, n);
    m_p[n] = '\0';
    Head(m_p)->uLength = static_cast<uint16_t>(n);
    return true;
}

bool XString::MakeLower()
{
    uint32_t length = GetLength();
    if (length == 0) return true;
    // Same length, so this only separates the string from other holders before its bytes are
    // changed.
    if (!IsUnshared() && !Reallocate(length, length)) return false;
    // ASCII only, whatever the C locale: bytes of UTF-8 characters are left alone.
    for (uint32_t i = 0; i < length; ++i)
        if (m_p[i] >= 'A' && m_p[i] <= 'Z') m_p[i] = static_cast<char>(m_p[i] - 'A' + 'a');
    return true;
}

uint32_t XString::ReplaceAll(const char* pSearch, const char* pReplacement)
{
    if (!pSearch || pSearch[0] == '\0') return 0;
    const std::string_view text(m_p, GetLength()), search(pSearch), replacement(pReplacement ? pReplacement : "");
    // First count, so that the result is built in one block of its exact size.
    uint32_t count = 0;
    // Matches do not overlap: "aa" is found once in "aaa".
    for (size_t at = text.find(search); at != text.npos; at = text.find(search, at + search.size())) ++count;
    if (count == 0) return 0;
    bool fits = true;
    // Added before subtracting, so the unsigned sum never dips below zero. Replacing "-" by "--"
    // in "a-b-c" gives 5 + 4 - 2 = 7.
    uint32_t total = Bounded(text.size() + uint64_t{count} * replacement.size() - uint64_t{count} * search.size(), &fits);
    char* result = total ? NewBlock(total) : EmptyText();
    if (!result) return 0;
    size_t written = 0;
    auto put = [&](std::string_view piece) {
        // Clips each piece to the room left, which matters when the total was cut to the limit.
        // With a total of 0 nothing is written to the shared empty block.
        size_t n = piece.size() < total - written ? piece.size() : total - written;
        std::memcpy(result + written, piece.data(), n);
        written += n;
    };
    size_t rest = 0;
    for (size_t at = text.find(search); at != text.npos; at = text.find(search, rest)) {
        put(text.substr(rest, at - rest));
        put(replacement);
        rest = at + search.size();
    }
    put(text.substr(rest));
    // Freed only now, because the views, and perhaps the replacement, point into the old buffer.
    FreeBuffer(m_p);
    m_p = result;
    return count;
}

bool XString::Format(const char* pFormat, ...)
{
    char text[1024];
    text[0] = '\0';
    va_list args;
    va_start(args, pFormat);
    int n = std::vsnprintf(text, sizeof text, pFormat, args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    // The text is complete before the old buffer goes, so arguments may point into this string. At
    // most 1023 bytes are kept; a longer result is stored cut and reported as false.
    Assign(text);
    return n >= 0 && n < static_cast<int>(sizeof text);
}

bool XString::AssignLeft(XString& dest, const XString& source, uint32_t n)
{
    uint32_t length = source.GetLength();
    return dest.AssignBytes(source.m_p, static_cast<int>(n < length ? n : length));
}

bool XString::AssignRight(XString& dest, const XString& source, uint32_t n)
{
    uint32_t length = source.GetLength();
    uint32_t take = n < length ? n : length;
    // For "hello" and 2 the copy starts at byte 3 and gives "lo". The destination may be the
    // source itself, since SetBytes allows for overlap.
    return dest.AssignBytes(source.m_p + (length - take), static_cast<int>(take));
}

uint32_t XString::GetUtf8Length() const
{
    uint32_t count = 0;
    // Counts the bytes that start a character, so 61 C3 A9 counts as 2.
    for (uint32_t i = 0, length = GetLength(); i < length; ++i) count += !IsContinuation(m_p[i]);
    return count;
}

uint32_t XString::GetUtf8ByteOffset(uint32_t n) const
{
    // Answered first, since the loop would skip stray continuation bytes at the start and return a
    // later offset.
    if (n == 0) return 0;
    uint32_t starts = 0, length = GetLength();
    for (uint32_t i = 0; i < length; ++i) {
        if (IsContinuation(m_p[i])) continue;
        // For 61 C3 A9 62 and n = 2 this stops at byte 3, after the whole second character. An n
        // at or beyond the character count gives the full length.
        if (starts == n) return i;
        ++starts;
    }
    return length;
}

bool XString::TruncateUtf8(uint32_t n) { return Truncate(GetUtf8ByteOffset(n)); }

bool XString::AssignLeftUtf8(XString& dest, const XString& source, uint32_t n)
{
    return AssignLeft(dest, source, source.GetUtf8ByteOffset(n));
}

bool XString::AssignRightUtf8(XString& dest, const XString& source, uint32_t n)
{
    uint32_t count = source.GetUtf8Length();
    // Turns the last n characters into a byte count: for 61 C3 A9 62 and n = 2, one byte is
    // skipped and three are taken.
    uint32_t skip = n < count ? source.GetUtf8ByteOffset(count - n) : 0;
    return AssignRight(dest, source, source.GetLength() - skip);
}

bool operator==(const XString& a, const XString& b)
{
    // Strings sharing a block are equal without a look at the bytes. Bytes after an embedded NUL
    // count here, whereas the comparison with a C string stops at the first NUL.
    return a.m_p == b.m_p || (a.GetLength() == b.GetLength() && std::memcmp(a.m_p, b.m_p, a.GetLength()) == 0);
}

bool operator==(const XString& a, const char* b) { return std::strcmp(a.m_p, b ? b : "") == 0; }

// Decodes one character to a 16-bit unit and reports the bytes it took. Characters of four bytes
// do not fit, so they come back as '*', as do sequences cut short.
uint16_t Utf8DecodeChar(const char* pText, uint32_t* pByteCount)
{
    auto* p = reinterpret_cast<const unsigned char*>(pText);
    uint32_t count = 1;
    uint16_t c = '*';
    if (p[0] < 0x80) {
        c = p[0];
    } else if ((p[0] & 0xE0) == 0xC0 && p[1] != 0) {
        // The mask drops the lead byte's marker bits: C3 A9 gives 0C0 | 29 = E9.
        c = static_cast<uint16_t>(((p[0] << 6) & 0x7FF) | (p[1] & 0x3F));
        count = 2;
    } else if ((p[0] & 0xF0) == 0xE0 && p[1] != 0 && p[2] != 0) {
        // E2 82 AC gives 2000 | 080 | 2C = 20AC.
        c = static_cast<uint16_t>(((p[0] << 12) & 0xFFFF) | ((p[1] << 6) & 0xFFF) | (p[2] & 0x3F));
        count = 3;
    } else {
        // Any other lead byte takes four bytes, a sequence cut short by the NUL its own
        // length; never past the NUL.
        uint32_t span = (p[0] & 0xE0) == 0xC0 ? 2 : (p[0] & 0xF0) == 0xE0 ? 3 : 4;
        while (count < span && p[count] != 0) ++count;
    }
    if (pByteCount) *pByteCount = count;
    return c;
}

// Converts up to the NUL, into the caller's buffer or a new one that the caller must free.
uint16_t* Utf8ToUtf16(const char* pText, uint16_t* pOut)
{
    if (!pText) return nullptr;
    if (!pOut) {
        size_t length = std::strlen(pText);
        // Each step reads at least one byte and writes one unit, so length + 1 units are enough. A
        // buffer passed in by the caller must allow for the same.
        pOut = static_cast<uint16_t*>(QimMalloc(QimArrayBytes(length + 1, 2)));
        if (!pOut) return nullptr;
    }
    uint16_t* q = pOut;
    while (*pText) {
        uint32_t n = 0;
        *q++ = Utf8DecodeChar(pText, &n);
        pText += n;
    }
    *q = 0;
    return pOut;
}
