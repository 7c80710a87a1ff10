// Shows a failed message's code to the user: its text from the error table
// (string list 16050) and the code itself, in dialog 16051, or a beep where no
// dialog can be shown.
#pragma once

#include "host/adm_suites.h"
#include "host/messages.h"

// The dialog's user data: the message, and directly after it the code as text.
struct ErrorReport {
  char messageText[256];
  char codeText[16];
};
static_assert(offsetof(ErrorReport, codeText) == 256, "the code text follows the message");

void ReportError(HostMessage* message, HostError error);
HostError ShowErrorDialog(HostMessage* message, ErrorReport* report);
extern "C" HostError HOST_API InitErrorDialog(DialogRef dialog);

// A number key's value: the low 16 bits, signed, of the whole part it reads as.
int32_t ParseNumberKey(char* key);
// A four-character code from the first four characters of a PString; missing ones count as zero.
int32_t FourCharKey(const unsigned char* key);
void NumberToText(HostError code, char* text);
void FourCharToText(HostError code, unsigned char* text);
void Beep();
