// Which window-system platform the viewer asks Qt for, from the session it is started in.
#include <gtest/gtest.h>

#include "ui/mainwin/platform_choice.h"

namespace {

TEST(ChosenPlatform, prefersTheXDisplayOfAWaylandSessionUnlessTheUserChose) {
    struct Case {
        const char* what;
        // Each row fills the fields in this order: QT_QPA_PLATFORM, the Wayland display, the
        // session type, the X display, and whether -platform was given.
        PlatformSetting setting;
        // Empty asks for nothing and leaves the choice to Qt. In "xcb;wayland" Qt tries the names
        // from left to right, so wayland is the fallback when xcb cannot start.
        std::string expected;
    };
    const Case cases[] = {
        {"Wayland with XWayland", {"", "wayland-0", "", ":0", false}, "xcb;wayland"},
        {"a Wayland session named by its type only",
         {"", "", "wayland", ":1", false},
         "xcb;wayland"},
        {"Wayland alone: Qt's own choice", {"", "wayland-0", "wayland", "", false}, ""},
        {"X11 alone: Qt's own choice", {"", "", "x11", ":0", false}, ""},
        {"no display at all", {"", "", "", "", false}, ""},
        {"QT_QPA_PLATFORM chosen", {"wayland", "wayland-0", "", ":0", false}, ""},
        {"-platform given", {"", "wayland-0", "", ":0", true}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ChosenPlatform(c.setting), c.expected) << c.what;
}

}  // namespace
