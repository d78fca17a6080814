/*
 * Swaps a render-state attribute into a shader's or font's list through one shared helper, which
 * writes to the first matching entry and stops.
 */
#include "src/scene/shading/ReplaceShaderAttribute.h"

#include "src/scene/shading/XShader.h"

namespace {

uint32_t ReplaceAttribute(XMFArray<XAttribute*>& attributes, XAttribute* pAttribute)
{
    if (!pAttribute) return 0;
    const uint32_t n = attributes.GetCount();
    const QimClass* c = pAttribute->GetClass();
    attributes.GetArray()->BeginWrite();
    for (uint32_t i = 0; i < n; ++i) {
        // The match runs one way: a base-class attribute replaces a derived one, but a derived
        // attribute does not replace a base-class entry.
        if (attributes[i] && ClassDerivesFrom(attributes[i]->GetClass(), c)) {
            attributes.Set(i, pAttribute);
            return 1;
        }
    }
    attributes.Append(pAttribute);
    return 0;
}

}  // namespace

uint32_t ReplaceShaderAttribute(XSimpleShader* pShader, XAttribute* pAttribute)
{
    return ReplaceAttribute(pShader->m_Attributes, pAttribute);
}

uint32_t ReplaceFontAttribute(XMultiTexFont* pFont, XAttribute* pAttribute)
{
    return ReplaceAttribute(pFont->m_Attributes, pAttribute);
}
