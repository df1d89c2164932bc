#pragma once
// Resources compiled into the program, found by type ("JPG", "WYN_FONT", ...)
// and numeric id. The table is generated from resources/embed/.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lrx {

struct EmbeddedResource {
  const char* type;  // null ends the table
  int id;
  const std::uint8_t* data;
  std::size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];

// The bytes of the resource, or an empty span when there is none.
std::span<const std::uint8_t> FindResource(std::string_view type, int id);

}  // namespace lrx
