// Putting a render-state attribute into a shader's or a multi-texture font's Attributes in place
// of one of the same kind.
#pragma once
#include <cstdint>

class XAttribute;
class XMultiTexFont;
class XSimpleShader;

// Replaces the first attribute of the attribute's class (or of a class derived from it) in the
// shader's Attributes, else appends it: 1 when one was replaced, 0 when appended. The array is
// copied first when it is shared. A null attribute changes nothing (0).
uint32_t ReplaceShaderAttribute(XSimpleShader* pShader, XAttribute* pAttribute);
// The same over a multi-texture font's Attributes.
uint32_t ReplaceFontAttribute(XMultiTexFont* pFont, XAttribute* pAttribute);
