/*
 * Checks the classes registered by the OpenGL module through their public calls, without drawing
 * anything. The fixture queues the module's classes and registers its unit, and the tests then
 * create objects by class id and read back what they stored. The first test covers registration
 * itself, and the rest cover the screen, window and render surface. Refused calls are followed by
 * reads of the old values, so a setter that stores before it validates would fail here.
 */
#include <gtest/gtest.h>

#include <limits>

#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/XSOGLES/XOglContext.h"
#include "src/XSOGLES/XOglRenderSurface.h"
#include "src/XSOGLES/XOglScreen.h"
#include "src/XSOGLES/XOglWindow.h"
#include "src/XSOGLES/XSOglModule.h"
#include "src/core/object/Qimmo.h"
#include "tests/support/TestEngine.h"

namespace {

class XOglTargetsTest : public EngineTest {
protected:
    // Both calls are needed: the first test looks for the classes by id and for the unit in the
    // unit list.
    void QueueTestClasses() override
    {
        QueueOglModuleClasses();
        RegisterOglUnit();
    }
    // The cast is unchecked, so T must be the class that clsid creates.
    template <class T>
    static QimPtr<T> Make(const GUID& clsid)
    {
        return static_cast<T*>(QimCreateInstance(clsid));
    }
};

TEST_F(XOglTargetsTest, TheModuleRegistersItsClassesAndUnit)
{
    const GUID* ids[] = {&CLSID_XOglWindow, &CLSID_XOglScreen, &CLSID_XOglRenderSurface, &CLSID_XOglContext,
                         &CLSID_XOglApiResourceManager};
    for (const GUID* id : ids) EXPECT_NE(Qimmo::GetInstance()->FindClass(*id), nullptr);
    EXPECT_EQ(XOglApiResourceManager::GetClassObject()->GetKind(), kClassKindSingleton);
    EXPECT_EQ(XOglContext::GetClassObject()->GetKind(), kClassKindPlain);
    // The unit is matched by address, and the walk ends on null if it is not linked, so the
    // assertion must come before the reads below.
    XUnitInfo* unit = GetFirstUnit();
    while (unit && unit != &g_XSOglUnit) unit = unit->pNext;
    ASSERT_NE(unit, nullptr);
    EXPECT_STREQ(unit->pName, "XSOgl");
    const GUID expected = {0x7FFF8BE9, 0xE272, 0x444E, {0xB1, 0xD6, 0x37, 0xC0, 0x27, 0x13, 0xDA, 0x38}};
    EXPECT_EQ(*unit->pGuid, expected);
}

TEST_F(XOglTargetsTest, TheScreenIs640By480WithoutModes)
{
    auto screen = Make<XOglScreen>(CLSID_XOglScreen);
    // The count starts at 99 so that the expected 0 proves the call wrote it.
    uint32_t w = 0, h = 0, modes = 99;
    EXPECT_EQ(screen->GetSize(&w, &h), S_OK);
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(h, 480u);
    EXPECT_EQ(screen->GetSize(nullptr, nullptr), S_OK);
    EXPECT_EQ(screen->GetDisplayModeCount(&modes), S_OK);
    EXPECT_EQ(modes, 0u);
}

TEST_F(XOglTargetsTest, TheWindowKeepsItsNativeObjectPositionAndSize)
{
    auto window = Make<XOglWindow>(CLSID_XOglWindow);
    QimPtr<IUnknown> native = QimCreateInstance(CLSID_XOglScreen);
    ASSERT_EQ(window->Initialise(native, -3, 7, 480, 320), S_OK);
    EXPECT_EQ(window->GetNativeObject(), native.get());
    uint32_t w = 0, h = 0;
    int32_t x = 0, y = 0;
    window->GetSize(&w, &h);
    window->GetPosition(&x, &y);
    // Widening to 64 bits lets the signed position and the unsigned size be compared together,
    // with -3 kept negative.
    EXPECT_EQ((std::array<int64_t, 4>{x, y, w, h}), (std::array<int64_t, 4>{-3, 7, 480, 320}));

    EXPECT_EQ(window->SetPosition(10, 20), E_FAIL) << "the window cannot move, but keeps the position";
    window->GetPosition(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(window->SetSize(1024, 768), S_OK);
    window->GetSize(&w, nullptr);
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(window->Present(), S_OK);

    ASSERT_EQ(window->Initialise(nullptr, 0, 0, 1, 1), S_OK);
    EXPECT_EQ(window->GetNativeObject(), nullptr) << "the previous native object is let go";
}

TEST_F(XOglTargetsTest, WindowValuesOutside16BitsAreRefused)
{
    auto window = Make<XOglWindow>(CLSID_XOglWindow);
    ASSERT_EQ(window->Initialise(nullptr, 1, 2, 3, 4), S_OK);
    // Each row breaks one bound: x above 32767, y below -32768, then a negative width, a height
    // above 65535 and the lowest 32-bit width.
    const struct {
        int32_t x, y, w, h;
    } bad[] = {
        {32768, 0, 1, 1}, {0, -32769, 1, 1}, {0, 0, -1, 1}, {0, 0, 1, 65536}, {0, 0, std::numeric_limits<int32_t>::min(), 1},
    };
    for (const auto& b : bad) {
        EXPECT_EQ(window->Initialise(nullptr, b.x, b.y, b.w, b.h), E_INVALIDARG) << b.x << " " << b.y << " " << b.w << " " << b.h;
        // The first two rows have a bad position but a valid 1 x 1 size, so SetSize succeeds there
        // and replaces 3 x 4. The last three rows are refused and must leave 1 x 1 in place.
        EXPECT_EQ(window->SetSize(b.w, b.h) == S_OK, b.w >= 0 && b.w <= 65535 && b.h >= 0 && b.h <= 65535);
        EXPECT_EQ(window->SetPosition(b.x, b.y) == E_INVALIDARG, b.x > 32767 || b.y < -32768);
    }
    uint32_t w = 0, h = 0;
    window->GetSize(&w, &h);
    EXPECT_EQ(w, 1u) << "only the valid sizes were stored";
    EXPECT_EQ(h, 1u);
    // The limits themselves are accepted, and so is a height of 0.
    EXPECT_EQ(window->Initialise(nullptr, 32767, -32768, 65535, 0), S_OK);
}

TEST_F(XOglTargetsTest, ASurfaceWithoutAPixelFormatStillSucceeds)
{
    auto surface = Make<XOglRenderSurface>(CLSID_XOglRenderSurface);
    auto screen = Make<XOglScreen>(CLSID_XOglScreen);
    ASSERT_EQ(surface->Initialise(screen.get(), 256, 128, nullptr), S_OK);
    EXPECT_EQ(surface->GetScreen(), static_cast<IXScreen*>(screen.get()));
    EXPECT_EQ(surface->GetPixelFormat(), nullptr);
    uint32_t w = 0, h = 0;
    EXPECT_EQ(surface->GetSize(&w, nullptr), S_OK);
    EXPECT_EQ(surface->GetSize(nullptr, &h), S_OK);
    EXPECT_EQ(w, 256u);
    EXPECT_EQ(h, 128u);
}

TEST_F(XOglTargetsTest, ASurfaceRefusesAScreenThatIsNone)
{
    auto surface = Make<XOglRenderSurface>(CLSID_XOglRenderSurface);
    auto screen = Make<XOglScreen>(CLSID_XOglScreen);
    auto window = Make<XOglWindow>(CLSID_XOglWindow);
    ASSERT_EQ(surface->Initialise(screen.get(), 4, 4, nullptr), S_OK);
    EXPECT_EQ(surface->Initialise(window.get(), 8, 8, nullptr), E_NOINTERFACE);
    // The screen is valid this time, so the refusal comes from the last argument, and the new size
    // must still not be stored.
    EXPECT_EQ(surface->Initialise(screen.get(), 8, 8, window.get()), E_NOINTERFACE) << "a window is no pixel format";
    uint32_t w = 0;
    surface->GetSize(&w, nullptr);
    EXPECT_EQ(w, 4u) << "nothing changed";
    EXPECT_EQ(surface->GetScreen(), static_cast<IXScreen*>(screen.get()));
    // A null screen, unlike an object of the wrong kind, is accepted and replaces the earlier one.
    ASSERT_EQ(surface->Initialise(nullptr, 8, 8, nullptr), S_OK);
    EXPECT_EQ(surface->GetScreen(), nullptr);
}

}  // namespace
