/*
 * Checks that an extension name matches only as a whole space-separated word of the list, then
 * asks the live GL context which extensions it offers.
 */
#include <gtest/gtest.h>

#include "src/XSOGLES/XglApi.h"
#include "tests/support/GlTest.h"

namespace {

TEST(XglExtensionList, NamesAreWholeTokens)
{
    // GL_A sits at the head of GL_AB and at the tail of GL_XGL_A, so a plain substring search
    // would wrongly accept both. A null or empty list or name gives false.
    const struct {
        const char* list;
        const char* name;
        bool has;
    } cases[] = {
        {"GL_A GL_B", "GL_A", true},
        {"GL_A GL_B", "GL_B", true},
        {"GL_AB GL_B", "GL_A", false},
        {"GL_XGL_A", "GL_A", false},
        {"GL_A_X GL_A", "GL_A", true},
        {"  GL_A  ", "GL_A", true},
        {"", "GL_A", false},
        {nullptr, "GL_A", false},
        {"GL_A", "", false},
        {"GL_A", nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XglExtensionListHas(c.list, c.name), c.has) << (c.list ? c.list : "(null)") << " / " << (c.name ? c.name : "(null)");
}

using XglApiTest = GlTest;

TEST_F(XglApiTest, MesaOffersNoPvrtc)
{
    const char* renderer = reinterpret_cast<const char*>(g_gl.GetString(xgl::RENDERER));
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(XglHasExtension(kXglPvrtcExtension)) << "renderer " << renderer;
    EXPECT_TRUE(XglHasExtension("GL_OES_framebuffer_object")) << "renderer " << renderer;
}

}  // namespace
