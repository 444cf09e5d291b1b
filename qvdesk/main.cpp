// qvdesk: the main program. Everything is in the library; main only runs
// the start-up and the message loop.
#include "qvdesk/qvdesk.h"

int main(int argc, char **argv) { return qv::desk::run_desk(argc, argv); }
