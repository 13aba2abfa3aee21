#pragma once

#include <cstddef>
#include <string>

namespace tarnwick {

// Asks the kernel for huge pages for a large block that has not been touched yet: filling
// a fresh 70 MB buffer otherwise costs tens of thousands of page faults, more than reading
// the index twice. Only a hint; blocks of less than a few megabytes are left alone.
void AdviseHugePages(const void* data, std::size_t size);

// Reserves `size` bytes in an empty string, advised as above before they are touched.
void ReserveLargeBuffer(std::string& buffer, std::size_t size);

}  // namespace tarnwick
