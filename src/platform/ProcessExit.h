#pragma once

/// Ends the process at once: the log is flushed, then std::_Exit runs no destructor,
/// no atexit handler and no further code of the program.
[[noreturn]] void endProcessNow(int exitCode = 134);
