/*
 * Reduces the content to one running MD5, fed as a stream in which names and sizes precede the
 * data they describe. ComputeLogicHash walks the content in a fixed order, and FilesBelow sorts
 * the paths so that the order does not hang on the file system. Pictures are cut down to solid
 * bits and samples to frame counts before hashing, so a change of colour or of sound data alone
 * leaves the hash as it was. Changing the order, a heading or a word's width changes the hash even
 * for unchanged content.
 */
#include "tools/contentcheck/LogicHash.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "game/data/shapes/ShapeSet.h"
#include "game/world/landscape/LevelPicture.h"
#include "src/core/math/Md5Compress.h"
#include "tools/contentcheck/GameFolderFile.h"

namespace {

namespace fs = std::filesystem;

// Little-endian: the bytes 10 01 00 00 (hex) give 0x110 = 272. The caller must make sure that at +
// 3 lies inside the string. The cast to uint8_t keeps bytes above 127 from being sign-extended
// over the higher ones.
uint32_t Word32(const std::string& b, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// The files below the folder with the extension, by their path from the game folder, sorted.
std::vector<std::string> FilesBelow(const fs::path& gameFolder, const std::string& folder, const std::string& extension)
{
    std::vector<std::string> files;
    std::error_code ec;
    // A folder that does not exist gives an empty list, which is no fault for the caller.
    if (!fs::is_directory(gameFolder / folder, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(gameFolder / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->path().extension() == extension) files.push_back(it->path().lexically_relative(gameFolder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

Md5::Md5() : m_state{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u}, m_block{} {}

void Md5::Add(const void* pBytes, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(pBytes);
    for (size_t i = 0; i < size; ++i) {
        // m_uLength is both the total count and, modulo 64, the write position, so a partly filled
        // block simply waits for the next call.
        m_block[m_uLength % 64] = p[i];
        if (++m_uLength % 64 == 0) Md5Compress(m_state, m_block);
    }
}

// Eight bytes, lowest first, whatever the machine's own byte order or size_t.
void Md5::AddWord(uint64_t value)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    Add(bytes, sizeof bytes);
}

std::string Md5::Finish()
{
    // Taken before the padding, since Add counts the padding bytes as well. For a 3-byte text it
    // is 24: 0x80 goes to position 3, zeros fill up to 56, and the 8 length bytes complete the
    // block. With 60 bytes in the block the zeros run on into a second one.
    const uint64_t bits = m_uLength * 8;
    const uint8_t one = 0x80, zero = 0;
    Add(&one, 1);
    while (m_uLength % 64 != 56) Add(&zero, 1);
    AddWord(bits);
    std::string hex;
    static const char kDigits[] = "0123456789abcdef";
    for (uint32_t word : m_state)
        for (int i = 0; i < 4; ++i) {
            // Lowest byte of each state word first, as MD5 prints it: 0x67452301 would read
            // "01234567".
            const uint8_t b = static_cast<uint8_t>(word >> (8 * i));
            hex += kDigits[b >> 4];
            hex += kDigits[b & 15];
        }
    return hex;
}

bool WaveFrameCount(const std::string& bytes, uint64_t* pFrames)
{
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    uint32_t frameSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Word32(bytes, at + 4);
        // Subtracting on this side cannot wrap, because the loop condition guarantees at + 8 <=
        // size; adding to the chunk size could.
        if (size > bytes.size() - at - 8) return false;
        // The frame size stands 12 bytes into the "fmt " body, that is at + 20. For 16-bit stereo
        // it is 4, so 4000 data bytes make 1000 frames.
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16)
            frameSize = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 20])) |
                        static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 21])) << 8;
        if (bytes.compare(at, 4, "data") == 0) {
            if (frameSize == 0) return false;
            *pFrames = size / frameSize;
            return true;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of 5 bytes
        // takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

bool ComputeLogicHash(const std::string& gameFolder, const std::string& clipLengths, std::string* pHash,
                      std::vector<std::string>* pFaults)
{
    // The list may already hold the caller's faults; only those added here decide the result. A
    // fault does not stop the walk, so one run reports them all, and *pHash is set even when the
    // result is false.
    const size_t faults = pFaults->size();
    const fs::path game(gameFolder);
    Md5 md5;
    std::string bytes;
    md5.Add("AllTxtFiles.bin\n");
    if (ReadGameFolderFile(game / "AllTxtFiles.bin", &bytes)) {
        md5.AddWord(bytes.size());
        md5.Add(bytes);
    } else {
        pFaults->push_back("AllTxtFiles.bin: missing or unreadable");
    }
    for (const char* folder : {"Landscape", "LandscapeHD"})
        for (const std::string& path : FilesBelow(game, folder, ".Lup")) {
            md5.Add(path + "\n");
            ShapeSet set;
            if (!ReadGameFolderFile(game / path, &bytes)) {
                pFaults->push_back(path + ": unreadable");
                continue;
            }
            set.Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true);
            // The file's first word is its shape count, so a smaller count in the set shows that
            // reading stopped early. The size test comes first because Word32 checks no bounds.
            if (bytes.size() < 4 || set.GetCount() != Word32(bytes, 0)) pFaults->push_back(path + ": cut short or past the limits");
            md5.AddWord(set.GetCount());
            for (uint32_t i = 0; i < set.GetCount(); ++i) {
                const LandscapeShape* shape = set.GetShape(i);
                md5.AddWord(shape->uWidth);
                md5.AddWord(shape->uHeight);
                md5.Add(shape->pMask.get(), static_cast<size_t>(shape->uWidth) * shape->uHeight);
            }
        }
    for (const std::string& path : FilesBelow(game, "Levels", ".png")) {
        md5.Add(path + "\n");
        LevelPicture picture;
        if (!ReadGameFolderFile(game / path, &bytes) ||
            !picture.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1u << 24)) {
            pFaults->push_back(path + ": no level picture");
            continue;
        }
        md5.AddWord(picture.GetWidth());
        md5.AddWord(picture.GetHeight());
        const uint64_t pixels = static_cast<uint64_t>(picture.GetWidth()) * picture.GetHeight();
        // One bit per pixel, rounded up to whole bytes: 10 pixels take 2. Pixel 10 is bit 2 of
        // byte 1, and alpha 200 is still not solid while 201 is.
        std::vector<uint8_t> solid((pixels + 7) / 8, 0);
        for (uint64_t p = 0; p < pixels; ++p)
            if (picture.GetPixels()[p * 4 + 3] > 200) solid[p / 8] = static_cast<uint8_t>(solid[p / 8] | (1u << (p % 8)));
        md5.Add(solid.data(), solid.size());
    }
    md5.Add("clip_lengths.csv\n");
    md5.AddWord(clipLengths.size());
    md5.Add(clipLengths);
    std::vector<std::string> samples = FilesBelow(game, "Audio/Misc", ".wav");
    const std::vector<std::string> speech = FilesBelow(game, "Audio/Speech", ".wav");
    samples.insert(samples.end(), speech.begin(), speech.end());
    for (const std::string& path : samples) {
        uint64_t frames = 0;
        if (!ReadGameFolderFile(game / path, &bytes) || !WaveFrameCount(bytes, &frames)) {
            pFaults->push_back(path + ": no complete WAVE file");
            continue;
        }
        md5.Add(path + "\n");
        md5.AddWord(frames);
    }
    *pHash = md5.Finish();
    return pFaults->size() == faults;
}
