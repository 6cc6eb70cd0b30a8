#pragma once
// Where a line may end inside a run of text (Unicode line-breaking rules).

#include <QStringView>
#include <vector>

namespace richdoc {

// Positions p (0 < p <= text.size()) before which a line may break; the text's end is
// always one. Text made only of ASCII letters, blanks, full stops and commas breaks only
// after runs of blanks under the Unicode rules, and is split that way directly; everything
// else (digits, quotes and brackets have rules of their own) goes through
// QTextBoundaryFinder.
std::vector<int> LineBreakOpportunities(QStringView text);
// Whether the quick rule applies to the text.
bool BreaksOnlyAtBlanks(QStringView text);

}  // namespace richdoc
