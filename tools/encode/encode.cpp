// morvik-encode: prints the cipher text under which the sign-in dialog
// remembers a credential, to prepare a settings file with a remembered
// user number and password.
// Usage: morvik-encode TEXT
#include <cstdio>
#include <iostream>

#include "link/credentials.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: morvik-encode TEXT   prints the remembered form of TEXT (OperId, OperPass)\n");
    return 2;
  }
  try {
    std::cout << morvik::EncodeOper(argv[1]) << '\n';
  } catch (const std::exception& error) {
    std::fprintf(stderr, "morvik-encode: %s\n", error.what());
    return 1;
  }
  return 0;
}
