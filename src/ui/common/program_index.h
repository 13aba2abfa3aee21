#pragma once

#include "core/catalogue/member_path.h"

// The path of the loaded index, program-wide: the loader sets it, and opening a member
// writes the member's name over its name part.
extern tarnwick::IndexLocation ProgramIndex;
