// The line-layout operations the mode framework reaches through its pending
// interface.
#include "engine/LineLayout.h"
#include "modes/PendingOperations.h"

namespace lrx {

bool PendingLineLayoutInit(LineLayout* layout, std::uint32_t bufferBytes) {
  return layout && layout->Init(bufferBytes) != 0;
}

}  // namespace lrx
