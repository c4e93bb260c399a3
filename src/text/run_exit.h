// How every run ends, the fatal report's included: with the exit status,
// and first, when the tool's console window is its own and would close at
// once, with a prompt and a wait for one key press.
#ifndef VELKORAN_TEXT_RUN_EXIT_H_
#define VELKORAN_TEXT_RUN_EXIT_H_

// Whether ExitRun asks for a key press first; off until set.
void SetKeyWaitAtExit(bool wait);

// An empty line, "Pulsa una tecla para cerrar esta ventana.", "Press any key
// to close this window." and the wait, when the key wait is on; then the
// process ends with `status`.
[[noreturn]] void ExitRun(int status);

#endif  // VELKORAN_TEXT_RUN_EXIT_H_
