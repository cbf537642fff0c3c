#pragma once

// The program's answer to SIGTERM and SIGINT (see common/stopsignals.h): it ends as closing the main window
// does, without the closing question. A running backup or restore is cancelled (its partial file removed),
// the chooser, the login and any other modal window are closed unanswered, boxes that would come up on the
// way out answer no without showing, and the main window closes through the window host (connections closed,
// window sizes and layouts written), which ends the event loop.

// Starts the signal watcher; call after the QApplication exists (BlockStopSignals() ran first in main()).
void EndOnStopSignals();

// The steps above, on the GUI thread; repeated until the program has ended. Public for the program's tests.
void EndProgramQuietly();
