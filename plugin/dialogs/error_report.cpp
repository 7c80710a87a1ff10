#include "plugin/dialogs/error_report.h"

#include "plugin/dialogs/ok_button.h"
#include "plugin/framework/platform.h"
#include "plugin/framework/pstring.h"
#include "plugin/framework/suite_table.h"
#include "plugin/resources/resource_ids.h"

namespace {
constexpr int32_t kKeyMaxLength = 255;
// The buffer holds 256 bytes, so 255 characters and the terminator.
constexpr int32_t kMessageMaxLength = 255;
}  // namespace

void Beep() { SystemBeep(); }

int32_t ParseNumberKey(char* key) {
  unsigned char* text = CToPString(key);
  Fixed value = 0;
  if (text != nullptr) sUser->stringToFixed(text, &value);
  return static_cast<int16_t>(value >> 16);
}

int32_t FourCharKey(const unsigned char* key) {
  uint32_t code = 0;
  for (int i = 0; i < 4; ++i) {
    uint32_t byte = i < key[0] ? key[1 + i] : 0;
    code = (code << 8) | byte;
  }
  return static_cast<int32_t>(code);
}

void NumberToText(HostError code, char* text) {
  Fixed value = static_cast<Fixed>(static_cast<uint32_t>(code) << 16);
  unsigned char* pstring = reinterpret_cast<unsigned char*>(text);
  pstring[0] = 0;
  sUser->fixedToString(value, 0, pstring);
  PToCString(pstring);
}

void FourCharToText(HostError code, unsigned char* text) {
  uint32_t bits = static_cast<uint32_t>(code);
  text[0] = 4;
  for (int i = 0; i < 4; ++i) text[1 + i] = static_cast<unsigned char>(bits >> (24 - 8 * i));
}

void ReportError(HostMessage* message, HostError error) {
  if (error == 0 || error == kUserCancelledError) return;
  // A message whose acquisition failed holds no table of its own: the rows that
  // an earlier refused release left behind are not its to use, and a message
  // nested in its dialog would give them back under it. Otherwise report only
  // with every suite the report calls, the number conversions and items included.
  if (suiteNesting <= 0 || sADMBasic == nullptr || sADMDialog == nullptr || sADMItem == nullptr || sUser == nullptr) {
    Beep();
    return;
  }
  int16_t index = 1;
  bool matched = false;
  // Ends at the first empty key; a host whose list never ends still stops at the last index.
  for (; index < INT16_MAX; index = static_cast<int16_t>(index + 2)) {
    char key[256];
    key[0] = 0;
    sADMBasic->getIndexString(message->pluginRef, kErrorStringListId, index, key, kKeyMaxLength);
    if (key[0] == 0) break;
    int32_t value;
    if (key[0] == '-' || (key[0] >= '0' && key[0] <= '9')) {
      value = ParseNumberKey(key);
    } else {
      unsigned char* pstring = CToPString(key);
      value = pstring != nullptr ? FourCharKey(pstring) : 0;
    }
    if (value == error) {
      matched = true;
      break;
    }
  }
  ErrorReport report;
  report.messageText[0] = 0;
  report.codeText[0] = 0;
  int16_t messageIndex = static_cast<int16_t>(matched ? index + 1 : index - 1);
  if (sADMBasic->getIndexString(message->pluginRef, kErrorStringListId, messageIndex,
                                report.messageText, kMessageMaxLength) != 0) {
    Beep();
    return;
  }
  uint32_t upper = static_cast<uint32_t>(error) >> 16;
  if (upper == 0 || upper == 0xFFFF) {
    NumberToText(error, report.codeText);
  } else {
    unsigned char* text = reinterpret_cast<unsigned char*>(report.codeText);
    FourCharToText(error, text);
    PToCString(text);
  }
  ShowErrorDialog(message, &report);
}

HostError ShowErrorDialog(HostMessage* message, ErrorReport* report) {
  if (sADMDialog == nullptr) {
    Beep();
    return 0;
  }
  sADMDialog->modal(message->pluginRef, kErrorDialogId, 0, InitErrorDialog, report);
  return 0;
}

extern "C" HostError HOST_API InitErrorDialog(DialogRef dialog) {
  sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kOKItem), OkButtonNotify);
  const ErrorReport* report = static_cast<const ErrorReport*>(sADMDialog->getUserData(dialog));
  sADMItem->setText(sADMDialog->getItem(dialog, kErrorMessageItem), report->messageText);
  sADMItem->setText(sADMDialog->getItem(dialog, kErrorCodeItem), report->codeText);
  return 0;
}
