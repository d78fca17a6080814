// Replays the corpora of the playback-file, storage-path, text, object-file tool and
// file-load fuzzers: every input is checked as the fuzzer checks it.
#include <gtest/gtest.h>

#include "tests/fuzz/BufferedFileLoadFuzzInput.h"
#include "tests/fuzz/FuzzCorpusTest.h"
#include "tests/fuzz/ObjectPrintFuzzInput.h"
#include "tests/fuzz/PlaybackRecordsFuzzInput.h"
#include "tests/fuzz/StoragePathsFuzzInput.h"
#include "tests/fuzz/TextDecodingFuzzInput.h"

namespace {

using FuzzCorpusReplayTest = FuzzCorpusTest;

TEST_F(FuzzCorpusReplayTest, PlaybackRecords) { EXPECT_GE(Replay("playback_records", RunPlaybackRecordsFuzzInput), 3u); }
TEST_F(FuzzCorpusReplayTest, StoragePaths) { EXPECT_GE(Replay("storage_paths", RunStoragePathsFuzzInput), 3u); }
TEST_F(FuzzCorpusReplayTest, TextDecoding) { EXPECT_GE(Replay("text_decoding", RunTextDecodingFuzzInput), 3u); }
TEST_F(FuzzCorpusReplayTest, ObjectPrint) { EXPECT_GE(Replay("object_print", RunObjectPrintFuzzInput), 3u); }
TEST_F(FuzzCorpusReplayTest, BufferedFileLoad) { EXPECT_GE(Replay("buffered_file_load", RunBufferedFileLoadFuzzInput), 3u); }

}  // namespace
