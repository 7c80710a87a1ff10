// The host's dialog manager ("ADM") suites and the procedures it calls back.
#pragma once

#include "host/host_types.h"

extern "C" {

// Callbacks the dialog manager is given: an init procedure passed to modal, notify procedures for
// item events, and draw procedures that paint an item.
typedef HostError(HOST_API* DialogInitProc)(DialogRef dialog);
typedef HostError(HOST_API* ItemNotifyProc)(ItemRef item, NotifierRef notifier);
typedef HostError(HOST_API* ItemDrawProc)(ItemRef item, DrawerRef drawer);

// Screen and drawing rectangles: left, top, right, bottom in pixels, y growing downwards.
struct PixelRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// h runs across and v runs down, in the same pixel space as PixelRect.
struct PixelPoint {
  int32_t h;
  int32_t v;
};

// The units code given to all four number fields of the parameters dialog.
constexpr int32_t kDegreesUnits = 7;
// Colour codes for setColor: the preview draws in black and its last edge in the contrast colour.
constexpr int32_t kBlackColour = 0;
constexpr int32_t kContrastColour = 1;

// Each name and version pair is the kind of pair a SuiteTableEntry holds for fetching a suite.
constexpr const char* kADMBasicSuiteName = "ADM Basic Suite";
constexpr int32_t kADMBasicSuiteVersion = 2;
struct ADMBasicSuite {
  HostError(HOST_API* getIndexString)(PluginRef plugin, int32_t listId, int32_t index,
                                      char* buffer, int32_t maxLength);
};

constexpr const char* kADMDialogSuiteName = "ADM Dialog Suite";
constexpr int32_t kADMDialogSuiteVersion = 2;
// Each pointer sits at a fixed slot of the host's table. Each UnusedSuiteEntry array fills slots
// that are not called, and its number is the first slot it covers: unused3[19] covers 3 to 21, so
// getUserData lands on 22.
struct ADMDialogSuite {
  UnusedSuiteEntry unused0;
  int32_t(HOST_API* modal)(PluginRef plugin, int32_t dialogId, int32_t style,
                           DialogInitProc init, void* userData);
  HostError(HOST_API* destroy)(DialogRef dialog);
  UnusedSuiteEntry unused3[19];
  void*(HOST_API* getUserData)(DialogRef dialog);
  UnusedSuiteEntry unused23[15];
  HostError(HOST_API* getBoundsRect)(DialogRef dialog, PixelRect* bounds);
  UnusedSuiteEntry unused39[27];
  ItemRef(HOST_API* getItem)(DialogRef dialog, int32_t itemId);
};

constexpr const char* kADMItemSuiteName = "ADM Item Suite";
constexpr int32_t kADMItemSuiteVersion = 3;
// Follows the same layout rule. To use another function, take its slot out of the unused run
// around it and adjust the counts, so that every later pointer stays at its index.
struct ADMItemSuite {
  UnusedSuiteEntry unused0[2];
  HostError(HOST_API* setDrawProc)(ItemRef item, ItemDrawProc proc);
  UnusedSuiteEntry unused3;
  HostError(HOST_API* defaultDraw)(ItemRef item, DrawerRef drawer);
  UnusedSuiteEntry unused5[5];
  HostError(HOST_API* setNotifyProc)(ItemRef item, ItemNotifyProc proc);
  UnusedSuiteEntry unused11;
  HostError(HOST_API* defaultNotify)(ItemRef item, NotifierRef notifier);
  UnusedSuiteEntry unused13[10];
  DialogRef(HOST_API* getDialog)(ItemRef item);
  UnusedSuiteEntry unused24[9];
  HostError(HOST_API* show)(ItemRef item, int32_t show);
  UnusedSuiteEntry unused34;
  HostError(HOST_API* enable)(ItemRef item, int32_t enable);
  UnusedSuiteEntry unused36;
  HostError(HOST_API* activate)(ItemRef item, int32_t activate);
  UnusedSuiteEntry unused38[9];
  HostError(HOST_API* setSize)(ItemRef item, int32_t width, int32_t height);
  UnusedSuiteEntry unused48[5];
  HostError(HOST_API* invalidate)(ItemRef item);
  UnusedSuiteEntry unused54[17];
  HostError(HOST_API* setText)(ItemRef item, const char* text);
  UnusedSuiteEntry unused72[4];
  HostError(HOST_API* selectAll)(ItemRef item);
  UnusedSuiteEntry unused77[4];
  HostError(HOST_API* setUnits)(ItemRef item, int32_t units);
  UnusedSuiteEntry unused82[7];
  HostError(HOST_API* setFixedValue)(ItemRef item, Fixed value);
  Fixed(HOST_API* getFixedValue)(ItemRef item);
  UnusedSuiteEntry unused91[4];
  HostError(HOST_API* setMinFixedValue)(ItemRef item, Fixed value);
  UnusedSuiteEntry unused96[5];
  HostError(HOST_API* setMaxFixedValue)(ItemRef item, Fixed value);
};

constexpr const char* kADMIconSuiteName = "ADM Icon Suite";
constexpr int32_t kADMIconSuiteVersion = 1;
// Declares no callable member.
struct ADMIconSuite {
  UnusedSuiteEntry unused0;
};

constexpr const char* kADMDrawerSuiteName = "ADM Drawer Suite";
constexpr int32_t kADMDrawerSuiteVersion = 2;
// getBoundsRect at slot 2 gives the area's drawing rectangle, which DrawPreview insets before
// drawing.
struct ADMDrawerSuite {
  UnusedSuiteEntry unused0[2];
  HostError(HOST_API* getBoundsRect)(DrawerRef drawer, PixelRect* bounds);
  UnusedSuiteEntry unused3[14];
  HostError(HOST_API* setColor)(DrawerRef drawer, int32_t colour);
  UnusedSuiteEntry unused18[4];
  HostError(HOST_API* drawLine)(DrawerRef drawer, const PixelPoint* from, const PixelPoint* to);
  UnusedSuiteEntry unused23[2];
  HostError(HOST_API* drawRect)(DrawerRef drawer, const PixelRect* rect);
};

}  // extern "C"

