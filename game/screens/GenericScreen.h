// The front end's message screen, as the match logic sees it until the front-end screens are
// built: message boxes by id with their text and position, shown until removed or answered;
// Answer stands for the player's press of a box's button.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/framework/BaseEntity.h"

QIM_DECLARE_GUID(CLSID_GenericScreen);

class GenericScreen : public BaseEntity {
    QIM_DECLARE_CLASS(GenericScreen)
public:
    struct Message {
        std::string id, text;
        float x, y, z;
        // Shown with the overlay's busy indicator.
        bool busy;
    };

    GenericScreen() { s_pInstance = this; }
    ~GenericScreen() { s_pInstance = nullptr; }
    static GenericScreen* GetInstance() { return s_pInstance; }
    // The overlay, made and added under the task tree's root when there is none; null without
    // a task tree.
    static GenericScreen* GetOrCreate();

    // The offset is from the screen centre (240, 136).
    void AddMessage(const char* pId, const std::string& text, float x, float y, float z = 0.0f, bool busy = false)
    {
        m_Messages.push_back({pId, text, x, y, z, busy});
        ++m_nAdded;
    }
    void RemoveMessage(const char* pId) { std::erase_if(m_Messages, [&](const Message& m) { return m.id == pId; }); }
    // The button pressed on the box (0 none); taking it clears it.
    int32_t TakeResult(const char* pId)
    {
        if (m_resultId != pId) return 0;
        m_resultId.clear();
        return std::exchange(m_nResult, 0);
    }
    bool IsShowingMessage() const { return !m_Messages.empty(); }
    void Answer(const char* pId, int32_t button)
    {
        RemoveMessage(pId);
        m_resultId = pId, m_nResult = button;
    }

    std::vector<Message> m_Messages;
    int32_t m_nAdded = 0;

private:
    std::string m_resultId;
    int32_t m_nResult = 0;
    static inline GenericScreen* s_pInstance = nullptr;
};
