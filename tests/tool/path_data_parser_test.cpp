// The fast path-data reader against lib2geom's own parser: the same calls with
// the same numbers, and the same data refused.
#include <2geom/svg-path-parser.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <regex>

#include "minihost/core/error.h"
#include "minihost/svg/path/path_data_parser.h"
#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

// Writes down every call, numbers as their exact bits.
class RecordingSink : public Geom::PathSink {
 public:
  // Each call is recorded as its letter, then each number as the decimal of its 64-bit pattern,
  // then ';'. Two runs therefore match only if every double is bit-identical, so a number read one
  // rounding step away, or a zero with the other sign, shows as a mismatch.
  std::string calls;
  void moveTo(Geom::Point const& p) override { Call('M', {p[0], p[1]}); }
  void lineTo(Geom::Point const& p) override { Call('L', {p[0], p[1]}); }
  void curveTo(Geom::Point const& a, Geom::Point const& b, Geom::Point const& p) override {
    Call('C', {a[0], a[1], b[0], b[1], p[0], p[1]});
  }
  void quadTo(Geom::Point const& a, Geom::Point const& p) override { Call('Q', {a[0], a[1], p[0], p[1]}); }
  void arcTo(double rx, double ry, double angle, bool large, bool sweep, Geom::Point const& p) override {
    // lib2geom hands a zero radius on as its own chord; both mean a line to p.
    if (rx == 0 || ry == 0) {
      // The lowercase letter keeps this apart from a real lineTo, which records 'L'. A parser that
      // made the zero-radius arc into a line itself would still not match.
      Call('l', {p[0], p[1]});
      return;
    }
    // The flags go through the same bit recording, as the doubles 0 or 1.
    Call('A', {rx, ry, angle, double(large), double(sweep), p[0], p[1]});
  }
  void closePath() override { calls += "Z;"; }
  void flush() override { calls += "F;"; }

 private:
  void Call(char what, std::initializer_list<double> numbers) {
    calls += what;
    for (double n : numbers) {
      // Copying the double's 8 bytes into an integer reads its exact bits without casting the
      // pointer.
      uint64_t bits;
      std::memcpy(&bits, &n, 8);
      calls += ' ' + std::to_string(bits);
    }
    calls += ';';
  }
};

// "error" when the data is refused, else the calls.
std::string WithLib2geom(const std::string& data) {
  RecordingSink sink;
  try {
    Geom::parse_svg_path(data.c_str(), sink);
  } catch (const Geom::SVGPathParseError&) {
    // The calls recorded before the throw are dropped, so two parsers that both refuse the data
    // agree however far each got first.
    return "error";
  }
  return sink.calls;
}

std::string WithOurs(const std::string& data) {
  RecordingSink sink;
  try {
    minihost::svg::ParsePathDataInto(data, sink, 0);
  } catch (const minihost::Error&) {
    return "error";
  }
  return sink.calls;
}

TEST(PathDataParserTest, AgreesWithLib2geomOnHandPickedData) {
  // The cases pack numbers with no separator ("30.5.5" is 30.5 then .5), write flags with no space
  // ("0150" after the angle), and use out-of-range exponents, flags other than 0 or 1, stray
  // commas, data after z and commands cut short. Whatever lib2geom does with each is the expected
  // answer.
  const char* cases[] = {
      "", "   ", "M 10 20", "M10-20L30.5.5", "m 1 2 3 4 5 6 z l 1 1", "M 0 0 H 10 V 10 h -5 v -5 Z",
      "M 30 40 C 16 137 171 45 100 90 S 171 45 180 155", "M 30 40 Q 10 10 50 50 T 90 90 t 10 10",
      "M 30 40 A 40 30 20 1 1 150 100", "M10-20A5.5.3-4 010-.1", "M 0 0 A 0 5 0 0 1 10 10", "M 5 5 A 5 5 0 0 1 5 5",
      "M 0 0 A -5 -5 0 0 0 10 0", "M 1e2 1E-2 L +3 -.5e+1", "M 0,0 L 1,1, 2,2", "M 0 0 L 1", "L 1 1", "M 0 0 X 1",
      "M 0 0 z 1 1", "M 0 0 A 5 5 0 2 1 10 10", "M 0 0 A 5 5 0 1 -1 10 10", "M 0 0 C 1 1 2 2", "M .5.5", "M 1.5.5 .5",
      "M 0 0 S 1 1 2 2 s 1 1 2 2", "M 0 0 T 5 5", "M 0 0 q 1 1 2 2 t 3 3", "M 1e400 0", "M 0 0 L 1e-400 5",
      "M 10 10 l 10 0 l -10 0.0000000001 z", "M1 1ZM2 2", "M 1 1 z l 5 5", "M 0 0 10 10 m 5 5 1 1",
      "M 0 0 l 1 1,", "M 0 0 , L 1 1", "M 0 0 L 1 1 , ,", "M 0 0 A 5 5 0 0150 50", "M 0 0 A 5,5,0,0,1,50,50",
  };
  for (const char* data : cases) EXPECT_EQ(WithOurs(data), WithLib2geom(data)) << "\"" << data << "\"";
}

