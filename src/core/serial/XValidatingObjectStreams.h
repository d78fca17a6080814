// The compact form of the binary object format: classes are not named by class ids but by
// their position in a mapping table that writer and reader share, handed over through
// IXValidationMap. The form:
//   header        D1 00
//   type chunk    n (8 bits), then n bytes of groups: {positions with count 0 skipped before
//                 the group, m, then m instance counts} (8 bits each), in mapping order
//   string chunk  u32 string count; u16 offset of each string in index order; the texts,
//                 each with its zero byte, in byte-wise (strcmp) order
//   objects       as in the full form, numbered by mapping position
// There is no root index: the root is object 1, so its class must come first among the
// mapped classes that have objects. Counts, group lengths and the group byte count are 8 bits
// and offsets 16 bits: a graph that does not fit is refused, never cut.
#pragma once
#include <vector>

#include "src/core/serial/XBinaryObjectIn.h"
#include "src/core/serial/XBinaryObjectOut.h"

QIM_DECLARE_GUID(IID_IXValidationMap);
QIM_DECLARE_GUID(CLSID_XValidatingObjectOutputStream);
QIM_DECLARE_GUID(CLSID_XValidatingObjectInputStream);

struct IXValidationMap : IUnknown {
    // The mapping table: a null-terminated array of pointers to class ids. Kept, not copied.
    virtual HRESULT SetMap(const GUID* const* ppClassIds) = 0;

protected:
    ~IXValidationMap() = default;
};

constexpr uint8_t kCompactMagic = 0xD1;

class XValidatingObjectOutputStream : public XBinaryObjectOut, public IXValidationMap {
    QIM_DECLARE_CLASS(XValidatingObjectOutputStream)
public:
    HRESULT SetMap(const GUID* const* ppClassIds) override;

    HRESULT WriteHeader() override;
    HRESULT WriteTypeTable() override;
    HRESULT WriteGuidTable() override { return S_OK; }
    HRESULT WriteSchemaTable() override { return S_OK; }
    HRESULT WriteStringTable() override;

protected:
    // Counts the objects per mapping position and numbers the classes in mapping order.
    HRESULT NumberTypes() override;

private:
    const GUID* const* m_ppMap = nullptr;
    uint32_t m_uMapCount = 0;
    std::vector<uint8_t> m_counts;  // instance count per mapping position
};

class XValidatingObjectInputStream : public XBinaryObjectIn, public IXValidationMap {
    QIM_DECLARE_CLASS(XValidatingObjectInputStream)
public:
    // Also looks every class id up as a type (null for one the root object does not know).
    HRESULT SetMap(const GUID* const* ppClassIds) override;

    HRESULT ReadHeader() override;
    // Decodes the groups into type records of the mapped classes; 8-bit counts at positions
    // outside the table are refused.
    HRESULT ReadTypeTable() override;
    HRESULT SkipGuidTable() override { return S_OK; }
    HRESULT SkipSchemaTable() override { return S_OK; }
    HRESULT ReadStringTable() override;

private:
    const GUID* const* m_ppMap = nullptr;
    uint32_t m_uMapCount = 0;
    std::vector<XBase::TypeInfo*> m_types;
};
