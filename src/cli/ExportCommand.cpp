// lumentile-cli export: a document laid out at a page width, cut into a grid of tiles and
// written as PNG files, optionally packed with the phone viewer into a .jar and .jad; the
// same code as the export dialog's Save and Pack buttons.

#include <QGuiApplication>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>

#include "cli/Batch.h"
#include "cli/CliCommand.h"
#include "cli/CliDocument.h"
#include "cli/ProgressBar.h"
#include "export/BookContents.h"
#include "export/ExportError.h"
#include "export/ExportTexts.h"
#include "export/ExportTiles.h"
#include "export/LineCuts.h"
#include "export/PackAdvice.h"
#include "export/PackCommand.h"
#include "export/ReaderBooks.h"
#include "export/TileNames.h"
#include "png/PNGExceptions.h"
#include "richdoc/model/TRVDocument.h"
#include "richdoc/model/TRVStyle.h"

namespace cli {
namespace {

// A phone screen's width: the command line has no window whose width the text could wrap to.
constexpr int kDefaultPageWidth = 240;

// The defaults are written out by hand here, so a change of kDefaultPageWidth or of the phone tile
// size has to be repeated in this text. %BATCH% marks the place of the batch options; the text
// goes through WithBatchUsage before it is registered at the end.
constexpr const char* kUsage =
    "Usage: lumentile-cli export IN -o PREFIX [options]\n"
    "       lumentile-cli export IN... --outdir DIR [-j N] [--skip-existing] [options]\n"
    "       lumentile-cli export IN --pack NAME.jar [--label L] [--volume SIZE] [--pack-command CMD] [options]\n"
    "       lumentile-cli export IN --pack NAME.cbz|NAME.html|NAME.epub [--label TITLE] [options]\n"
    "\n"
    "Lays IN (RTF, RVF, or text: a paragraph per line; told apart by their first bytes; - reads\n"
    "standard input) out at a page width, cuts the page into a grid of tiles and writes each\n"
    "as PREFIX + ROWSxCOLS_RRCC.png (a final \".png\" of PREFIX is dropped). Existing files of\n"
    "those names are replaced. With --outdir, each input's tiles are DIR/STEM_ROWSxCOLS_RRCC.png.\n"
    "\n"
    "Options:\n"
    "  -o PREFIX              where the tiles go, e.g. out/story (the folder must exist)\n"
    "  --width N              page width in pixels, margins included (default 240)\n"
    "  --from rtf|rvf|text    read the input as this format, whatever its first bytes\n"
    "  --notes skip|end       footnotes and endnotes of RTF: dropped with their marks (default),\n"
    "                         or numbered after the text under a thin rule\n"
    "  --grid COLSxROWS       cut into this many tiles across and down (0 counts as 1)\n"
    "  --tile WxH             cut into tiles of this size (0 means the full page width or height)\n"
    "                         without --grid or --tile: one tile holding the whole page\n"
    "                         (with --pack: tiles of 240x320, a phone screen)\n"
    "  --cut exact|lines      exact: every tile row is as tall as the tile; lines: each cut\n"
    "                         moves up to a gap between lines, so no tile shows half a line\n"
    "                         (the rest of the tile is background, rows may be added); default\n"
    "                         lines for --pack to .cbz, .html and .epub, exact otherwise\n"
    "  --scale 1|1.5|2|3      paint the page at this many pixels per layout pixel, for dense\n"
    "                         screens (default 1): the line breaks and the grid stay those of\n"
    "                         --width, a 240-pixel page at --scale 2 gives 480-pixel-wide tiles\n"
    "  --theme light|dark     dark: light text on a dark page, light and dark swapped, pictures\n"
    "                         as they are (default light: the document's colours)\n"
    "  --bits 1|4|8|24        colour depth (default 4: the 16-colour palette)\n"
    "  --level 0-9|max        deflate compression level (default 8); max: the smallest lossless\n"
    "                         file, slowest (may store the pixels as grey or fewer palette bits)\n"
    "  --filters LIST         row filters to try at levels 1-9: none, all, or a comma list of\n"
    "                         sub,up,average,paeth (default none, usually the smallest on text\n"
    "                         tiles); max tries every filter strategy itself\n"
    "  --interlace            Adam7 interlacing\n"
    "  --transparent          the colour of the page's top-left pixel becomes transparent\n"
    "  --smooth on|off|auto   anti-aliased text; auto (default): off at 1 and 4 bits, on at 8, 24\n"
    "  --dither pictures|none|all  error diffusion at 1, 4 and 8 bits: where pictures are drawn\n"
    "                         (default; text keeps the nearest colour), nowhere, or everywhere\n"
    "  --threads N            encoder threads (default: one per processor; at most 64)\n"
  "  --max-tiles N          refuse an export of more than N tiles (default 100000; 0: no limit)\n"
    "  --pack NAME.jar        build a phone application from the tiles (needs java on PATH)\n"
    "  --pack NAME.cbz        a comic-book archive of the tiles, for comic and e-book readers\n"
    "  --pack NAME.html       one self-contained web page that reads like the phone viewer,\n"
    "                         with the document's text over the tiles and a contents list\n"
    "  --pack NAME.epub       an EPUB 3 e-book of the document itself (reflowable text, its\n"
    "                         pictures, contents from its headings); no tiles\n"
    "  --pack - --to cbz|html|epub  that book written to standard output (no summary)\n"
    "  --label L              first part of the picture names in the package (default one);\n"
    "                         the title of a .cbz, .html or .epub (default: its file name)\n"
    "  --volume SIZE          with --pack NAME.jar: a package larger than SIZE (e.g. 1M, 800K;\n"
    "                         K = 1000 bytes, M = 1000000) is split into NAME-1.jar/.jad,\n"
    "                         NAME-2.jar/.jad ..., each at most SIZE, each a whole run of tile\n"
    "                         rows that a phone installs and reads on its own\n"
    "  --pack-command CMD     command that runs the packing tool (default\n"
    "                         \"java -cp ./ qmx/Packsmith\"); it runs through /bin/sh as written\n"
    "Options take their value as the next argument or after \"=\" (--width=176).\n"
    "\n"
    "%BATCH%"
    "\n"
    "Examples:\n"
    "  lumentile-cli export story.rtf -o out/story --tile 240x320\n"
    "  lumentile-cli export archive/*.rtf --outdir tiles -j 4 --tile 240x320 --skip-existing\n"
    "  lumentile-cli export story.rtf -o out/story --width 176 --grid 1x12 --bits 1\n"
    "  lumentile-cli export notes.txt -o notes --bits 24 --level max --interlace\n"
    "  lumentile-cli export story.rtf --pack story.jar --label story --tile 240x320\n"
    "\n"
    "Exit status: 0 every tile written (and the package built), 1 the work failed (input\n"
    "unreadable, a tile not writable: the tiles before it stay; packing failed), 2 wrong\n"
    "arguments (nothing written).\n";

// kWholePage doubles as "neither --grid nor --tile was given": ParseValueOption tests for it to
// refuse a second choice, and ChooseGrid falls back to a default for it.
enum class GridChoice { kWholePage, kCounts, kTileSize };

// Everything one run needs, filled by Parse and then copied rather than shared. A batch makes one
// copy per input and changes input, output and summaryPrefix in it; ExportOne adds the grid to its
// own copy.
struct ExportArgs {
  std::string input;
  std::string output;
  int width = kDefaultPageWidth;
  // Decides how gridFirst and gridSecond are read; for kWholePage their zeros are not looked at.
  GridChoice gridChoice = GridChoice::kWholePage;
  int gridFirst = 0;   // columns or tile width
  int gridSecond = 0;  // rows or tile height
  tiles::TileExportOptions options;
  // Absent means no --pack at all, which differs from an empty name, refused by CheckCombination.
  // The name "-" asks for a book on standard output and is replaced by a real path before
  // ExportOne runs.
  std::optional<std::string> packName;
  std::string label{pack::kDefaultLabel};
  std::string packCommand{pack::kDefaultCommandPrefix};
  // 0 means that no --volume was given; CheckCombination tests for a value above 0 to refuse it
  // where nothing can be split.
  std::uint64_t volumeBytes = 0;
  // Needed beside label because label starts with a default that suits only the phone package;
  // without the flag a book could not tell that default from a title the user chose.
  bool labelGiven = false;
  // Kept unset until --cut is seen, since the default depends on the kind of output, which is
  // known only after all the options are read.
  std::optional<bool> keepLinesWhole;  // --cut; without it books keep lines whole
  ReadOptions read;
  BatchOptions batch;
  std::vector<std::string> otherArgs;  // the options, for the workers of -j
  std::string summaryPrefix;           // "IN: " in a batch
  std::string to;                      // --to: the kind of book "--pack -" writes
};

// Summaries go to standard output, so a run whose standard output must hold nothing else turns
// them off by setting batch.quiet.
bool Summaries(const ExportArgs& args) { return !args.batch.quiet; }

struct NamedFilter {
  std::string_view name;
  png::TFilter filter;
};
// Used both for looking up single names and for "all", so a filter added here becomes part of
// "all" as well. The error text of --filters and the usage list the names separately.
constexpr NamedFilter kFilterNames[] = {
    {"sub", png::pfSub}, {"up", png::pfUp}, {"average", png::pfAverage}, {"paeth", png::pfPaeth}};

// The words an option accepts, next to their values, for ParseNamed. The matching error messages
// in ParseValueOption repeat these words and must be changed with them.
constexpr std::pair<std::string_view, tiles::TextSmoothing> kSmoothingNames[] = {
    {"auto", tiles::TextSmoothing::kAuto}, {"on", tiles::TextSmoothing::kOn}, {"off", tiles::TextSmoothing::kOff}};
constexpr std::pair<std::string_view, tiles::PageTheme> kThemeNames[] = {{"light", tiles::PageTheme::kLight},
                                                                        {"dark", tiles::PageTheme::kDark}};
constexpr std::pair<std::string_view, tiles::Dithering> kDitherNames[] = {
    {"pictures", tiles::Dithering::kPictures}, {"none", tiles::Dithering::kNone}, {"all", tiles::Dithering::kAll}};

// The whole text must be a number: from_chars stops at the first character that does not fit, so
// "12px" leaves end short of the text's end and is refused. Blanks in front, a leading "+", an
// empty text and a number too big for int fail too. On a failure like "12px" value has already
// been set to 12, so callers must not use it after false.
bool ParseInt(std::string_view text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// "AxB" with two numbers of 0 or more.
bool ParsePair(std::string_view text, int& first, int& second) {
  // Splits at the first "x": "240x320" gives 240 and 320, while "2x3x4" fails because "3x4" is not
  // a number. Zeros pass, as they have a meaning for the grid, but "-1x2" is refused by the sign
  // test.
  const std::size_t x = text.find('x');
  return x != std::string_view::npos && ParseInt(text.substr(0, x), first) && ParseInt(text.substr(x + 1), second) &&
         first >= 0 && second >= 0;
}

// An empty set is a valid result only through the word "none"; an empty text or a stray comma is
// an error. The set is cleared first and filled on the way, so after false it may hold part of the
// list.
bool ParseFilters(std::string_view text, png::TFilters& filters) {
  filters = {};
  if (text == "none") return true;
  if (text == "all") {
    for (const NamedFilter& f : kFilterNames) filters.Include(f.filter);
    return true;
  }
  // For "sub,up" the first turn takes "sub" and drops four characters, the second finds no comma,
  // takes all of "up" and stops.
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    // An empty name, as in ",sub" or "sub,,up", matches no table entry and is refused here.
    const auto* known = std::find_if(std::begin(kFilterNames), std::end(kFilterNames),
                                     [name](const NamedFilter& f) { return f.name == name; });
    if (known == std::end(kFilterNames)) return false;
    filters.Include(known->filter);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    // Text that runs out right after a comma, as in "sub,", would otherwise end the loop as if the
    // list were complete.
    if (text.empty()) return false;
  }
  // An empty text never enters the loop and is turned down here.
  return !filters.Empty();
}

// Parses into a local first, so scale keeps its old value unless the number is complete and also
// one of the scales the exporter accepts. "2.0" passes as well as "2", since the numbers are
// compared and not the spelling.
bool ParseScale(std::string_view text, double& scale) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !tiles::IsExportScale(value)) return false;
  scale = value;
  return true;
}

