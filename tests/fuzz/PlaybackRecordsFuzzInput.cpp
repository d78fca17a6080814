/*
 * Plays the input back record by record and follows the expected position alongside, so each
 * record can be compared with the bytes it should have come from.
 */
#include "tests/fuzz/PlaybackRecordsFuzzInput.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "src/core/storage/XMultiStorage.h"
#include "src/core/text/XMemoryStream.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

void RunPlaybackRecordsFuzzInput(const uint8_t* pData, size_t size)
{
    QimPtr<XMemoryStream> file = XMemoryStream::CreateCopy(pData, static_cast<uint32_t>(size));
    Require(file);
    XAliasTable table;
    table.SetPlaybackFile(file);
    table.EnablePlayback(true);
    uint64_t at = 0;  // where the next record's header starts
    size_t records = 0;
    for (;;) {
        QimPtr<XLafStream> record;
        record.Attach(table.NextPlaybackRecord());
        if (!record) break;
        // Also bounds the loop: 10 input bytes allow at most 2 records.
        Require(++records <= size / 4);  // every record takes its 4-byte header at least
        XStreamStat stat{};
        Require(QIM_SUCCEEDED(record->Stat(&stat)));
        // A first record of 3 bytes has its header at 0 and its data at 4 to 6, so the next header
        // is at 7.
        uint64_t start = at + 4;
        Require(start + stat.uSize <= size);
        std::string bytes;
        // A small buffer makes longer records take several reads: 20 bytes come as 7, 7 and 6.
        char buffer[7];
        for (;;) {
            uint32_t got = 0;
            HRESULT hr = record->Read(buffer, sizeof buffer, &got);
            Require(got <= sizeof buffer);
            bytes.append(buffer, got);
            // Tested after the append, because the last bytes may arrive together with the
            // end-of-data code.
            if (hr == kStreamEndOfData || got == 0) break;
            Require(QIM_SUCCEEDED(hr));
            Require(bytes.size() <= stat.uSize);
        }
        Require(bytes.size() == stat.uSize);
        Require(std::memcmp(bytes.data(), pData + start, bytes.size()) == 0);
        at = start + stat.uSize;
    }
    Require(!table.IsPlaying());
}
