/*
 * Holds the wording of the codec's error messages as compile-time constants, apart from the code
 * that raises them. A caller passes a constant to the raising code, as SmallestForm.cpp does with
 * EPNGOutMemoryText. Some texts are complete sentences; others are fragments that end in a space
 * and need a value joined on. The views point at string literals, which live as long as the
 * program, so keeping one is fine. Numbers inside the texts are plain characters: a change to
 * kMaxImagePixels must be repeated by hand in EPNGPixelLimitText.
 */
#pragma once
// Every text the PNG codec (and its streams) shows, written once.

#include <array>
#include <string_view>

namespace png {

inline constexpr std::string_view EPNGCannotAddChunkText =
    "The program tried to add a existent critical chunk to the current image which is not allowed.";
inline constexpr std::string_view EPNGCannotAddInvalidImageText =
    "It's not allowed to add a new chunk because the current image is invalid.";
inline constexpr std::string_view EPNGCannotAssignChunkText = "The chunks must be compatible to be assigned.";
// Adjacent literals are joined with nothing between them, so the space before a closing quote
// keeps the words on both sides apart.
inline constexpr std::string_view EPNGCannotChangeSizeText =
    "The \"Portable Network Graphics\" image can not be resize by changing width and height properties. Try "
    "assigning the image from a bitmap.";
inline constexpr std::string_view EPNGUnknownPalEntryText = "There is no such palette entry.";
inline constexpr std::string_view EPNGUnexpectedEndText =
    "This \"Portable Network Graphics\" image is invalid because the decoder found an unexpected end of the file.";
// A chunk's CRC covers its type and data but not its length field.
inline constexpr std::string_view EPngInvalidCRCText =
    "This \"Portable Network Graphics\" image is not valid because it contains invalid pieces of data (crc error)";
inline constexpr std::string_view EPNGInvalidIHDRText =
    "The \"Portable Network Graphics\" image could not be loaded because one of its main piece of data (ihdr) might "
    "be corrupted";
inline constexpr std::string_view EPNGMissingMultipleIDATText =
    "This \"Portable Network Graphics\" image is invalid because it has missing image parts.";
// Ends open, with a trailing space, so that a description can follow on the second line.
inline constexpr std::string_view EPNGZLIBErrorText =
    "Could not decompress the image because it contains invalid compressed data.\r\n Description: ";
inline constexpr std::string_view EPNGInvalidPaletteText =
    "The \"Portable Network Graphics\" image contains an invalid palette.";
inline constexpr std::string_view EPNGInvalidFileHeaderText =
    "The file being readed is not a valid \"Portable Network Graphics\" image because it contains an invalid header. "
    "This file may be corruped, try obtaining it again.";
// IHDR has to lead because the size, bit depth and colour type in it decide how later chunks are
// read.
inline constexpr std::string_view EPNGIHDRNotFirstText =
    "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n(IHDR chunk is not the "
    "first)";
inline constexpr std::string_view EPNGNotExistsText = "The png file could not be loaded because it does not exists.";
inline constexpr std::string_view EPNGSizeExceedsText =
    "This \"Portable Network Graphics\" image is not supported because either it's width or height exceeds the "
    "maximum size, which is 65535 pixels length.";
// Colour type 3 stores palette indexes, which mean nothing without PLTE; SaveSmallestForm
// therefore calls WriteColours before it writes IDAT.
inline constexpr std::string_view EPNGMissingPaletteText =
    "This \"Portable Network Graphics\" could not be loaded because it uses a color table which is missing.";
inline constexpr std::string_view EPNGUnknownCriticalChunkText =
    "This \"Portable Network Graphics\" image contains an unknown critical part which could not be decoded.";
// The PNG standard defines compression method 0 alone, and WriteHeader leaves that IHDR byte
// (d[10]) at zero.
inline constexpr std::string_view EPNGUnknownCompressionText =
    "This \"Portable Network Graphics\" image is encoded with an unknown compression scheme which could not be "
    "decoded.";
inline constexpr std::string_view EPNGUnknownInterlaceText =
    "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not be decoded.";
inline constexpr std::string_view EPNGNoImageDataText = "This \"Portable Network Graphics\" image contains no data.";
inline constexpr std::string_view EPNGCouldNotLoadResourceText =
    "The png image could not be loaded from the resource ID.";
// Zlib() in SmallestForm.cpp raises EPNGOutMemory with this text when the compressor returns size
// 0.
inline constexpr std::string_view EPNGOutMemoryText =
    "Some operation could not be performed because the system is out of resources. Close some windows and try "
    "again.";
// These two colour types carry alpha in each pixel, so a tRNS colour key has no place in them.
inline constexpr std::string_view EPNGCannotChangeTransparentText =
    "Setting bit transparency color is not allowed for png images containing alpha value for each pixel "
    "(COLOR_RGBALPHA and COLOR_GRAYSCALEALPHA)";
// SaveSmallestForm doesn't raise for a missing header; it returns false before writing anything.
inline constexpr std::string_view EPNGHeaderNotPresentText =
    "This operation is not valid because the current image contains no valid header.";
// Our own guards: the reader's pixel limit (kMaxImagePixels), and filter types past Paeth.
inline constexpr std::string_view EPNGPixelLimitText =
    "This \"Portable Network Graphics\" image is not supported because it has more than 100000000 pixels.";
// TFilter ends at pfPaeth = 4, so 5 is the lowest filter byte this describes.
inline constexpr std::string_view EPNGUnknownFilterText =
    "This \"Portable Network Graphics\" image uses an unknown row filter type which could not be decoded.";
// Our own guard: a PNG image needs at least one pixel in each direction.
inline constexpr std::string_view EPNGEmptyBitmapText =
    "The bitmap can not be assigned because its width or height is 0.";

// zlib's return codes -6 … 2, indexed by code + kZLIBErrorsFirst.
inline constexpr int kZLIBErrorsFirst = 6;
// The order is the lookup: code -3 gives index -3 + 6 = 3, "data error (-3)", and code 2 gives the
// last index, 8. A code outside -6 to 2 has no entry and must not be used as an index.
inline constexpr std::array<std::string_view, 9> ZLIBErrors = {
    "incompatible version (-6)", "buffer error (-5)", "insufficient memory (-4)",
    "data error (-3)",           "stream error (-2)", "file error (-1)",
    "(0)",                       "stream end (1)",    "need dictionary (2)"};

// The place a reading error was found at, appended to its message.
inline constexpr std::string_view SPlaceInChunk = " in chunk ";
// The spaces at both ends let the pieces join directly, as in "Stream read error in chunk IDAT at
// byte 57".
inline constexpr std::string_view SPlaceAtByte = " at byte ";

// Streams.
inline constexpr std::string_view SFCreateErrorText = "Cannot create file ";
// Like the create text, this ends in a space for the name to follow; the read and write texts
// below stand complete.
inline constexpr std::string_view SFOpenErrorText = "Cannot open file ";
inline constexpr std::string_view SReadErrorText = "Stream read error";
inline constexpr std::string_view SWriteErrorText = "Stream write error";

}  // namespace png
