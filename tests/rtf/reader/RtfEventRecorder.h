/*
 * Turns the reader's callbacks into one ordered list of strings, so a test can compare a whole
 * parse with a literal list. The constructor installs the handlers, and Read then runs the reader,
 * which calls them as it goes. Text is recorded always, the other events when their option is set.
 * Handlers left out stay unassigned, which matters because the reader itself acts differently
 * without some of them. The handlers hold this, so a recorder must stay at the address where it
 * was built.
 */
#pragma once
// Records the reader's events as short lines ("text NewPara Hello") for comparing
// sequences in tests.

#include <string>
#include <string_view>
#include <vector>

#include "codepages/RVCodePage.h"
#include "rtf/reader/RtfReader.h"

namespace rtf::test {

struct RecordOptions {
  bool unicode = false;      // assign OnNewUnicodeText
  bool markers = false;      // record OnUpdateMarker
  bool tables = false;       // record OnTable
  bool pageBreaks = false;   // assign OnRequiredPageBreak
  bool endParsing = false;   // record OnEndParsing
};

class RtfEventRecorder {
 public:
  std::vector<std::string> events;
  TRVRTFReader reader;

  explicit RtfEventRecorder(RecordOptions options = {}) {
    reader.OnNewText = [this](TRVRTFReader&, const std::string& text, TRVRTFPosition position) {
      events.push_back(std::string("text ") + PositionName(position) + " " + text);
    };
    if (options.unicode) {
      reader.OnNewUnicodeText = [this](TRVRTFReader&, const std::u16string& text, TRVRTFPosition position) {
        events.push_back(std::string("utext ") + PositionName(position) + " " + richdoc::Utf16ToUtf8(text));
      };
    }
    if (options.markers) reader.OnUpdateMarker = [this](TRVRTFReader&) { events.push_back("marker"); };
    if (options.tables) {
      reader.OnTable = [this](TRVRTFReader&, TRVRTFTableEventKind kind) {
        // Indexed by the event's enum value, so the names must stand in the order of that enum.
        static constexpr const char* kNames[] = {"TableStart", "TableEnd", "RowEnd", "CellEnd"};
        events.push_back(std::string("table ") + kNames[kind]);
      };
    }
    if (options.pageBreaks) reader.OnRequiredPageBreak = [this](TRVRTFReader&) { events.push_back("page"); };
    if (options.endParsing) reader.OnEndParsing = [this](TRVRTFReader&) { events.push_back("end"); };
  }

  // Events are not cleared first: a second Read appends to the list of the first.
  TRVRTFErrorCode Read(std::string_view rtf) { return reader.ReadFromString(rtf); }
};

}  // namespace rtf::test
