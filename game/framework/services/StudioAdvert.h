// One advert of the maker's advertising server as its reply carries it: the 556-byte record
// with the location it is for, the showing interval and a 512-byte pool of zero-terminated
// texts named by offsets. Multi-byte fields are least significant byte first. A text whose
// offset lies outside the pool, or that has no terminator inside it, reads as empty, and an
// empty text means the element is absent.
#pragma once
#include <cstdint>

struct sADPGetAdvertAckSuccess {
    static constexpr uint32_t kSize = 556;
    static constexpr uint32_t kPoolOffset = 44;
    static constexpr uint32_t kPoolSize = 512;

    // The byte offsets of the pool offsets of the texts.
    enum TextField : uint32_t {
        kTextBody = 28,
        kButton1 = 30,
        kButton2 = 32,
        kButton1Url = 34,
        kButton2Url = 36,
        kImageUrl = 38,
        kUniqueAdvertID = 40,
    };

    int32_t GetLocationCode() const;
    void SetLocationCode(int32_t location);
    uint16_t GetFrequencyHours() const;
    const char* GetText(TextField field) const;
    bool HasText(TextField field) const { return GetText(field)[0] != '\0'; }

    uint8_t m_Bytes[kSize] = {};
};

// What the advert screen is handed: the advert and the path of its saved picture (empty when
// there is none).
struct StudioAdvertRecord {
    static constexpr uint32_t kPathSize = 256;
    sADPGetAdvertAckSuccess advert;
    char picturePath[kPathSize] = {};
};

// The advertising-server client the game module installs behind StudioAdServerClient.
class StudioAdvertSource {
public:
    virtual void SetRequestLocation(int32_t location) = 0;
    virtual int32_t GetRequestLocation() const = 0;
    virtual bool IsAdvertReady() = 0;
    // False when no advert is ready; otherwise the advert and its picture path.
    virtual bool GetLatestAdvert(StudioAdvertRecord* pRecord) = 0;
    virtual void ForgetAdvert() = 0;
    virtual void Tick() = 0;

protected:
    ~StudioAdvertSource() = default;
};
