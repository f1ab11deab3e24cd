#pragma once
// The client library's one entry point, called by the host program.

#if defined(_WIN32)
#define DRAVIK_APP_EXPORT __declspec(dllexport)
#else
#define DRAVIK_APP_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/// Runs the client in its own window until it closes; returns the process's exit code: 0 once the window
/// is closed, 1 when no window can open. `argc` and `argv` are the host's own (the program path first);
/// Qt takes its options out of them, and what is left after the program path becomes `appArguments()`.
DRAVIK_APP_EXPORT int dravik_app_main(int argc, char** argv);

#ifdef __cplusplus
}
#endif
