// Names for new creatures: the entries of the comma-separated text "FEText.RandomPellumNames",
// read once and kept for the life of the program. Names are presentation only: they come from
// the C library's generator, never from the match's.
#pragma once
#include <cstdint>

#include "src/core/text/XString.h"

// One entry chosen with rand modulo the number of commas, so that an entry after the last comma
// is never chosen; "Mr Blank" for an empty entry. A text without a comma is the one name.
XString GetRandomPellumName();
// Reads the text in the current language into the cache, counts its commas and seeds the C
// library's generator from the seed clock. The first name reads it, and so does every name
// while the cached text is empty.
void LoadRandomPellumNames();
// The clock the generator is seeded from: the application links its millisecond clock, as the
// actors themselves read the game clock only. Without one the generator is not seeded.
using RandomNameSeedClock = uint32_t (*)();
void SetRandomNameSeedClock(RandomNameSeedClock pfnClock);

// The entry that a draw picks from a text with that many commas.
XString PickPellumName(const char* pText, uint32_t commas, uint32_t draw);

// The draw (null: the C library's rand), and the cache emptied, for the tests.
using RandomNameDraw = int (*)();
void SetRandomNameDraw(RandomNameDraw pfnDraw);
void ForgetRandomPellumNames();
