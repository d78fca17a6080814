// Base64 of RFC 4648 (standard alphabet, "=" padding, no line breaks) and the length-prefixed
// block form that the XML object files use for byte blocks: the block's byte count as four
// bytes (least significant first) encoded on its own (8 characters), then the bytes encoded.
//
// Every routine appends to the caller's array and returns 0, or E_FAIL when memory runs out;
// the array may then hold a partial result.
#pragma once
#include "src/core/object/QimTypes.h"
#include "src/core/text/XDynArray.h"

// Appends 4 x ceil(n / 3) characters.
HRESULT Base64Encode(const uint8_t* pBytes, uint32_t n, XDynArray<uint8_t>* pOut);
// Decodes the first n characters. Decoding stops at an "=" in the third or fourth place of a
// group; anything after it is ignored. A character outside the alphabet decodes with the
// value 255 (kept to the bits each byte takes of it). A last group of a single character
// (which cannot make a byte) is ignored.
HRESULT Base64Decode(const uint8_t* pText, uint32_t n, XDynArray<uint8_t>* pOut);

// Appends the 8-character length prefix, then the encoded bytes.
HRESULT Base64EncodeBlock(const uint8_t* pBytes, uint32_t n, XDynArray<uint8_t>* pOut);
// Replaces the array's contents by the decoded block: exactly as many bytes as the prefix
// says, surplus decoded bytes cut, missing ones appended as zero bytes. A text shorter than
// the prefix, or a prefix larger than the text's length, fails.
HRESULT Base64DecodeBlock(const uint8_t* pText, uint32_t n, XDynArray<uint8_t>* pOut);
