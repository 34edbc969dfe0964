#pragma once
// The payload compiled into the installer (a Qt binary resource made at build
// time and carried in the program's read-only data): registerPayload() maps
// it below ":/payload" (Payload.h). Linked only into the installer and the
// tests that install.

bool registerPayload();
