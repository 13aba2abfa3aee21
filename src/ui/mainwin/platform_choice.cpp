/*
 * Keeps the decision apart from the process state: ChoosePlatform gathers the environment and
 * arguments into a PlatformSetting, ChosenPlatform decides from that alone, and a non-empty answer
 * goes back into the environment for Qt to read at start-up.
 */
#include "ui/mainwin/platform_choice.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstring>

std::string ChosenPlatform(const PlatformSetting& setting) {
    if (setting.platformOption || !setting.qtPlatform.empty()) return {};
    // Either sign suffices: sessionType "wayland" with x11Display ":0" gives "xcb;wayland" even
    // when waylandDisplay is empty.
    const bool wayland = !setting.waylandDisplay.empty() || setting.sessionType == "wayland";
    if (wayland && !setting.x11Display.empty()) return "xcb;wayland";
    return {};
}

void ChoosePlatform(const std::vector<char*>& qtArguments) {
    PlatformSetting setting;
    // An unset variable reads as empty, so unset and empty count alike.
    const auto variable = [](const char* name) { return qEnvironmentVariable(name).toStdString(); };
    setting.qtPlatform = variable("QT_QPA_PLATFORM");
    setting.waylandDisplay = variable("WAYLAND_DISPLAY");
    setting.sessionType = variable("XDG_SESSION_TYPE");
    setting.x11Display = variable("DISPLAY");
    for (const char* argument : qtArguments) {
        if (!argument) continue;
        // The "=" is part of the prefix, so "-platformtheme" does not match.
        if (std::strcmp(argument, "-platform") == 0 || std::strcmp(argument, "--platform") == 0 ||
            std::strncmp(argument, "-platform=", 10) == 0 ||
            std::strncmp(argument, "--platform=", 11) == 0)
            setting.platformOption = true;
    }
    const std::string chosen = ChosenPlatform(setting);
    if (!chosen.empty()) qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(chosen));
}
