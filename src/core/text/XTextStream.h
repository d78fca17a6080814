// Turns values into text on a byte stream: integers with a field width, floating-point values
// with a precision (always with a decimal point, whatever the C locale), Booleans as words,
// strings optionally escaped for XML, and printf-style text. Every piece is one Write of the
// target with no count pointer; the first failing write is kept for GetError.
#pragma once
#include <cstdint>

#include "src/core/object/QimPtr.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XString.h"

class XTextStream {
public:
    static constexpr uint8_t kPrecisionMask = 0x1F;
    static constexpr uint8_t kXmlEscapeFlag = 0x20;
    static constexpr uint8_t kOwnerFlagsMask = 0xC0;
    static constexpr uint32_t kPrintfBufferSize = 1024;

    explicit XTextStream(IXSequentialStream* pTarget = nullptr) : m_pTarget(pTarget) {}

    void SetTarget(IXSequentialStream* pTarget) { m_pTarget = pTarget; }
    IXSequentialStream* GetTarget() const { return m_pTarget; }

    void SetFieldWidth(uint8_t width) { m_uFormat = static_cast<uint16_t>((m_uFormat & 0xFF) | (width << 8)); }
    uint8_t GetFieldWidth() const { return static_cast<uint8_t>(m_uFormat >> 8); }
    uint8_t GetNumberBase() const { return static_cast<uint8_t>(m_uFormat); }
    // At most 31 digits after the point.
    void SetPrecision(uint8_t precision)
    {
        m_uFlags = static_cast<uint8_t>((m_uFlags & ~kPrecisionMask) | (precision & kPrecisionMask));
    }
    uint8_t GetPrecision() const { return m_uFlags & kPrecisionMask; }
    void SetXmlEscape(bool on) { m_uFlags = static_cast<uint8_t>(on ? m_uFlags | kXmlEscapeFlag : m_uFlags & ~kXmlEscapeFlag); }
    bool GetXmlEscape() const { return (m_uFlags & kXmlEscapeFlag) != 0; }
    // Bits 6 and 7 belong to the owner; the text stream keeps them as they are.
    void SetOwnerFlags(uint8_t flags) { m_uFlags = static_cast<uint8_t>((m_uFlags & ~kOwnerFlagsMask) | (flags & kOwnerFlagsMask)); }
    uint8_t GetOwnerFlags() const { return m_uFlags & kOwnerFlagsMask; }

    // The first failure of a write since the last ClearError, or 0.
    HRESULT GetError() const { return m_hrError; }
    void ClearError() { m_hrError = S_OK; }

    XTextStream& operator<<(const char* pText);
    XTextStream& operator<<(const XString& text);
    XTextStream& operator<<(bool value);
    XTextStream& operator<<(int8_t value) { return WriteInt(value); }
    XTextStream& operator<<(int16_t value) { return WriteInt(value); }
    XTextStream& operator<<(int32_t value) { return WriteInt(value); }
    XTextStream& operator<<(uint32_t value);
    XTextStream& operator<<(int64_t value);
    XTextStream& operator<<(uint64_t value);
    XTextStream& operator<<(const void* pointer);
    XTextStream& operator<<(float value) { return WriteDouble(value); }
    XTextStream& operator<<(double value) { return WriteDouble(value); }
    // Formats into a local buffer of kPrintfBufferSize bytes (longer text is cut) and writes it.
    XTextStream& Printf(const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
    // Writes count copies of the character, in pieces of at most 64.
    XTextStream& WriteFill(uint32_t count, char c);
    // Writes the bytes as they are.
    XTextStream& WriteBytes(const char* pBytes, uint32_t length);

private:
    XTextStream& WriteInt(int32_t value);
    XTextStream& WriteDouble(double value);
    XTextStream& WritePadded(const char* pText, uint32_t length);
    XTextStream& WriteEscaped(const char* pText, uint32_t length);

    QimPtr<IXSequentialStream> m_pTarget;
    uint16_t m_uFormat = 10;  // bits 0-7 number base, bits 8-15 field width
    uint8_t m_uFlags = 6;     // bits 0-4 precision, bit 5 XML escaping, bits 6-7 the owner's
    HRESULT m_hrError = S_OK;
};
