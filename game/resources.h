// The game's resources, made once in the first frame and kept until the engine's modules are
// destroyed at shutdown: the 127 pictures of the image list, the depth buffer, the font sheet
// and the two fonts.
#pragma once

inline constexpr const char* kImageArchive = ".\\image\\image_p.qix";
// The loading picture's character set (the text without its terminator: 24 CP932 bytes).
inline constexpr const char kLoadingCharacters[] = "1234567890×NOWLOADING. ";
inline constexpr int kLoadingCharacterBytes = sizeof kLoadingCharacters - 1;

// The picture of `key` from the archive, into its place of the image list (alpha format, no
// progress): a texture object also when the key is missing, then without a device texture.
void LoadImage(int image);

// The loading picture on a cleared screen between two presents; nothing is drawn when the
// scene cannot be begun.
void ShowLoadingPicture();
