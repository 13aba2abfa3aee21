#pragma once

#include <string>

// Loads the index at path into the navigation windows: the four lists, the two tables that tie
// them, the counts and the index path. A refused index is reported with the "Invalid index
// file" box and changes nothing. Returns 1 when loaded, 0 when refused; callers ignore it.
int LoadIndex(const std::string& path);