bool ParseBits(std::string_view text, tiles::ColorDepth& depth) {
  int bits = 0;
  if (!ParseInt(text, bits)) return false;
  // The enumerators' own numbers are the bit counts, so "8" is matched by casting each depth to
  // int; a depth added to kColorDepths is accepted here without further change.
  for (tiles::ColorDepth d : tiles::kColorDepths) {
    if (static_cast<int>(d) == bits) {
      depth = d;
      return true;
    }
  }
  return false;
}

// The value of the table entry named text.
template <class Value, std::size_t N>
bool ParseNamed(std::string_view text, const std::pair<std::string_view, Value> (&names)[N], Value& value) {
  // The match is exact and case-sensitive, and value stays untouched when no name fits, so a
  // default set earlier survives.
  for (const auto& [name, v] : names) {
    if (name == text) {
      value = v;
      return true;
    }
  }
  return false;
}

// Options that take a value; returns an empty string when it was understood.
std::string ParseValueOption(const std::string& option, const std::string& value, ExportArgs& out) {
  tiles::TileExportOptions& o = out.options;
  if (option == "-o") {
    out.output = value;
  } else if (option == "--width") {
    if (!ParseInt(value, out.width) || out.width <= 0) return "--width needs a positive number of pixels";
  } else if (option == "--notes") {
    if (!ParseNotes(value, out.read.notes)) return "--notes must be skip or end";
  } else if (option == "--from") {
    if (!ParseInputFormat(value, out.read.from)) return "--from must be rtf, rvf or text";
  } else if (option == "--grid" || option == "--tile") {
    // gridChoice leaves kWholePage once either option is accepted, so this refuses both a mix of
    // the two and a repeat of the same one; they share gridFirst and gridSecond, which a second
    // option would overwrite.
    if (out.gridChoice != GridChoice::kWholePage) return "give either --grid or --tile, once";
    if (!ParsePair(value, out.gridFirst, out.gridSecond)) return option + " needs two numbers like 2x3";
    out.gridChoice = option == "--grid" ? GridChoice::kCounts : GridChoice::kTileSize;
  } else if (option == "--scale") {
    if (!ParseScale(value, o.Scale)) return "--scale must be 1, 1.5, 2 or 3";
  } else if (option == "--theme") {
    if (!ParseNamed(value, kThemeNames, o.Theme)) return "--theme must be light or dark";
  } else if (option == "--bits") {
    if (!ParseBits(value, o.Bits)) return "--bits must be 1, 4, 8 or 24";
  } else if (option == "--level") {
    // The word is tested before the number because the maximum effort has a level constant of its
    // own, apart from the numeric range checked below.
    if (value == tiles::kMaxEffortLevelName)
      o.CompressionLevel = png::kMaxEffortCompressionLevel;
    else if (!ParseInt(value, o.CompressionLevel) || o.CompressionLevel < png::kMinCompressionLevel ||
             o.CompressionLevel > png::kMaxCompressionLevel)
      return "--level must be 0 to 9 or max";
  } else if (option == "--filters") {
    if (!ParseFilters(value, o.Filters)) return "--filters must be none, all, or a comma list of sub,up,average,paeth";
  } else if (option == "--smooth") {
    if (!ParseNamed(value, kSmoothingNames, o.Smoothing)) return "--smooth must be on, off or auto";
  } else if (option == "--dither") {
    if (!ParseNamed(value, kDitherNames, o.Dither)) return "--dither must be pictures, none or all";
  } else if (option == "--threads") {
    if (!ParseInt(value, o.Threads) || o.Threads < 1) return "--threads needs a positive number";
    // Too many threads is no error: the number is lowered with a warning, so 100 runs with
    // kMaxThreads. The warning must be printed before the assignment, while the number asked for
    // is still there.
    if (o.Threads > tiles::kMaxThreads) {
      std::fprintf(stderr, "lumentile-cli: warning: --threads %d is more than useful; using %d\n", o.Threads,
                   tiles::kMaxThreads);
      o.Threads = tiles::kMaxThreads;
    }
  } else if (option == "--max-tiles") {
    // Read as long long and not through ParseInt, so limits beyond the range of int are accepted.
    // 0 passes, as it means no limit.
    long long maxTiles = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), maxTiles);
    if (ec != std::errc() || end != value.data() + value.size() || maxTiles < 0)
      return "--max-tiles needs a number of tiles (0: no limit)";
    o.MaxTiles = maxTiles;
  } else if (option == "--pack") {
    out.packName = value;
  } else if (option == "--to") {
    // Checked here because the word later becomes the file extension from which the kind of book
    // is chosen.
    if (value != "cbz" && value != "html" && value != "epub") return "--to must be cbz, html or epub";
    out.to = value;
  } else if (option == "--label") {
    out.label = value;
    out.labelGiven = true;
  } else if (option == "--cut") {
    if (value != "exact" && value != "lines") return "--cut must be exact or lines";
    // Setting either value marks the choice as made; "exact" stores false, which still overrides
    // the default of a book.
    out.keepLinesWhole = value == "lines";
  } else if (option == "--pack-command") {
    out.packCommand = value;
  } else if (option == "--volume") {
    const std::optional<std::uint64_t> bytes = pack::ParseVolumeSize(value);
    if (!bytes) return "--volume needs a size such as 1M, 800K or 500000";
    out.volumeBytes = *bytes;
  } else {
    // Parse sends every unrecognized word with a leading dash here as long as another argument
    // follows it, so this is where most unknown options are named.
    return "unknown option " + option;
  }
  return {};
}

