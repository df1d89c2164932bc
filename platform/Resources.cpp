/*
 * Looks a resource up in up to three tables, each ended by a null type: the screen override first,
 * then the program override, then the common table.
 */
#include "platform/Resources.h"

namespace lrx {

namespace {

const EmbeddedResource* g_program = nullptr;
const EmbeddedResource* g_screen = nullptr;

std::span<const std::uint8_t> FindIn(const EmbeddedResource* table, std::string_view type, int id) {
  // A null table yields nothing. A match with zero size counts as not found in FindResource, so
  // the search moves on to the next table.
  for (const EmbeddedResource* r = table; r && r->type; ++r) {
    if (r->id == id && type == r->type) return {r->data, r->size};
  }
  return {};
}

}  // namespace

std::span<const std::uint8_t> FindResource(std::string_view type, int id) {
  if (const auto found = FindIn(g_screen, type, id); !found.empty()) return found;
  if (const auto found = FindIn(g_program, type, id); !found.empty()) return found;
  return FindIn(kEmbeddedResources, type, id);
}

void SetResourceOverrides(const EmbeddedResource* program, const EmbeddedResource* screen) {
  g_program = program;
  g_screen = screen;
}

}  // namespace lrx
