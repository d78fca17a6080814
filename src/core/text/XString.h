// The engine's string: 8-bit, NUL-terminated, reference counted, copy on write, one pointer
// wide. The pointer addresses the first character; just before it sit three 16-bit numbers:
// reference count, length (without the NUL) and capacity (with the NUL). A fresh block for n
// bytes is n + 7 bytes long; growth is exact. Empty strings share one immortal static block.
//
// The 16-bit numbers bound a string to kMaxLength bytes: longer text is cut there (with a
// debug-output line) and the operation returns false. A buffer already held 65,535 times is
// copied rather than shared. Operations that need memory and cannot have it leave the string
// unchanged and return false.
#pragma once
#include <cstddef>
#include <cstdint>

class XString {
public:
    static constexpr uint32_t kMaxLength = 65534;

    // Inline: every container with a string field makes one.
    XString() : m_p(EmptyText()) {}
    XString(const char* pText);  // NOLINT: implicit, as texts are passed where strings are
    XString(const char* pBytes, int n);
    explicit XString(int value);
    XString(const XString& other);
    XString(XString&& other) noexcept;
    ~XString() { FreeBuffer(m_p); }

    // Inline for the common case of a load: an empty string takes a text held a few times.
    XString& operator=(const XString& other)
    {
        char* p = other.m_p;
        if (m_p == EmptyText() && p != EmptyText() && Head(p)->uRefCount < kMaxHolders) {
            ++Head(p)->uRefCount;
            m_p = p;
            return *this;
        }
        return AssignShared(other);
    }
    XString& operator=(XString&& other) noexcept;
    XString& operator=(const char* pText);
    bool Assign(const char* pText);
    bool AssignBytes(const char* pBytes, int n);  // a negative n is refused

    bool Append(const char* pText);
    bool AppendBytes(const char* pBytes, int n);
    bool Append(const XString& other) { return AppendBytes(other.m_p, static_cast<int>(other.GetLength())); }
    bool AppendChar(char c);
    // False (and nothing changed) when the position is not below the length.
    bool SetAt(uint32_t position, char c);
    // Keeps the first n bytes; n above the length changes nothing.
    bool Truncate(uint32_t n);
    bool MakeLower();
    // Replaces every occurrence of the search text, left to right; the number replaced.
    uint32_t ReplaceAll(const char* pSearch, const char* pReplacement);
    // Formats into a 1024-byte buffer and assigns it; false when the text was cut at 1023.
    bool Format(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));

    // The destination may be the source itself.
    static bool AssignLeft(XString& dest, const XString& source, uint32_t n);
    static bool AssignRight(XString& dest, const XString& source, uint32_t n);

    // UTF-8: a character starts at every byte that is not of the form 10xxxxxx.
    uint32_t GetUtf8Length() const;
    uint32_t GetUtf8ByteOffset(uint32_t n) const;
    bool TruncateUtf8(uint32_t n);
    static bool AssignLeftUtf8(XString& dest, const XString& source, uint32_t n);
    static bool AssignRightUtf8(XString& dest, const XString& source, uint32_t n);

    const char* c_str() const { return m_p; }
    uint32_t GetLength() const { return Head(m_p)->uLength; }
    uint32_t GetCapacity() const { return Head(m_p)->uCapacity; }
    uint32_t GetRefCount() const { return Head(m_p)->uRefCount; }
    bool IsEmpty() const { return GetLength() == 0; }
    bool IsSharedEmpty() const;
    char operator[](uint32_t i) const { return m_p[i]; }

    friend bool operator==(const XString& a, const XString& b);
    friend bool operator==(const XString& a, const char* b);

private:
    struct Header {
        uint16_t uRefCount;
        uint16_t uLength;
        uint16_t uCapacity;
    };
    static Header* Head(char* p) { return reinterpret_cast<Header*>(p - sizeof(Header)); }
    static const Header* Head(const char* p) { return reinterpret_cast<const Header*>(p - sizeof(Header)); }
    static constexpr uint16_t kMaxHolders = 0xFFFF;
    // The shared empty string: count, length 0, capacity 1, a NUL. Constant-initialised, so
    // it is valid before any static string is built, and never counted or freed.
    struct EmptyBlock {
        Header header;
        char cText;
    };
    static_assert(offsetof(EmptyBlock, cText) == sizeof(Header));
    static EmptyBlock s_empty;
    static char* EmptyText() { return &s_empty.cText; }
    // Copy assignment in general: shares the other's buffer (other may be this string).
    XString& AssignShared(const XString& other);
    // A fresh block of capacity n + 1, count 1, length n, NUL at n; null when none is had.
    static char* NewBlock(uint32_t n);
    // Drops one holder of the buffer; the last one frees it. The empty block is never freed.
    // Inline: every container with a string field ends one.
    static void FreeBuffer(char* p)
    {
        if (p != EmptyText() && --Head(p)->uRefCount == 0) FreeBlock(p);
    }
    // Frees the block of a string whose last holder has gone.
    static void FreeBlock(char* p);
    // Shares the buffer, or copies it when it already has the most holders a count can hold.
    static char* Share(char* p);
    bool IsUnshared() const;
    bool SetBytes(const char* pBytes, size_t n);
    bool AddBytes(const char* pBytes, size_t n);
    // Replaces the buffer by one of capacity n + 1 holding the first keep bytes.
    bool Reallocate(uint32_t n, uint32_t keep);
    // Reallocate for a buffer that is shared or the empty block: the bytes go to a new block.
    bool CopyToNewBlock(uint32_t n, uint32_t keep);

    char* m_p;
};

// Decodes the UTF-8 character at the text: 1-, 2- and 3-byte forms; any other lead byte, or
// a sequence cut short by the terminating NUL, gives '*'. The byte count never passes the
// NUL (a NUL itself decodes to 0 with count 1).
uint16_t Utf8DecodeChar(const char* pText, uint32_t* pByteCount);
// Decodes the text into 16-bit units ended by a 0 unit. With a null out buffer one of
// 2 * byte length + 2 bytes is taken from QimMalloc (the caller frees it). Null text or no
// memory gives null.
uint16_t* Utf8ToUtf16(const char* pText, uint16_t* pOut);
