/*
 * Shows dialogs that the DialogManager has built in real Win32 windows, made by DialogBoxParamW
 * from the plug-in module's DIALOG resource. RunModal pushes a Session onto a stack of nested
 * sessions. The dialog procedure then ties that session to the window, pairs child controls with
 * DialogItems, places the window, runs the plug-in's init and routes controls that have draw
 * procedures through ItemProcedure. Clicks, keys and close go to the manager's Notify or Escape,
 * and the window closes only once the manager marks the dialog ended. Changed, Refresh, ReadBack
 * and Painted look up an item's control across all open sessions and copy the manager's state onto
 * the screen.
 */
#include "minihost/core/ui/live_dialogs_win32.h"

#include <windows.h>

#include <string>
#include <vector>

#include "minihost/core/fixed/fixed_text.h"

namespace minihost {

namespace {

// Posted at the end of Initialise, so the modal loop handles it only after WM_INITDIALOG has
// returned.
constexpr UINT kShownMessage = WM_APP + 1;
// Windows reports Enter and Escape as WM_COMMAND with these ids and no control, and Command relies
// on that.
constexpr int kOKItem = 1;
constexpr int kCancelItem = 2;
// Window properties on each control: the DialogItem it stands for, and the system window procedure
// that ItemProcedure replaced.
const wchar_t kItemProperty[] = L"minihost.item";
const wchar_t kProcedureProperty[] = L"minihost.proc";

std::wstring Wide(const std::string& text) {
  // The plug-in's texts are UTF-8 where they are not plain ASCII; a byte
  // sequence that is not UTF-8 is taken as Latin-1.
  UINT page = CP_UTF8;
  int length = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
  // A length of zero for non-empty text means the strict UTF-8 pass rejected it. Empty text keeps
  // length zero and gives an empty string.
  if (length == 0 && !text.empty()) {
    page = 28591;
    length = MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  }
  std::wstring wide(static_cast<size_t>(length), L'\0');
  // The fill uses the same code page as the size query, so the buffer fits exactly.
  MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& text) {
  // A size query first, then the fill, both in UTF-8.
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// Only the contrast colour becomes red; every other code, black included, draws black.
COLORREF Colour(int32_t code) { return code == kContrastColour ? RGB(255, 0, 0) : RGB(0, 0, 0); }

}  // namespace

// One per dialog on the screen, living on RunModal's stack. Through `outer`, nested modal dialogs
// form a stack headed by LiveDialogs::session_.
struct LiveDialogs::Session {
  LiveDialogs* owner = nullptr;
  OpenDialog* dialog = nullptr;
  const std::function<void()>* init = nullptr;
  HWND window = nullptr;
  // Filled in Initialise. An item with no matching child control gets no entry, so Changed,
  // Refresh and ReadBack skip it.
  std::map<const DialogItem*, HWND> windows;
  HDC paintContext = nullptr;  // while an item paints itself
  bool focusSet = false;       // the plug-in activated an item in its init procedure
  Session* outer = nullptr;

  static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ItemProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Initialise(HWND dialogWindow);
  void Place();
  void TakeBounds();
  void Command(int id, int code, HWND control);
  void Commit(DialogItem& item);
  void EndIfEnded();
  DialogItem* ItemOf(HWND control);
};

// Searches the innermost dialog first, then the outer ones. Null means the item is not on the
// screen, and the callers then do nothing.
void* LiveDialogs::Window(const DialogItem& item) const {
  for (Session* session = session_; session != nullptr; session = session->outer) {
    auto found = session->windows.find(&item);
    if (found != session->windows.end()) return found->second;
  }
  return nullptr;
}

// The session is pushed before DialogBoxParamW because WM_INITDIALOG, and with it the plug-in's
// init, runs inside that call and may reach Changed through session_.
void LiveDialogs::RunModal(OpenDialog& dialog, const std::function<void()>& init) {
  Session session;
  session.owner = this;
  session.dialog = &dialog;
  session.init = &init;
  session.outer = session_;
  session_ = &session;
  // The result is the value given to EndDialog, or -1 when the system could not create the dialog.
  INT_PTR result = DialogBoxParamW(static_cast<HMODULE>(module_), MAKEINTRESOURCEW(dialog.resourceId), nullptr,
                                   Session::DialogProcedure, reinterpret_cast<LPARAM>(&session));
  session_ = session.outer;
  if (!dialog.ended) {
    // The system could not make the dialog, or it went some other way.
    dialog.ended = true;
    // For example, a dialog the manager never ended ends with 2 (Cancel), unless creation failed,
    // which gives -1.
    dialog.endedWith = result == -1 ? -1 : kCancelItem;
  }
}

void LiveDialogs::Session::Initialise(HWND dialogWindow) {
  window = dialogWindow;
  // Items in the template's order are the dialog's children in z-order.
  size_t index = 0;
  // Pairing stops when either the children or the items run out.
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr && index < dialog->items.size();
       child = GetWindow(child, GW_HWNDNEXT), ++index) {
    DialogItem* item = dialog->items[index].get();
    windows[item] = child;
    // With this property, ItemOf and ItemProcedure can get the item from a control handle.
    SetPropW(child, kItemProperty, item);
  }
  // Placing comes before init, so the bounds and item rects hold the real on-screen values while
  // init runs.
  Place();
  (*init)();
  // Items with a draw procedure paint themselves through it.
  for (auto& [item, control] : windows) {
    // This is checked after init, so a draw procedure that init gives an item is included.
    if (item->draw == nullptr) continue;
    // The system's procedure is kept before ours takes its place, for ours to pass the rest on.
    SetPropW(control, kProcedureProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(control, GWLP_WNDPROC)));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ItemProcedure));
    // Invalidating makes the first paint go through ItemProcedure.
    InvalidateRect(control, nullptr, TRUE);
  }
  PostMessageW(window, kShownMessage, 0, 0);
}

