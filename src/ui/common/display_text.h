#pragma once

#include <QString>
#include <string_view>

// Lines are stored as the file's bytes. For the screen, bytes that are valid UTF-8 are shown
// as UTF-8; anything else is taken as Windows-1252, the code page older collections use.
// The stored bytes are never changed: matching and paths work on them.
QString DisplayText(std::string_view bytes);
