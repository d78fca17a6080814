// The render-state attributes that sprite-drawing descriptors put into their shaders by their
// flags: two depth tests, two blend modes, depth writes off and on. Each descriptor kind keeps
// one set for all its descriptors, made with the first and released with the last.
#pragma once
#include <cstdint>

#include "src/core/object/QimPtr.h"
#include "src/scene/shading/RenderStateAttributes.h"

class XSimpleShader;

// Descriptor flags the attributes follow.
constexpr uint16_t kSpriteDepthWrite = 0x01;
constexpr uint16_t kSpriteDepthLessEqual = 0x02;
constexpr uint16_t kSpriteAdditive = 0x10;

class XSpriteRenderStates {
public:
    // The first user makes the attributes; the last one's Drop releases them.
    void Acquire();
    void Drop();

    // Put into the shader in place of those of their kind.
    void SetDepthWrite(XSimpleShader* pShader, bool on);
    void SetDepthTest(XSimpleShader* pShader, bool lessEqual);
    void SetAdditive(XSimpleShader* pShader, bool additive);
    // All three as the flags say.
    void Apply(XSimpleShader* pShader, uint16_t flags);
    // The attribute of one flag bit (kSpriteDepthWrite, kSpriteDepthLessEqual or
    // kSpriteAdditive) into the shader; the flags with that bit set or cleared.
    uint16_t Switch(XSimpleShader* pShader, uint16_t flags, uint16_t bit, bool on);

private:
    uint32_t m_uUsers = 0;
    QimPtr<XDepthTest> m_pDepthLessEqual, m_pDepthAlways;
    QimPtr<XBlendModeGL> m_pAlphaBlend, m_pAdditiveBlend;
    QimPtr<XZBufferWriteEnable> m_pDepthWriteOff, m_pDepthWriteOn;
};
