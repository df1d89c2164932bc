// Stand-ins for operations whose modules are not in the program yet. Each one
// is safe: it shows, plays and opens nothing it was not asked to. A module that
// provides the operation removes its stand-in from this file.

namespace lrx {}  // namespace lrx
