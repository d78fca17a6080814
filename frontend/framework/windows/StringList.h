// The option strings of a menu item: owned copies of C strings with an integer id each, kept in
// two parallel arrays so that an option item can take the array of string pointers and its
// count as they stand. The getters take an index below the count.
#pragma once
#include <cstdint>

class StringList {
public:
    StringList() = default;
    // Frees every copy, then the id array, then the pointer array.
    ~StringList();
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    // Appends a copy of the string (an empty one for null) and its id; false, and nothing
    // added, when memory runs out.
    bool Add(const char* pText, int32_t id);
    const char* GetString(uint32_t index) const { return m_ppStrings[index]; }
    int32_t GetId(uint32_t index) const { return m_pIds[index]; }
    uint32_t GetCount() const { return m_uCount; }
    uint32_t GetCapacity() const { return m_uCapacity; }
    const char* const* GetStrings() const { return m_ppStrings; }

private:
    char** m_ppStrings = nullptr;
    int32_t* m_pIds = nullptr;
    uint32_t m_uCount = 0;
    uint32_t m_uCapacity = 0;
};
