// The darkening of the screen during the hot seat, as the turn logic sees it until the in-match
// interface is built: made on first use; whether it is dark and how it was last lightened.
#pragma once
#include <cstdint>

class ScreenDarken {
public:
    static ScreenDarken& Get()
    {
        static ScreenDarken s_darken;
        return s_darken;
    }
    void Darken() { m_bDark = true; }
    // 1 when the match was decided in the hot seat.
    void Lighten(int32_t flag)
    {
        m_bDark = false;
        m_nLastLighten = flag;
    }

    bool m_bDark = false;
    int32_t m_nLastLighten = -1;
};
