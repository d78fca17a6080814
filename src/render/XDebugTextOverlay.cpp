/*
 * Collects printed text in a memory stream and, once per Draw, cuts it into screen-text lines and
 * hands the shape to a draw action. SetUp joins the text as geometry and the font as shader on one
 * shape, after filling the font with its texture, render state and glyph grid. Printf appends to
 * the stream; Draw reads it from the start and calls Clear, so text lives until the next Draw or
 * Clear.
 */
#include "src/render/XDebugTextOverlay.h"

#include <cstdarg>
#include <cstdio>

#include "src/scene/actions/XOptimizeAttributesAction.h"
#include "src/scene/actions/XTransparencyActions.h"
#include "src/scene/resources/XResourceManager.h"
#include "src/scene/shading/RenderStateAttributes.h"
#include "src/scene/shading/XTextureMap.h"

namespace {

// Appends a fresh attribute to the font; shareable ones carry bit 24, all are marked changed.
template <class A, class Fn>
bool AppendAttribute(XTexFont* pFont, bool shareable, Fn set)
{
    QimPtr<A> attribute = QimNewAttribute<A>();
    if (!attribute) return false;
    set(attribute.get());
    attribute->MarkChanged();
    if (shareable) attribute->m_uFlags |= kAttributeInternalFlag0;
    // Append reports a failure as a negative value, which becomes false here and ends the && chain
    // in SetUp at that attribute.
    return pFont->m_Attributes.Append(attribute) >= 0;
}

}  // namespace

XDebugTextOverlay::XDebugTextOverlay() : m_pBuffer(XMemoryStream::Create())
{
    // The size goes back to 0 because Draw takes the stream's size as the length of its text.
    if (m_pBuffer && m_pBuffer->SetSize(kBufferCapacity) >= 0) m_pBuffer->SetSize(0);
}

HRESULT XDebugTextOverlay::SetUp(const char* pFontImageName)
{
    m_pShape = QimNewContainer<XShape>();
    m_pText = QimNewContainer<XScreenText>();
    m_pFont = QimNewContainer<XTexFont>();
    if (!m_pBuffer || !m_pShape || !m_pText || !m_pFont) return E_FAIL;

    QimPtr<XImage> image;
    QimPtr<IXResourceManager> resources = GetResourceManager();
    if (!resources || resources->GetImage(pFontImageName, image.Receive()) < 0 || !image) return S_OK;

    QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
    if (!map) return E_FAIL;
    map->SetTexture(image);
    map->SetEnable(true);
    map->SetBlend(kOglBlendModulate);
    if (m_pFont->m_TextureStages.Append(map) < 0) return E_FAIL;

    const bool made =
        AppendAttribute<XDepthTest>(m_pFont, true, [](XDepthTest* a) {
            a->SetCompareFunction(kCompareFunctionLess);
            a->SetEnable(true);
        }) &&
        AppendAttribute<XLightingEnable>(m_pFont, true, [](XLightingEnable* a) { a->SetEnable(false); }) &&
        AppendAttribute<XAlphaTest>(m_pFont, true, [](XAlphaTest* a) {
            // Nearly clear texels are dropped before blending: with 0.05, an alpha of 12 of 255
            // (0.047) fails and 13 (0.051) passes.
            a->SetCompareFunction(kCompareFunctionGreater);
            a->SetRefValue(0.05f);
            a->SetEnable(true);
        }) &&
        AppendAttribute<XBlendModeGL>(m_pFont, false, [](XBlendModeGL* a) {
            a->SetSourceFactor(kBlendFactorSrcAlpha);
            a->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
        }) &&
        AppendAttribute<XCullFace>(m_pFont, true, [](XCullFace* a) { a->SetCullMode(kCullModeOff); });
    if (!made) return E_FAIL;
    HRESULT hr = SetGlyphGrid(m_pFont, image->GetWidth(), image->GetHeight());
    if (hr < 0) return hr;

    m_pShape->SetName("Debug Text");
    m_pShape->SetGeometry(m_pText);
    m_pShape->SetShader(m_pFont);
    QimPtr<XUpdateTransparencyAction> transparency = QimNewObject<XUpdateTransparencyAction>();
    QimPtr<XOptimizeAttributesAction> optimise = QimNewObject<XOptimizeAttributesAction>();
    if (!transparency || !optimise) return E_FAIL;
    // Both actions run last, when geometry, shader and attributes are in place on the shape they
    // visit.
    transparency->Apply(m_pShape);
    optimise->Apply(m_pShape);
    return S_OK;
}

