// zul-icon: writes the program's icon as a PNG.
//   zul-icon SIZE OUT.png
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/icon.h"

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: zul-icon SIZE OUT.png (SIZE 16..1024)\n");
    return 2;
  }
  if (!host::WritePng(argv[2], host::RenderIcon(size))) {
    std::fprintf(stderr, "zul-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