TEST(PathDataParserTest, AgreesWithLib2geomOnEveryPathOfTheCorpusAndSamples) {
  // Only double-quoted d attributes with a space before them are taken; single-quoted ones are not
  // read.
  std::regex attribute(" d=\"([^\"]*)\"");
  int compared = 0;
  for (const char* root : {VANTREL_CORPUS_DIR, VANTREL_SAMPLES_DIR}) {
    // A missing root is skipped, but the count check below still needs at least one path from the
    // two roots together.
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".svg") continue;
      std::string text = ReadFile(entry.path().string());
      for (auto match = std::sregex_iterator(text.begin(), text.end(), attribute); match != std::sregex_iterator(); ++match) {
        std::string data = (*match)[1];
        EXPECT_EQ(WithOurs(data), WithLib2geom(data)) << entry.path() << ": \"" << data << "\"";
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 0);
}

TEST(PathDataParserTest, AgreesWithLib2geomOnRandomData) {
  // The fixed seed makes every run build the same 20000 strings, so a failure can be repeated.
  std::mt19937 random(7);
  const std::string pieces[] = {"M", "m", "L", "l", "H", "h", "V", "v", "C", "c", "S", "s", "Q", "q", "T", "t", "A",
                                "a", "Z", "z", " ", ",", "0", "1", "-", ".", "5", "2.5", "-3", "e", "1e3", " 7 ",
                                ".25", "10", "x"};
  for (int i = 0; i < 20000; ++i) {
    // Every other string starts with a valid moveto, so the random commands after it are read as
    // commands rather than refused at the first letter.
    std::string data = i % 2 ? "M 1 2 " : "";
    int length = 1 + static_cast<int>(random() % 24);
    for (int k = 0; k < length; ++k) data += pieces[random() % std::size(pieces)];
    // ASSERT stops at the first mismatch, so only one failing string is reported.
    ASSERT_EQ(WithOurs(data), WithLib2geom(data)) << "\"" << data << "\"";
  }
}

TEST(PathDataParserTest, NumbersReadToTheSameBits) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::string data = "M";
    for (int k = 0; k < 4; ++k) {
      std::string number = random() % 2 ? "-" : "";
      // With up to 18 digits a number can hold more digits than a double keeps, so the last bit
      // depends on how the reader rounds.
      int digits = 1 + static_cast<int>(random() % 18);
      // point ranges over 0..digits, and point == digits puts no point in the number. For example,
      // 3 digits with point 0 gives ".ddd", and with point 1 gives "d.dd".
      int point = static_cast<int>(random() % (digits + 1));
      for (int d = 0; d < digits; ++d) {
        if (d == point) number += '.';
        number += static_cast<char>('0' + random() % 10);
      }
      // On about one number in eight, an exponent from -20 to 19 is added.
      if (random() % 8 == 0) number += "e" + std::to_string(static_cast<int>(random() % 40) - 20);
      data += " " + number;
    }
    ASSERT_EQ(WithOurs(data), WithLib2geom(data)) << "\"" << data << "\"";
  }
}

}  // namespace
}  // namespace vantrel_test
