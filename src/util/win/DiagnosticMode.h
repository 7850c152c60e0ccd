// DiagnosticMode: the diagnostic switch of the environment.
#pragma once

// True when the environment variable "DVX" holds exactly "679"; read on the first call and kept.
bool DiagnosticMode();
