/*
 * Decodes sound files through libsndfile, which fetches its bytes by way of callbacks from a
 * Source, either a C file or a memory block. Open ties a Source to a decoder, and the resulting
 * SndFileAudioFile owns both. Its Read hands out frames directly when the file already has the
 * output rate and otherwise interpolates between neighbouring source frames. The conversion keeps
 * its position and window between reads, so the frames have to be read in sequence, with Rewind as
 * the way back to the start.
 */
#include "platform/SndFileAudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "src/core/storage/XFileFolders.h"

namespace {

// Where the bytes come from: a C file or a block of memory.
struct Source {
    virtual ~Source() = default;
    virtual sf_count_t Length() = 0;
    virtual sf_count_t Seek(sf_count_t offset, int whence) = 0;
    virtual sf_count_t Read(void* pOut, sf_count_t count) = 0;
    virtual sf_count_t Tell() = 0;
};

struct FileSource : Source {
    explicit FileSource(std::FILE* f) : pFile(f) {}
    ~FileSource() override { std::fclose(pFile); }
    // Finds the end by seeking there, then restores the position, since libsndfile may ask for the
    // length between reads.
    sf_count_t Length() override
    {
        const long at = std::ftell(pFile);
        std::fseek(pFile, 0, SEEK_END);
        const long end = std::ftell(pFile);
        std::fseek(pFile, at, SEEK_SET);
        return end;
    }
    sf_count_t Seek(sf_count_t offset, int whence) override
    {
        std::fseek(pFile, long(offset), whence);
        return std::ftell(pFile);
    }
    sf_count_t Read(void* pOut, sf_count_t count) override
    {
        // A negative count would turn into a huge size_t, so it reads nothing.
        return count <= 0 ? 0 : sf_count_t(std::fread(pOut, 1, size_t(count), pFile));
    }
    sf_count_t Tell() override { return std::ftell(pFile); }
    std::FILE* pFile;
};

struct MemorySource : Source {
    MemorySource(const void* p, size_t n) : pData(static_cast<const uint8_t*>(p)), size(sf_count_t(n)) {}
    sf_count_t Length() override { return size; }
    sf_count_t Seek(sf_count_t offset, int whence) override
    {
        // In a block of 100 bytes, SEEK_END with 0 gives position 100, which is allowed and reads
        // nothing, while SEEK_END with 1 is refused because 100 > 99. Comparing with size - offset
        // avoids a sum that could overflow.
        const sf_count_t base = whence == SEEK_CUR ? at : whence == SEEK_END ? size : 0;
        // Positions outside the block are refused, never wrapped.
        if ((offset > 0 && base > size - offset) || base + offset < 0) return -1;
        at = base + offset;
        return at;
    }
    sf_count_t Read(void* pOut, sf_count_t count) override
    {
        // Cuts the count to what is left: 20 bytes asked for at position 90 of 100 give 10, and a
        // negative count gives 0.
        const sf_count_t n = std::clamp<sf_count_t>(count, 0, std::max<sf_count_t>(size - at, 0));
        if (n > 0) std::memcpy(pOut, pData + at, size_t(n));
        at += n;
        return n;
    }
    sf_count_t Tell() override { return at; }
    const uint8_t* pData;
    sf_count_t size;
    sf_count_t at = 0;
};

sf_count_t VLength(void* p) { return static_cast<Source*>(p)->Length(); }
sf_count_t VSeek(sf_count_t offset, int whence, void* p) { return static_cast<Source*>(p)->Seek(offset, whence); }
sf_count_t VRead(void* pOut, sf_count_t count, void* p) { return static_cast<Source*>(p)->Read(pOut, count); }
sf_count_t VWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t VTell(void* p) { return static_cast<Source*>(p)->Tell(); }
// libsndfile hands each callback the pointer given to sf_open_virtual, here the Source. Files are
// opened for reading only, so the write callback does nothing.
SF_VIRTUAL_IO s_io = {&VLength, &VSeek, &VRead, &VWrite, &VTell};

class SndFileAudioFile : public AudioFile {
public:
    SndFileAudioFile(std::unique_ptr<Source> pSource, SNDFILE* pFile, const SF_INFO& info)
        : m_pSource(std::move(pSource)), m_pFile(pFile), m_info(info)
    {
    }
    // Closing may still use the callbacks, so it happens in the destructor's body, before the
    // member m_pSource is destroyed.
    ~SndFileAudioFile() override { sf_close(m_pFile); }

    uint32_t GetChannels() const override { return uint32_t(std::max(m_info.channels, 0)); }
    uint32_t GetFileRate() const override { return uint32_t(std::max(m_info.samplerate, 0)); }
    uint64_t GetFileFrames() const override { return uint64_t(std::max<sf_count_t>(m_info.frames, 0)); }

    uint32_t Read(int16_t* pFrames, uint32_t frames) override
    {
        if (GetChannels() == 0 || frames == 0) return 0;
        if (GetFileRate() == kAudioOutputRate) return ReadFrames(pFrames, frames);
        return ReadConverted(pFrames, frames);
    }

