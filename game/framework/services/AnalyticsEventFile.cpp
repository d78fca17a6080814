#include "game/framework/services/AnalyticsEventFile.h"

#include <nlohmann/json.hpp>

#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XFileFolders.h"

std::mutex AnalyticsEventFile::s_lock;

std::string AnalyticsEventFile::GetPath() { return GetWritableFolder() + "/" + kFileName; }

void AnalyticsEventFile::StartSession(const std::string&)
{
    WriteDebugOutput("Analytics: session started\n");
    Append(nlohmann::json({{"type", "startSession"}}).dump());
}

void AnalyticsEventFile::LogEvent(const std::string& name, const AnalyticsParameters& parameters, bool bTimed)
{
    const nlohmann::json line = {{"type", "event"}, {"event", name}, {"parameters", parameters}, {"timed", bTimed}};
    // Names that are not UTF-8 are written with replacement characters rather than lost.
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsEventFile::EndTimedEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    const nlohmann::json line = {{"type", "endTimedEvent"}, {"event", name}, {"parameters", parameters}};
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsEventFile::Append(const std::string& line)
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (QIM_FAILED(MakeWritableFolder())) {
        WriteDebugOutput("Analytics: no writable folder; event dropped\n");
        return;
    }
    // Opened as every file of the writable folder is: a link or a named pipe in its place is
    // refused, never written through or waited on.
    XFile out;
    const std::string text = line + "\n";
    uint32_t written = 0;
    if (QIM_FAILED(out.Open(GetPath().c_str(), kStorageAppend)) ||
        QIM_FAILED(out.Write(text.data(), static_cast<uint32_t>(text.size()), &written)) || written != text.size() ||
        QIM_FAILED(out.Close()))
        WriteDebugOutput("Analytics: the event file cannot be written; event dropped\n");
}
