// The host application's "AI" suites and the records that they read and write.
#pragma once

#include "host/host_types.h"

extern "C" {

// One segment of a path: anchor and its two direction points, plus the host's own word.
struct PathSegment {
  // Three eight-byte FixedPoints put inTangent at offset 8, outTangent at 16 and hostData at 24,
  // for 28 bytes in all, as the static_asserts below require.
  FixedPoint anchor;
  FixedPoint inTangent;
  FixedPoint outTangent;
  int32_t hostData;
};

// One request to the Matching Art suite.
struct MatchSpec {
  int16_t artType;
  // Keeps attrMask on a four-byte boundary at offset 4, so the record is 12 bytes, as asserted
  // below.
  int16_t padding;
  int32_t attrMask;
  int32_t attrValue;
};

// The two length-prefixed strings of a filter's menu entry, passed to FilterSuite::addFilter; on a
// 32-bit layout the record is exactly two pointers, eight bytes.
struct FilterMenuStrings {
  const unsigned char* category;  // PString
  const unsigned char* title;     // PString
};

// Art type codes and an attribute bit for the fields of a MatchSpec request.
constexpr int16_t kPathArtType = 2;
constexpr int16_t kSpecialPathArtType = 8;
constexpr int32_t kArtSelectedAttribute = 1;

// Each suite is a name, a version and a table of function pointers. BasicSuite::acquireSuite is
// asked for the name and version, and the struct must match the table's layout entry for entry.
constexpr const char* kMdMemorySuiteName = "AI MdMemory Suite";
constexpr int32_t kMdMemorySuiteVersion = 1;
struct MdMemorySuite {
  // The block is reached through *handle, whose master pointer holds its address, and it goes back
  // through disposeHandle.
  HostError(HOST_API* newHandle)(int32_t size, MdHandle* handle);
  HostError(HOST_API* disposeHandle)(MdHandle handle);
};

constexpr const char* kFixedMathSuiteName = "AI Fixed Math Suite";
constexpr int32_t kFixedMathSuiteVersion = 2;
// Only some entries are named. UnusedSuiteEntry arrays fill the gaps so that each named entry sits
// at the pointer index checked below: fixedDiv at 4, fixedSin at 11, fixedCos at 12 and
// unionFixedRect at 36.
struct FixedMathSuite {
  Fixed(HOST_API* fixedAdd)(Fixed a, Fixed b);
  Fixed(HOST_API* fixedMul)(Fixed a, Fixed b);
  UnusedSuiteEntry unused2[2];
  Fixed(HOST_API* fixedDiv)(Fixed a, Fixed b);
  UnusedSuiteEntry unused5[6];
  // The result is a Fract, signed 2.30, while the argument is Fixed 16.16: 1.0 is kFixedOne as a
  // Fixed but 0x40000000 as a Fract.
  Fract(HOST_API* fixedSin)(Fixed radians);
  Fract(HOST_API* fixedCos)(Fixed radians);
  // Twenty-three entries, 13 through 35, so that unionFixedRect lands at 36.
  UnusedSuiteEntry unused13[23];
  HostError(HOST_API* unionFixedRect)(const FixedRect* a, const FixedRect* b, FixedRect* out);
};

constexpr const char* kArtSuiteName = "AI Art Suite";
constexpr int32_t kArtSuiteVersion = 3;
struct ArtSuite {
  // Thirteen placeholder entries put getArtBounds at index 13.
  UnusedSuiteEntry unused0[13];
  // Bounds arrive in FixedRect order: left, top, right, bottom.
  HostError(HOST_API* getArtBounds)(ArtHandle art, FixedRect* bounds);
};

constexpr const char* kUserSuiteName = "AI User Suite";
constexpr int32_t kUserSuiteVersion = 3;
struct UserSuite {
  int32_t(HOST_API* cancelled)(void);  // non-zero once the user asked to stop
  HostError(HOST_API* updateProgress)(int32_t current, int32_t maximum);
  UnusedSuiteEntry unused2[2];
  // text receives a PString, a length byte and then that many characters with no terminator; the
  // two placeholders before it put this entry at index 4.
  HostError(HOST_API* fixedToString)(Fixed value, int32_t precision, unsigned char* text);
  HostError(HOST_API* stringToFixed)(const unsigned char* text, Fixed* value);
};

constexpr const char* kMatchingArtSuiteName = "AI Matching Art Suite";
constexpr int32_t kMatchingArtSuiteVersion = 2;
struct MatchingArtSuite {
  UnusedSuiteEntry unused0;
  // specs points to specCount requests; the matches come back through *list, an MdHandle, and
  // their number in *count.
  HostError(HOST_API* getMatchingArt)(const MatchSpec* specs, int32_t specCount, MdHandle* list,
                                      int32_t* count);
};

constexpr const char* kPathSuiteName = "AI Path Suite";
constexpr int32_t kPathSuiteVersion = 3;
struct PathSuite {
  // The count here is 16 bits, while first and count of getPathSegments and setPathSegments are 32
  // bits.
  HostError(HOST_API* getPathSegmentCount)(ArtHandle path, int16_t* count);
  UnusedSuiteEntry unused1;
  // segments must have room for count 28-byte records, beginning at segment index first.
  HostError(HOST_API* getPathSegments)(ArtHandle path, int32_t first, int32_t count,
                                       PathSegment* segments);
  HostError(HOST_API* setPathSegments)(ArtHandle path, int32_t first, int32_t count,
                                       const PathSegment* segments);
};

constexpr const char* kPathStyleSuiteName = "AI Path Style Suite";
constexpr int32_t kPathStyleSuiteVersion = 3;
struct PathStyleSuite {
  UnusedSuiteEntry unused0;
};

constexpr const char* kRandomSuiteName = "AI Random Suite";
constexpr int32_t kRandomSuiteVersion = 2;
struct RandomSuite {
  UnusedSuiteEntry unused0;
};

constexpr const char* kFilterSuiteName = "AI Filter Suite";
constexpr int32_t kFilterSuiteVersion = 2;
struct FilterSuite {
  // name is a C string while menu holds PStrings; the new filter's reference comes back in
  // *filter.
  HostError(HOST_API* addFilter)(PluginRef plugin, const char* name,
                                 const FilterMenuStrings* menu, int32_t options,
                                 FilterHandle* filter);
};

}  // extern "C"

