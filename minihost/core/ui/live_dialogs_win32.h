// Dialogs in real windows: the system's dialog manager builds each one from
// the plug-in's own DIALOG resource, and a person types and clicks in it.
// Windows only.
#pragma once

#include <functional>
#include <map>

#include "minihost/core/ui/dialog_presenter.h"

namespace minihost {

class LiveDialogs : public DialogPresenter {
 public:
  // `module`: the loaded plug-in library, whose resources hold the dialogs.
  LiveDialogs(DialogManager& manager, void* module) : manager_(manager), module_(module) {}

  // Called once a dialog is on the screen, placed and drawn, ready for input;
  // and after each drawing an item's draw procedure made.
  std::function<void(const OpenDialog&)> onShown;
  std::function<void(const Drawing&)> onDrawn;

  void RunModal(OpenDialog& dialog, const std::function<void()>& init) override;
  void Changed(DialogItem& item, ItemChange change) override;
  void Refresh(DialogItem& item) override;
  void ReadBack(DialogItem& item) override;
  void Painted(DialogItem& item, const Drawing& drawing) override;

  // The window of an item of a dialog on the screen now (an HWND), or null.
  void* Window(const DialogItem& item) const;

  struct Session;

 private:
  DialogManager& manager_;
  void* module_;
  Session* session_ = nullptr;  // the innermost dialog on the screen
};

}  // namespace minihost
