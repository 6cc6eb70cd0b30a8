#pragma once
// The families that show a document's font name. Documents name fonts by the names of the
// machine they were written on (Helvetica, Times, the old Helv and Tms Rmn); these stand for
// Arial, Times New Roman and Courier New, as word processors read them, and show through the
// installed metric twins of those, so a line is as tall as the writer's. Other names are
// used as given, the system's fallback choosing when the font is missing.

#include <QString>
#include <QStringList>

namespace richdoc {

// The name itself first (a machine that has the real font uses it), then the font it stands
// for and that font's installed twin.
QStringList FontFamiliesFor(const QString& fontName);

}  // namespace richdoc
