// Records the addresses OpenURL hands on, installed while it lives.
#pragma once
#include <string>
#include <vector>

#include "game/framework/services/OpenURL.h"

// Remembers the opener that was installed before it and puts that back when destroyed, so nested
// recorders must end in reverse order of creation. Copies are deleted because each would restore
// the previous opener again.
class RecordingUrlOpener : public UrlOpener {
public:
    RecordingUrlOpener() : m_pPrevious(SetUrlOpener(this)) {}
    ~RecordingUrlOpener() override { SetUrlOpener(m_pPrevious); }
    RecordingUrlOpener(const RecordingUrlOpener&) = delete;
    RecordingUrlOpener& operator=(const RecordingUrlOpener&) = delete;

    void Open(const std::string& url) override { m_opened.push_back(url); }
    const std::vector<std::string>& Opened() const { return m_opened; }

private:
    UrlOpener* m_pPrevious;
    std::vector<std::string> m_opened;
};
