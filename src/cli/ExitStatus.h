#pragma once

namespace tolvane::cli {

// What a run of the tool tells its caller.
enum ExitStatus : int {
    kDone = 0,     // check passed, file written, verification succeeded
    kRefused = 1,  // check or verification failed; the unit number leads to the notice
    kTrouble = 2,  // usage error, refused unit number, a file that cannot be read or written
};

}  // namespace tolvane::cli
