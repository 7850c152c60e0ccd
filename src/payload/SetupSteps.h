// SetupSteps: what the program shell asks of the installer side: the spanned launcher and the
// setup folder.
#pragma once

// The spanned launcher's whole work: copy itself into the setup folder and start the copy.
void StartSpanCopy();
// Deletes the setup folder with its contents (teardown of the main window).
void RemoveSetupFolder();