bool IsFlag(const std::string& a) { return a == "--interlace" || a == "--transparent"; }

// Consulted only when an option is the last argument, to tell a missing value from an unknown
// name. An option added to ParseValueOption but not here would still work, yet be called unknown
// when its value is missing.
constexpr std::string_view kValueOptions[] = {"-o",        "--width",   "--grid",    "--tile",  "--bits",
                                              "--level",   "--filters", "--smooth",  "--dither",  "--threads", "--max-tiles",
                                              "--notes",   "--cut",     "--pack",    "--label",   "--pack-command",
                                              "--scale",   "--volume",  "--theme",   "--from",    "--to"};

bool IsValueOption(const std::string& a) {
  return std::find(std::begin(kValueOptions), std::end(kValueOptions), a) != std::end(kValueOptions);
}

// Checks what no single option can decide. The tests run from the widest mode to the narrowest:
// batch, book on standard output, package or book in a file, plain tiles. The first two modes
// return early, so the later tests may assume they do not apply.
std::string CheckCombination(const ExportArgs& out) {
  if (std::string error = CheckBatch(out.batch); !error.empty()) return error;
  if (!out.batch.outdir.empty()) {
    if (!out.output.empty()) return "give -o PREFIX for one input or --outdir DIR, not both";
    if (out.packName) return "--pack makes one package of one input; leave out --outdir";
    return {};
  }
  // An absent packName compares unequal to any string, so this needs no separate test for a given
  // --pack.
  if (out.packName == std::string(kStandardStream)) {
    if (out.to.empty()) return "--pack - needs --to cbz, html or epub";
    if (!out.output.empty()) return "--pack - writes one book; leave out -o";
    return {};
  }
  // Past the branch above packName is not "-", so any --to that is left has nothing to name.
  if (!out.to.empty()) return "--to names the book of --pack -";
  if (out.packName) {
    if (!out.output.empty()) return "--pack writes the tiles into the packing folder's pngs/; leave out -o";
    if (out.packName->empty()) return "--pack needs a file name";
    if (std::string refused = pack::CheckPackNames(*out.packName, out.label); !refused.empty()) return refused;
    // BookKindOf gives a value for names that are books, and those are never split; only a phone
    // package may carry a volume size.
    if (out.volumeBytes > 0 && tiles::BookKindOf(*out.packName)) return "--volume splits only a phone package (.jar)";
  } else if (out.volumeBytes > 0) {
    return "--volume splits only a phone package: give --pack NAME.jar";
  } else if (out.output.empty()) {
    // Reached when there is neither --outdir nor --pack, the one mode that must have its own
    // prefix.
    return "no output prefix (-o)";
  }
  return {};
}

