// Fuzz target: the plug-in itself, loaded by minihost core, driven by a byte
// stream that chooses a drawing, the messages of a host session, dialog
// scripts, messages nested inside host calls, unload and reload, cancels,
// damaged parameter records, and host calls refused with chosen codes.
//
// Besides the sanitizers, every input checks what must hold whatever the host
// refused: no bad free or disposal, no block or handle left but what the host
// refused to take back and the parameter records, every art list handed back
// once, every suite given back, a cancelled dialog leaving the record as it
// was, art that is not the filter's untouched, and every segment's host data kept.
//
// libFuzzer cannot follow an instrumented library that is unmapped, so the
// library stays mapped for the whole run: Unload and Reload are sent and the
// globals travel through the host as always, but the code stays in place
// (the conformance tests unload it for real).
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/sp_suites.h"
#include "minihost/core/error.h"
#include "minihost/core/host.h"
#include "plugin/resources/resource_ids.h"

namespace {

using minihost::Art;
using minihost::ArtType;
using minihost::Host;
using minihost::Op;
using minihost::UserAction;

// The VANTREL_PLUGIN environment variable wins when it is set and not empty, otherwise the path
// built in as VANTREL_PLUGIN_PATH is used; LLVMFuzzerInitialize and every Host both call this, so
// the library they load is the same one.
std::string PluginPath() {
  const char* fromEnvironment = std::getenv("VANTREL_PLUGIN");
  return fromEnvironment != nullptr && fromEnvironment[0] != 0 ? fromEnvironment : VANTREL_PLUGIN_PATH;
}

// Aborting, after the message on stderr, is what makes libFuzzer keep the input as a crash.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "plugin_fuzzer: %s\n", what.c_str());
  std::abort();
}

