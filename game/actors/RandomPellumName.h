// Names for new creatures: the entries of the comma-separated text "FEText.RandomPellumNames".
#pragma once
#include "src/core/text/XString.h"

// One entry chosen with the C library's rand; "Mr Blank" for an empty entry.
XString GetRandomPellumName();
