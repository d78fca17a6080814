// Every engine enumeration value the draw action sends, against the GL value it must send: one
// row per value. The GL numbers are those of the GL ES 1.1 headers, written out here.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ogl/DrawActionTest.h"

namespace {

std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

// The calls one attribute makes; consecutive rows differ, so the state manager sends each.

bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class DrawActionEnumTest : public DrawActionTest {
protected:
    // The calls one attribute makes; consecutive rows differ, so the state manager sends each.
    std::vector<std::string> Calls(XAttribute* attribute)
    {
        QimPtr<XAttribute> held = attribute;
        GlCallRecorder recorder;
        Action()->Traverse(attribute);
        return recorder.Take();
    }
};

TEST_F(DrawActionEnumTest, EveryEngineEnumSendsItsGlEnum)
{
    const std::pair<BlendFactor, uint32_t> factors[] = {
        {kBlendFactorZero, 0x0},           {kBlendFactorOne, 0x1},
        {kBlendFactorDestColor, 0x306},    {kBlendFactorOneMinusDestColor, 0x307},
        {kBlendFactorSrcColor, 0x300},     {kBlendFactorOneMinusSrcColor, 0x301},
        {kBlendFactorSrcAlpha, 0x302},     {kBlendFactorOneMinusSrcAlpha, 0x303},
        {kBlendFactorDestAlpha, 0x304},    {kBlendFactorOneMinusDestAlpha, 0x305},
        {kBlendFactorSrcAlphaSaturate, 0x308},
    };
    for (auto [factor, gl] : factors) {
        // As the source against a destination that is never Zero, then as the destination.
        EXPECT_TRUE(Has(Calls(Blend(factor, kBlendFactorOneMinusSrcAlpha)), "BlendFunc(" + Hex(gl) + ", 0x303)"))
            << "source " << factor;
        EXPECT_TRUE(Has(Calls(Blend(kBlendFactorSrcAlpha, factor)), "BlendFunc(0x302, " + Hex(gl) + ")"))
            << "destination " << factor;
    }

    const std::pair<CompareFunction, uint32_t> functions[] = {
        {kCompareFunctionNever, 0x200},   {kCompareFunctionLess, 0x201},     {kCompareFunctionEqual, 0x202},
        {kCompareFunctionLessEqual, 0x203}, {kCompareFunctionGreater, 0x204}, {kCompareFunctionNotEqual, 0x205},
        {kCompareFunctionGreaterEqual, 0x206}, {kCompareFunctionAlways, 0x207},
    };
    for (auto [function, gl] : functions) {
        EXPECT_TRUE(Has(Calls(Stencil(function, 1, kStencilOpKeep, kStencilOpKeep, kStencilOpKeep)),
                        "StencilFunc(" + Hex(gl) + ", 1, 0xFF)"))
            << "function " << function;
    }

    const std::pair<StencilOp, uint32_t> operations[] = {
        {kStencilOpKeep, 0x1E00},      {kStencilOpZero, 0x0},         {kStencilOpReplace, 0x1E01},
        {kStencilOpIncrClamp, 0x1E02}, {kStencilOpDecrClamp, 0x1E03}, {kStencilOpInvert, 0x150A},
    };
    for (auto [op, gl] : operations) {
        // Sent as fail, depth-pass, depth-fail (the order the stencil pixel tests pin).
        EXPECT_TRUE(Has(Calls(Stencil(kCompareFunctionAlways, 0, op, kStencilOpKeep, kStencilOpZero)),
                        "StencilOp(" + Hex(gl) + ", 0x1E00, 0x0)"))
            << "operation " << op;
    }

    const std::pair<ShadeMode, std::vector<std::string>> shades[] = {
        {kShadeModeInvalid, {}}, {kShadeModeFlat, {"ShadeModel(0x1D00)"}}, {kShadeModeSmooth, {"ShadeModel(0x1D01)"}},
        {kShadeModePhong, {}},
    };
    for (const auto& [mode, calls] : shades) {
        XShadeMode* shade = QimNewAttribute<XShadeMode>();
        shade->SetShadeMode(mode);
        EXPECT_EQ(Calls(shade), calls) << "shade mode " << mode;
    }
}

}  // namespace
