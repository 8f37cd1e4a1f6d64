#pragma once
// The panel's design values for its serial line (cm1), written once in PanelLine.cpp: the
// main window, the test rigs and the benchmarks all start their component from them, and the
// port dialog and the command line change them in memory afterwards. They are not the
// component's own defaults (serial/CommProperties.h), which they override: the panel's line
// has its own port name, no flow control of any kind and DTR and RTS held off.

class TComm;

void ConfigurePanelLine(TComm& comm);
