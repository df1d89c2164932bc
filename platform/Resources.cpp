#include "platform/Resources.h"

namespace lrx {

std::span<const std::uint8_t> FindResource(std::string_view type, int id) {
  for (const EmbeddedResource* r = kEmbeddedResources; r->type; ++r) {
    if (r->id == id && type == r->type) return {r->data, r->size};
  }
  return {};
}

}  // namespace lrx
