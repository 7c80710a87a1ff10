// Plain value types, error codes and the calling convention shared by the
// host and the plug-in. Declarations only: nothing here is code of the host.
#pragma once

#include <cstddef>
#include <cstdint>

// Every function that crosses between host and plug-in is cdecl with C linkage.
#if defined(_WIN32) && !defined(_WIN64)
#define HOST_API __cdecl
#else
#define HOST_API
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
#define HOST_32BIT_LAYOUT 1
#else
#define HOST_32BIT_LAYOUT 0
#endif

typedef int32_t HostError;  // 0 for success, otherwise a number or a four-character code
typedef int32_t Fixed;      // signed 16.16
typedef int32_t Fract;      // signed 2.30

struct FixedPoint {
  Fixed h;
  Fixed v;
};

// Left, top, right, bottom: the order in which the host delivers art bounds.
struct FixedRect {
  Fixed left;
  Fixed top;
  Fixed right;
  Fixed bottom;
};

// A length byte followed by that many bytes of text, no terminator.
typedef unsigned char PString[256];

constexpr int32_t FourCharCode(const char (&code)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}

// The plug-in's own codes.
constexpr HostError kNoSelectionError = FourCharCode("!sel");
constexpr HostError kNoParametersError = FourCharCode("!MEM");
constexpr HostError kUserCancelledError = FourCharCode("STOP");

// Codes that the host gives.
constexpr HostError kHostOutOfMemoryError = -108;
constexpr HostError kSuiteNotFoundError = FourCharCode("NoSu");
constexpr HostError kBadBlockError = FourCharCode("BadB");
constexpr HostError kBadHandleError = FourCharCode("BadH");
constexpr HostError kSegmentRangeError = FourCharCode("SRng");
constexpr HostError kLockedArtError = FourCharCode("SEGM");
constexpr HostError kTooManySegmentsError = FourCharCode("NESS");
constexpr HostError kBadArtError = FourCharCode("ART?");
constexpr HostError kBadParameterError = FourCharCode("PARM");
// The host could not carry an operation out, for a reason of its own other
// than memory (which gives kHostOutOfMemoryError).
constexpr HostError kHostFailedError = FourCharCode("FAIL");

constexpr Fixed kFixedOne = 0x10000;

// Opaque references handed out by the host.
struct PluginObject;
struct FilterObject;
struct ArtObject;
struct DialogObject;
struct ItemObject;
struct DrawerObject;
struct NotifierObject;
typedef PluginObject* PluginRef;
typedef FilterObject* FilterHandle;
typedef ArtObject* ArtHandle;
typedef DialogObject* DialogRef;
typedef ItemObject* ItemRef;
typedef DrawerObject* DrawerRef;
typedef NotifierObject* NotifierRef;

// A memory handle: the address of a master pointer that holds the block's address.
typedef void** MdHandle;

// Entries of a suite's table that the system never calls.
extern "C" typedef int32_t(HOST_API* UnusedSuiteEntry)(void);

static_assert(sizeof(FixedPoint) == 8, "FixedPoint is two words");
static_assert(sizeof(FixedRect) == 16, "FixedRect is four words");
static_assert(FourCharCode("STOP") == 0x53544F50, "first character is the most significant byte");
static_assert(FourCharCode("ADBE") == 0x41444245, "first character is the most significant byte");
