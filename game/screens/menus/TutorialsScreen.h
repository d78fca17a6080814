// The tutorials screen, built in code: one of the player's own teams (computer teams are left
// out) and one of the three lessons, the lesson's description wrapped below the menu in at most
// five lines, and Start, which sets the chosen team's match up as that lesson on its level and
// goes to the match. Square on the team row edits the team, triangle creates one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/ListBox.h"
#include "frontend/framework/windows/StringList.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_TutorialsScreen);

class OptionMenuItem;
class TeamData;
class XTextInstance;

class TutorialsScreen : public BaseScreen {
    QIM_DECLARE_CLASS(TutorialsScreen)
public:
    static constexpr int32_t kTutorials = 3;
    static constexpr uint32_t kDescriptionLines = 5;
    static constexpr float kWrapWidth = 350.0f;
    static constexpr float kTextSize = 13.0f;

    TutorialsScreen();
    ~TutorialsScreen();
    static void ScreenStackPush(bool show = true);

    // The description lines follow the list box's visibility; 20.
    uint32_t Update(uint32_t gameTime) override;
    // Builds the screen.
    void Init() override;

    void OnTeamChanged();
    void OnEditTeam();
    void OnHint();
    void OnCreateTeam();
    void ShowDescription();
    void OnStart();

    // The text cut into lines no wider than the width as the measure finds them: a backslash
    // and n break a line, a word that does not fit starts the next one, a single word wider
    // than the width is cut where it stops fitting, and at most maxLines lines are kept.
    template <class Measure>
    static std::vector<std::string> Wrap(const std::string& text, const Measure& width, float maxWidth, uint32_t maxLines);

    QimPtr<ListBox> m_pListBox;
    OptionMenuItem* m_pTutorialItem = nullptr;  // the tree holds the rows
    OptionMenuItem* m_pTeamItem = nullptr;
    std::unique_ptr<StringList> m_pTeamNames;
    int32_t m_nTutorial = 0;
    int32_t m_nTeamIndex = -1;
    int32_t m_nTeamPosition = 0;
    uint8_t m_bArmed = 0;
    QimPtr<TeamData> m_pTeam;
    uint32_t m_uDescriptionLines = 0;
    QimPtr<XTextInstance> m_apDescription[kDescriptionLines];
    XString m_Hint;

private:
    void BuildTeamList();
    void BuildMenu();
    // The selected team from the team names' entry at the team position; no team (index -1)
    // when the position names none.
    void SelectTeamAtPosition();
};

template <class Measure>
std::vector<std::string> TutorialsScreen::Wrap(const std::string& text, const Measure& width, float maxWidth,
                                              uint32_t maxLines)
{
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    const auto end = [&] {
        lines.push_back(line);
        line.clear();
    };
    while (at < text.size() && lines.size() < maxLines) {
        const size_t marker = text.find("\\n", at), space = text.find(' ', at);
        std::string word;
        size_t next;
        bool breaks = false;
        if (marker != std::string::npos && (space == std::string::npos || marker < space)) {
            word = text.substr(at, marker - at);
            next = marker + 2;
            breaks = true;
        } else if (space != std::string::npos) {
            word = text.substr(at, space - at) + " ";
            next = space + 1;
        } else {
            word = text.substr(at);
            next = text.size();
        }
        if (width(line + word) <= maxWidth) {
            line += word;
            at = next;
            if (breaks) end();
            continue;
        }
        if (!line.empty()) {
            end();  // the word is read again for the next line
            continue;
        }
        // A word wider than the whole line: as much of it as fits, at least one character.
        size_t fits = 1;
        while (fits < word.size() && width(word.substr(0, fits + 1)) <= maxWidth) ++fits;
        line = word.substr(0, fits);
        at += fits;
        end();
    }
    if (!line.empty() && lines.size() < maxLines) lines.push_back(line);
    return lines;
}