// Reads the arguments from left to right and stops at the first error, whose text it returns; an
// empty string means success. Since out is filled on the way, it is complete only after success.
std::string Parse(const std::vector<std::string>& args, ExportArgs& out) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Remembers where the option starts, because reading its value moves i. For "--width 176" at
    // positions 1 and 2, first is 1 and i ends at 2, so both words go into otherArgs.
    const std::size_t first = i;
    // Batch options leave by continue before the copy into otherArgs, so the workers of a batch
    // are not handed the batch's own options again.
    if (std::string error; ParseBatchOption(args, i, out.batch, error)) {
      if (!error.empty()) return error;
      continue;
    }
    if (a == "--interlace") {
      out.options.InterlaceMethod = png::imAdam7;
    } else if (a == "--transparent") {
      out.options.Transparent = true;
    } else if (a.size() > 1 && a[0] == '-' && !IsFlag(a)) {
      // A value option's own parser names an unknown option; at the end there is no value to
      // hand it, so only a known one "needs a value".
      if (i + 1 >= args.size()) return IsValueOption(a) ? a + " needs a value" : "unknown option " + a;
      // The next argument is taken as the value whatever it looks like, which is what lets "--pack
      // -" work although "-" starts with a dash.
      if (std::string error = ParseValueOption(a, args[++i], out); !error.empty()) return error;
    } else {
      // A lone "-" also ends up here because of the length test above, and so counts as an input,
      // standard input.
      out.batch.inputs.push_back(a);
      continue;
    }
    out.otherArgs.insert(out.otherArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(first),
                         args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  // Waits until all arguments are read, so the order in which the user gives the options does not
  // matter.
  if (std::string error = CheckCombination(out); !error.empty()) return error;
  // Right for a single input; in a batch RunExport replaces it in the copy made for each input.
  out.input = out.batch.inputs.front();
  return {};
}

