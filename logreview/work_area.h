// The report program's work_area: taken at start-up and handed to every
// message box, help screen and form of the program.
#pragma once

#include <cstdint>

namespace logreview {

inline std::uint8_t* program_work_area = nullptr;

}  // namespace logreview
