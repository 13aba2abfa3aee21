#pragma once

#include <string>
#include <vector>

// Which of Qt's window-system platforms the viewer runs on. Under a Wayland session Qt would
// run natively on Wayland wherever its Wayland plugin is installed, and there a client may
// neither place its windows nor make one active: every place the viewer gives a window is
// dropped, and after Find Next no window has the keyboard. Where the session also offers an X
// display (XWayland, as GNOME's and KDE's do), the viewer runs on it, and places and activates
// its windows as on X11; Wayland stays the fallback when the X display cannot be reached. The
// user's own choice, by QT_QPA_PLATFORM or -platform, always stands.

struct PlatformSetting {
    std::string qtPlatform;       // QT_QPA_PLATFORM
    std::string waylandDisplay;   // WAYLAND_DISPLAY
    std::string sessionType;      // XDG_SESSION_TYPE
    std::string x11Display;       // DISPLAY
    bool platformOption = false;  // -platform given on the command line
};

// The value for QT_QPA_PLATFORM, or empty to leave Qt's own choice.
//   {waylandDisplay "wayland-0", x11Display ":0"} -> "xcb;wayland"
//   {waylandDisplay "wayland-0"}                  -> ""   (Wayland only: Qt's choice)
//   {qtPlatform "wayland", both displays}         -> ""   (the user chose)
std::string ChosenPlatform(const PlatformSetting& setting);

// Reads the setting from the environment and the application's arguments (those Qt takes) and
// sets QT_QPA_PLATFORM where a choice is made. Called once, before the application object.
void ChoosePlatform(const std::vector<char*>& qtArguments);
