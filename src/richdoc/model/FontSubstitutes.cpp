/*
 * Maps a document's font name to the list of families to try for it. FontFamiliesFor trims the
 * name and walks a fixed table, where the first entry that matches decides; a name that matches
 * none comes back alone.
 */
#include "richdoc/model/FontSubstitutes.h"

#include <array>
#include <string_view>

namespace richdoc {
namespace {

struct Substitute {
  std::string_view name;       // as documents write it, compared without regard to case
  std::string_view standsFor;  // the font word processors show instead
  std::string_view twin;       // its metric twin of the fonts the program installs
};

constexpr std::string_view kSans = "Liberation Sans";
constexpr std::string_view kSerif = "Liberation Serif";
constexpr std::string_view kMono = "Liberation Mono";

// Names are compared whole, not by prefix, so each spelling needs its own row. The text goes
// through Latin1 and must stay within that character set.
constexpr std::array kSubstitutes = {
    Substitute{"Arial", "Arial", kSans},
    Substitute{"Arial MT", "Arial", kSans},
    Substitute{"ArialMT", "Arial", kSans},
    Substitute{"Helvetica", "Arial", kSans},
    Substitute{"Helv", "Arial", kSans},
    Substitute{"Nimbus Sans", "Arial", kSans},
    Substitute{"Nimbus Sans L", "Arial", kSans},
    Substitute{"TeX Gyre Heros", "Arial", kSans},
    Substitute{"Times New Roman", "Times New Roman", kSerif},
    Substitute{"TimesNewRoman", "Times New Roman", kSerif},
    Substitute{"TimesNewRomanPSMT", "Times New Roman", kSerif},
    Substitute{"Times", "Times New Roman", kSerif},
    Substitute{"Times Roman", "Times New Roman", kSerif},
    Substitute{"Times-Roman", "Times New Roman", kSerif},
    Substitute{"Tms Rmn", "Times New Roman", kSerif},
    Substitute{"Nimbus Roman", "Times New Roman", kSerif},
    Substitute{"Nimbus Roman No9 L", "Times New Roman", kSerif},
    Substitute{"TeX Gyre Termes", "Times New Roman", kSerif},
    Substitute{"Courier New", "Courier New", kMono},
    Substitute{"CourierNewPSMT", "Courier New", kMono},
    Substitute{"Courier", "Courier New", kMono},
    Substitute{"Nimbus Mono", "Courier New", kMono},
    Substitute{"Nimbus Mono L", "Courier New", kMono},
    Substitute{"Nimbus Mono PS", "Courier New", kMono},
    Substitute{"TeX Gyre Cursor", "Courier New", kMono},
};

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QStringList FontFamiliesFor(const QString& fontName) {
  const QString name = fontName.trimmed();
  for (const Substitute& s : kSubstitutes) {
    // " helv " is trimmed, matches Helv and gives helv, Arial, Liberation Sans, with the
    // document's own spelling in front.
    if (name.compare(Latin1(s.name), Qt::CaseInsensitive) != 0) continue;
    QStringList families{name};
    // Rows such as Arial stand for themselves; skipping the middle name keeps it from being listed
    // twice, so arial gives arial, Liberation Sans.
    if (s.standsFor != s.name) families << Latin1(s.standsFor);
    families << Latin1(s.twin);
    return families;
  }
  // Unknown names are returned untrimmed, exactly as given.
  return {fontName};
}

}  // namespace richdoc
