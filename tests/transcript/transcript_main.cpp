// Plays one fixed script of host messages over fixed documents and writes, as
// text on standard output, everything that the host can see the plug-in do:
// results, segments written, progress, the parameter record, dialogs with what
// they showed and drew, error texts, beeps and the host calls made. The Linux
// library and the Windows DLL must give the same bytes.
//
//   transcript [plug-in library]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "minihost/core/error.h"
#include "minihost/core/host.h"
#include "tests/conformance/plugin_path.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using minihost::Art;
using minihost::ArtType;
using minihost::Host;
using minihost::Op;
using minihost::UserAction;

// Converts to 16.16 fixed point, truncating toward zero: 1.5 becomes 98304, -32768 becomes
// -2147483648 and 32767.99998 becomes 2147483646.
constexpr Fixed Points(double value) { return static_cast<Fixed>(value * 65536.0); }
FixedPoint P(double h, double v) { return FixedPoint{Points(h), Points(v)}; }
PathSegment Curved(FixedPoint anchor, FixedPoint in, FixedPoint out) {
  // Anchor, in and out tangents as given, with zero in the last field.
  return PathSegment{anchor, in, out, 0};
}

std::string Hex(uint32_t value) {
  char text[16];
  // Eight upper-case hex digits, zero-padded: -1 prints as FFFFFFFF.
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
  return text;
}

std::string Int(int64_t value) { return std::to_string(value); }

// A result code: the number, and its four characters when they are all printable.
std::string Code(HostError code) {
  std::string text = Int(code);
  uint32_t bits = static_cast<uint32_t>(code);
  std::string chars;
  // Reads the bytes from high to low; one unprintable byte gives the number alone, so -108 (top
  // byte 0xFF) and 0x41420000 (low zero bytes) print only as numbers.
  for (int shift = 24; shift >= 0; shift -= 8) {
    char c = static_cast<char>((bits >> shift) & 0xFF);
    if (c < 0x20 || c > 0x7E) return text;
    chars.push_back(c);
  }
  return text + " '" + chars + "'";
}

std::string Rect(const PixelRect& r) {
  return "(" + Int(r.left) + "," + Int(r.top) + "," + Int(r.right) + "," + Int(r.bottom) + ")";
}

std::string Point(const PixelPoint& p) { return "(" + Int(p.h) + "," + Int(p.v) + ")"; }

class Transcript {
 public:
  // The host loads the plug-in library at this path.
  explicit Transcript(const std::string& plugin) : host_(plugin) {}

  const std::string& text() const { return out_; }
  Host& host() { return host_; }
  minihost::Document& document() { return host_.document(); }
  // The first registered filter is the one every message targets.
  FilterHandle filter() { return host_.filterHandle(0); }

  // The whole transcript is kept in memory and written to standard output only at the end.
  void Line(const std::string& line) { out_ += line + "\n"; }
  void Section(const std::string& title) {
    Line("");
    Line("== " + title);
  }

  void Library();
  // Sends one message and writes what it returned and everything it did.
  void Message(const std::string& what, const std::function<HostError()>& send);
  void Segments();
  void Record();
  void Suites();
  void Memory();

  // The parameters dialog, played with this script.
  HostError Dialog(std::vector<UserAction> actions) {
    host_.dialogs().QueueScript(std::move(actions));
    return host_.GetParameters(filter());
  }
  // The four fields typed, then these actions.
  static std::vector<UserAction> Typed(const char* x, const char* y, const char* z,
                                       const char* perspective,
                                       std::initializer_list<UserAction> then) {
    std::vector<UserAction> script = {UserAction::TypeInto(3, x), UserAction::TypeInto(5, y),
                                      UserAction::TypeInto(6, z), UserAction::TypeInto(9, perspective)};
    script.insert(script.end(), then);
    return script;
  }
  // "AI Go", then the segments and the record as it left them.
  void GoAndShow() {
    Message("go", [&] { return host_.Go(filter()); });
    Segments();
    Record();
  }

 private:
  void Dialogs();

  Host host_;
  std::string out_;
  // The host's beep count at the last message, so each message reports only its own beeps.
  int beeps_ = 0;
};

