// The two parts of a file name as DOS sees them: the extension is what follows the last dot,
// as in every file search, and the name part what stands before it.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// The name without its extension and dot; the whole name when it has no dot.
constexpr std::string_view namePartOf(std::string_view name) {
  return name.substr(0, name.rfind('.'));
}

// The extension with its dot; empty when the name has no dot.
constexpr std::string_view extensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

}  // namespace platform
