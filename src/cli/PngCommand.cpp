// lumentile-cli png: what a PNG file holds as the codec reads it, and its decoded pixels as
// a PAM file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "cli/CliCommand.h"
#include "png/ArgbReader.h"
#include "png/PNGExceptions.h"
#include "png/TChunkIDAT.h"
#include "png/TChunkIHDR.h"
#include "png/TChunkgAMA.h"
#include "png/TChunktEXt.h"
#include "png/TChunktIME.h"
#include "png/TChunktRNS.h"
#include "png/TPNGObject.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "Usage: lumentile-cli png FILE.png [--pam OUT.pam]\n\n"
    "Reads FILE.png with Lumentile's PNG codec and prints its chunks (type, data length and the\n"
    "decoded fields of IHDR, PLTE, tRNS, gAMA, tIME, tEXt and zTXt) and its transparency mode.\n"
    "A file the codec refuses gives its error message and exit code 1.\n\n"
    "  --pam OUT.pam   also write the decoded pixels as a PAM file (RGB_ALPHA, 8 bits per\n"
    "                  sample, palette and tRNS applied)\n";

// Indexed by the value of GetTransparencyMode, so the order and number of entries must follow that
// enumeration.
constexpr const char* kModeNames[] = {"none", "bit (single colour)", "partial (alpha)"};

// Text from the file is shown with control bytes escaped, so a file cannot drive the terminal.
std::string Printable(const std::string& text) {
  // The loop variable is unsigned because a plain char may be negative for bytes from 0x80 up,
  // which would then pass the test for control bytes. Those bytes are printed unchanged. An escape
  // byte 0x1B becomes \x1b, and a backslash is doubled so that text already containing "\x1b"
  // stays distinguishable.
  std::ostringstream out;
  for (unsigned char c : text) {
    if (c == '\\')
      out << "\\\\";
    else if (c < 0x20 || c == 0x7F)
      out << "\\x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(c) << std::dec;
    else
      out << c;
  }
  return out.str();
}

// Puts a codec message on one line by turning each CR LF pair into a space. Every pass removes one
// pair and adds none, so the loop ends; a lone CR or LF is left alone.
std::string OneLine(std::string message) {
  for (std::size_t at; (at = message.find("\r\n")) != std::string::npos;) message.replace(at, 2, " ");
  return message;
}

// The chunk's class selects the format. A chunk of a class not handled here gives an empty string,
// and PrintChunks then shows just its name and size.
std::string Describe(const png::TChunk& chunk) {
  std::ostringstream out;
  if (const auto* h = dynamic_cast<const png::TChunkIHDR*>(&chunk)) {
    const png::TIHDRData& f = h->HeaderFields;
    // The int{} conversions make byte-sized fields print as numbers; a stream would write them as
    // characters.
    out << "width " << f.Width << ", height " << f.Height << ", bit depth " << int{f.BitDepth} << ", colour type "
        << int{f.ColorType} << ", compression " << int{f.CompressionMethod} << ", filter " << int{f.FilterMethod}
        << ", interlace " << int{f.InterlaceMethod};
  } else if (const auto* p = dynamic_cast<const png::TChunkPLTE*>(&chunk)) {
    out << p->EntryCount << " entries";
  } else if (const auto* t = dynamic_cast<const png::TChunktRNS*>(&chunk)) {
    out << "values";
    for (std::uint32_t i = 0; i < chunk.DataSize(); ++i) out << ' ' << int{t->AlphaValues[i]};
  } else if (dynamic_cast<const png::TChunkgAMA*>(&chunk)) {
    // The length test guards the four-byte read, and a chunk of another size gets no details. The
    // stored integer is the gamma times 100000, so 45455 means about 0.45.
    if (chunk.DataSize() == 4) out << "gamma " << png::GetBigEndian32(chunk.Data()) << " / 100000";
  } else if (const auto* m = dynamic_cast<const png::TChunktIME*>(&chunk)) {
    // setfill stays in effect but setw covers just the next item, so it is repeated for each
    // field. The seventh of March 2024 at 9:05:02 prints as 2024-03-07 09:05:02.
    out << std::setfill('0') << m->Year << '-' << std::setw(2) << int{m->Month} << '-' << std::setw(2)
        << int{m->Day} << ' ' << std::setw(2) << int{m->Hour} << ':' << std::setw(2) << int{m->Minute} << ':'
        << std::setw(2) << int{m->Second};
  } else if (const auto* x = dynamic_cast<const png::TChunktEXt*>(&chunk)) {
    out << '"' << Printable(x->Keyword) << "\": \"" << Printable(x->Text) << '"';
  }
  return out.str();
}

