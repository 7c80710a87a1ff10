/*
 * Runs the filter's modal parameters dialog against the record kept in the message's parameters
 * handle. RunParametersDialog checks the selection, makes sure a record exists, keeps a copy of it
 * and opens the dialog with the handle as user data. InitParametersDialog fills the four number
 * fields and hooks the callbacks. PreviewNotify writes the angles into the record and redraws the
 * preview. ParametersOkNotify writes all four values and the dialog position. Any ending other
 * than OK copies the kept record back.
 */
#include "dialog/parameters_dialog.h"

#include <cstring>

#include "dialog/wire_frame_preview.h"
#include "filter/rotation_params.h"
#include "filter/selection.h"
#include "framework/suite_table.h"
#include "resources/resource_ids.h"

namespace {

constexpr Fixed kMinAngle = static_cast<Fixed>(0xFE980000);  // -360
constexpr Fixed kMaxAngle = 0x01680000;                      // 360
constexpr Fixed kMaxPerspective = 0x00640000;                // 100
// Must agree with kAreaSize in the preview drawing, which centres the wire frame at half of 100.
constexpr int32_t kPreviewSize = 100;

// The dialog's user data is the record's handle.
RotationParams* RecordOf(DialogRef dialog) {
  // Reads through the handle on every call instead of keeping the pointer.
  MdHandle handle = static_cast<MdHandle>(sADMDialog->getUserData(dialog));
  return static_cast<RotationParams*>(*handle);
}

void SetUpNumberField(ItemRef item, Fixed minimum, Fixed maximum, Fixed value) {
  sADMItem->setUnits(item, kDegreesUnits);
  sADMItem->setMinFixedValue(item, minimum);
  sADMItem->setMaxFixedValue(item, maximum);
  sADMItem->setFixedValue(item, value);
}

}  // namespace

HostError RunParametersDialog(FilterMessage* message) {
  MdHandle list = nullptr;
  int32_t count = 0;
  int32_t segmentTotal = 0;
  // Only the error matters here: a failing selection stops the dialog from opening, and the list
  // is disposed of at once.
  HostError error = GatherSelection(&list, &count, &segmentTotal);
  if (error != 0) return error;
  sMdMemory->disposeHandle(list);

  error = CreateRotationParamsIfAbsent(message);
  if (error != 0) return error;
  RotationParams savedParams;
  // PreviewNotify can change the record while the dialog is open, so this copy is what an ending
  // other than OK restores.
  std::memcpy(&savedParams, RotationParamsOf(message), sizeof(RotationParams));

  // Returns the id of the item that ended the dialog.
  int32_t item = sADMDialog->modal(message->d.pluginRef, kParametersDialogId, 0, InitParametersDialog,
                                   message->parameters);
  if (item == kOKItem) return 0;
  std::memcpy(RotationParamsOf(message), &savedParams, sizeof(RotationParams));
  return kUserCancelledError;
}

extern "C" HostError HOST_API InitParametersDialog(DialogRef dialog) {
  const RotationParams* record = RecordOf(dialog);
  ItemRef angleX = sADMDialog->getItem(dialog, kAngleXItem);
  ItemRef angleY = sADMDialog->getItem(dialog, kAngleYItem);
  ItemRef angleZ = sADMDialog->getItem(dialog, kAngleZItem);
  ItemRef perspective = sADMDialog->getItem(dialog, kPerspectiveItem);
  ItemRef preview = sADMDialog->getItem(dialog, kPreviewAreaItem);

  SetUpNumberField(angleX, kMinAngle, kMaxAngle, record->angleX);
  // The X field starts active with its text selected.
  sADMItem->activate(angleX, 1);
  sADMItem->selectAll(angleX);
  SetUpNumberField(angleY, kMinAngle, kMaxAngle, record->angleY);
  SetUpNumberField(angleZ, kMinAngle, kMaxAngle, record->angleZ);
  // The perspective field carries the angles' units code too.
  SetUpNumberField(perspective, 0, kMaxPerspective, record->perspective);

  sADMItem->activate(preview, 1);
  sADMItem->show(preview, 1);
  sADMItem->enable(preview, 1);
  sADMItem->setSize(preview, kPreviewSize, kPreviewSize);

  // Replacing OK's notify procedure lets the field values be read into the record as the dialog
  // ends.
  sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kOKItem), ParametersOkNotify);
  sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kPreviewButtonItem), PreviewNotify);
  sADMItem->setDrawProc(sADMDialog->getItem(dialog, kPreviewAreaItem), DrawPreview);
  return 0;
}

extern "C" HostError HOST_API ParametersOkNotify(ItemRef item, NotifierRef notifier) {
  DialogRef dialog = sADMItem->getDialog(item);
  RotationParams* record = RecordOf(dialog);
  // The default handling ends the dialog; its fields can still be read here.
  sADMItem->defaultNotify(item, notifier);
  record->angleX = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleXItem));
  record->angleY = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleYItem));
  record->angleZ = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleZItem));
  record->perspective = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kPerspectiveItem));
  PixelRect bounds = {0, 0, 0, 0};
  sADMDialog->getBoundsRect(dialog, &bounds);
  record->dialogPosX = bounds.left;
  record->dialogPosY = bounds.top;
  record->hasDialogPos = 1;
  return 0;
}

extern "C" HostError HOST_API PreviewNotify(ItemRef item, NotifierRef notifier) {
  DialogRef dialog = sADMItem->getDialog(item);
  RotationParams* record = RecordOf(dialog);
  ItemRef preview = sADMDialog->getItem(dialog, kPreviewAreaItem);
  sADMItem->defaultNotify(item, notifier);
  // Provisional: OK overwrites them, any other ending restores the saved record.
  record->angleX = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleXItem));
  record->angleY = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleYItem));
  record->angleZ = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleZItem));
  // Hides, invalidates and shows the area again so that it is repainted through its draw
  // procedure, DrawPreview.
  sADMItem->show(preview, 0);
  sADMItem->invalidate(preview);
  sADMItem->show(preview, 1);
  return 0;
}
