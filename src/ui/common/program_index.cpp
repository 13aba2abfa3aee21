/*
 * Holds the single definition of the global declared in its header.
 */
#include "ui/common/program_index.h"

tarnwick::IndexLocation ProgramIndex;
