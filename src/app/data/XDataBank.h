// A data bank: many resource details grouped by type in one object, the form in which data
// resources are loaded from and saved to object files.
#pragma once
#include "src/app/data/XResourceDetails.h"

QIM_DECLARE_GUID(CLSID_XDataBank);

class XDataBank : public XContainer {
    QIM_DECLARE_CONTAINER(XDataBank)
public:
    XDataBank() = default;
    uint8_t GetSection() const { return m_uSection; }
    void SetSection(unsigned char section) { m_uSection = section; }

    // Appends the details to the array of their class (found up the class chain); container
    // details go to StringTableResources when their value is a string table. Any other
    // object is not added (E_INVALIDARG).
    HRESULT AddDetails(XResourceDetails* pDetails);

    XMFArray<XIntResourceDetails*> m_IntResources;
    XMFArray<XUintResourceDetails*> m_UintResources;
    XMFArray<XStringResourceDetails*> m_StringResources;
    XMFArray<XFloatResourceDetails*> m_FloatResources;
    XMFArray<XVectorResourceDetails*> m_VectorResources;
    XMFArray<XContainerResourceDetails*> m_ContainerResources;
    XMFArray<XContainerResourceDetails*> m_StringTableResources;
    XMFArray<XColorResourceDetails*> m_ColorResources;

private:
    uint8_t m_uSection = 0;
};
