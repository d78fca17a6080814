/*
 * Appends one JSON line per notification to a file in the writable folder. Init copies the
 * platform's answer into the flag that Schedule tests, so SetPlatformAvailable has to come before
 * Init, and Schedule does nothing until Init has run. The file is opened and closed again on each
 * call, and a failure is logged but not returned.
 */
#include "net/service/LocalNotifications.h"

#include <nlohmann/json.hpp>

#include "game/framework/DeviceInfo.h"
#include "game/framework/TextMan.h"
#include "src/core/object/QimDebug.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XFileFolders.h"

namespace {

std::string FindText(const char* pKey)
{
    // A null key or an absent text manager gives an empty text, so the line is still written.
    if (!pKey || !g_pTextMan) return "";
    return g_pTextMan->FindText(pKey).c_str();
}

}  // namespace

LocalNotifications* LocalNotifications::GetInstance()
{
    static LocalNotifications s_Notifications;
    return &s_Notifications;
}

std::string LocalNotifications::GetPath() { return GetWritableFolder() + "/" + kFileName; }

void LocalNotifications::Init()
{
    m_bAvailable = s_bPlatformAvailable;
    WriteDebugOutput(m_bAvailable ? "Notifications are available on this hardware device\n"
                                  : "Notifications are NOT available on this hardware device\n");
}

void LocalNotifications::Schedule(int32_t id, const char* pMessageKey, const char* pActionKey, double delaySeconds)
{
    if (!m_bAvailable) return;
    const nlohmann::json line = {{"id", id},
                                 {"message", FindText(pMessageKey)},
                                 {"action", FindText(pActionKey)},
                                 {"delay", delaySeconds},
                                 {"fireTime", GetSecondsSince1970() + delaySeconds}};
    WriteDebugOutputF("Scheduling notification with ID: %d\n", static_cast<int>(id));
    // With replace, invalid UTF-8 becomes a replacement character instead of an exception. Line
    // breaks inside the texts are escaped, so the one added here is the only one and each record
    // stays on one line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    XFile out;
    uint32_t written = 0;
    // The chain stops at the first failure, so the folder exists before the file is opened. A
    // short write counts as a failure, and so does an error that shows only on closing.
    if (QIM_FAILED(MakeWritableFolder()) || QIM_FAILED(out.Open(GetPath().c_str(), kStorageAppend)) ||
        QIM_FAILED(out.Write(text.data(), static_cast<uint32_t>(text.size()), &written)) || written != text.size() ||
        QIM_FAILED(out.Close()))
        WriteDebugOutput("LocalNotifications: the notification file cannot be written\n");
}
