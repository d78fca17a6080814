// Putting a render-state attribute into a simple shader in place of one of the same kind.
#pragma once
#include <cstdint>

class XAttribute;
class XSimpleShader;

// Replaces the first attribute of the attribute's class (or of a class derived from it) in the
// shader's Attributes, else appends it: 1 when one was replaced, 0 when appended. The array is
// copied first when it is shared.
uint32_t ReplaceShaderAttribute(XSimpleShader* pShader, XAttribute* pAttribute);
