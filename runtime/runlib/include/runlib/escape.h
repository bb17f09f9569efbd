// The runtime's fatal-error escape: the one header every unit needs of the
// application layer (through runlib/b2c.h), kept apart from runlib/appl.h so
// a change to the handle-level calls does not rebuild every unit.
#pragma once
#include <stdexcept>
#include <string>

namespace rt {

// Thrown for a fatal runtime error or a program END; caught by each module's
// entry function so the program object's destructor runs.
struct RuntimeEscape : std::runtime_error {
  long code;
  explicit RuntimeEscape(const std::string& what, long code = 0) : std::runtime_error(what), code(code) {}
};
// Raises the escape (never returns). Recorded in the capture (kind "escape")
// when an application is current.
[[noreturn]] void Escape(const std::string& why, long code = 0);

}  // namespace rt