void Transcript::Library() {
  Section("library");
  Line("entry point " + host_.pipl().EntryPointName());
  // Sorted by type, id and language strings so the listing does not depend on the order of the
  // host's resource list; the pointer only breaks ties.
  std::vector<std::tuple<std::string, std::string, uint16_t, const minihost::Resource*>> sorted;
  for (const minihost::Resource& resource : host_.resources().all()) {
    // The DLL's alone: Windows shows it in the file's properties, the host never reads it.
    if (resource.type == minihost::ResourceKey::Number(minihost::kVersionResourceType)) continue;
    sorted.emplace_back(resource.type.ToString(), resource.id.ToString(), resource.language,
                        &resource);
  }
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [type, id, language, resource] : sorted) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // Each byte is XORed in, then multiplied by the FNV prime, wrapping modulo 2^32.
    for (uint8_t byte : resource->data) hash = (hash ^ byte) * 16777619u;
    Line("resource " + type + " " + id + " language " + Int(language) + ": " +
         Int(resource->data.size()) + " bytes, FNV-1a " + Hex(hash));
  }
}

void Transcript::Message(const std::string& what, const std::function<HostError()>& send) {
  // Call counts, progress reports and dialog sessions are cleared first, so the lines below
  // describe this message alone.
  host_.calls().ResetCounts();
  host_.user().ClearReports();
  host_.dialogs().ClearSessions();
  HostError result = send();
  Line(what + " -> " + Code(result));
  std::string calls;
  // Operations appear in enum order and only when called; a message that made no calls prints a
  // bare "calls:".
  for (int op = 0; op < minihost::kOpCount; ++op) {
    uint64_t count = host_.calls().count(static_cast<Op>(op));
    if (count != 0)
      calls += " " + std::string(minihost::OpName(static_cast<Op>(op))) + "=" +
               Int(static_cast<int64_t>(count));
  }
  Line("  calls:" + calls);
  if (!host_.user().reports().empty()) {
    std::string progress;
    for (const minihost::ProgressReport& report : host_.user().reports()) {
      progress += " " + Int(report.current) + "/" + Int(report.maximum);
    }
    Line("  progress:" + progress);
  }
  Dialogs();
  if (host_.beeps() != beeps_) {
    Line("  beeps: " + Int(host_.beeps() - beeps_));
    beeps_ = host_.beeps();
  }
  // Runs after send, and every refusal in the script is armed inside a send, so it is set up and
  // cleared within one message.
  host_.calls().ClearRefusal();
}

void Transcript::Dialogs() {
  for (const minihost::ModalSession& session : host_.dialogs().sessions()) {
    Line("  dialog " + Int(session.resourceId) + " \"" + session.caption + "\" at " +
         Rect(session.bounds) + " ended with " + Int(session.endedWith));
    // Every item as the dialog opened, then the items that each step changed.
    std::vector<std::string> shown;
    // shown keeps the last printed text of each item, so the first step prints every item and
    // later steps print only items whose text or flags differ, or "no change".
    for (const minihost::DialogStep& step : session.steps) {
      std::string items;
      for (size_t i = 0; i < step.items.size(); ++i) {
        const minihost::ItemSnapshot& item = step.items[i];
        // Shown, enabled, active and text-selected, with '-' when off: "se--" is shown and enabled
        // only.
        std::string flags = std::string(item.shown ? "s" : "-") + (item.enabled ? "e" : "-") +
                            (item.active ? "a" : "-") + (item.textSelected ? "t" : "-");
        std::string text = " " + Int(item.id) + ":\"" + item.text + "\":" + flags;
        if (i < shown.size() && shown[i] == text) continue;
        if (i >= shown.size()) shown.resize(i + 1);
        shown[i] = text;
        items += text;
      }
      Line("    " + step.what + ":" + (items.empty() ? " no change" : items));
    }
    for (const minihost::Drawing& drawing : session.drawings) {
      Line("    draw item " + Int(drawing.itemId) + " in " + Rect(drawing.bounds) +
           (drawing.defaultLook ? " over its normal look" : ""));
      for (const minihost::DrawnRect& rect : drawing.rects) {
        Line("      rectangle " + Rect(rect.rect) + " colour " + Int(rect.colour));
      }
      for (const minihost::DrawnLine& line : drawing.lines) {
        Line("      line " + Point(line.from) + "-" + Point(line.to) + " colour " +
             Int(line.colour));
      }
    }
    std::string texts;
    for (const minihost::DialogItem& item : session.finalItems) {
      // Items with empty text are left out of the final line.
      if (!item.text.empty()) texts += " " + Int(item.id) + ":\"" + item.text + "\"";
    }
    Line("    final:" + texts);
  }
}

