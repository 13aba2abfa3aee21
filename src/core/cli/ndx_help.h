#pragma once

#include <string>

namespace tarnwick {

// The text of --help.
std::string NdxUsage();
// The text of `tarnwick-ndx SUBCOMMAND --help`; NdxUsage() for any other topic. Each option's
// line is made from the option table the command line is read by (ndx_options.h).
std::string NdxUsage(const std::string& subcommand);

}  // namespace tarnwick
