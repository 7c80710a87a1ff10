/*
 * Passes the OK button's notifications to the default item handling unchanged.
 */
#include "plugin/dialogs/ok_button.h"

#include "plugin/framework/suite_table.h"

extern "C" HostError HOST_API OkButtonNotify(ItemRef item, NotifierRef notifier) {
  return sADMItem->defaultNotify(item, notifier);
}
