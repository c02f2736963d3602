// The main of the test programs that open windows: one application object for all their
// tests (see RunQtTests).
#include "support/ui_test_support.h"

int main(int argc, char** argv) {
  return pirukado::RunQtTests(argc, argv);
}
