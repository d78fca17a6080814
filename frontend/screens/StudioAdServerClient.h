// The promotions' advertising-server client, until it is built: no advert is ever ready; it
// keeps the location the next request would name.
#pragma once
#include <cstdint>

class StudioAdServerClient {
public:
    static StudioAdServerClient* GetInstance()
    {
        static StudioAdServerClient s_Client;
        return &s_Client;
    }
    bool IsAdvertReady() const { return false; }
    // The location the next advert request names.
    void SetRequestLocation(int32_t location) { m_nRequestLocation = location; }
    int32_t GetRequestLocation() const { return m_nRequestLocation; }

private:
    int32_t m_nRequestLocation = 0;
};
