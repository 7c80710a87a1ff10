// What shows a dialog to a person: the dialog manager keeps every item's state
// and calls the plug-in's procedures; a presenter puts the dialog on the
// screen, mirrors each change into it, and turns the person's input into the
// manager's notifications. Without one the manager runs dialogs headless.
#pragma once

#include <functional>

#include "minihost/core/ui/dialog_manager.h"

namespace minihost {

enum class ItemChange { Text, Value, Shown, Enabled, Active, Size, SelectAll };

class DialogPresenter {
 public:
  virtual ~DialogPresenter() = default;
  // Shows `dialog`, which the manager has built, calls `init` once the window
  // and its items exist, and returns once the dialog has ended.
  virtual void RunModal(OpenDialog& dialog, const std::function<void()>& init) = 0;
  virtual void Changed(DialogItem& item, ItemChange change) = 0;
  // Draws the item again (through its draw procedure) as soon as it can.
  virtual void Refresh(DialogItem& item) = 0;
  // Takes the text the person has typed into the item.
  virtual void ReadBack(DialogItem& item) = 0;
  // The item's draw procedure has drawn `drawing`: put it on the screen.
  virtual void Painted(DialogItem& item, const Drawing& drawing) = 0;
};

}  // namespace minihost
