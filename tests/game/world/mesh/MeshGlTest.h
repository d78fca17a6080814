// The fixture of the tests that draw the models of MeshBundle.h on the test pbuffer through the
// render manager (MeshRenderTest.h), the bundle loaded before each test.
#pragma once
#include <gtest/gtest.h>

#include "game/world/BaseMesh.h"
#include "tests/game/world/mesh/MeshBundle.h"
#include "tests/render/MeshRenderTest.h"

using Rgba = std::array<uint8_t, 4>;

class MeshGlTest : public MeshRenderTest {
protected:
    void SetUp() override
    {
        MeshRenderTest::SetUp();
        const std::string bytes = MeshBundleBytes();
        ASSERT_EQ(resources->LoadBundleEx("meshes", bytes.data(), static_cast<uint32_t>(bytes.size())), S_OK);
    }
    static void ExpectAt(std::initializer_list<std::array<int, 2>> pixels, Rgba want, const char* what)
    {
        for (const auto& xy : pixels) {
            const Rgba got = ReadPixel(xy[0], xy[1]);
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 2) << what << " at " << xy[0] << "," << xy[1];
        }
    }
};