// A package for a phone gets screen-sized tiles unless told otherwise: one whole-page tile
// would not fit any phone's memory.
tiles::Grid ChooseGrid(const ExportArgs& args, tiles::PageSize page) {
  // Called twice per input: while the tallest allowed page is looked for, and again with the page
  // as laid out. It must therefore depend only on its arguments.
  switch (args.gridChoice) {
    case GridChoice::kCounts: return tiles::GridFromCounts(page, args.gridFirst, args.gridSecond);
    case GridChoice::kTileSize: return tiles::GridFromTileSize(page, args.gridFirst, args.gridSecond);
    case GridChoice::kWholePage: break;
  }
  if (args.packName) return tiles::GridFromTileSize(page, pack::kScreenTileWidth, pack::kScreenTileHeight);
  // A size of 0 stands for the full width or height of the page, so this gives a single tile.
  return tiles::GridFromTileSize(page, 0, 0);
}

// These go to standard error and do not look at batch.quiet, so they show even in a run without
// summaries.
void PrintWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) std::fprintf(stderr, "lumentile-cli: warning: %s\n", w.c_str());
}

// "R x C grid (rows x columns) of WxH tiles at B bits, N bytes, T s": the part every summary
// shares. W and H are the files' pixels, the grid's times the scale.
void PrintGrid(const ExportArgs& args, std::uintmax_t bytes, std::chrono::steady_clock::duration elapsed) {
  // The grid is kept in layout pixels, so tile sizes are scaled for display: a 240-pixel tile at
  // scale 2 is shown as 480. The line is left open for callers to finish.
  const tiles::Grid& g = args.options.Grid;
  const double scale = args.options.Scale;
  std::printf("%d x %d grid (rows x columns) of %lldx%lld tiles at %d bits, %ju bytes, %.2f s", g.Rows, g.Columns,
              static_cast<long long>(tiles::DevicePixels(g.TileWidth, scale)),
              static_cast<long long>(tiles::DevicePixels(g.TileHeight, scale)), static_cast<int>(args.options.Bits),
              bytes, std::chrono::duration<double>(elapsed).count());
}

void PrintSummary(const ExportArgs& args, const std::vector<std::string>& files, std::uintmax_t bytes,
                  std::chrono::steady_clock::duration elapsed) {
  if (!Summaries(args)) return;
  std::printf("%s%zu %s, ", args.summaryPrefix.c_str(), files.size(), files.size() == 1 ? "file" : "files");
  PrintGrid(args, bytes, elapsed);
  if (!files.empty()) {
    // Names the first and the last file only, which is enough to show the range; a single file is
    // not named twice.
    std::printf(": %s", files.front().c_str());
    if (files.size() > 1) std::printf(" ... %s", files.back().c_str());
  }
  std::printf("\n");
}

