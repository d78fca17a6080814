// The logic-content hash's parts: MD5 against the RFC's own vectors, and the frame count of a
// WAVE file against hand-built files, whole and cut.
#include <gtest/gtest.h>

#include "tools/contentcheck/LogicHash.h"

namespace {

std::string Md5Of(const std::string& text)
{
    Md5 md5;
    md5.Add(text);
    return md5.Finish();
}

TEST(LogicHash, Md5GivesTheReferenceDigests)
{
    EXPECT_EQ(Md5Of(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Of("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Of("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // 80 bytes: the length word falls in a second block.
    EXPECT_EQ(Md5Of("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

std::string Le(uint32_t v, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
    return s;
}

// A PCM WAVE file of the channels and 16-bit samples with the data bytes given.
std::string Wave(uint16_t channels, uint32_t dataBytes, bool listChunk)
{
    std::string fmt = "fmt " + Le(16, 4) + Le(1, 2) + Le(channels, 2) + Le(22050, 4) + Le(22050u * channels * 2, 4) +
                      Le(channels * 2u, 2) + Le(16, 2);
    std::string list = listChunk ? "LIST" + Le(3, 4) + "abc" + std::string(1, '\0') : "";
    std::string data = "data" + Le(dataBytes, 4) + std::string(dataBytes, '\x11');
    std::string body = "WAVE" + fmt + list + data;
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST(LogicHash, WaveFramesAreTheDataOverTheFrameSize)
{
    uint64_t frames = 0;
    ASSERT_TRUE(WaveFrameCount(Wave(1, 600, false), &frames));
    EXPECT_EQ(frames, 300u);
    ASSERT_TRUE(WaveFrameCount(Wave(2, 600, true), &frames));  // an odd chunk before the data, padded
    EXPECT_EQ(frames, 150u);
    const std::string whole = Wave(1, 600, false);
    for (size_t cut : {size_t{0}, size_t{11}, size_t{30}, whole.size() - 1})
        EXPECT_FALSE(WaveFrameCount(whole.substr(0, cut), &frames)) << cut;
    std::string noFormat = whole;
    noFormat.replace(12, 4, "junk");
    EXPECT_FALSE(WaveFrameCount(noFormat, &frames));
}

}  // namespace
