// A file in a temporary folder of its own that fuzz inputs are written to, for the readers
// that take a file: one per process, removed at exit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The folder and the file's name in it.
const std::string& FuzzTempFolder();
const char* FuzzTempFileName();
// Replaces the file's contents with the bytes.
void WriteFuzzTempFile(const uint8_t* pData, size_t size);
