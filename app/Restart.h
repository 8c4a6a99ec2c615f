#pragma once
// Starting the game again after a change that shows only at the next start (a new language): the
// same program with the same options, in place of the one that ran, once it has ended in an
// orderly way (the store saved, the window closed).

namespace helix::app {

/// Replaces this process with a new start of the same program with `argv`; returns only when
/// that cannot be done, with false.
bool StartAgain(char** argv);

}  // namespace helix::app
