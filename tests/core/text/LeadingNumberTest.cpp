/*
 * Pins down ParseLeadingNumber and BeginsWithNumber: leading white space and one sign are
 * accepted, reading stops at the first character that does not fit, and text without a number
 * gives 0. Integers clamp to the limits of the requested type, while floats overflow to infinity.
 * The float test runs under a German locale where there is one, since the result must not depend
 * on the locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "src/core/text/LeadingNumber.h"

namespace {

TEST(LeadingNumber, IntegersAsAtoiReadThem)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"42", 42},       {"  -7 apples", -7}, {"+15", 15},         {"+-5", 0},   {"-+5", 0},
        {"", 0},          {"x12", 0},          {"\t\n 9", 9},       {"3.9", 3},   {"0012", 12},
        {"2147483647", 2147483647},            {"2147483648", 2147483647},      {"-2147483648", -2147483647 - 1},
        {"-99999999999999999999999", -2147483647 - 1},                          {"- 5", 0},
    };
    for (auto [text, value] : cases) EXPECT_EQ(ParseLeadingNumber<int32_t>(text), value) << '"' << text << '"';
    // Values out of range clamp and do not wrap: -1 gives 0 rather than 4294967295, and 300 gives
    // 255 rather than 44.
    EXPECT_EQ(ParseLeadingNumber<uint32_t>("-1"), 0u);
    EXPECT_EQ(ParseLeadingNumber<uint8_t>("300"), 255u);
    EXPECT_EQ(ParseLeadingNumber<int64_t>("9223372036854775809"), INT64_MAX);
    EXPECT_TRUE(BeginsWithNumber(" +4"));
    EXPECT_FALSE(BeginsWithNumber("+-4"));
    EXPECT_FALSE(BeginsWithNumber("."));
}

TEST(LeadingNumber, FloatsAsAtofReadThemInEveryLocale)
{
    // German uses a decimal comma, so a parser that followed the locale would read "1,5" as 1.5
    // and "12.5" as 12. setlocale returns null if the locale is not installed.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    const std::pair<const char*, float> cases[] = {
        {"12.5", 12.5f}, {" -0.25e1x", -2.5f}, {"+1.5", 1.5f}, {"1,5", 1.0f}, {"abc", 0.0f}, {".5", 0.5f},
    };
    for (auto [text, value] : cases) EXPECT_EQ(ParseLeadingNumber<float>(text), value) << text;
    EXPECT_EQ(ParseLeadingNumber<double>("0.1"), 0.1);
    EXPECT_TRUE(std::isinf(ParseLeadingNumber<float>("1e999")));
    // Every form atof reads, with the values worked out by hand: the plain decimal ones and
    // those only strtod knows give the same bits.
    const std::pair<const char*, float> forms[] = {
        {"1e-40", 0x1.16c2p-133f},          // a subnormal: 71362 x 2^-149
        {"1e-46", 0.0f},                    // below the smallest subnormal
        {"3.4028235e38", 0x1.fffffep127f},  // the largest float
        {"0x1.8p3", 12.0f},                 {"-0X10", -16.0f},
        {"1e+5x", 1e5f},                    {"1e", 1.0f},
        {"5.", 5.0f},                       {"-.", 0.0f},
        {"00012.5e-1", 1.25f},              {"inFinity", INFINITY},
    };
    for (auto [text, value] : forms) EXPECT_EQ(ParseLeadingNumber<float>(text), value) << text;
    // -0 compares equal to 0 and NaN equals nothing, so EXPECT_EQ could check neither.
    EXPECT_TRUE(std::signbit(ParseLeadingNumber<float>("-0")));
    EXPECT_TRUE(std::isnan(ParseLeadingNumber<double>("nan")));
    EXPECT_EQ(ParseLeadingNumber<double>("4.9406564584124654e-324"), 0x1p-1074);
    EXPECT_EQ(ParseLeadingNumber<double>("1.7976931348623159e308"), INFINITY);
    // The locale belongs to the whole process, so it is set back for later tests; the checks above
    // are EXPECTs, so a failure still gets here.
    std::setlocale(LC_ALL, "C");
    if (!german) GTEST_SKIP() << "no German locale: only the C locale was tried";
}

}  // namespace
