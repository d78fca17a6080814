/*
 * Builds six render-state attributes once and swaps them into sprite shaders as flag bits ask.
 * Acquire and Drop count users around the set's lifetime. Between them, Apply puts in all three
 * choices, while Switch changes one and returns the new flag word for the caller to store.
 */
#include "src/app/resources/XSpriteRenderStates.h"

#include "src/scene/shading/ReplaceShaderAttribute.h"
#include "src/scene/shading/XShader.h"

namespace {

// The setters mark each attribute changed; the first internal flag says it is one of a shared set.
template <class A>
QimPtr<A> Shared(A* pAttribute)
{
    // Null passes through, so a failed allocation leaves that member null.
    if (pAttribute) pAttribute->m_uFlags |= kAttributeInternalFlag0;
    return pAttribute;
}

XDepthTest* NewDepthTest(CompareFunction function)
{
    XDepthTest* test = QimNewAttribute<XDepthTest>();
    if (!test) return nullptr;
    test->SetCompareFunction(function);
    // Stays enabled even for the Always comparison, since OpenGL writes no depth while the depth
    // test is disabled.
    test->SetEnable(true);
    return test;
}

XBlendModeGL* NewBlend(BlendFactor destination)
{
    XBlendModeGL* blend = QimNewAttribute<XBlendModeGL>();
    if (!blend) return nullptr;
    blend->SetSourceFactor(kBlendFactorSrcAlpha);
    // With source 0.8 at alpha 0.25 over 0.4, OneMinusSrcAlpha gives 0.2 + 0.3 = 0.5 and One gives
    // 0.2 + 0.4 = 0.6.
    blend->SetDestFactor(destination);
    return blend;
}

XZBufferWriteEnable* NewDepthWrite(bool on)
{
    XZBufferWriteEnable* write = QimNewAttribute<XZBufferWriteEnable>();
    if (write) write->SetEnable(on);
    return write;
}

}  // namespace

void XSpriteRenderStates::Acquire()
{
    // Tests the count before the increment: 0 goes on to build the set, 1 or more only adds a
    // user.
    if (m_uUsers++) return;
    m_pDepthLessEqual = Shared(NewDepthTest(kCompareFunctionLessEqual));
    m_pDepthAlways = Shared(NewDepthTest(kCompareFunctionAlways));
    m_pAlphaBlend = Shared(NewBlend(kBlendFactorOneMinusSrcAlpha));
    m_pAdditiveBlend = Shared(NewBlend(kBlendFactorOne));
    m_pDepthWriteOff = Shared(NewDepthWrite(false));
    m_pDepthWriteOn = Shared(NewDepthWrite(true));
}

void XSpriteRenderStates::Drop()
{
    // The zero test keeps an unmatched Drop from wrapping the count; going from 2 to 1 releases
    // nothing.
    if (m_uUsers == 0 || --m_uUsers) return;
    m_pDepthLessEqual = m_pDepthAlways = nullptr;
    m_pAlphaBlend = m_pAdditiveBlend = nullptr;
    m_pDepthWriteOff = m_pDepthWriteOn = nullptr;
}

void XSpriteRenderStates::SetDepthWrite(XSimpleShader* pShader, bool on)
{
    if (pShader) ReplaceShaderAttribute(pShader, on ? m_pDepthWriteOn.get() : m_pDepthWriteOff.get());
}

void XSpriteRenderStates::SetDepthTest(XSimpleShader* pShader, bool lessEqual)
{
    if (pShader) ReplaceShaderAttribute(pShader, lessEqual ? m_pDepthLessEqual.get() : m_pDepthAlways.get());
}

void XSpriteRenderStates::SetAdditive(XSimpleShader* pShader, bool additive)
{
    if (pShader) ReplaceShaderAttribute(pShader, additive ? m_pAdditiveBlend.get() : m_pAlphaBlend.get());
}

void XSpriteRenderStates::Apply(XSimpleShader* pShader, uint16_t flags)
{
    // Flags 0x12 choose less-equal, writes off and additive; other bits are ignored.
    SetDepthTest(pShader, (flags & kSpriteDepthLessEqual) != 0);
    SetDepthWrite(pShader, (flags & kSpriteDepthWrite) != 0);
    SetAdditive(pShader, (flags & kSpriteAdditive) != 0);
}

uint16_t XSpriteRenderStates::Switch(XSimpleShader* pShader, uint16_t flags, uint16_t bit, bool on)
{
    if (bit == kSpriteDepthWrite) SetDepthWrite(pShader, on);
    if (bit == kSpriteDepthLessEqual) SetDepthTest(pShader, on);
    if (bit == kSpriteAdditive) SetAdditive(pShader, on);
    // The flags change even with a null shader. Clearing 0x01 in 0x03 gives 0x02.
    return static_cast<uint16_t>(on ? flags | bit : flags & ~bit);
}