HRESULT XDebugTextOverlay::SetGlyphGrid(XTexFont* pFont, uint32_t width, uint32_t height)
{
    // Whole cells count, so an image 250 wide has 15 columns and its last 10 pixels go unused.
    // With a count of 0 a null array is no failure, and the loops below do not run.
    const uint32_t columns = width / kGlyphPixels, rows = height / kGlyphPixels, count = columns * rows;
    XMath::XCoord2f* coords = pFont->m_CharCoords.MakeWritable(count, kArrayDiscard);
    if (!coords && count) return E_FAIL;
    XMath::XVector2f* sizes = pFont->m_CharSizes.MakeWritable(count, kArrayDiscard);
    if (!sizes && count) return E_FAIL;
    const XMath::XVector2f size = {static_cast<float>(kGlyphPixels) / static_cast<float>(width),
                                   static_cast<float>(kGlyphPixels) / static_cast<float>(height)};
    for (uint32_t row = 0; row < rows; ++row) {
        // Texture v is measured from the far end of the image, so the first row has the highest
        // value. In a 256 x 256 image glyph 17 is row 1, column 1: u = 16 / 256 = 0.0625, v = (256
        // - 32) / 256 = 0.875.
        const float v = static_cast<float>(height - kGlyphPixels * (row + 1)) / static_cast<float>(height);
        for (uint32_t column = 0; column < columns; ++column) {
            const uint32_t glyph = row * columns + column;
            coords[glyph] = {static_cast<float>(kGlyphPixels * column) / static_cast<float>(width), v};
            sizes[glyph] = size;
        }
    }
    return S_OK;
}

void XDebugTextOverlay::Printf(const char* pFormat, ...)
{
    if (!m_pBuffer) return;
    char text[kFormatBufferSize];
    va_list args;
    va_start(args, pFormat);
    const int n = std::vsnprintf(text, sizeof text, pFormat, args);
    va_end(args);
    if (n <= 0) return;
    // vsnprintf returns the length the whole text would need, not what it stored: 1500 is cut to
    // the 1023 bytes in front of the terminator.
    const uint32_t length = static_cast<uint32_t>(n) < sizeof text ? static_cast<uint32_t>(n) : sizeof text - 1;
    m_pBuffer->Write(text, length, nullptr);
}

HRESULT XDebugTextOverlay::Draw(IXDrawAction* pAction)
{
    if (!m_pBuffer || !m_pText) return S_OK;
    XStreamStat stat{};
    XStreamBuffer buffer{};
    m_pBuffer->Stat(&stat);
    m_pBuffer->GetBuffer(&buffer);
    const uint32_t length = buffer.pBytes ? stat.uSize : 0;
    m_pText->ClearLines();
    XMath::XCoord2f position = m_position;
    char* bytes = reinterpret_cast<char*>(buffer.pBytes);
    // With "ab\n\ncd" and a line height of 12, "ab" goes at y, the empty line adds nothing, and
    // "cd" goes at y + 24.
    for (uint32_t start = 0; start < length;) {
        uint32_t end = start;
        while (end < length && bytes[end] != '\n' && bytes[end] != '\0') ++end;
        if (end > start) m_pText->AddLine(XString(bytes + start, static_cast<int>(end - start)), &position, m_uLineHeight, &m_colour);
        position.y += m_uLineHeight;
        if (end < length) bytes[end] = '\0';
        start = end + 1;
    }
    // Without an action nothing is drawn, yet the text is still discarded.
    HRESULT hr = pAction && m_pShape ? pAction->Apply(m_pShape) : S_OK;
    Clear();
    return hr;
}

void XDebugTextOverlay::Clear()
{
    if (m_pText) m_pText->ClearLines();
    if (!m_pBuffer) return;
    // The write position goes back as well as the size, so the next Printf starts at byte 0.
    m_pBuffer->Seek(0, kSeekSet, nullptr);
    m_pBuffer->SetSize(0);
}
