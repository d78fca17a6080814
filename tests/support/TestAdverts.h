// A stand-in advert source for the screens' tests: it keeps the location last asked for and
// how often one was asked, and hands out the advert it was given while that is marked ready.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/framework/services/StudioAdvert.h"

class TestAdverts : public StudioAdvertSource {
public:
    void SetRequestLocation(int32_t location) override
    {
        m_location = location;
        ++m_requests;
    }
    int32_t GetRequestLocation() const override { return m_location; }
    bool IsAdvertReady() override { return m_bReady; }
    // Only an advert given by Set is handed out; a source merely marked ready has none.
    bool GetLatestAdvert(StudioAdvertRecord* pRecord) override
    {
        if (m_bReady && m_bHasRecord) *pRecord = m_record;
        return m_bReady && m_bHasRecord;
    }
    void ForgetAdvert() override
    {
        ++m_forgotten;
        m_bReady = false;
    }
    void Tick() override {}

    // The texts in the pool, in field order: body, labels, links, picture, id (an empty text
    // is left out); the advert is ready.
    void Set(const std::vector<std::string>& texts)
    {
        using A = sADPGetAdvertAckSuccess;
        m_record = {};
        uint32_t used = 1;
        const A::TextField fields[] = {A::kTextBody,   A::kButton1,  A::kButton2,       A::kButton1Url,
                                       A::kButton2Url, A::kImageUrl, A::kUniqueAdvertID};
        for (size_t i = 0; i < texts.size() && i < std::size(fields); ++i) {
            if (texts[i].empty()) continue;
            m_record.advert.m_Bytes[fields[i]] = static_cast<uint8_t>(used);
            m_record.advert.m_Bytes[fields[i] + 1] = static_cast<uint8_t>(used >> 8);
            std::memcpy(m_record.advert.m_Bytes + A::kPoolOffset + used, texts[i].c_str(), texts[i].size());
            used += static_cast<uint32_t>(texts[i].size()) + 1;
        }
        m_bHasRecord = m_bReady = true;
    }

    StudioAdvertRecord m_record{};
    bool m_bHasRecord = false;
    bool m_bReady = false;
    int32_t m_location = -1;
    int32_t m_requests = 0;
    int32_t m_forgotten = 0;
};