// Reads the fuzz input front to back; past its end every Byte is 0, so a short input still drives
// a whole session, with every later choice being zero.
class Stream {
 public:
  Stream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // One byte modulo the limit, so the result is never above 255 whatever the limit; a limit of 0
  // gives 0 without using a byte.
  uint32_t Below(uint32_t limit) { return limit == 0 ? 0 : Byte() % limit; }
  // Big-endian: bytes 01 02 03 04 give 0x01020304; past the end the missing bytes read as 0.
  uint32_t Word() {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word = (word << 8) | Byte();
    return word;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The codes a refused host call returns; MaybeArm picks one with Below(10).
const HostError kCodes[] = {-108, FourCharCode("NoSu"), FourCharCode("FALT"), FourCharCode("STOP"),
                            FourCharCode("!sel"), 1, 2, -1, 0x7FFFFFFF, static_cast<HostError>(0x80000000)};

// Host calls at which a host may send a message while the plug-in is inside one of its own.
const Op kNestingPoints[] = {Op::ItemDefaultNotify, Op::ItemShow, Op::ItemInvalidate, Op::DrawerDrawLine,
                             Op::DialogGetBounds, Op::UserUpdateProgress, Op::UserCancelled, Op::ItemSetText};

const char* const kFieldTexts[] = {"0", "30", "-45.5", "360", "-360", "400", "1e9", "abc", "", " 12 ", "90\xC2\xB0",
                                   "-0", "32767.99998", "-32768", "99999999999", ".5", "1.", "+7", "--3", "5 6"};

// A byte under 128 gives a multiple of 0x28000 (2.5 in 16.16 Fixed) from -64 steps to 63 steps;
// 128 to 191 pick from kSmall by the byte modulo 10; 192 and above take a whole Word.
Fixed Coordinate(Stream& in) {
  static const Fixed kSmall[] = {0, 0x10000, -0x10000, 0x640000, 0x7FFFFFFF, static_cast<Fixed>(0x80000000), 1, -1,
                                 0x7FFF0000, static_cast<Fixed>(0x80010000)};
  uint8_t choice = in.Byte();
  // Worked example: byte 0 gives -64 * 0x28000 = -0xA00000 (-160.0), and byte 127 gives 63 *
  // 0x28000 (157.5).
  if (choice < 128) return static_cast<Fixed>((choice - 64) * 0x28000);
  if (choice < 192) return kSmall[choice % 10];
  return static_cast<Fixed>(in.Word());
}

void BuildDrawing(Stream& in, minihost::Document& document) {
  // 1 to 6 paths. In each shape byte, 0x10 adds a compound path parent and 0x20 a group, nested in
  // that compound path when both bits are set. In a group, 0x40 locks and 0x80 hides.
  uint32_t paths = 1 + in.Below(6);
  for (uint32_t p = 0; p < paths; ++p) {
    uint8_t shape = in.Byte();
    Art* parent = nullptr;
    if (shape & 0x10) parent = &document.AddGroup(nullptr, ArtType::CompoundPath);
    if (shape & 0x20) parent = &document.AddGroup(parent, ArtType::Group).Lock((shape & 0x40) != 0).Hide((shape & 0x80) != 0);
    // 0 to 8 segments; a path with none is still added.
    std::vector<PathSegment> segments(in.Below(9));
    for (size_t s = 0; s < segments.size(); ++s) {
      PathSegment& segment = segments[s];
      segment.anchor = {Coordinate(in), Coordinate(in)};
      // Only bit 1 gives the tangents their own points; otherwise both tangents sit on the anchor.
      segment.inTangent = (shape & 1) ? FixedPoint{Coordinate(in), Coordinate(in)} : segment.anchor;
      segment.outTangent = (shape & 1) ? FixedPoint{Coordinate(in), Coordinate(in)} : segment.anchor;
      // A distinct stamp per path and segment, e.g. path 2 segment 3 is 0x5EED0023; s stays under
      // 9, so stamps never collide. Run records them and Finish requires each unchanged.
      segment.hostData = static_cast<int32_t>(0x5EED0000 + p * 16 + s);
    }
    // Bit 2 closes the path and bit 4 makes it a special path.
    Art& path = document.AddPath(std::move(segments), (shape & 2) != 0, parent,
                                 (shape & 4) ? ArtType::SpecialPath : ArtType::Path);
    // Bit 8 leaves the path unselected.
    path.Select((shape & 8) == 0);
  }
  // A selected text object when the low bit of one more byte is set.
  if (in.Byte() & 1) document.AddGroup(nullptr, ArtType::Text).Select();
}

minihost::DialogScript Script(Stream& in) {
  static const uint16_t kItems[] = {kAngleXItem, kAngleYItem, kAngleZItem, kPerspectiveItem,
                                    kOKItem,     kCancelItem, kPreviewButtonItem, kPreviewAreaItem};
  minihost::DialogScript script;
  // 0 to 6 steps. Actions 0 and 1 type one of the 20 texts into one of the first four items.
  // Action 2 presses any of the eight items.
  uint32_t steps = in.Below(7);
  for (uint32_t i = 0; i < steps; ++i) {
    uint8_t action = in.Byte();
    switch (action % 6) {
      case 0:
      case 1: script.push_back(UserAction::TypeInto(kItems[in.Below(4)], kFieldTexts[in.Below(20)])); break;
      case 2: script.push_back(UserAction::Press(kItems[in.Below(8)])); break;
      case 3: script.push_back(UserAction::Cover()); break;
      case 4: script.push_back(UserAction::Uncover()); break;
      // Action 5 sends Escape when the high bit is set and presses OK otherwise.
      default: script.push_back(action & 0x80 ? UserAction::Escape() : UserAction::Press(kOKItem)); break;
    }
  }
  return script;
}

// State that carries across the messages of one session: the filter made at startup, the pending
// refusal, the ops refused so far, the properties still held, and how deep the nested messages go.
struct Session {
  explicit Session(Host& h) : host(h) {}

  Host& host;
  FilterHandle filter = nullptr;
  // At most one refusal is pending at a time: MaybeArm does nothing while this is set, and
  // NoteRefusal clears it once the host reports that the refusal fired.
  bool armed = false;
  std::vector<Op> refused;
  std::vector<void*> properties;
  int nestedDepth = 0;

  // How many times op was refused; Finish excuses that many leftovers of the matching kind.
  uint64_t Refused(Op op) const {
    uint64_t n = 0;
    for (Op each : refused) n += each == op;
    return n;
  }

  void NoteRefusal() {
    if (armed && host.calls().refusalFired()) {
      refused.push_back(host.calls().refusedOp());
      armed = false;
    }
  }

  // Arms only when the low two bits of the choice byte are zero. With bit 4 set, any op's Nth call
  // is refused, N being nth times 1 to 16, up to 192; otherwise the nth (1 to 12) call of one op
  // is refused. An op that cannot be refused leaves nothing armed.
  void MaybeArm(Stream& in) {
    uint8_t choice = in.Byte();
    if (armed || (choice & 3) != 0) return;
    HostError code = kCodes[in.Below(sizeof(kCodes) / sizeof(kCodes[0]))];
    uint64_t nth = 1 + in.Below(12);
    if (choice & 4) {
      host.calls().RefuseNthCall(nth * (1 + in.Below(16)), code);
    } else {
      Op op = static_cast<Op>(in.Below(minihost::kOpCount));
      if (!minihost::IsRefusable(op)) return;
      host.calls().RefuseNthCallOf(op, nth, code);
    }
    armed = true;
  }

  // Paths that the filter may not change while this message runs.
  std::vector<std::pair<Art*, std::vector<PathSegment>>> OutOfReach() {
    // Paths that Match returns for these two specs are within reach; every other path is copied
    // with its segments so Send can compare it afterwards.
    static const MatchSpec kFilterSpecs[2] = {{2, 0, 1, 1}, {8, 0, 1, 1}};
    std::vector<Art*> matched = host.document().Match(kFilterSpecs, 2);
    std::vector<std::pair<Art*, std::vector<PathSegment>>> untouchable;
    for (Art* path : host.document().Paths()) {
      bool reachable = false;
      // Compared by pointer, so only the very object returned by Match counts as reachable.
      for (Art* m : matched) reachable = reachable || m == path;
      if (!reachable) untouchable.push_back({path, path->segments()});
    }
    return untouchable;
  }

  // Snapshots the unreachable paths first, then runs the message. Scripts are cleared right after,
  // so one the message left unused cannot drive a later dialog. The refusal is noted before the
  // paths are compared.
  HostError Send(const std::function<HostError()>& message) {
    auto untouchable = OutOfReach();
    HostError result = message();
    host.dialogs().ClearScripts();
    NoteRefusal();
    for (auto& [path, segments] : untouchable) {
      // Sizes first, then whole PathSegment bytes, so host data counts as a change too.
      if (path->segments().size() != segments.size() ||
          (!segments.empty() &&
           std::memcmp(path->segments().data(), segments.data(), segments.size() * sizeof(PathSegment)) != 0)) {
        Fail("a path that was not the filter's changed");
      }
    }
    return result;
  }

  // Copies 64 bytes through the record handle, when a record exists, before the dialog runs. A
  // result of kUserCancelledError then requires those bytes unchanged; any other result is not
  // checked.
  HostError GetParameters(minihost::DialogScript script) {
    bool existed = host.parameters(filter) != nullptr;
    std::vector<uint8_t> before(64);
    if (existed) std::memcpy(before.data(), *host.parameters(filter), 64);
    // Queued before the call, so the parameters dialog it opens plays this script.
    host.dialogs().QueueScript(std::move(script), kParametersDialogId);
    HostError result = host.GetParameters(filter);
    if (result == kUserCancelledError && existed && host.parameters(filter) != nullptr &&
        std::memcmp(before.data(), *host.parameters(filter), 64) != 0) {
      Fail("a cancelled dialog changed the parameter record");
    }
    return result;
  }

  void SendNested(uint8_t which) {
    // Caps nesting at three, since a nested message can reach another nesting point and nest
    // again.
    if (nestedDepth >= 3) return;
    ++nestedDepth;
    switch (which % 6) {
      case 0: host.About(); break;
      case 1: if (filter != nullptr) host.GetParameters(filter); break;
      case 2: if (filter != nullptr) host.Go(filter); break;
      case 3: {
        PropertiesMessage property{};
        // Acquired and released at once. Only a refused release keeps the property in the list,
        // for Finish to release.
        if (host.AcquireProperty(kAdobeVendor, kExportPropertyKey, &property) == 0 && property.property != nullptr) {
          if (host.ReleaseProperty(property.property) != 0) properties.push_back(property.property);
        }
        break;
      }
      case 4: {
        DialogManagerMessage close{};
        host.Send(kADMCaller, kADMCloseSelector, &close.d);
        break;
      }
      default: {
        HostMessage unknown{};
        host.Send("AI Notifier", "AI Notify", &unknown);
        break;
      }
    }
    --nestedDepth;
  }
};

// One thing the host or the user does, chosen by `action`.
void Act(Host& host, Session& session, Stream& in, uint8_t action) {
  // Twelve kinds of action. 0 and 1 both open the parameters dialog, so it comes up twice as
  // often, and the default case takes only 11.
  switch (action % 12) {
    case 0:
    case 1:
      if (session.filter != nullptr) {
        minihost::DialogScript script = Script(in);
        // The lambda runs inside Send, before script goes out of scope, so moving from it by
        // reference is sound.
        session.Send([&] { return session.GetParameters(std::move(script)); });
      }
      break;
    case 2:
      if (session.filter != nullptr) session.Send([&] { return host.Go(session.filter); });
      break;
    case 3: {
      minihost::DialogScript script = Script(in);
      session.Send([&] {
        host.dialogs().QueueScript(std::move(script), kAboutDialogId);
        return host.About();
      });
      break;
    }
    case 4: {
      PropertiesMessage property{};
      // Bit 0x10 asks for a different key than the export one.
      int32_t key = (action & 0x10) ? FourCharCode("impt") : kExportPropertyKey;
      HostError acquired = session.Send([&] { return host.AcquireProperty(kAdobeVendor, key, &property); });
      // Only a successful, non-null acquisition is kept; Finish releases what is left.
      if (acquired == 0 && property.property != nullptr) session.properties.push_back(property.property);
      break;
    }
    case 5:
      if (!session.properties.empty()) {
        void* property = session.properties.back();
        // Popped only on 0; a refused release leaves it for a later action or Finish.
        if (session.Send([&] { return host.ReleaseProperty(property); }) == 0) session.properties.pop_back();
      }
      break;
    case 6:
      session.Send([&] { return host.Unload(); });
      session.Send([&] { return host.Reload(); });
      break;
    case 7: {
      std::vector<Art*> paths = host.document().Paths();
      if (paths.empty()) break;
      Art* path = paths[in.Below(static_cast<uint32_t>(paths.size()))];
      uint8_t change = in.Byte();
      // Flips attribute bit 1, 2 or 4, set or cleared by the high bit, outside Send, as a user
      // edit between messages.
      path->SetAttribute(1 << (change % 3), (change & 0x80) != 0);
      break;
    }
    case 8:
      // 0 to 11 reports.
      host.user().CancelAfterReports(in.Below(12));
      break;
    case 9: {
      Op point = kNestingPoints[in.Below(sizeof(kNestingPoints) / sizeof(kNestingPoints[0]))];
      uint64_t at = 1 + in.Below(6);
      uint8_t which = in.Byte();
      uint64_t seen = 0;
      // The counter is captured by value in a mutable lambda, so each observer counts on its own.
      // It nests once, at call number 1 to 6 of the chosen point.
      host.calls().SetObserver([&session, point, at, which, seen](Op op) mutable {
        if (op == point && ++seen == at) session.SendNested(which);
      });
      break;
    }
    case 10:
      // A record left by some other version of the filter: any words at all.
      if (session.filter != nullptr && host.parameters(session.filter) != nullptr) {
        int32_t* words = static_cast<int32_t*>(*host.parameters(session.filter));
        // Writes any of the first 16 words, the same 64 bytes GetParameters copies.
        words[in.Below(16)] = static_cast<int32_t>(in.Word());
      }
      break;
    default: {
      static const char* const kOthers[][2] = {{"SP Interface", "Idle"}, {"AI Filter", "AI Something"},
                                               {kADMCaller, kADMCloseSelector}, {"Nobody", "Nothing"}};
      // Messages that are not the filter's own, each with a zeroed dialog manager record.
      const char* const* other = kOthers[in.Below(4)];
      DialogManagerMessage message{};
      session.Send([&] { return host.Send(other[0], other[1], &message.d); });
      break;
    }
  }
}

// The end of the session, with nothing refused any more: everything handed
// out comes back, and no segment's host data has changed.
void Finish(Host& host, Session& session, const std::vector<std::vector<int32_t>>& hostData) {
  // The observer is removed and the refusal cleared first, so the clean-up calls below can neither
  // be refused nor nest.
  host.calls().SetObserver(nullptr);
  host.calls().ClearRefusal();
  session.armed = false;
  while (!session.properties.empty()) {
    // With nothing armed, any nonzero release is a failure.
    if (host.ReleaseProperty(session.properties.back()) != 0) Fail("a property release was refused without a fault");
    session.properties.pop_back();
  }
  HostMessage idle{};
  host.Send(kSPInterfaceCaller, "Idle", &idle);  // gives back suites that a refused release left
  if (host.Shutdown() != 0) Fail("Shutdown failed without a fault");

  if (!host.memory().faults().empty()) Fail("bad free or disposal: " + host.memory().faults().front());
  // A refused BlocksFree may leave one block behind each time.
  if (host.memory().liveBlocks().size() > session.Refused(Op::BlocksFree)) Fail("a block was left behind");
  uint64_t records = host.calls().count(Op::MdNewHandle) - session.Refused(Op::MdNewHandle);
  // Live handles must equal the records made by successful MdNewHandle calls, plus one for each
  // refused disposal.
  if (host.memory().liveHandleCount() != records + session.Refused(Op::MdDisposeHandle)) Fail("a handle was left behind");
  uint64_t lists = host.calls().count(Op::MatchingGetArt) - session.Refused(Op::MatchingGetArt);
  // Every dispose attempt is counted, refused ones too, so each art list from a successful Match
  // must get exactly one.
  if (host.calls().count(Op::MdDisposeHandle) != lists) Fail("an art list was not handed back exactly once");
  for (auto& [name, use] : host.suiteUse()) {
    // The blocks suite may stay out once for each refused BasicReleaseSuite. Every other suite
    // must balance exactly, and a negative count means more releases than acquisitions.
    bool lifecycleKept = name == kBlocksSuiteName && use.outstanding() <= static_cast<int64_t>(session.Refused(Op::BasicReleaseSuite));
    if (use.outstanding() < 0 || (use.outstanding() != 0 && !lifecycleKept)) Fail("suite " + name + " not given back");
  }
  std::vector<Art*> paths = host.document().Paths();
  for (size_t p = 0; p < paths.size(); ++p) {
    for (size_t s = 0; s < paths[p]->segments().size(); ++s) {
      // Indexed by position, so this relies on Paths() keeping the order it had when Run recorded
      // the stamps.
      if (paths[p]->segments()[s].hostData != hostData[p][s]) Fail("a segment's host data changed");
    }
  }
}

void Run(Stream& in) {
  Host host(PluginPath());
  Session session(host);
  BuildDrawing(in, host.document());
  std::vector<std::vector<int32_t>> hostData;
  for (Art* path : host.document().Paths()) {
    hostData.emplace_back();
    for (const PathSegment& segment : path->segments()) hostData.back().push_back(segment.hostData);
  }

  // Arming before Startup lets startup itself be refused.
  session.MaybeArm(in);
  size_t filtersBefore = host.filters().size();
  HostError started = session.Send([&] { return host.Startup(); });
  // A filter that startup adds is at index filtersBefore; if none is added, the filter actions do
  // nothing.
  if (host.filters().size() > filtersBefore) session.filter = host.filterHandle(filtersBefore);

  // Stops after 24 steps, at the end of the input, or at once if startup failed; Finish runs in
  // every case.
  for (int step = 0; started == 0 && step < 24 && !in.empty(); ++step) {
    session.MaybeArm(in);
    uint8_t action = in.Byte();
    Act(host, session, in, action);
  }
  Finish(host, session, hostData);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Keeps the instrumented library mapped while hosts load and unload it.
  if (dlopen(PluginPath().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE) == nullptr) Fail(dlerror());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Stream in(data, size);
  try {
    // A minihost::Error escaping the session counts as a crash, unlike the refusals the session
    // arms itself.
    Run(in);
  } catch (const minihost::Error& error) {
    Fail(std::string("minihost refused the session: ") + error.what());
  }
  return 0;
}
