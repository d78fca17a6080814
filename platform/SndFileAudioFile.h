// Sound files read with libsndfile by their content (a WAV or CAF file whatever its name),
// through its virtual I/O over a file or over bytes in memory, as signed 16-bit frames at
// 44.1 kHz: files of other rates are converted by linear interpolation as they are read.
#pragma once
#include <cstddef>
#include <memory>

#include "game/world/audio/AudioDevice.h"

// Null when libsndfile cannot open the file.
std::unique_ptr<AudioFile> OpenSndFile(const char* pPath);
// The bytes stay the caller's and must outlive the file.
std::unique_ptr<AudioFile> OpenSndFileInMemory(const void* pData, size_t size);
// A reader that opens files with OpenSndFile, for the sound player with or without a device.
std::unique_ptr<AudioFileReader> CreateSndFileReader();
