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

/// Runs the client in its own window until it closes; returns the process's exit code.
/// The host's command line is not read.
DRAVIK_APP_EXPORT int dravik_app_main(void);

#ifdef __cplusplus
}
#endif
