// SetupTick: the installer's handler of the main window's first timer tick: it decides once
// whether the run is hidden, hands the installer steps their context and ends the message loop
// when they are done.
#pragma once

void SetupTick();
