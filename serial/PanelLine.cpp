#include "serial/PanelLine.h"

#include "serial/TComm.h"

// The line's settings are set here even where they equal the component's defaults, so that
// the panel's line does not change with a default. What is left out (the XON/XOFF limits,
// the total time-outs, null and parity-error handling) keeps the component's default.
void ConfigurePanelLine(TComm& comm) {
    // The port until the port dialog or the command line picks another.
    comm.SetCommName("COM7");
    comm.SetBaudRate(9600);
    comm.SetParityCheck(false);
    // No flow control of any kind, DTR and RTS held off. XON/XOFF in particular would swallow
    // DC1 and DC3 bytes.
    comm.SetOutx_CtsFlow(false);
    comm.SetOutx_DsrFlow(false);
    comm.SetDtrControl(TDtrControl::DtrDisable);
    comm.SetDsrSensitivity(false);
    comm.SetTxContinueOnXoff(false);
    comm.SetOutx_XonXoffFlow(false);
    comm.SetInx_XonXoffFlow(false);
    comm.SetRtsControl(TRtsControl::RtsDisable);
    // 8 data bits, no parity, 1 stop bit.
    comm.SetByteSize(TByteSize::_8);
    comm.SetParity(TParity::None);
    comm.SetStopBits(TStopBits::_1);
    comm.SetXonChar(0);
    comm.SetXoffChar(0);
    // A reply is handed over once the line has been quiet this long (milliseconds).
    comm.SetReadIntervalTimeout(100);
}
