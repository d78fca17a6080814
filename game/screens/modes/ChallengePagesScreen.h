// The shared body of the campaign and war-zone screens: numbered icons six to a page, each with
// its best time, its best Dodeda Zaziru rating as stars and (for the campaign's bought
// challenges) a padlock, over a chooser of the profile's human teams. The icons of the chosen
// team's completed entries and the next one are open; a tap on an open icon starts that entry.
// The screens differ in their ids, their store keys and records, their backdrops and what a tap
// does beside the set-up, which each states in its Kind and its own operations.
#pragma once
#include <cstdint>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "game/screens/modes/HumanTeamChoice.h"
#include "src/core/serial/QimArray.h"

class OptionMenuItem;
class TeamData;
class TrophyData;

class ChallengePagesScreen : public BaseScreen {
public:
    static constexpr uint32_t kPerPage = 6;
    static constexpr uint32_t kNoRating = 999;
    static constexpr uint32_t kRatings = 6;
    // The icon frames: open, completed and locked, each without and with a rating.
    static constexpr uint32_t kFrameOpen = 0, kFrameCompleted = 1, kFrameLocked = 2, kFrameRated = 3;

    // What differs between the campaign and the war zone.
    struct Kind {
        uint32_t uCount;
        const char* pIconId;
        const char* pNumberId;
        const char* pTimeId;
        const char* pRatingKey;  // %u: the entry
        const char* pBestTeamKey;
        uint64_t TeamData::*pCompleted;
        XMFArray<int32_t> TrophyData::*pTimes;
        // Lock flags of the entries from this one on: entry i needs flag i - 1 (0: none).
        uint32_t uFirstBonus;
    };

    struct Icon {
        QimPtr<StaticGraphics> pIcon;
        QimPtr<StaticGraphics> pPadlock;  // null without a bonus lock
        QimPtr<StaticText> pNumber;
        QimPtr<StaticText> pTime;
        QimPtr<StaticGraphics> pStars;
        uint8_t bHighlighted = 0;
        uint8_t bLocked = 0;
        uint32_t uRating = kNoRating;
    };

    explicit ChallengePagesScreen(const Kind& kind) : m_Kind(kind) {}

    // The centre of entry i's icon in its page.
    static float IconX(uint32_t i);
    static float IconY(uint32_t i);
    // "h:mm:ss" of a best time, empty for none (0) and for a negative one.
    static std::string TimeText(int32_t ms);
    // The highlight's alpha p at the game clock: 0 up to 255 and back within 1,024 ms.
    static uint32_t PulseAlpha(uint32_t clock);
    // The highest completed entry of the chosen team, -1 when none (or no team).
    int32_t LastCompleted() const;

    // The team change of the chooser: the first profile team with the chosen name; a name that
    // names none keeps the team chosen before.
    void OnTeamChanged();
    // Entry i's icon; locked icons take no tap.
    void OnIconChosen(int32_t i);
    // Reads the records, the store and the flags again into every icon.
    void Refresh();

    std::vector<Icon> m_Icons;
    HumanTeamChoice m_Team;
    QimPtr<ListBox> m_pTeamBox;
    OptionMenuItem* m_pTeamItem = nullptr;  // the tree holds it
    int32_t m_nBackgroundPage = -1;
    uint32_t m_uLastPage = 0;

protected:
    // Activation's common part: teams, chooser, icons, refresh and the first page (the page of
    // the next entry to play).
    void Build();
    // The chosen team's entry starts: the screen's own set-up and requests.
    virtual void Start(uint32_t i) = 0;
    // The highlight pulse of the time labels.
    void PulseHighlights(uint32_t clock);

private:
    void BuildIcons();
    // The record's times made writable at the entry count, new entries 0; null without a record.
    const int32_t* Times();

    const Kind& m_Kind;
};
