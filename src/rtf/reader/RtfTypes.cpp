/*
 * Turns the reader's codes into fixed texts and builds the warnings for reads that went on with a
 * change. The name functions use the enumerator's value as an index into a table, so each table
 * must follow the order of its enum in RtfTypes.h. The returned pointers refer to string literals
 * and are not to be freed.
 */
#include <iterator>
#include <string>

#include "rtf/reader/RtfTypes.h"

#include "pictures/PictureFormats.h"

namespace rtf {

const char* ErrorCodeName(TRVRTFErrorCode code) {
  static constexpr const char* kNames[] = {
      "rtf_ec_OK",          "rtf_ec_StackUnderflow", "rtf_ec_StackOverflow",
      "rtf_ec_UnmatchedBrace", "rtf_ec_InvalidHex",   "rtf_ec_BadTable",
      "rtf_ec_Assertion",   "rtf_ec_EndOfFile",      "rtf_ec_FileOpenError",
      "rtf_ec_Exception",   "rtf_ec_InvalidPicture", "rtf_ec_Aborted"};
  // An enumerator added at the end without a name yields "?", while one inserted in the middle
  // would shift the names after it.
  return code < std::size(kNames) ? kNames[code] : "?";
}

// Indexed like ErrorCodeName: rtf_ec_InvalidHex is 4 and picks the fifth text. The last one fits
// DoNewText, which returns rtf_ec_Aborted when a text handler throws.
const char* ErrorCodeReason(TRVRTFErrorCode code) {
  static constexpr const char* kReasons[] = {"no error",
                                             "closing brace without an open group",
                                             "groups nested too deeply",
                                             "unmatched brace",
                                             "invalid hex digit after \\'",
                                             "damaged keyword table",
                                             "internal reader state damaged",
                                             "the input ends after a backslash",
                                             "cannot open the file",
                                             "unexpected error",
                                             "invalid picture data",
                                             "reading stopped by the document builder"};
  return code < std::size(kReasons) ? kReasons[code] : "?";
}

const char* PositionName(TRVRTFPosition position) {
  static constexpr const char* kNames[] = {"ContinuePara", "NewLine", "NewPara"};
  return position < std::size(kNames) ? kNames[position] : "?";
}

// Both numbers come from kMaxTableNesting, so the message follows the limit if it changes.
std::string NestingClampedWarning(std::uint64_t offset) {
  return "tables are nested deeper than " + std::to_string(kMaxTableNesting) + " levels at byte " +
         std::to_string(offset) + "; the deeper ones are read into the cells of level " +
         std::to_string(kMaxTableNesting);
}

// The limit counts pixels summed over the document's pictures, not bytes; only the offset is a
// byte position.
std::string PictureBudgetWarning(std::uint64_t offset) {
  return "the pictures hold more than " + std::to_string(pictures::kMaxDocumentPicturePixels) +
         " pixels in all; the picture at byte " + std::to_string(offset) +
         " and those after it are shown as invalid pictures";
}

}  // namespace rtf
