/*
 * The tests pin down how numbers change type, first in the QimFloatToInt template and then in the
 * converter service that the engine provides. The fixture fetches the service for each test, and a
 * typed helper passes whole arrays through it. Further tests cover pairs without a converter,
 * replacing a converter function, and the service's lifetime across engine restarts. Custom
 * converters are registered in the running service, so they last until the engine stops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "src/core/object/QimFloatToInt.h"
#include "src/core/object/Qimmo.h"
#include "src/core/serial/XPrimitiveTypeInfo.h"
#include "src/core/serial/XTypeConverter.h"
#include "tests/support/TestEngine.h"

namespace {

using namespace XBase;

TEST(QimFloatToInt, TruncatesTowardZeroAndSaturatesAtThe32BitRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Narrow destinations keep the low bits of the signed 32-bit result.
    EXPECT_EQ(QimFloatToInt<int8_t>(-1.7), -1);
    // The value is cut to 300, which is 0x12C, and the low eight bits 0x2C are 44. In the same way
    // 70000 - 65536 gives 4464, and -40000 + 65536 gives 25536.
    EXPECT_EQ(QimFloatToInt<uint8_t>(300.9), 44);
    EXPECT_EQ(QimFloatToInt<uint8_t>(-1.7), 255);
    EXPECT_EQ(QimFloatToInt<uint16_t>(70000.5), 4464);
    EXPECT_EQ(QimFloatToInt<int16_t>(-40000.2), 25536);
    EXPECT_EQ(QimFloatToInt<int8_t>(1e10), -1);  // 0x7FFFFFFF, low 8 bits
    EXPECT_EQ(QimFloatToInt<uint8_t>(-1e10), 0);  // 0x80000000, low 8 bits
    EXPECT_EQ(QimFloatToInt<int32_t>(2147483647.9), 2147483647);
    EXPECT_EQ(QimFloatToInt<int32_t>(2147483648.0), 2147483647);
    EXPECT_EQ(QimFloatToInt<int32_t>(-2147483648.9), -2147483647 - 1);
    EXPECT_EQ(QimFloatToInt<int32_t>(-inf), -2147483647 - 1);
    // NaN has no place in any range and is mapped to 0, here and for unsigned destinations.
    EXPECT_EQ(QimFloatToInt<int32_t>(nan), 0);
    EXPECT_EQ(QimFloatToInt<int32_t>(-0.99), 0);
    // A 32-bit unsigned destination saturates to its own range.
    EXPECT_EQ(QimFloatToInt<uint32_t>(3e9), 3000000000u);
    EXPECT_EQ(QimFloatToInt<uint32_t>(4294967295.5), 4294967295u);
    EXPECT_EQ(QimFloatToInt<uint32_t>(5e9), 4294967295u);
    // Negative input becomes 0 at this width, whereas uint8_t wraps -1 to 255. Widening a
    // destination from 8 to 32 bits therefore changes the result for negative values.
    EXPECT_EQ(QimFloatToInt<uint32_t>(-5.5), 0u);
    EXPECT_EQ(QimFloatToInt<uint32_t>(nan), 0u);
    // 64-bit destinations saturate to theirs.
    EXPECT_EQ(QimFloatToInt<int64_t>(-9.3e18), std::numeric_limits<int64_t>::min());
    // The limit is 2^63, about 9.22e18, so 9.3e18 is just beyond it on either side.
    EXPECT_EQ(QimFloatToInt<int64_t>(9.3e18), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(QimFloatToInt<int64_t>(-1.5e15), -1500000000000000);
    // This lies above the int64_t maximum but below 2^64, so a conversion that went through a
    // signed integer would get it wrong.
    EXPECT_EQ(QimFloatToInt<uint64_t>(1.8e19), 18000000000000000000ull);
    EXPECT_EQ(QimFloatToInt<uint64_t>(inf), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(QimFloatToInt<uint64_t>(-1.0), 0u);
}

class XTypeConverterTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because the service lookup that follows goes through the
        // engine instance.
        EngineTest::SetUp();
        IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XTypeConverter);
        ASSERT_NE(service, nullptr);
        ASSERT_EQ(service->QueryInterface(IID_IXTypeConverter, reinterpret_cast<void**>(m_converter.Receive())), S_OK);
    }
    void TearDown() override
    {
        // The reference is given up before the base class tears down, so the fixture does not keep
        // the converter alive past that point.
        m_converter = nullptr;
        EngineTest::TearDown();
    }
    QimPtr<IXTypeConverter> m_converter;
};

// Converts a whole array in one call and returns the results. S and D must have the sizes of the
// types described by from and to, since the service sees untyped pointers. Booleans are passed as
// uint8_t because std::vector<bool> has no data() giving an array of them. A failed conversion is
// reported, and the output is still returned for comparison.
template <class S, class D>
std::vector<D> Convert(IXTypeConverter* c, const TypeInfo& from, const TypeInfo& to, std::vector<S> values)
{
    std::vector<D> out(values.size(), D{});
    EXPECT_EQ(c->ConvertArray(values.data(), &from, out.data(), &to, static_cast<uint32_t>(values.size())), S_OK)
        << from.GetName() << " to " << to.GetName();
    return out;
}

TEST_F(XTypeConverterTest, TheBaseConvertersCoverBooleansSmallIntegersAndFloat32)
{
    IXTypeConverter* c = m_converter;
    // The last value shows the wrapping: -40000 has the low 16 bits 0x63C0, which is 25536, and
    // the low byte 0xC0, which is 192 unsigned or -64 signed.
    const std::vector<float> floats = {-1.7f, 300.9f, 0.5f, -40000.2f};
    EXPECT_EQ((Convert<float, int8_t>(c, g_Float32TypeInfo, g_Int8TypeInfo, floats)),
              (std::vector<int8_t>{-1, 44, 0, -64}));
    EXPECT_EQ((Convert<float, uint8_t>(c, g_Float32TypeInfo, g_Uint8TypeInfo, floats)),
              (std::vector<uint8_t>{255, 44, 0, 192}));
    EXPECT_EQ((Convert<float, int16_t>(c, g_Float32TypeInfo, g_Int16TypeInfo, floats)),
              (std::vector<int16_t>{-1, 300, 0, 25536}));
    EXPECT_EQ((Convert<float, uint16_t>(c, g_Float32TypeInfo, g_Uint16TypeInfo, floats)),
              (std::vector<uint16_t>{65535, 300, 0, 25536}));
    EXPECT_EQ((Convert<float, int32_t>(c, g_Float32TypeInfo, g_Int32TypeInfo, {-1.7f, 3e9f, -3e9f})),
              (std::vector<int32_t>{-1, 2147483647, -2147483647 - 1}));
    EXPECT_EQ((Convert<float, uint32_t>(c, g_Float32TypeInfo, g_Uint32TypeInfo, {3e9f, -1.7f, 5e9f})),
              (std::vector<uint32_t>{3000000000u, 0u, 4294967295u}));

    const std::vector<uint8_t> bools = {1, 0};  // Boolean values are bytes
    EXPECT_EQ((Convert<uint8_t, uint8_t>(c, g_BooleanTypeInfo, g_Uint8TypeInfo, bools)), bools);
    EXPECT_EQ((Convert<uint8_t, int8_t>(c, g_BooleanTypeInfo, g_Int8TypeInfo, bools)), (std::vector<int8_t>{1, 0}));
    EXPECT_EQ((Convert<uint8_t, uint16_t>(c, g_BooleanTypeInfo, g_Uint16TypeInfo, bools)),
              (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ((Convert<uint8_t, int16_t>(c, g_BooleanTypeInfo, g_Int16TypeInfo, bools)), (std::vector<int16_t>{1, 0}));
    EXPECT_EQ((Convert<uint8_t, uint32_t>(c, g_BooleanTypeInfo, g_Uint32TypeInfo, bools)),
              (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ((Convert<uint8_t, int32_t>(c, g_BooleanTypeInfo, g_Int32TypeInfo, bools)), (std::vector<int32_t>{1, 0}));
    // Any non-zero byte becomes exactly 1, so a Boolean destination does not receive the raw 7 or
    // 255.
    EXPECT_EQ((Convert<uint8_t, uint8_t>(c, g_Uint8TypeInfo, g_BooleanTypeInfo, {7, 0, 255})),
              (std::vector<uint8_t>{1, 0, 1}));

    EXPECT_EQ((Convert<uint8_t, float>(c, g_Uint8TypeInfo, g_Float32TypeInfo, {255})), (std::vector<float>{255.0f}));
    EXPECT_EQ((Convert<uint16_t, float>(c, g_Uint16TypeInfo, g_Float32TypeInfo, {65535})),
              (std::vector<float>{65535.0f}));
    // A float has 24 significant bits, so 4294967295 rounds up to 2^32. Below, -16777217 lies
    // halfway between two floats and rounds to the even one, -16777216.
    EXPECT_EQ((Convert<uint32_t, float>(c, g_Uint32TypeInfo, g_Float32TypeInfo, {4294967295u})),
              (std::vector<float>{4294967296.0f}));
    EXPECT_EQ((Convert<int8_t, float>(c, g_Int8TypeInfo, g_Float32TypeInfo, {-128})), (std::vector<float>{-128.0f}));
    EXPECT_EQ((Convert<int16_t, float>(c, g_Int16TypeInfo, g_Float32TypeInfo, {-32768})),
              (std::vector<float>{-32768.0f}));
    EXPECT_EQ((Convert<int32_t, float>(c, g_Int32TypeInfo, g_Float32TypeInfo, {-16777217})),
              (std::vector<float>{-16777216.0f}));
}

TEST_F(XTypeConverterTest, IdenticalTypesCopyAndUnknownPairsChangeNothing)
{
    const int64_t source[3] = {1, -2, 1ll << 40};
    int64_t copy[3] = {};
    EXPECT_EQ(m_converter->ConvertArray(source, &g_Int64TypeInfo, copy, &g_Int64TypeInfo, 3), S_OK);
    EXPECT_EQ(std::memcmp(source, copy, sizeof(source)), 0);

    const struct {
        const TypeInfo* from;
        const TypeInfo* to;
    } unknown[] = {{&g_Float64TypeInfo, &g_Int32TypeInfo}, {&g_Int32TypeInfo, &g_Uint8TypeInfo},
                   {&g_Int32TypeInfo, &g_StringTypeInfo}, {&g_StringTypeInfo, &g_Int32TypeInfo},
                   {&g_Int64TypeInfo, &g_Float32TypeInfo}, {&g_Float32TypeInfo, &g_BooleanTypeInfo}};
    for (const auto& u : unknown) {
        uint8_t value[16] = {}, destination[16];
        // The fill is larger than any destination type used here, so a write of any width would be
        // noticed.
        std::memset(destination, 0x5A, sizeof(destination));
        EXPECT_FALSE(m_converter->HasConverter(u.from, u.to)) << u.from->GetName() << " to " << u.to->GetName();
        EXPECT_EQ(m_converter->GetConverter(u.from, u.to), nullptr);
        EXPECT_EQ(m_converter->Convert(value, u.from, destination, u.to), E_NOTIMPL);
        for (uint8_t b : destination) ASSERT_EQ(b, 0x5A);
    }
    EXPECT_TRUE(m_converter->HasConverter(&g_Float32TypeInfo, &g_Int8TypeInfo));
    // Converters exist for particular pairs, not for all numeric types: even two integers of the
    // same size have none.
    EXPECT_FALSE(m_converter->HasConverter(&g_Int8TypeInfo, &g_Uint8TypeInfo));
}

// A stand-alone converter whose effect is easy to recognise: it ignores the source, and it returns
// S_FALSE, a success code that differs from the usual S_OK. It writes one byte per element, so it
// suits Int8 destinations.
HRESULT Sevens(const void*, const TypeInfo*, void* pDestination, const TypeInfo*, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) static_cast<int8_t*>(pDestination)[i] = 7;
    return S_FALSE;
}

TEST_F(XTypeConverterTest, SetConverterReturnsTheReplacedFunctionAndUsesTheNewOne)
{
    XTypeConverterFn old = m_converter->GetConverter(&g_Float32TypeInfo, &g_Int8TypeInfo);
    ASSERT_NE(old, nullptr);
    // Setting a converter returns the one it replaces, which lets a caller restore it later. For a
    // pair that had none, the result is null, as checked further down.
    EXPECT_EQ(m_converter->SetConverter(&g_Float32TypeInfo, &g_Int8TypeInfo, &Sevens), old);
    float f = 1.0f;
    int8_t i = 0;
    EXPECT_EQ(m_converter->Convert(&f, &g_Float32TypeInfo, &i, &g_Int8TypeInfo), S_FALSE) << "the result passes through";
    EXPECT_EQ(i, 7);
    EXPECT_EQ(m_converter->SetConverter(&g_Int16TypeInfo, &g_Int8TypeInfo, &Sevens), nullptr) << "a new pair";
    EXPECT_EQ(m_converter->GetClass(), XTypeConverter::GetClassObject());
}

// Starts and stops the engine itself, so it does not use the fixture, whose reference would also
// disturb the count of live objects.
TEST(XTypeConverterLifeCycle, EachEngineStartBuildsAFreshConverter)
{
    StartTestEngine();
    IUnknown* service = Qimmo::GetInstance()->GetService(CLSID_XTypeConverter);
    // The cast takes no reference of its own, so the count can fall to 0 when the engine stops.
    // From then on this pointer is dangling, which is why it is fetched again after the second
    // start.
    auto* converter = static_cast<IXTypeConverter*>(service);
    converter->SetConverter(&g_Int16TypeInfo, &g_Int8TypeInfo, &Sevens);
    EXPECT_EQ(XTypeConverter::GetClassObject()->GetLiveCount(), 1u);
    StopTestEngine();
    EXPECT_EQ(XTypeConverter::GetClassObject()->GetLiveCount(), 0u) << "released by the hooks at shut-down";

    StartTestEngine();
    converter = static_cast<IXTypeConverter*>(Qimmo::GetInstance()->GetService(CLSID_XTypeConverter));
    // The pair added before the restart is gone, while the built-in Float32 to Int8 converter is
    // back.
    EXPECT_EQ(converter->GetConverter(&g_Int16TypeInfo, &g_Int8TypeInfo), nullptr);
    EXPECT_NE(converter->GetConverter(&g_Float32TypeInfo, &g_Int8TypeInfo), nullptr);
    StopTestEngine();
}

}  // namespace
