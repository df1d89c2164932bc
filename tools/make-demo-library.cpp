// Writes the demo library into a folder:
//   make-demo-library <folder>
#include <cstdio>
#include <string>

#include "fixtures/DemoLibrary.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-demo-library <folder>\n");
    return 2;
  }
  if (!lrx::WriteDemoLibrary(argv[1])) {
    std::fprintf(stderr, "make-demo-library: cannot write the demo library into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
