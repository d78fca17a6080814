// One input of the image-upload fuzzer, shared by the libFuzzer target and the test that
// replays its corpus. An image is laid out from the first six bytes (format, width, height,
// levels, kept small) and filled from the bytes past the thirteenth; then its fields are
// overwritten from the next six bytes without a new layout, as a file may give fields that do
// not agree with the data; byte 12 turns PVRTC support on or off. The image handler then uploads
// it into a GL table that checks every read: each level GL is given must lie inside the data.
// Any read outside aborts, and so does an object left alive.
#pragma once
#include <cstddef>
#include <cstdint>

void QueueImageUploadFuzzClasses();
void RunImageUploadFuzzInput(const uint8_t* pData, size_t size);