using Clock = std::chrono::steady_clock;

// The callback keeps a reference to the bar, so the bar must outlive the export it is passed to;
// callers declare it before they start.
tiles::ExportProgress Reporting(ProgressBar& bar) {
  return [&bar](std::int64_t done, std::int64_t total) { bar.Update(done, total); };
}

int ExportFiles(const ExportArgs& args, const richdoc::TRVDocument& doc, tiles::PageSize page, Clock::time_point start) {
  std::string prefix = tiles::PrefixFromChosenName(args.output);
  std::vector<std::string> files;
  ProgressBar progress;
  try {
    tiles::ExportTiles(doc, page, prefix, &files, args.options,
                       Reporting(progress));
  } catch (const std::exception& e) {
    // The bar is cleared before the message on failure and before the summary on success, so
    // neither is written into a half-drawn progress line.
    progress.Clear();
    return Fail(kExitFailure, e.what());
  }
  progress.Clear();
  PrintSummary(args, files, pack::TotalFileBytes(files, {}), Clock::now() - start);
  return kExitOk;
}

int PackFiles(const ExportArgs& args, const richdoc::TRVDocument& doc, tiles::PageSize page, Clock::time_point start) {
  pack::PackRequest request;
  request.chosenName = *args.packName;
  request.label = args.label;
  request.commandPrefix = args.packCommand;
  request.volumeBytes = args.volumeBytes;
  // Uses args.options, whose grid ExportOne has already settled, since a heading can be placed on
  // a tile only once the cuts are fixed.
  request.contents = pack::HeadingsOnTiles(tiles::CollectHeadings(doc), args.options);
  std::vector<std::string> files;
  ProgressBar progress;
  // A copy, because the naming is forced for packages while args stays as the user gave it.
  tiles::TileExportOptions options = args.options;
  options.Naming = tiles::TileNaming::kSortable;
  // Handed to Pack, which supplies the prefix, so the tiles land where the packing expects them.
  // The references to doc, options and progress stay valid because Pack is called within this
  // function.
  const pack::TileWriter writeTiles = [&](std::string& prefix, std::vector<std::string>& fileList) {
    tiles::ExportTiles(doc, page, prefix, &fileList, options,
                       Reporting(progress));
    progress.Clear();
    // Keeps the names for the summary, as fileList belongs to the caller of this lambda.
    files = fileList;
    // The size warnings need the finished tiles, because the bytes are summed from the files on
    // disk.
    PrintWarnings(pack::PackWarnings(tiles::PaintedGrid(args.options), pack::TotalFileBytes(files, {}), args.volumeBytes,
                                     pack::VolumeAdvice::kCommandLine));
    return true;
  };
  const pack::PackResult result = pack::Pack(request, writeTiles);
  // If ExportTiles leaves by an exception, the Clear inside the lambda is skipped; this one makes
  // sure the bar is gone before a message is printed.
  progress.Clear();
  switch (result.status) {
    case pack::PackStatus::kPacked:
      // The tool's exit status alone does not prove a package: a prefix of the user's own may
      // end well without making one.
      if (!std::filesystem::is_regular_file(result.jar) || !std::filesystem::is_regular_file(result.jad)) {
        return Fail(kExitFailure, "the packing command ended well but left no " + result.jar.string() + " and " +
                                      result.jad.string());
      }
      PrintSummary(args, files, pack::TotalFileBytes(files, result.workFolder), Clock::now() - start);
      if (!Summaries(args)) return kExitOk;
      // A package split by --volume lists every .jar with its own size; otherwise the one .jar and
      // .jad pair is named.
      if (result.jars.size() > 1) {
        std::printf("%zu volumes:", result.jars.size());
        for (const std::filesystem::path& jar : result.jars)
          std::printf(" %s (%ju bytes)", jar.string().c_str(), pack::TotalFileBytes({jar.string()}));
        std::printf("\n");
      } else {
        std::printf("package: %s %s\n", result.jar.string().c_str(), result.jad.string().c_str());
      }
      return kExitOk;
    case pack::PackStatus::kToolFailed:
      return Fail(kExitFailure, result.message->detail.empty() ? result.message->text
                                                               : result.message->text + "\n" + result.message->detail);
    // A refusal counts as wrong arguments and exits with the usage status, while the other
    // failures exit as failed work.
    case pack::PackStatus::kRefused: return Fail(kExitUsage, result.error);
    // Both carry their text in result.error and share the return after the switch.
    case pack::PackStatus::kTilesFailed:
    case pack::PackStatus::kNoWorkFolder: break;
  }
  return Fail(kExitFailure, result.error);
}