void Transcript::Segments() {
  std::vector<Art*> paths = document().Paths();
  for (size_t p = 0; p < paths.size(); ++p) {
    // Paths are numbered in the order document().Paths() returns them.
    Line("  path " + Int(static_cast<int64_t>(p)) + (paths[p]->closed() ? " closed" : " open") +
         ", " + Int(static_cast<int64_t>(paths[p]->segments().size())) + " segments");
    for (const PathSegment& s : paths[p]->segments()) {
      // Negative coordinates appear in two's complement: -1.0 is FFFF0000.
      const int32_t words[] = {s.anchor.h,     s.anchor.v,     s.inTangent.h, s.inTangent.v,
                               s.outTangent.h, s.outTangent.v, s.hostData};
      std::string line = "   ";
      for (int32_t word : words) line += " " + Hex(static_cast<uint32_t>(word));
      Line(line);
    }
  }
}

void Transcript::Record() {
  MdHandle handle = host_.parameters(filter());
  if (handle == nullptr) {
    Line("  record: none");
    return;
  }
  int32_t words[16];
  // Copies 64 bytes from the block the handle points to, so the record must be at least that long.
  std::memcpy(words, *handle, sizeof words);
  std::string line = "  record:";
  for (int32_t word : words) line += " " + Hex(static_cast<uint32_t>(word));
  Line(line);
}

void Transcript::Suites() {
  std::string line = "  suites:";
  for (const auto& [name, use] : host_.suiteUse()) {
    // Acquisitions and releases per suite, side by side, so an imbalance is visible.
    line += " \"" + name + "\" " + Int(static_cast<int64_t>(use.acquired)) + "/" +
            Int(static_cast<int64_t>(use.released));
  }
  Line(line);
}

void Transcript::Memory() {
  std::vector<std::string> names;
  for (const auto& [block, info] : host_.memory().liveBlocks())
    names.push_back("\"" + info.name + "\"");
  // Sorted so the line does not depend on the order the host lists its live blocks.
  std::sort(names.begin(), names.end());
  std::string blocks;
  for (const std::string& name : names) blocks += " " + name;
  Line("  live blocks:" + blocks);
  Line("  live handles: " + Int(static_cast<int64_t>(host_.memory().liveHandleCount())));
  for (const std::string& fault : host_.memory().faults()) Line("  memory fault: " + fault);
}

// The documents, built as a person would draw them. Each selects what the filter should turn.
void Square(minihost::Document& d) {
  // A closed 100 by 100 square with a corner at the origin.
  d.AddPolyline({P(0, 0), P(100, 0), P(100, 100), P(0, 100)}, true).Select();
}

void Curve(minihost::Document& d) {
  // A closed curve of four cubic pieces, roughly a circle of radius 50 about (150, 150).
  d.AddPath({Curved(P(200, 150), P(200, 122.4), P(200, 177.6)),
             Curved(P(150, 200), P(177.6, 200), P(122.4, 200)),
             Curved(P(100, 150), P(100, 177.6), P(100, 122.4)),
             Curved(P(150, 100), P(122.4, 100), P(177.6, 100))},
            true)
      .Select();
}

void SeveralPaths(minihost::Document& d) {
  // Selected paths of every kind the run meets, plus locked, hidden, unselected and grouped ones.
  d.AddPolyline({P(10, 10), P(60, 20), P(35, 70)}, true).Select();
  d.AddPath({Curved(P(0, 0), P(-20, 30), P(40, 70)), Curved(P(100, 50), P(80, 90), P(120, 10))},
            false)
      .Select();
  d.AddPolyline({P(200, 0), P(210, 10)}, false).Select().Lock();
  d.AddPolyline({P(220, 0), P(230, 10)}, false).Select().Hide();
  // The compound group itself is not selected; its two children are.
  Art& compound = d.AddGroup(nullptr, ArtType::CompoundPath);
  d.AddPolyline({P(-50, -50), P(-10, -50), P(-10, -10)}, true, &compound).Select();
  d.AddPolyline({P(-40, -40), P(-20, -40), P(-20, -20)}, true, &compound).Select();
  d.AddPath({minihost::StraightSegment(Points(300), Points(300), 0x12345678),
             minihost::StraightSegment(Points(320), Points(340), 0x7FFFFFFF)},
            false, nullptr, ArtType::SpecialPath)
      .Select();
  d.AddPolyline({P(400, 400), P(410, 420)}, false);  // not selected
  Art& group = d.AddGroup().Select();
  d.AddPolyline({P(500, 0), P(510, 10)}, false,
                &group);  // in a selected group, not selected itself
}

