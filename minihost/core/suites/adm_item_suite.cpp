/*
 * Serves the ADM item suite. Most operations go through WithItem, change the DialogItem's state,
 * and report the change to the dialog manager, which passes it to a presenter when one is
 * attached. Text and values are kept on the item: setting a value also sets its text, and reading
 * a value parses the text through the manager's FieldValue. The two getters answer from the item
 * alone when counting the call throws.
 */
#include <string>

#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"
#include "minihost/core/ui/dialog_presenter.h"

namespace minihost {

namespace {

// Serves one item operation: counts the call, may refuse it, and refuses a null item.
template <typename Change>
HostError WithItem(Op op, ItemRef ref, Change change) {
  // The call is counted before the null check, so a call with a null item is still counted.
  if (HostError refused = Host::Current().calls().Enter(op)) return refused;
  if (ref == nullptr) return kBadParameterError;
  change(*DialogItem::From(ref));
  return 0;
}

DialogManager& Dialogs() { return Host::Current().dialogs(); }

HostError SetDrawProc(ItemRef item, ItemDrawProc proc) {
  return WithItem(Op::ItemSetDrawProc, item, [&](DialogItem& i) { i.draw = proc; });
}

HostError DefaultDraw(ItemRef item, DrawerRef drawer) {
  return WithItem(Op::ItemDefaultDraw, item, [&](DialogItem&) {
    // Only the item is checked for null; if the drawer is not being drawn now, nothing is marked
    // and the call still answers 0.
    if (Drawing* drawing = Dialogs().CurrentDrawing(drawer)) drawing->defaultLook = true;
  });
}

HostError SetNotifyProc(ItemRef item, ItemNotifyProc proc) {
  return WithItem(Op::ItemSetNotifyProc, item, [&](DialogItem& i) { i.notify = proc; });
}

HostError DefaultNotify(ItemRef item, NotifierRef) {
  // The default handling ends the dialog when the item is OK or Cancel, with that item's id; for
  // other items it does nothing.
  return WithItem(Op::ItemDefaultNotify, item, [&](DialogItem& i) { Dialogs().DefaultNotify(i); });
}

// Needs nothing of the host: also the answer when counting the call fails.
DialogRef DialogOf(ItemRef item) noexcept {
  return item != nullptr ? DialogItem::From(item)->dialog->ref() : nullptr;
}

DialogRef GetDialog(ItemRef item) {
  // The result of Enter is ignored, so a refused count still answers the item's dialog.
  Host::Current().calls().Enter(Op::ItemGetDialog);
  return DialogOf(item);
}

// Showing a hidden item paints it, as a window system would.
HostError Show(ItemRef item, int32_t show) {
  return WithItem(Op::ItemShow, item, [&](DialogItem& i) {
    bool wasShown = i.shown;
    i.shown = show != 0;
    // Changed is reported on every call, even when the state stays the same; only a change from
    // hidden to shown repaints.
    Dialogs().Changed(i, ItemChange::Shown);
    if (i.shown && !wasShown) Dialogs().Refresh(i);
  });
}

HostError Enable(ItemRef item, int32_t enable) {
  return WithItem(Op::ItemEnable, item, [&](DialogItem& i) {
    i.enabled = enable != 0;
    Dialogs().Changed(i, ItemChange::Enabled);
  });
}

// One item of a dialog is active at a time.
HostError Activate(ItemRef item, int32_t activate) {
  return WithItem(Op::ItemActivate, item, [&](DialogItem& i) {
    if (activate != 0) {
      // Activating clears every item of the dialog first, this one included; deactivating clears
      // only this item.
      for (auto& other : i.dialog->items) other->active = false;
    }
    i.active = activate != 0;
    Dialogs().Changed(i, ItemChange::Active);
  });
}

HostError SetSize(ItemRef item, int32_t width, int32_t height) {
  return WithItem(Op::ItemSetSize, item, [&](DialogItem& i) {
    // The top-left corner stays put: at left 10, a width of 40 gives right 50. Negative sizes are
    // taken as given.
    i.rect.right = i.rect.left + width;
    i.rect.bottom = i.rect.top + height;
    Dialogs().Changed(i, ItemChange::Size);
  });
}

HostError Invalidate(ItemRef item) {
  return WithItem(Op::ItemInvalidate, item, [&](DialogItem& i) {
    // A hidden item is not repainted.
    if (i.shown) Dialogs().Refresh(i);
  });
}

HostError SetText(ItemRef item, const char* text) {
  return WithItem(Op::ItemSetText, item, [&](DialogItem& i) {
    i.text = text != nullptr ? text : "";
    // New text drops any selection.
    i.textSelected = false;
    Dialogs().Changed(i, ItemChange::Text);
  });
}

HostError SelectAll(ItemRef item) {
  return WithItem(Op::ItemSelectAll, item, [&](DialogItem& i) {
    i.textSelected = true;
    Dialogs().Changed(i, ItemChange::SelectAll);
  });
}

HostError SetUnits(ItemRef item, int32_t units) {
  // Units matter only when the field is read: with degree units, a trailing degree sign is
  // stripped before parsing.
  return WithItem(Op::ItemSetUnits, item, [&](DialogItem& i) { i.units = units; });
}

HostError SetFixedValue(ItemRef item, Fixed value) {
  return WithItem(Op::ItemSetFixedValue, item, [&](DialogItem& i) {
    // The value is kept as lastValue, so a field whose text later fails to parse reads back this
    // value.
    i.lastValue = value;
    i.text = FixedToText(value);
    i.textSelected = false;
    Dialogs().Changed(i, ItemChange::Value);
  });
}

Fixed GetFixedValue(ItemRef item) {
  // Counted without regard to refusal; a null item reads 0.
  Host::Current().calls().Enter(Op::ItemGetFixedValue);
  if (item == nullptr) return 0;
  // FieldValue reads the item's text, parses and clamps it, and updates lastValue.
  return Dialogs().FieldValue(*DialogItem::From(item));
}

// What a field gives whose text cannot be read: the last value set or parsed.
Fixed LastValueOf(ItemRef item) noexcept {
  return item != nullptr ? DialogItem::From(item)->lastValue : 0;
}

HostError SetMinFixedValue(ItemRef item, Fixed value) {
  // The limits take effect at the next read of the field; SetFixedValue does not clamp.
  return WithItem(Op::ItemSetMinFixed, item, [&](DialogItem& i) { i.minimum = value; });
}

HostError SetMaxFixedValue(ItemRef item, Fixed value) {
  return WithItem(Op::ItemSetMaxFixed, item, [&](DialogItem& i) { i.maximum = value; });
}

}  // namespace

// Only getDialog and getFixedValue name fallbacks; every other operation answers an exception with
// the host's error code.
const ADMItemSuite kADMItemSuite = {
    .setDrawProc = Served<SetDrawProc>,
    .defaultDraw = Served<DefaultDraw>,
    .setNotifyProc = Served<SetNotifyProc>,
    .defaultNotify = Served<DefaultNotify>,
    .getDialog = Served<GetDialog, DialogOf>,
    .show = Served<Show>,
    .enable = Served<Enable>,
    .activate = Served<Activate>,
    .setSize = Served<SetSize>,
    .invalidate = Served<Invalidate>,
    .setText = Served<SetText>,
    .selectAll = Served<SelectAll>,
    .setUnits = Served<SetUnits>,
    .setFixedValue = Served<SetFixedValue>,
    .getFixedValue = Served<GetFixedValue, LastValueOf>,
    .setMinFixedValue = Served<SetMinFixedValue>,
    .setMaxFixedValue = Served<SetMaxFixedValue>,
};

}  // namespace minihost