    bool Rewind() override
    {
        // The window needs no clearing: with m_uHave at 0, its old frames are not used until new
        // ones have replaced them.
        m_uPosition = 0;
        m_uHave = 0;
        m_bEnded = false;
        return sf_seek(m_pFile, 0, SEEK_SET) == 0;
    }

private:
    // Frames at the file's rate. libsndfile gives floating-point files as 16-bit values only
    // unscaled (all but silence round to 0), so those are read as floats and scaled here.
    uint32_t ReadFrames(int16_t* pOut, uint32_t frames)
    {
        const int subtype = m_info.format & SF_FORMAT_SUBMASK;
        if (subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE)
            return uint32_t(std::max<sf_count_t>(sf_readf_short(m_pFile, pOut, frames), 0));
        const size_t samples = size_t(frames) * GetChannels();
        // The buffer only grows and is kept for later calls, so repeated reads of the same size
        // allocate once.
        if (m_floats.size() < samples) m_floats.resize(samples);
        const sf_count_t n = std::max<sf_count_t>(sf_readf_float(m_pFile, m_floats.data(), frames), 0);
        // Values beyond full scale are clamped before the cast, which they would otherwise
        // overflow: 1.5 becomes 32767 and -1.5 becomes -32767.
        for (size_t i = 0; i < size_t(n) * GetChannels(); ++i)
            pOut[i] = int16_t(std::lrint(std::clamp(m_floats[i], -1.0f, 1.0f) * 32767.0f));
        return uint32_t(n);
    }

    // Output frame k lies at source position k * rate / 44100, between two source frames and
    // mixed in proportion; the two source frames around it are kept across reads.
    uint32_t ReadConverted(int16_t* pOut, uint32_t frames)
    {
        const uint32_t channels = GetChannels();
        const uint64_t rate = GetFileRate();
        // Three frames lie side by side: the two to mix and a spare one to read into.
        if (m_window.size() != 3 * size_t(channels)) m_window.assign(3 * size_t(channels), 0);
        int16_t* prev = m_window.data();
        int16_t* cur = prev + channels;
        int16_t* next = cur + channels;
        uint32_t written = 0;
        while (written < frames) {
            // At a file rate of 22050, output frame 3 gives 66150, so index 1 and frac 22050:
            // halfway between source frames 1 and 2. Working from the absolute position keeps
            // rounding errors from adding up.
            const uint64_t num = m_uPosition * rate;
            const uint64_t index = num / kAudioOutputRate;
            const uint64_t frac = num % kAudioOutputRate;
            // Frames index and index + 1 are both in the window once index + 2 frames have been
            // read. At 88200 the index grows by 2 for each output frame, so this loop then reads
            // two frames and the skipped one just passes through.
            while (!m_bEnded && m_uHave < index + 2) {
                // Reading into the spare frame leaves the other two intact when the file ends, as
                // the last one is still to be played.
                if (ReadFrames(next, 1) != 1) {
                    m_bEnded = true;
                    break;
                }
                // Shifts the window down by one frame. The ranges overlap, which std::copy permits
                // because the destination starts before the source.
                std::copy(cur, next + channels, prev);
                ++m_uHave;
            }
            const int16_t* a;
            const int16_t* b;
            if (m_uHave >= index + 2) {
                a = prev;
                b = cur;
            } else if (m_uHave == index + 1) {
                a = b = cur;  // the last frame: nothing follows it
            } else {
                // The position is past the last source frame. It no longer advances, so this read
                // comes out short and later ones return 0 until Rewind.
                break;
            }
            // The weights add up to the output rate, so the mix stays between the two samples and
            // fits 16 bits: 100 and 200 with frac 22050 give 150.
            for (uint32_t c = 0; c < channels; ++c)
                pOut[written * channels + c] = int16_t(
                    (int64_t(a[c]) * int64_t(kAudioOutputRate - frac) + int64_t(b[c]) * int64_t(frac)) /
                    int64_t(kAudioOutputRate));
            ++written;
            ++m_uPosition;
        }
        return written;
    }

    std::unique_ptr<Source> m_pSource;
    SNDFILE* m_pFile;
    SF_INFO m_info;
    std::vector<float> m_floats;
    std::vector<int16_t> m_window;  // source frames m_uHave - 2 and m_uHave - 1, and a frame being read
    uint64_t m_uPosition = 0;       // next output frame
    uint64_t m_uHave = 0;           // source frames read so far
    bool m_bEnded = false;
};

// libsndfile keeps the raw pointer to the Source; moving the unique_ptr does not move the object,
// so the pointer stays valid. When the open fails, pSource goes out of scope here and a C file is
// closed with it.
std::unique_ptr<AudioFile> Open(std::unique_ptr<Source> pSource)
{
    SF_INFO info = {};
    SNDFILE* file = sf_open_virtual(&s_io, SFM_READ, &info, pSource.get());
    if (!file) return nullptr;
    return std::make_unique<SndFileAudioFile>(std::move(pSource), file, info);
}

}  // namespace

std::unique_ptr<AudioFile> OpenSndFile(const char* pPath)
{
    // A named pipe or device in place of a sound would hold the player for ever.
    std::FILE* f = pPath && !RefuseUnopenableFile(pPath, false) ? std::fopen(pPath, "rb") : nullptr;
    if (!f) return nullptr;
    return Open(std::make_unique<FileSource>(f));
}

std::unique_ptr<AudioFile> OpenSndFileInMemory(const void* pData, size_t size)
{
    return Open(std::make_unique<MemorySource>(pData, size));
}

std::unique_ptr<AudioFileReader> CreateSndFileReader()
{
    class SndFileReader : public AudioFileReader {
    public:
        std::unique_ptr<AudioFile> OpenFile(const char* pPath) override { return OpenSndFile(pPath); }
    };
    return std::make_unique<SndFileReader>();
}