void PrintChunks(const png::TPNGObject& image) {
  for (int i = 0; i < image.Chunks.Count(); ++i) {
    const png::TChunk& chunk = *image.Chunks.GetItem(i);
    std::cout << Printable(chunk.GetChunkName());
    // Image data is reported from the totals recorded at loading, so data that was split over
    // several chunks shows as one line, for example "8192 bytes in 2 chunks".
    if (const auto* data = dynamic_cast<const png::TChunkIDAT*>(&chunk))
      std::cout << "  " << data->LoadedDataSize << " bytes in " << data->LoadedChunkCount << " chunk"
                << (data->LoadedChunkCount == 1 ? "" : "s");
    else
      std::cout << "  " << chunk.DataSize();
    const std::string details = Describe(chunk);
    if (!details.empty()) std::cout << "  " << details;
    std::cout << '\n';
  }
  std::cout << "transparency: " << kModeNames[image.GetTransparencyMode()] << '\n';
}

// Written beside the target and renamed over it, so a failed write leaves no partial file.
bool WritePam(const png::TPNGObject& image, const std::string& fileName) {
  const png::ArgbReader reader(image);
  const std::string partial = fileName + ".part";
  {
    // No check follows the opening: writes to a failed stream do nothing and leave its error state
    // set, so the single test after close covers a failed open as well.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << "P7\nWIDTH " << reader.Width() << "\nHEIGHT " << reader.Height()
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    // Both buffers hold one row and are reused, so memory grows with the width and not with the
    // height.
    std::vector<std::uint32_t> row(reader.Width());
    std::vector<char> bytes(row.size() * 4);
    for (std::uint32_t y = 0; y < reader.Height(); ++y) {
      reader.ReadRow(y, row.data());
      for (std::size_t x = 0; x < row.size(); ++x) {
        // The reader delivers alpha in the top byte, while RGB_ALPHA wants it last. The pixel
        // 0x80FF4020 is written as FF 40 20 80; each cast keeps the low eight bits of the shifted
        // value.
        bytes[4 * x] = static_cast<char>(row[x] >> 16);
        bytes[4 * x + 1] = static_cast<char>(row[x] >> 8);
        bytes[4 * x + 2] = static_cast<char>(row[x]);
        bytes[4 * x + 3] = static_cast<char>(row[x] >> 24);
      }
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Closing flushes the last buffered bytes, so a full disk can show up here first. It must come
    // before the test, and before the rename outside this block.
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, fileName, error);
  if (error) std::remove(partial.c_str());
  return !error;
}

// The file name and --pam may come in either order. A word starting with a dash or a second file
// name is refused, but the value after --pam is taken as it stands.
int RunPng(const std::vector<std::string>& args) {
  std::string input;
  std::string pam;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--pam") {
      if (i + 1 >= args.size()) return Fail(kExitUsage, "--pam needs an output file name");
      pam = args[++i];
    } else if (input.empty() && (args[i].empty() || args[i][0] != '-')) {
      input = args[i];
    } else {
      return Fail(kExitUsage, "unexpected argument \"" + args[i] + "\" (see lumentile-cli png --help)");
    }
  }
  if (input.empty()) return Fail(kExitUsage, "no PNG file given (see lumentile-cli png --help)");
  png::TPNGObject image;
  try {
    image.LoadFromFile(input);
  } catch (const png::Exception& e) {
    return Fail(kExitFailure, input + ": " + OneLine(e.message()));
  }
  // The listing is printed before the PAM file is attempted, so it still appears when that write
  // fails and the exit code is 1.
  PrintChunks(image);
  if (!pam.empty() && !WritePam(image, pam)) return Fail(kExitFailure, "cannot write " + pam);
  return kExitOk;
}

const CliCommandRegistrar kPng({"png", "show the chunks of a PNG file, or write its pixels as PAM", kUsage, RunPng});

}  // namespace
}  // namespace cli
