// The Linux host program: the client library does everything.
#include "main.h"

int main() { return dravik_app_main(); }
