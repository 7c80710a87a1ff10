/*
 * Runs the modal dialogs that plug-ins ask for. RunModal parses the dialog resource, builds the
 * items in pixels and opens a ModalSession record. It then hands the dialog to a presenter, plays
 * a queued script of user actions, or presses the default button. Every step records a snapshot of
 * all items. Draw keeps a stack of open drawings that the drawer suite looks up, and presses go
 * through Notify. At the end, the session keeps the result and copies of the final items.
 */
#include "minihost/core/ui/dialog_manager.h"

#include <algorithm>

#include "minihost/core/error.h"
#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/host.h"
#include "minihost/core/ui/dialog_presenter.h"

namespace minihost {

namespace {

// Item template style bits: an item is shown only when the visible bit is set, and enabled only
// when the disabled bit is clear.
constexpr uint32_t kVisibleStyle = 0x10000000;
constexpr uint32_t kDisabledStyle = 0x08000000;
// Items 1 and 2 end the dialog in DefaultNotify; 2 is also the result of Escape and of a dialog
// left open at the end.
constexpr int32_t kCancelItem = 2;
constexpr int32_t kOKItem = 1;
// The notifier handed to notify procedures: the user's click.
int userClick = 0;

// A trailing degree sign, in UTF-8 or Latin-1, after the number.
void StripDegreeSign(std::string& text) {
  // Trailing spaces go first so that a sign in front of them is found; text made only of spaces is
  // left as it is.
  size_t end = text.find_last_not_of(' ');
  if (end == std::string::npos) return;
  text.erase(end + 1);
  // At most one sign is removed, and the two-byte form is tried first.
  for (const std::string sign : {"\xC2\xB0", "\xB0"}) {
    if (text.size() >= sign.size() &&
        text.compare(text.size() - sign.size(), sign.size(), sign) == 0) {
      text.erase(text.size() - sign.size());
      return;
    }
  }
}

}  // namespace

std::string UserAction::Describe() const {
  switch (kind) {
    // Example: a Type action with text 12 into item 3 reads type "12" into 3.
    case Kind::Type: return "type \"" + text + "\" into " + std::to_string(itemId);
    case Kind::Press: return "press " + std::to_string(itemId);
    case Kind::Cover: return "cover";
    case Kind::Uncover: return "uncover";
    case Kind::Escape: return "escape";
    case Kind::Inspect: return "inspect";
  }
  // Reached only for a kind outside the listed enumerators.
  return {};
}

// A linear search by id: with duplicate ids the first item wins, and an unknown id gives null.
DialogItem* OpenDialog::Item(int32_t id) noexcept {
  for (auto& item : items) {
    if (item->id == id) return item.get();
  }
  return nullptr;
}

void DialogManager::RecordStep(OpenDialog& dialog, std::string what) {
  DialogStep step;
  step.what = std::move(what);
  // The snapshot copies text and flags, so later changes to the items leave recorded steps as they
  // were.
  for (const auto& item : dialog.items) {
    step.items.push_back(
        {item->id, item->text, item->shown, item->enabled, item->active, item->textSelected});
  }
  sessions_[dialog.sessionIndex].steps.push_back(std::move(step));
}

int32_t DialogManager::RunModal(int32_t resourceId, DialogInitProc init, void* userData) {
  std::optional<DialogTemplate> layout = FindTemplate(resourceId);
  // A missing or malformed resource ends the call before any session is recorded.
  if (!layout) return kDialogNotShown;
  OpenDialog dialog;
  Build(dialog, resourceId, std::move(*layout), userData);
  std::optional<DialogScript> script = TakeScript(resourceId);
  // A RunModal nested inside an init or notify procedure appends its own session, so the dialog
  // keeps an index that is read again at the end.
  dialog.sessionIndex = sessions_.size();
  ModalSession session;
  session.resourceId = resourceId;
  session.caption = dialog.layout.caption;
  session.bounds = dialog.bounds;
  sessions_.push_back(std::move(session));

  // With a presenter, init and its snapshot run inside the presenter's modal loop, and no script
  // or default press is played.
  if (presenter_ != nullptr) {
    // The person at the screen plays the part of the script.
    presenter_->RunModal(dialog, [&]() {
      if (init != nullptr) init(dialog.ref());
      RecordStep(dialog, "init");
    });
  } else {
    if (init != nullptr) init(dialog.ref());
    RecordStep(dialog, "init");
    // The first paint comes after init, so draw procedures set during init are the ones used.
    DrawAll(dialog);
    if (script) {
      for (const UserAction& action : *script) {
        // Actions after the one that ended the dialog are skipped and not recorded.
        if (dialog.ended) break;
        Play(dialog, action);
      }
    } else {
      PressDefaultButton(dialog);
    }
  }
  // A dialog still open when the script or presenter finishes counts as cancelled.
  if (!dialog.ended) {
    dialog.ended = true;
    dialog.endedWith = kCancelItem;
  }

  ModalSession& record = sessions_[dialog.sessionIndex];
  record.endedWith = dialog.endedWith;
  for (const auto& item : dialog.items) {
    // Final items are copied with their dialog pointer cleared, because the OpenDialog is a local
    // that ends when this returns.
    record.finalItems.push_back(*item);
    record.finalItems.back().dialog = nullptr;
  }
  return dialog.endedWith;
}

// The dialog resource of that id, parsed; nullopt when it is missing or malformed.
std::optional<DialogTemplate> DialogManager::FindTemplate(int32_t resourceId) const {
  // Resource ids are 16-bit; any id outside 0 to 65535 is treated as missing.
  if (resourceId < 0 || resourceId > 0xFFFF) return std::nullopt;
  const Resource* resource =
      host_.resources().Find(ResourceKey::Number(kDialogResourceType),
                             ResourceKey::Number(static_cast<uint16_t>(resourceId)));
  if (resource == nullptr) return std::nullopt;
  try {
    return ParseDialogTemplate(resource->data);
  } catch (const Error&) {
    return std::nullopt;
  }
}

// The dialog and its items in pixels, centred on the screen.
void DialogManager::Build(OpenDialog& dialog, int32_t resourceId, DialogTemplate layout,
                          void* userData) {
  dialog.layout = std::move(layout);
  dialog.resourceId = resourceId;
  dialog.userData = userData;
  int32_t width = HorizontalPixels(dialog.layout.width);
  int32_t height = VerticalPixels(dialog.layout.height);
  // Integer division centres the dialog: the left margin is half the leftover width, rounded
  // toward zero.
  int32_t left = (kScreenWidth - width) / 2;
  int32_t top = (kScreenHeight - height) / 2;
  dialog.bounds = PixelRect{left, top, left + width, top + height};
  for (const DialogItemTemplate& itemLayout : dialog.layout.items) {
    auto item = std::make_unique<DialogItem>();
    item->id = itemLayout.id;
    item->itemClass = itemLayout.itemClass;
    item->style = itemLayout.style;
    item->text = itemLayout.text;
    // Item rectangles stay relative to the dialog: only the dialog's own bounds are offset on the
    // screen.
    int32_t x = HorizontalPixels(itemLayout.x);
    int32_t y = VerticalPixels(itemLayout.y);
    item->rect = PixelRect{x, y, x + HorizontalPixels(itemLayout.width),
                           y + VerticalPixels(itemLayout.height)};
    item->shown = (itemLayout.style & kVisibleStyle) != 0;
    item->enabled = (itemLayout.style & kDisabledStyle) == 0;
    item->dialog = &dialog;
    dialog.items.push_back(std::move(item));
  }
}

// The first queued script for this dialog, taken from the queue; nullopt when there is none.
std::optional<DialogScript> DialogManager::TakeScript(int32_t resourceId) {
  for (auto queued = scripts_.begin(); queued != scripts_.end(); ++queued) {
    // A script queued for dialog 0 plays whichever dialog opens next; scripts are taken in queue
    // order.
    if (queued->forDialog == 0 || queued->forDialog == resourceId) {
      DialogScript script = std::move(queued->actions);
      scripts_.erase(queued);
      return script;
    }
  }
  return std::nullopt;
}

void DialogManager::DrawAll(OpenDialog& dialog) {
  for (auto& item : dialog.items) {
    // Only shown items with a draw procedure are painted.
    if (item->draw != nullptr && item->shown) Draw(*item);
  }
}

// A dialog that no script plays is ended as the user would end it at once.
void DialogManager::PressDefaultButton(OpenDialog& dialog) {
  for (auto& item : dialog.items) {
    // Only the first default button is pressed. With none, or one that is disabled or hidden, the
    // dialog ends as cancelled.
    if (item->IsDefaultButton()) {
      Play(dialog, UserAction::Press(item->id));
      return;
    }
  }
}

void DialogManager::Play(OpenDialog& dialog, const UserAction& action) {
  // An itemId of 0 means no item, and an unknown id also gives null. Actions that need an item
  // then do nothing, but still record a step.
  DialogItem* item = action.itemId != 0 ? dialog.Item(action.itemId) : nullptr;
  switch (action.kind) {
    case UserAction::Kind::Type:
      if (item != nullptr) {
        item->text = action.text;
        item->textSelected = false;
      }
      break;
    case UserAction::Kind::Press:
      // A press on a disabled or hidden item is ignored.
      if (item != nullptr && item->enabled && item->shown) Notify(*item);
      break;
    case UserAction::Kind::Cover:
      // Covering needs nothing; only uncovering repaints every item.
      break;
    case UserAction::Kind::Uncover:
      DrawAll(dialog);
      break;
    case UserAction::Kind::Escape:
      dialog.ended = true;
      dialog.endedWith = kCancelItem;
      break;
    case UserAction::Kind::Inspect:
      if (action.inspect) action.inspect();
      break;
  }
  // Every action is recorded, including one that had no effect.
  RecordStep(dialog, action.Describe());
}

void DialogManager::Escape(OpenDialog& dialog) {
  // Escaping a dialog that has already ended records nothing.
  if (dialog.ended) return;
  dialog.ended = true;
  dialog.endedWith = kCancelItem;
  RecordStep(dialog, UserAction::Escape().Describe());
}

void DialogManager::Refresh(DialogItem& item) {
  // With a presenter, the repaint is left to it; otherwise the draw procedure is called at once.
  if (presenter_ != nullptr) {
    presenter_->Refresh(item);
  } else {
    Draw(item);
  }
}

void DialogManager::Changed(DialogItem& item, ItemChange change) {
  if (presenter_ != nullptr) presenter_->Changed(item, change);
}

std::optional<Fixed> ParseFieldText(std::string text, int32_t units) {
  // Example: with degree units, 45 followed by a degree sign and a space is parsed as the text 45.
  if (units == kDegreesUnits) StripDegreeSign(text);
  return TextToFixed(text);
}

Fixed DialogManager::FieldValue(DialogItem& item) {
  // With a presenter, ReadBack runs first, so the text parsed is whatever it leaves in the item.
  if (presenter_ != nullptr) presenter_->ReadBack(item);
  std::optional<Fixed> parsed = ParseFieldText(item.text, item.units);
  // Text that does not parse gives the last good value and leaves lastValue unchanged.
  if (!parsed) return item.lastValue;
  Fixed value = *parsed;
  // Example: with a minimum of 0 and a maximum of 100, a typed 150 reads as 100, which also
  // becomes lastValue.
  if (item.minimum && value < *item.minimum) value = *item.minimum;
  if (item.maximum && value > *item.maximum) value = *item.maximum;
  item.lastValue = value;
  return value;
}

void DialogManager::Draw(DialogItem& item) {
  if (item.draw == nullptr) return;
  // The Drawing is a stack local whose address serves as the DrawerRef, and it is pushed on
  // drawing_ so the drawer suite can find it during the call.
  Drawing drawing;
  drawing.itemId = item.id;
  drawing.bounds =
      PixelRect{0, 0, item.rect.right - item.rect.left, item.rect.bottom - item.rect.top};
  drawing_.push_back(&drawing);
  item.draw(item.ref(), reinterpret_cast<DrawerRef>(&drawing));
  // It is popped before being moved into the session, so drawing_ never keeps the address of the
  // moved-from local.
  drawing_.pop_back();
  if (presenter_ != nullptr) presenter_->Painted(item, drawing);
  sessions_[item.dialog->sessionIndex].drawings.push_back(std::move(drawing));
}

Drawing* DialogManager::CurrentDrawing(DrawerRef drawer) {
  // Every open drawing is searched, not only the innermost; a drawer that is not open gives null.
  for (Drawing* drawing : drawing_) {
    if (reinterpret_cast<DrawerRef>(drawing) == drawer) return drawing;
  }
  return nullptr;
}

void DialogManager::Notify(DialogItem& item) {
  if (item.notify != nullptr) {
    // The notifier is the address of one file-level int, the same for every notify call.
    item.notify(item.ref(), reinterpret_cast<NotifierRef>(&userClick));
  } else {
    // With no notify procedure set, pressing OK or Cancel still ends the dialog.
    DefaultNotify(item);
  }
}

void DialogManager::DefaultNotify(DialogItem& item) {
  OpenDialog& dialog = *item.dialog;
  // A press after the dialog has ended changes nothing, so the first ending stands.
  if (dialog.ended) return;
  if (item.id == kOKItem || item.id == kCancelItem) {
    dialog.ended = true;
    dialog.endedWith = item.id;
  }
}

}  // namespace minihost
