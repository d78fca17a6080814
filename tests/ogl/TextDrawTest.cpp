// Text on the screen: "AB" laid out in the fixture font and drawn through the GL draw action
// into a 64 x 16 pbuffer shows each glyph's texels, one texel per pixel, in its own columns.
#include <gtest/gtest.h>

#include "src/app/AppModule.h"
#include "src/app/resources/text/XTextRun.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "src/scene/images/XImage.h"
#include "tests/ogl/DrawActionTest.h"
#include "tests/support/TestFont.h"

namespace {

class TextDraw : public DrawActionTest {
protected:
    static constexpr int kTextWidth = 64, kTextHeight = 16;

    void QueueTestClasses() override
    {
        DrawActionTest::QueueTestClasses();
        QueueResourceFileClasses();
    }
    void SetUp() override
    {
        DrawActionTest::SetUp();
        // A surface as high as one line of the font's 16-pixel cells.
        std::string error;
        m_pSurface = EglOffscreenSurface::Create(kTextWidth, kTextHeight, GetFormat(), &error);
        ASSERT_NE(m_pSurface, nullptr) << error;
        ASSERT_TRUE(m_pSurface->MakeCurrent());
        g_gl.Disable(xgl::DITHER);
        g_gl.Viewport(0, 0, kTextWidth, kTextHeight);
        g_gl.ClearColor(0, 0, 0, 1);
        g_gl.Clear(xgl::COLOR_BUFFER_BIT | xgl::DEPTH_BUFFER_BIT);
    }
};

TEST_F(TextDraw, GlyphPixelsInTheirColumns)
{
    QimPtr<XTextDescriptor> d = LoadTestFontDescriptor();
    ASSERT_TRUE(d);
    XMultiTexFont* font = d->GetTextFont();
    QimPtr<XMultiPageSpriteSet> sprites(QimNewContainer<XMultiPageSpriteSet>());
    XTextRun run;
    run.SetTarget(font, sprites.get());
    run.Glyphs() = {d->GlyphOfUnit(font, 'A'), d->GlyphOfUnit(font, 'B')};
    run.m_iAlignment = kTextAlignLeft;
    run.LayOut(1, 1, 0, 0);
    QimPtr<XShape> shape(QimNewContainer<XShape>());
    shape->SetShader(font);
    shape->SetGeometry(sprites.get());
    m_root->GetChildren().Append(shape.get());

    // One line height (16 pixels) is the surface's height: units scale by 32 / 64 across and 2
    // up, and the line starts at the left edge.
    XMath::XMatrix4f view;
    view.SetIdentity();
    view.m[0][0] = 0.5f, view.m[1][1] = 2, view.m[3][0] = -1;
    m_action->SetViewMatrix(&view);
    ASSERT_EQ(m_action->Apply(m_root.get()), S_OK);

    // The cells in page pixels: 'A' is cell 2 and 'B' cell 3 of page 0, whose image rows go
    // bottom up as the screen's do.
    const XMultiTexFontPage* page = font->m_FontPages[0];
    const XImage* image = static_cast<XTextureMap*>(page->GetTexture())->GetTexture();
    struct Cell {
        int x0, y0, w;
    };
    auto cell = [&](uint32_t g) {
        return Cell{static_cast<int>(page->m_CharCoords[g].x * 64), static_cast<int>(page->m_CharCoords[g].y * 64),
                    static_cast<int>(page->m_CharSizes[g].x * 64)};
    };
    const Cell a = cell(2), b = cell(3);
    ASSERT_LE(a.w + b.w, kTextWidth);
    uint32_t inkA = 0, inkB = 0;
    for (int y = 0; y < kTextHeight; ++y) {
        for (int x = 0; x < kTextWidth; ++x) {
            // White text blended over black: each pixel's red is its texel's alpha.
            int texel = 0;
            if (x < a.w) {
                texel = image->GetData()[(a.y0 + y) * 64 + a.x0 + x];
            } else if (x < a.w + b.w) {
                texel = image->GetData()[(b.y0 + y) * 64 + b.x0 + x - a.w];
            }
            const std::array<uint8_t, 4> pixel = ReadPixel(x, y);
            EXPECT_NEAR(pixel[0], texel, 2) << x << ", " << y;
            (x < a.w ? inkA : inkB) += texel > 128;
        }
    }
    EXPECT_GT(inkA, 10u) << "'A' has ink in its columns";
    EXPECT_GT(inkB, 10u) << "'B' has ink in its columns";
    run.SetTarget(nullptr, nullptr);
}

}  // namespace
