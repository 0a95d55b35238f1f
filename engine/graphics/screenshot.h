// Screenshots.
#pragma once

// The back buffer, at the screen size (cut to the back buffer's), as a 24-bit BMP file.
// 1 when the whole file was written; 0 when the back buffer cannot be locked, its format is
// none of 21-24 (nothing is written), or the file cannot be written.
int SaveScreenShot(const char* fileName);
