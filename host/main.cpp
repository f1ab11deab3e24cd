// The Linux host program: hands its command line to the client library, which does everything else.
#include "main.h"

int main(int argc, char** argv) {
  return dravik_app_main(argc, argv);
}
