// LPT1: the file or device named by TOV_LPT1 (appended to), or the command
// after a leading "|" that receives the bytes on its standard input (its own
// output is discarded); both get the bytes unchanged. Unset, LPT1 is the
// print system: a job is kept until printer_finish and then handed to lp as
// plain text (UTF-8, SI as 17 characters per inch, no empty last sheet;
// PRINTER and LPDEST choose the queue as lp does). An open or write failure,
// or a command that fails, is a printer that is not ready: the status shows
// an I/O error until the job ends; a job the print system refuses makes
// printer_finish fail.
#pragma once

#include <cstddef>

namespace platform {

// BIOS printer status bits as INT 17h returns them.
enum printer_status : int {
    printer_timeout = 0x01,
    printer_io_error = 0x08,
    printer_selected = 0x10,
    printer_out_of_paper = 0x20,
    printer_acknowledge = 0x40,
    printer_not_busy = 0x80,
};

// Initialises the port (opens the file or starts the command). Returns the
// status byte: not busy and selected when ready, an I/O error otherwise.
// The port is also opened by the first status read or byte sent.
int printer_initialise();
int printer_status_byte();
// Sends one byte; returns the status byte after it.
int printer_put(unsigned char byte);
// Ends the print job (closes the file, waits for the command, hands the job
// to the print system); returns 0 when everything reached the printer,
// non-zero when a write failed, the command ended with a failure or the
// print system did not take the job within 30 seconds. The next byte starts a new job. A job still open when
// the program exits is ended then.
int printer_finish();

}  // namespace platform