int BookFiles(const ExportArgs& args, tiles::BookKind kind, const richdoc::TRVDocument& doc, tiles::PageSize page,
              Clock::time_point start) {
  const std::filesystem::path target = *args.packName;
  // Without --label the title is the file name without folder and extension: "out/story.cbz" gives
  // "story". The request holds a pointer to doc, so doc must live until WriteBook has returned.
  const tiles::BookRequest request{target, args.labelGiven ? args.label : target.stem().string(), args.options.Grid,
                                   args.options.RowTops, &doc, args.labelGiven};
  std::vector<std::string> files;
  ProgressBar progress;
  tiles::TileExportOptions options = args.options;
  options.Naming = tiles::TileNaming::kSortable;
  try {
    // The writer decides whether and where tiles are made through this callback. If it is not
    // called, files stays empty, which is why the summary below asks UsesTiles first.
    tiles::WriteBook(kind, request, [&](std::string& prefix, std::vector<std::string>& fileList) {
      tiles::ExportTiles(doc, page, prefix, &fileList, options,
                         Reporting(progress));
      files = fileList;
    });
  } catch (const std::exception& e) {
    progress.Clear();
    return Fail(kExitFailure, e.what());
  }
  progress.Clear();
  std::error_code ec;
  // The error_code form does not throw; on an error it returns the largest possible number, so the
  // summaries below print 0 instead. The book is already written, so a failed size query does not
  // turn success into failure.
  const std::uintmax_t bytes = std::filesystem::file_size(target, ec);
  if (!Summaries(args)) return kExitOk;
  if (!tiles::UsesTiles(kind)) {
    std::printf("%s: %ju bytes, %.2f s\n", target.string().c_str(), ec ? std::uintmax_t{0} : bytes,
                std::chrono::duration<double>(Clock::now() - start).count());
    return kExitOk;
  }
  std::printf("%s: %zu tiles, ", target.string().c_str(), files.size());
  PrintGrid(args, ec ? std::uintmax_t{0} : bytes, Clock::now() - start);
  std::printf("\n");
  return kExitOk;
}

// One input into its tiles, package or book.
int ExportOne(ExportArgs ea) {
  const Clock::time_point start = Clock::now();
  // The document is given a pointer to the style, so the style is declared first and thereby
  // destroyed last.
  richdoc::TRVStyle style = richdoc::TRVStyle::CreateDefault();
  richdoc::TRVDocument doc(&style);
  const LoadResult loaded = LoadDocumentFile(ea.input, doc, ea.read);
  if (!loaded.ok) return Fail(kExitFailure, loaded.error);
  if (ea.batch.verbose) std::fprintf(stderr, "lumentile-cli: %s: read as %s\n", ea.input.c_str(), loaded.format.c_str());
  // The height limit depends on how a page would be cut, so the grid choice is passed as a
  // function and not as a finished grid.
  const auto gridFor = [&ea](tiles::PageSize page) { return ChooseGrid(ea, page); };
  int maxHeight = 0;
  try {
    // A page too tall for the tiles is refused as soon as the layout passes the height.
    maxHeight = tiles::TallestExportablePage(tiles::PageWidth(doc, ea.width), ea.options, gridFor);
    tiles::ApplyPageWidth(doc, ea.width, maxHeight);
  } catch (const tiles::ExportError& e) {
    return Fail(kExitUsage, e.what());
  }
  // Must follow ApplyPageWidth, since the page size comes from the layout.
  const tiles::PageSize page = tiles::CurrentPage(doc);
  // The final grid, for the real page height; everything after this, from the line cuts to the
  // summary, reads it from ea.options.
  ea.options.Grid = ChooseGrid(ea, page);
  // Differing revisions mean that the layout did not cover the whole document, so page.Height is
  // where it stopped and not the full height.
  const bool stopped = doc.FormattedRevision() != doc.Revision();
  if (stopped && page.Height > maxHeight) {
    try {
      // Called for its exception, whose text supplies the reason at the end of the message, after
      // the greatest height that would have worked.
      tiles::CheckExport(page, ea.options);
    } catch (const tiles::ExportError& e) {
      return Fail(kExitFailure, std::string(tiles::kPageTooTall) + std::to_string(maxHeight) +
                                    std::string(tiles::kPageTooTallReason) + e.what());
    }
  }
  const std::optional<tiles::BookKind> book = ea.packName ? tiles::BookKindOf(*ea.packName) : std::nullopt;
  // Books are looked at page by page, so their cuts keep lines whole unless told otherwise;
  // the phone viewer scrolls over the seams and keeps the exact cuts.
  if (ea.keepLinesWhole.value_or(book.has_value())) tiles::KeepLinesWhole(doc, page, ea.options);
  // The row cuts are settled before this point, so all three writers get the same finished
  // options. Plain tiles go first, then books; what is left is a phone package.
  if (!ea.packName) return ExportFiles(ea, doc, page, start);
  if (book) return BookFiles(ea, *book, doc, page, start);
  return PackFiles(ea, doc, page, start);
}

// A batch names each input's tiles after its stem, with a "_" that keeps one input's tile
// names from looking like another's ("a_1x1_0101.png" is never a tile of "a_1").
std::string BatchPrefix(const ExportArgs& ea, const std::string& input) {
  // With --outdir tiles, the input "archive/story.rtf" gets the prefix "tiles/story_". BatchTiles
  // builds the same stem and underscore, so the two must change together.
  return (std::filesystem::path(ea.batch.outdir) / (InputStem(input) + "_")).string();
}

