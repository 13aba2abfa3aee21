// The Qt Widgets and standard headers the ui library's sources read, parsed once for the whole
// library (precompiled by src/ui/CMakeLists.txt and put in front of each of its sources).
#pragma once

#include <QtWidgets>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