// offsetof must equal the slot number × pointer size, so a wrong padding count stops the build
// with suite.field as the message. This also holds UnusedSuiteEntry to the size of one pointer.
#define ADM_ENTRY(suite, field, index) \
  static_assert(offsetof(suite, field) == (index) * sizeof(void*), #suite "." #field)
ADM_ENTRY(ADMDialogSuite, modal, 1);
ADM_ENTRY(ADMDialogSuite, destroy, 2);
ADM_ENTRY(ADMDialogSuite, getUserData, 22);
ADM_ENTRY(ADMDialogSuite, getBoundsRect, 38);
ADM_ENTRY(ADMDialogSuite, getItem, 66);
ADM_ENTRY(ADMItemSuite, setDrawProc, 2);
ADM_ENTRY(ADMItemSuite, defaultDraw, 4);
ADM_ENTRY(ADMItemSuite, setNotifyProc, 10);
ADM_ENTRY(ADMItemSuite, defaultNotify, 12);
ADM_ENTRY(ADMItemSuite, getDialog, 23);
ADM_ENTRY(ADMItemSuite, show, 33);
ADM_ENTRY(ADMItemSuite, enable, 35);
ADM_ENTRY(ADMItemSuite, activate, 37);
ADM_ENTRY(ADMItemSuite, setSize, 47);
ADM_ENTRY(ADMItemSuite, invalidate, 53);
ADM_ENTRY(ADMItemSuite, setText, 71);
ADM_ENTRY(ADMItemSuite, selectAll, 76);
ADM_ENTRY(ADMItemSuite, setUnits, 81);
ADM_ENTRY(ADMItemSuite, setFixedValue, 89);
ADM_ENTRY(ADMItemSuite, getFixedValue, 90);
ADM_ENTRY(ADMItemSuite, setMinFixedValue, 95);
ADM_ENTRY(ADMItemSuite, setMaxFixedValue, 101);
ADM_ENTRY(ADMDrawerSuite, getBoundsRect, 2);
ADM_ENTRY(ADMDrawerSuite, setColor, 17);
ADM_ENTRY(ADMDrawerSuite, drawLine, 22);
ADM_ENTRY(ADMDrawerSuite, drawRect, 25);
#undef ADM_ENTRY