void ZeroHeight(minihost::Document& d) {
  // Every point has v = 50, so the selection's bounds have zero height.
  d.AddPolyline({P(10, 50), P(90, 50), P(40, 50)}, false).Select();
}

void SinglePoint(minihost::Document& d) { d.AddPolyline({P(5, 5)}, false).Select(); }

void EmptyPathAndPoint(minihost::Document& d) {
  d.AddPath({}, false).Select();
  d.AddPolyline({P(-7.5, 12.25)}, false).Select();
}

void EdgesOfTheRange(minihost::Document& d) {
  // Points reach -2147483648 and 2147483646, the ends of a 32-bit Fixed.
  d.AddPolyline({P(-32768, -32768), P(32767.99998, 32767.99998), P(-32768, 32767.99998)}, false)
      .Select();
}

void NothingSelected(minihost::Document& d) { d.AddPolyline({P(0, 0), P(10, 10)}, false); }

struct DocumentCase {
  const char* name;
  void (*build)(minihost::Document&);
};

// Start, the About box and the export property.
void Start(Transcript& t) {
  Host& host = t.host();
  t.Section("start");
  t.Message("startup", [&] { return host.Startup(); });
  for (const minihost::RegisteredFilter& filter : host.filters()) {
    t.Line("  filter \"" + filter.category + "\" / \"" + filter.title + "\" named \"" +
           filter.internalName + "\" options " + Int(filter.options));
  }
  t.Suites();
  t.Message("about, closed with OK", [&] {
    // Queued before About so the About dialog plays it; pressing item 1 closes it with OK.
    host.dialogs().QueueScript({UserAction::Press(1)});
    return host.About();
  });
  // Zero-initialised, so a failed acquire leaves property null and skips the dump.
  PropertiesMessage property{};
  t.Message("acquire property ADBE/expt", [&] {
    return host.AcquireProperty(FourCharCode("ADBE"), FourCharCode("expt"), &property);
  });
  if (property.property != nullptr) {
    uint32_t words[12];
    // Prints the first 12 words (48 bytes) of the returned property block.
    std::memcpy(words, property.property, sizeof words);
    std::string line = "  property block:";
    for (uint32_t word : words) line += " " + Hex(word);
    t.Line(line + " refCon " + Int(property.refCon));
  }
  t.Message("release property", [&] { return host.ReleaseProperty(property.property); });
}

// The dialog's ways of ending, and Go runs with what it left, on one square.
void SquareAndItsDialog(Transcript& t) {
  t.Section("square");
  Square(t.document());
  // A Record line follows each dialog that may change the parameter record.
  t.Message("get parameters, first use, OK", [&] { return t.Dialog({UserAction::Press(1)}); });
  t.Record();
  t.GoAndShow();
  t.Message("get parameters, typed and escaped", [&] {
    return t.Dialog(Transcript::Typed("45", "45", "45", "50", {UserAction::Escape()}));
  });
  t.Record();
  t.Message("get parameters, covered and uncovered, then Cancel", [&] {
    // Field 6 is the z field in Typed; the dialog is covered and uncovered before item 2 ends it.
    return t.Dialog({UserAction::TypeInto(6, "90"), UserAction::Cover(), UserAction::Uncover(),
                     UserAction::Press(2)});
  });
  t.Message("get parameters, 30 45 60 10, OK", [&] {
    return t.Dialog(Transcript::Typed("30", "45", "60", "10", {UserAction::Press(1)}));
  });
  t.Record();
  t.GoAndShow();
}

