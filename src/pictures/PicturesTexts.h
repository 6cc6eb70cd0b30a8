/*
 * Fixed English wording in two groups, messages for picture files or data that cannot be used and
 * display names of picture formats, kept as inline constants so that every source file including
 * the header shares one definition.
 */
#pragma once
// Every text the picture layer shows, written once.

#include <string_view>

namespace pictures {

// Each view covers a whole string literal, so it stays valid for the entire run.
inline constexpr std::string_view kUnknownExtensionText = "Unknown picture file extension";
inline constexpr std::string_view kUnreadablePictureText = "Cannot read the picture";
inline constexpr std::string_view kInvalidMetafileText = "Invalid metafile";
inline constexpr std::string_view kInvalidPictText = "Invalid picture";
inline constexpr std::string_view kInvalidBitmapText = "Invalid bitmap";

inline constexpr std::string_view kPngDescription = "Portable Network Graphics";
inline constexpr std::string_view kBitmapDescription = "Bitmaps";
inline constexpr std::string_view kJpegDescription = "JPEG Image File";
inline constexpr std::string_view kIconDescription = "Icons";
inline constexpr std::string_view kMetafileDescription = "Metafiles";
inline constexpr std::string_view kEnhancedMetafileDescription = "Enhanced Metafiles";
inline constexpr std::string_view kPictDescription = "Macintosh Pictures";

}  // namespace pictures
