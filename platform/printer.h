// LPT1: the file or device named by TOV_LPT1, or the command after a leading
// "|" that receives the bytes on its standard input; unset, "|lp".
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
int printer_initialise();
int printer_status_byte();
// Sends one byte; returns the status byte after it.
int printer_put(unsigned char byte);
// Ends the print job (closes the file, waits for the command); returns 0 when
// everything reached the printer.
int printer_finish();

}  // namespace platform
