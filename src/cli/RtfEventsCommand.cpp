// lumentile-cli rtf-events: a window into the RTF reader. Prints every event with the
// character formatting a client would read at that moment, then the result code.

#include <cstdio>
#include <iostream>
#include <sstream>

#include "cli/CliCommand.h"
#include "rtf/reader/RtfReader.h"

namespace cli {
namespace {

using namespace rtf;

constexpr const char* kUsage =
    "Usage: lumentile-cli rtf-events FILE.rtf\n\n"
    "Reads FILE.rtf with the RTF reader and prints every event it fires, one per line:\n"
    "the event, the position of a text run, the text (bytes outside printable ASCII as\n"
    "\\xHH, UTF-16 units outside ASCII as \\uHHHH) and the character formatting in force\n"
    "(font, size in points, bold/italic/underline/strike, text and back colour, script).\n"
    "Ends with the reader's result code; exits non-zero when it is not rtf_ec_OK.\n";

// The digit count is a minimum, filled with leading zeros: 10 with two digits gives "0A", and with
// four "000A".
std::string Hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

// Writes one unit so that the quoted result stays on one line and can be read back. A backslash or
// quote gets a backslash in front, printable ASCII passes through, and the rest becomes the prefix
// plus padded hex digits: byte 0xE9 gives \xE9, and a line feed gives \x0A.
void AppendEscaped(std::string& out, unsigned unit, int hexDigits, const char* prefix) {
  if (unit == '\\' || unit == '"') {
    out += '\\';
    out += static_cast<char>(unit);
  } else if (unit >= 0x20 && unit < 0x7F) {
    out += static_cast<char>(unit);
  } else {
    out += prefix;
    out += Hex(unit, hexDigits);
  }
}

std::string Quote(const std::string& text) {
  std::string out = "\"";
  // Going through unsigned char keeps bytes from 0x80 up positive. A sign-extended 0xE9 would
  // print as FFFFFFE9 instead of E9.
  for (unsigned char c : text) AppendEscaped(out, c, 2, "\\x");
  return out + '"';
}

std::string Quote(const std::u16string& text) {
  std::string out = "\"";
  for (char16_t c : text) AppendEscaped(out, c, 4, "\\u");
  return out + '"';
}

std::string ColorText(TColor color) {
  // These two are special values and not mixes of red, green and blue, so they are tested before
  // the colour is split into components.
  if (color == graphics::clWindowText) return "auto";
  if (color == graphics::clNone) return "none";
  return "#" + Hex(graphics::GetRValue(color), 2) + Hex(graphics::GetGValue(color), 2) +
         Hex(graphics::GetBValue(color), 2);
}

// An override name wins over the font table. An index that is negative or past the table's end
// gives an empty name, which Formatting prints as font="", so a file with a missing font entry can
// still be listed.
std::string FontName(const TRVRTFReader& reader) {
  const TRVRTFCharProperties& cf = reader.CurrentState().CharFormat;
  if (!cf.FontNameOverride.empty()) return cf.FontNameOverride;
  if (cf.FontListIndex >= 0 && static_cast<std::size_t>(cf.FontListIndex) < reader.FontTable().Count()) {
    return reader.FontTable().Get(cf.FontListIndex).FaceName;
  }
  return "";
}

std::string Formatting(const TRVRTFReader& reader) {
  static constexpr const char* kScripts[] = {"normal", "sub", "super"};
  const TRVRTFCharProperties& cf = reader.CurrentState().CharFormat;
  std::ostringstream out;
  // Reads the reader's state at the time of the call, so it describes a run only when called from
  // inside that run's event. A script value of 3 or more prints as "normal" and doesn't index past
  // the names.
  out << "font=" << Quote(FontName(reader)) << " size=" << cf.FontSize
      << " b=" << cf.FontStyles.Contains(fsBold) << " i=" << cf.FontStyles.Contains(fsItalic)
      << " u=" << cf.FontStyles.Contains(fsUnderline) << " s=" << cf.FontStyles.Contains(fsStrikeOut)
      << " color=" << ColorText(cf.TextColor) << " back=" << ColorText(cf.TextBackColor)
      << " script=" << kScripts[cf.SScript < 3 ? cf.SScript : 0];
  return out.str();
}

void AssignPrinters(TRVRTFReader& reader) {
  // The handlers index these arrays with the event's enum value, so the order of the names must
  // follow the enumerators. Being static, the arrays outlive this call and can be used by lambdas
  // that capture nothing.
  static constexpr const char* kTableEvents[] = {"TableStart", "TableEnd", "RowEnd", "CellEnd"};
  static constexpr const char* kHeaderFooter[] = {"MainText", "Header", "Footer"};
  static constexpr const char* kStages[] = {"Starting", "Running", "Ending"};
  // Both text handlers ask for the formatting while the event is being delivered, before the
  // reader moves on and changes it.
  reader.OnNewText = [](TRVRTFReader& r, const std::string& text, TRVRTFPosition position) {
    std::cout << "text " << PositionName(position) << ' ' << Quote(text) << ' ' << Formatting(r) << '\n';
  };
  reader.OnNewUnicodeText = [](TRVRTFReader& r, const std::u16string& text, TRVRTFPosition position) {
    std::cout << "utext " << PositionName(position) << ' ' << Quote(text) << ' ' << Formatting(r) << '\n';
  };
  reader.OnNewPicture = [](TRVRTFReader&, TRVRTFPicture* picture, std::shared_ptr<TGraphic>,
                           TRVRTFPosition position, bool&) {
    // The picture pointer may be null, and is then listed with 0 bytes.
    std::cout << "picture " << PositionName(position) << " bytes="
              << (picture ? picture->PicData.size() : 0) << '\n';
  };
  reader.OnNewObject = [](TRVRTFReader&, TRVRTFObject* object, TRVRTFPosition position, bool&) {
    std::cout << "object " << PositionName(position) << " bytes=" << object->ObjData.size() << '\n';
  };
  reader.OnUpdateMarker = [](TRVRTFReader&) { std::cout << "marker\n"; };
  reader.OnTable = [](TRVRTFReader&, TRVRTFTableEventKind kind) {
    std::cout << "table " << kTableEvents[kind] << '\n';
  };
  reader.OnRequiredPageBreak = [](TRVRTFReader&) { std::cout << "pagebreak\n"; };
  reader.OnHeaderFooter = [](TRVRTFReader&, TRVRTFHeaderFooterType type, bool starting, bool&) {
    std::cout << "headerfooter " << kHeaderFooter[type] << (starting ? " start" : " end") << '\n';
  };
  // Prints the location only; the graphic and the flag passed by reference are left as the reader
  // set them.
  reader.OnImportPicture = [](TRVRTFReader&, const std::string& location, std::shared_ptr<TGraphic>&,
                              bool&) { std::cout << "importpicture " << Quote(location) << '\n'; };
  reader.OnProgress = [](TRVRTFReader&, TRVRTFProgressStage stage, std::uint8_t percent) {
    // A uint8_t goes to a stream as a character, so without the cast 65 percent would print as
    // "A".
    std::cout << "progress " << kStages[stage] << ' ' << static_cast<int>(percent) << '\n';
  };
  reader.OnEndParsing = [](TRVRTFReader&) { std::cout << "endparsing\n"; };
}

int RunRtfEvents(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    std::cout << kUsage;
    return kExitOk;
  }
  if (args.size() != 1) {
    // Usage goes to stderr here, and to stdout when it was asked for, so a wrong call puts nothing
    // into a redirected listing.
    std::cerr << kUsage;
    return kExitUsage;
  }
  const std::string& fileName = args[0];
  TRVRTFReader reader;
  AssignPrinters(reader);
  const TRVRTFErrorCode result = reader.ReadFromFile(fileName);
  // A file that can't be opened gets no result line. Other errors print one after the events
  // already listed, and then a message on stderr.
  if (result == rtf_ec_FileOpenError) return Fail(kExitFailure, "cannot open " + fileName);
  // std::endl flushes the listing, so it comes before the error message when both streams go to
  // the same place.
  std::cout << "result " << ErrorCodeName(result) << std::endl;
  if (result != rtf_ec_OK) {
    return Fail(kExitFailure, "error reading " + fileName + ": " + ErrorCodeName(result));
  }
  return kExitOk;
}

// The usage text is registered along with the function, so main can print it without running the
// command.
const CliCommandRegistrar kRtfEvents({"rtf-events", "print the events of the RTF reader for a file",
                                      kUsage, RunRtfEvents});

}  // namespace
}  // namespace cli
