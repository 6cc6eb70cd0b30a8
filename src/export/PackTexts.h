#pragma once
// Everything the packing command shows a user, in one place: the GUI puts these in its dialogs
// and message boxes, the command line prints them.

#include <string_view>

namespace pack {

inline constexpr std::string_view kJarFilter = "Java ARchive (*.jar)|*.jar";
inline constexpr std::string_view kJarExtension = ".jar";
inline constexpr std::string_view kJadExtension = ".jad";

inline constexpr std::string_view kJvmMessage = "Please, install JVM and repeat (if You want:).";
inline constexpr std::string_view kJvmCaption = "JVM may be absent?!?";

inline constexpr std::string_view kPrefixCaption = "Command promt";
inline constexpr std::string_view kPrefixPrompt = "prefix:";

inline constexpr std::string_view kToolFailedMessage = "The packing tool failed with exit status ";
inline constexpr std::string_view kToolFailedCaption = "Packing failed";
inline constexpr std::string_view kBadPackageName = "The package name cannot be used: ";
inline constexpr std::string_view kBadLabel = "The label cannot be used: ";
inline constexpr std::string_view kNoPictureList = "Cannot write the list of pictures in ";
inline constexpr std::string_view kNoContentsList = "Cannot write the list of headings in ";

// The end of the size warning where the package can be split.
inline constexpr std::string_view kSplitAdvice = "; or --volume 1M splits it into volumes a phone takes.";
inline constexpr std::string_view kVolumeAdvice = "; --volume 1M keeps each at 1,000,000 bytes.";

inline constexpr std::string_view kTilesFailed = "Writing the tiles failed";
inline constexpr std::string_view kNoWorkFolder = "Cannot prepare the work folder ";

}  // namespace pack
