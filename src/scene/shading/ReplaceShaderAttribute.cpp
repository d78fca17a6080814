#include "ReplaceShaderAttribute.h"

#include "XShader.h"

uint32_t ReplaceShaderAttribute(XSimpleShader* pShader, XAttribute* pAttribute)
{
    QimArray* attributes = pShader->m_Attributes.GetArray();
    const uint32_t n = attributes->GetCount();
    const QimClass* c = pAttribute->GetClass();
    attributes->BeginWrite();
    for (uint32_t i = 0; i < n; ++i) {
        XAttribute* element = pShader->m_Attributes[i];
        for (const QimClass* k = element ? element->GetClass() : nullptr; k; k = k->GetParent()) {
            if (k == c) {
                pShader->m_Attributes.Set(i, pAttribute);
                return 1;
            }
            if (k->GetParent() == k) break;
        }
    }
    pShader->m_Attributes.Append(pAttribute);
    return 0;
}
