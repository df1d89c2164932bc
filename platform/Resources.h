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
// The Smartphone program's own resources (resources/embed-sp/).
extern const EmbeddedResource kSmartphoneResources[];

// The bytes of the resource, or an empty span when there is none. A type and
// id found in the selected override table win over the common table.
std::span<const std::uint8_t> FindResource(std::string_view type, int id);

// Selects the table searched before the common one (null: none). The
// program's profile selects kSmartphoneResources for the Smartphone program.
void SetResourceOverrides(const EmbeddedResource* table);

}  // namespace lrx