// These fail the build when a record or table departs from the host's layout; entry n of a table
// lies n pointers from its start.
static_assert(sizeof(PathSegment) == 28, "a segment record is 28 bytes");
static_assert(offsetof(PathSegment, inTangent) == 8, "PathSegment layout");
static_assert(offsetof(PathSegment, outTangent) == 16, "PathSegment layout");
static_assert(offsetof(PathSegment, hostData) == 24, "PathSegment layout");
static_assert(sizeof(MatchSpec) == 12, "MatchSpec layout");
static_assert(offsetof(MatchSpec, attrMask) == 4, "MatchSpec layout");
static_assert(offsetof(MatchSpec, attrValue) == 8, "MatchSpec layout");
static_assert(offsetof(FixedMathSuite, fixedDiv) == 4 * sizeof(void*), "entry 4");
static_assert(offsetof(FixedMathSuite, fixedSin) == 11 * sizeof(void*), "entry 11");
static_assert(offsetof(FixedMathSuite, fixedCos) == 12 * sizeof(void*), "entry 12");
static_assert(offsetof(FixedMathSuite, unionFixedRect) == 36 * sizeof(void*), "entry 36");
static_assert(offsetof(ArtSuite, getArtBounds) == 13 * sizeof(void*), "entry 13");
static_assert(offsetof(UserSuite, fixedToString) == 4 * sizeof(void*), "entry 4");
static_assert(offsetof(UserSuite, stringToFixed) == 5 * sizeof(void*), "entry 5");
static_assert(offsetof(MatchingArtSuite, getMatchingArt) == 1 * sizeof(void*), "entry 1");
static_assert(offsetof(PathSuite, getPathSegments) == 2 * sizeof(void*), "entry 2");
static_assert(offsetof(PathSuite, setPathSegments) == 3 * sizeof(void*), "entry 3");
#if HOST_32BIT_LAYOUT
// Checked only where pointers are four bytes.
static_assert(sizeof(FilterMenuStrings) == 8, "two pointers");
#endif