// Typed decimals, a degree sign and an angle past the limit, then Go on a curve.
void CurveWithTypedText(Transcript& t) {
  t.Section("curve");
  t.document().Clear();
  Curve(t.document());
  t.Message("get parameters, -45.25 12.5° 400 7, preview, OK", [&] {
    // The degree sign is sent as its UTF-8 bytes C2 B0.
    return t.Dialog(Transcript::Typed("-45.25", "12.5\xC2\xB0", "400", "7",
                                      {UserAction::Press(1000), UserAction::Press(1)}));
  });
  t.Record();
  t.GoAndShow();
}

// One drawing of every kind of path, turned with settings from the ordinary to the odd.
void SeveralSettings(Transcript& t) {
  t.Section("several paths, several settings");
  struct Settings {
    const char* x;
    const char* y;
    const char* z;
    const char* perspective;
  };
  const Settings settings[] = {
      {"0", "0", "0", "5"},
      {"90", "0", "0", "0"},
      {"0", "-90", "0", "100"},
      {"0", "0", "180", "25"},
      {"12.5", "-33.25", "359.99", "100"},
      {"-360", "360", "1", "0.5"},
      {"720", "abc", "-400", "-5"},
      {"0.0001", "-0.0001", "200.5", "99.9999"},
      {" 17 ", "+8", "-0", "3.14159"},
  };
  for (const Settings& s : settings) {
    t.document().Clear();
    SeveralPaths(t.document());
    std::string name = std::string(s.x) + " " + s.y + " " + s.z + " " + s.perspective;
    t.Message("get parameters, " + name + ", preview, OK", [&] {
      return t.Dialog(Transcript::Typed(s.x, s.y, s.z, s.perspective,
                                        {UserAction::Press(1000), UserAction::Press(1)}));
    });
    t.Record();
    t.GoAndShow();
  }
}

// Selections whose bounds meet the edge cases of the arithmetic.
void EdgesOfTheDrawing(Transcript& t) {
  const DocumentCase edgeCases[] = {
      {"zero height", ZeroHeight},
      {"a single point", SinglePoint},
      {"an empty path and a point", EmptyPathAndPoint},
      {"the edges of the coordinate range", EdgesOfTheRange},
  };
  for (const DocumentCase& c : edgeCases) {
    t.Section(c.name);
    t.document().Clear();
    c.build(t.document());
    t.Message("get parameters, 30 40 50 100, OK", [&] {
      return t.Dialog(Transcript::Typed("30", "40", "50", "100", {UserAction::Press(1)}));
    });
    t.GoAndShow();
  }
}

// Nothing to turn: the dialog and the run refuse with the error report.
void NothingToTurn(Transcript& t) {
  Host& host = t.host();
  t.Section("nothing selected");
  t.document().Clear();
  NothingSelected(t.document());
  // Go is sent directly rather than through GoAndShow, so no record line follows.
  t.Message("get parameters", [&] { return t.Dialog({UserAction::Press(1)}); });
  t.Message("go", [&] { return host.Go(t.filter()); });
  t.Segments();
}

