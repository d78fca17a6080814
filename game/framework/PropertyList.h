// Property lists: an XML dictionary of keys to booleans, 32-bit integers, real numbers and
// strings, as the save store and the save-location table keep them on disk.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <plist version="1.0">
//   <dict>
//       <key>bMusic</key>
//       <true/>
//       <key>LifeTimeMinutes</key>
//       <integer>12</integer>
//   </dict>
//   </plist>
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "src/core/object/QimTypes.h"

struct PlistValue {
    enum Kind { kBool, kInteger, kReal, kString } eKind = kBool;
    bool bValue = false;
    uint32_t uValue = 0;  // integers are kept as unsigned 32-bit numbers
    double dValue = 0;
    std::string strValue;

    static PlistValue Bool(bool b);
    static PlistValue Integer(uint32_t u);
    static PlistValue Real(double d);
    static PlistValue String(std::string s);

    // Each kind read as another: a number as a flag is true when not zero, a string as a
    // number is its leading number, a number as a string its text.
    bool AsBool() const;
    uint32_t AsUInt() const;
    double AsDouble() const;
    std::string AsString() const;
};

using PlistDict = std::map<std::string, PlistValue>;

// The document text; E_INVALIDARG (nothing written) when a key or string is not UTF-8 text a
// document can hold.
HRESULT WritePropertyList(const PlistDict& dict, std::string* pText);
// E_FAIL for anything but one well-formed dictionary of the four kinds (document types and
// entities are refused); the dictionary is then left empty.
HRESULT ReadPropertyList(const char* pText, size_t size, PlistDict* pDict);