// The dialog's face where the headless manager puts it: centred on its screen.
void LiveDialogs::Session::Place() {
  // Adjusting an empty rect gives the frame's offsets, with left and top negative. Moving by them
  // puts the client origin at bounds.left/top: with a 3-pixel border and bounds.left 400, the
  // window goes to 397.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, dialog->bounds.left + frame.left, dialog->bounds.top + frame.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  TakeBounds();
}

// The dialog's face on the screen and every item in it, as they really are.
void LiveDialogs::Session::TakeBounds() {
  RECT client;
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // The dialog's bounds are in screen coordinates; the item rects below are in the dialog's client
  // coordinates.
  dialog->bounds = PixelRect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  for (auto& [item, control] : windows) {
    RECT r;
    GetWindowRect(control, &r);
    // With a count of two points, this converts both corners of the RECT from the screen to the
    // dialog's client area.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    // The map's key is a const pointer, but the item itself belongs to the OpenDialog and may be
    // changed.
    const_cast<DialogItem*>(item)->rect = PixelRect{r.left, r.top, r.right, r.bottom};
  }
}

DialogItem* LiveDialogs::Session::ItemOf(HWND control) {
  return static_cast<DialogItem*>(GetPropW(control, kItemProperty));
}

void LiveDialogs::Session::EndIfEnded() {
  // A notify procedure that does not end the dialog leaves the window up. The value given here
  // becomes DialogBoxParamW's result.
  if (dialog->ended) EndDialog(window, dialog->endedWith);
}

// A number field's value is committed when the person leaves it: clamped to
// its limits and shown as the dialog manager shows numbers, with the degree
// sign where the field holds degrees.
void LiveDialogs::Session::Commit(DialogItem& item) {
  // A field with no units and no limits keeps its text exactly as typed.
  if (item.units == 0 && !item.minimum && !item.maximum) return;
  Fixed value = owner->manager_.FieldValue(item);
  item.text = FixedToText(value);
  // A Value change writes the formatted text back into the control.
  owner->Changed(item, ItemChange::Value);
}

void LiveDialogs::Session::Command(int id, int code, HWND control) {
  // A WM_COMMAND with no control handle comes from the keyboard, not from a control.
  if (control == nullptr) {
    // Keys: Escape ends the dialog as cancelled; Enter presses the default button.
    if (id == kCancelItem) {
      owner->manager_.Escape(*dialog);
    } else {
      // Every enabled, shown default button is notified, in item order. If there is none, Enter
      // only rechecks whether the dialog ended.
      for (auto& item : dialog->items) {
        if (item->IsDefaultButton() && item->enabled && item->shown) owner->manager_.Notify(*item);
      }
    }
    EndIfEnded();
    return;
  }
  DialogItem* item = ItemOf(control);
  if (item == nullptr) return;
  // A click on a disabled or hidden button notifies nothing, but the dialog is still checked for
  // having ended.
  if (item->itemClass == ItemClass::Button && code == BN_CLICKED) {
    if (item->enabled && item->shown) owner->manager_.Notify(*item);
    EndIfEnded();
  } else if (item->itemClass == ItemClass::Edit && code == EN_KILLFOCUS && !dialog->ended) {
    Commit(*item);
  }
}

INT_PTR CALLBACK LiveDialogs::Session::DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* session = reinterpret_cast<Session*>(lParam);
    // Keeps the session for later messages. Messages that come before WM_INITDIALOG find null and
    // get the default handling.
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    session->Initialise(window);
    // Returning FALSE stops the system from setting its own default focus, so the item that init
    // activated keeps it.
    return session->focusSet ? FALSE : TRUE;
  }
  auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(window, DWLP_USER));
  if (session == nullptr) return FALSE;
  switch (message) {
    case kShownMessage:
      // Any pending paint is finished before onShown, so the handler sees the dialog drawn.
      UpdateWindow(window);
      if (session->owner->onShown) session->owner->onShown(*session->dialog);
      return TRUE;
    case WM_COMMAND:
      session->Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return TRUE;
    // Keeps the bounds and item rects current while the person drags the window.
    case WM_MOVE:
      session->TakeBounds();
      return FALSE;
    // The window's close command is treated like Escape.
    case WM_CLOSE:
      session->owner->manager_.Escape(*session->dialog);
      session->EndIfEnded();
      return TRUE;
    default:
      return FALSE;
  }
}

