#include <string>

#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_suites.h"
#include "minihost/core/ui/dialog_presenter.h"

namespace minihost {

namespace {

// Serves one item operation: counts the call, may refuse it, and refuses a null item.
template <typename Change>
HostError WithItem(Op op, ItemRef ref, Change change) {
  if (HostError refused = Host::Current().calls().Enter(op)) return refused;
  if (ref == nullptr) return kBadParameterError;
  change(*DialogItem::From(ref));
  return 0;
}

DialogManager& Dialogs() { return Host::Current().dialogs(); }

HostError HOST_API SetDrawProc(ItemRef item, ItemDrawProc proc) {
  return WithItem(Op::ItemSetDrawProc, item, [&](DialogItem& i) { i.draw = proc; });
}

HostError HOST_API DefaultDraw(ItemRef item, DrawerRef drawer) {
  return WithItem(Op::ItemDefaultDraw, item, [&](DialogItem&) {
    if (Drawing* drawing = Dialogs().CurrentDrawing(drawer)) drawing->defaultLook = true;
  });
}

HostError HOST_API SetNotifyProc(ItemRef item, ItemNotifyProc proc) {
  return WithItem(Op::ItemSetNotifyProc, item, [&](DialogItem& i) { i.notify = proc; });
}

HostError HOST_API DefaultNotify(ItemRef item, NotifierRef) {
  return WithItem(Op::ItemDefaultNotify, item, [&](DialogItem& i) { Dialogs().DefaultNotify(i); });
}

DialogRef HOST_API GetDialog(ItemRef item) {
  Host::Current().calls().Enter(Op::ItemGetDialog);
  return item != nullptr ? DialogItem::From(item)->dialog->ref() : nullptr;
}

// Showing a hidden item paints it, as a window system would.
HostError HOST_API Show(ItemRef item, int32_t show) {
  return WithItem(Op::ItemShow, item, [&](DialogItem& i) {
    bool wasShown = i.shown;
    i.shown = show != 0;
    Dialogs().Changed(i, ItemChange::Shown);
    if (i.shown && !wasShown) Dialogs().Refresh(i);
  });
}

HostError HOST_API Enable(ItemRef item, int32_t enable) {
  return WithItem(Op::ItemEnable, item, [&](DialogItem& i) {
    i.enabled = enable != 0;
    Dialogs().Changed(i, ItemChange::Enabled);
  });
}

// One item of a dialog is active at a time.
HostError HOST_API Activate(ItemRef item, int32_t activate) {
  return WithItem(Op::ItemActivate, item, [&](DialogItem& i) {
    if (activate != 0) {
      for (auto& other : i.dialog->items) other->active = false;
    }
    i.active = activate != 0;
    Dialogs().Changed(i, ItemChange::Active);
  });
}

HostError HOST_API SetSize(ItemRef item, int32_t width, int32_t height) {
  return WithItem(Op::ItemSetSize, item, [&](DialogItem& i) {
    i.rect.right = i.rect.left + width;
    i.rect.bottom = i.rect.top + height;
    Dialogs().Changed(i, ItemChange::Size);
  });
}

HostError HOST_API Invalidate(ItemRef item) {
  return WithItem(Op::ItemInvalidate, item, [&](DialogItem& i) {
    if (i.shown) Dialogs().Refresh(i);
  });
}

HostError HOST_API SetText(ItemRef item, const char* text) {
  return WithItem(Op::ItemSetText, item, [&](DialogItem& i) {
    i.text = text != nullptr ? text : "";
    i.textSelected = false;
    Dialogs().Changed(i, ItemChange::Text);
  });
}

HostError HOST_API SelectAll(ItemRef item) {
  return WithItem(Op::ItemSelectAll, item, [&](DialogItem& i) {
    i.textSelected = true;
    Dialogs().Changed(i, ItemChange::SelectAll);
  });
}

HostError HOST_API SetUnits(ItemRef item, int32_t units) {
  return WithItem(Op::ItemSetUnits, item, [&](DialogItem& i) { i.units = units; });
}

HostError HOST_API SetFixedValue(ItemRef item, Fixed value) {
  return WithItem(Op::ItemSetFixedValue, item, [&](DialogItem& i) {
    i.lastValue = value;
    i.text = FixedToText(value);
    i.textSelected = false;
    Dialogs().Changed(i, ItemChange::Value);
  });
}

Fixed HOST_API GetFixedValue(ItemRef item) {
  Host::Current().calls().Enter(Op::ItemGetFixedValue);
  if (item == nullptr) return 0;
  return Dialogs().FieldValue(*DialogItem::From(item));
}

HostError HOST_API SetMinFixedValue(ItemRef item, Fixed value) {
  return WithItem(Op::ItemSetMinFixed, item, [&](DialogItem& i) { i.minimum = value; });
}

HostError HOST_API SetMaxFixedValue(ItemRef item, Fixed value) {
  return WithItem(Op::ItemSetMaxFixed, item, [&](DialogItem& i) { i.maximum = value; });
}

}  // namespace

const ADMItemSuite kADMItemSuite = {
    .setDrawProc = SetDrawProc,
    .defaultDraw = DefaultDraw,
    .setNotifyProc = SetNotifyProc,
    .defaultNotify = DefaultNotify,
    .getDialog = GetDialog,
    .show = Show,
    .enable = Enable,
    .activate = Activate,
    .setSize = SetSize,
    .invalidate = Invalidate,
    .setText = SetText,
    .selectAll = SelectAll,
    .setUnits = SetUnits,
    .setFixedValue = SetFixedValue,
    .getFixedValue = GetFixedValue,
    .setMinFixedValue = SetMinFixedValue,
    .setMaxFixedValue = SetMaxFixedValue,
};

}  // namespace minihost
