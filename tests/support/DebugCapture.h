// Captures the debug output (WriteDebugOutput) while it lives: each call is one piece.
#pragma once
#include <string>
#include <vector>

#include "src/core/object/QimDebug.h"

class DebugCapture {
public:
    // The hook goes in with the object and the target it replaces is kept, so captures can nest;
    // they must then be destroyed in reverse order, as each one puts back what it found.
    DebugCapture() : m_previous(SetDebugOutputHook({&DebugCapture::Hook, this})) {}
    ~DebugCapture() { SetDebugOutputHook(m_previous); }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    const std::vector<std::string>& Pieces() const { return m_pieces; }
    std::string Text() const
    {
        std::string all;
        for (const std::string& p : m_pieces) all += p;
        return all;
    }
    void Clear() { m_pieces.clear(); }

private:
    // A static function fits the plain hook pointer; the object comes back through the context
    // given to SetDebugOutputHook.
    static void Hook(const char* pText, void* pContext) { static_cast<DebugCapture*>(pContext)->m_pieces.push_back(pText); }

    QimDebugOutputTarget m_previous;
    std::vector<std::string> m_pieces;
};
