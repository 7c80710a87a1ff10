/*
 * Runs the parameters dialog on the filter's record. RunParametersDialog checks that a selection
 * and a record exist, keeps a copy of the record, and shows the modal dialog with the record's
 * handle as its user data. InitParametersDialog fills the fields and installs the notifiers. The
 * preview button writes the angles into the record, and OK writes all four values and the dialog's
 * position. Any other ending writes the saved copy back, so only OK changes the record.
 */
#include "plugin/dialogs/parameters_dialog.h"

#include <cstring>

#include "plugin/dialogs/wire_frame_preview.h"
#include "plugin/filter/parameter_limits.h"
#include "plugin/filter/rotation_params.h"
#include "plugin/filter/selection.h"
#include "plugin/framework/suite_table.h"
#include "plugin/resources/resource_ids.h"

namespace {

// The dialog's user data is the record's handle.
RotationParams* ParamsOf(DialogRef dialog) {
  // The handle is dereferenced on every call, so each notifier finds the record where the handle
  // points at that moment.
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
  HostError error = GatherSelection(&list, &count, &segmentTotal);
  if (error != 0) return error;
  // The selection is gathered only so that an empty or failing one is refused before the dialog
  // opens. Its list and segment total are not used here, so the list is disposed at once.
  sMdMemory->disposeHandle(list);

  error = CreateRotationParamsIfAbsent(message);
  if (error != 0) return error;
  RotationParams savedParams;
  // The copy is taken before the dialog opens, because the preview button writes angles into the
  // record while it is open.
  std::memcpy(&savedParams, RotationParamsOf(message), sizeof(RotationParams));

  int32_t item = sADMDialog->modal(message->d.pluginRef, kParametersDialogId, 0, InitParametersDialog,
                                   message->parameters);
  if (item == kOKItem) return 0;
  // OK leaves the record as the notifiers wrote it. Any other ending item copies the saved record
  // back, so Cancel also undoes angles written by the preview button.
  std::memcpy(RotationParamsOf(message), &savedParams, sizeof(RotationParams));
  return kUserCancelledError;
}

extern "C" HostError HOST_API InitParametersDialog(DialogRef dialog) {
  const RotationParams* params = ParamsOf(dialog);
  ItemRef angleX = sADMDialog->getItem(dialog, kAngleXItem);
  ItemRef angleY = sADMDialog->getItem(dialog, kAngleYItem);
  ItemRef angleZ = sADMDialog->getItem(dialog, kAngleZItem);
  ItemRef perspective = sADMDialog->getItem(dialog, kPerspectiveItem);
  ItemRef preview = sADMDialog->getItem(dialog, kPreviewAreaItem);

  SetUpNumberField(angleX, kMinAngle, kMaxAngle, params->angleX);
  // The X angle field gets the focus with its text selected, so typing replaces its value.
  sADMItem->activate(angleX, 1);
  sADMItem->selectAll(angleX);
  SetUpNumberField(angleY, kMinAngle, kMaxAngle, params->angleY);
  SetUpNumberField(angleZ, kMinAngle, kMaxAngle, params->angleZ);
  // The perspective field carries the angles' units code too.
  SetUpNumberField(perspective, kMinPerspective, kMaxPerspective, params->perspective);

  sADMItem->activate(preview, 1);
  sADMItem->show(preview, 1);
  sADMItem->enable(preview, 1);
  sADMItem->setSize(preview, kPreviewSize, kPreviewSize);

  sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kOKItem), ParametersOkNotify);
  sADMItem->setNotifyProc(sADMDialog->getItem(dialog, kPreviewButtonItem), PreviewNotify);
  sADMItem->setDrawProc(sADMDialog->getItem(dialog, kPreviewAreaItem), DrawPreview);
  return 0;
}

extern "C" HostError HOST_API ParametersOkNotify(ItemRef item, NotifierRef notifier) {
  DialogRef dialog = sADMItem->getDialog(item);
  RotationParams* params = ParamsOf(dialog);
  // The default handling ends the dialog; its fields can still be read here.
  sADMItem->defaultNotify(item, notifier);
  params->angleX = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleXItem));
  params->angleY = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleYItem));
  params->angleZ = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleZItem));
  params->perspective = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kPerspectiveItem));
  PixelRect bounds = {0, 0, 0, 0};
  // The dialog's top-left corner is kept, and hasDialogPos is set to 1 to mark the position as
  // recorded.
  sADMDialog->getBoundsRect(dialog, &bounds);
  params->dialogPosX = bounds.left;
  params->dialogPosY = bounds.top;
  params->hasDialogPos = 1;
  return 0;
}

extern "C" HostError HOST_API PreviewNotify(ItemRef item, NotifierRef notifier) {
  DialogRef dialog = sADMItem->getDialog(item);
  RotationParams* params = ParamsOf(dialog);
  ItemRef preview = sADMDialog->getItem(dialog, kPreviewAreaItem);
  sADMItem->defaultNotify(item, notifier);
  // Provisional: OK overwrites them, any other ending restores the saved record.
  params->angleX = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleXItem));
  params->angleY = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleYItem));
  params->angleZ = sADMItem->getFixedValue(sADMDialog->getItem(dialog, kAngleZItem));
  // Hiding, invalidating and showing the area again gets it redrawn by DrawPreview, which reads
  // the angles from the fields rather than from the record.
  sADMItem->show(preview, 0);
  sADMItem->invalidate(preview);
  sADMItem->show(preview, 1);
  return 0;
}
