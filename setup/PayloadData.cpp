#include "setup/PayloadData.h"

#include <QResource>

// The resource file, placed in the program's read-only data by the assembler.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl setup_payload_data\n"
    ".hidden setup_payload_data\n"
    ".type setup_payload_data, @object\n"
    "setup_payload_data:\n"
    ".incbin \"" SETUP_PAYLOAD_RCC
    "\"\n"
    ".byte 0\n"
    ".previous\n");
extern "C" __attribute__((visibility("hidden"))) const unsigned char setup_payload_data[];

bool registerPayload() {
    static const bool registered = QResource::registerResource(setup_payload_data);
    return registered;
}
