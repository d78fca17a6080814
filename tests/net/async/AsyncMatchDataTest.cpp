// The turn record as it travels: where each field stands, and which received records are
// refused with which alert.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/async/AsyncMatchData.h"

namespace {

// Write takes a reference to an array of exactly kSize bytes, so the vector is sized first and its
// storage is then cast to that type.
std::vector<uint8_t> Bytes(const AsyncMatchData& record)
{
    std::vector<uint8_t> out(AsyncMatchData::kSize);
    record.Write(*reinterpret_cast<uint8_t(*)[AsyncMatchData::kSize]>(out.data()));
    return out;
}

// Builds the number byte by byte, so the checks hold whatever the byte order of the host; at + 3
// must lie inside the vector.
uint32_t At(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

TEST(AsyncMatchData, FieldsStandAtTheirOffsetsLowByteFirst)
{
    // The record holds 2,500 pad states, so it is static to stay off the stack.
    static AsyncMatchData record;
    record.Clear();
    record.m_uSeed = 0x01020304;
    record.m_nVersion = 11;
    record.m_nDeviceType = 6;
    ASSERT_TRUE(record.SetAlias(0, "North"));
    ASSERT_TRUE(record.SetAlias(1, "South"));
    record.m_aPadStates[0].SetButtons(0xA0B0C0D0);
    record.m_aPadStates[0].aAnalogue[12] = -2;
    record.m_aPadStates[0].SetRepeat(300);
    record.m_aPadStates[2499].SetRepeat(0x1234);
    record.m_nNumPadStates = 2500;
    record.m_nTurnsPlayed = 0x0A0B0C0D;
    record.m_bExtraWeapons = 1;
    const std::vector<uint8_t> b = Bytes(record);
    ASSERT_EQ(b.size(), 50536u);
    EXPECT_EQ(b[0], 0x04);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(At(b, 4), 11u);
    EXPECT_EQ(At(b, 8), 6u);
    // Six bytes take in the terminator too. The second slot starts at 12 + 256 = 268.
    EXPECT_EQ(std::memcmp(&b[12], "North", 6), 0);
    EXPECT_EQ(std::memcmp(&b[268], "South", 6), 0);
    // Record 0 at 524: kind, buttons, 13 analogue bytes, repeat 300 = 0x012C.
    EXPECT_EQ(b[524], 5);
    EXPECT_EQ(At(b, 525), 0xA0B0C0D0u);
    // Within a record the analogue bytes start at 5, so index 12 stands at 17, and -2 goes out as
    // 0xFE.
    EXPECT_EQ(b[524 + 17], 0xFE);
    EXPECT_EQ(b[524 + 18], 0x2C);
    EXPECT_EQ(b[524 + 19], 0x01);
    // Record 2,499 ends at 524 + 50,000 = 50,524.
    EXPECT_EQ(b[50522], 0x34);
    EXPECT_EQ(b[50523], 0x12);
    EXPECT_EQ(At(b, 50524), 2500u);
    EXPECT_EQ(At(b, 50528), 0x0A0B0C0Du);
    EXPECT_EQ(b[50532], 1);
    EXPECT_EQ(b[50533], 0);
    EXPECT_EQ(b[50535], 0);

    // With one record used, the slots after it go out as zeros, empty datagrams though they are.
    record.m_nNumPadStates = 1;
    const std::vector<uint8_t> one = Bytes(record);
    EXPECT_EQ(one[524], 5);
    // Slot 1 starts at 524 + 20 = 544. Record 2,499 still holds 0x1234 in memory, so the zero at
    // 50522 comes from the count.
    EXPECT_EQ(one[544], 0);
    EXPECT_EQ(one[50522], 0);
}

TEST(AsyncMatchData, ReadJudgesLengthVersionAndCount)
{
    struct Case {
        size_t size;
        uint32_t version;
        uint32_t count;
        AsyncRecordRead expected;
        const char* text;
    };
    const Case cases[] = {
        {50535, 11, 1, AsyncRecordRead::kCorrupt, "FEText.AsyncMatchDataError"},
        {50537, 11, 1, AsyncRecordRead::kCorrupt, "FEText.AsyncMatchDataError"},
        {0, 11, 1, AsyncRecordRead::kCorrupt, "FEText.AsyncMatchDataError"},
        {50536, 0, 1, AsyncRecordRead::kOlder, "FEText.AsyncMatchDataIsOld"},
        {50536, 10, 1, AsyncRecordRead::kOlder, "FEText.AsyncMatchDataIsOld"},
        {50536, 12, 1, AsyncRecordRead::kNewer, "FEText.AsyncAppIsOld"},
        {50536, 0xFFFFFFFF, 1, AsyncRecordRead::kNewer, "FEText.AsyncAppIsOld"},
        {50536, 11, 2501, AsyncRecordRead::kCorrupt, "FEText.AsyncMatchDataError"},
        {50536, 11, 2500, AsyncRecordRead::kAccepted, nullptr},
        {50536, 11, 0, AsyncRecordRead::kAccepted, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, version " << c.version << ", count " << c.count);
        // The spare byte keeps data() a real pointer in the zero-length case.
        std::vector<uint8_t> b(c.size + 1, 0);
        // Shorter buffers stay all zero. Their version would read as 0, which at full length gives
        // kOlder, so the expected kCorrupt shows that length is judged before version.
        if (c.size >= 50536) {
            for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(c.version >> (8 * i));
            for (int i = 0; i < 4; ++i) b[50524 + i] = static_cast<uint8_t>(c.count >> (8 * i));
            // Only the lowest seed byte is set: a record that was taken has seed 0x78, one that
            // was not keeps the 7 set below.
            b[0] = 0x78;
        }
        static AsyncMatchData record;
        record.Clear();
        record.m_uSeed = 7;
        const AsyncRecordRead read = record.Read(b.data(), c.size);
        EXPECT_EQ(read, c.expected);
        const char* text = AsyncMatchData::GetRefusalText(read);
        if (c.text)
            EXPECT_STREQ(text, c.text);
        else
            EXPECT_EQ(text, nullptr);
        // A record of the wrong length is not taken; one of the right length is.
        EXPECT_EQ(record.m_uSeed, c.size == 50536 ? 0x78u : 7u);
    }
}

TEST(AsyncMatchData, AliasesAreReadWithinTheirSlotsAndStoredOnlyWhenTheyFit)
{
    // Neither alias slot holds a terminator here, so Read has to end the text itself, at 255
    // characters of the 256-byte slot.
    std::vector<uint8_t> b(50536, 'x');
    b[4] = 11, b[5] = b[6] = b[7] = 0;
    std::memset(&b[50524], 0, 4);
    static AsyncMatchData record;
    ASSERT_EQ(record.Read(b.data(), b.size()), AsyncRecordRead::kAccepted);
    EXPECT_EQ(std::strlen(record.m_szPlayerAlias[0]), 255u);
    EXPECT_EQ(std::strlen(record.m_szPlayerAlias[1]), 255u);
    // Device type 'xxxx' is clamped to the largest known code.
    EXPECT_EQ(record.GetDeviceType(), 12u);

    const std::string fits(255, 'a'), over(256, 'b');
    EXPECT_TRUE(record.SetAlias(0, fits.c_str()));
    EXPECT_EQ(record.m_szPlayerAlias[0], fits);
    // 256 characters leave no room for the terminator, and the refusal leaves the earlier alias in
    // place.
    EXPECT_FALSE(record.SetAlias(0, over.c_str()));
    EXPECT_EQ(record.m_szPlayerAlias[0], fits);
    EXPECT_FALSE(record.SetAlias(2, "c"));
}

}  // namespace
