// Text helpers that behave the same in every C locale, so that the engine's files and logs
// never depend on the locale the program runs under: numbers to text and back, and ASCII
// comparison that ignores letter case.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>

// Room for any number's text from QimFormatNumber, with its NUL.
constexpr size_t kQimNumberTextSize = 352;

// Integers in decimal; floating-point values as printf's "%.*f" does in the C locale
// (precision 0 to 30). Writes the text and a NUL; returns the text length.
template <std::integral T>
size_t QimFormatNumber(char (&buffer)[kQimNumberTextSize], T value);
size_t QimFormatNumber(char (&buffer)[kQimNumberTextSize], double value, int precision = 6);

// Parses the whole text (spaces around it allowed) as a decimal number of type T: integers
// with an optional sign (no minus for unsigned types) and within T's range; floating-point
// values in decimal or exponent form, "inf" or "nan", within T's range. On success stores the
// number and returns true; otherwise returns false and leaves *pValue unchanged.
template <class T>
bool QimParseNumber(const char* pText, T* pValue);

// Whether the texts are equal when ASCII letters are compared without their case.
bool QimTextEqualNoCase(const char* a, const char* b);
