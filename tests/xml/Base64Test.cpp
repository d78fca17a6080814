#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/xml/Base64.h"

namespace {

std::string Text(const XDynArray<uint8_t>& a) { return std::string(a.begin(), a.end()); }
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
uint32_t Size(const std::string& s) { return static_cast<uint32_t>(s.size()); }

// The bytes 0, 1, ..., 99 (encoded once by Python's base64 module).
constexpr char kHundredBytes[] =
    "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJT"
    "VFVWV1hZWltcXV5fYGFiYw==";

struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648, section 10.
constexpr Vector kRfcVectors[] = {
    {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, RfcVectorsEncodeAndDecode)
{
    for (const Vector& v : kRfcVectors) {
        std::string plain = v.plain, encoded = v.encoded;
        XDynArray<uint8_t> out;
        ASSERT_EQ(Base64Encode(Bytes(plain), Size(plain), &out), S_OK);
        EXPECT_EQ(Text(out), encoded) << plain;
        XDynArray<uint8_t> back;
        ASSERT_EQ(Base64Decode(Bytes(encoded), Size(encoded), &back), S_OK);
        EXPECT_EQ(Text(back), plain) << encoded;
    }
}

TEST(Base64Test, EncoderReservesExactlyTheEncodedLength)
{
    // The output block is made once, at 4 x ceil(n / 3) characters.
    for (uint32_t n : {1u, 2u, 3u, 4u, 100u, 1000u}) {
        std::string plain(n, 'x');
        XDynArray<uint8_t> out;
        ASSERT_EQ(Base64Encode(Bytes(plain), n, &out), S_OK);
        EXPECT_EQ(out.GetCount(), (n + 2) / 3 * 4);
        EXPECT_EQ(out.GetCapacity(), (n + 2) / 3 * 4);
    }
}

TEST(Base64Test, EncodingAppends)
{
    XDynArray<uint8_t> out;
    ASSERT_EQ(Base64Encode(Bytes("f"), 1, &out), S_OK);
    ASSERT_EQ(Base64Encode(Bytes("fo"), 2, &out), S_OK);
    EXPECT_EQ(Text(out), "Zg==Zm8=");
}

TEST(Base64Test, DecodingStopsAtTheFirstPadding)
{
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {
        {"Zg==Zm8=", "f"},     // the rest after "==" is ignored
        {"Zm8=Zm9v", "fo"},    // likewise after one "="
        {"Zm9vYg=A", "foob"},  // "=" in the third place ends it
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        XDynArray<uint8_t> out;
        ASSERT_EQ(Base64Decode(Bytes(text), Size(text), &out), S_OK);
        EXPECT_EQ(Text(out), c.plain) << c.text;
    }
}

TEST(Base64Test, ShortTextsStayInsideThemselves)
{
    // Texts cut inside a group decode what their characters hold and never read past them;
    // the test gives each text in a block of exactly its length.
    const struct {
        const char* text;
        const char* plain;
    } cases[] = {{"Z", ""}, {"Zm", "f"}, {"Zm9", "fo"}, {"Zm9vY", "foo"}, {"Zm9vYg", "foob"}};
    for (const auto& c : cases) {
        std::string s = c.text;
        auto* exact = new uint8_t[s.size()];
        std::memcpy(exact, s.data(), s.size());
        XDynArray<uint8_t> out;
        EXPECT_EQ(Base64Decode(exact, Size(s), &out), S_OK) << c.text;
        EXPECT_EQ(Text(out), c.plain) << c.text;
        delete[] exact;
    }
}

TEST(Base64Test, CharactersOutsideTheAlphabetDecodeWithValue255)
{
    // Expected bytes worked out by hand from the decoding rule (value 255 outside the
    // alphabet, each byte keeping its own bits of it).
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"Zm9\n", "fo\xFF"},
        {"Zm 9", "fo\xFD"},
        {"=m9v", "\xFEoo"},   // "=" in the first place is not padding
        {"Z=9v", "g\xFFo"},   // nor in the second
        {"Zm9v*", "foo"},     // a lone last character makes no byte
        {"!!!!", "\xFF\xFF\xFF"},
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        XDynArray<uint8_t> out;
        ASSERT_EQ(Base64Decode(Bytes(s), Size(s), &out), S_OK) << c.text;
        EXPECT_EQ(Text(out), c.bytes) << c.text;
    }
}

TEST(Base64Test, BlockOfNothingIsFourZeroBytes)
{
    XDynArray<uint8_t> out;
    ASSERT_EQ(Base64EncodeBlock(nullptr, 0, &out), S_OK);
    EXPECT_EQ(Text(out), "AAAAAA==");
    XDynArray<uint8_t> back;
    back.PushBack(7);  // replaced, not appended to
    ASSERT_EQ(Base64DecodeBlock(out.begin(), out.GetCount(), &back), S_OK);
    EXPECT_EQ(back.GetCount(), 0u);
}

TEST(Base64Test, BlockOfHundredBytesIs144Characters)
{
    uint8_t bytes[100];
    for (int i = 0; i < 100; ++i) bytes[i] = static_cast<uint8_t>(i);
    XDynArray<uint8_t> out;
    ASSERT_EQ(Base64EncodeBlock(bytes, 100, &out), S_OK);
    ASSERT_EQ(out.GetCount(), 144u);
    EXPECT_EQ(Text(out), std::string("ZAAAAA==") + kHundredBytes);
    XDynArray<uint8_t> back;
    ASSERT_EQ(Base64DecodeBlock(out.begin(), out.GetCount(), &back), S_OK);
    ASSERT_EQ(back.GetCount(), 100u);
    EXPECT_EQ(std::memcmp(back.begin(), bytes, 100), 0);
}

TEST(Base64Test, BlockPrefixDecidesTheLength)
{
    const struct {
        const char* text;
        HRESULT result;
        std::string plain;
    } cases[] = {
        {"BQAAAA==Zm9vYmFy", S_OK, "fooba"},           // prefix 5, data 6 bytes: cut to 5
        {"BQAAAA==Zm9vYmE=", S_OK, "fooba"},           // prefix 5, data 5 bytes
        {"BQAAAA==Zm9v", S_OK, std::string("foo\0\0", 5)},  // prefix 5, data 3 bytes: two zeros added
        {"BwAAAA==", S_OK, std::string(7, '\0')},       // prefix 7, no data
        {"BQAAAA=", E_FAIL, ""},                       // shorter than the prefix
        {"", E_FAIL, ""},
        {"AAAAAAAA", S_OK, ""},                        // six zero bytes: the count is 0
        {"AAAAAA==!!!!", S_OK, ""},                    // outside the alphabet, then cut to 0
        {"/////w==", E_FAIL, ""},                      // 4294967295 bytes from 8 characters
        {"CQAAAA==", E_FAIL, ""},                      // 9 bytes from 8 characters
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        XDynArray<uint8_t> out;
        EXPECT_EQ(Base64DecodeBlock(Bytes(s), Size(s), &out), c.result) << c.text;
        if (c.result == S_OK) {
            EXPECT_EQ(Text(out), c.plain) << c.text;
        }
    }
}

}  // namespace
