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
// The pictures drawn for one screen (resources/embed-ppc-240x320/,
// embed-sp-240x320/, embed-sp-176x220/).
extern const EmbeddedResource kPocketPcSmallResources[];
extern const EmbeddedResource kSmartphoneTallResources[];
extern const EmbeddedResource kSmartphoneSmallResources[];

// The bytes of the resource, or an empty span when there is none. A type and
// id found in a selected override table win over the common table; the
// screen's table is searched before the program's.
std::span<const std::uint8_t> FindResource(std::string_view type, int id);

// Selects the tables searched before the common one (null: none): the
// program's own (kSmartphoneResources for the Smartphone program) and the
// screen's, which wins over both.
void SetResourceOverrides(const EmbeddedResource* program, const EmbeddedResource* screen = nullptr);

}  // namespace lrx