// An item with a draw procedure: the plug-in draws it, through the Drawer suite.
LRESULT CALLBACK LiveDialogs::Session::ItemProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto previous = reinterpret_cast<WNDPROC>(GetPropW(control, kProcedureProperty));
  auto* item = static_cast<DialogItem*>(GetPropW(control, kItemProperty));
  // The session comes from the parent dialog's DWLP_USER slot, which the dialog procedure set.
  auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(GetParent(control), DWLP_USER));
  // Returning 1 tells the system the background is handled; the drawing comes from Draw, through
  // Painted.
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT && item != nullptr && session != nullptr) {
    PAINTSTRUCT paint;
    // While Draw runs, Painted draws into this BeginPaint context instead of taking its own.
    session->paintContext = BeginPaint(control, &paint);
    session->owner->manager_.Draw(*item);
    EndPaint(control, &paint);
    session->paintContext = nullptr;
    return 0;
  }
  // At final destruction, the original procedure and the properties are restored, and the message
  // still passes on for the system's own cleanup.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropW(control, kProcedureProperty);
    RemovePropW(control, kItemProperty);
  }
  return CallWindowProcW(previous, control, message, wParam, lParam);
}

void LiveDialogs::Changed(DialogItem& item, ItemChange change) {
  HWND control = static_cast<HWND>(Window(item));
  if (control == nullptr) return;
  switch (change) {
    case ItemChange::Text:
      SetWindowTextW(control, Wide(item.text).c_str());
      break;
    case ItemChange::Value:
      SetWindowTextW(control, Wide(item.units == kDegreesUnits ? item.text + "\xC2\xB0" : item.text).c_str());
      break;
    case ItemChange::Shown:
      // SW_SHOWNA shows the control without activating it.
      ShowWindow(control, item.shown ? SW_SHOWNA : SW_HIDE);
      break;
    case ItemChange::Enabled:
      EnableWindow(control, item.enabled ? TRUE : FALSE);
      break;
    case ItemChange::Active:
      if (item.active) {
        SetFocus(control);
        // focusSet is read only when WM_INITDIALOG returns, so it matters only for activations
        // during init.
        if (session_ != nullptr) session_->focusSet = true;
      }
      break;
    case ItemChange::Size:
      // Only the size changes; the control keeps its position. Width and height come from
      // item.rect.
      SetWindowPos(control, nullptr, 0, 0, item.rect.right - item.rect.left, item.rect.bottom - item.rect.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case ItemChange::SelectAll:
      SendMessageW(control, EM_SETSEL, 0, -1);
      break;
  }
}

void LiveDialogs::Refresh(DialogItem& item) {
  HWND control = static_cast<HWND>(Window(item));
  if (control == nullptr) return;
  InvalidateRect(control, nullptr, TRUE);
  // UpdateWindow paints straight away instead of waiting for the message loop.
  UpdateWindow(control);
}

void LiveDialogs::ReadBack(DialogItem& item) {
  HWND control = static_cast<HWND>(Window(item));
  if (control == nullptr) return;
  // The buffer has one extra character for the terminator, and is then cut to the count actually
  // copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  item.text = Narrow(text);
}

// What the draw procedure drew, with GDI, in the item's own coordinates: its
// normal look first (a white well), then outlines, then lines, each line with
// both its ends.
void LiveDialogs::Painted(DialogItem& item, const Drawing& drawing) {
  HWND control = static_cast<HWND>(Window(item));
  if (control != nullptr) {
    // When no WM_PAINT is in progress, a context is taken here and released at the end.
    bool own = session_ == nullptr || session_->paintContext == nullptr;
    HDC context = own ? GetDC(control) : session_->paintContext;
    if (drawing.defaultLook) {
      RECT well{drawing.bounds.left, drawing.bounds.top, drawing.bounds.right, drawing.bounds.bottom};
      FillRect(context, &well, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    for (const DrawnRect& outline : drawing.rects) {
      HBRUSH brush = CreateSolidBrush(Colour(outline.colour));
      RECT r{outline.rect.left, outline.rect.top, outline.rect.right, outline.rect.bottom};
      FrameRect(context, &r, brush);
      DeleteObject(brush);
    }
    for (const DrawnLine& line : drawing.lines) {
      HPEN pen = CreatePen(PS_SOLID, 1, Colour(line.colour));
      HGDIOBJ old = SelectObject(context, pen);
      MoveToEx(context, line.from.h, line.from.v, nullptr);
      LineTo(context, line.to.h, line.to.v);
      // LineTo leaves out the end point, so SetPixel draws it.
      SetPixel(context, line.to.h, line.to.v, Colour(line.colour));
      SelectObject(context, old);
      DeleteObject(pen);
    }
    if (own) ReleaseDC(control, context);
  }
  // onDrawn is called even when the item has no window.
  if (onDrawn) onDrawn(drawing);
}

}  // namespace minihost
