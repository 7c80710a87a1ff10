// The host's dialog manager, headless: dialogs built from the plug-in's DIALOG
// resources, run modally against a script of user actions, with a record of
// everything shown and drawn.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/adm_suites.h"
#include "minihost/core/resources/dialog_template.h"

namespace minihost {

class Host;

// Dialog units of "MS Sans Serif" 8 to pixels, and the screen dialogs are centred on.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
inline int32_t HorizontalPixels(int32_t units) { return units * 6 / 4; }
inline int32_t VerticalPixels(int32_t units) { return units * 13 / 8; }

// What a modal call gives for a dialog it could not show.
constexpr int32_t kDialogNotShown = -1;

struct DialogItem {
  uint16_t id = 0;
  ItemClass itemClass = ItemClass::Other;
  uint32_t style = 0;
  std::string text;
  PixelRect rect{};  // in the dialog, pixels
  bool shown = true;
  bool enabled = true;
  bool active = false;
  bool textSelected = false;
  int32_t units = 0;
  std::optional<Fixed> minimum;
  std::optional<Fixed> maximum;
  Fixed lastValue = 0;  // the last value set or parsed
  ItemNotifyProc notify = nullptr;
  ItemDrawProc draw = nullptr;
  struct OpenDialog* dialog = nullptr;

  bool IsDefaultButton() const { return itemClass == ItemClass::Button && (style & 0xF) == 1; }
  ItemRef ref() { return reinterpret_cast<ItemRef>(this); }
  static DialogItem* From(ItemRef item) { return reinterpret_cast<DialogItem*>(item); }
};

struct DrawnLine {
  PixelPoint from;
  PixelPoint to;
  int32_t colour;
};

struct DrawnRect {
  PixelRect rect;
  int32_t colour;
};

// One call of an item's draw procedure, in the item's own coordinates.
struct Drawing {
  uint16_t itemId = 0;
  PixelRect bounds{};
  bool defaultLook = false;  // the item's normal look was drawn first
  std::vector<DrawnRect> rects;
  std::vector<DrawnLine> lines;
  int32_t colour = kBlackColour;
};

struct UserAction {
  enum class Kind { Type, Press, Cover, Uncover, Escape, Inspect };
  Kind kind;
  uint16_t itemId = 0;
  std::string text;
  std::function<void()> inspect;

  static UserAction TypeInto(uint16_t item, std::string text) { return {Kind::Type, item, std::move(text), {}}; }
  static UserAction Press(uint16_t item) { return {Kind::Press, item, {}, {}}; }
  static UserAction Cover() { return {Kind::Cover, 0, {}, {}}; }
  static UserAction Uncover() { return {Kind::Uncover, 0, {}, {}}; }
  static UserAction Escape() { return {Kind::Escape, 0, {}, {}}; }
  // Not the user's: the host (a test) looks at something while the dialog is up.
  static UserAction Inspect(std::function<void()> look) {
    return {Kind::Inspect, 0, {}, std::move(look)};
  }
  std::string Describe() const;
};
using DialogScript = std::vector<UserAction>;

struct ItemSnapshot {
  uint16_t id;
  std::string text;
  bool shown;
  bool enabled;
  bool active;
  bool textSelected;
};

// Every item's state after one step of a modal session.
struct DialogStep {
  std::string what;  // "init", or the user action
  std::vector<ItemSnapshot> items;
};

struct OpenDialog {
  int32_t resourceId = 0;
  DialogTemplate layout;
  PixelRect bounds{};  // on the screen
  void* userData = nullptr;
  std::vector<std::unique_ptr<DialogItem>> items;
  bool ended = false;
  int32_t endedWith = 0;
  size_t sessionIndex = 0;

  DialogRef ref() { return reinterpret_cast<DialogRef>(this); }
  static OpenDialog* From(DialogRef dialog) { return reinterpret_cast<OpenDialog*>(dialog); }
  DialogItem* Item(int32_t id) noexcept;
};

// What a modal call showed, what the user did and what was drawn.
struct ModalSession {
  int32_t resourceId = 0;
  std::string caption;
  PixelRect bounds{};
  std::vector<DialogStep> steps;
  std::vector<Drawing> drawings;
  int32_t endedWith = 0;
  std::vector<DialogItem> finalItems;  // the items as they stood at the end
};

class DialogPresenter;
enum class ItemChange;

// The number a field's text is, as the dialog manager reads it: a decimal
// without an exponent (and, in degrees, with an optional degree sign);
// nullopt for any other text. Limits are not applied.
std::optional<Fixed> ParseFieldText(std::string text, int32_t units);

class DialogManager {
 public:
  explicit DialogManager(Host& host) : host_(host) {}

  // Dialogs shown on the screen by `presenter` (null: headless, the default).
  void SetPresenter(DialogPresenter* presenter) { presenter_ = presenter; }
  DialogPresenter* presenter() const { return presenter_; }

  // Scripts for the coming modal calls, one each, in order; a script for a
  // given dialog waits for that dialog. A call with no script ends as if the
  // user pressed the default button.
  void QueueScript(DialogScript script, int32_t forDialog = 0) {
    scripts_.push_back({forDialog, std::move(script)});
  }
  void ClearScripts() { scripts_.clear(); }

  // Builds dialog `resourceId`, runs `init`, draws, plays the script; returns
  // the id that ended the dialog, or kDialogNotShown when the resource is
  // missing or malformed.
  int32_t RunModal(int32_t resourceId, DialogInitProc init, void* userData);

  void Draw(DialogItem& item);
  // The item is to be drawn again: now, or when the screen asks for it.
  void Refresh(DialogItem& item);
  // The plug-in changed the item: the screen follows.
  void Changed(DialogItem& item, ItemChange change);
  // A number field's value: its text (a trailing degree sign allowed with
  // degree units) parsed and clamped to its limits; text that is no number
  // gives the last value set or parsed.
  Fixed FieldValue(DialogItem& item);
  // Ends the dialog as Escape does.
  void Escape(OpenDialog& dialog);
  // Runs the item's notify procedure, or the default notification.
  void Notify(DialogItem& item);
  // What the dialog manager does by default: OK ends with 1, Cancel with 2.
  void DefaultNotify(DialogItem& item);
  Drawing* CurrentDrawing(DrawerRef drawer);

  const std::vector<ModalSession>& sessions() const { return sessions_; }
  void ClearSessions() { sessions_.clear(); }

 private:
  std::optional<DialogTemplate> FindTemplate(int32_t resourceId) const;
  void Build(OpenDialog& dialog, int32_t resourceId, DialogTemplate layout, void* userData);
  std::optional<DialogScript> TakeScript(int32_t resourceId);
  void DrawAll(OpenDialog& dialog);
  void PressDefaultButton(OpenDialog& dialog);
  void RecordStep(OpenDialog& dialog, std::string what);
  void Play(OpenDialog& dialog, const UserAction& action);

  Host& host_;
  DialogPresenter* presenter_ = nullptr;
  struct QueuedScript {
    int32_t forDialog;
    DialogScript actions;
  };
  std::deque<QueuedScript> scripts_;
  std::vector<ModalSession> sessions_;
  std::vector<Drawing*> drawing_;  // draw procedures running now, innermost last
};

}  // namespace minihost