// The tiles an earlier batch wrote for the input.
std::vector<std::filesystem::path> BatchTiles(const ExportArgs& ea, const std::string& input) {
  const std::string stem = InputStem(input) + "_";
  std::vector<std::filesystem::path> tiles;
  std::error_code ec;
  // With the error_code a folder that cannot be opened, such as one not made yet, gives an empty
  // loop and so an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(ea.batch.outdir, ec)) {
    const std::string name = entry.path().filename().string();
    // The stem ends in "_", which does not occur in ".png", so the two cannot overlap in a name
    // that passes both tests. The subtraction of 4 below therefore cannot wrap around.
    if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0 || !name.ends_with(".png")) continue;
    // What follows the stem is ROWSxCOLS_RRCC.
    const std::string_view rest = std::string_view(name).substr(stem.size(), name.size() - stem.size() - 4);
    const std::size_t x = rest.find('x');
    const std::size_t underscore = rest.find('_');
    const auto digits = [](std::string_view t) {
      return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // For the input "a", a tile of "a_1" named "a_1_1x1_0101.png" leaves "1_1x1_0101", whose
    // underscore comes before the "x", so it is skipped. The test also keeps the length computed
    // below from wrapping around.
    if (x == std::string_view::npos || underscore == std::string_view::npos || underscore < x) continue;
    // "2x3_0102" splits into "2", "3" and "0102". Any further "x" or "_" falls into one of the
    // parts and fails the digit test.
    if (digits(rest.substr(0, x)) && digits(rest.substr(x + 1, underscore - x - 1)) &&
        digits(rest.substr(underscore + 1)))
      tiles.push_back(entry.path());
  }
  return tiles;
}

// "--pack -": the book is written in a folder of its own, named after the input so its title
// is the one a file would get, then copied to standard output, which holds nothing else.
int BookToStandardOutput(ExportArgs ea) {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumentile-book-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the writable buffer, and pattern holds the real
  // folder name only after this call.
  if (!mkdtemp(pattern.data())) return Fail(kExitFailure, "cannot make a temporary folder for the book");
  const std::filesystem::path folder = pattern;
  const std::string stem = ea.input == kStandardStream ? std::string("book") : InputStem(ea.input);
  // The extension from --to is what makes ExportOne choose the book writer for this path.
  const std::filesystem::path book = folder / (stem + "." + ea.to);
  ea.packName = book.string();
  // The summary would go to standard output too and end up in the middle of the book's bytes.
  ea.batch.quiet = true;
  int status = ExportOne(ea);
  if (status == kExitOk) {
    std::ifstream in(book, std::ios::binary);
    std::cout << in.rdbuf();
    std::cout.flush();
    // Covers a book that could not be opened or read as well as an output that stopped taking
    // data; the flush comes first so that a late write error shows up here.
    if (!in || !std::cout) status = Fail(kExitFailure, "cannot write the book to standard output");
  }
  std::error_code ec;
  // Runs after success and failure alike, and its error is ignored so that leftover files do not
  // change the exit status.
  std::filesystem::remove_all(folder, ec);
  return status;
}

int RunExport(const std::vector<std::string>& args) {
  ExportArgs ea;
  // Comes before the application object is made, so wrong arguments are reported without starting
  // Qt.
  if (const std::string error = Parse(args, ea); !error.empty()) return Fail(kExitUsage, error);
  if (ea.batch.quiet) ProgressBar::SetQuiet(true);
  // Held in a variable to the end of the function, as the layout and painting in every branch
  // below happen while it is in scope.
  const auto app = EnsureGuiApplication();
  // Tested before the ordinary single export because "-" is not a file name that ExportOne could
  // write to.
  if (ea.packName == std::string(kStandardStream)) return BookToStandardOutput(ea);
  if (ea.batch.outdir.empty()) return ExportOne(ea);
  BatchJob job;
  // Works on a fresh copy for every input, so nothing carries over from one to the next. Capturing
  // ea by reference is fine because RunBatch is called before ea goes out of scope.
  job.run = [&ea](const std::string& input) {
    ExportArgs one = ea;
    one.input = input;
    one.output = BatchPrefix(ea, input);
    one.summaryPrefix = input + ": ";
    return ExportOne(std::move(one));
  };
  job.outputs = [&ea](const std::string& input) { return BatchTiles(ea, input); };
  // otherArgs holds the export options without inputs and batch options, which lets a worker
  // repeat the same settings for its own inputs.
  return RunBatch("export", ea.otherArgs, ea.batch, job);
}

// A constant at namespace scope, so its constructor runs during static initialization and
// RunExport is reached through it without a direct call in this namespace.
const CliCommandRegistrar kExport({"export", "cut a document into PNG tiles (and pack them for phones)", WithBatchUsage(kUsage),
                                   RunExport});

}  // namespace
}  // namespace cli
