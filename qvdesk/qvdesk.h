// qvdesk: the main program, as a library of everything but main() so that
// the window tests run the real start-up in their own process.
//
// Contract:
// - run_desk makes the Qt application, runs the start-up (a second start
//   raises the first and ends with 0; a database that does not open shows
//   its error and ends with 1), the message loop, and closes the database.
// - Inside the program: the application object CQvDeskApp (qvdesk/app.h)
//   owns the one ZHorseDB, the fonts, images and menus; the main frame
//   CMainFrame (qvdesk/main_frame.h) owns the feature windows (CQvFrame,
//   qvdesk/qv_frame.h) and answers the open requests
//   (qvdesk/open_request.h); the command and kind tables are
//   qvdesk/commands.h. docs/qvdesk.md says how a window plugs in.
// - User-interface thread only.
#ifndef QVDESK_QVDESK_H
#define QVDESK_QVDESK_H

namespace qv::desk {

int run_desk(int argc, char **argv);

} // namespace qv::desk

#endif
