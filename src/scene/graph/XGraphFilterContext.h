// XGraphFilterContext: a named table of objects, each with a signed value, ordered by the
// bytes of the names. Nothing in the engine reads it; it is made by class id for its users.
#pragma once
#include <map>
#include <string>

#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"

QIM_DECLARE_GUID(IID_IXGraphFilterContext);
QIM_DECLARE_GUID(CLSID_XGraphFilterContext);

struct IXGraphFilterContext : IUnknown {
    // Finds or inserts the name; the item holds the object (counted; null allowed) and value.
    virtual HRESULT SetItem(const char* pName, IUnknown* pObject, int32_t value) = 0;
    // The item's object without a reference; null when the name is not present.
    virtual IUnknown* GetItem(const char* pName) = 0;
    virtual HRESULT Clear() = 0;
    // E_FAIL when the name is not present.
    virtual HRESULT RemoveItem(const char* pName) = 0;
    // The sum of all values, wrapping as an unsigned 32-bit number.
    virtual uint32_t GetValueTotal() = 0;
    // The class object, after the interface's own operations.
    virtual QimClass* GetClass() = 0;

protected:
    ~IXGraphFilterContext() = default;
};

class XGraphFilterContext : public QimObject<IXGraphFilterContext, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XGraphFilterContext)
public:
    XGraphFilterContext() = default;

    HRESULT SetItem(const char* pName, IUnknown* pObject, int32_t value) override;
    IUnknown* GetItem(const char* pName) override;
    HRESULT Clear() override;
    HRESULT RemoveItem(const char* pName) override;
    uint32_t GetValueTotal() override;

private:
    struct Item {
        QimPtr<IUnknown> pObject;
        int32_t iValue = 0;
    };
    std::map<std::string, Item> m_items;  // std::string orders by unsigned bytes, as strcmp
};