// The host refuses one call: what the plug-in returns, shows and leaves behind.
void Refusals(Transcript& t) {
  Host& host = t.host();
  t.Section("the host refuses a call");
  struct Refusal {
    const char* name;
    Op op;
    uint64_t nth;
    HostError code;
    bool selected;
  };
  // Each entry makes the nth call of one operation return the given code; plain numbers and
  // four-character codes exercise both forms of Code.
  const Refusal refusals[] = {
      {"matching art, out of memory", Op::MatchingGetArt, 1, -108, true},
      {"matching art, 271", Op::MatchingGetArt, 1, 271, true},
      {"second segment write, locked", Op::PathSetSegments, 2, FourCharCode("SEGM"), true},
      {"segment count, too many", Op::PathGetSegmentCount, 1, FourCharCode("NESS"), true},
      {"art bounds, unknown code", Op::ArtGetBounds, 1, FourCharCode("ABCD"), true},
      {"segment read, 40000", Op::PathGetSegments, 3, 40000, true},
      {"segment read, -65537", Op::PathGetSegments, 1, -65537, true},
      {"segment read, 'AB' and two zero bytes", Op::PathGetSegments, 1, 0x41420000, true},
      {"segment read, 65536", Op::PathGetSegments, 1, 65536, true},
      {"a progress report", Op::UserUpdateProgress, 2, -108, true},
      {"the art list's disposal", Op::MdDisposeHandle, 1, -108, true},
      {"the dialog suite, so the error beeps", Op::BasicAcquireSuite, 13, FourCharCode("NoSu"),
       true},
      {"the error message, so the error beeps", Op::ADMGetIndexString, 6, -108, false},
  };
  for (const Refusal& r : refusals) {
    t.document().Clear();
    SeveralPaths(t.document());
    // Only the last entry deselects every path before the run.
    if (!r.selected) {
      for (Art* path : t.document().Paths()) path->Select(false);
    }
    t.Message("go, refused " + std::string(r.name), [&] {
      // Armed inside send, after the resets that Message makes before calling it.
      host.calls().RefuseNthCallOf(r.op, r.nth, r.code);
      return host.Go(t.filter());
    });
    t.Segments();
    // The memory lines show what each refused run leaves allocated.
    t.Memory();
  }
  t.document().Clear();
  Square(t.document());
  t.Message("get parameters, refused the modal dialog", [&] {
    host.calls().RefuseNthCallOf(Op::DialogModal, 1, -108);
    return t.Dialog({UserAction::Press(1)});
  });
  t.Message("get parameters, refused a field's value", [&] {
    // The record is printed after this refusal to show what it left.
    host.calls().RefuseNthCallOf(Op::ItemSetFixedValue, 2, FourCharCode("PARM"));
    return t.Dialog({UserAction::Press(1)});
  });
  t.Record();
}

// The user stops the run after a few progress reports.
void Cancels(Transcript& t) {
  Host& host = t.host();
  t.Section("cancel");
  // The same drawing, stopped after 1, 3 and 6 progress reports.
  for (uint64_t after : {1, 3, 6}) {
    t.document().Clear();
    SeveralPaths(t.document());
    t.Message("go, the user stops after " + Int(static_cast<int64_t>(after)) + " reports", [&] {
      host.user().CancelAfterReports(after);
      return host.Go(t.filter());
    });
    t.Segments();
  }
}

// The library unloaded and loaded again between the dialog and the run.
void UnloadAndReload(Transcript& t) {
  Host& host = t.host();
  t.Section("unload and reload between the dialog and the run");
  t.document().Clear();
  Curve(t.document());
  t.Message("get parameters, 10 20 30 40, OK", [&] {
    return t.Dialog(Transcript::Typed("10", "20", "30", "40", {UserAction::Press(1)}));
  });
  // GoAndShow after the reload shows whether the run still uses the parameters set before
  // unloading.
  t.Message("unload", [&] { return host.Unload(); });
  t.Message("reload", [&] { return host.Reload(); });
  t.GoAndShow();
  t.Message("go, refused the dialog suite, so the reloaded library beeps", [&] {
    // The same refusal as in Refusals, now against the reloaded library.
    host.calls().RefuseNthCallOf(Op::BasicAcquireSuite, 13, FourCharCode("NoSu"));
    return host.Go(t.filter());
  });
}

// Shutdown, and what is left.
void End(Transcript& t) {
  Host& host = t.host();
  t.Section("end");
  // Suites and memory after shutdown show what the plug-in left acquired or allocated.
  t.Message("shutdown", [&] { return host.Shutdown(); });
  t.Suites();
  t.Memory();
}

int Run(const std::string& plugin) {
  // The sections share one host, so their order is part of the transcript: later sections see the
  // parameter record and beep count that earlier ones leave.
  Transcript t(plugin);
  t.Library();
  Start(t);
  SquareAndItsDialog(t);
  CurveWithTypedText(t);
  SeveralSettings(t);
  EdgesOfTheDrawing(t);
  NothingToTurn(t);
  Refusals(t);
  Cancels(t);
  UnloadAndReload(t);
  End(t);

  // Written once at the end, so a run that throws writes nothing to standard output.
  std::fwrite(t.text().data(), 1, t.text().size(), stdout);
  // A failed flush makes the exit code 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The same bytes as on Linux: no carriage returns added.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  try {
    // A library path on the command line replaces the default PluginPath().
    return Run(argc > 1 ? argv[1] : vantrel_test::PluginPath());
  } catch (const minihost::Error& error) {
    std::fprintf(stderr, "transcript: %s\n", error.what());
    return 1;
  }
}
